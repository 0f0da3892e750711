#pragma once
// TIFF decoding through libtiff into interleaved RGB in the file's stored row order (the orientation
// entry is applied later, with the metadata, as for JPEG). 8- and 16-bit grey and RGB, contiguous or
// planar, in strips or tiles and with any compression libtiff knows, keep their samples; other kinds
// (palette, CMYK, YCbCr, other depths) go through libtiff's RGBA conversion into 8 bits.

#include <cstddef>
#include <cstdint>
#include <string>

#include "DecodedPixels.h"

namespace Zyx {
namespace detail {

// False with error set for data libtiff cannot decode or that is no workable image, or when memory
// runs out (outOfMemory set).
bool DecodeTiffFile(const std::string& path, DecodedPixels* out, std::string* error, bool* outOfMemory);
bool DecodeTiff(const uint8_t* data, size_t size, DecodedPixels* out, std::string* error, bool* outOfMemory);

} // namespace detail
} // namespace Zyx
