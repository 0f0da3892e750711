// The engine's calls as the application makes them: dictionaries in, pixels and values out.
#include "GeometryFixtures.h"

#include <ZyxCorrectionEngine/ZyxCorrectionEngine.h>
#include <ZyxFramework/ColorSpace.h>
#include <ZyxFramework/OpenCVBridge.h>

#include <opencv2/imgcodecs.hpp>

#include <lcms2.h>
#include <zyxsamplegen/costlyColourProfiles.h>

#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

using namespace Zyx;

namespace {

using Fixtures::PixelsPtr;
using Fixtures::pixelsFrom;

// Asks the target for its output size at this scale first, because the buffer has to be allocated
// at exactly that size before the target fills it. A failure of either call comes back as a null
// pointer, so check the result before reading pixels from it.
PixelsPtr render(Target* t, unsigned scale, SampleType type = kSampleTypeUInt8)
{
    int w = 0, h = 0;
    if (!t->ComputeScaledOutputSize(scale, &w, &h)) return nullptr;
    PixelsPtr p(PixelData::Create(type, kSampleLayoutInterleavedRGB, unsigned(w), unsigned(h)));
    if (!t->ComputeScaledOutputImage(p.get(), scale, nullptr)) return nullptr;
    return p;
}

// Whole numbers in the braces become doubles as well, so an array built from 1 and 0 can be
// compared with one of doubles that the engine reports.
ValueArray numbers(std::initializer_list<double> v)
{
    ValueArray a;
    for (double x : v) a.Append(x);
    return a;
}

// Every correction at once, as the correction modules send them.
Dictionary everything()
{
    // Values go in as bool, text, int, float and double side by side, so the reading side has to
    // accept each number in whichever numeric type it was stored. Tests take this dictionary as a
    // valid base and then replace or remove single keys.
    Dictionary d;
    d.SetValueForKey("DistortionActive", true);
    d.SetValueForKey("DistortionType", "Barrel");
    d.SetValueForKey("DistortionIntensity", 0.5);
    d.SetValueForKey("DistortionAnamorphosisKeepEntireImage", true);
    d.SetValueForKey("AnamorphosisActive", true);
    d.SetValueForKey("AnamorphosisType", "Cylindrical");
    d.SetValueForKey("AnamorphosisHorizontal", 100.0f);
    d.SetValueForKey("AnamorphosisVertical", 0.0f);
    d.SetValueForKey("KeystoningActive", true);
    d.SetValueForKey("KeystoningMode", "Rectangle");
    // Four x, y pairs as fractions of the picture, down the left side and back up the right. The
    // shape is a trapezoid: 0.7 - 0.3 = 0.4 wide at y = 0.2 and 0.8 - 0.2 = 0.6 wide at y = 0.8,
    // so there is a real perspective to correct.
    d.SetValueForKey("KeystoningPoints", numbers({0.3, 0.2, 0.2, 0.8, 0.8, 0.8, 0.7, 0.2}));
    d.SetValueForKey("KeystoningBlendingIntensity", 75);
    d.SetValueForKey("KeystoningKeepCenter", true);
    d.SetValueForKey("KeystoningScale", 100);
    d.SetValueForKey("KeystoningHorizon", 2.5);
    d.SetValueForKey("OutputImageMaxSize", 300.0);
    // The nine values of a 3x3 identity matrix, so the previous homography adds no change of its
    // own.
    d.SetValueForKey("KeystoningPreviousHomographyBackward", numbers({1, 0, 0, 0, 1, 0, 0, 0, 1}));
    d.SetValueForKey("CropActive", true);
    d.SetValueForKey("CropAuto", true);
    d.SetValueForKey("CropRatio", -1);
    d.SetValueForKey("OutputRotation", 1);
    d.SetValueForKey("OutputICCProfile", "sRGB");
    d.SetValueForKey("HistogramActive", false);
    return d;
}

// The numbers here are tied to calibrationModule(): it reads the distortion between the two focal
// lengths, matches the camera's maker and model against EXIF data, and measures its size tolerance
// from 600 x 400. Change one of them and the expectations there must follow.
const char* kModuleText = R"({
  "format": "zyx-calibration-module", "version": 1, "id": "C15515a_000",
  "camera": { "maker": "Zyx", "model": "Test Body", "width": 600, "height": 400 },
  "lens": { "maker": "Zyx", "model": "Test 24-70" },
  "distortion": [ { "focal": 24, "model": "poly3", "k1": -0.08 },
                  { "focal": 70, "model": "poly3", "k1": 0.02 } ]
})";

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies the rows for the slot of the same name without it. startAndStop() has to stay
// first, since it leaves the engine initialized for the tests after it. Apart from that, each test
// builds its own agents, targets and temporary files.
class EngineApiTest : public QObject {
    Q_OBJECT

private slots:
    void startAndStop()
    {
        Engine::Configuration c;
        // 2048 shifted left by 20 is 2^31 bytes, or 2 GiB, one more than a signed 32-bit int can
        // hold. The ull suffix makes the shift happen in 64 bits.
        c.titlePoolMaxBytes = 2048ull << 20;
        c.algoPoolMaxBytes = 2048ull << 20;
        QVERIFY(Engine::Initialize(c));
        Engine::RegisterCorrection(new DistortionCorrection);
        Engine::RegisterCorrection(new Keystoning);
        // Comparing vectors checks the order as well as the names, so the corrections must be
        // listed in the order they were registered.
        QCOMPARE(Engine::RegisteredCorrections(), (std::vector<std::string>{"Distortion", "Keystoning"}));
        Engine::Finalize();
        QVERIFY(!Engine::IsInitialized());
        QVERIFY(Engine::RegisteredCorrections().empty());
        // Starting again after Finalize() shows that a stop is not final, and it leaves the engine
        // running for the tests that follow. The two corrections are not registered again here.
        QVERIFY(Engine::Initialize(c));

    }

    // Support follows the metadata (camera and lens named), also for a camera's RAW original, whose pixels the
    // loaders refuse; a TIFF structure named .nef stands for one.
    void imageSupportFollowsTheMetadata_data()
    {
        // Empty text works as a switch in these rows: an empty make leaves out both maker and
        // model, an empty lens leaves out the lens, and an empty name means that no file is
        // written at all.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("lens");
        QTest::addColumn<bool>("supported");
        QTest::newRow("JPEG, camera and lens") << "a.jpg" << "Zyx Labs" << "Zyx 24mm F2" << true;
        QTest::newRow("RAW, camera and lens") << "b.nef" << "Zyx Labs" << "Zyx 24mm F2" << true;
        QTest::newRow("RAW, lens unknown") << "c.nef" << "Zyx Labs" << "" << false;
        QTest::newRow("TIFF, camera unknown") << "d.tif" << "" << "Zyx 24mm F2" << false;
        QTest::newRow("JPEG without metadata") << "e.jpg" << "" << "" << false;
        QTest::newRow("missing file") << "" << "" << "" << false;
    }
    void imageSupportFollowsTheMetadata()
    {
        QFETCH(QString, name);
        QFETCH(QString, make);
        QFETCH(QString, lens);
        QFETCH(bool, supported);
        QTemporaryDir dir;
        // For the row without a name the path points to none.jpg in a fresh temporary directory
        // where nothing has been saved, so the engine is asked about a file that does not exist.
        const std::string path = dir.filePath(name.isEmpty() ? QStringLiteral("none.jpg") : name).toStdString();
        if (!name.isEmpty()) {
            // Declared before the image, which holds a reference to it until it goes.
            Exif exif;
            PixelsPtr pixels = pixelsFrom(Fixtures::noiseImage(cv::Size(40, 40)));
            std::unique_ptr<Image, ObjectReleaser> image(CreateImageFromPixelData(pixels.get()));
            QVERIFY(image);
            if (!make.isEmpty()) {
                QVERIFY(exif.SetValue(Exif::kMetaDataMakerKey, Value(make.toStdString())));
                QVERIFY(exif.SetValue(Exif::kMetaDataModelKey, Value("Sample Camera 24")));
            }
            // The key is left out altogether instead of being stored with empty text, so these
            // rows test missing metadata and not blank metadata.
            if (!lens.isEmpty())
                QVERIFY(exif.SetValue(Exif::kMetaDataLensModelKey, Value(lens.toStdString())));
            image->SetExif(&exif);
            // RAW names are written as the TIFF structure they are.
            const FileFormat format = name.endsWith(".jpg") ? kFileFormatJPEG : kFileFormatTIFF;
            ImageStatus status;
            QVERIFY2(image->Save(path, format, Dictionary(), &status), status.GetMessage().c_str());
            // Makes sure the row tests what its name says: the .nef file has to be recognised as
            // RAW although TIFF was written into it, and the .jpg and .tif files must not be.
            QCOMPARE(IsRawFileFormat(GetFileFormat(path)), name.endsWith(".nef"));
        }
        // QCOMPARE needs the same type on both sides, hence the cast of the enum value to int.
        QCOMPARE(Engine::IsImageSupported(path), int(supported ? Engine::kImageSupported : Engine::kImageNotSupported));
    }

    // With the corrections switched off, level 0 has to give back the input exactly. NORM_INF is
    // the largest difference of any channel value, so 0.0 means that not one value in the picture
    // has moved.
    void neutralTargetGivesInput()
    {
        const cv::Mat input = Fixtures::noiseImage(cv::Size(320, 240));
        PixelsPtr in = pixelsFrom(input);
        Agent agent(in.get(), Exif());
        Filter filter;
        Dictionary d;
        d.SetValueForKey("KeystoningActive", false);
        d.SetValueForKey("CropActive", false);
        d.SetValueForKey("OutputICCProfile", "sRGB");
        Target* t = agent.AddTarget(kCorrectionModePreview, d, &filter);
        QVERIFY(t);
        // The target must hand back the dictionary as it was given, without defaults filled in or
        // keys dropped.
        QVERIFY(t->GetParameters() == d);
        PixelsPtr out = render(t, 0);
        QVERIFY(out);
        QCOMPARE(cv::norm(AsMat(*out), input, cv::NORM_INF), 0.0);
        // 8-bit input into a 16-bit buffer keeps every value (scaled by 257).
        PixelsPtr wide = render(t, 0, kSampleTypeUInt16);
        // 255 * 257 = 65535, so the 8-bit range fills the 16-bit range exactly and each expected
        // value is a whole number. No tolerance for rounding is needed.
        cv::Mat expected;
        input.convertTo(expected, CV_16U, 257.0);
        QCOMPARE(cv::norm(AsMat(*wide), expected, cv::NORM_INF), 0.0);
        QVERIFY(agent.RemoveTarget(t));
        // After the first removal the target no longer belongs to the agent, so removing it again
        // must return false.
        QVERIFY(!agent.RemoveTarget(t));
    }

    void agentOnLoadedImage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("type");
        QTest::newRow("JPEG") << "picture.jpg" << int(CV_8UC3);
        QTest::newRow("16-bit TIFF") << "picture.tif" << int(CV_16UC3);
    }
    void agentOnLoadedImage()
    {
        QFETCH(QString, file);
        QFETCH(int, type);
        QTemporaryDir dir;
        const std::string path = dir.filePath(file).toStdString();
        QVERIFY(cv::imwrite(path, Fixtures::noiseImage(cv::Size(300, 200), type)));
        Dictionary options;
        options.SetValueForKey(kImageLoadOptionEXIFData, true);
        ImageStatus status;
        Image* image = LoadFullImage(path, kFileFormatUnknown, options, &status);
        QVERIFY2(image, status.GetMessage().c_str());
        // The reference is the decoded picture and not the noise that was written, because JPEG is
        // lossy and would never match the noise exactly. The clone owns its pixels, so it stays
        // valid whatever happens to the image later.
        const cv::Mat pixels = AsMat(*image).clone();
        Agent agent(image);
        image->Release();  // the agent keeps the image alive
        Target* t = agent.AddTarget(kCorrectionModeOutput, Dictionary(), nullptr);
        QVERIFY(t);
        // The buffer takes the depth of the file. An 8-bit buffer would lose the low bits of the
        // TIFF, and cv::norm refuses to compare matrices of different types.
        PixelsPtr out = render(t, 0, type == CV_16UC3 ? kSampleTypeUInt16 : kSampleTypeUInt8);
        QVERIFY(out);
        QCOMPARE(cv::norm(AsMat(*out), pixels, cv::NORM_INF), 0.0);
    }

    // Renders the whole picture and then one rectangle of it at the same scale, and compares the
    // two. Tiles of a picture can only be joined without seams if both ways give the same pixels.
    void subImageEqualsWholeRegion()
    {
        const cv::Mat input = Fixtures::noiseImage(cv::Size(640, 480));
        PixelsPtr in = pixelsFrom(input);
        Agent agent(in.get(), Exif());
        Target* t = agent.AddTarget(kCorrectionModePreview, everything(), nullptr);
        QVERIFY(t);
        const unsigned scale = 1;
        PixelsPtr whole = render(t, scale);
        QVERIFY(whole);
        // The rectangle is given in full-size output pixels, while the rendering is at scale 1.
        // Its odd sides, 201 and 157, do not halve evenly, so the buffer must be sized from the
        // rectangle the target computes and not from a division by two made here.
        const Rect asked(100, 120, 201, 157);
        Rect scaled;
        QVERIFY(t->ComputeScaledDownOutputRect(scale, asked, &scaled));
        PixelsPtr part(PixelData::Create(kSampleTypeUInt8, kSampleLayoutInterleavedRGB, unsigned(scaled.width),
                                         unsigned(scaled.height)));
        QVERIFY(t->ComputeScaledOutputSubImage(part.get(), scale, asked.x, asked.y, asked.width, asked.height, nullptr));
        const cv::Mat region = AsMat(*whole)(cv::Rect(scaled.x, scaled.y, scaled.width, scaled.height));
        // One level of difference per channel value is allowed, which leaves room for rounding but
        // not for a shift of the noise by a pixel.
        QVERIFY(cv::norm(AsMat(*part), region, cv::NORM_INF) <= 1.0);
        // A buffer of the wrong size and a rectangle outside the image are refused.
        QVERIFY(!t->ComputeScaledOutputSubImage(whole.get(), scale, asked.x, asked.y, asked.width, asked.height, nullptr));
        QVERIFY(!t->ComputeScaledDownOutputRect(scale, Rect(5000, 5000, 10, 10), &scaled));
    }

    // Takes points from the input to the output and back with all the corrections of everything()
    // on. The way back must undo the way there to within a thousandth of a pixel, at full size and
    // at scale 2.
    void projectionRoundTrip()
    {
        PixelsPtr in = pixelsFrom(Fixtures::noiseImage(cv::Size(600, 400)));
        Agent agent(in.get(), Exif());
        Target* t = agent.AddTarget(kCorrectionModePreview, everything(), nullptr);
        // x runs from 40 to 520 and y from 40 to 360 in steps of 80: 7 * 5 = 35 points at each
        // scale, all at least 40 pixels inside the 600 x 400 picture.
        for (unsigned scale : {0u, 2u})
            for (double y = 40; y < 400; y += 80)
                for (double x = 40; x < 600; x += 80) {
                    double ox = 0, oy = 0, bx = 0, by = 0;
                    QVERIFY(t->ProjectPointCoordinates(scale, kSpaceInputImage, kSpaceOutputImage, x, y, ox, oy));
                    QVERIFY(t->ProjectPointCoordinates(scale, kSpaceOutputImage, kSpaceInputImage, ox, oy, bx, by));
                    QVERIFY2(std::hypot(bx - x, by - y) < 1e-3, qPrintable(QString("%1 %2").arg(x).arg(y)));
                }
        float fx = 0, fy = 0;
        // A space with an unknown name must be refused. The next call names the same space twice,
        // which has to succeed and leave the point where it was.
        QVERIFY(!t->ProjectPointCoordinates(0, "Elsewhere", kSpaceOutputImage, 1.f, 1.f, fx, fy));
        QVERIFY(t->ProjectPointCoordinates(0, kSpaceInputImage, kSpaceInputImage, 3.f, 4.f, fx, fy));
        QCOMPARE(fx, 3.f);
    }

    // One target is taken through several sets of parameters with SetParameters(), and the same
    // dictionary receives the results each time. The checks for an absent key therefore also
    // require CollectPreparedParameters() to drop what an earlier call had put there.
    void outputParameters()
    {
        PixelsPtr in = pixelsFrom(Fixtures::noiseImage(cv::Size(600, 400)));
        Agent agent(in.get(), Exif());
        Dictionary d = everything();
        d.SetValueForKey("CropActive", false);
        Target* t = agent.AddTarget(kCorrectionModePreview, d, nullptr);
        Dictionary out;
        QVERIFY(t->CollectPreparedParameters(0, &out));
        // The automatic crop is reported even while the crop is off.
        const ValueArray crop = out.GetValueForKey("CropRectAuto").AsValueArray();
        QCOMPARE(crop.Count(), 4u);
        QVERIFY(crop.GetValueAtIndex(2).AsDouble() > 0.3 && crop.GetValueAtIndex(2).AsDouble() <= 1.0);
        // Nine values make one 3x3 matrix, reported once for each direction.
        QCOMPARE(out.GetValueForKey("KeystoningUpdatedHomographyForward").AsValueArray().Count(), 9u);
        QCOMPARE(out.GetValueForKey("KeystoningUpdatedHomographyBackward").AsValueArray().Count(), 9u);
        // Nothing has been rendered yet, and a histogram can only be counted from rendered pixels.
        QVERIFY(!out.ContainsKey("HistogramData"));
        // A rendered level carries its histogram.
        PixelsPtr img = render(t, 1);
        QVERIFY(img);
        const Dictionary h = t->GetOutputParams(1, false).GetValueForKey("HistogramData").AsDictionary();
        // Each pixel falls into exactly one luminance bin, so the bins must add up to width times
        // height of the rendered level. A pixel left out or counted twice would show here.
        long total = 0;
        for (const Value& v : h.GetValueForKey("Luminance").AsValueArray()) total += v.AsInt();
        QCOMPARE(total, long(img->GetWidth()) * img->GetHeight());
        // Keystoning on without points: the identity is reported; keystoning off: nothing.
        d.RemoveValueForKey("KeystoningPoints");
        // The horizon of 2.5 from everything() would turn the picture even without points, so it
        // has to be zero before the identity can be expected.
        d.SetValueForKey("KeystoningHorizon", 0.0);
        t->SetParameters(d);
        QVERIFY(t->CollectPreparedParameters(0, &out));
        QVERIFY(out.GetValueForKey("KeystoningUpdatedHomographyForward").AsValueArray() == numbers({1, 0, 0, 0, 1, 0, 0, 0, 1}));
        d.SetValueForKey("KeystoningActive", false);
        t->SetParameters(d);
        QVERIFY(t->CollectPreparedParameters(0, &out));
        QVERIFY(!out.ContainsKey("KeystoningUpdatedHomographyForward"));
        // Points the engine refuses (a quad by the edge that folds the far side): no homography claims them.
        d.SetValueForKey("KeystoningActive", true);
        d.SetValueForKey("KeystoningMode", "Rectangle");
        // The upper edge through (0.106, 0.429) and (0.318, 0.471) falls to the right, and the
        // lower edge through (0.083, 0.641) and (0.294, 0.613) rises. They meet near x = 0.74,
        // still inside the picture, so what lies to the right of that has no place in a corrected
        // view.
        d.SetValueForKey("KeystoningPoints", numbers({0.106, 0.429, 0.083, 0.641, 0.294, 0.613, 0.318, 0.471}));
        t->SetParameters(d);
        QVERIFY(t->CollectPreparedParameters(0, &out));
        QVERIFY(!out.ContainsKey("KeystoningUpdatedHomographyForward"));
        QVERIFY(!out.ContainsKey("KeystoningUpdatedHomographyBackward"));
    }

    // Drives a target by its name through the agent, without holding a pointer to it, and renders
    // through a thread graph instead of a direct call.
    void namedTargetHistogram()
    {
        PixelsPtr in = pixelsFrom(Fixtures::noiseImage(cv::Size(400, 300)));
        Agent agent(in.get(), Exif());
        Filter filter;
        QVERIFY(agent.AddTarget("TestHisto", kCorrectionModePreview, Dictionary(), &filter));
        Dictionary d;
        d.SetValueForKey("OutputRotation", 1);
        QVERIFY(agent.UpdateParameters("TestHisto", d));
        QVERIFY(!agent.UpdateParameters("Missing", d));
        ThreadGraph graph;
        Progress progress;
        // Scheduling only puts the work into the graph. It is done by graph.Run(), which must
        // finish before the output parameters are read, or there would be no histogram to count.
        QVERIFY(agent.ScheduleProcess("TestHisto", 1, nullptr, std::string(), &graph, &progress));
        QVERIFY(graph.Run(&progress, std::string()));
        const Dictionary out = agent.GetOutputParameters("TestHisto", 1);
        long total = 0;
        for (const Value& v : out.GetValueForKey("HistogramData").AsDictionary().GetValueForKey("Red").AsValueArray())
            total += v.AsInt();
        // A 400 x 300 picture is 200 x 150 at level 1, which makes 30000 pixels. A rotation that
        // swaps the sides leaves that count as it is, so the product holds either way.
        QCOMPARE(total, 200L * 150L);
        QVERIFY(agent.RemoveTarget("TestHisto"));
        QVERIFY(!agent.GetTarget("TestHisto"));
    }

    void printSize()
    {
        PixelsPtr in = pixelsFrom(Fixtures::noiseImage(cv::Size(600, 400)));
        Agent agent(in.get(), Exif());
        Dictionary d;
        d.SetValueForKey("CropActive", true);
        d.SetValueForKey("OutputWidth", 10.0);
        d.SetValueForKey("OutputHeight", 15.0);
        d.SetValueForKey("OutputSizeUnit", "cm");
        d.SetValueForKey("OutputResolution", 100);
        d.SetValueForKey("OutputResolutionUnit", "dpi");
        d.SetValueForKey("OutputInterpolation", "Bicubic");
        Target* t = agent.AddTarget(kCorrectionModeOutput, d, nullptr);
        int w = 0, h = 0;
        QVERIFY(t->ComputeScaledOutputSize(0, &w, &h));
        // 10 cm at 100 dpi is 394 pixels wide; the 3:2 picture fits that width.
        QCOMPARE(w, 394);
        // 394 * 400 / 600 = 262.7, rounded to 263. The 15 cm of height would allow 591 pixels, so
        // the width is the limit that counts.
        QCOMPARE(h, 263);
    }

    // The first two tools take four points, eight numbers, and the third takes eight points, two
    // for each of its lines. Rectangle and parallel use the same four corners in a different
    // order: the first goes along the top edge to begin with, the second down the left side.
    void keystoningDefaultsAreValid_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QVector<double>>("points");
        QTest::newRow("rectangle") << 0 << QVector<double>{0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75};
        QTest::newRow("parallel") << 1 << QVector<double>{0.25, 0.25, 0.25, 0.75, 0.75, 0.75, 0.75, 0.25};
        QTest::newRow("four lines") << 2 << QVector<double>{0.25, 0.375, 0.25, 0.625, 0.75, 0.625, 0.75, 0.375,
                                                            0.625, 0.75, 0.375, 0.75, 0.625, 0.25, 0.375, 0.25};
    }
    void keystoningDefaultsAreValid()
    {
        QFETCH(int, tool);
        QFETCH(QVector<double>, points);
        std::vector<double> px;
        // Numbers at even places are x and at odd places y, so they are scaled by the width of
        // 3000 and the height of 2000: the point 0.25, 0.25 becomes 750, 500.
        for (int i = 0; i < points.size(); ++i) px.push_back(points[i] * (i % 2 ? 2000 : 3000));
        QVERIFY(Keystoning::IsPointsConfigurationValid(tool, px));
        QVERIFY(Keystoning::IsPointsConfigurationValid(tool, px, 3000, 2000));
        // The same good points with an unknown tool number must be refused, so the tool is checked
        // as well as the points.
        QVERIFY(!Keystoning::IsPointsConfigurationValid(7, px));
        // Dropping the last number leaves the final point without its y, 7 values instead of 8 or
        // 15 instead of 16.
        px.pop_back();
        QVERIFY(!Keystoning::IsPointsConfigurationValid(tool, px));
    }

    // Follows a module from the file to the picture: load it, read the distortion between two
    // focal lengths, match it against a camera, let it drive the automatic distortion, and last
    // see which files it refuses. The same path is rewritten for each of the later files.
    void calibrationModule()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("C15515a_000.caf");
        {
            // The inner block ends the life of the QFile, which closes it and writes out its
            // buffer. Without that the module could read an empty or incomplete file.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kModuleText);
        }
        CalibrationModule* module = new CalibrationModule(path.toStdString());
        QVERIFY(module->Load());
        QCOMPARE(module->GetModuleID(), std::string("C15515a_000"));
        CalibrationModule::Distortion d;
        QVERIFY(module->GetDistortionForFocalLength(47, &d));
        // 47 lies halfway between 24 and 70, so a linear blend gives (-0.08 + 0.02) / 2 = -0.03.
        // The tolerance covers only the rounding of doubles.
        QVERIFY(std::abs(d.k1 - (-0.03)) < 1e-12);
        Exif exif;
        exif.SetValue(Exif::kMetaDataMakerKey, "Zyx");
        exif.SetValue(Exif::kMetaDataModelKey, "Test Body");
        exif.SetValue(Exif::kMetaDataFocalLengthKey, 24.0);
        // 620 x 390 is 20 and 10 pixels away from the module's 600 x 400, inside the tolerance of
        // 50. The 300 x 200 of the next check is 300 and 200 away.
        QVERIFY(module->ValidateImageWithSizeTolerance(exif, 620, 390, 50));
        QVERIFY(!module->ValidateImageWithSizeTolerance(exif, 300, 200, 50));
        // Only the model differs, and the size is exactly the module's, so the refusal can only
        // come from the camera's name.
        Exif other(exif);
        other.SetValue(Exif::kMetaDataModelKey, "Another Body");
        QVERIFY(!module->ValidateImageWithSizeTolerance(other, 600, 400, 50));

        // The automatic distortion follows the module's calibration at the EXIF focal length.
        PixelsPtr in = pixelsFrom(Fixtures::noiseImage(cv::Size(600, 400)));
        Agent agent(in.get(), exif);
        Dictionary p;
        p.SetValueForKey("DistortionActive", true);
        p.SetValueForKey("DistortionType", "Auto");
        // Without this the growth checked below could not be relied on: keeping the entire image
        // is what lets the output become larger than the input.
        p.SetValueForKey("DistortionAnamorphosisKeepEntireImage", true);
        Target* t = agent.AddTarget(kCorrectionModePreview, p, nullptr);
        int w0 = 0, h0 = 0, w1 = 0, h1 = 0;
        QVERIFY(t->ComputeScaledOutputSize(0, &w0, &h0));
        // No profile is set yet, so the automatic distortion has nothing to work from and the
        // width stays that of the input.
        QCOMPARE(w0, 600);
        // The profile changes after the target was made, and the target is not told separately.
        // The next size it computes must still follow the new profile, so a size worked out
        // earlier may not be reused. The same holds when the profile is taken away again.
        agent.SetProfileWithImageInfo(module, exif, 1, ImageOrientation::kNone);
        QCOMPARE(agent.GetProfile(), module);
        QVERIFY(t->ComputeScaledOutputSize(0, &w1, &h1));
        QVERIFY(w1 > 600);  // barrel of k1 < 0 corrected: the picture grows
        agent.SetProfile(nullptr);
        QVERIFY(t->ComputeScaledOutputSize(0, &w1, &h1));
        QCOMPARE(w1, 600);
        // Gives up the reference that came with new, after the agent has been told to let go of
        // the module.
        module->Release();

        // Broken files are refused, and so are models that would leave the picture unusable (radii
        // out of order, or stretched past twice or half their length) and files past the bound.
        const QByteArray head = "{ \"format\": \"zyx-calibration-module\", \"id\": \"x\", \"distortion\": [ { \"focal\": 24, ";
        // The JSON in this one is complete and its k1 of -0.02 is mild. Only the 4 MiB of spaces
        // behind it, 4 << 20 bytes, can be the reason for refusing it.
        const QByteArray padded = head + "\"model\": \"poly3\", \"k1\": -0.02 } ] }" + QByteArray(4 << 20, ' ');
        // Values such as 1e300 are still finite doubles, so a check for infinity while reading
        // would let them through. They have to be caught by what they do to the picture.
        for (const QByteArray& text : {QByteArray(), QByteArray("{ \"format\": \"zyx-calibration-module\" }"),
                                       QByteArray("not json at all {"), head + "\"model\": \"cubic\" } ] }",
                                       head + "\"model\": \"poly3\", \"k1\": 1e300 } ] }",
                                       head + "\"model\": \"poly5\", \"k1\": -1e300, \"k2\": 1e300 } ] }",
                                       head + "\"model\": \"ptlens\", \"a\": 0, \"b\": 0, \"c\": 3 } ] }",
                                       head + "\"model\": \"poly3\", \"k1\": -0.9 } ] }", padded}) {
            // Truncate matters because the path is used again: without it a short text could leave
            // the tail of a longer one behind it. The file is closed before Load() so that the
            // text is on disk.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
            f.close();
            CalibrationModule broken(path.toStdString());
            // The message is cut to 120 characters, since the padded text is over 4 MiB long.
            QVERIFY2(!broken.Load(), text.left(120).constData());
        }
        // A strong but real barrel correction still loads.
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(head + "\"model\": \"ptlens\", \"a\": 0.02, \"b\": -0.3, \"c\": 0.1 } ] }");
        }
        CalibrationModule strong(path.toStdString());
        QVERIFY(strong.Load());
        CalibrationModule absent(dir.filePath("absent.caf").toStdString());
        QVERIFY(!absent.Load());
    }

    void focalLengthFromExif()
    {
        // The wider the lens, the more a full cylindrical correction pulls the picture's sides in.
        PixelsPtr in = pixelsFrom(Fixtures::noiseImage(cv::Size(600, 400)));
        Dictionary d;
        d.SetValueForKey("AnamorphosisActive", true);
        d.SetValueForKey("AnamorphosisType", "Cylindrical");
        d.SetValueForKey("AnamorphosisHorizontal", 100);
        d.SetValueForKey("DistortionAnamorphosisKeepEntireImage", true);
        int widths[3] = {0, 0, 0};
        const int focal35[3] = {14, 24, 50};
        // The EXIF data goes in when the agent is constructed, so each focal length needs an agent
        // of its own. Only the width is kept from one round to the next.
        for (int i = 0; i < 3; ++i) {
            Exif exif;
            exif.SetValue(Exif::kMetaDataFocalLengthKey, double(focal35[i]));
            // Both keys get the same number, so the lens counts as one on a 35 mm frame and its
            // angle of view follows from the focal length alone.
            exif.SetValue(Exif::kMetaDataExifFocalLengthIn35mmFilmKey, focal35[i]);
            Agent agent(in.get(), exif);
            int h = 0;
            QVERIFY(agent.AddTarget(kCorrectionModePreview, d, nullptr)->ComputeScaledOutputSize(0, &widths[i], &h));
        }
        QVERIFY(widths[0] < widths[1] && widths[1] < widths[2] && widths[2] < 600);
        // Without EXIF data a 24 mm lens is assumed.
        Agent plain(in.get(), Exif());
        int w = 0, h = 0;
        QVERIFY(plain.AddTarget(kCorrectionModePreview, d, nullptr)->ComputeScaledOutputSize(0, &w, &h));
        // widths[1] is the 24 mm case from the loop. One pixel of difference is allowed for
        // rounding.
        QVERIFY(std::abs(w - widths[1]) <= 1);
    }

    void outputProfile_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("converted");
        QTest::newRow("as shot") << "AsShot" << false;
        QTest::newRow("sRGB") << "sRGB" << true;
        // A display profile that cannot be read must not make the render fail: the picture still
        // comes out, with its colours unchanged.
        QTest::newRow("unreadable file") << "/nonexistent/display.icc" << false;
    }
    void outputProfile()
    {
        QFETCH(QString, profile);
        QFETCH(bool, converted);
        // A picture tagged with a wide-gamut profile (Adobe RGB primaries, gamma 2.2).
        const cmsCIExyY white = {0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
        // The three channels share one curve, so it is freed once and not three times.
        cmsToneCurve* curves[3] = {gamma, gamma, gamma};
        cmsHPROFILE wide = cmsCreateRGBProfile(&white, &primaries, curves);
        cmsUInt32Number size = 0;
        // With a null buffer Little CMS only reports the size needed. The second call then writes
        // the profile into a buffer of that size, which must happen before the profile is closed.
        cmsSaveProfileToMem(wide, nullptr, &size);
        std::vector<uint8_t> bytes(size);
        cmsSaveProfileToMem(wide, bytes.data(), &size);
        cmsCloseProfile(wide);
        cmsFreeToneCurve(gamma);
        ColorSpace* space = new ColorSpace(bytes);
        Exif exif;
        exif.SetICCProfile(space);
        // The test drops its own reference once the profile is with the EXIF data, which goes on
        // being used by the agent below.
        space->Release();

        const cv::Mat input = Fixtures::noiseImage(cv::Size(64, 48));
        PixelsPtr in = pixelsFrom(input);
        Agent agent(in.get(), exif);
        Dictionary d;
        d.SetValueForKey("OutputICCProfile", profile.toStdString());
        PixelsPtr out = render(agent.AddTarget(kCorrectionModePreview, d, nullptr), 0);
        QVERIFY(out);
        // A single changed channel value is enough to count as converted, so the rows that expect
        // no conversion demand identical pixels.
        QCOMPARE(cv::norm(AsMat(*out), input, cv::NORM_INF) > 0, converted);
    }

    void costlyProfilesLeaveTheColoursAsTheyAre_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<bool>("converted");
        // This QByteArray constructor copies the bytes, so the vector returned by the generator
        // may go at the end of the statement.
        const auto bytes = [](const std::vector<uint8_t>& v) {
            return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
        };
        const QByteArray wide = bytes(zyxsamplegen::matrixTrcProfileV2());
        const QByteArray srgb = bytes(zyxsamplegen::srgbProfile());
        // The costly profile stands once on the picture's side and once on the display's, at three
        // sizes, so both ways in have to recognise it and already at 1000 elements.
        for (const uint32_t elements : {1000u, 10000u, 100000u}) {
            const QByteArray costly = bytes(zyxsamplegen::manyElementProfile(elements));
            QTest::addRow("picture's profile of %u elements", elements) << costly << srgb << false;
            QTest::addRow("display profile of %u elements", elements) << wide << costly << false;
        }
        // The counterpart to the rows above: the same wide and sRGB profiles without a costly one
        // must change the pixels. Otherwise an engine that never converts would pass.
        QTest::newRow("honest profiles") << wide << srgb << true;
    }
    // A profile handed over with the pixels, unread (as an image editor host hands it), and a display
    // profile: one whose conversion would cost minutes is taken as sRGB, and the preview comes at once.
    void costlyProfilesLeaveTheColoursAsTheyAre()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, display);
        QFETCH(bool, converted);
        QTemporaryDir dir;
        const QString displayPath = dir.filePath("display.icc");
        QFile file(displayPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(display);
        // Closing writes out the buffer, so the engine finds the whole profile when it opens the
        // path.
        file.close();
        ColorSpace* space = new ColorSpace(source.constData(), size_t(source.size()));
        Exif exif;
        exif.SetICCProfile(space);
        space->Release();
        const cv::Mat input = Fixtures::noiseImage(cv::Size(640, 480));
        PixelsPtr in = pixelsFrom(input);
        Agent agent(in.get(), exif);
        Dictionary d;
        d.SetValueForKey("OutputICCProfile", displayPath.toStdString());
        PixelsPtr out = render(agent.AddTarget(kCorrectionModePreview, d, nullptr), 0);
        QVERIFY(out);
        QCOMPARE(cv::norm(AsMat(*out), input, cv::NORM_INF) > 0, converted);
    }

    // Each row spoils one key. The value travels as a QVariant, so that a single column can hold
    // lists, numbers and text.
    void malformedParametersStayUsable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
        QTest::newRow("points not finite") << "KeystoningPoints" << QVariant(QVariantList{0.3, nan, 0.2, 0.8, 0.8, 0.8, 0.7, 0.2});
        QTest::newRow("odd point count") << "KeystoningPoints" << QVariant(QVariantList{0.3, 0.2, 0.2});
        // The first edge runs from (0.2, 0.2) to (0.8, 0.8) and the third from (0.8, 0.2) to (0.2,
        // 0.8), so they cross at (0.5, 0.5) and the points enclose no proper quad.
        QTest::newRow("bow tie") << "KeystoningPoints" << QVariant(QVariantList{0.2, 0.2, 0.8, 0.8, 0.8, 0.2, 0.2, 0.8});
        QTest::newRow("huge crop") << "CropRect" << QVariant(QVariantList{0.0, 0.0, 1e12, 1e12});
        QTest::newRow("negative crop") << "CropRect" << QVariant(QVariantList{0.5, 0.5, -0.2, 0.3});
        QTest::newRow("zero scale") << "KeystoningScale" << QVariant(0.0);
        // Finite, but its square is already beyond the range of a double, so later arithmetic can
        // turn it into infinity.
        QTest::newRow("huge scale") << "KeystoningScale" << QVariant(1e300);
        QTest::newRow("huge maximum size") << "OutputImageMaxSize" << QVariant(1e12);
        QTest::newRow("infinite horizon") << "KeystoningHorizon" << QVariant(inf);
        QTest::newRow("text for a number") << "KeystoningUpDown" << QVariant(QString("up"));
        // The determinant of an all-zero matrix is 0, so it has no inverse to map points with.
        QTest::newRow("singular homography") << "KeystoningPreviousHomographyBackward" << QVariant(QVariantList{0, 0, 0, 0, 0, 0, 0, 0, 0});
        QTest::newRow("huge print size") << "OutputWidth" << QVariant(1e15);
    }
    void malformedParametersStayUsable()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        Dictionary d = everything();
        // Height and resolution are set for each row, but only the "huge print size" row adds a
        // width to them.
        d.SetValueForKey("OutputHeight", 10.0);
        d.SetValueForKey("OutputResolution", 300);
        // The value is stored in the kind the row gave it, so text arrives as text even where the
        // engine wants a number. Lists become arrays of doubles, with NaN passed on as it is.
        if (value.type() == QVariant::List) {
            ValueArray a;
            for (const QVariant& v : value.toList()) a.Append(v.toDouble());
            d.SetValueForKey(key.toStdString(), a);
        } else if (value.type() == QVariant::String) {
            d.SetValueForKey(key.toStdString(), value.toString().toStdString());
        } else {
            d.SetValueForKey(key.toStdString(), value.toDouble());
        }
        PixelsPtr in = pixelsFrom(Fixtures::noiseImage(cv::Size(300, 200)));
        Agent agent(in.get(), Exif());
        Target* t = agent.AddTarget(kCorrectionModeOutput, d, nullptr);
        int w = 0, h = 0;
        QVERIFY(t->ComputeScaledOutputSize(0, &w, &h));
        // The input is 300 x 200, so 3000 leaves ten times its longer side. The size is checked
        // before the render below, so an absurd one fails here and not in the allocation of a huge
        // buffer.
        QVERIFY(w >= 1 && h >= 1 && w <= 3000 && h <= 3000);
        QVERIFY(render(t, 1));
    }

    void agentWithoutPixelsRefusesTargets()
    {
        // The cast gives the null pointer a type, so that the constructor taking pixel data is the
        // one chosen. Such an agent can be constructed, but it must report itself invalid and
        // return no target.
        Agent agent(static_cast<PixelData*>(nullptr), Exif());
        QVERIFY(!agent.IsValid());
        QVERIFY(!agent.AddTarget(kCorrectionModePreview, Dictionary(), nullptr));
        PixelsPtr in = pixelsFrom(Fixtures::noiseImage(cv::Size(40, 30)));
        Agent good(in.get(), Exif());
        // This agent does have pixels, so the refusal can only come from the unknown correction
        // mode 5.
        QVERIFY(!good.AddTarget(5, Dictionary(), nullptr));
    }
};

// The class is defined in this source file alone, so other code can create it only through this
// function, as a plain QObject. No pointer is kept here, so the caller owns the object.
QObject* createEngineApiTest() { return new EngineApiTest; }

#include "tst_api.moc"
