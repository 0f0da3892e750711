// The original-file dialog, driven by clicks and by the script slots: where the file dialog starts,
// what a file with and without EXIF data does to the image, and the explanation that folds open.

#include "shownLanguage.h"
#include "FileSelectionForExifDialog.h"
#include "windowTestDriver.h"

#include "utilsDll/settings.h"
#include "zyxsamplegen/sampleImages.h"

#include <ZyxFramework/Exif.h>
#include <ZyxFramework/Image.h>

#include <opencv2/core.hpp>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Each test writes its own JPEG files into m_dir, loads one through openImage(), hands it to a
// dialog and then checks both the dialog's result and whether the image took over external EXIF
// data. Qt Test finds the private slots by itself, runs init() before each of them and feeds a
// test from the slot of the same name ending in _data.
class TestFileSelectionForExifDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void explanationFoldsOpen();
    void explanationFitsInEveryLanguage_data();
    void explanationFitsInEveryLanguage();
    void cancelLeavesImage();
    void openFileWithExif();
    void openFileWithoutExif();
    void fileDialogStartsBesideImage();

private:
    ZyxImagePtr openImage(const QString& path);
    QString writeJpeg(const QString& name, const std::string& make);

    // Shared by all tests of the object and removed with it, so files of earlier tests are still
    // there; "edited.jpg" is simply written again.
    QTemporaryDir m_dir;
};

// The folder remembered by one dialog would otherwise decide where the next one starts: after
// openFileWithExif() the setting names "sub", and fileDialogStartsBesideImage() would fail on its
// first pass.
void TestFileSelectionForExifDialog::init()
{
    ZYX_zox2::CSettings().remove("defaultOpenedDirForExifOriginalFile");
}

// The name may hold a folder: "sub/original.jpg" first creates "sub" inside m_dir. A failed write
// is only logged and the path is returned all the same, so the failure shows up later, in the test
// that uses the file.
QString TestFileSelectionForExifDialog::writeJpeg(const QString& name, const std::string& make)
{
    const cv::Mat pixels(48, 64, CV_8UC3, cv::Scalar(40, 90, 160));
    zyxsamplegen::ExifFields fields;
    fields.make = make;
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::string error;
    if (!zyxsamplegen::writeJpegWithExif(path.toStdString(), pixels, fields, 90, &error))
        qWarning() << error.c_str();
    return path;
}

// EXIF data is requested explicitly through the load options. The proxy is built with an empty
// string, so the path is set afterwards; its folder is the one that fileDialogStartsBesideImage()
// expects first.
ZyxImagePtr TestFileSelectionForExifDialog::openImage(const QString& path)
{
    Zyx::ImageStatus status;
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    ZyxImagePtr image(
        new CZyxImageProxy(Zyx::LoadInfoImage(path.toStdString(), -1, options, &status), true, false, QString()));
    image->fileName = path;
    return image;
}

void TestFileSelectionForExifDialog::explanationFoldsOpen()
{
    CFileSelectionForExifDialog dialog(openImage(writeJpeg("edited.jpg", "")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const int collapsed = dialog.height();
    QVERIFY(!dialog.isExplanatoryTextVisible());
    auto* box = dialog.findChild<QCheckBox*>("showExplanatoryCheckBox");
    // A check box reacts only on its indicator and label, so the click goes near the left edge;
    // the default, the middle of the widget, can miss both when the box is stretched.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QVERIFY(dialog.isExplanatoryTextVisible());
    QTRY_VERIFY(dialog.height() > collapsed); // as high as the explanation needs
    // The explanation may make the dialog higher but not wider.
    QCOMPARE(dialog.width(), 530);
    // The mouse opened the explanation and the slot closes it, so both ways of switching are
    // covered. The height is polled because the layout may settle only after the call returns.
    dialog.clickOnShowExplanatoryCheckBox();
    QVERIFY(!dialog.isExplanatoryTextVisible());
    QTRY_COMPARE(dialog.height(), collapsed);
    // "Open" stands to the right of "Cancel".
    QVERIFY(dialog.findChild<QPushButton*>("openPushButton")->x()
            > dialog.findChild<QPushButton*>("cancelPushButton")->x());
}

void TestFileSelectionForExifDialog::explanationFitsInEveryLanguage_data()
{
    // Names and types of the columns must match the QFETCH lines of the test; each row runs the
    // test once.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en" << "en_US";
    QTest::newRow("German") << "de" << "de_DE";
    QTest::newRow("French") << "fr" << "fr_FR";
    QTest::newRow("Japanese") << "ja" << "ja_JP";
}

// The whole explanation shows, its last paragraph too, above the buttons, in every language; no line is
// justified.
void TestFileSelectionForExifDialog::explanationFitsInEveryLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    // Stands before the dialog so that the dialog is built with the language already in place.
    const ShownLanguage shown(language, locale);
    QVERIFY(shown.loaded());
    CFileSelectionForExifDialog dialog(openImage(writeJpeg("edited.jpg", "")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* box = dialog.findChild<QCheckBox*>("showExplanatoryCheckBox");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    auto* text = dialog.findChild<QLabel*>("explanatoryTextLabel");
    QVERIFY(text->text().contains(QLatin1Char('\n')));
    // Evaluated anew on each poll until the layout has settled. heightForWidth() is the height the
    // wrapped text needs at the present width, so a label of 160 px for a text of 180 px fails.
    // Positions are mapped to the dialog to be comparable with the buttons. QRect::bottom() is the
    // last row inside: a label at y 100 with height 50 ends at 149 and passes with buttons at 150.
    const auto fits = [&] {
        const QRect shown(text->mapTo(&dialog, QPoint(0, 0)), text->size());
        const int buttonsTop = dialog.findChild<QPushButton*>("openPushButton")->mapTo(&dialog, QPoint(0, 0)).y();
        return text->height() >= text->heightForWidth(text->width()) && shown.bottom() < buttonsTop
            && dialog.rect().contains(shown);
    };
    QTRY_VERIFY2(fits(), qPrintable(QStringLiteral("%1 px of text in a %2 px label of a %3 px dialog")
                                        .arg(text->heightForWidth(text->width()))
                                        .arg(text->height())
                                        .arg(dialog.height())));
    // Justified lines stretch the blanks into wide gaps.
    QVERIFY(!(text->alignment() & Qt::AlignJustify));
}

void TestFileSelectionForExifDialog::cancelLeavesImage()
{
    const ZyxImagePtr image = openImage(writeJpeg("edited.jpg", ""));
    CFileSelectionForExifDialog dialog(image);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The spy records only what is emitted after its creation, so it must exist before the click.
    // The first argument of the first signal is the result code.
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::mouseClick(dialog.findChild<QPushButton*>("cancelPushButton"), Qt::LeftButton);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QVERIFY(!image->hasExternalExif());
    QVERIFY(!dialog.isFileLoadedSuccessfully());
}

void TestFileSelectionForExifDialog::openFileWithExif()
{
    const ZyxImagePtr image = openImage(writeJpeg("edited.jpg", ""));
    // The edited file is written with an empty maker and this one with a real one, so the maker
    // read at the end can only come from here.
    const QString original = writeJpeg("sub/original.jpg", "Zyx Cameras");
    CFileSelectionForExifDialog dialog(image);
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    // The result is read without waiting, so openFile() has to finish the dialog before it
    // returns.
    dialog.openFile(original);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QVERIFY(dialog.isFileLoadedSuccessfully());
    QCOMPARE(image->exifFileName(), original);
    QCOMPARE(image->exif()->GetValue(Zyx::Exif::kMetaDataMakerKey).AsString(), std::string("Zyx Cameras"));
    // The folder of the chosen file is where the next question starts, also in later runs.
    QCOMPARE(ZYX_zox2::getSettingsValue("defaultOpenedDirForExifOriginalFile").toString(), m_dir.filePath("sub"));
}

void TestFileSelectionForExifDialog::openFileWithoutExif()
{
    const ZyxImagePtr image = openImage(writeJpeg("edited.jpg", ""));
    const QString noExif = m_dir.filePath("notes.txt");
    QFile file(noExif);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("no picture");
    file.close();
    CMessageBoxAnswerer boxes;
    CFileSelectionForExifDialog dialog(image);
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.openFile(noExif);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QVERIFY(!dialog.isFileLoadedSuccessfully());
    QVERIFY(!image->hasExternalExif());
    // Runs the event loop for a moment, so that a box opened by a delayed call would be caught
    // too.
    QTest::qWait(50);
    QVERIFY(boxes.texts().isEmpty()); // a script's file gets no box
}

void TestFileSelectionForExifDialog::fileDialogStartsBesideImage()
{
    // The user picks a file without EXIF data in the file dialog: an error box, the image unchanged.
    const ZyxImagePtr image = openImage(writeJpeg("edited.jpg", ""));
    const QString noExif = m_dir.filePath("later/notes.txt");
    // QFile::open() creates the file but not its folder.
    QVERIFY(QDir().mkpath(m_dir.filePath("later")));
    QFile file(noExif);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("no picture");
    file.close();
    CMessageBoxAnswerer boxes;
    // On the first pass no folder is stored and the dialog starts in m_dir; picking
    // later/notes.txt must store "later" although the file is rejected, and the second pass, with
    // a new dialog, starts there.
    for (const QString& expectedFolder : {m_dir.path(), m_dir.filePath("later")}) {
        CFileSelectionForExifDialog dialog(image);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy finished(&dialog, &QDialog::finished);
        QString startFolder;
        // Queued before the click, because the click may not return while the file dialog is open;
        // the steps then run from inside its event loop. If the file dialog never appears,
        // QTRY_VERIFY leaves only this lambda.
        QTimer::singleShot(0, &dialog, [&] {
            QFileDialog* files = nullptr;
            QTRY_VERIFY((files = dialog.findChild<QFileDialog*>()) && files->isVisible());
            startFolder = files->directory().absolutePath();
            // This is the object name of the input line in Qt's own file dialog; a native one has
            // no such child. The full path is typed, so the choice does not depend on the start
            // folder.
            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
            QTest::keyClicks(name, noExif);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>("openPushButton"), Qt::LeftButton);
        QTRY_VERIFY(!finished.isEmpty());
        QCOMPARE(startFolder, expectedFolder); // the image's folder first, then the one chosen before
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        QVERIFY(!image->hasExternalExif());
    }
    // The answerer outlives both passes, so exactly one box per pass is expected.
    QCOMPARE(boxes.texts(), QStringList({"The file does not contain any valid EXIF data.", "The file does not contain any valid EXIF data."}));
}

// qExec() creates no application object, so the caller must have a QApplication before the widgets
// are built. The result is 0 when no test failed.
int runFileSelectionForExifDialogTests(int argc, char** argv)
{
    TestFileSelectionForExifDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fileSelectionForExifDialog.moc"
