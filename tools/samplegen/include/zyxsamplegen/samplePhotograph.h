#pragma once
// The bundled sample photograph: a façade larger than the frame, seen with converging verticals and
// recorded through a real lens's distortion model on a camera's sensor.

#include "zyxsamplegen/lensSamples.h"
#include "zyxsamplegen/sampleImages.h"

namespace zyxsamplegen {

struct SampleLens {
    LensModel distortion;
    double calibrationCrop = 1.0;   // crop factor of the sensor the lens was calibrated on
    double calibrationAspect = 1.5; // its long side over its short side
};

// The straight scene: the frame (kSamplePhotographSize) and a margin around it, so that a barrel-shaped
// recording shows scene in its corners.
FacadeOptions sampleScene();
cv::Mat renderSamplePhotograph(const SampleLens& lens, double cameraCrop);
// Where a point of the straight scene (pixel indices) lies in the photograph (continuous coordinates,
// (0, 0) the top-left corner of the top-left pixel).
cv::Point2d samplePhotographPoint(const cv::Point2d& scenePoint, const SampleLens& lens, double cameraCrop);

} // namespace zyxsamplegen
