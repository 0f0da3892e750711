#include "IptcAsWritten.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "JpegMetadataSegments.h"

namespace Zyx {
namespace detail {

namespace {

// The IPTC block of a JPEG: the IPTC resources of its Photoshop segments, joined as the library joins them.
std::string jpegIptcBlock(Exiv2::BasicIo& io)
{
    if (io.open() != 0)
        return std::string();
    Exiv2::IoCloser closer(io);
    Exiv2::byte marker[4];
    if (io.read(marker, 2) != 2 || marker[0] != 0xFF || marker[1] != 0xD8)
        return std::string();
    static const char kPhotoshop[] = "Photoshop 3.0";  // with its terminating zero
    std::string photoshop;
    while (io.read(marker, 4) == 4 && marker[0] == 0xFF) {
        const unsigned type = marker[1];
        if (type == 0xDA || type == 0xD9)  // the first scan: no metadata after it
            break;
        const long length = long(marker[2]) << 8 | long(marker[3]);
        if (length < 2)
            break;
        const long payload = length - 2;
        if (type == 0xED && payload > long(sizeof kPhotoshop)
            && photoshop.size() + size_t(payload) <= kMaxJpegMetadataBytes) {
            std::string bytes(size_t(payload), '\0');
            if (io.read(reinterpret_cast<Exiv2::byte*>(&bytes[0]), payload) != payload)
                break;
            if (std::memcmp(bytes.data(), kPhotoshop, sizeof kPhotoshop) == 0)
                photoshop.append(bytes, sizeof kPhotoshop, std::string::npos);
        } else if (io.seek(payload, Exiv2::BasicIo::cur) != 0) {
            break;
        }
    }
    std::string iptc;
    const auto* at = reinterpret_cast<const Exiv2::byte*>(photoshop.data());
    const auto* end = at + photoshop.size();
    const Exiv2::byte* record = nullptr;
    uint32_t headerSize = 0;
    uint32_t dataSize = 0;
    while (at < end && Exiv2::Photoshop::locateIptcIrb(at, long(end - at), &record, &headerSize, &dataSize) == 0) {
        if (dataSize > uint32_t(end - record) - headerSize)
            break;
        iptc.append(reinterpret_cast<const char*>(record + headerSize), dataSize);
        at = record + headerSize + dataSize + (dataSize & 1);
    }
    return iptc;
}

// The IPTC block of a TIFF: its IPTC tag, which the library keeps among the EXIF.
std::string tiffIptcBlock(const Exiv2::ExifData& exif, Exiv2::ByteOrder order)
{
    const auto tag = exif.findKey(Exiv2::ExifKey("Exif.Image.IPTCNAA"));
    if (tag == exif.end() || tag->size() <= 0)
        return std::string();
    std::string bytes(size_t(tag->size()), '\0');
    // As the file holds it: IPTC bytes stored as LONG values go back in the file's byte order.
    tag->copy(reinterpret_cast<Exiv2::byte*>(&bytes[0]), order);
    return bytes;
}

} // namespace

void KeepIptcAsWritten(Exiv2::Image& image, Exiv2::IptcData* iptc)
{
    if (!iptc || iptc->empty())
        return;
    std::string block;
    if (image.imageType() == Exiv2::ImageType::jpeg)
        block = jpegIptcBlock(image.io());
    else if (image.imageType() == Exiv2::ImageType::tiff)
        block = tiffIptcBlock(image.exifData(), image.byteOrder());
    // Each data set's bytes in the file's order, by record and number.
    std::map<std::pair<uint16_t, uint16_t>, std::vector<std::string>> written;
    for (size_t at = 0; at + 5 <= block.size() && uint8_t(block[at]) == 0x1C;) {
        const uint16_t record = uint8_t(block[at + 1]);
        const uint16_t number = uint8_t(block[at + 2]);
        const size_t size = size_t(uint8_t(block[at + 3])) << 8 | uint8_t(block[at + 4]);
        if (size & 0x8000)  // an extended length: no data set the library changes is that long
            break;
        if (at + 5 + size > block.size())
            break;
        written[{record, number}].push_back(block.substr(at + 5, size));
        at += 5 + size;
    }
    std::map<std::pair<uint16_t, uint16_t>, size_t> seen;
    for (Exiv2::Iptcdatum& datum : *iptc) {
        const auto key = std::make_pair(datum.record(), datum.tag());
        const auto found = written.find(key);
        const size_t index = seen[key]++;
        if (found == written.end() || index >= found->second.size())
            continue;
        const std::string& bytes = found->second[index];
        std::string encoded(size_t(datum.size()), '\0');
        if (!encoded.empty())
            datum.copy(reinterpret_cast<Exiv2::byte*>(&encoded[0]), Exiv2::bigEndian);
        if (encoded == bytes)
            continue;
        Exiv2::StringValue asWritten;
        asWritten.read(bytes);
        datum.setValue(&asWritten);
    }
}

} // namespace detail
} // namespace Zyx
