#pragma once
// JPEG decoding through libjpeg(-turbo) straight into interleaved RGB, with DCT scaling for reduced loads.

#include <cstddef>
#include <cstdint>
#include <string>

#include "DecodedPixels.h"

namespace Zyx {
namespace detail {

// scaleDenominator 1, 2, 4 or 8. fast: quicker IDCT and plain upsampling (for previews).
// False with error set for data libjpeg cannot decode, or when memory runs out (outOfMemory set).
bool DecodeJpeg(const uint8_t* data, size_t size, unsigned scaleDenominator, bool fast, DecodedPixels* out,
                std::string* error, bool* outOfMemory);

} // namespace detail
} // namespace Zyx
