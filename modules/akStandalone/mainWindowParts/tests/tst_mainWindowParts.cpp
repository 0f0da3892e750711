// The save-options dialog, the preferences dialog and the style-sheet reload, driven by the mouse and
// the keyboard as a user drives them.
#include "CafDialog.h"
#include "FileSaveDialog.h"
#include "FileSelectionForExifDialog.h"
#include "PreferencesDlg.h"
#include "StyleSheetReload.h"
#include "UpdateCheckControl.h"
#include "baseDialogs/AboutDlg.h"
#include "checkForUpdateDialog.h"
#include "checkForUpdateManager.h"
#include "languageSupport/languageManager.h"
#include "utilsDll/scripting.h"
#include "utilsDll/settings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Runs the action on the dialog of the given class once it is shown inside the parent's modal loop.
template <class Dialog>
void whenShown(QWidget* parent, std::function<void(Dialog*)> action)
{
    // Call this before the code that opens the modal dialog. The shot fires once that dialog's own
    // event loop runs, while the test function is still blocked in it. With the parent as context,
    // the action is dropped if the window is destroyed first.
    QTimer::singleShot(0, parent, [parent, action] {
        Dialog* dialog = nullptr;
        // The search is repeated on each poll because the dialog may not exist yet on the first
        // one. It must be a child of the parent, at any depth, to be found.
        const bool shown = QTest::qWaitFor([&] {
            dialog = parent->findChild<Dialog*>();
            return dialog && dialog->isVisible();
        });
        if (shown)
            action(dialog);
    });
}

// Finds a push button by its exact label, or gives nullptr when the dialog has none. The search
// covers nested widgets, so buttons inside a button box are found too.
QPushButton* button(QDialog* dialog, const QString& text)
{
    for (QPushButton* candidate : dialog->findChildren<QPushButton*>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

void clickButton(QDialog* dialog, const QString& text)
{
    QPushButton* target = button(dialog, text);
    // A missing button fails the test with the label as its message and returns from this helper
    // before the null pointer could be used. The return ends the helper alone, not the test
    // function that called it.
    QVERIFY2(target, qPrintable(text));
    QTest::mouseClick(target, Qt::LeftButton);
}

// Types a new value into a spin box and leaves it with Tab.
void typeInto(QAbstractSpinBox* box, int value)
{
    box->setFocus();
    // The old text is selected first, so the digits replace it instead of being inserted into it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
    // Losing the focus ends the edit, so the box takes the value even if it does not follow each
    // key.
    QTest::keyClick(box, Qt::Key_Tab);
}

// Clicks a check box on its indicator, where a user clicks it.
void clickBox(QCheckBox* box)
{
    // Without a point the click would go to the widget's centre, which can lie beyond the label's
    // text when the layout stretches the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Picks a combo box row with the keyboard, from the top.
void chooseRow(QComboBox* combo, int row)
{
    combo->setFocus();
    // Home makes the start independent of the current row. Rows count from 0, so row 2 is Home
    // followed by two Downs.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

// Takes the place of the update manager, so that no real check starts. It holds the
// automatic-check choice and counts the calls of the other two methods; tests set and read the
// fields directly. The double must outlive the dialog that is given its address.
class CUpdateCheckDouble : public IUpdateCheckControl
{
public:
    bool autoCheck = true;
    int forced = 0;
    int cancelled = 0;
    bool isAutoCheck() const override { return autoCheck; }
    void setAutoCheck(bool value) override { autoCheck = value; }
    void onForceCheckForUpdate() override { ++forced; }
    void onCancelCheckForUpdate() override { ++cancelled; }
};

// Whether the window manager is offered the title bar's close button alone. Qt's X11 window names the
// buttons its flags name; a window naming none of close, minimise and maximise leaves the window manager
// free to offer all three.
bool offersTheCloseButtonAlone(const QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    // The close hint must be present, and either one of the other two hints is enough to fail. A
    // window whose flags name no button at all fails on the first condition.
    return flags.testFlag(Qt::WindowCloseButtonHint)
        && !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// Gives an invalid QVariant for a key that was not stored. Tests use isValid() on it to tell
// "nothing was written" from a stored 0 or false.
QVariant stored(const char* key)
{
    return ZYX_zox2::CSettings().value(QLatin1String(key));
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared, taking the rows for a
// test from the slot of the same name ending in _data. The dialogs' static calls block in a modal
// loop, so whenShown() has to plan the user's actions beforehand; dialogs built directly are
// driven in line. What a test leaves in memory rather than in the settings file reaches the tests
// after it.
class MainWindowPartsTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test, and before each data row of a test with rows, so each starts without
    // the settings file of the one before.
    void init() { QFile::remove(ZYX_zox2::CSettings::dataFilePath()); }

    void jpegQualityIsChosenAndRemembered()
    {
        QWidget window;
        window.show();
        // 100 differs from both the first-use 80 and the 55 typed later, so a final 55 must have
        // come from the dialog.
        int quality = 100;
        int fieldWidth = 0;
        int textWidth = 0;
        whenShown<CFileSaveDialog>(&window, [&](CFileSaveDialog* dialog) {
            auto* slider = dialog->findChild<QSlider*>(QStringLiteral("jpegSlider"));
            auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("jpegSpinBox"));
            // First use: 80 in both; the page is the JPEG one.
            QCOMPARE(slider->value(), 80);
            // The 100 passed in does not set the starting value: with nothing stored, the dialog
            // opens at its own default.
            QCOMPARE(spin->value(), 80);
            // On the JPEG page the TIFF row count reads -1, not 0.
            QCOMPARE(dialog->tiffOptionsAmount(), -1);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("JPEG Options"));
            // The widest value reads whole in the field as styled (checked once the dialog has closed).
            if (auto* field = spin->findChild<QLineEdit*>()) {
                // The widths are copied out while the dialog is up and laid out; the locals they
                // go to outlive the modal loop.
                fieldWidth = field->width();
                textWidth = field->fontMetrics().horizontalAdvance(QStringLiteral("100%"));
            }
            typeInto(spin, 55);
            // The slider has followed the field before OK is clicked, so the two controls agree at
            // the time the value is taken.
            QCOMPARE(slider->value(), 55);
            clickButton(dialog, QStringLiteral("OK"));
        });
        QVERIFY(CFileSaveDialog::getJpegOptions(&window, QStringLiteral("/tmp/out.JPG"), &quality));
        QCOMPARE(quality, 55);
        QCOMPARE(stored("appJPEGCompression").toInt(), 55);
        // If the spin box had no line edit, both widths would still be 0, and the first condition
        // fails the test in that case too.
        QVERIFY2(textWidth > 0 && textWidth < fieldWidth,
                 qPrintable(QStringLiteral("\"100%\" needs %1 px, the field has %2").arg(textWidth).arg(fieldWidth)));

        // The next dialog opens at 55; the slider moves the field; Cancel changes nothing.
        whenShown<CFileSaveDialog>(&window, [](CFileSaveDialog* dialog) {
            auto* slider = dialog->findChild<QSlider*>(QStringLiteral("jpegSlider"));
            QCOMPARE(slider->value(), 55);
            slider->setFocus();
            // End takes the slider to its maximum, which the spin box must then show as 100.
            QTest::keyClick(slider, Qt::Key_End);
            QCOMPARE(dialog->findChild<QSpinBox*>(QStringLiteral("jpegSpinBox"))->value(), 100);
            clickButton(dialog, QStringLiteral("Cancel"));
        });
        // 42 is neither the stored 55 nor the 100 left on the slider, so finding it unchanged
        // shows that a cancelled dialog does not write to the output.
        quality = 42;
        QVERIFY(!CFileSaveDialog::getJpegOptions(&window, QStringLiteral("/tmp/out.jpg"), &quality));
        QCOMPARE(quality, 42);
        QCOMPARE(stored("appJPEGCompression").toInt(), 55);

        // A stored value out of range is shown clamped.
        ZYX_zox2::CSettings().setValue(QStringLiteral("appJPEGCompression"), 1);
        // This dialog is not shown: clamping happens while it is constructed, so the stored 1
        // already reads as 5, the lowest quality offered.
        CFileSaveDialog clamped(&window);
        QCOMPARE(clamped.findChild<QSpinBox*>(QStringLiteral("jpegSpinBox"))->value(), 5);
    }

    // Every dialog of the base dialog has a close button and neither a minimise nor a maximise button.
    void dialogsOfferTheCloseButtonAlone_data()
    {
        // The names are matched one by one in the test below. A new dialog needs both a row here
        // and a branch there.
        QTest::addColumn<QString>("dialog");
        for (const char* name : {"about box", "save options", "preferences", "update notice", "module selection",
                                 "original-file request"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void dialogsOfferTheCloseButtonAlone()
    {
        QFETCH(QString, dialog);
        QWidget window;
        CUpdateCheckDouble updates;
        QString chosen;
        // Declared after the window, the double and the string, so it is destroyed before them.
        // The order matters because the window is the dialog's parent: destroyed first, it would
        // delete the dialog, and this pointer would then delete it again.
        std::unique_ptr<QDialog> shown;
        if (dialog == QLatin1String("about box"))
            shown.reset(new ZYX_zox2::CAboutDlg(&window));
        else if (dialog == QLatin1String("save options"))
            shown.reset(new CFileSaveDialog(&window));
        else if (dialog == QLatin1String("preferences"))
            shown.reset(new CPreferencesDlg(&window, &updates));
        else if (dialog == QLatin1String("update notice"))
            shown.reset(new CCheckForUpdateDialog(&window, QString(), QStringLiteral("2.5.12")));
        else if (dialog == QLatin1String("module selection"))
            shown.reset(new CCafDialog(QStringList(), &chosen, &window));
        else
            shown.reset(new CFileSelectionForExifDialog(ZyxImagePtr(), &window));
        // The flags are set during construction, so the dialog is neither shown nor run.
        QVERIFY(offersTheCloseButtonAlone(*shown));
    }

    void tiffOptions_data()
    {
        // An initialRow of -1 preselects nothing, and a chosenRow of -1 accepts the dialog as it
        // opened. Row 0 compresses and converts, row 1 converts only, and row 2, offered for high
        // bit depth alone, does neither.
        QTest::addColumn<bool>("highBitDepth");
        QTest::addColumn<int>("initialRow");
        QTest::addColumn<int>("chosenRow");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("compress");
        QTest::addColumn<bool>("convert");
        QTest::newRow("8-bit, compressed") << false << -1 << 0 << 2 << true << true;
        QTest::newRow("8-bit, converted") << false << -1 << 1 << 2 << false << true;
        // With two rows, row 2 does not exist, so the list falls back to row 0 and the result is
        // compressed and converted.
        QTest::newRow("8-bit ignores row 2") << false << 2 << -1 << 2 << true << true;
        QTest::newRow("16-bit, normal") << true << -1 << 2 << 3 << false << false;
        QTest::newRow("16-bit, preselected normal") << true << 2 << -1 << 3 << false << false;
    }

    void tiffOptions()
    {
        QFETCH(bool, highBitDepth);
        QFETCH(int, initialRow);
        QFETCH(int, chosenRow);
        QFETCH(int, rows);
        QFETCH(bool, compress);
        QFETCH(bool, convert);
        QWidget window;
        window.show();
        QMargins margins;
        QRect list;
        QRect buttons;
        // The row's values are captured by copy. The three geometry variables are captured by
        // reference, since they are compared after the dialog has closed.
        whenShown<CFileSaveDialog>(&window, [=, &margins, &list, &buttons](CFileSaveDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("TIFF Options"));
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("tiffComboBox"));
            margins = dialog->layout()->contentsMargins();
            list = QRect(combo->mapTo(dialog, QPoint()), combo->size());
            buttons = dialog->findChild<QDialogButtonBox*>()->geometry();
            QCOMPARE(dialog->tiffOptionsAmount(), rows);
            if (chosenRow >= 0)
                chooseRow(combo, chosenRow);
            // Return is sent to the dialog itself and not to a button, so this also shows that the
            // keyboard accepts the options.
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        bool outCompress = false;
        bool outConvert = false;
        QVERIFY(CFileSaveDialog::getTiffOptions(&window, QStringLiteral("/tmp/out.tif"), highBitDepth, &outCompress,
                                                &outConvert, initialRow));
        QCOMPARE(outCompress, compress);
        QCOMPARE(outConvert, convert);
        QCOMPARE(margins, QMargins(17, 10, 20, 20));
        // The list stands whole above the buttons.
        QCOMPARE(list.height(), 23);
        QVERIFY(list.bottom() < buttons.top());
        // The stored row is the chosen one if there was a choice. Otherwise it is the preselected
        // one, or 0 where that lies past the list: a preselected 2 is stored as 0 with two rows
        // and as 2 with three.
        QCOMPARE(stored("appTIFFParams").toInt(), chosenRow >= 0 ? chosenRow : initialRow >= rows ? 0 : initialRow);
    }

    void preferencesShowStoredValuesClamped()
    {
        {
            // The inner block ends this settings object's life before the dialog is built and
            // reads the values.
            ZYX_zox2::CSettings settings;
            // 300 lies above the grid size's limit and must show as 200, the intensity of 5 lies
            // below its limit and must show as 10, and the grey of 120 is in range and stays.
            settings.setValue(QStringLiteral("gridOverlay.size"), 300);
            settings.setValue(QStringLiteral("natural.intensity"), 5);
            settings.setValue(QStringLiteral("sceneBackgroundColor"), 120);
            settings.setValue(QStringLiteral("showImageSize"), false);
        }
        ZYX_zox2::setStatisticSent(false);
        CUpdateCheckDouble updates;
        // False is not the double's default, so an unchecked box shows that the dialog asked the
        // control it was given.
        updates.autoCheck = false;
        CPreferencesDlg dialog(nullptr, &updates);
        QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("gridOverlaySizeSpin"))->value(), 200);
        QCOMPARE(dialog.findChild<QSlider*>(QStringLiteral("naturalIntensitySlider"))->value(), 10);
        QCOMPARE(dialog.findChild<QSlider*>(QStringLiteral("colorSlider"))->value(), 120);
        QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("checkBoxShowImageSize"))->isChecked());
        QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("sendStatisticsCheckbox"))->isChecked());
        QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("autoCheckForUpdate"))->isChecked());
        // The one slider value fills all three colour channels, so 120 previews as a neutral grey.
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("labelColorPicker"))->styleSheet().contains(
            QStringLiteral("rgb(120, 120, 120)")));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Saving without touching a control writes the clamped values back, so the stored 300
        // becomes 200 and the 5 becomes 10.
        clickButton(&dialog, QStringLiteral("Save"));
        QCOMPARE(stored("gridOverlay.size").toInt(), 200);
        QCOMPARE(stored("natural.intensity").toInt(), 10);
    }

    void preferencesSaveWritesEveryControl()
    {
        CUpdateCheckDouble updates;
        CPreferencesDlg dialog(nullptr, &updates);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        typeInto(dialog.findChild<QSpinBox*>(QStringLiteral("gridOverlaySizeSpin")), 120);
        QCOMPARE(dialog.findChild<QSlider*>(QStringLiteral("gridOverlaySizeSlider"))->value(), 120);
        typeInto(dialog.findChild<QSpinBox*>(QStringLiteral("naturalIntensitySpin")), 33);
        auto* colour = dialog.findChild<QSlider*>(QStringLiteral("colorSlider"));
        colour->setFocus();
        // Home takes the slider to its minimum, which is the 0 expected in the settings below.
        QTest::keyClick(colour, Qt::Key_Home);
        // These three boxes start ticked, so one click unticks each. The statistics box is left
        // alone, and its choice must still be true after saving.
        for (const char* box : {"checkBoxShowImageSize", "autoCheckForUpdate", "sendCrashLogCheckbox"})
            clickBox(dialog.findChild<QCheckBox*>(QLatin1String(box)));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("checkForUpdate")), Qt::LeftButton);
        QCOMPARE(updates.forced, 1);
        clickButton(&dialog, QStringLiteral("Save"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        struct SExpected
        {
            const char* key;
            QVariant value;
        };
        for (const SExpected& expected : {SExpected{"gridOverlay.size", 120}, SExpected{"natural.intensity", 33},
                                          SExpected{"sceneBackgroundColor", 0}, SExpected{"showImageSize", false}}) {
            // Both sides are compared as text, because a settings file may give back a string
            // where a number or a bool was stored: 120 becomes "120" and false becomes "false"
            // either way.
            QCOMPARE(stored(expected.key).toString(), expected.value.toString());
        }
        // The automatic-check choice is handed to the update control, so it is looked for in the
        // double and not under a settings key.
        QVERIFY(!updates.autoCheck);
        QVERIFY(!ZYX_zox2::isCrashReportSent());
        QVERIFY(ZYX_zox2::isStatisticSent());
        // The check started with "Check now" ends with the dialog.
        QCOMPARE(updates.cancelled, 1);

        // A new dialog reads back what was saved.
        CPreferencesDlg again(nullptr, &updates);
        QCOMPARE(again.findChild<QSpinBox*>(QStringLiteral("naturalIntensitySpin"))->value(), 33);
        QVERIFY(!again.findChild<QCheckBox*>(QStringLiteral("sendCrashLogCheckbox"))->isChecked());
    }

    void preferencesCancelStoresNothing()
    {
        CUpdateCheckDouble updates;
        CPreferencesDlg dialog(nullptr, &updates);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        typeInto(dialog.findChild<QSpinBox*>(QStringLiteral("gridOverlaySizeSpin")), 77);
        clickBox(dialog.findChild<QCheckBox*>(QStringLiteral("autoCheckForUpdate")));
        // Escape comes after two real changes, so an empty store below means that they were
        // dropped, not that there was nothing to save.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The key must be absent altogether. A default written on cancelling would fail here as
        // well.
        QVERIFY(!stored("gridOverlay.size").isValid());
        QVERIFY(updates.autoCheck);
        // No check was started in this test, yet the cancel call arrives: the dialog makes it on
        // closing, whether or not "Check now" was used.
        QCOMPARE(updates.cancelled, 1);
    }

    void preferencesKeepTheUpdateManagersChoice()
    {
        CCheckForUpdateManager::setAutoCheck(false);
        // Without a control of its own, the dialog works on CCheckForUpdateManager: the false set
        // above shows as an unticked box, and the saved tick is read back from the manager.
        CPreferencesDlg dialog(nullptr);
        auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("autoCheckForUpdate"));
        QVERIFY(!box->isChecked());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickBox(box);
        clickButton(&dialog, QStringLiteral("Save"));
        QVERIFY(CCheckForUpdateManager::isAutoCheck());
    }

    void doubleClickOnASliderRestoresItsDefault()
    {
        // 20 is away from the default of 75, so a restored default cannot be mistaken for an
        // unchanged value.
        ZYX_zox2::CSettings().setValue(QStringLiteral("natural.intensity"), 20);
        CUpdateCheckDouble updates;
        CPreferencesDlg dialog(nullptr, &updates);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* natural = dialog.findChild<QSlider*>(QStringLiteral("naturalIntensitySlider"));
        // Asks the style where the handle is now. The option is filled by hand because QSlider's
        // initStyleOption() is protected. The handle's place depends on the value, so the point is
        // worked out anew for each click; a click beside the handle could move the slider by
        // itself.
        auto handle = [natural] {
            QStyleOptionSlider option;
            option.initFrom(natural);
            option.orientation = Qt::Horizontal;
            option.minimum = natural->minimum();
            option.maximum = natural->maximum();
            option.sliderPosition = natural->value();
            option.sliderValue = natural->value();
            return natural->style()
                ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, natural)
                .center();
        };
        // One click on the handle changes nothing; a second one right after it restores 75.
        QTest::mouseClick(natural, Qt::LeftButton, {}, handle());
        QCOMPARE(natural->value(), 20);
        QTest::mouseClick(natural, Qt::LeftButton, {}, handle());
        QCOMPARE(natural->value(), 75);
        // The restored default must reach the paired spin box as well as the slider.
        QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("naturalIntensitySpin"))->value(), 75);
    }

    void statisticsSentenceTogglesItsBox()
    {
        ZYX_zox2::setStatisticSent(true);
        CUpdateCheckDouble updates;
        CPreferencesDlg dialog(nullptr, &updates);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("sendStatisticsLabel"));
        auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("sendStatisticsCheckbox"));
        QVERIFY(box->isChecked());
        // A click on the sentence's first word toggles the box.
        const QPoint firstWord(4, label->height() / 2);
        QTest::mouseClick(label, Qt::LeftButton, {}, firstWord);
        // The check is retried for a while, since the toggle need not have happened by the time
        // the click returns.
        QTRY_VERIFY(!box->isChecked());
        // Leaving the sentence while pressed cancels the toggle.
        QTest::mousePress(label, Qt::LeftButton, {}, firstWord);
        // Pressing the sentence shows the box as pressed, just as pressing the box itself would.
        QVERIFY(box->isDown());
        QEvent leave(QEvent::Leave);
        // The Leave event is sent directly, so the test does not depend on where the real pointer
        // is.
        QApplication::sendEvent(label, &leave);
        QVERIFY(!box->isDown());
        QTest::mouseRelease(label, Qt::LeftButton, {}, firstWord);
        // Gives a delayed toggle time to arrive. Checked at once, the box could pass merely
        // because the toggle was still on its way.
        QTest::qWait(20);
        QVERIFY(!box->isChecked());
        clickButton(&dialog, QStringLiteral("Save"));
        QVERIFY(!ZYX_zox2::isStatisticSent());
    }

    void styleSheetReloadReadsTheSourceFiles()
    {
        QTemporaryDir dir;
        // The file is closed when the lambda returns, so its text is on disk before the reload
        // reads it.
        auto write = [&](const char* name, const QByteArray& text) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        QWidget window;
        window.setStyleSheet(QStringLiteral("QWidget { color: red; }"));
        // Without custom.qss the window keeps its sheet.
        ZYX_zox2::reloadStyleSheetFromSourceTree(&window, dir.path() + QLatin1Char('/'));
        QCOMPARE(window.styleSheet(), QStringLiteral("QWidget { color: red; }"));
        // The length is given because the text holds a NUL, at which a plain conversion from a C
        // string would stop. It counts 23 characters of sheet, the NUL, the 7 letters of "ignored"
        // and the closing NUL: 32. Only the first 23 may reach the window.
        write("custom.qss", QByteArray("QLabel { color: blue; }\0ignored", 32));
        write("mac.qss", "QMenu { color: green; }");
        write("extra-en.qss", "/* en */");
        write("extra-jp.qss", "/* ja */");
        ZYX_zox2::reloadStyleSheetFromSourceTree(&window, dir.path() + QLatin1Char('/'));
        QCOMPARE(window.styleSheet(), QStringLiteral("/* en */QLabel { color: blue; }QMenu { color: green; }"));
        // The source tree's own sheets are found where the build recorded them.
        QVERIFY(QFile::exists(ZYX_zox2::styleSheetSourceFolder() + QStringLiteral("custom.qss")));
    }

    // Last: the script stays loaded for the rest of the run.
    void tiffChoiceIsNotStoredWhileAScriptRuns()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("quiet.js"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("function main() {}\n");
        // Closed explicitly, because the file object lives to the end of the test and its text
        // must be on disk before the script's path is set.
        file.close();
        ZYX_zox2::CScripting::getInstance()->setPathToScript(script);
        QVERIFY(ZYX_zox2::CScripting::getInstance()->isScriptingMode());
        QWidget window;
        window.show();
        whenShown<CFileSaveDialog>(&window, [](CFileSaveDialog* dialog) {
            chooseRow(dialog->findChild<QComboBox*>(QStringLiteral("tiffComboBox")), 1);
            clickButton(dialog, QStringLiteral("OK"));
        });
        // Both start as the opposite of what row 1 gives, so the check after the call passes only
        // if both outputs were written.
        bool compress = true;
        bool convert = false;
        QVERIFY(CFileSaveDialog::getTiffOptions(&window, QString(), false, &compress, &convert, -1));
        QVERIFY(!compress && convert);
        // init() removed the settings file, so a valid value here could only come from this
        // dialog.
        QVERIFY(!stored("appTIFFParams").isValid());
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included because
// the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(MainWindowPartsTest)
#include "tst_mainWindowParts.moc"
