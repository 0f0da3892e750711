#pragma once
// The metadata library's XMP work, done only in the checking program's readers (MetadataCheckProtocol.h):
// each reader parses or encodes one packet and ends, so that whatever the packet leaves in the library's
// process-wide namespace registries goes with it.

#include <string>
#include <vector>

#include "MetadataCheckProtocol.h"

namespace Zyx {
namespace detail {

// The properties of packet as the library reads them: key ("Xmp.dc.title", "Xmp.ex.S/my:Field") and value
// as text, one pair after the other, the prefixes one per namespace (XmpPrefixes.h). False when an XML
// reader does not read it as a packet a save can keep (XmpText), or the library cannot parse it.
bool ReadXmpProperties(const std::string& packet, std::vector<std::string>* keysAndValues);

// The packet a save writes (XmpEncodeRequest), and its properties as ReadXmpProperties gives them: the
// picture's packet as it came (XmpText), each of the side file's properties in place of the picture's of
// the same namespace and name, the fields a save sets set where the packet holds them, fitted to a JPEG's
// segment by its padding and then its largest properties; note, when not empty, says what was left out.
// False, with why, when the packets cannot be read or the packet it writes does not read as XMP.
bool EncodeXmpForSave(const XmpEncodeRequest& request, std::string* packet, std::string* note, std::string* why,
                      std::vector<std::string>* properties);

} // namespace detail
} // namespace Zyx
