#include "JpegMetadataSegments.h"

#include <cstring>

#include "ZyxFramework/Logging.h"

namespace Zyx {
namespace detail {

namespace {

bool startsWith(const ByteSource& s, uint64_t pos, unsigned length, const char* id, size_t idLength)
{
    if (length < idLength)
        return false;
    uint8_t head[40];
    return idLength <= sizeof head && s.read(pos, head, idLength) && std::memcmp(head, id, idLength) == 0;
}

} // namespace

bool BoundedJpegMetadata(const ByteSource& s, std::vector<uint8_t>* out)
{
    out->clear();
    const uint64_t size = s.size();
    uint8_t soi[2];
    if (!s.read(0, soi, 2) || soi[0] != 0xFF || soi[1] != 0xD8)
        return false;
    static const char kIcc[] = "ICC_PROFILE";  // with its zero byte
    static const char kExtendedXmp[] = "http://ns.adobe.com/xmp/extension/";
    // First pass: the profile's size, so that a profile too large is left out whole.
    uint64_t iccBytes = 0;
    struct Segment {
        uint64_t pos;  // of the marker
        unsigned length;  // of the segment after the marker, its length field included
        uint8_t marker;
    };
    std::vector<Segment> segments;
    uint64_t pos = 2;
    for (int guard = 0; guard < 65536; ++guard) {
        uint8_t b[4];
        if (!s.read(pos, b, 2) || b[0] != 0xFF)
            return false;
        if (b[1] == 0xFF) {
            ++pos;
            continue;
        }
        const uint8_t marker = b[1];
        if (marker == 0xD9 || marker == 0xDA)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            pos += 2;
            continue;
        }
        if (!s.read(pos + 2, b + 2, 2))
            return false;
        const unsigned length = unsigned(b[2]) << 8 | b[3];
        if (length < 2 || pos + 2 + length > size)
            return false;
        segments.push_back({pos, length, marker});
        if (marker == 0xE2 && startsWith(s, pos + 4, length - 2, kIcc, sizeof kIcc))
            iccBytes += length;
        pos += 2 + length;
    }
    const bool keepIcc = iccBytes <= kMaxIccProfileBytes;
    if (!keepIcc)
        Log("ImageLoad", kLogLevelWarning, "The colour profile (%llu bytes) is larger than any real one; it is "
            "taken as damaged and left out", static_cast<unsigned long long>(iccBytes));
    out->assign({0xFF, 0xD8});
    uint64_t comments = 0;
    uint64_t total = 0;
    bool dropped = false;
    for (const Segment& segment : segments) {
        const bool icc = segment.marker == 0xE2 && startsWith(s, segment.pos + 4, segment.length - 2, kIcc, sizeof kIcc);
        bool keep = true;
        if (icc)
            keep = keepIcc;
        else if (segment.marker == 0xFE)
            keep = (comments += segment.length) <= kMaxJpegCommentBytes;
        else if (segment.marker == 0xE1
                 && startsWith(s, segment.pos + 4, segment.length - 2, kExtendedXmp, sizeof kExtendedXmp))
            keep = false;
        else if (segment.marker >= 0xE0 && segment.marker <= 0xEF)
            keep = (total + segment.length) <= kMaxJpegMetadataBytes;
        if (!keep) {
            dropped = dropped || !icc;
            continue;
        }
        total += segment.length;
        const size_t at = out->size();
        out->resize(at + 2 + segment.length);
        if (!s.read(segment.pos, out->data() + at, 2 + segment.length)) {
            out->clear();
            return false;
        }
    }
    if (dropped)
        Log("ImageLoad", kLogLevelInfo, "Metadata segments beyond their bounds are left out");
    out->push_back(0xFF);
    out->push_back(0xD9);
    return true;
}

} // namespace detail
} // namespace Zyx
