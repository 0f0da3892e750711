#pragma once
// A seascape whose horizon is tilted by a known angle, and the measurement of a horizon's tilt in a
// picture: bright sky above, dark sea below.

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace zyxsamplegen {

// A width x height colour picture of sky over sea; the horizon passes through the centre and rises
// to the right by `degrees` (counter-clockwise on screen). A few posts stand on the shore line.
cv::Mat tiltedHorizonPicture(int width, int height, double degrees);
bool writeTiltedHorizonPicture(const std::string& path, int width, int height, double degrees);

// The sky-to-sea border: for the columns between the given fractions of the width, the sub-pixel row
// where the brightness falls across the middle; x and y of the found points.
std::vector<cv::Point2d> horizonPoints(const cv::Mat& gray, double fromFraction, double toFraction);
// The horizon's rise to the right in degrees (counter-clockwise positive), fitted through its points;
// NaN when fewer than two were found.
double horizonTiltDegrees(const cv::Mat& gray, double fromFraction, double toFraction);

} // namespace zyxsamplegen
