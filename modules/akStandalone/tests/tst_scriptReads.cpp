// Every call a script reaches that reads by its name (get…, is…, has…, a value given back) is marked as a
// read where it is declared, or named below as one taken in its turn. A read left unmarked is refused inside
// another flow's wait, which only a script calling it there would show: this finds it by walking what a
// script reaches, the objects the program hands to it, what lives under them (a script finds it by
// name) and the classes of the objects its calls give back.

#include "windowTestDriver.h"

#include "CUndoController.h"
#include "IProcessEngine.h"
#include "cafModulesManager.h"
#include "correctionModuleHost.h"
#include "mainWindow.h"
#include "performanceLogger.h"
#include "utilsDll/scriptRead.h"
#include "utilsDll/scripting.h"

#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <algorithm>

namespace {

// Calls named as reads that a script makes only in its turn, never inside another flow's wait.
const QSet<QByteArray> kReadsInTurn = {
    // They render: the histogram under the engine's processing lock, the sizes on a target of their own
    // under its query lock, so a call would wait for the render under way.
    "CProcessEngine::getHistogramData",
    "CProcessEngine::getSizeOfProcessedInitialImage",
    "CProcessEngine::getSizeOfProcessedResultImage",
    // Reads not offered inside a wait as yet: marking one lets it through there and takes it off this list.
    "CProcessEngine::getNormolizedKeystoningPointsOnOriginalImage",
    "CProcessEngine::isImageProcessingNeeded",
    "CProcessEngine::hasTasksForProcessing",
    "CProcessEngine::getCashedSizeOfProcessedInitialImage",
    "CProcessEngine::getCashedSizeOfProcessedResultImage",
    "CProcessEngine::isMetadataLeftOut",
    "COutsidePanelWidget::isExpanded",
    "COutsidePanelWidget::isModuleEnabled",
    "COutsidePanelWidget::isAdditionalHeaderControlEnabled",
    "COutsidePanelWidget::isAdditionalHeaderControlVisible",
    "CBaseCorrectionSettings::isInfoWidgetShown",
    "CBaseKeystoningSettings::isAdditionalOptionsShown",
    "CAnamorphosisSettings::isAdditionalOptionsShown",
    "CCropSettings::isAdditionalOptionsShown",
    "CDistortionSettings::isAdditionalOptionsShown",
    "CDistortionSettings::getFileNameInDistortionPalette",
};

bool namedAsRead(const QMetaMethod& method)
{
    static const QRegularExpression read(QStringLiteral("^(get|is|has)[A-Z]"));
    return method.returnType() != QMetaType::Void && read.match(QString::fromLatin1(method.name())).hasMatch();
}

bool takesAnObject(const QMetaMethod& method)
{
    // A script hands the program nothing by pointer but an object, by its view.
    const QList<QByteArray> types = method.parameterTypes();
    return std::any_of(types.cbegin(), types.cend(), [](const QByteArray& type) { return type.endsWith('*'); });
}

// The classes of the program a script reaches from the objects: Qt's own members are not ours to mark.
void addClasses(const QMetaObject* meta, QList<const QMetaObject*>& classes, QSet<const QMetaObject*>& seen)
{
    for (; meta && !QByteArray(meta->className()).startsWith('Q'); meta = meta->superClass()) {
        if (seen.contains(meta))
            return;
        seen.insert(meta);
        classes.append(meta);
    }
}

} // namespace

class TestScriptReads : public QObject
{
    Q_OBJECT

private slots:
    void everyReadIsMarked()
    {
        QList<QObject*> roots = {mainWindow(), engine()->getQObject(), ZYX_zox2::CScripting::getInstance().get(),
                                 CUndoController::instance().get(), ZYX_zox2::CPerformanceLogger::instance().get(),
                                 CAFModulesManager::instance()};
        for (const ICorrectionModuleInterfacePtr& module : CCorrectionModuleHost::instance()->correctionModules())
            roots.append(module->object());
        QList<const QMetaObject*> classes;
        QSet<const QMetaObject*> seen;
        for (QObject* root : roots) {
            addClasses(root->metaObject(), classes, seen);
            for (QObject* child : root->findChildren<QObject*>())
                addClasses(child->metaObject(), classes, seen);
        }
        QStringList unmarked;
        QSet<QByteArray> inTurn;
        bool marksSeen = false;
        // The list grows as it is walked: a call's object given back brings its class.
        for (int i = 0; i < classes.size(); ++i) {
            const QMetaObject* meta = classes.at(i);
            for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
                const QMetaMethod method = meta->method(m);
                if (method.access() == QMetaMethod::Private || method.methodType() == QMetaMethod::Signal)
                    continue;
                addClasses(QMetaType::metaObjectForType(method.returnType()), classes, seen);
                marksSeen = marksSeen || ZYX_zox2::isScriptRead(method);
                if (!namedAsRead(method) || ZYX_zox2::isScriptRead(method))
                    continue;
                const QByteArray name = QByteArray(meta->className()) + "::" + method.name();
                // The runner's own calls reach only the program objects handed to them: one given none
                // acts at any time, marked or not.
                if (kReadsInTurn.contains(name))
                    inTurn.insert(name);
                else if (meta != &ZYX_zox2::CScripting::staticMetaObject || takesAnObject(method))
                    unmarked.append(QString::fromLatin1(meta->className() + QByteArray("::") + method.methodSignature()));
            }
        }
        QVERIFY2(marksSeen, "the walk reached none of the marked reads");
        QVERIFY2(unmarked.isEmpty(), qPrintable(QStringLiteral("unmarked: ") + unmarked.join(QStringLiteral(", "))));
        // The list stays true: a read marked since, or gone, leaves it.
        const QSet<QByteArray> stale = kReadsInTurn - inTurn;
        QVERIFY2(stale.isEmpty(), stale.values().join(", ").constData());
    }
};

ZYX_WINDOW_TEST_MAIN(TestScriptReads)

#include "tst_scriptReads.moc"
