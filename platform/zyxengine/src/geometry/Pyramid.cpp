#include "Pyramid.h"

#include "HugePages.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Zyx {
namespace Geometry {

cv::Size halvedSize(cv::Size s, int n)
{
    for (int i = 0; i < n; ++i) s = cv::Size(std::max(1, (s.width + 1) / 2), std::max(1, (s.height + 1) / 2));
    return s;
}

Pyramid::Pyramid(const cv::Mat& level0) : m_size(level0.size()) { m_levels.push_back(level0); }

void Pyramid::seed(int level, const cv::Mat& pixels)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (level <= 0 || level > maxLevel() || pixels.size() != size(level) || pixels.type() != m_levels[0].type()) return;
    if (int(m_levels.size()) <= level) m_levels.resize(level + 1);
    if (!m_levels[level].empty()) return;
    m_levels[level] = pixels;
    m_unaskedSeed = level;
}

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
    level = std::max(0, level);
    if (int(m_levels.size()) <= level) m_levels.resize(level + 1);
    if (level == m_unaskedSeed) m_unaskedSeed = -1;
    if (m_levels[level].empty()) {
        // Straight from the nearest level already built: a preview needs one level, and holding
        // every halving in between would cost a quarter of the input for nothing.
        int from = level - 1;
        while (m_levels[from].empty() || from == m_unaskedSeed) --from;
        cv::Mat& made = m_levels[level];
        made.allocator = hugePageAllocator();
        made.create(size(level), m_levels[from].type());
        cv::resize(m_levels[from], made, made.size(), 0, 0, cv::INTER_AREA);
        // Without the seed its level would now be built from this one: it goes.
        if (m_unaskedSeed > level) {
            m_levels[m_unaskedSeed].release();
            m_unaskedSeed = -1;
        }
    }
    return m_levels[level];
}

} // namespace Geometry
} // namespace Zyx
