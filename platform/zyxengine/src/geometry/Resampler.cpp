#include "Resampler.h"

#include "RowKernels.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cmath>

namespace Zyx {
namespace Geometry {

namespace {

#if defined(__SANITIZE_THREAD__)
// OpenCV hands its loops to TBB threads through synchronisation ThreadSanitizer cannot see (TBB is not
// instrumented): a ThreadSanitizer build renders on the calling thread, so every report left is ours.
// Set where rendering lives, so it holds also where the engine was never started.
const bool g_openCVSerial = [] {
    cv::setNumThreads(1);
    return true;
}();
#endif
constexpr double kFarIndex = -1.0e5;
// A strip wider than this is rendered in tiles of kTileColumns: below it the strip's map (16 rows of 8
// bytes a pixel, half a megabyte at this width) stays in the core's cache whole, and previews and tiles
// of the view keep their one pass over each row. The tile width is a multiple of every grid step
// (planRender's are 2 to 16).
constexpr int kTiledFrom = 4096;
constexpr int kTileColumns = 512;

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

double depthMax(int depth)
{
    switch (depth) {
    case CV_8U: return 255.0;
    case CV_16U: return 65535.0;
    default: return 1.0;
    }
}

// Clears the pixels whose map value lies outside the source (transparent with alpha, else black).
void clearOutside(const cv::Mat& map, cv::Size src, cv::Mat& dst)
{
    const float xMax = float(src.width) - 0.5f, yMax = float(src.height) - 0.5f;
    const size_t es = dst.elemSize();
    for (int y = 0; y < map.rows; ++y) {
        const cv::Vec2f* m = map.ptr<cv::Vec2f>(y);
        uchar* d = dst.ptr(y);
        for (int x = 0; x < map.cols; ++x) {
            const float u = m[x][0], v = m[x][1];
            if (!(u >= -0.5f && v >= -0.5f && u <= xMax && v <= yMax)) std::memset(d + x * es, 0, es);
        }
    }
}
} // namespace

cv::Size scaledOutputSize(const Pipeline& p, int n) { return halvedSize(p.outputSize(), n); }

cv::Rect scaleDownRect(const Pipeline& p, int n, const cv::Rect& r)
{
    const cv::Size full = p.outputSize(), sn = scaledOutputSize(p, n);
    const double fx = double(sn.width) / full.width, fy = double(sn.height) / full.height;
    const int x0 = std::max(0, int(std::floor(r.x * fx + 1e-9)));
    const int y0 = std::max(0, int(std::floor(r.y * fy + 1e-9)));
    const int x1 = std::min(sn.width, int(std::ceil((r.x + r.width) * fx - 1e-9)));
    const int y1 = std::min(sn.height, int(std::ceil((r.y + r.height) * fy - 1e-9)));
    if (x1 <= x0 || y1 <= y0) return cv::Rect();
    return cv::Rect(x0, y0, x1 - x0, y1 - y0);
}

void convertPixels(const cv::Mat& src, cv::Mat& dst)
{
    cv::Mat s = src;
    const int sc = src.channels(), dc = dst.channels();
    if (sc != dc) {
        cv::Mat t;
        if (sc == 1) cv::cvtColor(src, t, dc == 4 ? cv::COLOR_GRAY2RGBA : cv::COLOR_GRAY2RGB);
        else if (sc == 3 && dc == 4) cv::cvtColor(src, t, cv::COLOR_RGB2RGBA);
        else if (sc == 4 && dc == 3) cv::cvtColor(src, t, cv::COLOR_RGBA2RGB);
        else CV_Error(cv::Error::StsBadArg, "unsupported channel conversion");
        s = t;
    }
    if (s.depth() == dst.depth()) {
        s.copyTo(dst);
    } else {
        const double k = depthMax(dst.depth()) / depthMax(s.depth());
        s.convertTo(dst, dst.depth(), k);
    }
}

CoordinateGrid::CoordinateGrid(const Pipeline& p, int n, const cv::Rect& rect, cv::Size level, int grid)
    : m_p(p), m_rect(rect), m_step(grid)
{
    const cv::Size full = p.outputSize(), sn = scaledOutputSize(p, n);
    m_fx = double(full.width) / sn.width;
    m_fy = double(full.height) / sn.height;
    m_sx = double(level.width) / p.inputSize().width;
    m_sy = double(level.height) / p.inputSize().height;
    m_gx0 = floorDiv(rect.x, grid);
    m_gy0 = floorDiv(rect.y, grid);
    m_cols = floorDiv(rect.x + rect.width - 1, grid) - m_gx0 + 2;
    m_rows = floorDiv(rect.y + rect.height - 1, grid) - m_gy0 + 2;
}

cv::Point2d CoordinateGrid::exact(int x, int y) const
{
    const Point q = m_p.inverse(Point((x + 0.5) * m_fx, (y + 0.5) * m_fy));
    if (isFar(q)) return cv::Point2d(kFarIndex, kFarIndex);
    return cv::Point2d(q.x * m_sx - 0.5, q.y * m_sy - 0.5);
}

void CoordinateGrid::fill(int y0, int y1, cv::Mat& map) const { fill(y0, y1, 0, m_rect.width, map); }

void CoordinateGrid::fill(int y0, int y1, int x0, int x1, cv::Mat& map) const
{
    map.create(y1 - y0, x1 - x0, CV_32FC2);
    const double inv = 1.0 / m_step;
    const int xBegin = m_rect.x + x0, xEnd = m_rect.x + x1;
    // Only the node rows these rows need, and of them the columns these columns need: a fine grid over
    // a whole large output would cost more memory than the output itself.
    const int jFirst = floorDiv(m_rect.y + y0, m_step) - m_gy0;
    const int jLast = std::min(m_rows - 1, floorDiv(m_rect.y + y1 - 1, m_step) - m_gy0 + 1);
    const int iFirst = floorDiv(xBegin, m_step) - m_gx0;
    const int iLast = std::min(m_cols - 1, floorDiv(xEnd - 1, m_step) - m_gx0 + 1);
    const int cols = iLast - iFirst + 1;
    std::vector<cv::Point2d> nodes(size_t(jLast - jFirst + 1) * cols);
    for (int j = jFirst; j <= jLast; ++j)
        for (int i = iFirst; i <= iLast; ++i)
            nodes[size_t(j - jFirst) * cols + (i - iFirst)] = exact((m_gx0 + i) * m_step, (m_gy0 + j) * m_step);
    std::vector<cv::Point2d> row(cols);
    for (int y = y0; y < y1; ++y) {
        const int Y = m_rect.y + y;
        const int g = floorDiv(Y, m_step);
        const int j = g - m_gy0 - jFirst;
        const double ty = (Y - g * m_step) * inv;
        const cv::Point2d* a = &nodes[size_t(j) * cols];
        const cv::Point2d* b = &nodes[size_t(j + 1) * cols];
        for (int i = 0; i < cols; ++i) row[i] = a[i] + (b[i] - a[i]) * ty;
        float* out = map.ptr<float>(y - y0);
        // Within a cell the map is linear in x: walk it in steps.
        for (int i = 0; i + 1 < cols; ++i) {
            const int cellX = (m_gx0 + iFirst + i) * m_step;
            const int from = std::max(cellX, xBegin), to = std::min(cellX + m_step, xEnd);
            if (from >= to) continue;
            const double dx = (row[i + 1].x - row[i].x) * inv, dy = (row[i + 1].y - row[i].y) * inv;
            double u = row[i].x + dx * (from - cellX), v = row[i].y + dy * (from - cellX);
            float* o = out + 2 * (from - xBegin);
            for (int x = from; x < to; ++x, o += 2, u += dx, v += dy) {
                o[0] = float(u);
                o[1] = float(v);
            }
        }
    }
}

RenderPlan planRender(const Pipeline& p, int n, int maxLevel, double tolerance)
{
    RenderPlan plan;
    const cv::Size sn = scaledOutputSize(p, n);
    const cv::Size in = p.inputSize();
    // Local scale in full-resolution input pixels per output pixel, sampled over the frame.
    {
        CoordinateGrid probe(p, n, cv::Rect(0, 0, 1, 1), in, 1);
        double s = 1e300;
        const int k = 32;
        for (int j = 0; j <= k; ++j)
            for (int i = 0; i <= k; ++i) {
                const int x = std::min(sn.width - 2, i * sn.width / k), y = std::min(sn.height - 2, j * sn.height / k);
                if (x < 0 || y < 0) continue;
                const cv::Point2d a = probe.exact(x, y), bx = probe.exact(x + 1, y), by = probe.exact(x, y + 1);
                if (a.x <= kFarIndex / 2 || bx.x <= kFarIndex / 2 || by.x <= kFarIndex / 2) continue;
                // Only where the output shows the picture.
                if (a.x < -0.5 || a.y < -0.5 || a.x > in.width - 0.5 || a.y > in.height - 0.5) continue;
                s = std::min({s, cv::norm(bx - a), cv::norm(by - a)});
            }
        if (s < 1e300 && s >= 1.0) plan.inputLevel = std::min(maxLevel, int(std::floor(std::log2(s) + 1e-6)));
    }
    // Grid step: the coarsest whose interpolation stays within tolerance at cell centres.
    const cv::Size level = halvedSize(in, plan.inputLevel);
    const double margin = 2.0;
    auto showsPicture = [&level, margin](const cv::Point2d& c) {
        return c.x >= -margin && c.y >= -margin && c.x <= level.width + margin && c.y <= level.height + margin;
    };
    for (int g = 16; g >= 2; g /= 2) {
        plan.gridStep = g;
        CoordinateGrid grid(p, n, cv::Rect(0, 0, 1, 1), level, g);
        double worst = 0;
        const int k = 24;
        for (int j = 0; j < k && worst <= tolerance; ++j)
            for (int i = 0; i < k; ++i) {
                const int x0 = (i * (sn.width / g) / k) * g, y0 = (j * (sn.height / g) / k) * g;
                const cv::Point2d c00 = grid.exact(x0, y0), c10 = grid.exact(x0 + g, y0);
                const cv::Point2d c01 = grid.exact(x0, y0 + g), c11 = grid.exact(x0 + g, y0 + g);
                if (std::min({c00.x, c10.x, c01.x, c11.x}) <= kFarIndex / 2) continue;
                const cv::Point2d mid = grid.exact(x0 + g / 2, y0 + g / 2);
                if (mid.x <= kFarIndex / 2) continue;
                // Only where the output shows the picture: empty canvas may bend as it likes.
                const cv::Point2d cs[5] = {c00, c10, c01, c11, mid};
                if (std::none_of(cs, cs + 5, showsPicture)) continue;
                // In output pixels where the level is minified: an error within a sample's footprint
                // does not show, while a magnified region keeps the level's own tolerance.
                const double footprint = 0.5 * (cv::norm(c10 - c00) + cv::norm(c01 - c00)) / g;
                worst = std::max(worst, cv::norm((c00 + c10 + c01 + c11) * 0.25 - mid) / std::max(1.0, footprint));
                if (worst > tolerance) break;
            }
        if (worst <= tolerance) break;
    }
    return plan;
}

bool render(const Pipeline& p, Pyramid& pyramid, int n, const cv::Rect& rect, cv::Mat& dst, const RenderOptions& o)
{
    const cv::Size sn = scaledOutputSize(p, n);
    if (rect.empty() || (rect & cv::Rect(0, 0, sn.width, sn.height)) != rect || dst.size() != rect.size()) return false;
    n = std::max(0, n);
    // Neutral corrections: the input itself, or its plain area-averaged reduction.
    if (p.isIdentity() && n <= pyramid.maxLevel() && pyramid.size(n) == sn) {
        convertPixels(pyramid.level(n)(rect), dst);
        return true;
    }
    const int turns = p.pureQuarterTurns();
    if (turns > 0 && n <= pyramid.maxLevel()) {
        const QuarterTurnStage t(pyramid.size(n), turns);
        if (t.outputSize == sn) {
            const Point a = t.inverse(Point(rect.x, rect.y)), b = t.inverse(Point(rect.x + rect.width, rect.y + rect.height));
            const cv::Rect src(cv::Point(int(std::lround(std::min(a.x, b.x))), int(std::lround(std::min(a.y, b.y)))),
                               cv::Point(int(std::lround(std::max(a.x, b.x))), int(std::lround(std::max(a.y, b.y)))));
            cv::Mat turned;
            const int code = turns == 1 ? cv::ROTATE_90_CLOCKWISE : turns == 2 ? cv::ROTATE_180 : cv::ROTATE_90_COUNTERCLOCKWISE;
            cv::rotate(pyramid.level(n)(src), turned, code);
            convertPixels(turned, dst);
            return true;
        }
    }
    const RenderPlan plan = o.plan ? *o.plan : planRender(p, n, pyramid.maxLevel());
    const cv::Mat src = pyramid.level(plan.inputLevel);
    const CoordinateGrid grid(p, n, rect, src.size(), plan.gridStep);
    const bool direct = src.type() == dst.type();
    const int interp = o.interpolation;
    std::atomic<bool> stopped(false);

    const float xMax = float(src.cols) - 0.5f, yMax = float(src.rows) - 0.5f;
    auto inside = [xMax, yMax](const cv::Vec2f& m) { return m[0] >= -0.5f && m[1] >= -0.5f && m[0] <= xMax && m[1] <= yMax; };
    // Saves (bicubic) and previews and tiles (bilinear) go through our own rows, which give remap's
    // pixels faster; other pixel formats through remap.
    using Row = void (*)(const cv::Mat&, const cv::Vec2f*, int, uchar*);
    const Row ownRow = !direct || !rowKernelSupports(src.type()) ? nullptr
                : interp == cv::INTER_CUBIC                  ? cubicRow
                : interp == cv::INTER_LINEAR                 ? linearRow
                                                             : nullptr;
    // Resamples one row of a strip over the span of pixels that show the picture; the rest is cleared.
    auto row = [&](const cv::Mat& map, int r, cv::Mat& out) {
        const cv::Vec2f* m = map.ptr<cv::Vec2f>(r);
        if (ownRow) {
            ownRow(src, m, map.cols, out.ptr(r));
            return;
        }
        int x0 = 0, x1 = map.cols - 1;
        while (x0 <= x1 && !inside(m[x0])) ++x0;
        while (x1 >= x0 && !inside(m[x1])) --x1;
        cv::Mat dstRow = out.row(r);
        if (x0 > x1) { dstRow.setTo(cv::Scalar::all(0)); return; }
        if (x0 > 0) dstRow.colRange(0, x0).setTo(cv::Scalar::all(0));
        if (x1 + 1 < map.cols) dstRow.colRange(x1 + 1, map.cols).setTo(cv::Scalar::all(0));
        const cv::Mat mapSpan = map.row(r).colRange(x0, x1 + 1);
        cv::Mat span = dstRow.colRange(x0, x1 + 1);
        if (direct) {
            cv::remap(src, span, mapSpan, cv::noArray(), interp, cv::BORDER_REPLICATE);
        } else {
            cv::Mat tmp;
            cv::remap(src, tmp, mapSpan, cv::noArray(), interp, cv::BORDER_REPLICATE);
            convertPixels(tmp, span);
        }
        for (int x = x0; x <= x1; ++x)
            if (!inside(m[x])) { clearOutside(mapSpan, src.size(), span); break; }
    };
    auto strip = [&](int y0, int y1, bool parallelInside) {
        cv::Mat map;
        cv::Mat out = dst.rowRange(y0, y1);
        if (parallelInside) {
            map.create(y1 - y0, rect.width, CV_32FC2);
            cv::parallel_for_(cv::Range(y0, y1), [&](const cv::Range& r) {
                cv::Mat part = map.rowRange(r.start - y0, r.end - y0);
                grid.fill(r.start, r.end, part);
                for (int y = r.start; y < r.end; ++y) row(map, y - y0, out);
            }, 8);
        } else if (ownRow && rect.width > kTiledFrom && kTileColumns % grid.step() == 0) {
            // In tiles of the strip's rows and 512 columns: the map of a whole strip of a wide picture
            // (1.5 MB at 12,000 pixels) is written and read back beyond the core's own cache, a
            // tile's stays in it, and the source pixels a tile reads lie close together.
            // Tiles start on grid lines, so that each map value is the one the whole strip gives.
            const size_t pixel = out.elemSize();
            for (int x0 = 0; x0 < rect.width;) {
                const int x1 = std::min(rect.width, (floorDiv(rect.x + x0, kTileColumns) + 1) * kTileColumns - rect.x);
                grid.fill(y0, y1, x0, x1, map);
                for (int y = 0; y < y1 - y0; ++y)
                    ownRow(src, map.ptr<cv::Vec2f>(y), x1 - x0, out.ptr(y) + size_t(x0) * pixel);
                x0 = x1;
            }
        } else {
            grid.fill(y0, y1, map);
            for (int y = 0; y < y1 - y0; ++y) row(map, y, out);
        }
    };

    if (o.parallelStrips) {
        const int rows = std::max(1, o.stripRows);
        const int count = (rect.height + rows - 1) / rows;
        cv::parallel_for_(cv::Range(0, count), [&](const cv::Range& r) {
            for (int s = r.start; s < r.end; ++s) {
                if (stopped || (o.cancelled && o.cancelled())) { stopped = true; return; }
                strip(s * rows, std::min(rect.height, (s + 1) * rows), false);
            }
        });
    } else {
        const int rows = std::max(1, o.stripRows);
        for (int y = 0; y < rect.height; y += rows) {
            if (o.cancelled && o.cancelled()) { stopped = true; break; }
            strip(y, std::min(rect.height, y + rows), true);
        }
    }
    return !stopped;
}

} // namespace Geometry
} // namespace Zyx
