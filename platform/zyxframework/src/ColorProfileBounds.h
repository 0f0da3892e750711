#pragma once
// Colour profiles bounded before lcms2 reads their conversion pipelines. lcms2 reads a pipeline of many
// processing elements in time growing with their count squared, and a conversion built from a profile
// evaluates every element and every curve segment at each of the 35,937 grid points it precalculates:
// 10,000 small elements (80 KB when they share their bytes) take minutes. What each read and each
// conversion costs is told here from the profile's tag bytes alone, so the bound is the same on any
// machine under any load.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Zyx {
namespace detail {

// Processing elements of one multi-process pipeline (D2Bx, B2Dx tags): real profiles hold up to about
// six (curves, matrix, grid table, curves); a conversion through 32 small ones builds in about 0.2 s on
// one core (1,000: 3.4 s, and 10,000 more than four minutes, the count squared).
constexpr uint32_t kMaxProfileElements = 32;
// Segments of one curve of such a pipeline: real ones have one to four.
constexpr uint32_t kMaxCurveSegments = 64;
// Inputs of one grid table of such a pipeline: 3 in any RGB profile; the table interpolates between two
// to the power of its inputs points per output.
constexpr uint32_t kMaxGridInputs = 8;
// What evaluating one pipeline costs, in units of one curve segment, one matrix cell or one grid corner
// per output: real pipelines cost about 50; one costing this builds in about 0.2 s.
constexpr uint64_t kMaxPipelineCost = 512;
// Entries of a tabulated curve (the curv type): real ones have up to 4,096. Inverting one for a display
// profile searches the table for each of 4,096 values (16,384 entries: 0.16 s for a display profile's
// three).
constexpr uint32_t kMaxCurveEntries = 16384;

// True when every conversion pipeline and curve of the ICC profile in bytes is within the bounds above;
// else reason says which bound it passes. Bytes lcms2 cannot read are left for lcms2 to refuse.
bool ColorProfileWithinBounds(const uint8_t* bytes, size_t size, std::string* reason);

} // namespace detail
} // namespace Zyx
