#pragma once
// libtiff's plumbing for our TIFF decoder and encoder: a handle's errors go to the caller's error string
// and its warnings to the framework's log, never to stderr; files can live in memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <tiffio.h>

namespace Zyx {
namespace detail {

// Where one handle's messages go; it has to outlive the handle. The first error is kept: later ones
// are mostly its consequences.
struct TiffMessages {
    std::string error;
};

// A memory file: read from data/size, or, with out set, written into out.
struct TiffMemory {
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::vector<unsigned char>* out = nullptr;
    uint64_t position = 0;
};

// Opens a file for reading without mapping it (a file cut short by someone else while mapped would
// kill the process). Null with messages->error set on failure.
TIFF* OpenTiffFile(const std::string& path, TiffMessages* messages);
// Another handle of the file a handle of OpenTiffFile reads, with a position of its own: the same file
// even where its path was replaced or removed since. Null with messages->error set on failure.
TIFF* ReopenTiffFile(TIFF* tif, TiffMessages* messages);
// mode "r" or "w"; memory must outlive the handle. Null with messages->error set on failure.
TIFF* OpenTiffMemory(TiffMemory* memory, const char* mode, TiffMessages* messages);
// Writes a new little-endian TIFF into an open descriptor positioned at its start: the header there, the
// strips and the directory after the file's present end. The handle's close closes a duplicate of fd,
// never fd itself. Null with messages->error set on failure.
TIFF* OpenTiffDescriptorForWriting(int fd, TiffMessages* messages);

} // namespace detail
} // namespace Zyx
