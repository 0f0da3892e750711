#pragma once
// JPEG files as cameras and editors write them, beyond what OpenCV's writer offers: colour kept at full
// resolution (4:4:4, as editors save at high quality) or subsampled (4:2:0), baseline or progressive.

#include <opencv2/core.hpp>

#include <vector>

namespace zyxsamplegen {

// A BGR image as a JPEG file's bytes with libjpeg's usual scans; empty on failure.
std::vector<unsigned char> encodeJpeg(const cv::Mat& bgr, int quality, bool progressive, bool subsampledColour);

} // namespace zyxsamplegen
