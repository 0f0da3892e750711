#pragma once
// What the file headers promise, read without decoding any pixel.

#include <cstdint>
#include <string>

#include "ByteSource.h"
#include "ZyxFramework/Image.h"

namespace Zyx {
namespace detail {

struct HeaderInfo {
    FileFormat format = kFileFormatUnknown;
    unsigned width = 0;
    unsigned height = 0;
    unsigned bitsPerSample = 0;
    unsigned samplesPerPixel = 0;
    int pixelType = 0;            // PixelType of the file's own samples
    bool dataComplete = false;    // the compressed data reaches its end (checked only when asked)
    bool hasDngVersion = false;
    std::string make;
};

// Within the size limits of decodable images (Image.h).
bool ImageSizeWithinLimits(unsigned width, unsigned height);
// Every 8 x 8 block of a JPEG's first component costs at least one bit of coded data: a frame promising
// far more blocks than its coded data can hold is refused before pixels are allocated.
bool JpegDataCanHold(uint64_t codedBytes, unsigned width, unsigned height);

// Format from the first bytes (and the extension for TIFF-based RAW files).
FileFormat SniffFormat(const ByteSource& source, const std::string& path);

// Reads the header of a JPEG or TIFF. checkData: also check that the compressed data is all there.
// False with status filled for broken, impossible or unsupported headers.
bool ProbeHeader(const ByteSource& source, FileFormat format, bool checkData, HeaderInfo* info, ImageStatus* status);

} // namespace detail
} // namespace Zyx
