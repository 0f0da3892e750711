// The resampling against OpenCV's float-map remap, which gave the saved pixels (bicubic) and the
// previews and tiles (bilinear) before the engine had rows of its own: the pixels must stay those,
// edges and the cleared outside included.
#include "GeometryFixtures.h"
#include "geometry/HugePages.h"
#include "geometry/RowKernels.h"
#include "geometry/Resampler.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

using namespace Zyx::Geometry;

Q_DECLARE_METATYPE(Zyx::Geometry::CorrectionSettings)

namespace {

// Clears the pixels whose map value lies outside the source, as a render clears them.
void clearOutside(const cv::Mat& map, cv::Size src, cv::Mat& out)
{
    for (int y = 0; y < map.rows; ++y)
        for (int x = 0; x < map.cols; ++x) {
            const cv::Vec2f m = map.at<cv::Vec2f>(y, x);
            if (!(m[0] >= -0.5f && m[1] >= -0.5f && m[0] <= src.width - 0.5f && m[1] <= src.height - 0.5f))
                std::memset(out.ptr(y) + x * out.elemSize(), 0, out.elemSize());
        }
}

cv::Mat remapped(const cv::Mat& src, const cv::Mat& map, int interpolation)
{
    cv::Mat out;
    cv::remap(src, out, map, cv::noArray(), interpolation, cv::BORDER_REPLICATE);
    clearOutside(map, src.size(), out);
    return out;
}

// The largest and the mean difference per channel value, in the pixels' own levels.
struct Gap {
    double largest = 0, mean = 0;
};

Gap gapBetween(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat d;
    cv::absdiff(a, b, d);
    Gap g;
    g.largest = cv::norm(d, cv::NORM_INF);
    const cv::Scalar m = cv::mean(d);
    for (int c = 0; c < a.channels(); ++c) g.mean += m[c] / a.channels();
    return g;
}

// 255 where every channel of the pixel is zero.
cv::Mat emptyPixels(const cv::Mat& image)
{
    const cv::Mat flat = image.reshape(1, int(image.total()));
    cv::Mat any;
    cv::reduce(cv::Mat(flat != 0), any, 1, cv::REDUCE_MAX);
    return cv::Mat(any == 0).reshape(1, image.rows);
}

cv::Mat withChannels(const cv::Mat& rgb, int type)
{
    cv::Mat out = rgb;
    if (CV_MAT_DEPTH(type) != rgb.depth()) rgb.convertTo(out, CV_MAT_DEPTH(type), CV_MAT_DEPTH(type) == CV_16U ? 257.0 : 1.0 / 257);
    if (CV_MAT_CN(type) == 4) {
        cv::Mat alpha;
        cv::cvtColor(out, alpha, cv::COLOR_RGB2RGBA);
        // An alpha that varies, so that the fourth channel is resampled, not only copied.
        cv::Mat noise = Fixtures::noiseImage(rgb.size(), CV_MAKETYPE(CV_MAT_DEPTH(type), 1));
        cv::mixChannels(noise, alpha, {0, 3});
        out = alpha;
    }
    return out;
}

CorrectionSettings keystoned()
{
    CorrectionSettings s;
    s.keystoningActive = true;
    s.perspective.hasPoints = true;
    s.perspective.tool = KeystoningTool::Rectangle;
    s.perspective.points = {Point(0.3, 0.2), Point(0.2, 0.8), Point(0.8, 0.8), Point(0.7, 0.2)};
    return s;
}

} // namespace

class CubicResamplingTest : public QObject {
    Q_OBJECT

private slots:
    // Through the render, over the corrections and the pictures the geometry tests use, 8- and 16-bit,
    // with and without alpha: at most one level from remap's pixels, below a tenth of a level on average.
    void renderKeepsRemapPixels_data()
    {
        QTest::addColumn<CorrectionSettings>("settings");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("interpolation");
        QTest::addColumn<QSize>("size");
        // Every case bicubic (saves) and bilinear (previews and tiles). Odd sizes: neither the rows nor the
        // strips come out even.
        auto add = [](const char* name, const CorrectionSettings& s, const char* picture, int type,
                      QSize size = QSize(421, 283)) {
            QTest::addRow("%s, bicubic", name) << s << QString(picture) << type << int(cv::INTER_CUBIC) << size;
            QTest::addRow("%s, bilinear", name) << s << QString(picture) << type << int(cv::INTER_LINEAR) << size;
        };
        CorrectionSettings s;
        s.lens.type = LensSettings::Barrel;
        s.lens.intensity = 1.0;
        s.keepEntireImage = true;
        add("barrel with empty corners, 8-bit noise", s, "noise", CV_8UC3);
        add("barrel with empty corners, 16-bit noise", s, "noise", CV_16UC3);
        // Wide enough to be rendered in tiles, and the tiles not even either.
        add("barrel with empty corners, 8-bit noise, wide", s, "noise", CV_8UC3, QSize(4721, 41));
        s.quarterTurns = 1;
        add("barrel with empty corners, turned, 16-bit noise with alpha, wide", s, "noise", CV_16UC4, QSize(37, 4721));
        s = CorrectionSettings();
        s.lens.type = LensSettings::Pincushion;
        s.lens.intensity = 0.8;
        add("pincushion, grid with alpha", s, "grid", CV_8UC4);
        s = CorrectionSettings();
        s.lens.type = LensSettings::Fisheye;
        s.lens.intensity = 0.9;
        s.keepEntireImage = true;
        add("fisheye, 16-bit ramp", s, "ramp", CV_16UC3);
        s = CorrectionSettings();
        s.volume.type = VolumeSettings::Cylindrical;
        s.volume.horizontal = 120;
        s.volume.vertical = 40;
        s.keepEntireImage = true;
        add("cylindrical, 16-bit noise with alpha", s, "noise", CV_16UC4);
        s = CorrectionSettings();
        s.volume.type = VolumeSettings::Spherical;
        s.volume.radial = 200;
        add("spherical, grid", s, "grid", CV_8UC3);
        s = keystoned();
        add("rectangle perspective, 8-bit noise", s, "noise", CV_8UC3);
        s.perspective.horizon = -4.0;
        s.perspective.upDown = 15;
        add("perspective, tilt and horizon, 16-bit grid", s, "grid", CV_16UC3);
        s = CorrectionSettings();
        s.keystoningActive = true;
        s.perspective.horizon = 2.5;
        add("horizon alone, noise with alpha", s, "noise", CV_8UC4);
        s = keystoned();
        s.lens.type = LensSettings::Barrel;
        s.lens.intensity = 0.6;
        s.volume.type = VolumeSettings::Cylindrical;
        s.volume.horizontal = 80;
        s.perspective.horizon = 3.0;
        s.crop.active = true;
        s.crop.automatic = true;
        s.quarterTurns = 1;
        add("everything, automatic crop, turned, 8-bit noise", s, "noise", CV_8UC3);
        add("everything, automatic crop, turned, 16-bit ramp", s, "ramp", CV_16UC3);

        s.quarterTurns = 0;
        s.crop.automatic = false;
        s.crop.rect = cv::Rect2d(-0.1, 0.05, 1.15, 0.8);  // a crop reaching beyond the picture
        add("everything, crop beyond the picture, grid", s, "grid", CV_8UC3);
    }
    void renderKeepsRemapPixels()
    {
        QFETCH(CorrectionSettings, settings);
        QFETCH(QString, picture);
        QFETCH(int, type);
        QFETCH(int, interpolation);
        QFETCH(QSize, size);
        const cv::Size frame(size.width(), size.height());
        const cv::Mat rgb = picture == "grid" ? Fixtures::gridImage(frame, 24, 2)
                          : picture == "ramp" ? Fixtures::ramp16(frame)
                                              : Fixtures::noiseImage(frame, CV_MAKETYPE(CV_MAT_DEPTH(type), 3));
        const cv::Mat input = withChannels(rgb, type);
        QCOMPARE(input.type(), type);
        const Pipeline p(settings, input.size());
        QVERIFY(!p.isIdentity());

        Pyramid pyramid(input);
        const cv::Size out = scaledOutputSize(p, 0);
        const cv::Rect whole(0, 0, out.width, out.height);
        cv::Mat rendered(out, type);
        RenderOptions o;
        o.interpolation = interpolation;
        QVERIFY(render(p, pyramid, 0, whole, rendered, o));

        // The same map, resampled by remap.
        const RenderPlan plan = planRender(p, 0, pyramid.maxLevel());
        const cv::Mat src = pyramid.level(plan.inputLevel);
        cv::Mat map;
        const CoordinateGrid grid(p, 0, whole, src.size(), plan.gridStep);
        grid.fill(0, out.height, map);
        const cv::Mat expected = remapped(src, map, interpolation);
        // A tile of the map from a grid line on holds the very values of the whole rows.
        cv::Mat tile;
        grid.fill(3, out.height, plan.gridStep, out.width - 1, tile);
        QCOMPARE(cv::norm(tile, map(cv::Range(3, out.height), cv::Range(plan.gridStep, out.width - 1)), cv::NORM_INF), 0.0);

        const Gap g = gapBetween(rendered, expected);
        QVERIFY2(g.largest <= 1.0 && g.mean < 0.1, qPrintable(QStringLiteral("largest %1, mean %2").arg(g.largest).arg(g.mean)));
        // The cleared outside exactly where remap's was cleared.
        const cv::Mat empty = emptyPixels(expected);
        QCOMPARE(cv::countNonZero(emptyPixels(rendered) != empty), 0);
    }

    // Row by row on pictures so small that most taps fall beyond the edge, with map values on the edge,
    // beyond it, far away and not a number.
    void rowKeepsRemapPixelsAtTheEdges_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("interpolation");
        auto depthName = [](int type) {
            return CV_MAT_DEPTH(type) == CV_8U ? (CV_MAT_CN(type) == 3 ? "8-bit RGB" : "8-bit RGBA")
                                               : (CV_MAT_CN(type) == 3 ? "16-bit RGB" : "16-bit RGBA");
        };
        for (const int interpolation : {int(cv::INTER_CUBIC), int(cv::INTER_LINEAR)})
            for (const int type : {CV_8UC3, CV_8UC4, CV_16UC3, CV_16UC4})
                for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(5, 4), QSize(6, 6), QSize(9, 7), QSize(37, 23)})
                    QTest::addRow("%s %s %dx%d", interpolation == cv::INTER_CUBIC ? "bicubic" : "bilinear", depthName(type),
                                  size.width(), size.height())
                        << type << size << interpolation;
    }
    void rowKeepsRemapPixelsAtTheEdges()
    {
        QFETCH(int, type);
        QFETCH(QSize, size);
        QFETCH(int, interpolation);
        QVERIFY(rowKernelSupports(type));
        // In a buffer of the picture's exact size, so that a sanitizer build sees a read past its end.
        const cv::Mat noise = Fixtures::noiseImage(cv::Size(size.width(), size.height()), type);
        std::vector<uchar> pixels(noise.total() * noise.elemSize());
        const cv::Mat src(noise.size(), type, pixels.data());
        noise.copyTo(src);
        const int w = src.cols, h = src.rows;
        cv::Mat map(64, 97, CV_32FC2);
        cv::RNG rng(77);
        for (int y = 0; y < map.rows; ++y)
            for (int x = 0; x < map.cols; ++x)
                map.at<cv::Vec2f>(y, x) = cv::Vec2f(rng.uniform(-3.0f, w + 2.0f), rng.uniform(-3.0f, h + 2.0f));
        // The limits of the picture, just inside and just outside, and values no pixel has.
        const float specials[] = {-0.5f, std::nextafter(-0.5f, -1.0f), w - 0.5f, std::nextafter(w - 0.5f, float(w)),
                                  h - 0.5f, 0.0f, -1e5f, 3e9f, std::numeric_limits<float>::quiet_NaN()};
        for (int i = 0; i < map.cols; ++i) {
            const float a = specials[i % 9], b = specials[(i / 9) % 9];
            map.at<cv::Vec2f>(0, i) = cv::Vec2f(a, rng.uniform(-0.5f, h - 0.5f));
            map.at<cv::Vec2f>(1, i) = cv::Vec2f(rng.uniform(-0.5f, w - 0.5f), a);
            map.at<cv::Vec2f>(2, i) = cv::Vec2f(a, b);
        }
        cv::Mat rendered(map.size(), type, cv::Scalar::all(7));
        const auto row = interpolation == cv::INTER_CUBIC ? cubicRow : linearRow;
        for (int y = 0; y < map.rows; ++y) row(src, map.ptr<cv::Vec2f>(y), map.cols, rendered.ptr(y));
        const Gap g = gapBetween(rendered, remapped(src, map, interpolation));
        QVERIFY2(g.largest <= 1.0 && g.mean < 0.1, qPrintable(QStringLiteral("largest %1, mean %2").arg(g.largest).arg(g.mean)));
    }

    // The pyramid's levels in buffers of their own allocator (huge pages for the large ones): the same
    // area-averaged halvings as ever, each level from the nearest one built, 8- and 16-bit, small and
    // large enough for huge pages; and a buffer of that allocator outliving the pyramid.
    void pyramidLevelsStayAreaHalvings_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        QTest::newRow("8-bit, small, odd") << int(CV_8UC3) << QSize(37, 23);
        QTest::newRow("8-bit, huge-page levels") << int(CV_8UC3) << QSize(2401, 1801);
        QTest::newRow("16-bit with alpha, huge-page levels") << int(CV_16UC4) << QSize(1500, 1001);
    }
    void pyramidLevelsStayAreaHalvings()
    {
        QFETCH(int, type);
        QFETCH(QSize, size);
        const cv::Mat input = Fixtures::noiseImage(cv::Size(size.width(), size.height()), type);
        cv::Mat kept;
        {
            Pyramid pyramid(input);
            cv::Mat one, three;
            cv::resize(input, one, pyramid.size(1), 0, 0, cv::INTER_AREA);
            cv::resize(one, three, pyramid.size(3), 0, 0, cv::INTER_AREA);
            QCOMPARE(cv::norm(pyramid.level(1), one, cv::NORM_INF), 0.0);
            QCOMPARE(cv::norm(pyramid.level(3), three, cv::NORM_INF), 0.0);
            kept = pyramid.level(3);
        }
        QCOMPARE(kept.size(), halvedSize(input.size(), 3));
        cv::Mat made;
        made.allocator = hugePageAllocator();
        made.create(input.size(), type);
        input.copyTo(made);
        QCOMPARE(made.step[0], input.step[0]);
        QCOMPARE(cv::norm(made, input, cv::NORM_INF), 0.0);
    }
};

QObject* createCubicResamplingTest() { return new CubicResamplingTest; }

#include "tst_cubicResampling.moc"
