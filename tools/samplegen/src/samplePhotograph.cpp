/*
 * Renders the sample photograph and computes where a point of its scene lands in it. Both paths
 * take the same steps: a keystone on a scene larger than the photograph, the lens's radial mapping
 * about the scene's centre, then removal of the margin. A change to one must be mirrored in the
 * other, or computed points stop matching the pixels.
 */
#include "zyxsamplegen/samplePhotograph.h"

#include <cmath>

namespace zyxsamplegen {

namespace {

const double kTopScale = 0.8;

int margin()
{
    return kSamplePhotographSize.height / 8;
}

double modelRadius(const SampleLens& lens, double cameraCrop)
{
    return lensModelRadius(kSamplePhotographSize.width, kSamplePhotographSize.height, cameraCrop, lens.calibrationCrop,
                           lens.calibrationAspect);
}

} // namespace

FacadeOptions sampleScene()
{
    FacadeOptions scene;
    scene.width = kSamplePhotographSize.width + 2 * margin();
    scene.height = kSamplePhotographSize.height + 2 * margin();
    return scene;
}

cv::Mat renderSamplePhotograph(const SampleLens& lens, double cameraCrop)
{
    const cv::Mat scene = applyKeystone(renderFacade(sampleScene()), kTopScale);
    const cv::Mat recorded = recordThroughRadialMapping(scene, lensMapping(lens.distortion, modelRadius(lens, cameraCrop)));
    // clone() gives the crop its own pixels; a plain view would keep the whole larger image alive.
    return recorded(cv::Rect(cv::Point(margin(), margin()), kSamplePhotographSize)).clone();
}

cv::Point2d samplePhotographPoint(const cv::Point2d& scenePoint, const SampleLens& lens, double cameraCrop)
{
    const FacadeOptions scene = sampleScene();
    const cv::Size size(scene.width, scene.height);
    // Keystone on pixel indices, then the lens about the scene's centre in continuous coordinates.
    const cv::Point2d tilted = keystonePoint(scenePoint, size, kTopScale) + cv::Point2d(0.5, 0.5);
    const cv::Point2d centre(size.width / 2.0, size.height / 2.0);
    const cv::Point2d offset = tilted - centre;
    const double r = std::hypot(offset.x, offset.y);
    // The centre has no direction to scale along, so it stays put instead of dividing by zero.
    const double recorded = r > 0 ? lensMapping(lens.distortion, modelRadius(lens, cameraCrop))(r) : 0.0;
    const cv::Point2d point = centre + (r > 0 ? offset * (recorded / r) : cv::Point2d());
    return point - cv::Point2d(margin(), margin());
}

} // namespace zyxsamplegen
