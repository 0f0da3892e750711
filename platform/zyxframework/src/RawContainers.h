#pragma once
// The metadata of RAW files that are not TIFF structures, found and bounded before the metadata library
// sees it: a Minolta file keeps a TIFF structure in one of its blocks, a Fujifilm file a JPEG whose EXIF
// block holds it, a Canon CRW a heap of records of its own. Only those bytes, bounded as a TIFF's or a
// JPEG's, are handed over, never the whole file.

#include <cstdint>
#include <string>

#include "ByteSource.h"
#include "TiffDirectoryBounds.h"

namespace Zyx {
namespace detail {

enum class RawContainer { None, MinoltaTiffBlock, FujifilmJpeg, CanonHeap };

struct RawMetadataBlock {
    RawContainer container = RawContainer::None;
    uint64_t offset = 0;  // of the TIFF structure or the JPEG in the file
    uint64_t size = 0;
};

// Where the metadata of a container of the kinds above lies. False, with reason set, when source is none
// of them or the place cannot be read.
bool FindRawMetadataBlock(const ByteSource& source, RawMetadataBlock* block, std::string* reason);

// A CRW's heaps walked within the bounds a TIFF structure's directories have (entries, directories, the
// bytes of values, the numbers of the arrays the library splits); out holds the heaps' records and their
// values as the file has them, zero elsewhere. False, with reason set, when the heaps cannot be walked or
// pass a bound: the library then sees nothing of them.
bool BoundedCanonHeap(const ByteSource& source, BoundedTiffBytes* out, std::string* reason);

} // namespace detail
} // namespace Zyx
