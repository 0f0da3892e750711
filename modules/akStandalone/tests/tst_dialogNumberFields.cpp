// What a user types into the number fields outside the palettes, through the real window with real keys:
// the JPEG quality of the save options (and the quality the file is saved at, then and at the next save),
// the preferences' grid size and natural intensity (what is stored, what the field shows, and that its
// widest value shows whole), and a custom aspect ratio of the crop palette. Each takes a number as the
// palettes' fields do: a value past the range as the range's nearer end, a point or a comma as the
// decimal mark, full-width digits as digits; never a value made of the keys the field happened to keep.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "ARWidget.h"
#include "ValueFieldValidator.h"
#include "mainWindow.h"
#include "utilsDll/settings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include <cstdio>
#include <jpeglib.h>

namespace {

// The field's text selected as a user selects it, and the keys typed over it.
// The first entry of a saved JPEG's luminance quantisation table: 1 at quality 100, larger the lower the
// quality (80 at 10, 53 at 15); -1 when the file does not read.
int firstLuminanceStep(const QString& path)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return -1;
    jpeg_decompress_struct reader;
    jpeg_error_mgr errors;
    reader.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&reader);
    jpeg_stdio_src(&reader, file);
    jpeg_read_header(&reader, TRUE);
    const int step = reader.quant_tbl_ptrs[0] ? reader.quant_tbl_ptrs[0]->quantval[0] : -1;
    jpeg_destroy_decompress(&reader);
    std::fclose(file);
    return step;
}

// That entry as libjpeg scales it for the quality.
int luminanceStepAt(int quality)
{
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    return qBound(1, (16 * scale + 50) / 100, 255);
}

// The save-options dialog, the typed quality and Return (as the user leaves it); `shown` gets what the
// field shows after Return, `slider` the slider's value.
CDialogAnswerer::Answer typeQuality(const QString& typed, QString* shown, int* slider)
{
    return [=](QWidget* dialog) {
        if (dialog->objectName() != QLatin1String("FileSaveDialog"))
            return false;
        auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("jpegSpinBox"));
        if (!spin)
            return false;
        typeOver(spin, typed);
        QTest::keyClick(spin, Qt::Key_Return);
        *shown = spin->findChild<QLineEdit*>()->text();
        *slider = dialog->findChild<QSlider*>(QStringLiteral("jpegSlider"))->value();
        return true;
    };
}

// The save-options dialog answered with Return alone, on whatever has the focus.
CDialogAnswerer::Answer pressReturnInOptions()
{
    return [](QWidget* dialog) {
        if (dialog->objectName() != QLatin1String("FileSaveDialog"))
            return false;
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
        return true;
    };
}

QString typedAndLeft(const QString& typed, const QString& leftBy)
{
    return QStringLiteral("“%1” then %2").arg(typed, leftBy);
}

} // namespace

class TestDialogNumberFields : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
    void initTestCase() { CDocumentWindowCase::initTestCase(); }
    void init() { CDocumentWindowCase::init(); }

    // A quality typed past the range is saved at the range's end, remembered as such, and the next save,
    // answered with Return alone, is at that quality too.
    void typedQualityIsSavedAndKept_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("105") << "105" << "100";
        QTest::newRow("150") << "150" << "100";
        QTest::newRow("full-width 105") << QStringLiteral("\uFF11\uFF10\uFF15") << "100";
        QTest::newRow("2,5 (below the range)") << "2,5" << "5";
    }

    void typedQualityIsSavedAndKept()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const int quality = shown.toInt();
        const QString copy = folderFor(QStringLiteral("quality-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(','), QLatin1Char('_')))
            + QStringLiteral("/copy.jpg");
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(changePicture());
        QString fieldText;
        int slider = -1;
        answers.plan(CDialogAnswerer::typePath(copy));
        answers.plan(typeQuality(typed, &fieldText, &slider));
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done() && QFile::exists(copy); }));
        QVERIFY(waitForIdleWindow());
        // The number, then the language's percent sign.
        QVERIFY2(fieldText.startsWith(shown) && !fieldText.at(shown.size()).isDigit(),
                 qPrintable(QStringLiteral("after %1 the field shows “%2”").arg(typedAndLeft(typed, "Return"), fieldText)));
        QCOMPARE(slider, quality);
        QCOMPARE(ZYX_zox2::CSettings().value(QStringLiteral("appJPEGCompression")).toInt(), quality);
        const int firstStep = luminanceStepAt(quality);
        QCOMPARE(firstLuminanceStep(copy), firstStep);

        // The next save, where the user only presses Return, keeps the quality.
        QVERIFY(changePicture());
        answers.plan(pressReturnInOptions());
        const QDateTime written = QFileInfo(copy).lastModified();
        QVERIFY(chooseFromMenu(mainWindow()->form().action_Save));
        QVERIFY(waitUntil([&] { return answers.done() && !mainWindow()->isPictureChanged(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(QFileInfo(copy).lastModified() >= written);
        QCOMPARE(ZYX_zox2::CSettings().value(QStringLiteral("appJPEGCompression")).toInt(), quality);
        QCOMPARE(firstLuminanceStep(copy), firstStep);
        QVERIFY(discardPicture(answers));
    }

    // A stored value is read back only as its field would have taken it: one written by hand or damaged is
    // held to the field's range, or, where the field could not take it at all (no number, a row the list
    // does not have), leaves the field at its value without a stored one; the next Save stores that.
    void storedValuesAreHeldToTheirFields_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("dialog"); // the preferences, or the save options for a file of that suffix
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("shown");
        const QString preferences = QStringLiteral("preferences");
        QTest::newRow("grid size no number") << "gridOverlay.size" << QVariant("wide") << preferences << "gridOverlaySizeSlider" << 50;
        QTest::newRow("natural intensity no number") << "natural.intensity" << QVariant("strong") << preferences << "naturalIntensitySlider" << 75;
        QTest::newRow("natural intensity below the range") << "natural.intensity" << QVariant(-40) << preferences << "naturalIntensitySlider" << 10;
        QTest::newRow("background grey no number") << "sceneBackgroundColor" << QVariant("dark") << preferences << "colorSlider" << 68;
        QTest::newRow("JPEG quality no number") << "appJPEGCompression" << QVariant("best") << "jpg" << "jpegSlider" << 80;
        QTest::newRow("TIFF row the list lacks") << "appTIFFParams" << QVariant(7) << "tif" << "tiffComboBox" << 0;
    }

    void storedValuesAreHeldToTheirFields()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(int, shown);
        ZYX_zox2::CSettings().setValue(key, stored);
        const auto forget = qScopeGuard([key] { ZYX_zox2::CSettings().remove(key); });
        const bool preferences = dialog == QLatin1String("preferences");
        int value = -1000;
        CDialogAnswerer answers;
        if (!preferences) {
            QVERIFY(openThroughTheWindow(m_photo, answers));
            QVERIFY(changePicture());
            answers.plan(CDialogAnswerer::typePath(folderFor(QTest::currentDataTag()) + QStringLiteral("/held.") + dialog));
        }
        answers.plan([&](QWidget* shownDialog) {
            if (shownDialog->objectName() != QLatin1String(preferences ? "preferencesDlg" : "FileSaveDialog"))
                return false;
            QWidget* control = shownDialog->findChild<QWidget*>(field);
            if (!control || !takesTheKeys(shownDialog))
                return false;
            value = control->property(qobject_cast<QComboBox*>(control) ? "currentIndex" : "value").toInt();
            auto* button = shownDialog->findChild<QPushButton*>(QStringLiteral("pushButtonSave"));
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                QTest::keyClick(shownDialog, Qt::Key_Escape);
            return true;
        });
        QVERIFY(preferences ? chooseFromMenu(mainWindow()->form().action_Preferences)
                            : clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done() && !QApplication::activeModalWidget(); }));
        QCOMPARE(value, shown);
        if (preferences)
            QCOMPARE(ZYX_zox2::CSettings().value(key).toInt(), shown);
        else
            QVERIFY(discardPicture(answers));
    }

    // The preferences' number fields, opened from the window's Preferences command: the field shows what
    // is typed, takes it by the palettes' rule when the user leaves it with Tab or saves with Return, Save
    // stores that, and the field is wide enough for its widest value.
    void preferencesTakeTypedNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leaveBy");
        QTest::addColumn<int>("taken");
        const QString natural = QStringLiteral("naturalIntensitySpin");
        const QString grid = QStringLiteral("gridOverlaySizeSpin");
        QTest::newRow("natural, 95 then Return") << natural << "95" << int(Qt::Key_Return) << 90;
        QTest::newRow("natural, 95 then Tab") << natural << "95" << int(Qt::Key_Tab) << 90;
        QTest::newRow("natural, 2,5") << natural << "2,5" << int(Qt::Key_Tab) << 10;
        QTest::newRow("natural, 55.4") << natural << "55.4" << int(Qt::Key_Return) << 55;
        QTest::newRow("natural, full-width 33") << natural << QStringLiteral("\uFF13\uFF13") << int(Qt::Key_Tab) << 33;
        QTest::newRow("grid, 250 then Tab") << grid << "250" << int(Qt::Key_Tab) << 200;
        QTest::newRow("grid, 250 then Return") << grid << "250" << int(Qt::Key_Return) << 200;
        QTest::newRow("grid, 150") << grid << "150" << int(Qt::Key_Return) << 150;
        QTest::newRow("grid, full-width 150") << grid << QStringLiteral("\uFF11\uFF15\uFF10") << int(Qt::Key_Tab) << 150;
        QTest::newRow("grid, 2,5") << grid << "2,5" << int(Qt::Key_Tab) << 5;
        QTest::newRow("grid, 99,5") << grid << "99,5" << int(Qt::Key_Tab) << 100;
    }

    void preferencesTakeTypedNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, leaveBy);
        QFETCH(int, taken);
        const char* key = field == QLatin1String("naturalIntensitySpin") ? "natural.intensity" : "gridOverlay.size";
        const QString leftBy = leaveBy == Qt::Key_Tab ? QStringLiteral("Tab") : QStringLiteral("Return");
        ZYX_zox2::CSettings().remove(QLatin1String(key));
        QStringList found;
        CDialogAnswerer answers;
        answers.plan([&](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("preferencesDlg"))
                return false;
            auto* spin = dialog->findChild<QSpinBox*>(field);
            auto* edit = spin ? spin->findChild<QLineEdit*>() : nullptr;
            if (!edit)
                return false;
            // The dialog takes the keys as a window manager gives it them.
            if (!takesTheKeys(dialog))
                return false;
            // The widest value shows whole: its digits within the text area of the field.
            const QString widest = QString::number(spin->maximum());
            const int needed = edit->fontMetrics().horizontalAdvance(widest + spin->suffix()) + 4;
            if (edit->width() < needed)
                found << QStringLiteral("“%1” needs %2 px, the field shows %3").arg(widest).arg(needed).arg(edit->width());
            typeOver(spin, typed);
            // What was typed, full-width digits as the plain digits they stand for, within the field.
            QString plain = typed;
            for (QChar& c : plain)
                c = CTypedNumber::plainForm(c);
            if (edit->text() != plain)
                found << QStringLiteral("while typed the field shows “%1”").arg(edit->text());
            const bool fullWidth = plain != typed;
            if (fullWidth && edit->fontMetrics().horizontalAdvance(edit->text()) + 4 > edit->width())
                found << QStringLiteral("while typed “%1” runs past the field's %2 px").arg(edit->text()).arg(edit->width());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(leaveBy));
            if (leaveBy == Qt::Key_Tab) {
                if (spin->value() != taken || edit->text() != QString::number(taken))
                    found << QStringLiteral("after Tab the field shows “%1” (value %2)").arg(edit->text()).arg(spin->value());
                auto* save = dialog->findChild<QPushButton*>(QStringLiteral("pushButtonSave"));
                QTest::mouseClick(save, Qt::LeftButton);
            }
            return true;
        });
        QVERIFY(chooseFromMenu(mainWindow()->form().action_Preferences));
        QVERIFY(waitUntil([&] { return answers.done() && !QApplication::activeModalWidget(); }));
        const int stored = ZYX_zox2::CSettings().value(QLatin1String(key)).toInt();
        if (stored != taken)
            found << QStringLiteral("Save stored %1, not %2").arg(stored).arg(taken);
        QVERIFY2(found.isEmpty(), qPrintable(typedAndLeft(typed, leftBy) + QStringLiteral(": ") + found.join("; ")));
    }

    // "Add Custom…" in the crop palette and a ratio typed with decimals, a comma or full-width characters:
    // the crop takes that ratio, the digits never run together.
    void customRatioIsTakenAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("4.5/3") << "4.5/3" << "3/2" << 1.5;
        QTest::newRow("1.85/1") << "1.85/1" << "1.85/1" << 1.85;
        QTest::newRow("2.39/1") << "2.39/1" << "2.39/1" << 2.39;
        QTest::newRow("1,5/1") << "1,5/1" << "3/2" << 1.5;
        QTest::newRow("full-width 16/9") << QStringLiteral("\uFF11\uFF16\uFF0F\uFF19") << "16/9" << 16.0 / 9.0;
    }

    void customRatioIsTakenAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(qreal, ratio);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        auto* ratios = mainWindow()->findChild<ARWidget*>(QStringLiteral("comboBoxAspectRatio"));
        QVERIFY(ratios);
        auto* combo = ratios->findChild<QComboBox*>();
        QVERIFY(combo);
        mainWindow()->form().scrollArea->ensureWidgetVisible(ratios, 0, 0);
        QVERIFY(waitUntil([&] { return combo->isEnabled() && combo->isVisible(); }));
        // "Add Custom…" chosen from the open list, as a user clicks it.
        const int addCustom = combo->model()->index(0, 0).data(Qt::UserRole + 2).toInt();
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        const QModelIndex row = combo->model()->index(addCustom, 0);
        list->scrollTo(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(row).center());
        QVERIFY(waitUntil([&] { return combo->isEditable() && combo->lineEdit(); }));
        typeKeys(combo, typed);
        QTest::keyClick(combo, Qt::Key_Return);
        QVERIFY(waitForIdleWindow());
        QVERIFY2(!combo->isEditable(), qPrintable(QStringLiteral("“%1” was not taken: the field shows “%2”")
                                                      .arg(typed, combo->lineEdit() ? combo->lineEdit()->text() : QString())));
        QCOMPARE(combo->currentText(), shown);
        QCOMPARE(ratios->currentAspectRatio(), ratio);
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
    }
};

ZYX_WINDOW_TEST_MAIN(TestDialogNumberFields)

#include "tst_dialogNumberFields.moc"
