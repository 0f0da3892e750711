#pragma once
// Area-averaged halvings of an input image, each level built on demand (from the nearest level
// already built) and kept.
#include <opencv2/core.hpp>

#include <mutex>
#include <vector>

namespace Zyx {
namespace Geometry {

// Size of a frame halved n times (rounded up, at least one pixel).
cv::Size halvedSize(cv::Size s, int n);

class Pyramid {
public:
    explicit Pyramid(const cv::Mat& level0);  // shares level0's pixels
    cv::Size size(int level) const { return halvedSize(m_size, level); }
    // Builds the level when missing; safe from several threads.
    cv::Mat level(int level);
    int maxLevel() const;

private:
    std::mutex m_mutex;
    cv::Size m_size;
    std::vector<cv::Mat> m_levels;
};

} // namespace Geometry
} // namespace Zyx
