// Finding the camera's own file beside an exported copy and taking its EXIF data.
#include "tst_caf.h"

#include "cafModulesManager.h"
#include "cafOriginalExif.h"
#include "dialogAnswerer.h"

#include "baseDialogs/messageBox.h"

#include "zyxsamplegen/sampleImages.h"

#include <ZyxFramework/Exif.h>
#include <ZyxFramework/Image.h>

#include <exiv2/exiv2.hpp>
#include <opencv2/core.hpp>

#include <QDialog>
#include <QtTest>
// Checks how an exported copy gets back the EXIF data of the camera's own file: by names derived
// from the copy's name, by an automatic search beside the copy, and by asking the user. QtTest
// runs each test once for every row of the function with the same name ending in _data. The tests
// with images write small JPEGs with chosen EXIF fields into m_files and then look at whether the
// opened image carries external EXIF data. The last test replaces the file dialog and the message
// display through static settings, which must be set back before it ends.
void TestCaf::candidatesFollowTheExportedName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("first");
    QTest::newRow("edited copy") << "/a/IMG_0042-Edit.tif" << "/a/IMG_0042.DNG";
    // The name is cut at the last dash, so "trip-2026-2.jpg" gives "trip-2026" and not "trip".
    QTest::newRow("last dash counts") << "/a/trip-2026-2.jpg" << "/a/trip-2026.DNG";
    QTest::newRow("no dash") << "/a/IMG_0042.tif" << QString();
    // A dash alone is not enough; without an extension there are no candidates either.
    QTest::newRow("no dot") << "/a/IMG-0042" << QString();
}

void TestCaf::candidatesFollowTheExportedName()
{
    QFETCH(QString, path);
    QFETCH(QString, first);
    const QStringList candidates = originalFileCandidates(path);
    if (first.isEmpty()) {
        QVERIFY(candidates.isEmpty());
        return;
    }
    // The count and the leading ".DNG" fix the list and its order: a change to the extensions
    // tried must be made here too.
    QCOMPARE(candidates.size(), 15);
    QCOMPARE(candidates.first(), first);
    // Swaps the extension of the first candidate: "/a/IMG_0042.DNG" becomes "/a/IMG_0042.JPG".
    QVERIFY(candidates.contains(first.left(first.lastIndexOf('.')) + ".JPG"));
}

void TestCaf::exportedCopyTakesCameraExif_data()
{
    QTest::addColumn<QString>("copyName");
    QTest::addColumn<QString>("originalName");
    QTest::addColumn<QString>("originalTaken");
    QTest::addColumn<QString>("originalSoftware");
    QTest::addColumn<bool>("taken");
    // The default capture time, which the copy keeps as well, so originals given this value match
    // the copy.
    const QString sameTime = QString::fromStdString(zyxsamplegen::ExifFields().dateTimeOriginal);
    const QString firmware = "Firmware 1.02";
    QTest::newRow("camera JPEG beside the copy") << "a-Edit.jpg" << "a.JPG" << sameTime << firmware << true;
    QTest::newRow("extension in small letters") << "b-Edit.jpg" << "b.jpg" << sameTime << firmware << true;
    QTest::newRow("other capture time") << "c-Edit.jpg" << "c.JPG" << "2020:01:01 00:00:00" << firmware << false;
    // The camera file is there, but the copy's name does not lead to it. The ".jpeg" extension
    // keeps the two files apart even where file names ignore case.
    QTest::newRow("copy name without dash") << "d.jpeg" << "d.JPG" << sameTime << firmware << false;
    QTest::newRow("no camera file") << "e-Edit.jpg" << QString() << sameTime << firmware << false;
    QTest::newRow("written by our software") << "f-Edit.jpg" << "f.JPG" << sameTime << "Zyx Orthix 2" << false;
}

// The expected result drives every check at the end: the return value, the external flag, the
// maker and the file name must agree.
void TestCaf::exportedCopyTakesCameraExif()
{
    QFETCH(QString, copyName);
    QFETCH(QString, originalName);
    QFETCH(QString, originalTaken);
    QFETCH(QString, originalSoftware);
    QFETCH(bool, taken);
    const cv::Mat pixels(64, 64, CV_8UC3, cv::Scalar(40, 90, 160));
    std::string error;
    // The exporting program kept the capture time but not the camera's make.
    zyxsamplegen::ExifFields copyFields;
    copyFields.make.clear();
    const QString copy = m_files.filePath(copyName);
    QVERIFY2(zyxsamplegen::writeJpegWithExif(copy.toStdString(), pixels, copyFields, 90, &error), error.c_str());
    QVERIFY(signExif(copy, "Exif.Image.Software", "Photo Export 3.1"));
    // In the row without a camera file this path is not written to, nor compared later, as nothing
    // is taken there.
    const QString original = m_files.filePath(originalName);
    if (!originalName.isEmpty()) {
        zyxsamplegen::ExifFields cameraFields;
        cameraFields.dateTimeOriginal = originalTaken.toStdString();
        QVERIFY2(zyxsamplegen::writeJpegWithExif(original.toStdString(), pixels, cameraFields, 90, &error),
                 error.c_str());
        QVERIFY(signExif(original, "Exif.Image.Software", originalSoftware.toStdString()));
    }

    Zyx::ImageStatus status;
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    ZyxImagePtr image(new CZyxImageProxy(Zyx::LoadInfoImage(copy.toStdString(), -1, options, &status), true, false,
                                         QString()));
    QVERIFY(image->getImage());
    // The copy itself must not count as our software's work, so that the row "written by our
    // software" tests the signature of the original.
    QVERIFY(!isProcessedByZyxSoftware(image));
    QCOMPARE(loadExifFromOriginalFile(image, copy), taken);
    QCOMPARE(image->hasExternalExif(), taken);
    // The copy was written without a maker, so the camera's maker can only come from the original.
    // After a refusal the field must still be empty.
    QCOMPARE(image->exif()->GetValue(Zyx::Exif::kMetaDataMakerKey).AsString(),
             taken ? zyxsamplegen::ExifFields().make : std::string());
    if (taken)
        QCOMPARE(image->exifFileName(), original);
}


// The user picks a file for the automatic correction whose EXIF data was read but does not serve: the
// message says what it lacks, and the dialog comes back until the user gives up.
void TestCaf::originalFileRequestSaysWhatTheFileLacks_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("savedByAnotherProgram");
    QTest::addColumn<QString>("message");
    // Make, model and focal length as the camera wrote them, but an editor saved the file since.
    QTest::newRow("valid EXIF, saved by another program")
        << "Canon" << "Canon EOS 5D Mark III" << true
        << "Zyx Orthix cannot find the EXIF data it needs in this file. It is probably not the original image file.";
    // The camera's own file, for which the database has no lens.
    QTest::newRow("camera original, no module")
        << "Nokia" << "N9" << false
        << "No Zyx Optical Module is available to correct this image. The image does not name its lens, and the "
           "module database knows no lens for the camera N9.";
}

// The first file picked is loaded but refused with a message, the dialog returns, and the second
// answer cancels. The request as a whole then fails and must leave the image without external EXIF
// data.
void TestCaf::originalFileRequestSaysWhatTheFileLacks()
{
    QFETCH(QString, make);
    QFETCH(QString, model);
    QFETCH(bool, savedByAnotherProgram);
    QFETCH(QString, message);
    const cv::Mat pixels(64, 64, CV_8UC3, cv::Scalar(90, 90, 90));
    std::string error;
    // The opened copy names no camera.
    zyxsamplegen::ExifFields copyFields;
    copyFields.make.clear();
    const QString copy = m_files.filePath(QStringLiteral("request-copy.jpg"));
    QVERIFY2(zyxsamplegen::writeJpegWithExif(copy.toStdString(), pixels, copyFields, 90, &error), error.c_str());
    const zyxsamplegen::ExifFields fields =
        zyxsamplegen::cameraOriginalExif(make.toStdString(), model.toStdString(), std::string(), 2.9, 28);
    const QString picked = m_files.filePath(QStringLiteral("request-picked.jpg"));
    QVERIFY2(zyxsamplegen::writeJpegWithExif(picked.toStdString(), pixels, fields, 90, &error), error.c_str());
    // Make, model and focal length stay as they are; only an XMP history entry shows that another
    // program saved the file.
    if (savedByAnotherProgram) {
        try {
            auto image = Exiv2::ImageFactory::open(picked.toStdString());
            image->readMetadata();
            Exiv2::XmpData& xmp = image->xmpData();
            Exiv2::XmpTextValue history;
            history.setXmpArrayType(Exiv2::XmpValue::xaSeq);
            // The empty sequence is added first, because the fields below belong to its first
            // entry; XMP counts entries from 1.
            xmp.add(Exiv2::XmpKey("Xmp.xmpMM.History"), &history);
            xmp["Xmp.xmpMM.History[1]/stEvt:action"] = "saved";
            xmp["Xmp.xmpMM.History[1]/stEvt:softwareAgent"] = "Photo Export 3.1";
            image->writeMetadata();
        } catch (const Exiv2::Error& e) {
            QFAIL(e.what());
        }
    }

    CAFModulesManager* manager = managerWithImage(copy);
    QVERIFY(manager);
    QVERIFY(!manager->hasOriginalExif());
    // The dialog as the user answers it: this file once, then Cancel.
    int asked = 0;
    // The first call loads the picked file and accepts; the second call rejects without loading.
    // The runner refers to local variables of this test, so it must be removed before they go out
    // of scope.
    CAFModulesManager::setOriginalFileDialogRunner([&](const ZyxImagePtr& image, QWidget*) {
        return ++asked == 1 && image->loadExifFromFile(picked) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    // The messages are shown as on a display, for the answerer to read and close.
    ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
    CDialogAnswerer answers;
    // No check stands between here and the resets, because a failing QVERIFY returns at once and
    // would leave the runner and the message setting in place for later tests.
    const bool ok = manager->requestOriginalImageExif();
    ZYX_zox2::CMessageBox::setShowWithoutDisplay(false);
    CAFModulesManager::setOriginalFileDialogRunner(nullptr);
    // Read before reset, while the manager still holds the opened image.
    const bool keptExternal = manager->openedImage()->hasExternalExif();
    manager->reset();
    QVERIFY(!ok);
    QCOMPARE(asked, 2);
    // The runner had put the picked file's EXIF data into the image, so the refusal has to take it
    // out again.
    QVERIFY(!keptExternal);
    // One message in total: the refusal of the first file is explained, and Cancel adds nothing.
    QCOMPARE(answers.texts(), QStringList{message});
}
