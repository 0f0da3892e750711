#pragma once
// The metadata segments of a JPEG, bounded before the metadata library sees them: a file may carry far
// more than any camera or editor writes (hundreds of colour-profile chunks, comments of many megabytes),
// and reading it all would hold up the open for seconds.

#include <cstdint>
#include <memory>
#include <string>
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

// What the bounds made of a JPEG's colour profile chunks.
struct ProfileChunks {
    bool beyondBound = false;  // too large to be read at all; else, when left out, they make no whole profile
    std::string leftOut;       // why they are left out, when they are
};

// A small JPEG of the file's segments from its start up to the first scan, without what goes past the
// bounds above (and without extended-XMP segments, which the metadata library does not read), ended by
// an end-of-image marker. False when the segments cannot be walked; out is then left empty. A colour
// profile past its bound, or one whose chunks do not make a whole profile, is left out alone, and why in
// profileLeftOut (when given; left as it was otherwise).
// extendedXmp, when given, says whether the file holds extended-XMP segments; commentBytesLeftOut, when
// given, gets the bytes of the comments past their bound (0 when all are kept).
bool BoundedJpegMetadata(const ByteSource& source, std::vector<uint8_t>* out, ProfileChunks* profileLeftOut = nullptr,
                         bool* extendedXmp = nullptr, uint64_t* commentBytesLeftOut = nullptr);

// The whole file as the decoder reads it, without the metadata segments the bounds above leave out, so
// that a file padded with them costs no more to read than its picture. False when the segments cannot be
// walked. Throws std::bad_alloc. commentBytesLeftOut as above: the metadata read from these bytes no
// longer sees them.
bool ReadBoundedJpeg(const ByteSource& source, std::unique_ptr<uint8_t[]>* out, size_t* outSize,
                     uint64_t* commentBytesLeftOut = nullptr);

// A JPEG's JFIF density, which a saved JPEG keeps.
struct JfifDensity {
    bool present = false;
    uint8_t units = 0;  // 0: an aspect ratio only, 1: dots per inch, 2: per centimetre
    uint16_t x = 1;
    uint16_t y = 1;
};

// The comments (COM segments, in their order, byte for byte) and the JFIF density of a JPEG made of its
// metadata segments (BoundedJpegMetadata).
void ReadJpegCommentsAndDensity(const std::vector<uint8_t>& jpeg, std::vector<std::string>* comments,
                                JfifDensity* density);

// jpeg without its comments: the metadata library counts each empty one as the comment it looks for and,
// having found as many things as it looks for, stops before the segments after them (the IPTC, say).
// The comments are read by ReadJpegCommentsAndDensity first.
void RemoveJpegComments(std::vector<uint8_t>* jpeg);

// An encoded JPEG given comments (after the comment it holds, else before its first segment that is no
// application segment) and density in its JFIF segment, when it has one.
void AddJpegCommentsAndDensity(std::vector<uint8_t>* jpeg, const std::vector<std::string>& comments,
                               const JfifDensity& density);

} // namespace detail
} // namespace Zyx
