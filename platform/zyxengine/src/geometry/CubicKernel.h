#pragma once
// Bicubic resampling of one output row from a per-pixel source map, vectorised where the processor
// allows. It keeps the weights, the rounding and the border of OpenCV's float-map bicubic remap (Keys'
// cubic with a = -0.75, the map rounded to 1/32 pixel, 15-bit fixed-point weights for 8-bit pixels and
// single-precision ones for 16-bit pixels, the edge pixels repeated beyond the edge), so that the saved
// pixels stay the ones that remap gave; OpenCV's own bicubic has no vector path.
#include <opencv2/core.hpp>

namespace Zyx {
namespace Geometry {

// Whether the fast row serves sources of this type on this processor.
bool cubicRowSupports(int type);

// Resamples the n pixels of a row: dst[x] samples src at map[x] (pixel indices, centres at integers).
// Pixels whose map value lies outside the source ([-0.5, size - 0.5]) are cleared. Any map value is
// safe, not-a-number included. Only for types cubicRowSupports accepts.
void cubicRow(const cv::Mat& src, const cv::Vec2f* map, int n, uchar* dst);

} // namespace Geometry
} // namespace Zyx
