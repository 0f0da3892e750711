/*
 * Turns a model that works on centred offsets into a mapping between whole frames, and picks the
 * canvas size and zoom that go with it. The inverse direction scales a canvas offset by zoom
 * before calling map, while the forward one calls unmap first and divides by zoom afterwards. Set
 * inputSize before fitCanvas, which writes the outputSize and zoom that both directions then read.
 */
#include "Stage.h"

#include <algorithm>
#include <cmath>

namespace Zyx {
namespace Geometry {

namespace {
Point centre(const cv::Size& s) { return Point(0.5 * s.width, 0.5 * s.height); }

std::vector<Point> borderOffsets(const cv::Size& s, int perEdge)
{
    std::vector<Point> pts;
    const double hw = 0.5 * s.width, hh = 0.5 * s.height;
    for (int i = 0; i <= perEdge; ++i) {
        const double t = double(i) / perEdge;
        pts.emplace_back(-hw + t * 2 * hw, -hh);
        pts.emplace_back(-hw + t * 2 * hw, hh);
        pts.emplace_back(-hw, -hh + t * 2 * hh);
        pts.emplace_back(hw, -hh + t * 2 * hh);
    }
    return pts;
}
} // namespace

Point CentredStage::inverse(const Point& p) const
{
    const Point d = map((p - centre(outputSize)) * zoom);
    if (isFar(d)) return farPoint();
    return centre(inputSize) + d;
}

Point CentredStage::forward(const Point& p) const
{
    const Point q = unmap(p - centre(inputSize));
    if (isFar(q)) return farPoint();
    return centre(outputSize) + q * (1.0 / zoom);
}

void CentredStage::fitCanvas(bool keepEntire, bool keepRatio, cv::Size maxSize)
{
    const double hw = 0.5 * inputSize.width, hh = 0.5 * inputSize.height;
    if (keepEntire) {
        zoom = 1.0;
        double ex = 0, ey = 0;
        bool unbounded = false;
        for (const Point& b : borderOffsets(inputSize, 128)) {
            const Point q = unmap(b);
            if (isFar(q)) { unbounded = true; continue; }
            ex = std::max(ex, std::abs(q.x));
            ey = std::max(ey, std::abs(q.y));
        }
        // A border point without an image makes the bounding box meaningless, so the extents fall
        // back to the half size of the largest canvas.
        if (unbounded) { ex = 0.5 * maxSize.width; ey = 0.5 * maxSize.height; }
        if (keepRatio && hw > 0 && hh > 0) {
            // Only the side that falls short grows: with r = 1.5, extents of 100 by 100 become 150
            // by 100.
            const double r = hw / hh;
            if (ex / ey < r) ex = ey * r; else ey = ex / r;
        }
        const int w = std::max(1, std::min(maxSize.width, int(std::lround(2 * ex))));
        const int h = std::max(1, std::min(maxSize.height, int(std::lround(2 * ey))));
        outputSize = cv::Size(w, h);
        return;
    }
    // Cover: the largest zoom at which every canvas border point still finds a source pixel.
    outputSize = inputSize;
    const std::vector<Point> border = borderOffsets(inputSize, 128);
    auto covers = [&](double k) {
        for (const Point& b : border) {
            const Point d = map(b * k);
            // The small tolerance lets points that land exactly on the source edge survive
            // rounding.
            if (isFar(d) || std::abs(d.x) > hw * (1 + 1e-9) || std::abs(d.y) > hh * (1 + 1e-9)) return false;
        }
        return true;
    };
    // The bisection keeps lo as a zoom known to cover, so ending on lo is what guarantees
    // coverage.
    double lo = 1.0 / 64, hi = 64.0;
    if (!covers(lo)) { zoom = lo; return; }
    for (int i = 0; i < 60; ++i) {
        // The geometric mean halves the range in ratio, and the first one tried is exactly 1.
        const double mid = std::sqrt(lo * hi);
        if (covers(mid)) lo = mid; else hi = mid;
    }
    zoom = lo;
}

} // namespace Geometry
} // namespace Zyx
