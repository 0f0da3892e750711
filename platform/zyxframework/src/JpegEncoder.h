#pragma once
// JPEG encoding through libjpeg(-turbo) straight from interleaved 8-bit RGB rows: no converted copy of
// the picture on the way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Zyx {
namespace detail {

// quality 1..100. False with error set when libjpeg fails or memory runs out.
bool EncodeJpeg(const uint8_t* rgb, unsigned width, unsigned height, size_t rowBytes, int quality,
                std::vector<uint8_t>* out, std::string* error);

} // namespace detail
} // namespace Zyx
