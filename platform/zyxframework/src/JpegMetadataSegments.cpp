#include "JpegMetadataSegments.h"

#include <algorithm>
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
    bool icc;   // a chunk of the colour profile
    bool kept;  // by the metadata bounds
    bool extendedXmp = false;  // a part of an extended XMP packet
    uint8_t iccChunk = 0;      // of a colour profile's chunk, its sequence number
};

// The colour profile's chunks in the order of their sequence numbers, which is the profile's own whatever
// order the file stores them in (a chunk number the file gives twice keeps its file order).
std::vector<const Segment*> iccChunksInSequence(const std::vector<Segment>& segments)
{
    std::vector<const Segment*> chunks;
    for (const Segment& segment : segments)
        if (segment.icc)
            chunks.push_back(&segment);
    std::stable_sort(chunks.begin(), chunks.end(),
                     [](const Segment* a, const Segment* b) { return a->iccChunk < b->iccChunk; });
    return chunks;
}

const char kExtendedXmp[] = "http://ns.adobe.com/xmp/extension/";  // with its zero byte

uint32_t bigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Why the colour profile's chunks (the ICC segments, in the order of their sequence numbers, in which the
// library is handed them) make no profile the metadata library takes, "" when they make one: it joins them
// in that order, and at each chunk that says it is
// the last one the profile so far must be as long as its header says (a lone chunk may hold padding
// after it). A profile cut short, or chunks that do not add up, make the library refuse the file's whole
// metadata, so such a profile is left out alone.
std::string iccChunksFault(const ByteSource& s, const std::vector<Segment>& segments)
{
    static const size_t kHead = 4 + 14;  // marker, length, "ICC_PROFILE", zero, chunk number and count
    const auto cutShort = [](uint64_t held, uint64_t whole) {
        return "it is cut short: " + std::to_string(held) + " of its " + std::to_string(whole) + " bytes";
    };
    uint64_t joined = 0;
    uint32_t declared = 0;
    bool first = true;
    for (const Segment* inSequence : iccChunksInSequence(segments)) {
        const Segment& segment = *inSequence;
        uint8_t head[kHead + 4];
        if (segment.length < kHead - 2 + 4 || !s.read(segment.pos, head, sizeof head))
            return "a chunk of it is too short to be read";
        const uint64_t payload = segment.length - (kHead - 2);
        const uint8_t chunk = head[kHead - 2];
        const uint8_t chunks = head[kHead - 1];
        const uint32_t own = bigEndian32(head + kHead);
        if (first)
            declared = own;
        first = false;
        uint64_t taken = payload;
        if (chunk == 1 && chunks == 1) {
            if (own > payload)
                return cutShort(payload, own);
            taken = own;
        }
        joined += taken;
        if (chunk == chunks && joined != declared)
            return joined < declared ? cutShort(joined, declared)
                                     : "its chunks hold " + std::to_string(joined) + " bytes where it has "
                                           + std::to_string(declared);
    }
    return std::string();
}

// The segments from the start up to the first scan or the end marker, each marked with whether the
// metadata bounds keep it. False when they cannot be walked.
bool walkSegments(const ByteSource& s, std::vector<Segment>* segments, ProfileChunks* profile, bool* extendedXmp = nullptr,
                  uint64_t* commentBytesLeftOut = nullptr)
{
    const uint64_t size = s.size();
    uint8_t soi[2];
    if (!s.read(0, soi, 2) || soi[0] != 0xFF || soi[1] != 0xD8)
        return false;
    static const char kIcc[] = "ICC_PROFILE";  // with its zero byte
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
        const bool icc = marker == 0xE2 && startsWith(s, pos + 4, length - 2, kIcc, sizeof kIcc);
        segments->push_back({pos, length, marker, icc, true});
        if (icc && length >= 2 + sizeof kIcc + 1 && !s.read(pos + 4 + sizeof kIcc, &segments->back().iccChunk, 1))
            return false;
        if (icc)
            iccBytes += length;
        pos += 2 + length;
    }

    // A profile too large is left out whole, so its size is known before any chunk is kept.
    profile->beyondBound = iccBytes > kMaxIccProfileBytes;
    if (profile->beyondBound) {
        profile->leftOut = "it is larger than any real one: " + std::to_string(iccBytes) + " bytes";
        Log("ImageLoad", kLogLevelWarning, "The colour profile (%llu bytes) is larger than any real one; it is "
            "taken as damaged and left out", static_cast<unsigned long long>(iccBytes));
    } else {
        profile->leftOut = iccChunksFault(s, *segments);  // logged with the picture's note
    }
    const bool keepIcc = profile->leftOut.empty();
    uint64_t comments = 0;
    uint64_t total = 0;
    bool dropped = false;
    for (Segment& segment : *segments) {
        if (segment.icc)
            segment.kept = keepIcc;
        else if (segment.marker == 0xFE)
            segment.kept = (comments += segment.length) <= kMaxJpegCommentBytes;
        else if (segment.marker == 0xE1
                 && startsWith(s, segment.pos + 4, segment.length - 2, kExtendedXmp, sizeof kExtendedXmp)) {
            segment.kept = false;
            segment.extendedXmp = true;
            if (extendedXmp)
                *extendedXmp = true;
        }
        else if (segment.marker >= 0xE0 && segment.marker <= 0xEF)
            segment.kept = (total + segment.length) <= kMaxJpegMetadataBytes;
        if (segment.kept)
            total += segment.length;
        else
            dropped = dropped || !segment.icc;
        if (!segment.kept && segment.marker == 0xFE && commentBytesLeftOut)
            *commentBytesLeftOut += segment.length - 2;
    }
    if (dropped)
        Log("ImageLoad", kLogLevelInfo, "Metadata segments beyond their bounds are left out");
    return true;
}

} // namespace

bool BoundedJpegMetadata(const ByteSource& s, std::vector<uint8_t>* out, ProfileChunks* profileLeftOut, bool* extendedXmp,
                         uint64_t* commentBytesLeftOut)
{
    out->clear();
    std::vector<Segment> segments;
    ProfileChunks profile;
    if (commentBytesLeftOut)
        *commentBytesLeftOut = 0;
    if (!walkSegments(s, &segments, &profile, extendedXmp, commentBytesLeftOut))
        return false;
    if (profileLeftOut && !profile.leftOut.empty())
        *profileLeftOut = profile;
    out->assign({0xFF, 0xD8});
    const auto copy = [&](const Segment& segment) {
        const size_t at = out->size();
        out->resize(at + 2 + segment.length);
        return s.read(segment.pos, out->data() + at, 2 + segment.length);
    };
    // The library joins a profile's chunks in the order it meets them: it meets them in their sequence,
    // where the first of them stood.
    bool iccCopied = false;
    for (const Segment& segment : segments) {
        if (!segment.kept || (segment.icc && iccCopied))
            continue;
        bool copied = true;
        if (segment.icc) {
            iccCopied = true;
            for (const Segment* chunk : iccChunksInSequence(segments))
                copied = copied && copy(*chunk);
        } else {
            copied = copy(segment);
        }
        if (!copied) {
            out->clear();
            return false;
        }
    }
    out->push_back(0xFF);
    out->push_back(0xD9);
    return true;
}

bool ReadBoundedJpeg(const ByteSource& s, std::unique_ptr<uint8_t[]>* out, size_t* outSize, uint64_t* commentBytesLeftOut)
{
    std::vector<Segment> segments;
    ProfileChunks profile;
    if (commentBytesLeftOut)
        *commentBytesLeftOut = 0;
    if (!walkSegments(s, &segments, &profile, nullptr, commentBytesLeftOut))
        return false;
    // The decoder reads the JFIF and Adobe segments (the colour transform): they stay whatever the bounds.
    // The metadata is read from these bytes too: a damaged profile stays in them (no larger than a whole
    // one), so that reading leaves it out again and tells why.
    const auto copied = [&profile](const Segment& segment) {
        return segment.kept || segment.marker == 0xE0 || segment.marker == 0xEE
            || (segment.icc && !profile.beyondBound);
    };
    // Of the extended XMP packet, which is not read, the name of its first part stays: the metadata read
    // from these bytes tells it left out.
    const Segment* extended = nullptr;
    for (const Segment& segment : segments)
        extended = extended ? extended : segment.extendedXmp ? &segment : nullptr;
    uint64_t size = s.size() + (extended ? 4 + sizeof kExtendedXmp : 0);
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
        if (&segment == extended) {
            const uint8_t head[4] = {0xFF, 0xE1, 0, uint8_t(2 + sizeof kExtendedXmp)};
            std::memcpy(bytes.get() + at, head, sizeof head);
            std::memcpy(bytes.get() + at + sizeof head, kExtendedXmp, sizeof kExtendedXmp);
            at += sizeof head + sizeof kExtendedXmp;
        }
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

void AddJpegCommentsAndDensity(std::vector<uint8_t>* jpeg, const std::vector<std::string>& comments,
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
    for (const std::string& comment : comments) {
        if (comment.size() > 65533)
            continue;
        const size_t length = comment.size() + 2;
        segments.insert(segments.end(), {0xFF, 0xFE, uint8_t(length >> 8), uint8_t(length)});
        segments.insert(segments.end(), comment.begin(), comment.end());
    }
    j.insert(j.begin() + long(insertAt), segments.begin(), segments.end());
}

void RemoveJpegComments(std::vector<uint8_t>* jpeg)
{
    std::vector<std::pair<size_t, size_t>> comments;  // position and bytes of each, marker included
    forEachSegment(*jpeg, [&](uint8_t marker, size_t pos, size_t length) {
        if (marker == 0xFE)
            comments.emplace_back(pos, 2 + length);
        return true;
    });
    for (auto it = comments.rbegin(); it != comments.rend(); ++it)
        jpeg->erase(jpeg->begin() + long(it->first), jpeg->begin() + long(it->first + it->second));
}

} // namespace detail
} // namespace Zyx
