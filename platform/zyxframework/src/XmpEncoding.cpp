#include "XmpEncoding.h"

#include <algorithm>

#include <exiv2/exiv2.hpp>

#include "JpegMetadataFit.h"
#include "XmpPrefixes.h"
#include "XmpText.h"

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

// Each of the side file's properties whole (an array with its items and their fields, a structure with
// its fields) in place of the picture's property of the same namespace and name, added at the end of the
// picture's packet: the rest of the picture's packet stays as it came.
void mergeSideFile(const XmpText& side, XmpText* own)
{
    std::vector<std::string> elements;
    for (size_t i = 0; i < side.properties().size(); ++i) {
        const XmpTextProperty& p = side.properties()[i];
        for (int at; (at = own->find(p.uri, p.name)) >= 0;)
            own->erase(at);
        elements.push_back(side.element(int(i)));
    }
    own->add(elements);
}

// Sets the property where the packet holds it; whether that changed it.
bool setWhereHeld(XmpText* text, const char* uri, const char* name, const std::string& value)
{
    bool changed = false;
    for (size_t i = 0; i < text->properties().size(); ++i) {
        const XmpTextProperty& p = text->properties()[i];
        if (p.uri == uri && p.name == name)
            changed = text->setValue(int(i), value) || changed;
    }
    return changed;
}

bool eraseWhereHeld(XmpText* text, const char* uri, const char* name)
{
    bool changed = false;
    for (int at; (at = text->find(uri, name)) >= 0; changed = true)
        text->erase(at);
    return changed;
}

// The packet fitted to a JPEG's segment: first its padding is given up, then its largest properties, each
// measured as the packet encodes it; note says which went.
void fitJpegSegment(XmpText* text, std::string* note)
{
    const size_t before = text->bytes().size();
    if (before <= kMaxJpegXmpPacket)
        return;
    size_t bytes = before - text->shortenPadding(before - kMaxJpegXmpPacket);
    if (bytes <= kMaxJpegXmpPacket)
        return;
    std::vector<size_t> shares;
    for (size_t i = 0; i < text->properties().size(); ++i)
        shares.push_back(text->erased(int(i)) ? 0 : text->encodedSize(int(i)));
    std::string which;
    size_t count = 0;
    for (size_t i : LargestFirst(shares)) {
        if (bytes <= kMaxJpegXmpPacket || shares[i] == 0)
            break;
        text->erase(int(i));
        bytes -= std::min(bytes, shares[i]);
        ++count;
        // Named as the metadata library names them, where the packet gives them its prefix.
        const XmpTextProperty& p = text->properties()[i];
        const size_t colon = p.qualified.find(':');
        const std::string key = "Xmp." + (colon == std::string::npos ? std::string("ns") : p.qualified.substr(0, colon)) + "." + p.name;
        if (count <= 5)
            which += (which.empty() ? "" : ", ") + key + " of " + std::to_string(shares[i]) + " bytes";
    }
    if (count > 5)
        which += " and " + std::to_string(count - 5) + " more";
    *note = std::to_string(count) + " XMP properties left out, the largest first (" + which + "): the packet of "
        + std::to_string(before) + " bytes does not fit a JPEG segment";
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
    // The packet is XML an XML reader reads whole, or none that a save could keep.
    XmpText text;
    std::string why;
    if (!packet.empty() && !text.read(packet, &why))
        return false;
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
    // Both packets read by an XML reader; the save starts from the picture's packet as it came.
    XmpText own, side;
    std::string reason;
    if (!request.packet.empty() && !own.read(request.packet, &reason)) {
        *why = "the picture's XMP packet cannot be read (" + reason + ")";
        return false;
    }
    if (!request.sidePacket.empty()) {
        if (!side.read(request.sidePacket, &reason)) {
            *why = "the side file cannot be read (" + reason + ")";
            return false;
        }
        if (request.packet.empty()) {
            std::vector<std::string> elements;
            for (size_t i = 0; i < side.properties().size(); ++i)
                elements.push_back(side.element(int(i)));
            if (!own.read(XmpText::packetOf(elements), &reason)) {
                *why = "the side file's properties cannot be written (" + reason + ")";
                return false;
            }
        } else {
            mergeSideFile(side, &own);
        }
        // Read again, the side file's properties now the picture's.
        if (!own.read(own.bytes(), &reason)) {
            *why = "the side file's properties cannot be written with the picture's (" + reason + ")";
            return false;
        }
    }
    // Readers that know a property by its prefix (the metadata library among them) would move one
    // namespace's properties into another's of the same prefix: such a packet is written with one prefix
    // for each namespace.
    if (own.prefixNamesTwoNamespaces()) {
        XmpPrefixes prefixes(knownPrefix, takenPrefix);
        std::string renamed;
        if (!prefixes.rename(own.bytes(), &renamed) || !own.read(renamed, &reason)) {
            *why = "its prefixes cannot be given one to a namespace";
            return false;
        }
    }
    packet->clear();
    if (request.packet.empty() && request.sidePacket.empty())
        return true;
    if (request.width > 0) {
        setWhereHeld(&own, kExifNs, "PixelXDimension", std::to_string(request.width));
        setWhereHeld(&own, kTiffNs, "ImageWidth", std::to_string(request.width));
    }
    if (request.height > 0) {
        setWhereHeld(&own, kExifNs, "PixelYDimension", std::to_string(request.height));
        setWhereHeld(&own, kTiffNs, "ImageLength", std::to_string(request.height));
    }
    if (request.orientation == 0)
        eraseWhereHeld(&own, kTiffNs, "Orientation");
    else if (request.orientation > 0)
        setWhereHeld(&own, kTiffNs, "Orientation", std::to_string(request.orientation));
    // A pointer to an extended packet that the file does not hold would send readers looking for it.
    if (!request.extendedPointer)
        eraseWhereHeld(&own, kNoteNs, "HasExtendedXMP");
    if (request.jpeg)
        fitJpegSegment(&own, note);
    *packet = own.bytes(request.wrapper);
    // What a save is told it wrote is what the file then reads as: the library reads it as well, where it
    // read the picture's packet (one it cannot parse is written as it came, the fields a save sets set).
    if (!ReadXmpProperties(*packet, properties)) {
        std::vector<std::string> unread;
        if (request.sidePacket.empty() && !ReadXmpProperties(request.packet, &unread)) {
            properties->clear();
            return true;
        }
        *why = "the packet it writes cannot be read by the metadata library";
        return false;
    }
    return true;
}

} // namespace detail
} // namespace Zyx
