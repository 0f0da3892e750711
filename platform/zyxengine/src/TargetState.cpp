/*
 * Builds render objects from a target's parameters, caches them, and renders with them. pipeline()
 * is the hub: under the mutex it rebuilds when parameters were replaced or the input's profile
 * version moved, and it refreshes the interpolation choice and colour profiles and empties the
 * per-scale caches at the same time. Renders work outside the lock on their own shared pointer and
 * plan copy, then convert colours. The mutex is not recursive, so methods call pipeline() before
 * they lock.
 */
#include "TargetState.h"

#include "geometry/Resampler.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <ZyxFramework/ColorTransform.h>

#include <opencv2/imgproc.hpp>


#include <cmath>

namespace Zyx {

TargetState::~TargetState() { releaseProfiles(); }

void TargetState::releaseProfiles()
{
    Object::Release(m_sourceProfile);
    Object::Release(m_outputProfile);
    // Clearing the pointers keeps the next call or the destructor from releasing the same profiles
    // twice.
    m_sourceProfile = m_outputProfile = nullptr;
}

void TargetState::resolveProfiles()
{
    // The caller, pipeline(), already holds the mutex, so this must not lock. Releasing first
    // means that every early return below leaves no output profile, which convertColours reads as
    // nothing to do.
    releaseProfiles();
    const std::string value = m_parameters.GetValueForKey(Keys::kOutputICCProfile).AsString();
    if (value.empty() || value == "AsShot") return;
    // This reference is owned here: it either moves into m_sourceProfile or is released when the
    // output profile fails.
    ColorSpace* source = input->exif.GetICCProfileCopy();
    if (!source && value == "sRGB") return;  // untagged pixels are sRGB already
    ImageStatus status;
    ColorSpace* output = ResolveOutputProfile(value, source, &status);
    if (!output) {  // an unusable profile leaves the colours as they are
        Object::Release(source);
        return;
    }
    m_sourceProfile = source;
    m_outputProfile = output;
}

bool TargetState::convertColours(cv::Mat& dst)
{
    const ColorSpace *from = nullptr, *to = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_outputProfile) return true;
        from = m_sourceProfile;
        to = m_outputProfile;
        // The extra references keep both profiles alive during the transform, which runs unlocked
        // while another thread may rebuild and release the members.
        Object::Retain(from);
        Object::Retain(to);
    }
    ImageStatus status;
    // Pixels without exactly three channels stay as they are and count as success.
    const bool ok = dst.channels() != 3
        || TransformPixels(dst.data, unsigned(dst.cols), unsigned(dst.rows), dst.step, dst.depth() == CV_16U ? 16 : 8,
                           from, to, &status);
    Object::Release(from);
    Object::Release(to);
    return ok;
}

std::shared_ptr<const Geometry::Pipeline> TargetState::pipeline()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The version is read before the settings. If the profile changes during the build, the older
    // number is stored and the next call rebuilds.
    const int version = input->profileVersion.load();
    if (!m_pipeline || version != m_profileVersion) {
        const RenderSettings s = readSettings(m_parameters, *input, mode);
        // A new object replaces the old one, so a render still holding the previous pipeline can
        // finish with it.
        m_pipeline = std::make_shared<Geometry::Pipeline>(s.geometry, input->pixels.size());
        m_bicubic = s.bicubic;
        m_profileVersion = version;
        m_histograms.clear();
        m_plans.clear();
        resolveProfiles();
    }
    return m_pipeline;
}

bool TargetState::bicubic()
{
    pipeline();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bicubic;
}

void TargetState::setParameters(const Dictionary& d)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_parameters = d;
    // Dropping the pipeline is what makes the next pipeline() call read the new parameters, even
    // if they are equal to the old ones.
    m_pipeline.reset();
    m_histograms.clear();
    m_plans.clear();
}

Dictionary TargetState::currentParameters()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_parameters;
}

bool TargetState::render(unsigned scale, const cv::Rect& rect, cv::Mat& dst, Progress* progress)
{
    const auto p = pipeline();
    Geometry::RenderOptions o;
    o.interpolation = bicubic() ? cv::INTER_CUBIC : cv::INTER_LINEAR;
    // The lambda keeps the bare pointer, so progress must outlive this call; null means the render
    // cannot be cancelled.
    if (progress) o.cancelled = [progress] { return progress->IsCancelled(); };
    try {
        Geometry::RenderPlan plan;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto it = m_plans.find(scale);
            // If the parameters changed after p was taken, the cached plans belong to another
            // pipeline. This render then makes its own plan and does not store it.
            if (it != m_plans.end() && m_pipeline == p) {
                plan = it->second;
            } else {
                // Planning under the lock makes a second thread on the same level wait and then
                // find the finished plan.
                plan = Geometry::planRender(*p, int(std::min(scale, 30u)), input->pyramid().maxLevel());
                if (m_pipeline == p) m_plans[scale] = plan;
            }
        }
        o.plan = &plan;
        // Colours are converted only after a complete render, and a failed conversion fails the
        // whole call even though dst has been written.
        const bool ok = Geometry::render(*p, input->pyramid(), int(std::min(scale, 30u)), rect, dst, o)
                     && convertColours(dst);
        if (ok && progress) progress->SetFraction(1.0);
        return ok;
    } catch (const cv::Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TargetState::renderHistogram(unsigned scale, Progress* progress)
{
    const auto p = pipeline();
    const cv::Size size = Geometry::scaledOutputSize(*p, int(std::min(scale, 30u)));
    cv::Mat image(size, input->pixels.type());
    if (!render(scale, cv::Rect(0, 0, size.width, size.height), image, progress)) return false;
    storeHistogram(scale, image);
    return true;
}

void TargetState::storeHistogram(unsigned scale, const cv::Mat& image)
{
    // Counting happens before the lock is taken, so a large image does not hold up other threads.
    Dictionary h = histogramOf(image);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_histograms[scale] = h;
}

Dictionary TargetState::outputParameters(unsigned scale)
{
    // Called before the histogram lookup because a rebuild discards the outdated ones.
    const auto p = pipeline();
    Dictionary d;
    if (p->hasAutoCrop()) {
        const cv::Rect2d r = p->autoCropRect();
        d.SetValueForKey(Keys::kCropRectAuto, ValueArray{r.x, r.y, r.width, r.height});
    }
    const cv::Rect2d kept = p->keptCropRect();
    if (kept.width > 0 && kept.height > 0)
        d.SetValueForKey(Keys::kCropRectKept, ValueArray{kept.x, kept.y, kept.width, kept.height});
    if (p->hasHomography()) {
        // Row by row, the same order in which readSettings takes its nine homography values.
        auto rows = [](const Geometry::Matrix3& m) {
            ValueArray a;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) a.Append(m(i, j));
            return a;
        };
        d.SetValueForKey(Keys::kKeystoningUpdatedHomographyForward, rows(p->homographyForward()));
        d.SetValueForKey(Keys::kKeystoningUpdatedHomographyBackward, rows(p->homographyBackward()));
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto h = m_histograms.find(scale);
    if (h != m_histograms.end()) d.SetValueForKey(Keys::kHistogramData, h->second);
    return d;
}

namespace {
// Counts of rows [y0, y1) into counts (R, G, B, luminance; 256 bins each).
template <class T>
void countRows(const cv::Mat& rgb, int y0, int y1, int shift, int counts[4][256])
{
    const int cn = rgb.channels();
    for (int y = y0; y < y1; ++y) {
        const T* p = rgb.ptr<T>(y);
        for (int x = 0; x < rgb.cols; ++x, p += cn) {
            // The shift brings 16-bit values into 256 bins: 65535 >> 8 is 255. A fourth channel is
            // stepped over.
            const int r = p[0] >> shift, g = p[1] >> shift, b = p[2] >> shift;
            ++counts[0][r];
            ++counts[1][g];
            ++counts[2][b];
            // The weights add up to 256 and 128 rounds to nearest, so white gives (65280 + 128) >>
            // 8 = 255 and stays in the last bin.
            ++counts[3][(77 * r + 150 * g + 29 * b + 128) >> 8];
        }
    }
}
} // namespace

Dictionary histogramOf(const cv::Mat& rgb)
{
    // Unsupported depths or channel counts leave these zeros, and the result still has its four
    // arrays.
    int total[4][256] = {};
    if (rgb.channels() >= 3 && (rgb.depth() == CV_8U || rgb.depth() == CV_16U)) {
        std::mutex mutex;
        cv::parallel_for_(cv::Range(0, rgb.rows), [&](const cv::Range& r) {
            // Each stripe counts into its own table and locks once to add it, instead of
            // contending for every pixel.
            int counts[4][256] = {};
            if (rgb.depth() == CV_16U) countRows<ushort>(rgb, r.start, r.end, 8, counts);
            else countRows<uchar>(rgb, r.start, r.end, 0, counts);
            std::lock_guard<std::mutex> lock(mutex);
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i < 256; ++i) total[c][i] += counts[c][i];
        }, 16);
    }
    const char* names[4] = {"Red", "Green", "Blue", "Luminance"};
    Dictionary d;
    for (int c = 0; c < 4; ++c) {
        ValueArray a;
        for (int v : total[c]) a.Append(v);
        d.SetValueForKey(names[c], a);
    }
    return d;
}

} // namespace Zyx
