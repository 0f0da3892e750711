#pragma once
// Renders a pipeline's output: one composed coordinate map, evaluated exactly on a coarse grid,
// interpolated between grid points and resampled once, strip by strip.
#include "Pipeline.h"
#include "Pyramid.h"

#include <functional>

namespace Zyx {
namespace Geometry {

// Output size and rectangles at scale level n (the full-resolution output halved n times).
cv::Size scaledOutputSize(const Pipeline& p, int n);
// The rectangle of level n that covers a full-resolution rectangle, clipped to the level's frame.
cv::Rect scaleDownRect(const Pipeline& p, int n, const cv::Rect& fullRect);

struct RenderPlan;

struct RenderOptions {
    int interpolation = 1;          // cv::INTER_LINEAR or cv::INTER_CUBIC
    bool parallelStrips = true;     // false: strips in turn, each resampled in parallel
    int stripRows = 16;
    std::function<bool()> cancelled; // polled between strips
    const RenderPlan* plan = nullptr;  // planRender's answer when the caller keeps it
};

// The composed map of one output level: where each level-n output pixel samples the chosen
// input pyramid level, exact on grid nodes.
class CoordinateGrid {
public:
    CoordinateGrid(const Pipeline& p, int n, const cv::Rect& rect, cv::Size inputLevelSize, int grid);
    // Map values (pyramid-level pixel indices) of rows [y0, y1) of the rectangle, interpolated.
    void fill(int y0, int y1, cv::Mat& map) const;
    // The same for columns [x0, x1) of those rows only, map being (y1 - y0) x (x1 - x0). Each value is
    // the one the whole rows give where x0 is 0 or lies on a grid line (rect.x + x0 a multiple of step()).
    void fill(int y0, int y1, int x0, int x1, cv::Mat& map) const;
    // The exact value for a level-n pixel (same units).
    cv::Point2d exact(int x, int y) const;
    int step() const { return m_step; }

private:
    const Pipeline& m_p;
    cv::Rect m_rect;
    int m_step;
    int m_gx0, m_gy0, m_cols, m_rows;
    double m_fx, m_fy, m_sx, m_sy;
};

// The pyramid level a pipeline's output level n reads, and the grid step that keeps the
// interpolated map within tolerance of the exact one (both chosen from the whole frame, so
// that every sub-image of a level agrees with the whole).
struct RenderPlan {
    int inputLevel = 0;
    int gridStep = 16;
};
RenderPlan planRender(const Pipeline& p, int n, int maxLevel, double tolerance = 0.02);

// Renders the rectangle (level-n pixels) of output level n into dst, whose size is the
// rectangle's. dst may differ from the input in depth (8U, 16U, 32F) and channels (3 or 4).
bool render(const Pipeline& p, Pyramid& pyramid, int n, const cv::Rect& rect, cv::Mat& dst, const RenderOptions& o);

// Copies src into dst converting depth and channel count (3 or 4; missing alpha is opaque).
void convertPixels(const cv::Mat& src, cv::Mat& dst);

} // namespace Geometry
} // namespace Zyx
