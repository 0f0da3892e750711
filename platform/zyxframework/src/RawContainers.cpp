#include "RawContainers.h"

#include <cstring>
#include <utility>
#include <vector>

#include "JpegMetadataSegments.h"

namespace Zyx {
namespace detail {

namespace {

uint32_t big32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// A Minolta file: "\0MRM", the length of its blocks, then blocks of a name and a length each; the
// metadata is the TIFF structure of the block "\0TTW".
bool findMinoltaTiffBlock(const ByteSource& s, RawMetadataBlock* block)
{
    uint8_t header[8];
    if (!s.read(0, header, 8))
        return false;
    const uint64_t end = std::min<uint64_t>(8 + uint64_t(big32(header + 4)), s.size());
    uint64_t at = 8;
    for (int guard = 0; guard < 64 && at + 8 <= end; ++guard) {
        uint8_t b[8];
        if (!s.read(at, b, 8))
            return false;
        const uint64_t length = big32(b + 4);
        if (std::memcmp(b, "\0TTW", 4) == 0) {
            if (length > s.size() - at - 8)
                return false;
            *block = {RawContainer::MinoltaTiffBlock, at + 8, length};
            return true;
        }
        at += 8 + length;
    }
    return false;
}

// A Fujifilm file: its header says where its JPEG lies (big-endian offset and length at 84).
bool findFujifilmJpeg(const ByteSource& s, RawMetadataBlock* block)
{
    uint8_t place[8];
    if (!s.read(84, place, 8))
        return false;
    const uint64_t offset = big32(place), length = big32(place + 4);
    if (offset > s.size() || length > s.size() - offset || length < 4)
        return false;
    *block = {RawContainer::FujifilmJpeg, offset, length};
    return true;
}

// Record tags of a CRW heap (the low 14 bits) the library does not copy: the pixels and the full-size
// JPEG; and those of arrays it splits into one entry per number (shot information, camera settings,
// custom functions, panorama).
bool uncopiedRecord(uint16_t id)
{
    return id == 0x2005 || id == 0x2007;
}

bool splitRecord(uint16_t id)
{
    return id == 0x102a || id == 0x102d || id == 0x1033 || id == 0x1038;
}

// A CRW's heaps from the outermost one (the file after its header) in: each ends with the offset of its
// directory, a count and records of ten bytes (tag, size, offset in the heap; or eight bytes of value
// in the record itself); records of two kinds are heaps of their own.
class HeapWalk {
public:
    explicit HeapWalk(const ByteSource& source)
        : m_source(source), m_valueBudget(std::min<uint64_t>(source.size(), kMaxJpegMetadataBytes))
    {
    }

    bool run(std::string* reason)
    {
        uint8_t header[14];
        if (!m_source.read(0, header, sizeof header) || header[0] != header[1]
            || (header[0] != 'I' && header[0] != 'M'))
            return fail(reason, "its header cannot be read");
        m_little = header[0] == 'I';
        const uint64_t start = get32(header + 2);
        if (start < sizeof header || start > m_source.size())
            return fail(reason, "its header cannot be read");
        m_ranges.emplace_back(0, start);
        return heap(start, m_source.size() - start, reason);
    }

    const std::vector<std::pair<uint64_t, uint64_t>>& ranges() const { return m_ranges; }

private:
    static bool fail(std::string* reason, const std::string& why)
    {
        *reason = why;
        return false;
    }
    uint16_t get16(const uint8_t* p) const
    {
        return m_little ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]);
    }
    uint32_t get32(const uint8_t* p) const
    {
        return m_little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                        : big32(p);
    }

    bool heap(uint64_t start, uint64_t length, std::string* reason)
    {
        if (++m_directories > kMaxExifDirectories)
            return fail(reason, "its heaps hold more than " + std::to_string(kMaxExifDirectories) + " directories");
        uint8_t b[4];
        if (length < 6 || !m_source.read(start + length - 4, b, 4))
            return fail(reason, "a heap cannot be read");
        const uint64_t at = get32(b);
        if (at > length - 6 || !m_source.read(start + at, b, 2))
            return fail(reason, "a heap's directory cannot be read");
        const uint64_t count = get16(b);
        if (10 * count > length - at - 2)
            return fail(reason, "a heap's directory cannot be read");
        if ((m_entries += count) > kMaxExifEntries)
            return fail(reason, "its heaps hold more than " + std::to_string(kMaxExifEntries) + " records");
        m_ranges.emplace_back(start + length - 4, 4);
        m_ranges.emplace_back(start + at, 2 + 10 * count);
        std::vector<uint8_t> records(size_t(10 * count));
        if (!m_source.read(start + at + 2, records.data(), records.size()))
            return fail(reason, "a heap's directory cannot be read");
        for (uint64_t i = 0; i < count; ++i) {
            const uint8_t* r = records.data() + 10 * i;
            const uint16_t tag = get16(r);
            if ((tag & 0xC000) == 0x4000)
                continue;  // the value is in the record
            if ((tag & 0xC000) != 0)
                return fail(reason, "a record is of no known kind");
            const uint64_t size = get32(r + 2), offset = get32(r + 6);
            if (offset > length || size > length - offset)
                return fail(reason, "a record's value lies past its heap");
            const uint16_t type = tag & 0x3800;
            if (type == 0x2800 || type == 0x3000) {
                if (!heap(start + offset, size, reason))
                    return false;
                continue;
            }
            const uint16_t id = tag & 0x3FFF;
            if (uncopiedRecord(id))
                continue;
            if ((m_valueBytes += size) > m_valueBudget)
                return fail(reason, "its records' values together would pass " + std::to_string(m_valueBudget) + " bytes");
            if (splitRecord(id) && (m_arrayItems += size / 2) > kMaxMakerNoteArrayItems)
                return fail(reason, "its camera's arrays hold more than " + std::to_string(kMaxMakerNoteArrayItems)
                                        + " numbers");
            m_ranges.emplace_back(start + offset, size);
        }
        return true;
    }

    const ByteSource& m_source;
    const uint64_t m_valueBudget;
    bool m_little = true;
    size_t m_directories = 0;
    uint64_t m_entries = 0;
    uint64_t m_valueBytes = 0;
    uint64_t m_arrayItems = 0;
    std::vector<std::pair<uint64_t, uint64_t>> m_ranges;  // offset, size
};

} // namespace

bool FindRawMetadataBlock(const ByteSource& source, RawMetadataBlock* block, std::string* reason)
{
    uint8_t head[16] = {0};
    const size_t n = size_t(std::min<uint64_t>(sizeof head, source.size()));
    bool found = false;
    if (!source.read(0, head, n)) {
        *reason = "the file cannot be read";
        return false;
    }
    if (n >= 4 && std::memcmp(head, "\0MRM", 4) == 0)
        found = findMinoltaTiffBlock(source, block);
    else if (n >= 15 && std::memcmp(head, "FUJIFILMCCD-RAW", 15) == 0)
        found = findFujifilmJpeg(source, block);
    else if (n >= 14 && std::memcmp(head + 6, "HEAPCCDR", 8) == 0) {
        *block = {RawContainer::CanonHeap, 0, source.size()};
        found = true;
    } else {
        *reason = "its structure is none whose metadata is read";
        return false;
    }
    if (!found)
        *reason = "the place of its metadata cannot be read";
    return found;
}

bool BoundedCanonHeap(const ByteSource& source, BoundedTiffBytes* out, std::string* reason)
{
    HeapWalk walk(source);
    return walk.run(reason) && ReadRanges(source, walk.ranges(), out, reason);
}

} // namespace detail
} // namespace Zyx
