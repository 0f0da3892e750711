// Perspective and horizon corrections in any order and at any pace, proved on saved files: a grid
// photographed with converging verticals and a known roll (made here) is corrected through the main
// window by the automation script scripts/geometryOrder.js, saved as JPEG, and the grid lines that
// each row's tools straighten are fitted in the saved file.

#include "programRun.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <optional>

namespace {

constexpr int kWidth = 1800, kHeight = 1200, kSpacing = 150;
constexpr double kTopScale = 0.8;
constexpr double kTolerance = 0.1; // degrees

// The photograph's geometry: the straight grid's plane to the picture, converging verticals (the top
// edge shrunk about the centre) and then the roll, counter-clockwise on screen by `roll` degrees.
cv::Matx33d photographHomography(double roll)
{
    const float w = kWidth, h = kHeight, inset = w * float(1.0 - kTopScale) / 2;
    const std::vector<cv::Point2f> from{{0, 0}, {w, 0}, {w, h}, {0, h}};
    const std::vector<cv::Point2f> to{{inset, 0}, {w - inset, 0}, {w, h}, {0, h}};
    const cv::Matx33d keystone(cv::getPerspectiveTransform(from, to));
    const double a = roll * CV_PI / 180, cx = w / 2.0, cy = h / 2.0;
    const cv::Matx33d turn(std::cos(a), std::sin(a), cx - cx * std::cos(a) - cy * std::sin(a), //
                           -std::sin(a), std::cos(a), cy + cx * std::sin(a) - cy * std::cos(a), //
                           0, 0, 1);
    return turn * keystone;
}

cv::Point2d project(const cv::Matx33d& m, const cv::Point2d& p)
{
    const cv::Vec3d q = m * cv::Vec3d(p.x, p.y, 1.0);
    return {q[0] / q[2], q[1] / q[2]};
}

// The grid, dark lines every kSpacing pixels of the plane, seen through the photograph's geometry;
// the plane reaches far enough beyond the frame that no corner of the picture is empty.
cv::Mat photograph(double roll)
{
    const int margin = 2 * kSpacing;
    cv::Mat grid(kHeight + 2 * margin, kWidth + 2 * margin, CV_8UC3, cv::Scalar(245, 245, 245));
    for (int x = 0; x < grid.cols; x += kSpacing)
        cv::line(grid, {x, 0}, {x, grid.rows - 1}, cv::Scalar(30, 30, 30), 3);
    for (int y = 0; y < grid.rows; y += kSpacing)
        cv::line(grid, {0, y}, {grid.cols - 1, y}, cv::Scalar(30, 30, 30), 3);
    const cv::Matx33d shift(1, 0, -margin, 0, 1, -margin, 0, 0, 1);
    cv::Mat picture;
    cv::warpPerspective(grid, picture, cv::Mat(photographHomography(roll) * shift), cv::Size(kWidth, kHeight),
                        cv::INTER_LINEAR);
    return picture;
}

// The darkness-weighted centre of the thin dark run nearest to guess in one column; none where the
// column crosses another line, the empty area outside the picture, or nothing.
std::optional<double> thinRunCentre(const cv::Mat& gray, int column, double guess)
{
    const int window = 4, thin = 10;
    auto dark = [&](int y) { return y >= 0 && y < gray.rows && gray.at<uchar>(y, column) < 128; };
    int nearest = -1;
    for (int d = 0; d <= window && nearest < 0; ++d) {
        if (dark(int(guess) - d))
            nearest = int(guess) - d;
        else if (dark(int(guess) + d))
            nearest = int(guess) + d;
    }
    if (nearest < 0)
        return std::nullopt;
    int top = nearest, bottom = nearest;
    while (dark(top - 1) && nearest - top < thin)
        --top;
    while (dark(bottom + 1) && bottom - nearest < thin)
        ++bottom;
    if (bottom - top + 1 > thin)
        return std::nullopt;
    double weight = 0, sum = 0;
    for (int y = std::max(0, top - 2); y <= std::min(gray.rows - 1, bottom + 2); ++y) {
        const double darkness = std::max(0.0, 200.0 - gray.at<uchar>(y, column));
        weight += darkness;
        sum += darkness * (y + 0.5);
    }
    return sum / weight;
}

// The tilt in degrees from the axis of every long dark line near that axis (horizontal lines, or
// vertical ones on the transposed picture): each line is followed outwards from a seed column by the
// centre of its thin cross-section, stepping over crossings, and fitted by least squares.
std::vector<double> lineTilts(const cv::Mat& picture, bool horizontal)
{
    cv::Mat gray;
    cv::cvtColor(picture, gray, cv::COLOR_BGR2GRAY);
    if (!horizontal)
        cv::transpose(gray, gray);
    int seed = gray.cols / 2;
    double fewest = 2;
    for (int x = gray.cols * 2 / 5; x < gray.cols * 3 / 5; ++x) {
        const double share = cv::mean(gray.col(x) < 128)[0] / 255.0;
        if (share < fewest) {
            fewest = share;
            seed = x;
        }
    }
    std::vector<double> tilts;
    for (int y = 0; y < gray.rows; ++y) {
        const std::optional<double> start = thinRunCentre(gray, seed, y);
        if (!start || *start < y)
            continue;
        y = int(*start) + 6;
        std::vector<cv::Point2d> samples{{seed + 0.5, *start}};
        double first = gray.cols, last = 0;
        for (int direction : {-1, 1}) {
            double slope = 0, lastY = *start;
            int misses = 0;
            for (int x = seed + direction * 2; x >= 0 && x < gray.cols; x += direction * 2) {
                const double predicted = std::abs(x - seed) < 60 ? lastY : *start + slope * (x - seed);
                const std::optional<double> centre = thinRunCentre(gray, x, predicted);
                if (!centre) {
                    if (++misses > 15)
                        break;
                    continue;
                }
                misses = 0;
                lastY = *centre;
                samples.emplace_back(x + 0.5, *centre);
                first = std::min(first, double(x));
                last = std::max(last, double(x));
                if (std::abs(x - seed) >= 40)
                    slope = (*centre - *start) / (x - seed);
            }
        }
        if (last - first < 0.4 * gray.cols)
            continue;
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const cv::Point2d& p : samples) {
            sx += p.x;
            sy += p.y;
            sxx += p.x * p.x;
            sxy += p.x * p.y;
        }
        const double n = double(samples.size());
        tilts.push_back(std::atan((n * sxy - sx * sy) / (n * sxx - sx * sx)) * 180 / CV_PI);
    }
    return tilts;
}

// What a row's tools straighten in its saved file: all lines of a family, or (a level line laid on
// one line of a converging family) the straightest of them.
enum Check { AllHorizontal = 1, AllVertical = 2, OneHorizontal = 4, OneVertical = 8 };

enum Tool { Rect, HorizontalLines, VerticalLines, EightPoints, HorizonH, HorizonV, RotateRight };

struct Row
{
    const char* name;
    double roll;
    bool single; // the single view; otherwise before and after side by side
    bool fast;   // everything before the engine's next answer
    QVector<Tool> tools;
    int checks;
    bool preview = false; // Preview before Apply on the single view
};

QString toolName(Tool tool)
{
    static const char* const names[] = {"rect", "horizontalLines", "verticalLines", "eightPoints", "horizonH", "horizonV"};
    return QLatin1String(names[tool]);
}

// A point of the grid's plane where the user puts a handle, in the pixels of the view it is placed on:
// the photograph, turned clockwise by a quarter when the picture was rotated.
QJsonArray handle(const cv::Matx33d& geometry, bool rotated, double x, double y)
{
    cv::Point2d p = project(geometry, {x, y});
    if (rotated)
        p = {kHeight - p.y, p.x};
    return QJsonArray{int(std::lround(p.x)), int(std::lround(p.y))};
}

QJsonObject toolPoints(Tool tool, const cv::Matx33d& g, bool rotated)
{
    // The rectangle the perspective tools are laid on, in the plane.
    const double left = 150, right = 1650, top = 150, bottom = 1050;
    auto at = [&](double x, double y) { return handle(g, rotated, x, y); };
    switch (tool) {
    case Rect:
        // A quarter turn to the right brings the rectangle's lower left corner to the upper left.
        if (rotated)
            return {{"LeftTop", at(left, bottom)}, {"LeftBottom", at(right, bottom)}, {"RightBottom", at(right, top)},
                    {"RightTop", at(left, top)}};
        Q_FALLTHROUGH();
    case HorizontalLines:
    case VerticalLines:
        return {{"LeftTop", at(left, top)}, {"LeftBottom", at(left, bottom)}, {"RightBottom", at(right, bottom)},
                {"RightTop", at(right, top)}};
    case EightPoints: {
        auto along = [](double a, double b, double t) { return a + (b - a) * t; };
        return {{"8PointsLeftTop", at(left, along(top, bottom, 0.2))},
                {"8PointsLeftBottom", at(left, along(top, bottom, 0.8))},
                {"8PointsRightTop", at(right, along(top, bottom, 0.2))},
                {"8PointsRightBottom", at(right, along(top, bottom, 0.8))},
                {"8PointsTopLeft", at(along(left, right, 0.2), top)},
                {"8PointsTopRight", at(along(left, right, 0.8), top)},
                {"8PointsBottomLeft", at(along(left, right, 0.2), bottom)},
                {"8PointsBottomRight", at(along(left, right, 0.8), bottom)}};
    }
    case HorizonH:
        // On a rotated picture the level line lies on the photograph's middle vertical, which the
        // quarter turn lays down; otherwise on its middle horizontal.
        if (rotated)
            return {{"LeftTop", at(900, 1000)}, {"RightTop", at(900, 200)}};
        return {{"LeftTop", at(300, 600)}, {"RightTop", at(1500, 600)}};
    case HorizonV:
        return {{"LeftTop", at(900, 200)}, {"RightTop", at(900, 1000)}};
    default:
        return {};
    }
}

const QVector<Row>& rows()
{
    static const QVector<Row> table{
        {"rectangle", 3.5, false, false, {Rect}, AllHorizontal | AllVertical},
        {"horizontal lines, fast", 1.5, false, true, {HorizontalLines}, AllHorizontal},
        {"vertical lines", 3.5, false, false, {VerticalLines}, AllVertical},
        {"eight points, fast", 1.5, false, true, {EightPoints}, AllHorizontal | AllVertical},
        {"horizontal level", 1.5, false, false, {HorizonH}, AllHorizontal},
        {"vertical level, fast", 3.5, false, true, {HorizonV}, AllHorizontal | OneVertical},
        {"horizontal level, single view, fast", 3.5, true, true, {HorizonH}, AllHorizontal},
        {"horizontal level, single view, Preview, fast", 3.5, true, true, {HorizonH}, AllHorizontal, true},
        {"vertical level, single view", 1.5, true, false, {HorizonV}, AllHorizontal | OneVertical},
        {"horizon then rectangle 1.5", 1.5, false, false, {HorizonH, Rect}, AllHorizontal | AllVertical},
        {"horizon then rectangle 1.5, fast", 1.5, false, true, {HorizonH, Rect}, AllHorizontal | AllVertical},
        {"horizon then rectangle 3.5", 3.5, false, false, {HorizonH, Rect}, AllHorizontal | AllVertical},
        {"rectangle then horizon 1.5", 1.5, false, false, {Rect, HorizonH}, AllHorizontal | AllVertical},
        {"rectangle then horizon 3.5, fast", 3.5, false, true, {Rect, HorizonH}, AllHorizontal | AllVertical},
        {"horizon, quarter turn, rectangle 1.5", 1.5, false, false, {HorizonH, RotateRight, Rect},
         AllHorizontal | AllVertical},
        {"rectangle, quarter turn, horizon 3.5", 3.5, false, false, {Rect, RotateRight, HorizonH},
         OneHorizontal | AllVertical},
    };
    return table;
}

QString savedName(int row)
{
    return QStringLiteral("row%1.jpg").arg(row);
}

} // namespace

class TestGeometryOrder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void savedFileIsStraight_data();
    void savedFileIsStraight();

private:
    QTemporaryDir m_dir;
};

void TestGeometryOrder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QJsonArray scriptRows;
    for (int i = 0; i < rows().size(); ++i) {
        const Row& row = rows()[i];
        const QString photo = m_dir.filePath(QStringLiteral("grid%1.jpg").arg(row.roll * 10));
        if (!QFile::exists(photo))
            QVERIFY(cv::imwrite(photo.toStdString(), photograph(row.roll), {cv::IMWRITE_JPEG_QUALITY, 95}));
        const cv::Matx33d geometry = photographHomography(row.roll);
        QJsonArray steps;
        bool rotated = false;
        for (Tool tool : row.tools) {
            if (tool == RotateRight) {
                rotated = true;
                steps.append(QJsonObject{{"rotate", true}});
                continue;
            }
            steps.append(QJsonObject{{"tool", toolName(tool)},
                                     {"points", toolPoints(tool, geometry, rotated)},
                                     {"preview", row.preview}});
        }
        scriptRows.append(QJsonObject{{"name", QString::fromLatin1(row.name)},
                                      {"photo", photo},
                                      {"view", row.single ? "single" : "double"},
                                      {"fast", row.fast},
                                      {"steps", steps},
                                      {"saved", m_dir.filePath(savedName(i))}});
    }
    QByteArray script = "var testDir = " + QJsonDocument(QJsonArray{m_dir.path()}).toJson(QJsonDocument::Compact)
        + "[0];\nvar rows = " + QJsonDocument(scriptRows).toJson(QJsonDocument::Compact) + ";\n";
    script += readFile(qEnvironmentVariable("ZYX_TEST_SOURCE_DIR")
                       + QStringLiteral("/modules/akStandalone/tests/scripts/geometryOrder.js"));
    QProcess program;
    // Most of the test's limit: the one run holds every row.
    const QByteArray report =
        runScript(m_dir, QStringLiteral("geometryOrder"), script, program, functionLimitMs(600000) * 3 / 4);
    qInfo("%s", report.constData());
    QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
    if (qEnvironmentVariableIsSet("ZYX_KEEP_SESSION")) {
        m_dir.setAutoRemove(false);
        qInfo("kept in %s", qPrintable(m_dir.path()));
    }
}

void TestGeometryOrder::savedFileIsStraight_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < rows().size(); ++i)
        QTest::newRow(rows()[i].name) << i;
}

void TestGeometryOrder::savedFileIsStraight()
{
    QFETCH(int, row);
    const cv::Mat saved = cv::imread(m_dir.filePath(savedName(row)).toStdString(), cv::IMREAD_COLOR);
    QVERIFY(!saved.empty());
    const int checks = rows()[row].checks;
    QString figures;
    for (bool horizontal : {true, false}) {
        const int all = horizontal ? AllHorizontal : AllVertical;
        const int one = horizontal ? OneHorizontal : OneVertical;
        if (!(checks & (all | one)))
            continue;
        const std::vector<double> tilts = lineTilts(saved, horizontal);
        QVERIFY2(tilts.size() >= 3, horizontal ? "few horizontal lines found" : "few vertical lines found");
        double worst = 0, best = 90;
        for (double tilt : tilts) {
            worst = std::max(worst, std::abs(tilt));
            best = std::min(best, std::abs(tilt));
        }
        const double residual = (checks & all) ? worst : best;
        figures += QStringLiteral("%1 %2 lines: %3 degrees; ")
                       .arg((checks & all) ? "all" : "the straightest of the", horizontal ? "horizontal" : "vertical")
                       .arg(residual, 0, 'f', 3);
        QVERIFY2(residual <= kTolerance, qPrintable(figures));
    }
    qInfo("%s: %s", rows()[row].name, qPrintable(figures));
}

QTEST_GUILESS_MAIN(TestGeometryOrder)
#include "tst_geometryOrder.moc"
