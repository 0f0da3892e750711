#include "JpegMarkers.h"

#include <algorithm>

namespace Zyx {
namespace detail {

bool NextJpegMarker(const ByteSource& source, uint64_t pos, uint64_t* markerPos, uint8_t* code)
{
    const uint64_t size = source.size();
    uint8_t buffer[4096];
    // Markers mostly follow their segments at once: two bytes are read first, more only past stray bytes.
    size_t chunk = 2;
    bool afterFF = false;
    while (pos < size) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk, size - pos));
        chunk = std::min(sizeof buffer, chunk * 8);
        if (!source.read(pos, buffer, n))
            return false;
        for (size_t i = 0; i < n; ++i) {
            const uint8_t c = buffer[i];
            if (!afterFF) {
                afterFF = c == 0xFF;
            } else if (c != 0xFF) {
                if (c != 0) {
                    *markerPos = pos + i - 1;
                    *code = c;
                    return true;
                }
                afterFF = false;
            }
        }
        pos += n;
    }
    return false;
}

} // namespace detail
} // namespace Zyx
