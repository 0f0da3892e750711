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
// as text, one pair after the other, the prefixes one per namespace (XmpPrefixes.h). False when the
// library cannot parse it.
bool ReadXmpProperties(const std::string& packet, std::vector<std::string>* keysAndValues);

// The packet a save writes (XmpEncodeRequest), and its properties as ReadXmpProperties gives them; note,
// when not empty, says what was left out to fit a JPEG. False, with why, when the library cannot parse or
// encode it, or the packet it writes does not read as what went in.
bool EncodeXmpForSave(const XmpEncodeRequest& request, std::string* packet, std::string* note, std::string* why,
                      std::vector<std::string>* properties);

} // namespace detail
} // namespace Zyx
