#include "Pyramid.h"

#include <opencv2/imgproc.hpp>

namespace Zyx {
namespace Geometry {

cv::Size halvedSize(cv::Size s, int n)
{
    for (int i = 0; i < n; ++i) s = cv::Size(std::max(1, (s.width + 1) / 2), std::max(1, (s.height + 1) / 2));
    return s;
}

Pyramid::Pyramid(const cv::Mat& level0) : m_size(level0.size()) { m_levels.push_back(level0); }

int Pyramid::maxLevel() const
{
    int n = 0;
    cv::Size s = m_size;
    while (s.width > 1 || s.height > 1) { s = halvedSize(s, 1); ++n; }
    return n;
}

cv::Mat Pyramid::level(int level)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    while (int(m_levels.size()) <= level) {
        const cv::Mat& prev = m_levels.back();
        cv::Mat next;
        cv::resize(prev, next, halvedSize(prev.size(), 1), 0, 0, cv::INTER_AREA);
        m_levels.push_back(next);
    }
    return m_levels[level];
}

} // namespace Geometry
} // namespace Zyx
