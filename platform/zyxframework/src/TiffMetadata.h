#pragma once
// Metadata put into a TIFF whose strips are already in its file, without reading the file back: the
// EXIF directories, encoded by exiv2, go into room kept free at the file's start (their offsets count
// from there), the XMP packet, IPTC and colour profile are appended, and a new first directory that
// holds the strips' entries and the metadata's is written at the end.

#include <cstddef>
#include <cstdint>
#include <string>

#include <exiv2/exiv2.hpp>

namespace Zyx {
namespace detail {

// Room kept free after the TIFF header for the EXIF directories.
constexpr uint32_t kTiffMetadataRoom = 256u << 10;

enum class TiffMetadataResult { Written, NoRoom, Failed };

// fd holds a complete little-endian classic TIFF written with kTiffMetadataRoom free bytes after its
// header. NoRoom: the EXIF directories need more than that room, nothing was changed. Failed: error and
// systemError (errno of a failed write, else 0) are set; the file is then not to be used.
TiffMetadataResult WriteTiffMetadata(int fd, const Exiv2::ExifData& exif, const std::string& xmpPacket,
                                     const Exiv2::DataBuf& iptc, const unsigned char* icc, size_t iccSize,
                                     std::string* error, int* systemError);

} // namespace detail
} // namespace Zyx
