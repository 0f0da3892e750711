#include "XmpEncoding.h"

#include <map>
#include <unordered_set>

#include <exiv2/exiv2.hpp>

#include "JpegMetadataFit.h"
#include "XmpPrefixes.h"

namespace Zyx {
namespace detail {

namespace {

std::string namespaceOf(const std::string& prefix)
{
    try {
        return Exiv2::XmpProperties::ns(prefix);
    } catch (const Exiv2::AnyError&) {
        return std::string();
    }
}

const char kExifNs[] = "http://ns.adobe.com/exif/1.0/";
const char kTiffNs[] = "http://ns.adobe.com/tiff/1.0/";
// The namespace of the pointer to a JPEG's extended packet, which the library does not know: its
// properties keep one prefix, as the framework looks for the pointer by it.
const char kNoteNs[] = "http://ns.adobe.com/xmp/note/";
const char kNotePrefix[] = "xmpNote";

// The library's prefix of a namespace it knows, spelt as it knows it.
std::string knownPrefix(const std::string& uri)
{
    if (uri == kNoteNs)
        return kNotePrefix;
    const std::string prefix = Exiv2::XmpProperties::prefix(uri);
    return !prefix.empty() && namespaceOf(prefix) == uri ? prefix : std::string();
}

bool takenPrefix(const std::string& prefix)
{
    return prefix == kNotePrefix || !namespaceOf(prefix).empty();
}

// packet as the library reads it once its prefixes are one per URI (XmpPrefixes). Markup the renaming
// cannot follow goes to the library as it stands, which then refuses it.
bool decodeByNamespace(const std::string& packet, XmpPrefixes* prefixes, Exiv2::XmpData* xmp)
{
    if (packet.empty())
        return true;
    std::string renamed;
    return Exiv2::XmpParser::decode(*xmp, prefixes->rename(packet, &renamed) ? renamed : packet) == 0;
}

// The property an entry is part of: "Xmp.xmpMM.History" for "Xmp.xmpMM.History[2]/stEvt:action".
std::string propertyOf(const std::string& key)
{
    return key.substr(0, key.find_first_of("[/"));
}

// Each of the side file's properties whole (an array with its items and their fields, a structure with
// its fields) in place of the picture's property of the same namespace and name.
void mergeSideFile(const Exiv2::XmpData& side, Exiv2::XmpData* xmp)
{
    std::unordered_set<std::string> sideProperties;
    for (const Exiv2::Xmpdatum& x : side)
        sideProperties.insert(propertyOf(x.key()));
    Exiv2::XmpData merged;
    for (const Exiv2::Xmpdatum& x : *xmp) {
        if (!sideProperties.count(propertyOf(x.key())))
            merged.add(x);
    }
    for (const Exiv2::Xmpdatum& x : side)
        merged.add(x);
    *xmp = merged;
}

// The simple property name of the namespace uri, or the end.
Exiv2::XmpData::iterator findProperty(Exiv2::XmpData* xmp, const char* uri, const char* name)
{
    for (auto it = xmp->begin(); it != xmp->end(); ++it) {
        if (it->tagName() == name && namespaceOf(it->groupName()) == uri)
            return it;
    }
    return xmp->end();
}

// Whether the value changed.
bool setWhereHeld(Exiv2::XmpData* xmp, const char* uri, const char* name, const std::string& value)
{
    const auto it = findProperty(xmp, uri, name);
    if (it == xmp->end() || it->toString() == value)
        return false;
    it->setValue(value);
    return true;
}

bool eraseWhereHeld(Exiv2::XmpData* xmp, const char* uri, const char* name)
{
    const auto it = findProperty(xmp, uri, name);
    if (it == xmp->end())
        return false;
    xmp->erase(it);
    return true;
}

// xmp encoded in the smaller of the two forms: simple values as attributes (compact), or as elements,
// whose text escapes no quote or line break: a long note written as an attribute can grow it many times.
void encodeSmallest(const Exiv2::XmpData& xmp, int flags, std::string* packet)
{
    std::string elements;
    if (Exiv2::XmpParser::encode(*packet, xmp, flags | Exiv2::XmpParser::useCompactFormat) > 1)
        packet->clear();
    if (Exiv2::XmpParser::encode(elements, xmp, flags) <= 1 && (packet->empty() || elements.size() < packet->size()))
        packet->swap(elements);
}

// xmp without its largest properties (an editor's document ancestors, a history) until it fits a JPEG's
// segment; note says what was left out.
Exiv2::XmpData xmpFittingJpeg(const Exiv2::XmpData& xmp, int flags, std::string* note)
{
    std::string packet;
    if (xmp.empty())
        return xmp;
    encodeSmallest(xmp, flags, &packet);
    if (packet.size() <= kMaxJpegXmpPacket)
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
        if (kept.empty())
            break;
        encodeSmallest(kept, flags, &packet);
        bytes = packet.empty() ? 0 : packet.size();
    }
    *note = std::to_string(next) + " XMP properties left out, the largest first ("
        + (next ? xmp.begin()[long(order[0])].key() : std::string()) + ", "
        + std::to_string(next ? shares[order[0]] : size_t(0)) + " bytes): the packet of " + std::to_string(before)
        + " bytes does not fit a JPEG segment";
    return kept;
}

std::multimap<std::string, std::string> entries(const Exiv2::XmpData& xmp)
{
    std::multimap<std::string, std::string> out;
    for (const Exiv2::Xmpdatum& x : xmp)
        out.emplace(x.key(), x.toString());
    return out;
}

// Whether packet reads as xmp, entry for entry; else why names the first that does not.
bool readsAs(const std::string& packet, const Exiv2::XmpData& xmp, std::string* why)
{
    Exiv2::XmpData back;
    if (!packet.empty() && Exiv2::XmpParser::decode(back, packet) != 0) {
        *why = "the packet it writes cannot be read again";
        return false;
    }
    const auto wanted = entries(xmp), written = entries(back);
    if (wanted == written)
        return true;
    auto w = wanted.begin();
    auto r = written.begin();
    while (w != wanted.end() && r != written.end() && *w == *r)
        ++w, ++r;
    *why = "the packet it writes reads otherwise (" + (w != wanted.end() ? w->first : r->first) + ")";
    return false;
}

void keysAndValues(const Exiv2::XmpData& xmp, std::vector<std::string>* out)
{
    for (const Exiv2::Xmpdatum& x : xmp) {
        out->push_back(x.key());
        out->push_back(x.toString());
    }
}

} // namespace

bool ReadXmpProperties(const std::string& packet, std::vector<std::string>* out)
{
    XmpPrefixes prefixes(knownPrefix, takenPrefix);
    Exiv2::XmpData xmp;
    if (!decodeByNamespace(packet, &prefixes, &xmp))
        return false;
    keysAndValues(xmp, out);
    return true;
}

bool EncodeXmpForSave(const XmpEncodeRequest& request, std::string* packet, std::string* note, std::string* why,
                      std::vector<std::string>* properties)
{
    // Both packets' prefixes renamed in one go, so that each namespace has one prefix across them.
    XmpPrefixes prefixes(knownPrefix, takenPrefix);
    Exiv2::XmpData xmp, side;
    if (!decodeByNamespace(request.packet, &prefixes, &xmp)) {
        *why = "the picture's XMP packet cannot be parsed";
        return false;
    }
    if (!decodeByNamespace(request.sidePacket, &prefixes, &side)) {
        *why = "the side file's XMP packet cannot be parsed";
        return false;
    }
    bool changed = !side.empty();
    if (changed)
        mergeSideFile(side, &xmp);
    packet->clear();
    if (xmp.empty())
        return true;
    if (request.width > 0) {
        changed = setWhereHeld(&xmp, kExifNs, "PixelXDimension", std::to_string(request.width)) || changed;
        changed = setWhereHeld(&xmp, kTiffNs, "ImageWidth", std::to_string(request.width)) || changed;
    }
    if (request.height > 0) {
        changed = setWhereHeld(&xmp, kExifNs, "PixelYDimension", std::to_string(request.height)) || changed;
        changed = setWhereHeld(&xmp, kTiffNs, "ImageLength", std::to_string(request.height)) || changed;
    }
    if (request.orientation == 0)
        changed = eraseWhereHeld(&xmp, kTiffNs, "Orientation") || changed;
    else if (request.orientation > 0)
        changed = setWhereHeld(&xmp, kTiffNs, "Orientation", std::to_string(request.orientation)) || changed;
    // A pointer to an extended packet that the file does not hold would send readers looking for it.
    if (!request.extendedPointer)
        changed = eraseWhereHeld(&xmp, kNoteNs, "HasExtendedXMP") || changed;
    // Where nothing changed, the packet as it came: any encoding of ours is another's layout, and may be
    // larger than the one that fitted.
    if (!changed && (!request.jpeg || request.packet.size() <= kMaxJpegXmpPacket)) {
        *packet = request.packet;
        keysAndValues(xmp, properties);
        return true;
    }
    // As the library writes a JPEG's packet, and a TIFF's.
    int flags = request.jpeg ? Exiv2::XmpParser::omitAllFormatting : 0;
    if (!request.wrapper)
        flags |= Exiv2::XmpParser::omitPacketWrapper;
    if (request.jpeg)
        xmp = xmpFittingJpeg(xmp, flags, note);
    encodeSmallest(xmp, flags, packet);
    if (packet->empty() && !xmp.empty()) {
        *why = "the library cannot encode it";
        return false;
    }
    // What a save is told it wrote is what the file then reads as.
    if (!readsAs(*packet, xmp, why))
        return false;
    keysAndValues(xmp, properties);
    return true;
}

} // namespace detail
} // namespace Zyx
