#pragma once
// One geometric correction as a pair of coordinate functions.
// Pixel coordinates are continuous: (0, 0) is the top-left corner of the top-left pixel,
// pixel centres lie at +0.5.
#include <opencv2/core.hpp>

#include <limits>
#include <memory>
#include <vector>

namespace Zyx {
namespace Geometry {

using Point = cv::Point2d;

// Where a point has no counterpart (beyond a projection's rim, behind a homography's horizon).
inline Point farPoint() { return Point(-1.0e7, -1.0e7); }
inline bool isFar(const Point& p) { return p.x <= -1.0e6 || !std::isfinite(p.x) || !std::isfinite(p.y); }

class Stage {
public:
    virtual ~Stage() = default;
    // From a point of this stage's output canvas to the point of its input frame that lands there.
    virtual Point inverse(const Point& p) const = 0;
    // From a point of the input frame to the output canvas.
    virtual Point forward(const Point& p) const = 0;

    cv::Size inputSize;   // the frame this stage reads
    cv::Size outputSize;  // the canvas it produces
};

using StagePtr = std::shared_ptr<const Stage>;

// A stage defined on coordinates centred on its frames, with a zoom k between output and model:
// inverse(p) = cIn + map((p - cOut) * k), forward(p) = cOut + unmap(p - cIn) / k.
class CentredStage : public Stage {
public:
    Point inverse(const Point& p) const override;
    Point forward(const Point& p) const override;

    // Model in the rendering direction (corrected offset -> source offset) and back.
    virtual Point map(const Point& q) const = 0;
    virtual Point unmap(const Point& d) const = 0;

    // Sizes the canvas: the bounding box of the corrected input border (keepEntire), limited to
    // maxSize, or the input size with the content zoomed so that it covers the canvas.
    void fitCanvas(bool keepEntire, bool keepRatio, cv::Size maxSize);

    double zoom = 1.0;
};

// Solves g(x) = y for x in [0, hi) with g increasing, by safeguarded Newton iteration.
// Returns +infinity when y lies beyond g's range on the domain.
template <class G, class D>
double solveIncreasing(G g, D dg, double y, double hi, double x0)
{
    double lo = 0.0;
    double up = hi;
    if (!std::isfinite(up)) {
        up = std::max(1.0, x0 * 2.0);
        while (g(up) < y) {
            up *= 2.0;
            if (up > 1.0e12) return std::numeric_limits<double>::infinity();
        }
    } else if (g(up * (1.0 - 1e-12)) < y) {
        return std::numeric_limits<double>::infinity();
    }
    double x = std::min(std::max(x0, lo), up);
    for (int i = 0; i < 100; ++i) {
        const double gx = g(x) - y;
        if (std::abs(gx) < 1e-10 * std::max(1.0, std::abs(y))) break;
        if (gx > 0) up = x; else lo = x;
        const double d = dg(x);
        double next = (d > 0) ? x - gx / d : 0.5 * (lo + up);
        if (!(next > lo && next < up)) next = 0.5 * (lo + up);
        if (std::abs(next - x) < 1e-13 * std::max(1.0, x)) { x = next; break; }
        x = next;
    }
    return x;
}

} // namespace Geometry
} // namespace Zyx
