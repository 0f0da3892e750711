/*
 * Checks what callers pass in, converts between framework and OpenCV types, and hands the work to
 * a TargetState that holds the parameters and caches. Size queries and renders go through the same
 * pipeline and the same clamped scale, so a caller asks for a size, allocates a buffer of exactly
 * that size and then renders into it. A buffer of another size is refused, and failures come back
 * as false.
 */
#include "ZyxCorrectionEngine/Target.h"

#include "TargetState.h"
#include "geometry/Resampler.h"

#include <ZyxFramework/OpenCVBridge.h>

#include <cmath>

namespace Zyx {

namespace {
// Scales above 30 are treated as 30, so 31 and 40 share one cache entry and the later cast to int
// stays positive.
unsigned clampScale(unsigned scale) { return std::min(scale, 30u); }

// A 2000 x 1500 level (3 million pixels) gets its histogram along with the render; a 6000 x 4000
// one (24 million) gets it only when GetOutputParams asks.
constexpr double kHistogramMaxPixels = 8.0e6;

bool usable(PixelData* pixels) { return pixels && pixels->GetStatus() == 0 && pixels->Buffer(0); }
} // namespace

Target::Target(std::shared_ptr<AgentInput> input, int mode, const std::string& name, const Dictionary& parameters)
    : m_state(std::make_shared<TargetState>())
{
    // The input must not be null, since the state dereferences it without a test. No pipeline is
    // built yet; the first query or render does that.
    m_state->input = std::move(input);
    m_state->mode = mode;
    m_state->name = name;
    m_state->setParameters(parameters);
    m_parameters = parameters;
}

Target::~Target() = default;

int Target::GetMode() const { return m_state->mode; }
const std::string& Target::GetName() const { return m_state->name; }

bool Target::SetParameters(const Dictionary& parameters)
{
    // Two copies are kept: this one backs the reference that GetParameters returns, the state's
    // own is guarded by its mutex.
    m_parameters = parameters;
    m_state->setParameters(parameters);
    return true;
}

const Dictionary& Target::GetParameters() const { return m_parameters; }

bool Target::ComputeScaledOutputSize(unsigned scale, int* width, int* height)
{
    if (!width || !height) return false;
    const cv::Size s = Geometry::scaledOutputSize(*m_state->pipeline(), int(clampScale(scale)));
    *width = s.width;
    *height = s.height;
    return true;
}

bool Target::ComputeScaledOutputSize(unsigned scale, unsigned* width, unsigned* height)
{
    int w = 0, h = 0;
    if (!width || !height || !ComputeScaledOutputSize(scale, &w, &h)) return false;
    *width = unsigned(w);
    *height = unsigned(h);
    return true;
}

bool Target::ComputeScaledOutputImage(PixelData* pixels, unsigned scale, Progress* progress)
{
    if (!usable(pixels)) return false;
    const cv::Size s = Geometry::scaledOutputSize(*m_state->pipeline(), int(clampScale(scale)));
    cv::Mat dst = AsMat(*pixels);
    // The size is worked out anew here, so a buffer sized before a parameter change can be
    // refused.
    if (dst.size() != s) return false;
    if (!m_state->render(clampScale(scale), cv::Rect(0, 0, s.width, s.height), dst, progress)) return false;
    // Histograms serve the previews; a full-size output is not worth another pass over its pixels.
    if (double(s.width) * s.height <= kHistogramMaxPixels) m_state->storeHistogram(clampScale(scale), dst);
    return true;
}

bool Target::ComputeScaledDownOutputRect(unsigned scale, const Rect& rect, Rect* scaled)
{
    if (!scaled || rect.IsEmpty()) return false;
    // ComputeScaledOutputSubImage makes the same call, so this result gives the buffer size it
    // will demand.
    const cv::Rect r = Geometry::scaleDownRect(*m_state->pipeline(), int(clampScale(scale)),
                                               cv::Rect(rect.x, rect.y, rect.width, rect.height));
    if (r.empty()) return false;
    *scaled = Rect(r.x, r.y, r.width, r.height);
    return true;
}

bool Target::ComputeScaledOutputSubImage(PixelData* pixels, unsigned scale, int x, int y, int width, int height,
                                         Progress* progress)
{
    if (!usable(pixels) || width <= 0 || height <= 0) return false;
    const cv::Rect r = Geometry::scaleDownRect(*m_state->pipeline(), int(clampScale(scale)), cv::Rect(x, y, width, height));
    cv::Mat dst = AsMat(*pixels);
    if (r.empty() || dst.size() != r.size()) return false;
    // No histogram is stored, because the cache describes whole levels and this may be only a
    // part.
    return m_state->render(clampScale(scale), r, dst, progress);
}

bool Target::CollectPreparedParameters(unsigned scale, Dictionary* parameters)
{
    if (!parameters) return false;
    *parameters = m_state->outputParameters(clampScale(scale));
    return true;
}

Dictionary Target::GetOutputParams(unsigned scale, bool computeHistogram)
{
    Dictionary d = m_state->outputParameters(clampScale(scale));
    // Rendering for the histogram happens only if none is cached. The parameters are then
    // collected again to pick it up; if the render fails, the first set is returned without it.
    if (computeHistogram && !d.ContainsKey("HistogramData") && m_state->renderHistogram(clampScale(scale), nullptr))
        d = m_state->outputParameters(clampScale(scale));
    return d;
}

bool Target::ProjectPointCoordinates(unsigned scale, const std::string& from, const std::string& to, double x,
                                     double y, double& outX, double& outY)
{
    const bool fromInput = from == kSpaceInputImage, toInput = to == kSpaceInputImage;
    if ((!fromInput && from != kSpaceOutputImage) || (!toInput && to != kSpaceOutputImage)) return false;
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    const auto p = m_state->pipeline();
    const cv::Size full = p->outputSize(), level = Geometry::scaledOutputSize(*p, int(clampScale(scale)));
    // Each axis has its own ratio because level sizes are whole pixels and may not shrink quite
    // equally.
    const double fx = double(level.width) / full.width, fy = double(level.height) / full.height;
    Geometry::Point q(x, y);
    // Output points belong to the level and are first brought to full size: with a 4000-wide
    // output and a 1000-wide level, x = 100 becomes 400. Input points are not scaled.
    if (!fromInput) q = Geometry::Point(q.x / fx, q.y / fy);
    if (fromInput != toInput) q = fromInput ? p->forward(q) : p->inverse(q);
    // A point that maps too far away fails before the outputs are written.
    if (Geometry::isFar(q)) return false;
    if (!toInput) q = Geometry::Point(q.x * fx, q.y * fy);
    outX = q.x;
    outY = q.y;
    return true;
}

} // namespace Zyx
