#include "JpegMetadataFit.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "ZyxFramework/Logging.h"

namespace Zyx {
namespace detail {

namespace {

bool isMakerNote(const Exiv2::Exifdatum& d)
{
    return d.key() == "Exif.Photo.MakerNote" || Exiv2::ExifTags::isMakerGroup(d.groupName())
        || d.groupName() == "MakerNote";
}

// The EXIF block exiv2 writes for exif: a fresh JPEG has no EXIF of its own, so exiv2 writes it whole,
// little-endian. Of a block too large exiv2 leaves out by itself what it takes for large (known tags over
// 20 KB, unknown ones over 4 KB), silently but in its log, whether the rest would fit or not.
size_t encodedExifBytes(const Exiv2::ExifData& exif)
{
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, nullptr, 0, Exiv2::littleEndian, exif);
    return blob.size();
}

// The EXIF block exif makes before exiv2 leaves anything out: the header, the entries, their values
// longer than an entry's four bytes, and the directories' counts and links. A parsed maker note is
// written from its entries into about as many bytes as it had.
size_t estimatedExifBytes(const Exiv2::ExifData& exif)
{
    size_t bytes = 8 + 4 * 6;
    for (const Exiv2::Exifdatum& d : exif) {
        if (isMakerNote(d) && d.key() != "Exif.Photo.MakerNote")
            continue;
        const size_t value = size_t(std::max(0L, d.size()));
        bytes += 12 + (value > 4 ? value + value % 2 : 0);
    }
    return bytes;
}

// Indices of items ordered by share, the largest first (the first of equal ones first).
std::vector<size_t> largestFirst(const std::vector<size_t>& shares)
{
    std::vector<size_t> order(shares.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return shares[a] > shares[b]; });
    return order;
}

} // namespace

Exiv2::ExifData ExifFittingJpeg(const Exiv2::ExifData& exif)
{
    const size_t before = estimatedExifBytes(exif);
    if (before <= kMaxJpegExifBlock && encodedExifBytes(exif) <= kMaxJpegExifBlock)
        return exif;
    Exiv2::ExifData out;
    bool makerNote = false;
    for (const Exiv2::Exifdatum& d : exif) {
        if (isMakerNote(d))
            makerNote = true;
        else
            out.add(d);
    }
    // Each entry's share of the block: the entry, and its value where longer than the entry's own four
    // bytes. Left out, the largest first, until the block's excess is covered; then measured once more.
    size_t leftOut = 0;
    std::string largest;
    for (size_t bytes = std::max(estimatedExifBytes(out), encodedExifBytes(out)); bytes > kMaxJpegExifBlock && !out.empty();) {
        std::vector<size_t> shares;
        for (const Exiv2::Exifdatum& d : out)
            shares.push_back(12 + (d.size() > 4 ? size_t(d.size()) : 0));
        std::vector<bool> dropped(shares.size(), false);
        size_t covered = 0;
        for (size_t i : largestFirst(shares)) {
            if (covered >= bytes - kMaxJpegExifBlock)
                break;
            dropped[i] = true;
            covered += shares[i];
        }
        Exiv2::ExifData kept;
        size_t i = 0;
        for (const Exiv2::Exifdatum& d : out) {
            if (!dropped[i++]) {
                kept.add(d);
            } else {
                if (largest.empty())
                    largest = d.key();
                ++leftOut;
            }
        }
        out = kept;
        bytes = std::max(estimatedExifBytes(out), encodedExifBytes(out));
    }
    std::string what = makerNote ? "its maker note" : "";
    if (leftOut > 0)
        what += (makerNote ? " and " : "") + std::to_string(leftOut) + (leftOut == 1 ? " entry (" : " entries, the largest first (")
            + largest + ")";
    Log("ImageSave", kLogLevelWarning, "The EXIF of %zu bytes does not fit a JPEG segment: left out %s", before,
        what.c_str());
    return out;
}

Exiv2::XmpData XmpFittingJpeg(const Exiv2::XmpData& xmp)
{
    const int flags = Exiv2::XmpParser::useCompactFormat | Exiv2::XmpParser::omitAllFormatting;
    std::string packet;
    if (xmp.empty() || Exiv2::XmpParser::encode(packet, xmp, flags) > 1 || packet.size() <= kMaxJpegXmpPacket)
        return xmp;
    const size_t before = packet.size();
    // Each property's share of the packet, about: its value, its name opening and closing it, and the
    // markup of each item.
    std::vector<size_t> shares;
    for (const Exiv2::Xmpdatum& x : xmp)
        shares.push_back(size_t(std::max(0L, x.size())) + 2 * x.key().size() + 24 * size_t(std::max(1L, x.count())));
    const std::vector<size_t> order = largestFirst(shares);
    std::vector<bool> dropped(shares.size(), false);
    size_t next = 0;
    Exiv2::XmpData kept;
    // Left out, the largest first, until the excess the last encoding showed is covered; a few rounds at
    // most, as the shares are close to what the properties take.
    for (size_t bytes = before; bytes > kMaxJpegXmpPacket && next < order.size();) {
        for (size_t covered = 0; covered < bytes - kMaxJpegXmpPacket && next < order.size(); ++next) {
            dropped[order[next]] = true;
            covered += shares[order[next]];
        }
        kept.clear();
        size_t i = 0;
        for (const Exiv2::Xmpdatum& x : xmp)
            if (!dropped[i++])
                kept.add(x);
        packet.clear();
        if (kept.empty() || Exiv2::XmpParser::encode(packet, kept, flags) > 1)
            break;
        bytes = packet.size();
    }
    Log("ImageSave", kLogLevelWarning, "%zu XMP properties left out, the largest first (%s, %zu bytes): the packet "
        "of %zu bytes does not fit a JPEG segment", next, next ? xmp.begin()[long(order[0])].key().c_str() : "",
        next ? shares[order[0]] : size_t(0), before);
    return kept;
}

} // namespace detail
} // namespace Zyx
