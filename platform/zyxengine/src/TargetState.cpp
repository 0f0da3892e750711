#include "TargetState.h"

#include "geometry/Resampler.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>

#include <opencv2/imgproc.hpp>

#include <cmath>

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
        m_plans.clear();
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
    if (progress) o.cancelled = [progress] { return progress->IsCancelled(); };
    try {
        Geometry::RenderPlan plan;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto it = m_plans.find(scale);
            if (it != m_plans.end() && m_pipeline == p) {
                plan = it->second;
            } else {
                plan = Geometry::planRender(*p, int(std::min(scale, 30u)), input->pyramid().maxLevel());
                if (m_pipeline == p) m_plans[scale] = plan;
            }
        }
        o.plan = &plan;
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
    const int bins = 256;
    const float top = rgb.depth() == CV_16U ? 65536.f : 256.f;
    const float range[] = {0.f, top};
    const float* ranges[] = {range};
    cv::Mat gray;
    cv::cvtColor(rgb, gray, rgb.channels() == 4 ? cv::COLOR_RGBA2GRAY : cv::COLOR_RGB2GRAY);
    const char* names[4] = {"Red", "Green", "Blue", "Luminance"};
    Dictionary d;
    for (int c = 0; c < 4; ++c) {
        const cv::Mat& source = c < 3 ? rgb : gray;
        const int channel = c < 3 ? c : 0;
        cv::Mat hist;
        cv::calcHist(&source, 1, &channel, cv::Mat(), hist, 1, &bins, ranges);
        ValueArray a;
        for (int i = 0; i < bins; ++i) a.Append(int(std::lround(hist.at<float>(i))));
        d.SetValueForKey(names[c], a);
    }
    return d;
}

} // namespace Zyx
