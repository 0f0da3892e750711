#pragma once
// The metadata library names an XMP property by its prefix ("Xmp.dc.title") and keeps one URI per prefix
// for the whole process: a packet that binds a prefix to another URI (a side file's own "dc", a second
// "tiff" in another description) moves every property of that prefix, the picture's own included, into
// the other namespace. A property is its namespace's, whatever prefix a packet gives it: so before the
// library sees a packet, its prefixes are renamed so that each URI has one prefix of its own in all the
// packets of a reading (the library's own for the namespaces it knows). Used by the checking program's
// readers alone.

#include <map>
#include <set>
#include <string>

namespace Zyx {
namespace detail {

// The prefixes given so far in one reading, for the URIs of all its packets.
class XmpPrefixes {
public:
    // knownPrefix: the library's prefix of a URI it knows, or empty; takenPrefix: whether the library
    // holds a prefix for a URI of its own.
    using KnownPrefix = std::string (*)(const std::string& uri);
    using TakenPrefix = bool (*)(const std::string& prefix);
    XmpPrefixes(KnownPrefix known, TakenPrefix taken);

    // packet as an XML reader reads it, written again in UTF-8 with every prefix renamed to its URI's;
    // false when it is no well-formed XML or holds a document type or an entity (the library then says
    // what it makes of the packet as it stands).
    bool rename(const std::string& packet, std::string* out);

private:
    std::string prefixFor(const std::string& uri, const std::string& wanted);

    KnownPrefix m_known;
    TakenPrefix m_taken;
    std::map<std::string, std::string> m_prefixOfUri;
    std::set<std::string> m_given;
};

} // namespace detail
} // namespace Zyx
