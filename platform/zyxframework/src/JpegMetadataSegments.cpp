#include "JpegMetadataSegments.h"

#include <cstring>

#include "JpegMarkers.h"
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

struct Segment {
    uint64_t pos;  // of the marker
    unsigned length;  // of the segment after the marker, its length field included
    uint8_t marker;
    bool kept;  // by the metadata bounds
};

// The segments from the start up to the first scan or the end marker, each marked with whether the
// metadata bounds keep it. False when they cannot be walked.
bool walkSegments(const ByteSource& s, std::vector<Segment>* segments)
{
    const uint64_t size = s.size();
    uint8_t soi[2];
    if (!s.read(0, soi, 2) || soi[0] != 0xFF || soi[1] != 0xD8)
        return false;
    static const char kIcc[] = "ICC_PROFILE";  // with its zero byte
    static const char kExtendedXmp[] = "http://ns.adobe.com/xmp/extension/";
    uint64_t iccBytes = 0;
    uint64_t pos = 2;
    for (int guard = 0; guard < 65536; ++guard) {
        uint8_t b[4];
        uint64_t at = 0;
        uint8_t marker = 0;
        if (!NextJpegMarker(s, pos, &at, &marker))
            return false;
        pos = at;
        if (marker == 0xD9 || marker == 0xDA)
            break;
        if (IsStandaloneJpegMarker(marker) || marker == 0xD8) {
            pos += 2;
            continue;
        }
        if (!s.read(pos + 2, b + 2, 2))
            return false;
        const unsigned length = unsigned(b[2]) << 8 | b[3];
        if (length < 2 || pos + 2 + length > size)
            return false;
        segments->push_back({pos, length, marker, true});
        if (marker == 0xE2 && startsWith(s, pos + 4, length - 2, kIcc, sizeof kIcc))
            iccBytes += length;
        pos += 2 + length;
    }

    // A profile too large is left out whole, so its size is known before any chunk is kept.
    const bool keepIcc = iccBytes <= kMaxIccProfileBytes;
    if (!keepIcc)
        Log("ImageLoad", kLogLevelWarning, "The colour profile (%llu bytes) is larger than any real one; it is "
            "taken as damaged and left out", static_cast<unsigned long long>(iccBytes));
    uint64_t comments = 0;
    uint64_t total = 0;
    bool dropped = false;
    for (Segment& segment : *segments) {
        const bool icc = segment.marker == 0xE2 && startsWith(s, segment.pos + 4, segment.length - 2, kIcc, sizeof kIcc);
        if (icc)
            segment.kept = keepIcc;
        else if (segment.marker == 0xFE)
            segment.kept = (comments += segment.length) <= kMaxJpegCommentBytes;
        else if (segment.marker == 0xE1
                 && startsWith(s, segment.pos + 4, segment.length - 2, kExtendedXmp, sizeof kExtendedXmp))
            segment.kept = false;
        else if (segment.marker >= 0xE0 && segment.marker <= 0xEF)
            segment.kept = (total + segment.length) <= kMaxJpegMetadataBytes;
        if (segment.kept)
            total += segment.length;
        else
            dropped = dropped || !icc;
    }
    if (dropped)
        Log("ImageLoad", kLogLevelInfo, "Metadata segments beyond their bounds are left out");
    return true;
}

} // namespace

bool BoundedJpegMetadata(const ByteSource& s, std::vector<uint8_t>* out)
{
    out->clear();
    std::vector<Segment> segments;
    if (!walkSegments(s, &segments))
        return false;
    out->assign({0xFF, 0xD8});
    for (const Segment& segment : segments) {
        if (!segment.kept)
            continue;
        const size_t at = out->size();
        out->resize(at + 2 + segment.length);
        if (!s.read(segment.pos, out->data() + at, 2 + segment.length)) {
            out->clear();
            return false;
        }
    }
    out->push_back(0xFF);
    out->push_back(0xD9);
    return true;
}

bool ReadBoundedJpeg(const ByteSource& s, std::unique_ptr<uint8_t[]>* out, size_t* outSize)
{
    std::vector<Segment> segments;
    if (!walkSegments(s, &segments))
        return false;
    // The decoder reads the JFIF and Adobe segments (the colour transform): they stay whatever the bounds.
    const auto copied = [](const Segment& segment) {
        return segment.kept || segment.marker == 0xE0 || segment.marker == 0xEE;
    };
    uint64_t size = s.size();
    for (const Segment& segment : segments)
        if (!copied(segment))
            size -= 2 + segment.length;
    // Not zero-filled: every byte comes from the file below.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[static_cast<size_t>(size)]);
    size_t at = 0;
    uint64_t from = 0;  // the next byte of the file to copy
    const auto copyUpTo = [&](uint64_t to) {
        const size_t n = static_cast<size_t>(to - from);
        if (!s.read(from, bytes.get() + at, n))
            return false;
        at += n;
        return true;
    };
    for (const Segment& segment : segments) {
        if (copied(segment))
            continue;
        if (!copyUpTo(segment.pos))
            return false;
        from = segment.pos + 2 + segment.length;
    }
    if (!copyUpTo(s.size()))
        return false;
    *out = std::move(bytes);
    *outSize = at;
    return true;
}

namespace {

const uint8_t kJfif[] = {'J', 'F', 'I', 'F', 0};

// Calls f(marker, position of the marker, length after it) for each segment from the start up to the
// first scan, while f returns true.
template <typename F>
void forEachSegment(const std::vector<uint8_t>& j, F f)
{
    size_t pos = 2;
    while (pos + 4 <= j.size() && j[pos] == 0xFF && j[pos + 1] != 0xDA && j[pos + 1] != 0xD9) {
        const size_t length = size_t(j[pos + 2]) << 8 | j[pos + 3];
        if (length < 2 || pos + 2 + length > j.size() || !f(j[pos + 1], pos, length))
            return;
        pos += 2 + length;
    }
}

bool isJfif(const std::vector<uint8_t>& j, uint8_t marker, size_t pos, size_t length)
{
    return marker == 0xE0 && length >= 2 + sizeof kJfif + 7 && std::memcmp(&j[pos + 4], kJfif, sizeof kJfif) == 0;
}

} // namespace

void ReadJpegCommentsAndDensity(const std::vector<uint8_t>& jpeg, std::vector<std::string>* comments,
                                JfifDensity* density)
{
    comments->clear();
    *density = JfifDensity();
    forEachSegment(jpeg, [&](uint8_t marker, size_t pos, size_t length) {
        if (marker == 0xFE) {
            comments->emplace_back(reinterpret_cast<const char*>(&jpeg[pos + 4]), length - 2);
        } else if (!density->present && isJfif(jpeg, marker, pos, length)) {
            const uint8_t* d = &jpeg[pos + 4 + sizeof kJfif + 2];
            *density = {true, d[0], uint16_t(d[1] << 8 | d[2]), uint16_t(d[3] << 8 | d[4])};
        }
        return true;
    });
}

void AddJpegCommentsAndDensity(std::vector<uint8_t>* jpeg, const std::vector<std::string>& furtherComments,
                               const JfifDensity& density)
{
    std::vector<uint8_t>& j = *jpeg;
    size_t insertAt = 0;
    bool afterComment = false;
    forEachSegment(j, [&](uint8_t marker, size_t pos, size_t length) {
        if (density.present && isJfif(j, marker, pos, length)) {
            uint8_t* d = &j[pos + 4 + sizeof kJfif + 2];
            d[0] = density.units;
            d[1] = uint8_t(density.x >> 8);
            d[2] = uint8_t(density.x);
            d[3] = uint8_t(density.y >> 8);
            d[4] = uint8_t(density.y);
        }
        if (marker == 0xFE) {
            insertAt = pos + 2 + length;
            afterComment = true;
        } else if (!afterComment && insertAt == 0 && (marker < 0xE0 || marker > 0xEF)) {
            insertAt = pos;
        }
        return true;
    });
    if (insertAt == 0)
        return;
    std::vector<uint8_t> segments;
    for (const std::string& comment : furtherComments) {
        if (comment.size() > 65533)
            continue;
        const size_t length = comment.size() + 2;
        segments.insert(segments.end(), {0xFF, 0xFE, uint8_t(length >> 8), uint8_t(length)});
        segments.insert(segments.end(), comment.begin(), comment.end());
    }
    j.insert(j.begin() + long(insertAt), segments.begin(), segments.end());
}

} // namespace detail
} // namespace Zyx
