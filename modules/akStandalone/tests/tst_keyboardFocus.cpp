// The keyboard through the real window: in the question a close asks about a changed picture, Tab moves
// between the buttons and Space presses the one the keyboard is on, whatever control of the correction
// column the keys were in before; and every control of the correction column that the keyboard can reach
// has a focus number of its own, so that none drops out of the column's Tab chain.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "CSettingsWidget.h"
#include "CSlider.h"
#include "IProcessEngine.h"
#include "mainWindow.h"
#include "utilsDll/sharedConstants.h"

#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QtTest>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString nameOf(const QWidget* widget)
{
    return widget ? QStringLiteral("%1 “%2”").arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                  : QStringLiteral("nothing");
}

} // namespace

class TestKeyboardFocus : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
    void initTestCase() { CDocumentWindowCase::initTestCase(); }
    void init() { CDocumentWindowCase::init(); }

    // With the keys last in a palette field, the close's question about the changed picture: Tab from
    // Save reaches each button, and Space on a button presses that one.
    void saveQuestionTakesTabAndSpace_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::newRow("Don't Save") << "discardButton";
        QTest::newRow("Cancel") << "cancelButton";
    }

    void saveQuestionTakesTabAndSpace()
    {
        QFETCH(QString, pressed);
        const QString original = folderFor(QStringLiteral("question-%1").arg(pressed)) + QStringLiteral("/photo.jpg");
        QVERIFY(QFile::copy(m_photo, original));
        const QByteArray before = bytesOf(original);
        // One answerer: a second one would close the question it has no plan for.
        CMessageBoxAnswerer answers;
        QVERIFY(openThroughTheWindow(original, answers));
        QVERIFY(changePicture());
        // The keys in a palette field, as after typing a value there.
        auto* rotation = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"));
        QVERIFY(rotation);
        auto* field = rotation->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());

        QStringList found;
        answers.plan([&](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("saveDiscardCancelMessage"))
                return false;
            auto* save = dialog->findChild<QPushButton*>(QStringLiteral("saveButton"));
            auto* target = dialog->findChild<QPushButton*>(pressed);
            auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"));
            if (!save || !target || !cancel)
                return false;
            // The question takes the keys as a window manager gives it them.
            if (!takesTheKeys(dialog)) {
                found << QStringLiteral("the question never had the keyboard");
                QTest::mouseClick(cancel, Qt::LeftButton);
                return true;
            }
            QStringList visited{nameOf(QApplication::focusWidget())};
            for (int tab = 0; tab < 3 && QApplication::focusWidget() != target; ++tab) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited << nameOf(QApplication::focusWidget());
            }
            if (QApplication::focusWidget() != target) {
                found << QStringLiteral("Tab went %1, never to %2").arg(visited.join(QStringLiteral(" → ")), pressed);
                // Out of the question without a choice that writes or loses anything.
                QTest::mouseClick(cancel, Qt::LeftButton);
                return true;
            }
            QTest::keyClick(target, Qt::Key_Space);
            return true;
        });
        QVERIFY(closeImage());
        QVERIFY(waitUntil([&] { return answers.done() && !QApplication::activeModalWidget(); }));
        QVERIFY(waitForIdleWindow());
        const bool stillOpen = engine()->isPictureLoaded();
        const bool stillChanged = stillOpen && mainWindow()->isPictureChanged();
        // The next case starts from the start page whatever this one found.
        if (stillOpen)
            QVERIFY(discardPicture(answers));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QVERIFY2(bytesOf(original) == before, "the file was written over");
        if (pressed == QLatin1String("discardButton"))
            QVERIFY2(!stillOpen, "Don't Save left the picture open");
        else
            QVERIFY2(stillChanged, "Cancel did not keep the changed picture open");
    }

    // Every control of the correction column that takes the keyboard's focus has a focus number, and no
    // two share one: the column's Tab chain keeps one control per number and would drop the other.
    void everyColumnControlHasAFocusNumberOfItsOwn()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        CSettingsWidget* column = mainWindow()->form().settingsWidget;
        QVERIFY(column);
        QMap<int, QString> numbered;
        QStringList found;
        for (QWidget* control : column->findChildren<QWidget*>()) {
            const QVariant number = control->property(g_settingsFocusNumber.toLatin1().constData());
            if (!number.isValid()) {
                // A control the keyboard reaches by Tab (not one that hands its focus to another).
                if ((control->focusPolicy() & Qt::TabFocus) && !control->focusProxy() && control->isVisibleTo(column))
                    found << QStringLiteral("%1 has no focus number").arg(nameOf(control));
                continue;
            }
            bool whole = false;
            const int value = number.toInt(&whole);
            if (!whole)
                found << QStringLiteral("%1 has the focus number “%2”").arg(nameOf(control), number.toString());
            else if (numbered.contains(value))
                found << QStringLiteral("%1 and %2 share the focus number %3").arg(numbered.value(value), nameOf(control)).arg(value);
            else
                numbered.insert(value, nameOf(control));
        }
        QVERIFY(!numbered.isEmpty());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QVERIFY(discardPicture(answers));
    }
};

ZYX_WINDOW_TEST_MAIN(TestKeyboardFocus)

#include "tst_keyboardFocus.moc"
