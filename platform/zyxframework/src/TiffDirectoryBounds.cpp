#include "TiffDirectoryBounds.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "JpegMetadataSegments.h"
#include "XmpBounds.h"
#include "ZyxFramework/Logging.h"

namespace Zyx {
namespace detail {

namespace {

// Entries whose values are directories the metadata library reads as well.
constexpr uint16_t kExifDirectoryTag = 0x8769;
constexpr uint16_t kGpsDirectoryTag = 0x8825;
constexpr uint16_t kInteroperabilityDirectoryTag = 0xA005;
constexpr uint16_t kSubImageDirectoriesTag = 0x014A;
constexpr uint16_t kMakerNoteTag = 0x927C;
constexpr uint16_t kXmpTag = 700;
constexpr uint16_t kIccProfileTag = 34675;
// The thumbnail's bytes, which the library copies from the second directory.
constexpr uint16_t kStripOffsetsTag = 0x0111;
constexpr uint16_t kStripByteCountsTag = 0x0117;
constexpr uint16_t kJpegOffsetTag = 0x0201;
constexpr uint16_t kJpegLengthTag = 0x0202;
// The library follows the first directory's chain this far.
constexpr int kLastChainedDirectory = 3;

uint64_t typeSize(uint16_t type)
{
    switch (type) {
    case 3: case 8: return 2;             // SHORT, SSHORT
    case 4: case 9: case 11: case 13: return 4;  // LONG, SLONG, FLOAT, IFD
    case 5: case 10: case 12: return 8;   // RATIONAL, SRATIONAL, DOUBLE
    default: return 1;                    // bytes, text, and types the library reads as bytes
    }
}

bool pointerType(uint16_t type)
{
    return type == 4 || type == 9 || type == 13;
}

struct Directory {
    uint64_t offset = 0;
    int chain = -1;  // place in the first directory's chain, -1 for the others
    uint16_t count = 0;
    std::vector<uint8_t> table;  // as in the file: count, entries, next directory's offset when there
    std::vector<bool> cut;
    bool cutNext = false;
};

struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value;  // the value itself or its offset
    uint64_t size;
};

class Walk {
public:
    // The values may hold together no more bytes than the whole structure: entries of an honest one
    // point at bytes of their own.
    explicit Walk(const ByteSource& source)
        : m_source(source), m_size(source.size()), m_valueBudget(std::min<uint64_t>(m_size, kMaxJpegMetadataBytes))
    {
    }

    bool run()
    {
        uint8_t header[8];
        if (!m_source.read(0, header, 8))
            return false;
        if (header[0] == 'I' && header[1] == 'I')
            m_little = true;
        else if (header[0] == 'M' && header[1] == 'M')
            m_little = false;
        else
            return false;
        if (get16(header + 2) == 43)  // BigTIFF, which the library does not read
            return false;
        // The header, and the eight bytes after it where RAW files say what they are (CR2).
        m_ranges.emplace_back(0, std::min<uint64_t>(m_size, 16));
        if (!enqueue(get32(header + 4), 0))
            return false;
        while (!m_queue.empty()) {
            const size_t index = m_queue.front();
            m_queue.pop_front();
            walkDirectory(index);
        }
        return true;
    }

    // The entries' values held in data (the file's bytes from its start): an XMP packet past its bounds is
    // withheld. Then every cut is made in data's directories.
    void applyCuts(uint8_t* data, size_t size, std::string* withheldXmp)
    {
        if (m_xmp.directory != SIZE_MAX) {
            const std::string packet(reinterpret_cast<const char*>(data + m_xmp.offset), size_t(m_xmp.size));
            std::string why;
            if (!XmpWithinBounds(packet, &why)) {
                cut(m_directories[m_xmp.directory], m_xmp.entry, "the XMP packet is withheld from parsing: " + why);
                *withheldXmp = packet;
            }
        }
        for (Directory& d : m_directories) {
            const bool anyCut = d.cutNext || std::find(d.cut.begin(), d.cut.end(), true) != d.cut.end();
            if (!anyCut || d.offset + d.table.size() > size)
                continue;
            std::vector<uint8_t> table(2);
            uint16_t kept = 0;
            for (uint16_t i = 0; i < d.count; ++i) {
                if (d.cut[i])
                    continue;
                table.insert(table.end(), d.table.begin() + 2 + 12 * i, d.table.begin() + 2 + 12 * (i + 1));
                ++kept;
            }
            put16(table.data(), kept);
            const size_t nextAt = 2 + 12 * size_t(d.count);
            if (d.table.size() >= nextAt + 4) {
                table.insert(table.end(), d.table.begin() + long(nextAt), d.table.begin() + long(nextAt + 4));
                if (d.cutNext)
                    put32(table.data() + table.size() - 4, 0);
            }
            std::copy(table.begin(), table.end(), data + d.offset);
        }
        if (m_cuts > 0)
            Log("ImageLoad", kLogLevelWarning, "%zu metadata entries are left out; the first because %s", m_cuts,
                m_firstReason.c_str());
    }

    // The byte ranges to read, sorted and joined where they overlap.
    std::vector<std::pair<uint64_t, uint64_t>> ranges() const
    {
        std::vector<std::pair<uint64_t, uint64_t>> sorted = m_ranges;  // offset, end
        for (auto& r : sorted)
            r.second += r.first;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::pair<uint64_t, uint64_t>> joined;
        for (const auto& r : sorted) {
            if (!joined.empty() && r.first <= joined.back().second)
                joined.back().second = std::max(joined.back().second, r.second);
            else
                joined.push_back(r);
        }
        return joined;
    }

private:
    uint16_t get16(const uint8_t* p) const
    {
        return m_little ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]);
    }
    uint32_t get32(const uint8_t* p) const
    {
        return m_little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                        : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }
    void put16(uint8_t* p, uint16_t v) const
    {
        p[m_little ? 0 : 1] = uint8_t(v);
        p[m_little ? 1 : 0] = uint8_t(v >> 8);
    }
    void put32(uint8_t* p, uint32_t v) const
    {
        for (int i = 0; i < 4; ++i)
            p[m_little ? i : 3 - i] = uint8_t(v >> (8 * i));
    }

    Entry entry(const Directory& d, uint16_t i) const
    {
        const uint8_t* e = d.table.data() + 2 + 12 * i;
        Entry out{get16(e), get16(e + 2), get32(e + 4), get32(e + 8), 0};
        out.size = uint64_t(out.count) * typeSize(out.type);
        if (out.size <= 4)
            out.value = 0;  // the value is in the entry: no offset
        return out;
    }

    bool fits(uint64_t offset, uint64_t size) const { return offset <= m_size && size <= m_size - offset; }

    // The directory at offset read and queued, unless it cannot be read, was seen already or is one too many.
    bool enqueue(uint64_t offset, int chain)
    {
        if (m_directories.size() >= kMaxExifDirectories || m_seen.count(offset) || !fits(offset, 2))
            return false;
        uint8_t countBytes[2];
        if (!m_source.read(offset, countBytes, 2))
            return false;
        Directory d;
        d.offset = offset;
        d.chain = chain;
        d.count = get16(countBytes);
        const uint64_t entriesEnd = 2 + 12 * uint64_t(d.count);
        if (!fits(offset, entriesEnd))
            return false;
        // The next directory's offset is read where the file holds it.
        d.table.resize(size_t(fits(offset, entriesEnd + 4) ? entriesEnd + 4 : entriesEnd));
        if (!m_source.read(offset, d.table.data(), d.table.size()))
            return false;
        d.cut.assign(d.count, false);
        m_seen.insert(offset);
        m_ranges.emplace_back(offset, d.table.size());
        m_directories.push_back(std::move(d));
        m_queue.push_back(m_directories.size() - 1);
        return true;
    }

    void cut(Directory& d, uint16_t i, const std::string& why)
    {
        if (d.cut[i])
            return;
        d.cut[i] = true;
        if (m_cuts++ == 0)
            m_firstReason = why;
    }

    // The values of an entry as numbers: from the entry itself or from the file.
    bool readNumbers(const Directory& d, uint16_t i, std::vector<uint32_t>* out) const
    {
        const Entry e = entry(d, i);
        const uint64_t width = typeSize(e.type);
        if (width != 2 && width != 4)
            return false;
        std::vector<uint8_t> bytes;
        if (e.size <= 4) {
            bytes.assign(d.table.begin() + 2 + 12 * i + 8, d.table.begin() + 2 + 12 * i + 12);
        } else {
            bytes.resize(size_t(e.size));
            if (!m_source.read(e.value, bytes.data(), bytes.size()))
                return false;
        }
        out->clear();
        for (uint32_t k = 0; k < e.count; ++k)
            out->push_back(width == 2 ? get16(bytes.data() + 2 * k) : get32(bytes.data() + 4 * k));
        return true;
    }

    void walkDirectory(size_t index)
    {
        for (uint16_t i = 0; i < m_directories[index].count; ++i) {
            Directory& d = m_directories[index];
            if (m_entries >= kMaxExifEntries) {
                cut(d, i, "the directories hold more than " + std::to_string(kMaxExifEntries) + " entries");
                continue;
            }
            ++m_entries;
            const Entry e = entry(d, i);
            if (e.size > 4) {
                if (!fits(e.value, e.size)) {
                    cut(d, i, "an entry's value lies past the end of the file");
                    continue;
                }
                if (e.tag == kIccProfileTag && e.size > kMaxIccProfileBytes) {
                    cut(d, i, "the colour profile is larger than any real one");
                    continue;
                }
                if (m_valueBytes + e.size > m_valueBudget) {
                    cut(d, i, "the entries' values together would pass " + std::to_string(m_valueBudget) + " bytes");
                    continue;
                }
                // The library copies the values of the maker note's own entries as well: those of an honest
                // one lie in its own bytes.
                if (e.tag == kMakerNoteTag && makerNoteValueBytes(e.value, e.size) > e.size) {
                    cut(d, i, "the maker note's entries hold more bytes than the maker note");
                    continue;
                }
                m_valueBytes += e.size;
                m_ranges.emplace_back(e.value, e.size);
                if (e.tag == kXmpTag && d.chain == 0 && m_xmp.directory == SIZE_MAX)
                    m_xmp = {index, i, e.value, e.size};
            }
            const bool pointer = e.tag == kExifDirectoryTag || e.tag == kGpsDirectoryTag
                || e.tag == kInteroperabilityDirectoryTag || e.tag == kSubImageDirectoriesTag;
            if (pointer && pointerType(e.type) && e.count >= 1) {
                std::vector<uint32_t> offsets;
                bool followed = readNumbers(d, i, &offsets);
                for (size_t k = 0; followed && k < offsets.size(); ++k)
                    followed = enqueue(offsets[k], -1);
                if (!followed)
                    cut(m_directories[index], i, "an entry points to no directory that can be read");
            }
        }
        if (m_directories[index].chain == 1)
            boundThumbnail(index);
        Directory& d = m_directories[index];
        const size_t nextAt = 2 + 12 * size_t(d.count);
        if (d.table.size() < nextAt + 4)
            return;
        const uint32_t next = get32(d.table.data() + nextAt);
        if (next == 0)
            return;
        const int chain = d.chain;
        if (chain < 0 || chain >= kLastChainedDirectory || !enqueue(next, chain + 1))
            m_directories[index].cutNext = true;
    }

    // Where the library finds a maker note's directory: after a header that names the maker, else at its
    // start; and in which byte order (-1: the file's, 0: little, 1: big endian).
    static void makerNoteDirectory(const std::vector<uint8_t>& note, size_t* at, int* order)
    {
        struct Header {
            const char* id;
            size_t idLength;
            size_t directory;
        };
        static const Header kHeaders[] = {
            {"Nikon\0\2", 7, 0},  {"Nikon\0\1", 7, 8},  {"OLYMPUS\0", 8, 12}, {"OM SYSTEM\0", 10, 16},
            {"OLYMP\0", 6, 8},     {"FUJIFILM", 8, 0},   {"Panasonic\0", 10, 12}, {"AOC\0", 4, 6},
            {"PENTAX \0", 8, 10},  {"SONY", 4, 12},      {"SIGMA\0", 6, 10},     {"FOVEON\0", 7, 10},
            {"QVC\0", 4, 6},       {"Apple iOS\0", 10, 14}, {"LEICA", 5, 8},
        };
        *at = 0;
        *order = -1;
        for (const Header& h : kHeaders) {
            if (note.size() < h.idLength || std::memcmp(note.data(), h.id, h.idLength) != 0)
                continue;
            *at = h.directory;
            // Makers that say their byte order after their name.
            const size_t orderAt = std::memcmp(h.id, "OLYMPUS", 7) == 0 ? 8
                : std::memcmp(h.id, "OM SYSTEM", 9) == 0                ? 12
                : std::memcmp(h.id, "AOC", 3) == 0                      ? 4
                                                                        : 0;
            if (orderAt && note.size() >= orderAt + 2 && note[orderAt] == note[orderAt + 1]
                && (note[orderAt] == 'I' || note[orderAt] == 'M'))
                *order = note[orderAt] == 'I' ? 0 : 1;
            if (std::memcmp(h.id, "Nikon\0\2", 7) == 0 && note.size() >= 18) {
                // A TIFF header of its own at 10.
                const bool little = note[10] == 'I';
                const size_t ifd = little ? size_t(note[14] | note[15] << 8 | note[16] << 16 | size_t(note[17]) << 24)
                                          : size_t(note[17] | note[16] << 8 | note[15] << 16 | size_t(note[14]) << 24);
                *at = 10 + std::min<size_t>(ifd, note.size());
                *order = little ? 0 : 1;
            } else if (std::memcmp(h.id, "FUJIFILM", 8) == 0 && note.size() >= 12) {
                *at = size_t(note[8] | note[9] << 8 | note[10] << 16 | size_t(note[11]) << 24);
                *order = 0;
            }
            return;
        }
    }

    // The bytes the library would copy for the entries of the maker note at offset, counting only values
    // that lie in the file as the library does.
    uint64_t makerNoteValueBytes(uint64_t offset, uint64_t size)
    {
        std::vector<uint8_t> note(static_cast<size_t>(size));
        if (!m_source.read(offset, note.data(), note.size()))
            return 0;
        size_t at = 0;
        int order = -1;
        makerNoteDirectory(note, &at, &order);
        const bool fileOrder = m_little;
        if (order >= 0)
            m_little = order == 0;
        uint64_t bytes = 0;
        if (at + 2 <= note.size()) {
            const uint16_t count = get16(note.data() + at);
            for (uint32_t i = 0; i < count && at + 2 + 12 * (i + 1) <= note.size(); ++i) {
                const uint8_t* e = note.data() + at + 2 + 12 * i;
                const uint64_t entryBytes = uint64_t(get32(e + 4)) * typeSize(get16(e + 2));
                if (entryBytes > 4 && entryBytes <= m_size)
                    bytes += entryBytes;
            }
        }
        m_little = fileOrder;
        return bytes;
    }

    // The second directory's thumbnail, which the library copies: its bytes count with the values'.
    void boundThumbnail(size_t index)
    {
        Directory& d = m_directories[index];
        for (const auto& pair : {std::make_pair(kJpegOffsetTag, kJpegLengthTag),
                                 std::make_pair(kStripOffsetsTag, kStripByteCountsTag)}) {
            int at = -1, lengthAt = -1;
            for (uint16_t i = 0; i < d.count; ++i) {
                if (d.cut[i])
                    continue;
                const uint16_t tag = entry(d, i).tag;
                if (tag == pair.first && at < 0)
                    at = i;
                else if (tag == pair.second && lengthAt < 0)
                    lengthAt = i;
            }
            if (at < 0 || lengthAt < 0)
                continue;
            std::vector<uint32_t> offsets, lengths;
            if (!readNumbers(d, uint16_t(at), &offsets) || !readNumbers(d, uint16_t(lengthAt), &lengths)
                || offsets.size() != lengths.size()) {
                cut(d, uint16_t(at), "the thumbnail's place cannot be read");
                continue;
            }
            uint64_t bytes = 0;
            bool inFile = true;
            for (size_t k = 0; k < offsets.size(); ++k) {
                inFile = inFile && fits(offsets[k], lengths[k]);
                bytes += lengths[k];
            }
            if (!inFile || m_valueBytes + bytes > m_valueBudget) {
                cut(d, uint16_t(at), inFile ? "the thumbnail passes the bound of the metadata's bytes"
                                            : "the thumbnail lies past the end of the file");
                continue;
            }
            m_valueBytes += bytes;
            for (size_t k = 0; k < offsets.size(); ++k)
                m_ranges.emplace_back(offsets[k], lengths[k]);
        }
    }

    const ByteSource& m_source;
    const uint64_t m_size;
    const uint64_t m_valueBudget;
    bool m_little = true;
    std::vector<Directory> m_directories;
    std::deque<size_t> m_queue;
    std::set<uint64_t> m_seen;
    std::vector<std::pair<uint64_t, uint64_t>> m_ranges;  // offset, size
    size_t m_entries = 0;
    uint64_t m_valueBytes = 0;
    size_t m_cuts = 0;
    std::string m_firstReason;
    struct {
        size_t directory;
        uint16_t entry;
        uint64_t offset;
        uint64_t size;
    } m_xmp{SIZE_MAX, 0, 0, 0};
};

} // namespace

bool BoundedTiffMetadata(const ByteSource& source, BoundedTiffBytes* out, std::string* reason)
{
    Walk walk(source);
    if (!walk.run()) {
        *reason = "its directories cannot be read";
        return false;
    }
    const auto ranges = walk.ranges();
    const uint64_t size = ranges.empty() ? 0 : ranges.back().second;
    // calloc: the pages between the ranges are never touched and take no memory.
    std::unique_ptr<uint8_t, FreeBytes> data(static_cast<uint8_t*>(std::calloc(size_t(size), 1)));
    if (!data) {
        *reason = "there is not enough memory";
        return false;
    }
    for (const auto& r : ranges) {
        if (!source.read(r.first, data.get() + r.first, size_t(r.second - r.first))) {
            *reason = "the file changed while it was read";
            return false;
        }
    }
    walk.applyCuts(data.get(), size_t(size), &out->withheldXmp);
    out->data = std::move(data);
    out->size = size_t(size);
    return true;
}

bool BoundTiffMetadataInPlace(uint8_t* data, size_t size, std::string* withheldXmp)
{
    const MemorySource source(data, size);
    Walk walk(source);
    if (!walk.run())
        return false;
    walk.applyCuts(data, size, withheldXmp);
    return true;
}

void BoundJpegExif(std::vector<uint8_t>* jpeg)
{
    static const uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    std::vector<uint8_t>& j = *jpeg;
    size_t pos = 2;
    while (pos + 4 <= j.size() && j[pos] == 0xFF) {
        const size_t length = size_t(j[pos + 2]) << 8 | j[pos + 3];
        if (length < 2 || pos + 2 + length > j.size())
            return;
        if (j[pos + 1] == 0xE1 && length >= 2 + sizeof kExif && std::memcmp(&j[pos + 4], kExif, sizeof kExif) == 0) {
            // An XMP packet in a JPEG's EXIF is not the picture's own: the library leaves it as an entry.
            std::string withheld;
            BoundTiffMetadataInPlace(&j[pos + 4 + sizeof kExif], length - 2 - sizeof kExif, &withheld);
        }
        pos += 2 + length;
    }
}

} // namespace detail
} // namespace Zyx
