#pragma once
// The metadata segments of a JPEG, bounded before the metadata library sees them: a file may carry far
// more than any camera or editor writes (hundreds of colour-profile chunks, comments of many megabytes),
// and reading it all would hold up the open for seconds.

#include <cstdint>
#include <memory>
#include <vector>

#include "ByteSource.h"

namespace Zyx {
namespace detail {

// Larger than any real colour profile: a bigger one is taken as damaged and left out.
constexpr uint64_t kMaxIccProfileBytes = 4u << 20;
// Comments beyond this, all together, are left out.
constexpr uint64_t kMaxJpegCommentBytes = 64u << 10;
// All metadata segments together.
constexpr uint64_t kMaxJpegMetadataBytes = 16u << 20;

// A small JPEG of the file's segments from its start up to the first scan, without what goes past the
// bounds above (and without extended-XMP segments, which the metadata library does not read), ended by
// an end-of-image marker. False when the segments cannot be walked; out is then left empty.
bool BoundedJpegMetadata(const ByteSource& source, std::vector<uint8_t>* out);

// The whole file as the decoder reads it, without the metadata segments the bounds above leave out, so
// that a file padded with them costs no more to read than its picture. False when the segments cannot be
// walked. Throws std::bad_alloc.
bool ReadBoundedJpeg(const ByteSource& source, std::unique_ptr<uint8_t[]>* out, size_t* outSize);

} // namespace detail
} // namespace Zyx
