#pragma once
// Pictures as a lens or a wide-angle projection records them: a straight drawing re-projected through a
// radial or per-axis mapping about the centre, given in the direction from the straight (corrected)
// picture to the recorded one, so that a correction with exactly that mapping gives the drawing back.
// Coordinates are continuous pixels, radii measured from the frame's centre.

#include <opencv2/core.hpp>

#include <functional>
#include <string>

namespace zyxsamplegen {

// The recorded radius of a point at radius r in the straight picture; increasing in r.
using RadialMapping = std::function<double(double r)>;
// The recorded offset from the centre of a point at offset x along one axis; increasing and odd.
using AxisMapping = std::function<double(double x)>;

// Every pixel of the result shows the straight picture at the radius the mapping sends there.
cv::Mat recordThroughRadialMapping(const cv::Mat& straight, const RadialMapping& recordedRadius);
// The same along x and y apart.
cv::Mat recordThroughAxisMappings(const cv::Mat& straight, const AxisMapping& recordedX, const AxisMapping& recordedY);

// A lens's distortion model at one focal length, in the lens database's forms, from the radius ru of the
// straight picture to the recorded radius rd, both in units of the model's radius:
//   poly3  rd = ru (1 - k1 + k1 ru^2)
//   poly5  rd = ru (1 + k1 ru^2 + k2 ru^4)
//   ptlens rd = ru (a ru^3 + b ru^2 + c ru + 1 - a - b - c)
struct LensModel {
    std::string model; // "poly3", "poly5" or "ptlens"
    double k1 = 0, k2 = 0, a = 0, b = 0, c = 0;
};
double lensRecordedRadius(const LensModel& lens, double r);
// The model's radius 1 in pixels of a width x height picture that fills a sensor of cameraCrop: half the
// shorter side of the sensor the lens was calibrated on (calibrationCrop, calibrationAspect long over
// short side).
double lensModelRadius(int width, int height, double cameraCrop, double calibrationCrop, double calibrationAspect);
// The model as a mapping in pixels of that picture, for recordThroughRadialMapping.
RadialMapping lensMapping(const LensModel& lens, double modelRadius);

// Filled dark discs of the given radius on a light background, centred on a regular grid of
// columns x rows cells; BGR.
cv::Mat renderDiscs(int width, int height, int columns, int rows, int radius);

} // namespace zyxsamplegen
