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
    // Takes (shares) the pixels of a level made elsewhere as level0's INTER_AREA reduction, which they
    // must be; ignored when their size or type is not the level's. Until the level is asked for, no other
    // level is built from it, and a level below it built first drops it (the level is then built from
    // that one): every level holds the pixels it would hold without the seed, in any order of asking.
    void seed(int level, const cv::Mat& pixels);
    cv::Size size(int level) const { return halvedSize(m_size, level); }
    // Builds the level when missing; safe from several threads.
    cv::Mat level(int level);
    int maxLevel() const;

private:
    std::mutex m_mutex;
    cv::Size m_size;
    std::vector<cv::Mat> m_levels;
    int m_unaskedSeed = -1;  // the seeded level, while it has not been asked for
};

} // namespace Geometry
} // namespace Zyx
