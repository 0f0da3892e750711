#pragma once
// Pictures as a lens or a wide-angle projection records them: a straight drawing re-projected through a
// radial or per-axis mapping about the centre, given in the direction from the straight (corrected)
// picture to the recorded one, so that a correction with exactly that mapping gives the drawing back.
// Coordinates are continuous pixels, radii measured from the frame's centre.

#include <opencv2/core.hpp>

#include <functional>

namespace zyxsamplegen {

// The recorded radius of a point at radius r in the straight picture; increasing in r.
using RadialMapping = std::function<double(double r)>;
// The recorded offset from the centre of a point at offset x along one axis; increasing and odd.
using AxisMapping = std::function<double(double x)>;

// Every pixel of the result shows the straight picture at the radius the mapping sends there.
cv::Mat recordThroughRadialMapping(const cv::Mat& straight, const RadialMapping& recordedRadius);
// The same along x and y apart.
cv::Mat recordThroughAxisMappings(const cv::Mat& straight, const AxisMapping& recordedX, const AxisMapping& recordedY);

// Filled dark discs of the given radius on a light background, centred on a regular grid of
// columns x rows cells; BGR.
cv::Mat renderDiscs(int width, int height, int columns, int rows, int radius);

} // namespace zyxsamplegen
