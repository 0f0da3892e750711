/*
 * Measures what Exiv2 holds of a picture whose metadata has been read, and turns the counts into a
 * memory estimate and a line of text. The overload for an image passes its parts to the one for
 * separate containers, then walks the JPEG's segments for the colour profile's chunks. The text
 * form and its parser share one wording and one field order, so the two must change together.
 */
#include "MetadataHoldings.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace Zyx {
namespace detail {

namespace {

// Memory of the library's own for one entry, data set or property, besides its value: its key, its
// value object and the list node.
constexpr uint64_t kBytesPerItem = 300;

// The ICC chunks of a JPEG (APP2 "ICC_PROFILE" segments before the first scan) and the bytes the library
// copies adding them one by one.
void countIccChunks(Exiv2::Image& image, MetadataHoldings* out)
{
    if (image.imageType() != Exiv2::ImageType::jpeg)
        return;
    Exiv2::BasicIo& io = image.io();
    if (io.open() != 0)
        return;
    // Closes the io on every return below.
    Exiv2::IoCloser closer(io);
    Exiv2::byte marker[4];
    if (io.read(marker, 2) != 2 || marker[0] != 0xFF || marker[1] != 0xD8)
        return;
    static const char kIcc[] = "ICC_PROFILE";  // with its zero
    uint64_t profile = 0;
    while (io.read(marker, 4) == 4 && marker[0] == 0xFF) {
        const unsigned type = marker[1];
        if (type == 0xDA || type == 0xD9)
            break;
        // Big-endian, and counting its own two bytes: 0x01 0x10 is 272, so 270 bytes follow. Below
        // 2 the skip would turn negative and seek backwards.
        const long length = long(marker[2]) << 8 | long(marker[3]);
        if (length < 2)
            break;
        long skip = length - 2;
        // Room for the 12-byte name and the two bytes after it, so that skip - 2 below cannot go
        // negative.
        if (type == 0xE2 && skip >= long(sizeof kIcc) + 2) {
            char head[sizeof kIcc];
            if (io.read(reinterpret_cast<Exiv2::byte*>(head), long(sizeof kIcc)) != long(sizeof kIcc))
                break;
            skip -= long(sizeof kIcc);
            if (std::memcmp(head, kIcc, sizeof kIcc) == 0) {
                ++out->iccChunks;
                profile += uint64_t(skip - 2);  // after the chunk's number and count
                // Adds the running total, not the chunk: three chunks of 10 bytes give 10 + 20 +
                // 30 = 60, so many small chunks grow it quadratically.
                out->iccCopiedBytes += profile;
            }
        }
        // skip is what remains of the segment, whether or not its head was read above.
        if (io.seek(skip, Exiv2::BasicIo::cur) != 0)
            break;
    }
}

} // namespace

// Three entries and one data set with 500 value bytes in all give 4 * 300 + 500 = 1700. The chunk
// count and the copied bytes stay out, being work done while reading rather than memory kept.
uint64_t MetadataHoldings::heldBytes() const
{
    return (exifEntries + iptcDataSets + xmpProperties) * kBytesPerItem + exifValueBytes + dataAreaBytes
        + iptcValueBytes + xmpPacketBytes + iccProfileBytes;
}

std::string MetadataHoldings::text() const
{
    // Ten numbers of at most 20 digits and the fixed words fit with room to spare.
    char line[512];
    std::snprintf(line, sizeof line,
                  "exif %llu entries %llu bytes, data areas %llu bytes, iptc %llu data sets %llu bytes, "
                  "xmp %llu properties %llu bytes, icc %llu bytes %llu chunks %llu copied",
                  static_cast<unsigned long long>(exifEntries), static_cast<unsigned long long>(exifValueBytes),
                  static_cast<unsigned long long>(dataAreaBytes), static_cast<unsigned long long>(iptcDataSets),
                  static_cast<unsigned long long>(iptcValueBytes), static_cast<unsigned long long>(xmpProperties),
                  static_cast<unsigned long long>(xmpPacketBytes), static_cast<unsigned long long>(iccProfileBytes),
                  static_cast<unsigned long long>(iccChunks), static_cast<unsigned long long>(iccCopiedBytes));
    return line;
}

bool MetadataHoldings::fromText(const std::string& line, MetadataHoldings* out)
{
    unsigned long long v[10];
    const int n = std::sscanf(line.c_str(),
                              "exif %llu entries %llu bytes, data areas %llu bytes, iptc %llu data sets %llu bytes, "
                              "xmp %llu properties %llu bytes, icc %llu bytes %llu chunks %llu copied",
                              &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]);
    // Fewer conversions mean the wording broke off before the tenth number; out is then left
    // untouched.
    if (n != 10)
        return false;
    // In the order of the conversions above, since v is assigned by position.
    uint64_t* fields[] = {&out->exifEntries,    &out->exifValueBytes, &out->dataAreaBytes,  &out->iptcDataSets,
                          &out->iptcValueBytes, &out->xmpProperties,  &out->xmpPacketBytes, &out->iccProfileBytes,
                          &out->iccChunks,      &out->iccCopiedBytes};
    for (int i = 0; i < 10; ++i)
        *fields[i] = v[i];
    return true;
}

MetadataHoldings CountHoldings(const Exiv2::ExifData& exif, const Exiv2::IptcData& iptc, uint64_t xmpProperties,
                               uint64_t xmpPacketBytes, uint64_t iccProfileBytes)
{
    MetadataHoldings h;
    for (const Exiv2::Exifdatum& d : exif) {
        ++h.exifEntries;
        h.exifValueBytes += uint64_t(d.size());
        h.dataAreaBytes += uint64_t(d.sizeDataArea());
    }
    for (const Exiv2::Iptcdatum& d : iptc) {
        ++h.iptcDataSets;
        h.iptcValueBytes += uint64_t(d.size());
    }
    h.xmpProperties = xmpProperties;
    h.xmpPacketBytes = xmpPacketBytes;
    h.iccProfileBytes = iccProfileBytes;
    return h;
}

MetadataHoldings CountHoldings(Exiv2::Image& image)
{
    const Exiv2::DataBuf* icc = image.iccProfileDefined() ? image.iccProfile() : nullptr;
    // A missing or empty profile counts as 0 bytes.
    MetadataHoldings h = CountHoldings(image.exifData(), image.iptcData(), uint64_t(image.xmpData().count()), image.xmpPacket().size(),
                                       icc && icc->size_ > 0 ? uint64_t(icc->size_) : 0);
    // Comes after the assignment to h, which would otherwise overwrite the chunk counts.
    countIccChunks(image, &h);
    return h;
}

} // namespace detail
} // namespace Zyx
