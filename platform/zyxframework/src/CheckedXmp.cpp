// XMP as this process gets it: parsed and encoded by readers of the checking program, each of which ends
// after its one packet (XmpEncoding.h), within the XMP bounds and the checking program's ceiling.

#include <string>

#include "ExifImpl.h"
#include "MetadataCheck.h"
#include "XmpBounds.h"
#include "ZyxFramework/Logging.h"

namespace Zyx {
namespace detail {

// Fills properties with the packet's key and value pairs, replacing what was there. On a false
// return the flags tell the cases apart: unparsable for a reading that gave no usable pairs,
// notChecked (which may be null) for a check that left the metadata unchecked. A packet out of
// bounds sets neither.
bool CheckedXmpProperties(const std::string& packet, const char* what, XmpProperties* properties, std::string* why,
                          bool* unparsable, bool* notChecked)
{
    *unparsable = false;
    if (notChecked)
        *notChecked = false;
    properties->clear();
    // No XMP counts as success with no properties, and no check is started for it.
    if (packet.empty())
        return true;
    if (!XmpWithinBounds(packet, why))
        return false;
    MetadataCheck check;
    check.start(reinterpret_cast<const uint8_t*>(packet.data()), packet.size(), {}, MetadataCheckKind::XmpPacket);
    MetadataVerdict verdict = check.verdict();
    Log("Exif", kLogLevelDebug, "The metadata check's reading of %s took %lld ms of processor time", what,
        verdict.cpuMilliseconds);
    if (!verdict.passed) {
        *why = verdict.reason;
        if (notChecked)
            *notChecked = verdict.leftOut == LeftOutReason::MetadataNotChecked;
        return false;
    }
    // The result is a flat list of key, value, key, value, so an odd count cannot be paired and is
    // treated like an unreadable packet.
    if (verdict.unreadable || verdict.result.size() % 2 != 0) {
        *unparsable = true;
        *why = "it cannot be parsed";
        return false;
    }
    for (size_t i = 0; i + 1 < verdict.result.size(); i += 2)
        properties->emplace_back(std::move(verdict.result[i]), std::move(verdict.result[i + 1]));
    return true;
}

// The last three outputs may be null. On failure packet, note and properties are left as they
// were, and why is set.
bool EncodedXmp(const XmpEncodeRequest& request, std::string* packet, std::string* note, std::string* why,
                XmpProperties* properties, bool* unread, LeftOutReason* unreadReason)
{
    // Held in a local until the function returns, so the pointer given to start() stays valid
    // while verdict() runs.
    const std::string bytes = EncodeXmpEncodeRequest(request);
    MetadataCheck check;
    check.start(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), {}, MetadataCheckKind::XmpEncode);
    MetadataVerdict verdict = check.verdict();
    Log("Exif", kLogLevelDebug, "The checking program's encoding of the XMP took %lld ms of processor time",
        verdict.cpuMilliseconds);
    // Set before the result is examined, so callers get it on failure too; a check that passed but
    // gave an unusable result leaves it false.
    if (unread)
        *unread = !verdict.passed;
    if (unreadReason)
        *unreadReason = verdict.leftOut;
    // The packet and the note, then the properties' keys and values.
    if (!verdict.passed || verdict.unreadable || verdict.result.size() < 2 || verdict.result.size() % 2 != 0) {
        *why = !verdict.passed ? verdict.reason
            : verdict.unreadable && !verdict.reason.empty() ? verdict.reason
                                                           : std::string("the metadata library cannot encode it");
        return false;
    }
    *packet = std::move(verdict.result[0]);
    *note = std::move(verdict.result[1]);
    // Pairs start at index 2: a result of six strings is the packet, the note and two properties,
    // while one of two strings leaves the list empty.
    if (properties) {
        properties->clear();
        for (size_t i = 2; i + 1 < verdict.result.size(); i += 2)
            properties->emplace_back(std::move(verdict.result[i]), std::move(verdict.result[i + 1]));
    }
    return true;
}

} // namespace detail
} // namespace Zyx
