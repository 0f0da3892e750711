#pragma once
// A JPEG holds its EXIF and its XMP packet in one segment each, of at most 64 KiB: what does not fit is
// left out, logged (the XMP by the reader that encodes it, XmpEncoding.h), so that the save goes on. What to leave out is decided from the sizes in one pass and
// checked by encoding once more, not by encoding again for every property.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>
#include <vector>

#include <exiv2/exiv2.hpp>

namespace Zyx {
namespace detail {

// The largest EXIF block a JPEG's EXIF segment holds: the segment's length field and "Exif\0\0" take the
// rest of its 65,535 bytes.
constexpr size_t kMaxJpegExifBlock = 65535 - 2 - 6;
// The largest XMP packet a JPEG's one XMP segment holds: the segment's length field and the XMP name
// ("http://ns.adobe.com/xap/1.0/" and its zero) take the rest of its 65,535 bytes.
constexpr size_t kMaxJpegXmpPacket = 65535 - 2 - 29;

// exif without its maker note if it does not fit, then without its largest entries until it fits; logged.
// With leftOut, nothing is logged: leftOut gets the keys of what goes instead ("Exif.Photo.MakerNote" for
// the maker note, first; then the entries, in exif's order), for the question before a save.
Exiv2::ExifData ExifFittingJpeg(const Exiv2::ExifData& exif, std::vector<std::string>* leftOut = nullptr);

// Indices of items ordered by share, the largest first (the first of equal ones first).
inline std::vector<size_t> LargestFirst(const std::vector<size_t>& shares)
{
    std::vector<size_t> order(shares.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return shares[a] > shares[b]; });
    return order;
}

} // namespace detail
} // namespace Zyx
