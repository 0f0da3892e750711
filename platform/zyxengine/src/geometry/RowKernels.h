#pragma once
// Resampling of one output row from a per-pixel source map, bicubic or bilinear, vectorised where the
// processor allows. Both keep the weights, the rounding and the border of OpenCV's float-map remap (the
// map rounded to 1/32 pixel; Keys' cubic with a = -0.75 or the bilinear tent; 15-bit fixed-point weights
// for 8-bit pixels and single-precision ones for 16-bit pixels; the edge pixels repeated beyond the
// edge), so that the pixels stay the ones remap gave; OpenCV's own bicubic has no vector path, and its
// bilinear one, called row by row, costs more in the call than in the pixels.
//
// Every path gives the same bytes, so that a photograph saves alike on every machine: each sums its
// products in the same order, and the file is built without contraction into fused multiply-adds.
#include <opencv2/core.hpp>

#include <vector>

namespace Zyx {
namespace Geometry {

// Whether the rows serve sources of this type (8- or 16-bit, 3 or 4 channels).
bool rowKernelSupports(int type);

// Resample the n pixels of a row: dst[x] samples src at map[x] (pixel indices, centres at integers).
// Pixels whose map value lies outside the source ([-0.5, size - 0.5]) are cleared. Any map value is
// safe, not-a-number included. Only for types rowKernelSupports accepts.
void cubicRow(const cv::Mat& src, const cv::Vec2f* map, int n, uchar* dst);
void linearRow(const cv::Mat& src, const cv::Vec2f* map, int n, uchar* dst);

// The ways a row is computed: plain C++ on every processor, AVX2 where the processor has it.
enum class RowPath { Portable, Avx2 };

// The paths this processor runs, the portable one first.
std::vector<RowPath> rowPathsHere();
// The path cubicRow and linearRow take: the fastest this processor runs, or the one the environment's
// ZOX2_ROW_KERNELS names ("portable" or "avx2"), read once.
RowPath activeRowPath();
const char* rowPathName(RowPath path);

// One row (taps 4: bicubic, 2: bilinear) through the given path, which must be one rowPathsHere lists.
void resampleRow(RowPath path, int taps, const cv::Mat& src, const cv::Vec2f* map, int n, uchar* dst);

} // namespace Geometry
} // namespace Zyx
