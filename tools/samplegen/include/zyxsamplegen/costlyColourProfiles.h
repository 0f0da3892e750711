#pragma once
// Colour profiles whose conversion pipelines cost a colour engine far more than their bytes, and honest
// profiles of the kinds real pictures carry, made with lcms2.

#include <cstdint>
#include <vector>

namespace zyxsamplegen {

// A v4 sRGB display profile whose D2B0 tag (a multi-process pipeline, which lcms2 prefers to the matrix
// and curves) holds elements curve sets of three curves of segments each. The elements all share the
// bytes of one, as the curves of one element do, so 100,000 elements take 800 KB.
std::vector<uint8_t> manyElementProfile(uint32_t elements, uint16_t segments = 1);

// Honest profiles: lcms2's sRGB (v4, matrix and curves); a v2 RGB profile of matrix and tabulated curves
// (Adobe RGB primaries, 1,024 entries a curve, as many real-world profiles); a v4 profile converting through
// curves, a grid table of 17 points a side and curves (A2B0 and B2A0), as printer and camera profiles do.
std::vector<uint8_t> srgbProfile();
std::vector<uint8_t> matrixTrcProfileV2();
std::vector<uint8_t> lutProfileV4();

} // namespace zyxsamplegen
