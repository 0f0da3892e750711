#pragma once
// Images with known geometry for the engine's tests.
#include "geometry/Pipeline.h"

#include <ZyxFramework/PixelData.h>

#include <opencv2/core.hpp>

#include <memory>

namespace Fixtures {

struct PixelsReleaser {
    void operator()(Zyx::PixelData* p) const { Zyx::Object::Release(p); }
};
using PixelsPtr = std::unique_ptr<Zyx::PixelData, PixelsReleaser>;
// Engine pixels holding a copy of an 8- or 16-bit RGB image.
PixelsPtr pixelsFrom(const cv::Mat& m);

// Dark lines every spacing pixels on a light background (8-bit RGB).
cv::Mat gridImage(cv::Size size, int spacing, int thickness = 3);
// Deterministic noise in 40..255 on every channel: no pixel of it is black.
cv::Mat noiseImage(cv::Size size, int type = CV_8UC3);
// A smooth 16-bit ramp using the whole range.
cv::Mat ramp16(cv::Size size);
// Renders an image through the forward direction of a pipeline: what a lens that the
// pipeline corrects would have recorded. Bicubic, same size as the input.
cv::Mat applyForward(const Zyx::Geometry::Pipeline& p, const cv::Mat& corrected);
// Mean row of the dark pixels of each column of the band [y0, y1); -1 where none, or where
// another line crosses the band.
std::vector<double> lineRowPerColumn(const cv::Mat& img, int y0, int y1, int x0, int x1);

} // namespace Fixtures
