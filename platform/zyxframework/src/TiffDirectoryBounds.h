#pragma once
// The directories of a TIFF structure (a TIFF file, a TIFF-based RAW file, a JPEG's EXIF block) walked and
// bounded before the metadata library sees them. The library copies every entry's value, so entries that
// all point at the same large bytes would cost their count times those bytes. The library gets a copy in
// memory of only the directories and the values within the bounds, read through the file the caller has
// open; entries past the bounds are taken out of the copy, with the reason in the log.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ByteSource.h"

namespace Zyx {
namespace detail {

// All entries of the directories walked together.
constexpr size_t kMaxExifEntries = 4096;
// Directories walked: the first ones, EXIF, GPS, interoperability and sub-images; those of each maker note
// (and of the DNG private data, which the library parses as one) apart. Their entries count together.
constexpr size_t kMaxExifDirectories = 64;
// Numbers of the maker-note arrays the metadata library splits into one entry each (a camera's settings):
// a few hundred in any camera's, each costing some hundred bytes of memory.
constexpr uint64_t kMaxMakerNoteArrayItems = 16384;
// The values of all entries together hold no more bytes than the structure itself, nor than a JPEG's
// metadata segments may (kMaxJpegMetadataBytes); the entries of a maker note no more than the maker note.
// A colour profile alone is bounded as a JPEG's (kMaxIccProfileBytes), an XMP packet as any (XmpBounds.h).

struct FreeBytes {
    void operator()(uint8_t* p) const { std::free(p); }
};

// The bytes the metadata library reads: as long as the file up to the last byte kept, zero wherever
// nothing was kept (those pages are never touched, so they take no memory).
struct BoundedTiffBytes {
    std::unique_ptr<uint8_t, FreeBytes> data;
    size_t size = 0;
    // Where the kept bytes are, as (offset, size): all else in data is zero.
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    // The picture's XMP packet (TIFF tag 700 of the first directory, or a JPEG's own), taken out of the
    // directory or the segments: the library in this process never parses it.
    std::string withheldXmp;
};

// The TIFF structure source holds from its first byte. False when it has none that can be walked or
// when the file cannot be read (changed or cut short meanwhile); reason then says why.
bool BoundedTiffMetadata(const ByteSource& source, BoundedTiffBytes* out, std::string* reason);

// The bytes of source at ranges (offset, size), zero elsewhere, as long as up to the end of the last one.
// False, with reason set, when they cannot be read.
bool ReadRanges(const ByteSource& source, std::vector<std::pair<uint64_t, uint64_t>> ranges, BoundedTiffBytes* out,
                std::string* reason);

// The same bounds on a TIFF structure already in memory (a JPEG's EXIF block): entries past them are
// taken out in place. False when it cannot be walked; data is then unchanged.
bool BoundTiffMetadataInPlace(uint8_t* data, size_t size, std::string* withheldXmp);

// The EXIF blocks of a JPEG made of its metadata segments (BoundedJpegMetadata) bounded in place; its XMP
// packet taken out into withheldXmp (the EXIF blocks' own XMP entries are taken out too).
// exifXmp, when given, says whether an EXIF block held an XMP entry (which no save writes).
void BoundJpegSegments(std::vector<uint8_t>* jpeg, std::string* withheldXmp, bool* exifXmp = nullptr);

} // namespace detail
} // namespace Zyx
