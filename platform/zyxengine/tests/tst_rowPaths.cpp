// Every path of the row kernels this processor runs gives the portable path's bytes: otherwise one
// photograph saves differently on two machines. 8- and 16-bit, with and without alpha, bicubic and
// bilinear, from a single pixel to the widest picture, with map values on the edges, at rounding ties,
// far away, infinite and not a number.
#include "geometry/RowKernels.h"

#include <QtTest>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

using namespace Zyx::Geometry;

namespace {

// Noise over the whole range of the depth: the largest sums, the finest roundings.
cv::Mat fullRangeNoise(cv::Size size, int type)
{
    cv::Mat img(size, type);
    cv::RNG rng(4001);
    rng.fill(img, cv::RNG::UNIFORM, cv::Scalar::all(0), cv::Scalar::all(CV_MAT_DEPTH(type) == CV_16U ? 65536.0 : 256.0));
    return img;
}

// Rows of map values over a w x h picture, n to a row.
std::vector<std::vector<cv::Vec2f>> mapRows(int w, int h, int n)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float specials[] = {-0.5f, std::nextafter(-0.5f, -1.0f), w - 0.5f, std::nextafter(w - 0.5f, float(w)), h - 0.5f,
                              std::nextafter(h - 0.5f, float(h)), 0.0f, -0.0f, FLT_TRUE_MIN, -1e5f, 3e9f, FLT_MAX, inf,
                              -inf, std::numeric_limits<float>::quiet_NaN()};
    const int kSpecials = sizeof(specials) / sizeof(specials[0]);
    cv::RNG rng(103);
    std::vector<std::vector<cv::Vec2f>> rows(7, std::vector<cv::Vec2f>(size_t(n)));
    for (int i = 0; i < n; ++i) {
        const float a = specials[i % kSpecials], b = specials[(i / kSpecials) % kSpecials];
        // Anywhere on the picture and a little beyond.
        rows[0][i] = cv::Vec2f(rng.uniform(-3.0f, w + 2.0f), rng.uniform(-3.0f, h + 2.0f));
        rows[1][i] = cv::Vec2f(a, rng.uniform(-0.5f, h - 0.5f));
        rows[2][i] = cv::Vec2f(rng.uniform(-0.5f, w - 0.5f), a);
        rows[3][i] = cv::Vec2f(a, b);
        // A correction's map: smooth, slightly slanted, sweeping the whole width.
        const float t = n > 1 ? float(i) / float(n - 1) : 0.5f;
        rows[4][i] = cv::Vec2f(-0.4f + t * (w - 0.2f), 0.2f + t * 0.37f * (h - 1) + 0.01f * std::sin(float(i)));
        // Halfway between two of the 32 steps the map is rounded to: ties, to even.
        rows[5][i] = cv::Vec2f((rng.uniform(0, std::max(1, 32 * w - 32)) + 0.5f) / 32.0f,
                               (rng.uniform(0, std::max(1, 32 * h - 32)) + 0.5f) / 32.0f);
        // Within four pixels of the right and bottom edges, where the vector path hands pixels on.
        rows[6][i] = cv::Vec2f(w - 0.5f - rng.uniform(0.0f, 4.0f), h - 0.5f - rng.uniform(0.0f, 4.0f));
    }
    return rows;
}

} // namespace

class RowPathsTest : public QObject {
    Q_OBJECT

private slots:
    void everyPathGivesTheSameBytes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("taps");
        auto typeName = [](int type) {
            return CV_MAT_DEPTH(type) == CV_8U ? (CV_MAT_CN(type) == 3 ? "8-bit RGB" : "8-bit RGBA")
                                               : (CV_MAT_CN(type) == 3 ? "16-bit RGB" : "16-bit RGBA");
        };
        for (const int taps : {4, 2})
            for (const int type : {CV_8UC3, CV_8UC4, CV_16UC3, CV_16UC4})
                for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(5, 4), QSize(7, 5), QSize(37, 23), QSize(65535, 4)})
                    QTest::addRow("%s %s %dx%d", taps == 4 ? "bicubic" : "bilinear", typeName(type), size.width(), size.height())
                        << type << size << taps;
    }
    void everyPathGivesTheSameBytes()
    {
        QFETCH(int, type);
        QFETCH(QSize, size);
        QFETCH(int, taps);
        QVERIFY(rowKernelSupports(type));
        const std::vector<RowPath> paths = rowPathsHere();
        QCOMPARE(paths.front(), RowPath::Portable);
        QVERIFY(std::find(paths.begin(), paths.end(), activeRowPath()) != paths.end());

        // In a buffer of the picture's exact size, so that a sanitizer build sees a read past its end.
        const cv::Mat noise = fullRangeNoise(cv::Size(size.width(), size.height()), type);
        std::vector<uchar> pixels(noise.total() * noise.elemSize());
        const cv::Mat src(noise.size(), type, pixels.data());
        noise.copyTo(src);
        const size_t pixelBytes = src.elemSize();
        const int n = std::max(size.width(), 4001);
        const std::vector<std::vector<cv::Vec2f>> rows = mapRows(src.cols, src.rows, n);

        // Each path's rows, each row shorter than the last by one pixel so that every remainder of a
        // block of eight is met, in destinations of their exact length.
        std::vector<std::vector<std::vector<uchar>>> out(paths.size());
        for (size_t p = 0; p < paths.size(); ++p)
            for (size_t r = 0; r < rows.size(); ++r) {
                const int length = n - int(r);
                std::vector<uchar> dst(size_t(length) * pixelBytes, 0x5A);
                resampleRow(paths[p], taps, src, rows[r].data(), length, dst.data());
                out[p].push_back(std::move(dst));
            }
        for (size_t p = 1; p < paths.size(); ++p) {
            size_t differing = 0, values = 0, largest = 0;
            for (size_t r = 0; r < rows.size(); ++r) {
                const std::vector<uchar>& a = out[0][r];
                const std::vector<uchar>& b = out[p][r];
                if (CV_MAT_DEPTH(type) == CV_8U) {
                    for (size_t i = 0; i < a.size(); ++i)
                        if (a[i] != b[i]) ++differing, largest = std::max<size_t>(largest, size_t(std::abs(a[i] - b[i])));
                    values += a.size();
                } else {
                    const uint16_t* a16 = reinterpret_cast<const uint16_t*>(a.data());
                    const uint16_t* b16 = reinterpret_cast<const uint16_t*>(b.data());
                    for (size_t i = 0; i < a.size() / 2; ++i)
                        if (a16[i] != b16[i]) ++differing, largest = std::max<size_t>(largest, size_t(std::abs(a16[i] - b16[i])));
                    values += a.size() / 2;
                }
            }
            QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 against portable: %2 of %3 values differ, by up to %4")
                                                    .arg(QLatin1String(rowPathName(paths[p])))
                                                    .arg(differing)
                                                    .arg(values)
                                                    .arg(largest)));
        }
    }
};

QObject* createRowPathsTest() { return new RowPathsTest; }

#include "tst_rowPaths.moc"
