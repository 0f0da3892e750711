#pragma once
// The metadata segments of a JPEG, bounded before the metadata library sees them: a file may carry far
// more than any camera or editor writes (hundreds of colour-profile chunks, comments of many megabytes),
// and reading it all would hold up the open for seconds.

#include <cstdint>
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

} // namespace detail
} // namespace Zyx
