#pragma once
// Finding a JPEG's markers the way libjpeg's decoder finds them, so that what the header checks and the
// metadata reader see is what the decoder decodes.

#include <cstdint>

#include "ByteSource.h"

namespace Zyx {
namespace detail {

// The next marker at or after pos. libjpeg skips every byte before a marker that is not FF, FF fill
// bytes before its code, and FF 00 (a stuffed zero, which means nothing outside the coded data): so
// does this. markerPos is where the marker's last FF lies (its segment length, if any, follows the code).
// False when the data ends first.
bool NextJpegMarker(const ByteSource& source, uint64_t pos, uint64_t* markerPos, uint8_t* code);

// Markers without a segment after them: TEM and the restart markers.
inline bool IsStandaloneJpegMarker(uint8_t code)
{
    return code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

} // namespace detail
} // namespace Zyx
