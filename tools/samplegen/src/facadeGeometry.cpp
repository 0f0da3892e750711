#include "zyxsamplegen/facadeGeometry.h"

#include "zyxsamplegen/sampleImages.h"

namespace zyxsamplegen {

cv::Point2d samplePhotographPoint(const cv::Point2d& facadePoint)
{
    const FacadeOptions options;
    const cv::Size size(options.width, options.height);
    const cv::Point2d keystoned = keystonePoint(facadePoint, size, kSampleKeystoneTopScale);
    // The distortion is known as the source of each output point: invert it by fixed-point steps.
    cv::Point2d p = keystoned;
    for (int i = 0; i < 50; ++i)
        p += keystoned - radialSourcePoint(p, size, kSampleBarrel);
    return p;
}

} // namespace zyxsamplegen
