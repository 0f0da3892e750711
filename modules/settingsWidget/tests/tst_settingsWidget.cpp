// The settings column with its panels, driven by real clicks and keys: module switches and resets reach
// the host and the undo history, panel states persist, and Tab cycles the numbered controls.

#include "CProcessEngine.h"
#include "CSettingsWidget.h"
#include "CUndoController.h"
#include "FocusController.h"
#include "correctionModuleHost.h"
#include "testCorrectionModule.h"
#include "moduleTestSupport.h"

#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A palette with two line edits, recording what its panel tells it. Each palette gives its edits the
// same focus numbers by hand, as palettes written apart would: the column's own order must not care.
class TestPalette : public QWidget
{
    Q_OBJECT
public:
    TestPalette(int firstNumber, QWidget* parent)
        : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        for (int i = 0; i < 2; ++i) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QString("edit%1").arg(firstNumber + i));
            edit->setProperty(g_settingsFocusNumber.toLatin1().constData(), 1 + i);
            layout->addWidget(edit);
        }
    }
    QStringList told;
public slots:
    void onShowAdditionalOptions(bool shown) { told << QString("options %1").arg(shown); }
    void onToolWasActivated(bool activated) { told << QString("tool %1").arg(activated); }
    void onAdditionalHeaderButtonClicked() {}
    void onResetForNewImage() { told << "new image"; }
signals:
    void enableAdditionalHeaderControl(bool);
};

CCorrectionModuleHost* host()
{
    return CCorrectionModuleHost::instance();
}

CUndoController* undo()
{
    return CUndoController::instance().get();
}

template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no %s", name);
    return found;
}

} // namespace

class TestSettingsWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ZYX_zox2::CSettings().clear(); // panels start from the defaults
        host()->initialize(&m_before, &m_after);
        const QList<QPair<QString, int>> modules{
            {"Distortion", 0}, {"Anamorphosis", 1}, {"Horizon", 4}, {"Keystoning", 3}, {"Crop", 5}};
        for (const auto& module : modules) {
            auto* created = new CTestCorrectionModule(module.first, module.second, &m_calls);
            created->available = module.first != "Anamorphosis";
            created->settingsFactory = [number = module.second](CTestCorrectionModule*, QWidget* parent) {
                return new TestPalette(10 * (number + 1), parent);
            };
            host()->addCorrectionModule(ICorrectionModuleInterfacePtr(created));
        }
        QVERIFY(openTestPicture(m_folder.path()));
    }

    void init()
    {
        host()->resetBeforeImageOpen();
        host()->module("Crop")->setModuleEnabled(false);
        undo()->resetUndoStack();
        undo()->createUndoCommand("Image is opened");
        m_calls.clear();
        m_column.reset(new CSettingsWidget);
        m_column->addCorrectionModules(host()->correctionModules(), host());
        m_column->resize(260, 900);
        m_column->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_column.data()));
    }

    void cleanup() { m_column.reset(); }

    void panelsInModuleOrder()
    {
        QStringList names;
        for (COutsidePanelWidget* panel : m_column->findChildren<COutsidePanelWidget*>())
            names << panel->objectName();
        QCOMPARE(names, (QStringList{"DistortionPane", "KeystoningPane", "HorizonPane", "CropPane"}));
        COutsidePanelWidget* crop = child<COutsidePanelWidget>(m_column.data(), "CropPane");
        QCOMPARE(crop->property("GUID").toString(), QString("{CDE1FBB4-15D8-4F00-A3B7-B6C1F87602CE}Crop"));
        QCOMPARE(child<QLabel>(crop, "labelWidgetName")->text(), QString("Crop module"));
        // A fresh panel shows its additional options, with the button offering to hide them.
        auto* palette = crop->findChild<TestPalette*>();
        QVERIFY(palette->told.contains("options 1"));
        QVERIFY(child<QToolButton>(crop, "toolButtonAdditionalOptions")->styleSheet().contains("hide-options"));
        QCOMPARE(crop->minimumWidth(), m_column->width());
        // The first numbered control has the focus.
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edit10"));
    }

    // Clicking the switch sends the activity, records the step, and the box follows the host.
    void moduleSwitch()
    {
        COutsidePanelWidget* horizon = child<COutsidePanelWidget>(m_column.data(), "HorizonPane");
        auto* box = child<QCheckBox>(horizon, "checkBoxEnabled");
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(host()->isModuleEnabled("Horizon"));
        QVERIFY(box->isChecked());
        QCOMPARE(undo()->lastCommandText(), QString("Module enabled"));
        QVERIFY(horizon->isModuleEnabled());
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!host()->isModuleEnabled("Horizon"));
        QCOMPARE(undo()->lastCommandText(), QString("Module disabled"));
        undo()->undo();
        QVERIFY(host()->isModuleEnabled("Horizon"));
        emit host()->correctionOrModuleStateIsChanged();
        QVERIFY(box->isChecked());
    }

    // A reset of an unchanged picture while another correction is current records no step.
    void resetWithoutStep()
    {
        host()->processActionAndNotify("Keystoning", "SpecificCorrectionActivated", QString());
        m_calls.clear();
        COutsidePanelWidget* horizon = child<COutsidePanelWidget>(m_column.data(), "HorizonPane");
        QTest::mouseClick(child<QPushButton>(horizon, "pushButtonReset"), Qt::LeftButton);
        QCOMPARE(m_calls, QStringList{"Horizon: reset"});
        QCOMPARE(undo()->undoStack()->count(), 0);
        // Reset of the current correction's module is recorded.
        COutsidePanelWidget* keystoning = child<COutsidePanelWidget>(m_column.data(), "KeystoningPane");
        QTest::mouseClick(child<QPushButton>(keystoning, "pushButtonReset"), Qt::LeftButton);
        QCOMPARE(undo()->lastCommandText(), QString("Reset module"));
    }

    // Folding and the additional options are kept per module across panels (and runs).
    void panelStatePersists()
    {
        COutsidePanelWidget* crop = child<COutsidePanelWidget>(m_column.data(), "CropPane");
        QSignalSpy heights(m_column.data(), &CSettingsWidget::heightIsChanged);
        QTest::mouseClick(child<QCheckBox>(crop, "checkBoxExpanded"), Qt::LeftButton);
        QVERIFY(!crop->isExpanded());
        QVERIFY(!child<QWidget>(crop, "central")->isVisible());
        QTest::mouseClick(child<QToolButton>(crop, "toolButtonAdditionalOptions"), Qt::LeftButton);
        QCOMPARE(crop->findChild<TestPalette*>()->told.last(), QString("options 0"));
        QTRY_VERIFY(!heights.isEmpty());
        int expected = 2;
        for (COutsidePanelWidget* panel : m_column->findChildren<COutsidePanelWidget*>())
            expected += panel->height();
        QCOMPARE(heights.last().first().toInt(), expected);

        init(); // a new column, as after a restart
        crop = child<COutsidePanelWidget>(m_column.data(), "CropPane");
        QVERIFY(!crop->isExpanded());
        QVERIFY(child<QToolButton>(crop, "toolButtonAdditionalOptions")->styleSheet().contains("show-options"));
        QVERIFY(child<COutsidePanelWidget>(m_column.data(), "HorizonPane")->isExpanded());
        QTest::mouseClick(child<QCheckBox>(crop, "checkBoxExpanded"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(crop, "toolButtonAdditionalOptions"), Qt::LeftButton);
    }

    // The panel's captured UI state restores the switch without sending an activity.
    void uiStateRoundTrip()
    {
        COutsidePanelWidget* crop = child<COutsidePanelWidget>(m_column.data(), "CropPane");
        auto* box = child<QCheckBox>(crop, "checkBoxEnabled");
        box->setChecked(true);
        const QByteArray state = crop->serializeUiState();
        box->setChecked(false);
        crop->deserializeUiState(state);
        QVERIFY(box->isChecked());
        QVERIFY(m_calls.isEmpty());
        crop->deserializeUiState(QByteArray("garbage")); // read as all false
        QVERIFY(!box->isChecked());
    }

    // Panels of modules that cannot be switched on, or whose options button must stay hidden, override
    // what a restored state says.
    void restoreHooks()
    {
        struct LockedPanel : COutsidePanelWidget {
            bool canEnableModule() override { return false; }
            bool isAdditionalOptionsButtonForcedHidden() override { return true; }
        } locked;
        COutsidePanelWidget crop;
        child<QCheckBox>(&crop, "checkBoxEnabled")->setChecked(true);
        const QByteArray state = crop.serializeUiState();
        locked.show();
        locked.deserializeUiState(state);
        QVERIFY(!child<QCheckBox>(&locked, "checkBoxEnabled")->isChecked());
        QVERIFY(!child<QToolButton>(&locked, "toolButtonAdditionalOptions")->isVisible());
    }

    void tabOrder()
    {
        // The controls as the column lays them out, whatever numbers the palettes gave them: 10, 11
        // (distortion), 40, 41 (keystoning), 50, 51 (horizon), 60, 61 (crop), and back.
        QWidget* first = child<QWidget>(m_column.data(), "edit10");
        first->setFocus();
        QStringList walked;
        for (int tab = 0; tab < 8; ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked, (QStringList{"edit11", "edit40", "edit41", "edit50", "edit51", "edit60", "edit61", "edit10"}));
        // An open tool's pane follows the column, in its own row's order, until it goes.
        // In the column's window, as the tool pane is in the main window, below the panels.
        QScopedPointer<QWidget> pane(new QWidget(m_column.data()));
        pane->setGeometry(0, 850, 260, 40);
        auto* row = new QHBoxLayout(pane.data());
        for (const char* name : {"reset", "apply"}) {
            auto* button = new QPushButton(name, pane.data());
            button->setObjectName(name);
            row->addWidget(button);
        }
        pane->show();
        m_column->setOpenToolPane(pane.data());
        QTest::mouseClick(child<QWidget>(m_column.data(), "edit61"), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("reset"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("apply"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edit10"));
        pane.reset();
        m_column->setOpenToolPane(nullptr);
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edit11"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edit61"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edit10"));
        // A folded panel's controls are skipped.
        COutsidePanelWidget* keystoning = child<COutsidePanelWidget>(m_column.data(), "KeystoningPane");
        keystoning->onSetExpanded(false);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edit50"));
        keystoning->onSetExpanded(true);
        // With every control hidden, Tab passes to Qt and the chain is left.
        for (QLineEdit* edit : m_column->findChildren<QLineEdit*>())
            edit->hide();
        QTest::keyClick(m_column.data(), Qt::Key_Tab);
        QCOMPARE(m_column->focusController()->currentIndex(), -1);
    }

private:
    QTemporaryDir m_folder;
    QGraphicsScene m_before;
    QGraphicsScene m_after;
    QStringList m_calls;
    QScopedPointer<CSettingsWidget> m_column;
};

ZYX_MODULE_TEST_MAIN(TestSettingsWidget)

#include "tst_settingsWidget.moc"
