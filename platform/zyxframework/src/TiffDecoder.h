#pragma once
// TIFF decoding through libtiff into interleaved RGB in the file's stored row order (the orientation
// entry is applied later, with the metadata, as for JPEG). 8- and 16-bit grey and RGB, contiguous or
// planar, in strips or tiles and with any compression libtiff knows, keep their samples; 8-bit colour
// indices go through the file's colour map into 8 bits; other kinds (CMYK, YCbCr, other depths) go
// through libtiff's RGBA conversion into 8 bits.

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

// A TIFF's coarse pixels: every kTiffCoarseStep-th row and column, at the file's depth, from an eighth of
// its strips. Only striped files of 8- or 16-bit grey or RGB samples, contiguous, whose strips hold at
// most two rows have them; for others notAvailable is set (and error), and the file is decoded whole.
constexpr unsigned kTiffCoarseStep = 8;
bool DecodeTiffFileCoarse(const std::string& path, DecodedPixels* out, std::string* error, bool* outOfMemory,
                          bool* notAvailable);
// Every step-th row and column of any striped file of 8- or 16-bit grey or RGB samples, contiguous; each
// strip is decoded once. For others notAvailable is set (and error).
bool DecodeTiffFileReduced(const std::string& path, unsigned step, DecodedPixels* out, std::string* error,
                           bool* outOfMemory, bool* notAvailable);

} // namespace detail
} // namespace Zyx
