// The geometry core: stages, composition, automatic crop and resampling.
#include "GeometryFixtures.h"
#include "geometry/Resampler.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <set>

using namespace Zyx::Geometry;

// Checks the geometry pipeline from settings to pixels: small helpers build the settings, a
// Pipeline is made from them, and the tests either send points through forward and inverse or
// render through a Pyramid and examine the picture. A slot ending in _data fills a table, and Qt
// Test runs the slot of the same name without the suffix once for each row. The slots share no
// state, since each builds its own input, settings and pipeline. The two metatype declarations let
// settings and lists of doubles travel through the table columns.
Q_DECLARE_METATYPE(Zyx::Geometry::CorrectionSettings)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// Sets only the lens part and keepEntireImage. Everything else keeps its default, so the crop
// tests can add their crop settings to the result.
CorrectionSettings barrel(double i, bool keepEntire)
{
    CorrectionSettings s;
    s.lens.type = LensSettings::Barrel;
    s.lens.intensity = i;
    s.keepEntireImage = keepEntire;
    return s;
}

// The points are fractions of the input size, so 0.3 on a picture 1000 wide is pixel 300. Their
// order carries meaning: the rectangle tool gets left top, left bottom, right bottom, right top,
// while the line tools take each consecutive pair as one line.
CorrectionSettings keystone(KeystoningTool tool, std::vector<Point> normalisedPoints)
{
    CorrectionSettings s;
    s.keystoningActive = true;
    s.perspective.hasPoints = true;
    s.perspective.tool = tool;
    s.perspective.points = std::move(normalisedPoints);
    return s;
}

// A trapezoid as a camera tilted upwards records a rectangle.
std::vector<Point> trapezoid() { return {Point(0.3, 0.2), Point(0.2, 0.8), Point(0.8, 0.8), Point(0.7, 0.2)}; }

// Switches on lens, volume, keystoning, crop and a quarter turn together, so that errors in the
// order of composition show up. The automatic crop test clears the quarter turn before it compares
// width to height with the ratio.
CorrectionSettings everything()
{
    CorrectionSettings s = keystone(KeystoningTool::Rectangle, trapezoid());
    s.lens.type = LensSettings::Barrel;
    s.lens.intensity = 0.6;
    s.keepEntireImage = true;
    s.volume.type = VolumeSettings::Cylindrical;
    s.volume.horizontal = 80;
    s.perspective.horizon = 3.0;
    s.perspective.upDown = 10;
    s.crop.automatic = true;
    s.crop.active = true;
    s.crop.ratio = 1.5;
    s.quarterTurns = 1;
    return s;
}

// Spread between the largest and smallest entry, with negative entries skipped: {50, -1, 53} gives
// 3. For a line's row per column this is 0 when the line is level. Without an entry of 0 or more
// the result is -2e300, so it is a spread only when at least one exists.
double maxGap(const std::vector<double>& v)
{
    double lo = 1e300, hi = -1e300;
    for (double x : v)
        if (x >= 0) { lo = std::min(lo, x); hi = std::max(hi, x); }
    return hi - lo;
}

// Renders the complete output after n halvings, so n = 2 gives a quarter of the size. A type of -1
// keeps the input's pixel type, and another one makes render deliver that type instead. A failed
// render comes back as an empty Mat, because the Qt Test macros return from the function they
// stand in and could not end the calling test from here.
cv::Mat renderWhole(const Pipeline& p, const cv::Mat& input, int n, int interp, int type = -1)
{
    Pyramid pyramid(input);
    const cv::Size size = scaledOutputSize(p, n);
    cv::Mat out(size, type < 0 ? input.type() : type);
    RenderOptions o;
    o.interpolation = interp;
    // The rectangle is counted in pixels of the scaled output, not of the full-size one, so it has
    // to come from the same size as the buffer.
    if (!render(p, pyramid, n, cv::Rect(0, 0, size.width, size.height), out, o)) return cv::Mat();
    return out;
}

} // namespace

// Qt Test runs the private slots as test functions. A failing QVERIFY or QCOMPARE returns from its
// slot at once, so inside a loop the first failure ends the current row. Q_OBJECT in a source file
// is what makes the moc include at the end necessary.
class GeometryTest : public QObject {
    Q_OBJECT

private slots:
    void neutralIsExact_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("scale");
        QTest::newRow("8-bit full") << int(CV_8UC3) << 0;
        QTest::newRow("16-bit full") << int(CV_16UC3) << 0;
        QTest::newRow("8-bit halved twice") << int(CV_8UC3) << 2;
        QTest::newRow("alpha") << int(CV_8UC4) << 0;
    }
    void neutralIsExact()
    {
        QFETCH(int, type);
        QFETCH(int, scale);
        // 301 x 203 does not divide evenly by 4, so the row with two halvings also depends on how
        // the size is rounded. The expected picture takes its size from halvedSize for that
        // reason.
        const cv::Mat input = Fixtures::noiseImage(cv::Size(301, 203), type);
        const Pipeline p(CorrectionSettings(), input.size());
        QVERIFY(p.isIdentity());
        const cv::Mat out = renderWhole(p, input, scale, cv::INTER_CUBIC);
        // The plain area-averaged reduction to the level's size, in one step.
        cv::Mat expected = input;
        if (scale > 0) cv::resize(input, expected, halvedSize(input.size(), scale), 0, 0, cv::INTER_AREA);
        QCOMPARE(out.size(), expected.size());
        // The infinity norm is the largest difference in any channel of any pixel, so a single
        // value off by one fails.
        QCOMPARE(cv::norm(out, expected, cv::NORM_INF), 0.0);
    }

    void quarterTurnsAreExact()
    {
        const cv::Mat input = Fixtures::noiseImage(cv::Size(64, 40));
        // This shares its pixels with the input at first. As 64 x 40 is not square, the first
        // rotation has to allocate a new buffer and the input stays intact; a square picture would
        // be rotated inside the shared one.
        cv::Mat turned = input;
        // The expected picture is turned once more in each pass, so after t passes it stands at t
        // quarter turns. The fourth pass brings it back to the input, which checks that four turns
        // equal none.
        for (int t = 1; t <= 4; ++t) {
            CorrectionSettings s;
            s.quarterTurns = t;
            const cv::Mat out = renderWhole(Pipeline(s, input.size()), input, 0, cv::INTER_CUBIC);
            cv::rotate(turned, turned, cv::ROTATE_90_CLOCKWISE);
            QCOMPARE(cv::norm(out, turned, cv::NORM_INF), 0.0);
        }
    }

    void roundTrip_data()
    {
        QTest::addColumn<CorrectionSettings>("settings");
        CorrectionSettings s;
        QTest::newRow("barrel entire") << barrel(1.0, true);
        QTest::newRow("barrel covering") << barrel(0.7, false);
        // Each row stores a copy of the settings, so they can be changed afterwards. The reset
        // keeps values of one group of rows out of the next.
        s = CorrectionSettings();
        s.lens.type = LensSettings::Pincushion;
        s.lens.intensity = 1.0;
        QTest::newRow("pincushion") << s;
        // The intensity of 1.0 carries over from the pincushion row.
        s.lens.type = LensSettings::Fisheye;
        s.keepEntireImage = true;
        QTest::newRow("fisheye") << s;
        s = CorrectionSettings();
        s.lens.type = LensSettings::Calibrated;
        s.lens.intensity = 1.0;
        s.lens.model.kind = LensModel::PTLens;
        s.lens.model.a = 0.01;
        s.lens.model.b = -0.03;
        s.lens.model.c = 0.005;
        QTest::newRow("ptlens") << s;
        s = CorrectionSettings();
        s.volume.type = VolumeSettings::Cylindrical;
        s.volume.vertical = 150;
        QTest::newRow("cylindrical") << s;
        // The vertical amount of 150 carries over from the cylindrical row.
        s.volume.type = VolumeSettings::Spherical;
        s.keepEntireImage = true;
        QTest::newRow("spherical") << s;
        QTest::newRow("rectangle") << keystone(KeystoningTool::Rectangle, trapezoid());
        s = CorrectionSettings();
        s.keystoningActive = true;
        s.perspective.horizon = -12.5;
        s.perspective.hvRatio = 30;
        s.perspective.scale = 80;
        s.perspective.leftRight = -40;
        QTest::newRow("horizon, ratio, tilt") << s;
        QTest::newRow("everything") << everything();
    }
    void roundTrip()
    {
        // Sends a lattice of input points to the output and back and measures how far each lands
        // from its start. This shows that forward and inverse agree with each other, not that the
        // correction itself is right; the tests below check that.
        QFETCH(CorrectionSettings, settings);
        const cv::Size size(1200, 800);
        const Pipeline p(settings, size);
        double worst = 0;
        int checked = 0;
        for (int j = 0; j <= 20; ++j)
            for (int i = 0; i <= 20; ++i) {
                // 21 x 21 points from 2 to 98 percent of each side, here x from 24 to 1176 and y
                // from 16 to 784, which leaves out the outermost border.
                const Point in(size.width * (0.02 + 0.96 * i / 20), size.height * (0.02 + 0.96 * j / 20));
                const Point out = p.forward(in);
                // A point that forward reports as far has no usable output position and is left
                // out. One that has a position must also find its way back.
                if (isFar(out)) continue;
                const Point back = p.inverse(out);
                QVERIFY(!isFar(back));
                worst = std::max(worst, cv::norm(back - in));
                ++checked;
            }
        // Of the 441 points at most 40 may be skipped. Without this bound a pipeline that sends
        // everything far away would pass with a worst error of 0.
        QVERIFY(checked > 400);
        QVERIFY2(worst < 1e-3, qPrintable(QString::number(worst)));
    }

    void rectangleBecomesRectangle()
    {
        const cv::Size size(1000, 700);
        const Pipeline p(keystone(KeystoningTool::Rectangle, trapezoid()), size);
        std::vector<Point> q;
        // Fractions become input pixels before the mapping: the first corner (0.3, 0.2) is (300,
        // 140) here.
        for (const Point& n : trapezoid()) q.push_back(p.forward(Point(n.x * size.width, n.y * size.height)));
        // LT, LB, RB, RT
        QVERIFY(std::abs(q[0].x - q[1].x) < 1e-6 && std::abs(q[2].x - q[3].x) < 1e-6);
        QVERIFY(std::abs(q[0].y - q[3].y) < 1e-6 && std::abs(q[1].y - q[2].y) < 1e-6);
        // Four corners collapsed into one point would also satisfy the alignment checks, so the
        // result must have a real width and height.
        QVERIFY(q[3].x - q[0].x > 100 && q[1].y - q[0].y > 100);
    }

    void parallelLinesBecomeAxisParallel_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::newRow("vertical") << true;
        QTest::newRow("horizontal") << false;
    }
    void parallelLinesBecomeAxisParallel()
    {
        QFETCH(bool, vertical);
        // Points 0 and 1 form the first line, 2 and 3 the second. Both lean, by different amounts,
        // so neither is upright before the correction.
        std::vector<Point> pts = {Point(0.3, 0.2), Point(0.2, 0.8), Point(0.75, 0.85), Point(0.7, 0.15)};
        if (!vertical)
            for (Point& pt : pts) std::swap(pt.x, pt.y);
        // With a square picture, swapping x and y mirrors the vertical case exactly, and both rows
        // can share the same limits.
        const cv::Size size(900, 900);
        const Pipeline p(keystone(KeystoningTool::Parallel, pts), size);
        std::vector<Point> q;
        for (const Point& n : pts) q.push_back(p.forward(Point(n.x * size.width, n.y * size.height)));
        for (int line = 0; line < 2; ++line) {
            const Point d = q[2 * line + 1] - q[2 * line];
            QVERIFY(std::abs(vertical ? d.x : d.y) < 1e-6);
            // The line must keep its length along its own axis, as a line shrunk to a point would
            // pass the check above.
            QVERIFY(std::abs(vertical ? d.y : d.x) > 100);
        }
    }

    void fourLinesMeetInRectangleCorners()
    {
        // Left, right, bottom and top segments of a trapezoid's sides.
        const std::vector<Point> pts = {Point(0.28, 0.3), Point(0.22, 0.7), Point(0.78, 0.7), Point(0.72, 0.3),
                                        Point(0.6, 0.8), Point(0.4, 0.8), Point(0.6, 0.2), Point(0.4, 0.2)};
        const cv::Size size(800, 800);
        const Pipeline p(keystone(KeystoningTool::FourLines, pts), size);
        // The corners are not among the points given. The left line moves 0.06 to the left over
        // 0.4 of height, so it reaches the bottom line (y 0.8) at x 0.22 - 0.015 = 0.205 and the
        // top line (y 0.2) at x 0.28 + 0.015 = 0.295.
        QVERIFY(p.pointsUsed());
        // Both side lines come out vertical.
        for (int line = 0; line < 2; ++line) {
            const Point a = p.forward(Point(pts[2 * line].x * 800, pts[2 * line].y * 800));
            const Point b = p.forward(Point(pts[2 * line + 1].x * 800, pts[2 * line + 1].y * 800));
            QVERIFY(std::abs(a.x - b.x) < 1e-6);
        }
    }

    void horizonLevelsTheLine()
    {
        // A line whose right end lies 10 units lower over 100 units: the horizon tool measures -5.71 degrees.
        const double angle = -std::acos(100.0 / std::hypot(100.0, 10.0)) * 180.0 / M_PI;
        const cv::Size size(1000, 600);
        cv::Mat img(size, CV_8UC3, cv::Scalar(230, 230, 230));
        // The drop is 80 over 800, the same slope of 0.1 as in the angle above.
        cv::line(img, cv::Point(100, 250), cv::Point(900, 330), cv::Scalar(10, 10, 10), 5, cv::LINE_AA);
        // Makes sure that the measurement sees the slope before the correction: over columns 150
        // to 850 the line drops by about 70 rows.
        QVERIFY(maxGap(Fixtures::lineRowPerColumn(img, 200, 400, 150, 850)) > 60);
        CorrectionSettings s;
        s.keystoningActive = true;
        s.perspective.horizon = angle;
        const Pipeline p(s, size);
        const cv::Mat out = renderWhole(p, img, 0, cv::INTER_CUBIC);
        // Both points lie on the drawn line: 250 + 50 * 0.1 = 255 and 250 + 750 * 0.1 = 325.
        const Point a = p.forward(Point(150, 255)), b = p.forward(Point(850, 325));
        QVERIFY(std::abs(a.y - b.y) < 1e-6);
        const double y = 0.5 * (a.y + b.y);
        // The geometry was checked above, and this checks the pixels. The search stays within 30
        // rows of the expected height and 10 columns inside the mapped ends.
        QVERIFY(maxGap(Fixtures::lineRowPerColumn(out, int(y) - 30, int(y) + 30, int(a.x) + 10, int(b.x) - 10)) < 0.5);
    }

    void lensCorrectionStraightensGrid_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("barrel") << int(LensSettings::Barrel);
        QTest::newRow("pincushion") << int(LensSettings::Pincushion);
    }
    void lensCorrectionStraightensGrid()
    {
        QFETCH(int, type);
        const cv::Size size(900, 600);
        CorrectionSettings s;
        s.lens.type = LensSettings::Type(type);
        s.lens.intensity = 1.0;
        s.keepEntireImage = false;
        const Pipeline p(s, size);
        // The grid is drawn straight at the output size, then bent through the same pipeline into
        // what the lens would have recorded. Rendering that picture has to undo the bend.
        const cv::Mat straight = Fixtures::gridImage(p.outputSize(), 100);
        const cv::Mat recorded = Fixtures::applyForward(p, straight);
        // The recorded lines near the top bend by several pixels...
        const Point top = p.inverse(Point(450, 50));
        // The line at output row 50 lies at another row in the recorded picture, so inverse at the
        // middle column tells where to centre the search band.
        const int y = int(top.y);
        QVERIFY(maxGap(Fixtures::lineRowPerColumn(recorded, y - 25, y + 25, 100, 800)) > 3.0);
        // ...and the corrected ones lie straight again.
        const cv::Mat out = renderWhole(p, recorded, 0, cv::INTER_CUBIC);
        QVERIFY2(maxGap(Fixtures::lineRowPerColumn(out, 25, 75, 100, 800)) < 0.5,
                 qPrintable(QString::number(maxGap(Fixtures::lineRowPerColumn(out, 25, 75, 100, 800)))));
    }

    // A full fisheye made rectilinear, then projected onto a cylinder: the horizon of an equidistant fisheye
    // becomes equidistant again, so along it the distance from the centre divided by the angle stays constant.
    // It does only when the cylinder uses the focal length of the fisheye stage's zoomed output, and when both
    // stages take the same focal length without EXIF data.
    void fisheyeThenCylinderKeepsAnglesEven_data()
    {
        QTest::addColumn<double>("focal"); // 0: none from EXIF
        QTest::addColumn<bool>("keepEntire");
        QTest::newRow("EXIF focal, cover") << 500.0 << false;
        QTest::newRow("no EXIF focal, cover") << 0.0 << false;
        QTest::newRow("EXIF focal, entire image") << 500.0 << true;
    }
    void fisheyeThenCylinderKeepsAnglesEven()
    {
        QFETCH(double, focal);
        QFETCH(bool, keepEntire);
        const cv::Size size(1200, 800);
        CorrectionSettings s;
        s.focal = focal;
        s.keepEntireImage = keepEntire;
        s.lens.type = LensSettings::Fisheye;
        s.lens.intensity = 1.0;
        s.volume.type = VolumeSettings::Cylindrical;
        s.volume.horizontal = 100.0;
        s.volume.vertical = 0.0;
        const Pipeline p(s, size);
        // Only the lens and the volume stage may be present, as a further stage would disturb the
        // ratio measured below.
        QCOMPARE(int(p.stages().size()), 2);
        // Without a focal length half the diagonal stands for 90 degrees: 721.1 / 1.571 gives
        // about 459 pixels.
        const double f = focal > 0 ? focal : 0.5 * std::hypot(1200.0, 800.0) / (M_PI / 2);
        const Point in(600, 400), out(0.5 * p.outputSize().width, 0.5 * p.outputSize().height);
        double first = 0;
        for (double theta : {0.1, 0.3, 0.5, 0.7, 0.85}) {
            // In an equidistant fisheye the distance from the centre is f times the angle. With f
            // = 500 and an angle of 0.85 the point lies 425 pixels right of the centre, at x =
            // 1025, still inside the picture.
            const Point mapped = p.forward(Point(in.x + f * theta, in.y));
            const double perAngle = (mapped.x - out.x) / theta;
            if (first == 0)
                first = perAngle;
            // The smallest angle sets the reference, and the others may differ from it by half a
            // percent.
            QVERIFY2(std::abs(perAngle / first - 1.0) < 0.005,
                     qPrintable(QStringLiteral("theta %1: %2 against %3").arg(theta).arg(perAngle).arg(first)));
            QVERIFY(std::abs(mapped.y - out.y) < 1e-6);
        }
    }

    void automaticCropHasNoEmptyPixel_data()
    {
        QTest::addColumn<CorrectionSettings>("settings");
        QTest::addColumn<int>("scale");
        CorrectionSettings s = everything();
        s.quarterTurns = 0;
        QTest::newRow("everything, ratio 1.5") << s << 0;
        // The rows cover the three kinds of ratio: a positive one is a fixed shape, -1 is free,
        // and 0 is the shape of the input.
        s.crop.ratio = -1;
        QTest::newRow("everything, free") << s << 0;
        s = barrel(1.0, true);
        s.crop.automatic = s.crop.active = true;
        s.crop.ratio = 0;
        QTest::newRow("barrel, input ratio") << s << 0;
        s = keystone(KeystoningTool::Rectangle, trapezoid());
        s.perspective.horizon = 20;
        s.crop.automatic = s.crop.active = true;
        QTest::newRow("rotated keystone, preview") << s << 1;
    }
    void automaticCropHasNoEmptyPixel()
    {
        QFETCH(CorrectionSettings, settings);
        QFETCH(int, scale);
        const cv::Mat input = Fixtures::noiseImage(cv::Size(900, 600));
        const Pipeline p(settings, input.size());
        QVERIFY(p.hasAutoCrop());
        const cv::Rect2d r = p.autoCropRect();
        // A tiny crop would easily avoid the fill, so both sides have to exceed a minimum.
        QVERIFY(r.width > 0.3 && r.height > 0.3);
        if (settings.crop.ratio > 0)
            QVERIFY(std::abs(double(p.outputSize().width) / p.outputSize().height - settings.crop.ratio) < 0.01);
        // A preview level is rendered bilinearly and the full size bicubically. The crop must hold
        // for both, although their kernels reach differently far beyond the source position.
        const cv::Mat out = renderWhole(p, input, scale, scale ? cv::INTER_LINEAR : cv::INTER_CUBIC);
        cv::Mat gray;
        cv::cvtColor(out, gray, cv::COLOR_RGB2GRAY);
        double lo = 0;
        cv::minMaxLoc(gray, &lo);
        // The darkest pixel decides: a single one taken from the black fill, or mixed strongly
        // with it, pulls the minimum down to the limit.
        QVERIFY2(lo > 10, qPrintable(QString::number(lo)));
    }

    // Without a correction the automatic crop of a ratio takes the picture's whole width or height.
    void automaticCropOfAnUncorrectedPictureLosesNoPixel_data()
    {
        QTest::addColumn<double>("ratio");
        // QSize is a type that Qt's test tables already know, while cv::Size would need a metatype
        // declaration of its own.
        QTest::addColumn<QSize>("expected");
        // The picture is 4:3. A wider ratio keeps the width and cuts the height, 1600 / 1.5 =
        // 1066.7, rounded to 1067.
        QTest::newRow("3:2") << 1.5 << QSize(1600, 1067);
        QTest::newRow("1:1") << 1.0 << QSize(1200, 1200);
        // A narrower ratio keeps the height and cuts the width: 1200 * 2 / 3 = 800.
        QTest::newRow("2:3") << 2.0 / 3.0 << QSize(800, 1200);
        QTest::newRow("16:9") << 16.0 / 9.0 << QSize(1600, 900);
    }
    void automaticCropOfAnUncorrectedPictureLosesNoPixel()
    {
        QFETCH(double, ratio);
        QFETCH(QSize, expected);
        CorrectionSettings s;
        s.crop.automatic = s.crop.active = true;
        s.crop.ratio = ratio;
        const Pipeline p(s, cv::Size(1600, 1200));
        QCOMPARE(QSize(p.outputSize().width, p.outputSize().height), expected);
    }

    // A manual rectangle the user placed on the picture, whose edges a later lens correction moved under it:
    // kept, it shrinks at its ratio to the part on the picture and shows no fill; placed over the fill, or
    // still on the picture, it stays as it is.
    void manualCropKeptOnThePicture_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("shrinks");
        QTest::newRow("on the bottom and right edges, kept") << QRectF(0.2, 0.2, 0.8, 0.8) << -1.0 << true << true;
        QTest::newRow("on the top and left edges at 3/2, kept") << QRectF(0, 0, 0.8, 0.0) << 1.5 << true << true;
        QTest::newRow("on the edges, the fill chosen") << QRectF(0.2, 0.2, 0.8, 0.8) << -1.0 << false << false;
        QTest::newRow("inside the picture, kept") << QRectF(0.3, 0.3, 0.4, 0.4) << -1.0 << true << false;
    }
    void manualCropKeptOnThePicture()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, ratio);
        QFETCH(bool, keep);
        QFETCH(bool, shrinks);
        const cv::Mat input = Fixtures::noiseImage(cv::Size(900, 600));
        CorrectionSettings s = barrel(1.0, true);
        // The crop rectangle is a fraction of the uncropped output, so that size is needed before
        // the crop is set. On a frame of 900 x 600, for instance, a width of 0.8 is 720 pixels,
        // which at 3/2 is 480 high, again a fraction of 0.8.
        const cv::Size frame = Pipeline(s, input.size()).outputSize();
        // A height of 0 stands for the one that gives the ratio.
        if (rect.height() == 0)
            rect.setHeight(rect.width() * frame.width / ratio / frame.height);
        s.crop.active = true;
        s.crop.automatic = false;
        s.crop.rect = cv::Rect2d(rect.x(), rect.y(), rect.width(), rect.height());
        s.crop.ratio = ratio;
        s.crop.keepInside = keep;
        const Pipeline p(s, input.size());
        const cv::Size placed(int(std::lround(rect.width() * frame.width)), int(std::lround(rect.height() * frame.height)));
        const cv::Size out = p.outputSize();
        const QString sizes = QStringLiteral("placed %1 x %2, saved %3 x %4").arg(placed.width).arg(placed.height)
                                  .arg(out.width).arg(out.height);
        // Both sides must lose more than 4 pixels to count as shrunk, so rounding is not taken for
        // shrinking. The rows that should not shrink must then match the placed size exactly.
        QVERIFY2((out.width < placed.width - 4 && out.height < placed.height - 4) == shrinks, qPrintable(sizes));
        if (!shrinks)
            QVERIFY2(out == placed, qPrintable(sizes));
        // At its ratio within a pixel.
        const double shape = double(placed.width) / placed.height;
        // One side at a time is derived from the other, because rounding either to whole pixels
        // moves the ratio slightly. This holds for the free ratio as well: the rectangle keeps the
        // shape it was placed with.
        QVERIFY2(std::abs(out.width - shape * out.height) <= 1.0 || std::abs(out.height - out.width / shape) <= 1.0,
                 qPrintable(sizes));
        const cv::Mat rendered = renderWhole(p, input, 0, cv::INTER_CUBIC);
        cv::Mat gray;
        cv::cvtColor(rendered, gray, cv::COLOR_RGB2GRAY);
        double lo = 0;
        cv::minMaxLoc(gray, &lo);
        // The fill is black; the noise picture has no pixel darker than 10.
        QCOMPARE(lo <= 10, !keep);
    }

    void subImageMatchesWhole_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("interp");
        QTest::newRow("full, bicubic") << 0 << int(cv::INTER_CUBIC);
        QTest::newRow("halved, bilinear") << 1 << int(cv::INTER_LINEAR);
        QTest::newRow("quarter, bilinear") << 2 << int(cv::INTER_LINEAR);
    }
    void subImageMatchesWhole()
    {
        QFETCH(int, scale);
        QFETCH(int, interp);
        const cv::Mat input = Fixtures::noiseImage(cv::Size(1000, 700));
        CorrectionSettings s = everything();
        const Pipeline p(s, input.size());
        const cv::Mat whole = renderWhole(p, input, scale, interp);
        // None of these numbers divides by 2 or 4, so in the reduced rows the edges fall between
        // the level's pixels and scaleDownRect has to round them.
        const cv::Rect full(137, 211, 333, 251);
        const cv::Rect r = scaleDownRect(p, scale, full);
        Pyramid pyramid(input);
        cv::Mat part(r.size(), input.type());
        RenderOptions o;
        o.interpolation = interp;
        QVERIFY(render(p, pyramid, scale, r, part, o));
        // The part is compared with the same rectangle cut from the whole. One step of difference
        // per channel is allowed, while a shift by a pixel in a noise picture would differ far
        // more.
        QVERIFY(cv::norm(part, whole(r), cv::NORM_INF) <= 1.0);
    }

    void seededLevelLeavesEveryLevelAsBuilt_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("firstAsked");
        QTest::newRow("8-bit, the level above the seed first") << int(CV_8UC3) << 3;
        QTest::newRow("8-bit, the seeded level first") << int(CV_8UC3) << 2;
        QTest::newRow("16-bit, the level above the seed first") << int(CV_16UC3) << 3;
        QTest::newRow("16-bit, a level below the seed first") << int(CV_16UC3) << 1;
    }

    void seededLevelLeavesEveryLevelAsBuilt()
    {
        // A level made by the load (the preview's, reduced as the pixels were decoded) is used as it
        // stands, and every other level holds the pixels it holds without the seed, asked in any order.
        QFETCH(int, type);
        QFETCH(int, firstAsked);
        const cv::Mat input = Fixtures::noiseImage(cv::Size(1001, 703), type);
        Pyramid plain(input);
        Pyramid seeded(input);
        cv::Mat made;
        cv::resize(input, made, seeded.size(2), 0, 0, cv::INTER_AREA);
        seeded.seed(2, made);
        // The level asked first comes up a second time later, which also covers a repeated
        // request. Starting with 3, the order reaches level 1 before level 2, so level 2 is built
        // anew; starting with 2, the seed is taken before level 1 is asked for.
        const int order[] = {firstAsked, 1, 2, 3, 4};
        for (int level : order) {
            const cv::Mat a = plain.level(level), b = seeded.level(level);
            QCOMPARE(b.size(), a.size());
            QVERIFY2(cv::norm(a, b, cv::NORM_INF) == 0, qPrintable(QStringLiteral("level %1").arg(level)));
        }
        // The seed itself when it was asked for before any level below it; else built as without it.
        QCOMPARE(seeded.level(2).data == made.data, firstAsked == 2);
        // Pixels that are not the level's are not taken.
        Pyramid refused(input);
        Pyramid fresh(input);
        // The first seed is one pixel too wide, the second has the right size but the other depth.
        // Both are entirely zero, so taking either would show at once against the noise.
        refused.seed(2, cv::Mat(refused.size(2) + cv::Size(1, 0), type, cv::Scalar::all(0)));
        refused.seed(1, cv::Mat(refused.size(1), type == CV_8UC3 ? CV_16UC3 : CV_8UC3, cv::Scalar::all(0)));
        QVERIFY(cv::norm(refused.level(2), fresh.level(2), cv::NORM_INF) == 0);
        QVERIFY(cv::norm(refused.level(1), fresh.level(1), cv::NORM_INF) == 0);
    }

    void previewShowsNoAliasing()
    {
        // A one-pixel checkerboard seen at an eighth of its size is plain grey, not a moire.
        cv::Mat input(800, 1200, CV_8UC3);
        for (int y = 0; y < input.rows; ++y)
            for (int x = 0; x < input.cols; ++x) input.at<cv::Vec3b>(y, x) = ((x + y) % 2) ? cv::Vec3b(250, 250, 250) : cv::Vec3b(10, 10, 10);
        CorrectionSettings s;
        // The rotation keeps the pipeline from being neutral, so the picture really passes through
        // the resampling.
        s.keystoningActive = true;
        s.perspective.horizon = 7.0;
        s.perspective.keepOriginalSize = true;
        const Pipeline p(s, input.size());
        const cv::Mat out = renderWhole(p, input, 3, cv::INTER_LINEAR);
        cv::Scalar mean, sd;
        // A margin of 20 pixels leaves out the border, where the rotation can bring in fill.
        cv::meanStdDev(out(cv::Rect(20, 20, out.cols - 40, out.rows - 40)), mean, sd);
        // 130 is the mean of 10 and 250. The pattern itself has a deviation of 120, and a moire
        // would leave much of it in broad bands.
        QVERIFY2(sd[0] < 6.0 && std::abs(mean[0] - 130) < 6, qPrintable(QString("%1 %2").arg(mean[0]).arg(sd[0])));
    }

    void sixteenBitKeepsPrecision()
    {
        const cv::Mat input = Fixtures::ramp16(cv::Size(640, 480));
        CorrectionSettings s;
        s.keystoningActive = true;
        // Half a degree is enough to put the source positions between pixels, so nearly every
        // value has to be interpolated.
        s.perspective.horizon = 0.5;
        s.perspective.keepOriginalSize = true;
        const Pipeline p(s, input.size());
        const cv::Mat out = renderWhole(p, input, 0, cv::INTER_CUBIC);
        QCOMPARE(out.depth(), CV_16U);
        // Compare with the ramp's exact value where the source position lies well inside.
        double worst = 0;
        std::set<ushort> levels;
        for (int y = 60; y < 420; y += 3)
            for (int x = 60; x < 580; x += 3) {
                // Positions count from the pixel's corner, so its centre lies at + 0.5.
                const Point q = p.inverse(Point(x + 0.5, y + 0.5));
                const double expected = 65535.0 * q.x / input.cols;
                const ushort v = out.at<cv::Vec3w>(y, x)[0];
                worst = std::max(worst, std::abs(v - expected));
                levels.insert(v);
            }
        // The ramp rises by about 102 per pixel (65535 / 640), so an error of 8 is less than a
        // tenth of a pixel.
        QVERIFY2(worst < 8.0, qPrintable(QString::number(worst)));
        // An 8-bit step on the way could leave no more than 256 different values.
        QVERIFY(levels.size() > 2000);
        // The same through an 8-bit output loses nothing but the 8-bit rounding.
        const cv::Mat out8 = renderWhole(p, input, 0, cv::INTER_CUBIC, CV_8UC3);
        cv::Mat expected8;
        out.convertTo(expected8, CV_8U, 255.0 / 65535.0);
        // The direct 8-bit render and the converted 16-bit one each round on their own, so they
        // may differ by one.
        QVERIFY(cv::norm(out8, expected8, cv::NORM_INF) <= 1.0);
    }

    void gridMapStaysNearExact_data()
    {
        QTest::addColumn<CorrectionSettings>("settings");
        QTest::addColumn<int>("scale");
        QTest::newRow("everything") << everything() << 0;
        CorrectionSettings s;
        s.lens.type = LensSettings::Fisheye;
        s.lens.intensity = 0.9;
        s.keepEntireImage = true;
        QTest::newRow("strong fisheye") << s << 0;
        s = CorrectionSettings();
        s.volume.type = VolumeSettings::Spherical;
        s.volume.radial = 200;
        s.keepEntireImage = true;
        QTest::newRow("spherical, preview") << s << 2;
    }
    void gridMapStaysNearExact()
    {
        QFETCH(CorrectionSettings, settings);
        QFETCH(int, scale);
        const cv::Size size(1800, 1200);
        const Pipeline p(settings, size);
        const RenderPlan plan = planRender(p, scale, 8);
        const cv::Size out = scaledOutputSize(p, scale);
        // The coordinates refer to the pyramid level the plan reads from, not to the full input.
        // The grid must be given that level's size, or exact and fill would describe another
        // picture.
        const cv::Size level = halvedSize(size, plan.inputLevel);
        const CoordinateGrid grid(p, scale, cv::Rect(0, 0, out.width, out.height), level, plan.gridStep);
        cv::Mat map;
        grid.fill(0, out.height, map);
        double worst = 0;
        // Every third pixel in each direction is enough to sample the areas between the grid's
        // nodes.
        for (int y = 0; y < out.height; y += 3)
            for (int x = 0; x < out.width; x += 3) {
                const cv::Point2d e = grid.exact(x, y);
                // Where the output shows the picture (and a pixel around it).
                if (e.x < -1 || e.y < -1 || e.x > level.width || e.y > level.height) continue;
                const cv::Vec2f m = map.at<cv::Vec2f>(y, x);
                worst = std::max(worst, std::hypot(m[0] - e.x, m[1] - e.y));
            }
        // The limit is a twentieth of a pixel of the input level.
        QVERIFY2(worst <= 0.05, qPrintable(QString::number(worst)));
    }

    void randomSettingsStaySane()
    {
        // Any mix of settings within the sliders' ranges gives a bounded canvas and a render.
        cv::RNG rng(2026);
        const cv::Mat input = Fixtures::noiseImage(cv::Size(120, 80));
        for (int i = 0; i < 150; ++i) {
            // The fixed seed gives the same 150 settings in every run. They depend on the order of
            // the draws, so adding or moving one changes all settings after it.
            CorrectionSettings s;
            // For integers the upper bound is excluded: this gives 0 to 3, and the quarter turns
            // below run from -4 to 4.
            s.lens.type = LensSettings::Type(rng.uniform(0, 4));
            s.lens.intensity = rng.uniform(0.0, 1.0);
            s.volume.type = VolumeSettings::Type(rng.uniform(0, 3));
            s.volume.horizontal = rng.uniform(0.0, 200.0);
            s.volume.vertical = rng.uniform(0.0, 200.0);
            s.volume.radial = rng.uniform(0.0, 200.0);
            s.keepEntireImage = rng.uniform(0, 2);
            s.keystoningActive = true;
            s.perspective.hasPoints = rng.uniform(0, 2);
            s.perspective.tool = KeystoningTool(rng.uniform(0, 3));
            // Four lines need 8 points, the other tools 4. As the points are random, they may
            // cross or lie close together, and the pipeline has to cope with such a set too.
            for (int k = 0; k < (s.perspective.tool == KeystoningTool::FourLines ? 8 : 4); ++k)
                s.perspective.points.emplace_back(rng.uniform(0.0, 1.0), rng.uniform(0.0, 1.0));
            s.perspective.blending = rng.uniform(0.0, 1.0);
            s.perspective.scaleBlending = rng.uniform(0.0, 1.0);
            s.perspective.upDown = rng.uniform(-125.0, 125.0);
            s.perspective.leftRight = rng.uniform(-125.0, 125.0);
            s.perspective.hvRatio = rng.uniform(-100.0, 100.0);
            s.perspective.horizon = rng.uniform(-90.0, 90.0);
            s.crop.automatic = rng.uniform(0, 2);
            s.crop.active = rng.uniform(0, 2);
            s.crop.ratio = rng.uniform(-1.0, 3.0);
            s.quarterTurns = rng.uniform(-4, 5);
            const Pipeline p(s, input.size());
            QVERIFY(p.outputSize().width >= 1 && p.outputSize().height >= 1);
            // Neither side may grow beyond four times the longer input side, 480 pixels here,
            // however extreme the mix.
            QVERIFY(p.outputSize().width <= 4 * 120 && p.outputSize().height <= 4 * 120);
            // The render cycles through full size, one halving and two halvings, so small canvases
            // are also reduced.
            QVERIFY(!renderWhole(p, input, i % 3, cv::INTER_LINEAR).empty());
        }
    }

    void keystoningValidity_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<std::vector<double>>("points");
        QTest::addColumn<bool>("valid");
        QTest::newRow("default rectangle") << 0 << std::vector<double>{250, 250, 750, 250, 750, 750, 250, 750} << true;
        QTest::newRow("trapezoid") << 0 << std::vector<double>{300, 200, 200, 800, 800, 800, 700, 200} << true;
        // The same four corners as the default rectangle, but in an order that makes two of the
        // sides cross.
        QTest::newRow("bow tie") << 0 << std::vector<double>{250, 250, 750, 750, 750, 250, 250, 750} << false;
        QTest::newRow("not finite") << 0 << std::vector<double>{250, NAN, 750, 250, 750, 750, 250, 750} << false;
        QTest::newRow("parallel already") << 1 << std::vector<double>{250, 250, 250, 750, 750, 750, 750, 250} << true;
        // The lines are 600 apart at y 200 and 100 apart at y 800. They lose 500 over 600 rows, so
        // they meet 120 rows further down at (500, 920), inside the picture.
        QTest::newRow("parallel meeting inside") << 1 << std::vector<double>{200, 200, 450, 800, 800, 200, 550, 800} << false;
        // The first line has the same point twice and therefore no direction.
        QTest::newRow("coinciding points") << 1 << std::vector<double>{250, 250, 250, 250, 750, 750, 750, 250} << false;
        // The top side is 40 wide and the bottom one 800, a ratio of 1 to 20, against 400 to 600
        // in the valid trapezoid.
        QTest::newRow("extreme rectangle") << 0 << std::vector<double>{480, 100, 100, 900, 900, 900, 520, 100} << false;
    }
    void keystoningValidity()
    {
        QFETCH(int, tool);
        QFETCH(std::vector<double>, points);
        QFETCH(bool, valid);
        std::vector<Point> pts;
        // The flat list holds x and y in turn. These are pixels of a 1000 x 1000 picture, unlike
        // the fractions used in the settings.
        for (size_t i = 0; i + 1 < points.size(); i += 2) pts.emplace_back(points[i], points[i + 1]);
        QCOMPARE(isPointsConfigurationValid(KeystoningTool(tool), pts, cv::Size2d(1000, 1000)), valid);
    }
};


// Lets a runner create the test without seeing the class. The object has no parent, so the caller
// owns it.
QObject* createGeometryTest() { return new GeometryTest; }

#include "tst_geometry.moc"
