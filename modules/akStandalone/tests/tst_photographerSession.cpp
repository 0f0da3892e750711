// A photographer's session, run by the automation script scripts/photographerSession.js against the
// built program: the script opens the sample photograph and corrects, compares, snapshots, undoes and
// saves it through the window; this test prepares the photograph, runs the program and checks the
// saved files (size and shape, straight verticals, camera EXIF fields and colour profile kept).

#include "programRun.h"

#include <zyxsamplegen/costlyColourProfiles.h>
#include <zyxsamplegen/facadeGeometry.h>
#include <zyxsamplegen/sampleImages.h>

#include <exiv2/exiv2.hpp>
#include <lcms2.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// A colour profile of our own, so that a kept profile cannot be a default one.
QByteArray testProfile()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Zyx session test profile");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(int(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

QString profileDescription(const QByteArray& icc)
{
    cmsHPROFILE profile = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    if (!profile)
        return QString();
    char text[256] = {};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
    cmsCloseProfile(profile);
    return QString::fromLatin1(text);
}

// The sample photograph as a 16-bit TIFF with the camera's EXIF fields and a colour profile.
bool writeSessionPhotograph(const QString& path, QString* error)
{
    const zyxsamplegen::FacadeOptions options;
    const cv::Mat photograph = zyxsamplegen::applyRadialDistortion(
        zyxsamplegen::applyKeystone(zyxsamplegen::renderFacade(options), zyxsamplegen::kSampleKeystoneTopScale),
        zyxsamplegen::kSampleBarrel);
    cv::Mat deep;
    photograph.convertTo(deep, CV_16UC3, 257.0);
    if (!cv::imwrite(path.toStdString(), deep)) {
        *error = QStringLiteral("cannot write the TIFF");
        return false;
    }
    try {
        std::unique_ptr<Exiv2::Image> file(Exiv2::ImageFactory::open(path.toStdString()).release());
        file->readMetadata();
        Exiv2::ExifData& data = file->exifData();
        const zyxsamplegen::ExifFields exif;
        data["Exif.Image.Make"] = exif.make;
        data["Exif.Image.Model"] = exif.model;
        data["Exif.Photo.DateTimeOriginal"] = exif.dateTimeOriginal;
        data["Exif.Photo.FocalLength"] = Exiv2::URational(uint32_t(std::lround(exif.focalLength * 10)), 10);
        data["Exif.Photo.FocalLengthIn35mmFilm"] = uint16_t(exif.focalLengthIn35mmFilm);
        const QByteArray icc = testProfile();
        Exiv2::DataBuf profile(reinterpret_cast<const Exiv2::byte*>(icc.constData()), long(icc.size()));
        file->setIccProfile(profile);
        file->writeMetadata();
    } catch (const Exiv2::AnyError& e) {
        *error = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

const char kPhotographTitle[] = "Harbour wall at low tide";
// A JPEG's density in its JFIF segment, as cameras and editors write it.
constexpr int kJfifDotsPerInch = 350;

// Sets the JFIF density of a JPEG file to kJfifDotsPerInch dots per inch.
bool setJfifDensity(const QString& path)
{
    QByteArray bytes = readFile(path);
    const int jfif = bytes.indexOf(QByteArray("JFIF\0", 5));
    if (jfif < 0 || jfif > 16 || bytes.size() < jfif + 12)
        return false;
    bytes[jfif + 7] = 1;  // dots per inch
    for (const int at : {jfif + 8, jfif + 10}) {
        bytes[at] = char(kJfifDotsPerInch >> 8);
        bytes[at + 1] = char(kJfifDotsPerInch & 0xFF);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The sample façade (8 bits a sample) as a JPEG or a TIFF, by the path's extension, with the camera's Make,
// an XMP title and the colour profile icc, whole or not; a JPEG with its JFIF density.
bool writeProfiledPhotograph(const QString& path, const std::vector<uint8_t>& icc, QString* error)
{
    if (!cv::imwrite(path.toStdString(), zyxsamplegen::renderFacade(zyxsamplegen::FacadeOptions()))) {
        *error = QStringLiteral("cannot write the photograph");
        return false;
    }
    try {
        Exiv2::XmpParser::initialize();
        std::unique_ptr<Exiv2::Image> file(Exiv2::ImageFactory::open(path.toStdString()).release());
        file->readMetadata();
        file->exifData()["Exif.Image.Make"] = zyxsamplegen::ExifFields().make;
        file->xmpData()["Xmp.dc.title"] = std::string("lang=\"x-default\" ") + kPhotographTitle;
        Exiv2::DataBuf profile(icc.data(), long(icc.size()));
        file->setIccProfile(profile, false);
        file->writeMetadata();
    } catch (const Exiv2::AnyError& e) {
        *error = QString::fromStdString(e.what());
        return false;
    }
    if (path.endsWith(QLatin1String(".jpg")) && !setJfifDensity(path)) {
        *error = QStringLiteral("no JFIF segment");
        return false;
    }
    return true;
}

std::vector<uint8_t> profileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// Our own RGB profile, or a colour profile of each kind a photograph may carry that describes no RGB
// pixels, or our own cut short.
enum class ProfileKind { Rgb, Grey, Cmyk, Abstract, NamedColour, Lab, CutShort, TooComplex };

std::vector<uint8_t> profileOfKind(ProfileKind kind)
{
    switch (kind) {
    case ProfileKind::Rgb: {
        const QByteArray whole = testProfile();
        return std::vector<uint8_t>(whole.constData(), whole.constData() + whole.size());
    }
    case ProfileKind::Grey: {
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
        cmsHPROFILE grey = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
        cmsFreeToneCurve(gamma);
        return profileBytes(grey);
    }
    case ProfileKind::Cmyk:
    case ProfileKind::NamedColour: {
        // An RGB profile's tags under a printer's CMYK header, or a named-colour class.
        cmsHPROFILE p = cmsCreate_sRGBProfile();
        if (kind == ProfileKind::Cmyk) {
            cmsSetDeviceClass(p, cmsSigOutputClass);
            cmsSetColorSpace(p, cmsSigCmykData);
        } else {
            cmsSetDeviceClass(p, cmsSigNamedColorClass);
        }
        return profileBytes(p);
    }
    case ProfileKind::Abstract:
        return profileBytes(cmsCreateLab4Profile(nullptr));
    case ProfileKind::Lab: {
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        cmsSetDeviceClass(lab, cmsSigColorSpaceClass);
        return profileBytes(lab);
    }
    case ProfileKind::CutShort: {
        const QByteArray whole = testProfile();
        return std::vector<uint8_t>(whole.constData(), whole.constData() + whole.size() / 2);
    }
    case ProfileKind::TooComplex:
        // A pipeline of 40 processing elements: more than a conversion takes.
        return zyxsamplegen::manyElementProfile(40);
    }
    return {};
}

struct SavedMetadata
{
    QString make;
    QString model;
    QString profile;
    QString title;
    QString xResolution;  // of a TIFF's own tags, with its unit
};

SavedMetadata readMetadata(const QString& path)
{
    SavedMetadata result;
    try {
        std::unique_ptr<Exiv2::Image> file(Exiv2::ImageFactory::open(path.toStdString()).release());
        file->readMetadata();
        const Exiv2::ExifData& data = file->exifData();
        const auto make = data.findKey(Exiv2::ExifKey("Exif.Image.Make"));
        const auto model = data.findKey(Exiv2::ExifKey("Exif.Image.Model"));
        if (make != data.end())
            result.make = QString::fromStdString(make->toString());
        if (model != data.end())
            result.model = QString::fromStdString(model->toString());
        if (file->iccProfileDefined()) {
            const Exiv2::DataBuf* icc = file->iccProfile();
            result.profile = profileDescription(QByteArray(reinterpret_cast<const char*>(icc->pData_), int(icc->size_)));
        }
        const auto title = file->xmpData().findKey(Exiv2::XmpKey("Xmp.dc.title"));
        if (title != file->xmpData().end())
            result.title = QString::fromStdString(title->toString(0));
        const auto resolution = data.findKey(Exiv2::ExifKey("Exif.Image.XResolution"));
        const auto unit = data.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
        if (resolution != data.end() && unit != data.end())
            result.xResolution = QString::fromStdString(resolution->toString() + " unit " + unit->toString());
    } catch (const Exiv2::AnyError&) {
    }
    return result;
}

// The lean of the longest near-vertical edges of the picture, in degrees from the vertical: the
// building's two sides and the window frames. Empty when no long vertical edge is found.
QVector<double> verticalEdgeLeans(const cv::Mat& gray)
{
    cv::Mat edges;
    cv::Canny(gray, edges, 60, 160);
    std::vector<cv::Vec4i> segments;
    cv::HoughLinesP(edges, segments, 1, CV_PI / 1440, 80, gray.rows * 0.3, 6);
    QVector<double> leans;
    for (const cv::Vec4i& s : segments) {
        const double dx = s[2] - s[0];
        const double dy = s[3] - s[1];
        const double lean = std::atan2(std::fabs(dx), std::fabs(dy)) * 180.0 / CV_PI;
        if (lean < 15.0)
            leans.append(lean);
    }
    return leans;
}

// A line for the script's top: var name = value;
QByteArray scriptVariable(const char* name, const QString& value)
{
    return QByteArray("var ") + name + " = " + value.toUtf8() + ";\n";
}

QString fractionPair(const cv::Point2d& point)
{
    const zyxsamplegen::FacadeOptions options;
    return QStringLiteral("[%1, %2]").arg(point.x / options.width, 0, 'f', 6).arg(point.y / options.height, 0, 'f', 6);
}

// The script's settle(): waits until the engine's work is done and the palettes take input.
const QByteArray kSettle = "function settle() {\n"
                           "  scripting.wait(400);\n"
                           "  for (var i = 0; i < 600 && (processEngine.isProcessingActive()\n"
                           "       || !scripting.isItemEnabled(mainWindow, 'settingsWidget')); ++i)\n"
                           "    scripting.wait(100);\n"
                           "}\n";

// The sample façade as a camera's JPEG.
bool writeFacadeJpeg(const QString& path, std::string* error)
{
    return zyxsamplegen::writeJpegWithExif(path.toStdString(), zyxsamplegen::renderFacade(zyxsamplegen::FacadeOptions()),
                                           zyxsamplegen::ExifFields(), 90, error);
}

// The script's first steps: the window opens the photograph and settles.
const QByteArray kOpenPhotograph = "  nativeDialogs.setOpenFileName(photograph);\n"
                                   "  scripting.triggerAction(mainWindow, 'action_Open');\n"
                                   "  settle();\n";

// A script run's share of the test function's limit: a function runs up to three scripts, and under a
// sanitizer on a loaded machine a run is merely slow.
int scriptLimitMs()
{
    return qMax(180000, functionLimitMs(600000) / 3);
}

} // namespace

class TestPhotographerSession : public QObject
{
    Q_OBJECT

private slots:
    void sessionCorrectsAndSavesThePhotograph()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString error;
        const QString photograph = dir.filePath(QStringLiteral("facade.tif"));
        QVERIFY2(writeSessionPhotograph(photograph, &error), qPrintable(error));

        // Where the building's corners lie in the photograph, as fractions of its size, for the
        // rectangle tool; and a level line of the façade for the horizon tool.
        const zyxsamplegen::FacadeOptions options;
        const cv::Rect building = zyxsamplegen::facadeBuildingRect(options);
        const double top = building.y + 40, bottom = building.y + building.height - 10;
        const double left = building.x, right = building.x + building.width;
        auto at = [](double x, double y) { return fractionPair(zyxsamplegen::samplePhotographPoint({x, y})); };
        QByteArray script = scriptVariable("testDir", QStringLiteral("\"%1\"").arg(dir.path()))
            + scriptVariable("photograph", QStringLiteral("\"%1\"").arg(photograph))
            + scriptVariable("corners", QStringLiteral("{ LeftTop: %1, LeftBottom: %2, RightTop: %3, RightBottom: %4 }")
                                            .arg(at(left, top), at(left, bottom), at(right, top), at(right, bottom)))
            + scriptVariable("groundLine", QStringLiteral("[%1, %2]")
                                               .arg(at(left + 60, building.y + building.height),
                                                    at(right - 60, building.y + building.height)));
        script += readFile(qEnvironmentVariable("ZYX_TEST_SOURCE_DIR")
                           + QStringLiteral("/modules/akStandalone/tests/scripts/photographerSession.js"));
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("photographerSession"), script, program,
                                            qMax(240000, scriptLimitMs()));
        qInfo("%s", report.constData());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // The performance report names the opened picture.
        const QByteArray performance = readFile(dir.filePath(QStringLiteral("performance.xml")));
        const QString picture = QStringLiteral("<Picture width=\"%1\" Height=\"%2\">%3</Picture>")
                                    .arg(options.width).arg(options.height).arg(photograph);
        QVERIFY2(performance.contains(picture.toUtf8()), performance.constData());

        const QString jpeg = dir.filePath(QStringLiteral("facade_corrected.jpg"));
        const QString tiff = dir.filePath(QStringLiteral("facade_corrected.tif"));
        const cv::Mat jpegPixels = cv::imread(jpeg.toStdString(), cv::IMREAD_UNCHANGED);
        const cv::Mat tiffPixels = cv::imread(tiff.toStdString(), cv::IMREAD_UNCHANGED | cv::IMREAD_ANYDEPTH);
        QVERIFY(!jpegPixels.empty());
        QVERIFY(!tiffPixels.empty());
        QCOMPARE(tiffPixels.depth(), CV_16U);
        QCOMPARE(jpegPixels.depth(), CV_8U);
        QCOMPARE(jpegPixels.size(), tiffPixels.size());
        if (qEnvironmentVariableIsSet("ZYX_KEEP_SESSION")) {
            dir.setAutoRemove(false);
            qInfo("kept in %s", qPrintable(dir.path()));
            cv::Mat preview;
            cv::resize(jpegPixels, preview, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
            cv::imwrite(dir.filePath(QStringLiteral("preview.png")).toStdString(), preview);
        }
        // Cropped to 3:2 and still most of the photograph.
        QVERIFY2(std::fabs(double(jpegPixels.cols) / jpegPixels.rows - 1.5) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(jpegPixels.cols).arg(jpegPixels.rows)));
        QVERIFY(jpegPixels.cols >= options.width / 2);

        cv::Mat gray;
        cv::cvtColor(jpegPixels, gray, cv::COLOR_BGR2GRAY);
        const QVector<double> leans = verticalEdgeLeans(gray);
        QVERIFY2(leans.size() >= 2, "no long vertical edges in the saved picture");
        for (double lean : leans)
            QVERIFY2(lean <= 0.6, qPrintable(QStringLiteral("a vertical edge leans %1 degrees").arg(lean)));

        for (const QString& saved : {jpeg, tiff}) {
            const SavedMetadata metadata = readMetadata(saved);
            QCOMPARE(metadata.make, QStringLiteral("Zyx Labs"));
            QCOMPARE(metadata.model, QStringLiteral("Sample Camera 24"));
            QCOMPARE(metadata.profile, QStringLiteral("Zyx session test profile"));
        }
    }

    void aPictureWithACostlyColourProfileOpensAndTheProgramEnds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<unsigned>("elements");
        QTest::addColumn<bool>("makeKept");
        for (const char* extension : {"jpg", "tif"}) {
            for (const unsigned elements : {1000u, 10000u, 100000u}) {
                // The metadata library holds a TIFF's 800 KB profile twice: that TIFF's metadata is left
                // out as a whole.
                const bool makeKept = !(elements == 100000u && QByteArray(extension) == "tif");
                QTest::addRow("%s, %u elements", extension, elements)
                    << QStringLiteral("profiled.%1").arg(QLatin1String(extension)) << elements << makeKept;
            }
        }
    }
    // A colour profile whose conversion would take minutes a tile: the picture opens and shows its
    // preview, a save writes the picture without the profile, and the window's close while the engine
    // renders the saved picture's previews ends the program.
    void aPictureWithACostlyColourProfileOpensAndTheProgramEnds()
    {
        QFETCH(QString, name);
        QFETCH(unsigned, elements);
        QFETCH(bool, makeKept);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString photograph = dir.filePath(name);
        const QString saved = dir.filePath(QStringLiteral("saved.jpg"));
        QString error;
        QVERIFY2(writeProfiledPhotograph(photograph, zyxsamplegen::manyElementProfile(elements), &error),
                 qPrintable(error));
        const QByteArray script = scriptVariable("photograph", QStringLiteral("\"%1\"").arg(photograph))
            + scriptVariable("saved", QStringLiteral("\"%1\"").arg(saved)) + kSettle
            + "scripting.resendSignal.connect(function(dialog) { dialog.accept(); });\n"
              "scripting.startTest.connect(function() {\n"
            + kOpenPhotograph
            // The save says first that the profile is left out; the photographer goes on.
            + "  messageBoxes.setYesNoMessage(true);\n"
              "  nativeDialogs.setSaveFileName(saved);\n"
              "  scripting.triggerAction(mainWindow, 'actionSave_As');\n"
              // The run's verdict ends the script's handlers, the one that accepts the save's options among
              // them: the script waits for its file.
              "  for (var waited = 0; waited < 60000 && !scripting.isFileExist(saved); waited += 100)\n"
              "    scripting.wait(100);\n"
              "});\n";
        QProcess program;
        QElapsedTimer clock;
        clock.start();
        const QByteArray report = runScript(dir, QStringLiteral("costlyProfile"), script, program, scriptLimitMs());
        qInfo("the program ran %lld ms", clock.elapsed());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        const SavedMetadata metadata = readMetadata(saved);
        QVERIFY2(QFile::exists(saved), "the picture was not saved");
        QCOMPARE(metadata.profile, QString());
        QCOMPARE(metadata.make.isEmpty(), !makeKept);
    }

    void aProfileTheEngineCannotUseCostsThePictureOnlyItself_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");  // the sentence under the left-out message; none when kept
        const QString unusable = QStringLiteral("The color profile embedded in this picture is damaged or is not made "
                                                "for RGB pictures, so the picture is shown as sRGB.");
        QTest::newRow("RGB, kept") << int(ProfileKind::Rgb) << "camera.jpg" << QString();
        QTest::newRow("grey") << int(ProfileKind::Grey) << "camera.jpg" << unusable;
        QTest::newRow("CMYK") << int(ProfileKind::Cmyk) << "camera.jpg" << unusable;
        QTest::newRow("abstract") << int(ProfileKind::Abstract) << "camera.jpg" << unusable;
        QTest::newRow("named colour") << int(ProfileKind::NamedColour) << "camera.jpg" << unusable;
        QTest::newRow("Lab") << int(ProfileKind::Lab) << "camera.jpg" << unusable;
        QTest::newRow("cut short") << int(ProfileKind::CutShort) << "camera.jpg" << unusable;
        QTest::newRow("cut short, TIFF") << int(ProfileKind::CutShort) << "camera.tif" << unusable;
        QTest::newRow("too complex")
            << int(ProfileKind::TooComplex) << "camera.jpg"
            << QStringLiteral("The color profile embedded in this picture is too large or too complex to be used "
                              "safely, so the picture is shown as sRGB.");
    }
    // A camera's JPEG (or TIFF) whose colour profile describes no RGB pixels, is cut short or is too complex,
    // opens as sRGB and says the profile is left out, and why; its JPEG and TIFF saves keep its camera data,
    // its XMP and a JPEG's JFIF density, and only the profile is gone. An RGB profile stays, unsaid.
    void aProfileTheEngineCannotUseCostsThePictureOnlyItself()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const bool kept = reason.isEmpty();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString photograph = dir.filePath(name);
        const QString savedJpeg = dir.filePath(QStringLiteral("saved.jpg"));
        const QString savedTiff = dir.filePath(QStringLiteral("saved.tif"));
        QString error;
        QVERIFY2(writeProfiledPhotograph(photograph, profileOfKind(ProfileKind(kind)), &error), qPrintable(error));
        const QString told = QStringLiteral("Part of this picture’s metadata was left out when it was opened. A save "
                                            "will not hold it.\n\n")
            + reason;
        const QByteArray script = scriptVariable("photograph", QStringLiteral("\"%1\"").arg(photograph))
            + scriptVariable("saved", QStringLiteral("[\"%1\", \"%2\"]").arg(savedJpeg, savedTiff))
            + scriptVariable("told", QString::fromUtf8(QJsonDocument(QJsonArray{told}).toJson(QJsonDocument::Compact))
                                         + QStringLiteral("[0]"))
            + scriptVariable("kept", kept ? QStringLiteral("true") : QStringLiteral("false"))
            + kSettle
            + "scripting.resendSignal.connect(function(dialog) { dialog.accept(); });\n"
              "scripting.startTest.connect(function() {\n"
            + kOpenPhotograph
            + "  scripting.compare(scripting.isMessageBoxShown(told), !kept);\n"
              "  saved.forEach(function(path) {\n"
              // Each save asks first, the profile being left out; the photographer goes on.
              "    if (!kept)\n"
              "      messageBoxes.setYesNoMessage(true);\n"
              "    nativeDialogs.setSaveFileName(path);\n"
              "    scripting.triggerAction(mainWindow, 'actionSave_As');\n"
              "    for (var i = 0; i < 600 && !scripting.isFileExist(path); ++i)\n"
              "      scripting.wait(100);\n"
              "    settle();\n"
              "  });\n"
              "});\n";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("unusableProfile"), script, program, scriptLimitMs());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        for (const QString& saved : {savedJpeg, savedTiff}) {
            QVERIFY2(QFile::exists(saved), qPrintable(saved));
            const SavedMetadata metadata = readMetadata(saved);
            QCOMPARE(metadata.profile, kept ? QStringLiteral("Zyx session test profile") : QString());
            QCOMPARE(metadata.make, QStringLiteral("Zyx Labs"));
            QCOMPARE(metadata.title, QString::fromUtf8(kPhotographTitle));
        }
        // A TIFF, which has no JFIF segment, holds a JPEG's density in its resolution.
        if (name.endsWith(QLatin1String(".jpg")))
            QCOMPARE(readMetadata(savedTiff).xResolution, QStringLiteral("%1/1 unit 2").arg(kJfifDotsPerInch));
    }

    // A script that ends while a tool holds the picture ends the program: the runner's close asks nothing.
    void aScriptThatEndsWithAToolOpenEndsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("steps");
        QTest::addColumn<bool>("saves");
        // The crop tool on and applied leaves the crop on; a touched distortion control then makes the crop
        // current.
        QTest::newRow("crop current after the barrel intensity, saved as")
            << QByteArray("scripting.clickButton(CropSettings, 'cropTool'); settle();\n"
                          "scripting.clickButton(CropSettings, 'cropTool'); settle();\n"
                          "scripting.clickButton(DistortionSettings, 'manualDistortion'); settle();\n"
                          "scripting.clickButton(DistortionSettings, 'toolButtonBarrel'); settle();\n"
                          "scripting.setSlider(DistortionSettings, 'manualDistorsionIntensity_Slider', 40);\n")
            << true;
        QTest::newRow("perspective tool open")
            << QByteArray("scripting.clickButton(KeystoningSettings, 'rectTool');\n") << false;
    }

    // A script answers the dialog that asks for the camera original as it answers the other boxes; a
    // dialog it leaves unanswered ends the run, after the limit the script sets, with a line naming it.
    void aScriptAnswersTheOriginalFileDialog_data()
    {
        QTest::addColumn<QString>("answer"); // the path of the camera original, "cancel", or none
        QTest::addColumn<bool>("automatic"); // the automatic correction is on after the answer
        QTest::newRow("the camera original") << QStringLiteral("original") << true;
        QTest::newRow("cancel") << QStringLiteral("cancel") << false;
        QTest::newRow("not answered") << QString() << false;
    }

    void aScriptAnswersTheOriginalFileDialog()
    {
        QFETCH(QString, answer);
        QFETCH(bool, automatic);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The camera's file names a lens whose module comes with the program; the copy an editor saved
        // keeps the pixels but names neither camera nor lens, so the palette asks for the original.
        const QString original = dir.filePath(QStringLiteral("IMG_0042.jpg"));
        const QString photograph = dir.filePath(QStringLiteral("IMG_0042-edited.jpg"));
        const cv::Mat pixels(1000, 1500, CV_8UC3, cv::Scalar(120, 140, 160));
        zyxsamplegen::ExifFields edited;
        edited.make.clear();
        edited.model.clear();
        edited.software = "Photo Editor 5.1";
        std::string error;
        QVERIFY2(zyxsamplegen::writeJpegWithExif(
                     original.toStdString(), pixels,
                     zyxsamplegen::cameraOriginalExif("Canon", "EOS 5D Mark III", "EF24-105mm f/4L IS USM", 50, 50), 90,
                     &error),
                 error.c_str());
        QVERIFY2(zyxsamplegen::writeJpegWithExif(photograph.toStdString(), pixels, edited, 90, &error), error.c_str());
        QByteArray script = scriptVariable("photograph", QStringLiteral("\"%1\"").arg(photograph)) + kSettle
            + "scripting.startTest.connect(function() {\n"
              "  scripting.setModalDialogLimit(3000);\n"
              "  nativeDialogs.setOpenFileName(photograph);\n"
              "  scripting.triggerAction(mainWindow, 'action_Open');\n"
              "  settle();\n"
              "  scripting.compare(scripting.isItemEnabled(DistortionSettings, 'autoDistortion'), true);\n";
        if (!answer.isEmpty())
            script += QStringLiteral("  nativeDialogs.setOriginalFileName(\"%1\");\n")
                          .arg(answer == QLatin1String("cancel") ? answer : original)
                          .toUtf8();
        script += "  scripting.clickButton(DistortionSettings, 'autoDistortion');\n"
                  "  settle();\n"
                  "  scripting.compare(scripting.isItemChecked(DistortionSettings, 'autoDistortion'), "
            + QByteArray(automatic ? "true" : "false") + ");\n});\n";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("originalFile"), script, program, scriptLimitMs());
        if (answer.isEmpty()) {
            QVERIFY2(report.contains("fail reason: the dialog FileSelectionForExifDialog (\"Open original image\") "
                                     "was not answered within 3000 ms"),
                     report.constData());
            QVERIFY2(report.trimmed().endsWith("FAIL"), report.constData());
        } else {
            QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        }
    }

    // A script meets the open tool's question as it meets every other question: with the answer it
    // prepared, or, without one, the run fails with a line naming the box. A tool left as it was opened
    // holds nothing to ask about: the open goes on unasked.
    void aScriptMeetsTheOpenToolsQuestionAsAnyOther_data()
    {
        QTest::addColumn<bool>("moved");    // a corner of the rectangle tool moved
        QTest::addColumn<bool>("prepared"); // "Apply and close tool" prepared
        QTest::addColumn<bool>("passes");
        QTest::newRow("changed, Apply prepared") << true << true << true;
        QTest::newRow("changed, no answer") << true << false << false;
        QTest::newRow("unchanged, no answer") << false << false << true;
    }

    void aScriptMeetsTheOpenToolsQuestionAsAnyOther()
    {
        QFETCH(bool, moved);
        QFETCH(bool, prepared);
        QFETCH(bool, passes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString photograph = dir.filePath(QStringLiteral("facade.jpg"));
        const QString other = dir.filePath(QStringLiteral("other.jpg"));
        std::string error;
        for (const QString& file : {photograph, other})
            QVERIFY2(writeFacadeJpeg(file, &error), error.c_str());
        QByteArray script = scriptVariable("photograph", QStringLiteral("\"%1\"").arg(photograph))
            + scriptVariable("other", QStringLiteral("\"%1\"").arg(other)) + kSettle
            + "scripting.startTest.connect(function() {\n" + kOpenPhotograph
            + "  scripting.triggerAction(mainWindow, 'actionViewDouble');\n"
              "  settle();\n"
              "  scripting.clickButton(KeystoningSettings, 'rectTool');\n"
              "  settle();\n";
        if (moved)
            script += "  scripting.compare(mainWindow.movePointNormalized('BeforeKeystoningLeftTop', photograph, "
                      "0.08, 0.1), true);\n"
                      "  settle();\n";
        if (prepared)
            script += "  messageBoxes.setApplyResetCancelMessage(0);\n";
        script += "  messageBoxes.setSaveDiscardCancelMessage(1);\n"
                  "  nativeDialogs.setOpenFileName(other);\n"
                  "  scripting.triggerAction(mainWindow, 'action_Open');\n"
                  "  settle();\n"
                  "  scripting.compare(scripting.isItemVisible(mainWindow, 'correctionToolPane'), false);\n"
                  "});\n";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("toolQuestion"), script, program, scriptLimitMs());
        if (passes) {
            QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        } else {
            QVERIFY2(report.contains("applyResetCancelMessage have't got predefined value"), report.constData());
            QVERIFY2(report.trimmed().endsWith("FAIL"), report.constData());
        }
    }

    // A script's recall gives back the automatic lens correction of its snapshot, with the module it used,
    // whatever took the correction away since.
    void aRecalledSnapshotKeepsTheAutomaticLensCorrection_data()
    {
        QTest::addColumn<QByteArray>("undo"); // the script's step after the snapshot
        QTest::newRow("Reset All") << QByteArray("scripting.clickButton(mainWindow, 'resetAllCorrections');\n");
        QTest::newRow("the correction switched off")
            << QByteArray("scripting.clickButton(DistortionSettings, 'autoDistortion');\n");
    }

    void aRecalledSnapshotKeepsTheAutomaticLensCorrection()
    {
        QFETCH(QByteArray, undo);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString photograph = dir.filePath(QStringLiteral("IMG_0050.jpg"));
        std::string error;
        QVERIFY2(zyxsamplegen::writeJpegWithExif(
                     photograph.toStdString(), cv::Mat(1000, 1500, CV_8UC3, cv::Scalar(120, 140, 160)),
                     zyxsamplegen::cameraOriginalExif("Canon", "EOS 5D Mark III", "EF24-105mm f/4L IS USM", 50, 50),
                     90, &error),
                 error.c_str());
        const QByteArray script = scriptVariable("photograph", QStringLiteral("\"%1\"").arg(photograph)) + kSettle
            + "scripting.startTest.connect(function() {\n" + kOpenPhotograph
            + "  scripting.clickButton(DistortionSettings, 'autoDistortion');\n"
              "  settle();\n"
              "  var corrected = processEngine.getAfterDictionary();\n"
              "  scripting.compare(corrected.indexOf('\"Auto\"') >= 0, true);\n"
              "  scripting.triggerAction(mainWindow, 'actionTake_Snapshot');\n"
              "  settle();\n  "
            + undo
            + "  settle();\n"
              "  scripting.compare(scripting.isItemChecked(DistortionSettings, 'autoDistortion'), false);\n"
              "  scripting.triggerAction(mainWindow, 'actionRestore_Snapshot');\n"
              "  settle();\n"
              "  scripting.compare(scripting.isItemChecked(DistortionSettings, 'autoDistortion'), true);\n"
              "  scripting.compare(processEngine.getAfterDictionary() == corrected, true);\n"
              "});\n";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("recall"), script, program, scriptLimitMs());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    }

    void aScriptThatEndsWithAToolOpenEndsTheProgram()
    {
        QFETCH(QByteArray, steps);
        QFETCH(bool, saves);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString photograph = dir.filePath(QStringLiteral("facade.jpg"));
        const QString saved = dir.filePath(QStringLiteral("saved.jpg"));
        std::string error;
        QVERIFY2(writeFacadeJpeg(photograph, &error), error.c_str());
        QByteArray script = scriptVariable("photograph", QStringLiteral("\"%1\"").arg(photograph))
            + scriptVariable("saved", QStringLiteral("\"%1\"").arg(saved)) + kSettle
            + "scripting.resendSignal.connect(function(dialog) { dialog.accept(); });\n"
              "scripting.startTest.connect(function() {\n"
            + kOpenPhotograph + steps
            + "  settle();\n"
              "  scripting.compare(scripting.isItemVisible(mainWindow, 'correctionToolPane'), true);\n";
        if (saves)
            script += "  nativeDialogs.setSaveFileName(saved);\n"
                      "  scripting.triggerAction(mainWindow, 'actionSave_As');\n"
                      "  for (var waited = 0; waited < 60000 && !scripting.isFileExist(saved); waited += 100)\n"
                      "    scripting.wait(100);\n"
                      "  settle();\n";
        script += "});\n";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("toolOpen"), script, program, scriptLimitMs());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QFile::exists(saved), saves);
    }
};

QTEST_GUILESS_MAIN(TestPhotographerSession)
#include "tst_photographerSession.moc"
