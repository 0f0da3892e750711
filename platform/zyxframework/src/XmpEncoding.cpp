#include "XmpEncoding.h"

#include <unordered_set>

#include <exiv2/exiv2.hpp>

#include "JpegMetadataFit.h"

namespace Zyx {
namespace detail {

namespace {

// The side file's properties over the embedded ones, in one pass over each.
void mergeSideFile(const Exiv2::XmpData& side, Exiv2::XmpData* xmp)
{
    std::unordered_set<std::string> sideKeys;
    for (const Exiv2::Xmpdatum& x : side)
        sideKeys.insert(x.key());
    Exiv2::XmpData merged;
    for (const Exiv2::Xmpdatum& x : *xmp) {
        if (!sideKeys.count(x.key()))
            merged.add(x);
    }
    for (const Exiv2::Xmpdatum& x : side)
        merged.add(x);
    *xmp = merged;
}

void setWhereHeld(Exiv2::XmpData* xmp, const char* key, const std::string& value)
{
    const auto it = xmp->findKey(Exiv2::XmpKey(key));
    if (it != xmp->end())
        it->setValue(value);
}

// xmp without its largest properties (an editor's document ancestors, a history) until it fits a JPEG's
// segment; note says what was left out.
Exiv2::XmpData xmpFittingJpeg(const Exiv2::XmpData& xmp, int flags, std::string* note)
{
    std::string packet;
    if (xmp.empty() || Exiv2::XmpParser::encode(packet, xmp, flags) > 1 || packet.size() <= kMaxJpegXmpPacket)
        return xmp;
    const size_t before = packet.size();
    // Each property's share of the packet, about: its value, its name opening and closing it, and the
    // markup of each item.
    std::vector<size_t> shares;
    for (const Exiv2::Xmpdatum& x : xmp)
        shares.push_back(size_t(std::max(0L, x.size())) + 2 * x.key().size() + 24 * size_t(std::max(1L, x.count())));
    const std::vector<size_t> order = LargestFirst(shares);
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
    *note = std::to_string(next) + " XMP properties left out, the largest first ("
        + (next ? xmp.begin()[long(order[0])].key() : std::string()) + ", "
        + std::to_string(next ? shares[order[0]] : size_t(0)) + " bytes): the packet of " + std::to_string(before)
        + " bytes does not fit a JPEG segment";
    return kept;
}

} // namespace

bool ReadXmpProperties(const std::string& packet, std::vector<std::string>* keysAndValues)
{
    Exiv2::XmpData xmp;
    if (!packet.empty() && Exiv2::XmpParser::decode(xmp, packet) != 0)
        return false;
    for (const Exiv2::Xmpdatum& x : xmp) {
        keysAndValues->push_back(x.key());
        keysAndValues->push_back(x.toString());
    }
    return true;
}

bool EncodeXmpForSave(const XmpEncodeRequest& request, std::string* packet, std::string* note, std::string* why)
{
    Exiv2::XmpData xmp, side;
    if (!request.packet.empty() && Exiv2::XmpParser::decode(xmp, request.packet) != 0) {
        *why = "the picture's XMP packet cannot be parsed";
        return false;
    }
    if (!request.sidePacket.empty() && Exiv2::XmpParser::decode(side, request.sidePacket) != 0) {
        *why = "the side file's XMP packet cannot be parsed";
        return false;
    }
    if (!side.empty())
        mergeSideFile(side, &xmp);
    packet->clear();
    if (xmp.empty())
        return true;
    if (request.width > 0) {
        for (const char* key : {"Xmp.exif.PixelXDimension", "Xmp.tiff.ImageWidth"})
            setWhereHeld(&xmp, key, std::to_string(request.width));
    }
    if (request.height > 0) {
        for (const char* key : {"Xmp.exif.PixelYDimension", "Xmp.tiff.ImageLength"})
            setWhereHeld(&xmp, key, std::to_string(request.height));
    }
    if (request.orientation == 0) {
        const auto it = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
        if (it != xmp.end())
            xmp.erase(it);
    } else if (request.orientation > 0) {
        setWhereHeld(&xmp, "Xmp.tiff.Orientation", std::to_string(request.orientation));
    }
    // As the library writes a JPEG's packet, and a TIFF's.
    int flags = request.jpeg ? Exiv2::XmpParser::useCompactFormat | Exiv2::XmpParser::omitAllFormatting
                             : Exiv2::XmpParser::useCompactFormat;
    if (!request.wrapper)
        flags |= Exiv2::XmpParser::omitPacketWrapper;
    if (request.jpeg)
        xmp = xmpFittingJpeg(xmp, flags, note);
    if (Exiv2::XmpParser::encode(*packet, xmp, flags) > 1) {
        *why = "the library cannot encode it";
        return false;
    }
    return true;
}

} // namespace detail
} // namespace Zyx
