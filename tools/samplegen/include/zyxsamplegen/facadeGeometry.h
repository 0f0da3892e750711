#pragma once
// Where the façade of the sample photograph lies: the sample is the straight façade with converging
// verticals (keystone top scale 0.8) and barrel distortion (k 0.04).

#include <opencv2/core.hpp>

namespace zyxsamplegen {

constexpr double kSampleKeystoneTopScale = 0.8;
constexpr double kSampleBarrel = 0.04;

// A point of the straight façade rendering, found in the sample photograph.
cv::Point2d samplePhotographPoint(const cv::Point2d& facadePoint);

} // namespace zyxsamplegen
