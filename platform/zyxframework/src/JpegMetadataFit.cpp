#include "JpegMetadataFit.h"

#include <algorithm>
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

} // namespace

Exiv2::ExifData ExifFittingJpeg(const Exiv2::ExifData& exif, std::vector<std::string>* leftOut)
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
    size_t goneEntries = 0;
    std::string largest;
    std::vector<std::string> gone;
    if (makerNote)
        gone.push_back("Exif.Photo.MakerNote");
    for (size_t bytes = std::max(estimatedExifBytes(out), encodedExifBytes(out)); bytes > kMaxJpegExifBlock && !out.empty();) {
        std::vector<size_t> shares;
        for (const Exiv2::Exifdatum& d : out)
            shares.push_back(12 + (d.size() > 4 ? size_t(d.size()) : 0));
        std::vector<bool> dropped(shares.size(), false);
        size_t covered = 0;
        for (size_t i : LargestFirst(shares)) {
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
                gone.push_back(d.key());
                ++goneEntries;
            }
        }
        out = kept;
        bytes = std::max(estimatedExifBytes(out), encodedExifBytes(out));
    }
    if (leftOut) {
        *leftOut = std::move(gone);
        return out;
    }
    std::string what = makerNote ? "its maker note" : "";
    if (goneEntries > 0)
        what += (makerNote ? " and " : "") + std::to_string(goneEntries)
            + (goneEntries == 1 ? " entry (" : " entries, the largest first (") + largest + ")";
    Log("ImageSave", kLogLevelWarning, "The EXIF of %zu bytes does not fit a JPEG segment: left out %s", before,
        what.c_str());
    return out;
}

} // namespace detail
} // namespace Zyx
