// Parameter keys read exactly as the correction modules and the process engine send them:
// value types, defaults of absent keys, slider ranges and signs.
#include "GeometryFixtures.h"

#include <ZyxCorrectionEngine/ZyxCorrectionEngine.h>

#include <QtTest>

#include <cmath>
#include <memory>

using namespace Zyx;

namespace {

using Fixtures::PixelsPtr;

PixelsPtr noisePixels(cv::Size size) { return Fixtures::pixelsFrom(Fixtures::noiseImage(size)); }

// A value of the type the QVariant holds: ints stay ints, floats floats, lists keep their items' types.
Value toValue(const QVariant& v)
{
    switch (int(v.type())) {
    case QMetaType::Bool: return Value(v.toBool());
    case QMetaType::Int: return Value(v.toInt());
    case QMetaType::Float: return Value(v.toFloat());
    case QMetaType::QString: return Value(v.toString().toStdString());
    case QMetaType::QVariantList: {
        ValueArray a;
        for (const QVariant& item : v.toList()) a.Append(toValue(item));
        return Value(a);
    }
    default: return Value(v.toDouble());
    }
}

Dictionary with(Dictionary d, const QString& key, const QVariant& value)
{
    if (value.isValid()) d.SetValueForKey(key.toStdString(), toValue(value));
    else d.RemoveValueForKey(key.toStdString());
    return d;
}

// Keystoning, volume deformation and an automatic crop at once, as the modules leave them.
Dictionary corrected()
{
    Dictionary d;
    d.SetValueForKey("AnamorphosisActive", true);
    d.SetValueForKey("AnamorphosisType", "Cylindrical");
    d.SetValueForKey("AnamorphosisHorizontal", 80);
    d.SetValueForKey("KeystoningActive", true);
    d.SetValueForKey("KeystoningMode", "Rectangle");
    d.SetValueForKey("KeystoningPoints", ValueArray{0.3, 0.2, 0.2, 0.8, 0.8, 0.8, 0.7, 0.2});
    d.SetValueForKey("KeystoningBlendingIntensity", 80);
    d.SetValueForKey("KeystoningHVRatio", 20);
    d.SetValueForKey("KeystoningHorizon", 1.5);
    d.SetValueForKey("CropActive", true);
    d.SetValueForKey("CropAuto", true);
    return d;
}

struct Shape {
    int width = 0, height = 0;
    std::vector<cv::Point2d> points;  // projections of a grid of input points
    std::vector<double> autoCrop;
};

Shape geometryOf(const Dictionary& d, cv::Size size, int scale = 0)
{
    PixelsPtr in = noisePixels(size);
    Agent agent(in.get(), Exif());
    Target* t = agent.AddTarget(kCorrectionModePreview, d, nullptr);
    Shape g;
    if (!t || !t->ComputeScaledOutputSize(unsigned(scale), &g.width, &g.height)) return g;
    for (int j = 1; j < 5; ++j)
        for (int i = 1; i < 5; ++i) {
            double x = 0, y = 0;
            t->ProjectPointCoordinates(0, kSpaceInputImage, kSpaceOutputImage, size.width * i / 5.0,
                                       size.height * j / 5.0, x, y);
            g.points.emplace_back(x, y);
        }
    const Dictionary out = t->GetOutputParams(0, false);
    const Value crop = out.GetValueForKey("CropRectAuto");
    for (const Value& v : crop.AsValueArray()) g.autoCrop.push_back(v.AsDouble());
    return g;
}

bool sameGeometry(const Shape& a, const Shape& b, double tolerance)
{
    if (a.width != b.width || a.height != b.height || a.points.size() != b.points.size()
        || a.autoCrop.size() != b.autoCrop.size())
        return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (cv::norm(a.points[i] - b.points[i]) > tolerance) return false;
    for (size_t i = 0; i < a.autoCrop.size(); ++i)
        if (std::abs(a.autoCrop[i] - b.autoCrop[i]) > 1e-9) return false;
    return true;
}

} // namespace

class ParameterKeysTest : public QObject {
    Q_OBJECT

private slots:
    // A key that is absent reads as the value the modules send by default, and a number reads
    // alike whether it comes as an int, a float or a double.
    void keysReadAsSent_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("sent");
        QTest::addColumn<QVariant>("alike");  // invalid: the key left out
        const QVariant absent;
        QTest::newRow("crop automatic by default") << "CropAuto" << QVariant(true) << absent;
        QTest::newRow("blending 100 by default") << "KeystoningBlendingIntensity" << QVariant(100) << absent;
        QTest::newRow("keep centre by default") << "KeystoningKeepCenter" << QVariant(true) << absent;
        QTest::newRow("scale 100 by default") << "KeystoningScale" << QVariant(100) << absent;
        QTest::newRow("canvas 300% by default") << "OutputImageMaxSize" << QVariant(300.0) << absent;
        QTest::newRow("free crop ratio by default") << "CropRatio" << QVariant(-1) << absent;
        QTest::newRow("horizontal 100 by default") << "AnamorphosisHorizontal" << QVariant(100) << absent;
        QTest::newRow("vertical 0 by default") << "AnamorphosisVertical" << QVariant(0) << absent;
        QTest::newRow("intensity 100 by default") << "Intensity" << QVariant(100) << absent;
        QTest::newRow("blending int or double") << "KeystoningBlendingIntensity" << QVariant(75) << QVariant(75.0);
        QTest::newRow("volume slider float or int") << "AnamorphosisHorizontal" << QVariant(120.0f) << QVariant(120);
        QTest::newRow("ratio int or double") << "CropRatio" << QVariant(2) << QVariant(2.0);
        QTest::newRow("horizon double or float") << "KeystoningHorizon" << QVariant(-3.5) << QVariant(-3.5f);
        QTest::newRow("previous homography ints or doubles") << "KeystoningPreviousHomographyBackward"
            << QVariant(QVariantList{1, 0, 4, 0, 1, -3, 0, 0, 1})
            << QVariant(QVariantList{1.0, 0.0, 4.0, 0.0, 1.0, -3.0, 0.0, 0.0, 1.0});
    }
    void keysReadAsSent()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, sent);
        QFETCH(QVariant, alike);
        const cv::Size size(300, 200);
        const Shape a = geometryOf(with(corrected(), key, sent), size);
        const Shape b = geometryOf(with(corrected(), key, alike), size);
        QVERIFY(a.width > 0 && a.points.size() == 16);
        QVERIFY(sameGeometry(a, b, 1e-6));
    }

    // The crop without "CropAuto" is the automatic one, and it is reported.
    void cropWithoutCropAutoIsAutomatic()
    {
        Dictionary d = corrected();
        d.RemoveValueForKey("CropAuto");
        const Shape automatic = geometryOf(d, cv::Size(300, 200));
        const Shape manual = geometryOf(with(d, "CropAuto", false), cv::Size(300, 200));
        QCOMPARE(int(automatic.autoCrop.size()), 4);
        QVERIFY(automatic.width < manual.width && automatic.height < manual.height);
    }

    // Up/Down and Left/Right as the keystoning palette sends them: a slider value after the
    // picture was turned by quarter turns becomes the other key with the palette's sign, and the
    // engine's correction of the turned picture is then the slider's correction of what is shown.
    void tiltFollowsQuarterTurns_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<QString>("sliderKey");
        QTest::addColumn<QString>("sentKey");
        QTest::addColumn<int>("sign");
        QTest::newRow("right, up/down") << 1 << "KeystoningUpDown" << "KeystoningLeftRight" << 1;
        QTest::newRow("right, left/right") << 1 << "KeystoningLeftRight" << "KeystoningUpDown" << -1;
        QTest::newRow("half, up/down") << 2 << "KeystoningUpDown" << "KeystoningUpDown" << -1;
        QTest::newRow("half, left/right") << 2 << "KeystoningLeftRight" << "KeystoningLeftRight" << -1;
        QTest::newRow("left, up/down") << 3 << "KeystoningUpDown" << "KeystoningLeftRight" << -1;
        QTest::newRow("left, left/right") << 3 << "KeystoningLeftRight" << "KeystoningUpDown" << 1;
    }
    void tiltFollowsQuarterTurns()
    {
        QFETCH(int, turns);
        QFETCH(QString, sliderKey);
        QFETCH(QString, sentKey);
        QFETCH(int, sign);
        const cv::Size size(300, 200);
        const int v = 45;
        Dictionary sent;
        sent.SetValueForKey("KeystoningActive", true);
        sent.SetValueForKey(sentKey.toStdString(), sign * v);
        sent.SetValueForKey("OutputRotation", turns);
        // The picture as shown, corrected with the slider's own key.
        const Zyx::Geometry::QuarterTurnStage turn(size, turns);
        Dictionary shown;
        shown.SetValueForKey("KeystoningActive", true);
        shown.SetValueForKey(sliderKey.toStdString(), v);

        PixelsPtr in = noisePixels(size), turned = noisePixels(turn.outputSize);
        Agent agent(in.get(), Exif()), turnedAgent(turned.get(), Exif());
        Target* a = agent.AddTarget(kCorrectionModePreview, sent, nullptr);
        Target* b = turnedAgent.AddTarget(kCorrectionModePreview, shown, nullptr);
        int aw = 0, ah = 0, bw = 0, bh = 0;
        QVERIFY(a->ComputeScaledOutputSize(0, &aw, &ah) && b->ComputeScaledOutputSize(0, &bw, &bh));
        QCOMPARE(aw, bw);
        QCOMPARE(ah, bh);
        // Compared as offsets from one point: the canvases may sit a fraction of a pixel apart.
        auto project = [](Target* t, const cv::Point2d& p) {
            double x = 0, y = 0;
            t->ProjectPointCoordinates(0, kSpaceInputImage, kSpaceOutputImage, p.x, p.y, x, y);
            return cv::Point2d(x, y);
        };
        const cv::Point2d origin(150, 100);
        const cv::Point2d a0 = project(a, origin), b0 = project(b, turn.forward(origin));
        for (double y = 20; y < size.height; y += 40)
            for (double x = 20; x < size.width; x += 40) {
                const cv::Point2d p(x, y);
                const cv::Point2d da = project(a, p) - a0, db = project(b, turn.forward(p)) - b0;
                QVERIFY2(cv::norm(da - db) < 1e-6, qPrintable(QString("%1 %2").arg(x).arg(y)));
            }
    }

    // The sliders run from -125 to 125; positive Up/Down widens the top, positive Left/Right the left side.
    void tiltSliders_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        QTest::newRow("up/down 125") << "KeystoningUpDown" << 125;
        QTest::newRow("up/down -125") << "KeystoningUpDown" << -125;
        QTest::newRow("left/right 125") << "KeystoningLeftRight" << 125;
        QTest::newRow("left/right -125") << "KeystoningLeftRight" << -125;
    }
    void tiltSliders()
    {
        QFETCH(QString, key);
        QFETCH(int, value);
        const cv::Size size(300, 200);
        const bool upDown = key == "KeystoningUpDown";
        // Length of the top edge over the bottom one (Up/Down), of the left edge over the right one.
        auto widening = [&](int v) {
            Dictionary d;
            d.SetValueForKey("KeystoningActive", true);
            d.SetValueForKey(key.toStdString(), v);
            PixelsPtr in = noisePixels(size);
            Agent agent(in.get(), Exif());
            Target* t = agent.AddTarget(kCorrectionModePreview, d, nullptr);
            auto at = [t](double x, double y) {
                double ox = 0, oy = 0;
                t->ProjectPointCoordinates(0, kSpaceInputImage, kSpaceOutputImage, x, y, ox, oy);
                return cv::Point2d(ox, oy);
            };
            const double W = size.width, H = size.height;
            const cv::Point2d lt = at(0, 0), rt = at(W, 0), lb = at(0, H), rb = at(W, H);
            return upDown ? cv::norm(rt - lt) / cv::norm(rb - lb) : cv::norm(lb - lt) / cv::norm(rb - rt);
        };
        const double atValue = widening(value), atHundred = widening(value > 0 ? 100 : -100);
        QVERIFY2(value > 0 ? atValue > 1.0 : atValue < 1.0, qPrintable(QString::number(atValue)));
        // Beyond 100 the slider still counts, and beyond its end it stops.
        QVERIFY(std::abs(std::log(atValue)) > std::abs(std::log(atHundred)) * 1.1);
        QCOMPARE(widening(2 * value), atValue);
    }

    // The process engine places the rectangle tool's points on the opened image, projects them
    // through a target holding only the distortion and volume keys, and normalises them by that
    // target's output size: the full correction must then take them to a rectangle's corners.
    void pointsNormalisedToTheVolumeFrame_data()
    {
        QTest::addColumn<QString>("distortion");
        QTest::addColumn<QString>("volume");
        QTest::newRow("none") << "" << "";
        QTest::newRow("barrel") << "Barrel" << "";
        QTest::newRow("cylindrical") << "" << "Cylindrical";
        QTest::newRow("pincushion and spherical") << "Pincushion" << "Spherical";
    }
    void pointsNormalisedToTheVolumeFrame()
    {
        QFETCH(QString, distortion);
        QFETCH(QString, volume);
        Dictionary lens;  // as the process engine's adjustments leave these keys
        if (!distortion.isEmpty()) {
            lens.SetValueForKey("DistortionActive", true);
            lens.SetValueForKey("DistortionType", distortion.toStdString());
            lens.SetValueForKey("DistortionIntensity", 0.8f);
        }
        if (!volume.isEmpty()) {
            lens.SetValueForKey("AnamorphosisActive", true);
            lens.SetValueForKey("AnamorphosisType", volume.toStdString());
        }
        if (!distortion.isEmpty() || volume == "Spherical") lens.SetValueForKey("DistortionAnamorphosisKeepEntireImage", true);
        if (!lens.IsEmpty()) lens.SetValueForKey("DistortionKeepRatio", false);

        const cv::Size size(600, 400);
        PixelsPtr in = noisePixels(size);
        Agent agent(in.get(), Exif());
        Target* projection = agent.AddTarget(kCorrectionModePreview, lens, nullptr);
        int w = 0, h = 0;
        QVERIFY(projection->ComputeScaledOutputSize(0, &w, &h));
        // LT, LB, RB, RT on the opened image.
        const std::vector<cv::Point2d> placed = {{180, 90}, {130, 330}, {470, 330}, {420, 90}};
        ValueArray normalised;
        for (const cv::Point2d& p : placed) {
            float x = 0, y = 0;
            QVERIFY(projection->ProjectPointCoordinates(0, kSpaceInputImage, kSpaceOutputImage, float(p.x), float(p.y), x, y));
            normalised.Append(double(x / float(w)));
            normalised.Append(double(y / float(h)));
        }
        Dictionary d = lens;
        d.SetValueForKey("KeystoningActive", true);
        d.SetValueForKey("KeystoningMode", "Rectangle");
        d.SetValueForKey("KeystoningPoints", normalised);
        Target* full = agent.AddTarget(kCorrectionModePreview, d, nullptr);
        std::vector<cv::Point2d> q;
        for (const cv::Point2d& p : placed) {
            double x = 0, y = 0;
            QVERIFY(full->ProjectPointCoordinates(0, kSpaceInputImage, kSpaceOutputImage, p.x, p.y, x, y));
            q.emplace_back(x, y);
        }
        // Within the float rounding of the hand-over.
        const double e = 2e-2;
        QVERIFY2(std::abs(q[0].x - q[1].x) < e && std::abs(q[2].x - q[3].x) < e,
                 qPrintable(QString("%1 %2 %3 %4").arg(q[0].x).arg(q[1].x).arg(q[2].x).arg(q[3].x)));
        QVERIFY(std::abs(q[0].y - q[3].y) < e && std::abs(q[1].y - q[2].y) < e);
        QVERIFY(q[3].x - q[0].x > 100 && q[1].y - q[0].y > 100);
    }

    // The horizon module reads the corrected frame by multiplying with (kx, ky) from the H/V ratio,
    // "KeystoningBlendingIntensity" and "KeystoningScale": the engine's scale is the inverse.
    void hvRatioAsTheHorizonReadsIt_data()
    {
        QTest::addColumn<int>("ratio");
        QTest::addColumn<int>("blending");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("intensity");
        QTest::newRow("wider") << 50 << 100 << 100 << 100;
        QTest::newRow("taller, natural blending") << -40 << 75 << 100 << 100;
        QTest::newRow("with scale") << 30 << 100 << 120 << 100;
        QTest::newRow("points' intensity aside") << 50 << 100 << 100 << 50;
    }
    void hvRatioAsTheHorizonReadsIt()
    {
        QFETCH(int, ratio);
        QFETCH(int, blending);
        QFETCH(int, scale);
        QFETCH(int, intensity);
        Dictionary d;
        d.SetValueForKey("KeystoningActive", true);
        d.SetValueForKey("KeystoningHVRatio", ratio);
        d.SetValueForKey("KeystoningBlendingIntensity", blending);
        d.SetValueForKey("KeystoningScale", scale);
        d.SetValueForKey("Intensity", intensity);
        PixelsPtr in = noisePixels(cv::Size(300, 200));
        Agent agent(in.get(), Exif());
        Target* t = agent.AddTarget(kCorrectionModePreview, d, nullptr);
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        QVERIFY(t->ProjectPointCoordinates(0, kSpaceInputImage, kSpaceOutputImage, 100.0, 50.0, x0, y0));
        QVERIFY(t->ProjectPointCoordinates(0, kSpaceInputImage, kSpaceOutputImage, 220.0, 170.0, x1, y1));
        const double h = blending / 100.0;
        double r = std::abs(ratio) / 100.0 + 1.0;
        if (ratio < 0) r = 1.0 / r;
        const double kx = 100.0 * h / scale + 1.0 - h, ky = 100.0 * h / (r * scale) + 1.0 - h;
        QVERIFY(std::abs((x1 - x0) * kx - 120.0) < 1e-6);
        QVERIFY(std::abs((y1 - y0) * ky - 120.0) < 1e-6);
    }
};

QObject* createParameterKeysTest() { return new ParameterKeysTest; }

#include "tst_parameterKeys.moc"
