#include "TargetState.h"

#include "geometry/Resampler.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>

#include <opencv2/imgproc.hpp>

namespace Zyx {

std::shared_ptr<const Geometry::Pipeline> TargetState::pipeline()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int version = input->profileVersion.load();
    if (!m_pipeline || version != m_profileVersion) {
        const RenderSettings s = readSettings(m_parameters, *input, mode);
        m_pipeline = std::make_shared<Geometry::Pipeline>(s.geometry, input->pixels.size());
        m_bicubic = s.bicubic;
        m_profileVersion = version;
        m_histograms.clear();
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
    m_pipeline.reset();
    m_histograms.clear();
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
    if (progress) o.cancelled = [progress] { return progress->IsCancelled(); };
    try {
        const bool ok = Geometry::render(*p, input->pyramid(), int(std::min(scale, 30u)), rect, dst, o);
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
    Dictionary h = histogramOf(image);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_histograms[scale] = h;
}

Dictionary TargetState::outputParameters(unsigned scale)
{
    const auto p = pipeline();
    Dictionary d;
    if (p->hasAutoCrop()) {
        const cv::Rect2d r = p->autoCropRect();
        d.SetValueForKey(Keys::kCropRectAuto, ValueArray{r.x, r.y, r.width, r.height});
    }
    if (p->hasHomography()) {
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

Dictionary histogramOf(const cv::Mat& rgb)
{
    std::vector<int> counts[4];
    for (auto& c : counts) c.assign(256, 0);
    const int shift = rgb.depth() == CV_16U ? 8 : 0;
    const int channels = std::min(3, rgb.channels());
    for (int y = 0; y < rgb.rows; ++y) {
        if (rgb.depth() == CV_16U) {
            const ushort* p = rgb.ptr<ushort>(y);
            for (int x = 0; x < rgb.cols; ++x, p += rgb.channels()) {
                for (int c = 0; c < channels; ++c) ++counts[c][p[c] >> shift];
                const int l = (299 * p[0] + 587 * p[channels > 1 ? 1 : 0] + 114 * p[channels > 2 ? 2 : 0]) / 1000;
                ++counts[3][std::min(255, l >> shift)];
            }
        } else if (rgb.depth() == CV_8U) {
            const uchar* p = rgb.ptr<uchar>(y);
            for (int x = 0; x < rgb.cols; ++x, p += rgb.channels()) {
                for (int c = 0; c < channels; ++c) ++counts[c][p[c]];
                const int l = (299 * p[0] + 587 * p[channels > 1 ? 1 : 0] + 114 * p[channels > 2 ? 2 : 0]) / 1000;
                ++counts[3][std::min(255, l)];
            }
        }
    }
    const char* names[4] = {"Red", "Green", "Blue", "Luminance"};
    Dictionary d;
    for (int c = 0; c < 4; ++c) {
        ValueArray a;
        for (int v : counts[c]) a.Append(v);
        d.SetValueForKey(names[c], a);
    }
    return d;
}

} // namespace Zyx
