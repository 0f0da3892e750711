#include "TiffDirectoryBounds.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "JpegMetadataSegments.h"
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
constexpr uint16_t kDngPrivateDataTag = 0xC634;
constexpr uint16_t kXmpTag = 700;
constexpr uint16_t kIccProfileTag = 34675;
// The thumbnail's bytes, which the library copies from the second directory.
constexpr uint16_t kStripOffsetsTag = 0x0111;
constexpr uint16_t kStripByteCountsTag = 0x0117;
constexpr uint16_t kJpegOffsetTag = 0x0201;
constexpr uint16_t kJpegLengthTag = 0x0202;
// The library follows the first directory's chain this far.
constexpr int kLastChainedDirectory = 3;
// The preview of a Panasonic RAW file (RW2), a JPEG in the first directory, whose metadata the library
// reads with the RAW file's.
constexpr uint16_t kRw2PreviewTag = 0x002E;
constexpr uint16_t kRw2Magic = 0x55;

void withholdEmbeddedJpegXmp(uint8_t* jpeg, size_t size);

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

struct DirectoryEntry {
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
        m_rw2 = get16(header + 2) == kRw2Magic;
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

    // The entries' values held in data (the file's bytes from its start). The XMP packets of the first
    // directory are taken out: the library would parse each into its process-wide namespace registries,
    // so they are read apart, in a process of their own. The library keeps the last it parses; so does
    // withheldXmp. Then every cut is made in data's directories.
    void applyCuts(uint8_t* data, size_t size, std::string* withheldXmp)
    {
        for (const XmpEntry& x : m_xmp) {
            if (x.offset + x.size > size)
                continue;
            withheldXmp->assign(reinterpret_cast<const char*>(data + x.offset), size_t(x.size));
            m_directories[x.directory].cut[x.entry] = true;  // no loss: the packet is kept
        }
        // An RW2's preview and thumbnail are read by the library as pictures of their own, XMP and all; it
        // keeps only their EXIF, so their packets are withheld in place and lost to nobody.
        for (const auto& jpeg : m_embeddedJpegs) {
            if (jpeg.first + jpeg.second <= size)
                withholdEmbeddedJpegXmp(data + jpeg.first, size_t(jpeg.second));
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

    // The byte ranges to read: offset, size.
    const std::vector<std::pair<uint64_t, uint64_t>>& ranges() const { return m_ranges; }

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

    DirectoryEntry entry(const Directory& d, uint16_t i) const
    {
        const uint8_t* e = d.table.data() + 2 + 12 * i;
        DirectoryEntry out{get16(e), get16(e + 2), get32(e + 4), get32(e + 8), 0};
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
        // Directories of an honest file never share bytes; the cuts rewrite each in place, so the library
        // would read one that shares bytes with another partly as cut and partly as it stood.
        const auto after = m_tables.lower_bound(offset);
        if ((after != m_tables.end() && after->first < offset + d.table.size())
            || (after != m_tables.begin() && std::prev(after)->second > offset))
            return false;
        if (!m_source.read(offset, d.table.data(), d.table.size()))
            return false;
        d.cut.assign(d.count, false);
        m_seen.insert(offset);
        m_tables.emplace(offset, offset + d.table.size());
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
        counted(why);
    }

    void counted(const std::string& why)
    {
        if (m_cuts++ == 0)
            m_firstReason = why;
    }

    // The values of an entry as numbers: from the entry itself or from the file.
    bool readNumbers(const Directory& d, uint16_t i, std::vector<uint32_t>* out) const
    {
        const DirectoryEntry e = entry(d, i);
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
            const DirectoryEntry e = entry(d, i);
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
                // The library parses a maker note, and the DNG private data as one, into entries of their
                // own: those of an honest one are few and lie in its own bytes.
                std::string why;
                if ((e.tag == kMakerNoteTag || e.tag == kDngPrivateDataTag)
                    && !makerNoteWithinBounds(e.value, e.size, &why)) {
                    cut(d, i, why);
                    continue;
                }
                m_valueBytes += e.size;
                m_ranges.emplace_back(e.value, e.size);
                if (e.tag == kXmpTag && d.chain == 0)
                    m_xmp.push_back({index, i, e.value, e.size});
                if (m_rw2 && e.tag == kRw2PreviewTag && d.chain == 0)
                    m_embeddedJpegs.emplace_back(e.value, e.size);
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
        if (chain < 0 || chain >= kLastChainedDirectory) {
            m_directories[index].cutNext = true;  // a link the library does not follow
        } else if (!enqueue(next, chain + 1)) {
            m_directories[index].cutNext = true;
            counted("the chain of directories goes on to one seen already, one too many or one that cannot be read");
        }
    }

    // Which entries of a maker note a parser of the library follows to directories of their own: Olympus
    // equipment, camera settings, …; a Nikon's, a Samsung's preview; a Sony's, a Fujifilm's further ones.
    enum class SubDirectories { None, Olympus, Nikon, Samsung, Sony, Fujifilm };

    static bool subDirectoryTag(SubDirectories parser, uint16_t tag)
    {
        switch (parser) {
        case SubDirectories::Olympus:
            return tag == 0x2010 || tag == 0x2020 || tag == 0x2030 || tag == 0x2031 || tag == 0x2040 || tag == 0x2050
                || (tag >= 0x2100 && tag <= 0x2900 && tag % 0x100 == 0) || tag == 0x3000;
        case SubDirectories::Nikon: return tag == 0x0011;
        case SubDirectories::Samsung: return tag == 0x0035;
        case SubDirectories::Sony: return tag == 0xb028;
        case SubDirectories::Fujifilm: return tag == 0xf000;
        case SubDirectories::None: return false;
        }
        return false;
    }

    // One way the library may read a maker note: where its directory starts, where its values' offsets
    // count from (in the file), which of its entries it follows, and whether it reads it in the file's
    // byte order only (else in either).
    struct MakerNoteReading {
        uint64_t directory;
        uint64_t base;
        SubDirectories subDirectories;
        bool fileOrderOnly;
        bool operator<(const MakerNoteReading& o) const
        {
            return std::tie(directory, base, subDirectories, fileOrderOnly)
                < std::tie(o.directory, o.base, o.subDirectories, o.fileOrderOnly);
        }
    };

    // Every reading the library could make of the maker note at noteOffset whose first bytes head holds.
    // The library picks a maker's parser by the Make tag, and that parser picks a layout by the header;
    // a header and a Make that disagree, or a header the parser checks otherwise than we do, must not let
    // the library read more than we reckon. So every layout a header could select counts, read in both
    // byte orders (the library reads most in the file's whatever the header says, some in one of their
    // own), and so does a bare directory at the start (the makers whose notes have no header), which the
    // library reads in the file's order.
    static std::vector<MakerNoteReading> makerNoteReadings(const uint8_t* head, size_t headSize, uint64_t noteOffset)
    {
        enum Base { FromFile, FromNote };
        struct Header {
            const char* id;
            size_t idLength;
            size_t directory;
            Base base;
            SubDirectories subDirectories;
        };
        // The shortest part of each header a parser compares, where the directory then starts, where the
        // offsets count from and which entries the parser follows.
        static const Header kHeaders[] = {
            {"Nikon\0", 6, 8, FromFile, SubDirectories::None},
            {"OLYMP", 5, 8, FromFile, SubDirectories::None},
            {"OLYMPUS\0", 8, 12, FromNote, SubDirectories::Olympus},
            {"OM SYSTEM", 9, 16, FromNote, SubDirectories::Olympus},
            {"FUJIFILM", 8, 12, FromNote, SubDirectories::Fujifilm},
            {"Panasonic", 9, 12, FromFile, SubDirectories::None},
            {"AOC\0", 4, 6, FromFile, SubDirectories::None},
            {"PENTAX ", 7, 10, FromNote, SubDirectories::None},
            {"SONY", 4, 12, FromFile, SubDirectories::Sony},
            {"SIGMA", 5, 10, FromFile, SubDirectories::None},
            {"FOVEON", 6, 10, FromFile, SubDirectories::None},
            {"QVC\0", 4, 6, FromFile, SubDirectories::None},
            {"Apple iOS", 9, 14, FromNote, SubDirectories::None},
            {"LEICA", 5, 8, FromFile, SubDirectories::None},
        };
        std::set<MakerNoteReading> readings;
        // A bare directory: Canon's, Minolta's, the older Nikon's, Casio's and Sony's, offsets from the
        // file; Samsung's, offsets from the note, its preview a directory of its own.
        readings.insert({noteOffset, 0, SubDirectories::None, true});
        readings.insert({noteOffset, noteOffset, SubDirectories::Samsung, true});
        for (const Header& h : kHeaders)
            if (headSize >= h.idLength && std::memcmp(head, h.id, h.idLength) == 0)
                readings.insert({noteOffset + h.directory, h.base == FromNote ? noteOffset : 0, h.subDirectories, false});
        // A Fujifilm header says where its directory starts, little-endian.
        if (headSize >= 12 && std::memcmp(head, "FUJIFILM", 8) == 0)
            readings.insert({noteOffset + get32Little(head + 8), noteOffset, SubDirectories::Fujifilm, false});
        // A Nikon note with a TIFF header of its own at 10: the offsets count from that header, the
        // directory's as its own byte order says.
        if (headSize >= 18 && std::memcmp(head, "Nikon\0", 6) == 0 && head[10] == head[11]
            && (head[10] == 'I' || head[10] == 'M')) {
            const bool little = head[10] == 'I';
            const uint64_t tiff = noteOffset + 10;
            readings.insert({tiff + (little ? get32Little(head + 14) : get32Big(head + 14)), tiff, SubDirectories::Nikon,
                             false});
            readings.insert({tiff + 8, tiff, SubDirectories::Nikon, false});
        }
        return std::vector<MakerNoteReading>(readings.begin(), readings.end());
    }

    static uint32_t get32Little(const uint8_t* p)
    {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    static uint32_t get32Big(const uint8_t* p)
    {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }

    // Tags of maker-note arrays some parser of the library splits into one entry per number (camera
    // settings, shot, lens and picture information of the makers it knows; which of them, and the size of
    // a number, may hang on the model or on the array's own first bytes): each counts one entry per byte.
    static bool splitArrayTag(uint16_t tag)
    {
        switch (tag) {
        case 0x0001: case 0x0003: case 0x0004: case 0x0005: case 0x000f: case 0x0012: case 0x001f:
        case 0x0021: case 0x0023: case 0x0024: case 0x0025: case 0x0035: case 0x0088: case 0x0091:
        case 0x0093: case 0x0097: case 0x0098: case 0x00a0: case 0x00a8: case 0x00b0: case 0x00b7:
        case 0x00b8: case 0x00b9: case 0x0114: case 0x2010: case 0x4001: case 0x9402:
            return true;
        default:
            return false;
        }
    }

    // The library reads no directory of more entries than this.
    static constexpr uint16_t kMostDirectoryEntries = 256;

    // What the library makes of a maker note: the entries of its directory and of the directories its
    // entries point to, the bytes of their values it copies (only values that lie in the file, as it
    // does) and the numbers of the arrays it splits.
    struct MakerNoteCost {
        uint64_t entries = 0;
        uint64_t valueBytes = 0;
        uint64_t arrayItems = 0;
    };

    // The cost of one reading in one byte order.
    MakerNoteCost readingCost(const MakerNoteReading& reading)
    {
        MakerNoteCost cost;
        std::vector<uint64_t> pending{reading.directory};
        std::set<uint64_t> seen;
        while (!pending.empty() && seen.size() < kMaxExifDirectories && cost.entries <= kMaxExifEntries) {
            const uint64_t at = pending.back();
            pending.pop_back();
            uint8_t countBytes[2];
            if (!seen.insert(at).second || !fits(at, 2) || !m_source.read(at, countBytes, 2))
                continue;
            if (get16(countBytes) > kMostDirectoryEntries)
                continue;
            // The library reads the entries that lie in the file.
            const uint64_t count = std::min<uint64_t>(get16(countBytes), (m_size - at - 2) / 12);
            std::vector<uint8_t> table(size_t(12 * count));
            if (!m_source.read(at + 2, table.data(), table.size()))
                continue;
            cost.entries += count;
            for (uint64_t i = 0; i < count; ++i) {
                const uint8_t* e = table.data() + 12 * i;
                const uint16_t tag = get16(e), type = get16(e + 2);
                const uint32_t values = get32(e + 4);
                const uint64_t bytes = uint64_t(values) * typeSize(type);
                if (bytes > 4 && bytes <= m_size)
                    cost.valueBytes += bytes;
                if (splitArrayTag(tag) && bytes <= m_size)
                    cost.arrayItems += bytes;
                if (!subDirectoryTag(reading.subDirectories, tag) || !pointerType(type) || values < 1)
                    continue;
                // The library follows the first nine.
                const uint32_t followed = std::min<uint32_t>(values, 9);
                std::vector<uint8_t> offsets(4 * size_t(followed));
                if (values == 1)
                    std::copy(e + 8, e + 12, offsets.begin());
                else if (!fits(reading.base + get32(e + 8), offsets.size())
                         || !m_source.read(reading.base + get32(e + 8), offsets.data(), offsets.size()))
                    continue;
                for (uint32_t k = 0; k < followed; ++k)
                    pending.push_back(reading.base + get32(offsets.data() + 4 * k));
            }
        }
        return cost;
    }

    // The most the library could make of the maker note: each part of the cost at its largest over every
    // reading it could make, so that a reading we did not foresee can only count for more than it costs.
    MakerNoteCost makerNoteCost(uint64_t offset, uint64_t size)
    {
        MakerNoteCost most;
        uint8_t head[32];
        const size_t headSize = size_t(std::min<uint64_t>(size, sizeof head));
        if (!m_source.read(offset, head, headSize))
            return most;
        const bool fileOrder = m_little;
        for (const MakerNoteReading& reading : makerNoteReadings(head, headSize, offset)) {
            for (const bool little : {true, false}) {
                if (reading.fileOrderOnly && little != fileOrder)
                    continue;
                m_little = little;
                const MakerNoteCost cost = readingCost(reading);
                most.entries = std::max(most.entries, cost.entries);
                most.valueBytes = std::max(most.valueBytes, cost.valueBytes);
                most.arrayItems = std::max(most.arrayItems, cost.arrayItems);
            }
        }
        m_little = fileOrder;
        return most;
    }

    // Whether the maker note at offset stays within the bounds: the entries of all directories, values
    // no larger than the maker note's own bytes, and arrays the library splits of no more numbers than
    // any camera writes. Its cost is reckoned once, however many entries point at it.
    bool makerNoteWithinBounds(uint64_t offset, uint64_t size, std::string* why)
    {
        auto known = m_makerNotes.find({offset, size});
        if (known == m_makerNotes.end())
            known = m_makerNotes.emplace(std::make_pair(offset, size), makerNoteCost(offset, size)).first;
        const MakerNoteCost& cost = known->second;
        if (cost.valueBytes > size) {
            *why = "the maker note's entries hold more bytes than the maker note";
            return false;
        }
        if (m_entries + cost.entries > kMaxExifEntries) {
            *why = "the directories and the maker note's hold more than " + std::to_string(kMaxExifEntries)
                + " entries";
            return false;
        }
        if (m_makerNoteArrayItems + cost.arrayItems > kMaxMakerNoteArrayItems) {
            *why = "the maker note's arrays hold more than " + std::to_string(kMaxMakerNoteArrayItems) + " numbers";
            return false;
        }
        m_entries += cost.entries;
        m_makerNoteArrayItems += cost.arrayItems;
        return true;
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
            for (size_t k = 0; k < offsets.size(); ++k) {
                m_ranges.emplace_back(offsets[k], lengths[k]);
                if (m_rw2 && pair.first == kJpegOffsetTag)
                    m_embeddedJpegs.emplace_back(offsets[k], lengths[k]);
            }
        }
    }

    const ByteSource& m_source;
    const uint64_t m_size;
    const uint64_t m_valueBudget;
    bool m_little = true;
    bool m_rw2 = false;
    std::vector<std::pair<uint64_t, uint64_t>> m_embeddedJpegs;  // offset, size
    std::vector<Directory> m_directories;
    std::deque<size_t> m_queue;
    std::set<uint64_t> m_seen;
    std::map<uint64_t, uint64_t> m_tables;  // the directories' bytes: start, end
    std::vector<std::pair<uint64_t, uint64_t>> m_ranges;  // offset, size
    size_t m_entries = 0;
    uint64_t m_valueBytes = 0;
    uint64_t m_makerNoteArrayItems = 0;
    std::map<std::pair<uint64_t, uint64_t>, MakerNoteCost> m_makerNotes;  // offset, size
    size_t m_cuts = 0;
    std::string m_firstReason;
    struct XmpEntry {
        size_t directory;
        uint16_t entry;
        uint64_t offset;
        uint64_t size;
    };
    std::vector<XmpEntry> m_xmp;
};

} // namespace

bool BoundedTiffMetadata(const ByteSource& source, BoundedTiffBytes* out, std::string* reason)
{
    Walk walk(source);
    if (!walk.run()) {
        *reason = "its directories cannot be read";
        return false;
    }
    if (!ReadRanges(source, walk.ranges(), out, reason))
        return false;
    walk.applyCuts(out->data.get(), out->size, &out->withheldXmp);
    return true;
}

bool ReadRanges(const ByteSource& source, std::vector<std::pair<uint64_t, uint64_t>> ranges, BoundedTiffBytes* out,
                std::string* reason)
{
    for (auto& r : ranges)
        r.second += r.first;  // offset, end
    std::sort(ranges.begin(), ranges.end());
    const uint64_t size = ranges.empty() ? 0 : std::max_element(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
    })->second;
    // calloc: the pages between the ranges are never touched and take no memory.
    std::unique_ptr<uint8_t, FreeBytes> data(static_cast<uint8_t*>(std::calloc(std::max<size_t>(size_t(size), 1), 1)));
    if (!data) {
        *reason = "there is not enough memory";
        return false;
    }
    uint64_t done = 0;  // ranges overlap: each byte is read once
    std::vector<std::pair<uint64_t, uint64_t>> kept;
    for (const auto& r : ranges) {
        const uint64_t from = std::max(r.first, done);
        if (from < r.second && !source.read(from, data.get() + from, size_t(r.second - from))) {
            *reason = "the file changed while it was read";
            return false;
        }
        if (from < r.second)
            kept.emplace_back(from, r.second - from);
        done = std::max(done, r.second);
    }
    out->data = std::move(data);
    out->ranges = std::move(kept);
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

namespace {

enum class JpegMetadataSegment { Exif, Xmp, Other };

// What the metadata library takes the segment at pos of a JPEG (its marker) for. Its length, after the
// marker, is in length (0 past the segments).
JpegMetadataSegment jpegSegmentAt(const uint8_t* j, size_t size, size_t pos, size_t* length)
{
    static const uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    static const char kXmp[] = "http://ns.adobe.com/xap/1.0/";  // with its zero
    *length = 0;
    if (pos + 4 > size || j[pos] != 0xFF)
        return JpegMetadataSegment::Other;
    const size_t l = size_t(j[pos + 2]) << 8 | j[pos + 3];
    if (l < 2 || pos + 2 + l > size)
        return JpegMetadataSegment::Other;
    *length = l;
    const uint8_t* body = &j[pos + 4];
    if (j[pos + 1] == 0xE1 && l >= 2 + sizeof kExif && std::memcmp(body, kExif, sizeof kExif) == 0)
        return JpegMetadataSegment::Exif;
    if (j[pos + 1] == 0xE1 && l >= 2 + sizeof kXmp && std::memcmp(body, kXmp, sizeof kXmp) == 0)
        return JpegMetadataSegment::Xmp;
    return JpegMetadataSegment::Other;
}

// The XMP of a JPEG inside a RAW file's bytes withheld from the library in place, its size unchanged: its
// XMP segments made application segments the library skips, its EXIF blocks' XMP entries taken out.
void withholdEmbeddedJpegXmp(uint8_t* j, size_t size)
{
    constexpr size_t kExifHead = 6;
    if (size < 4 || j[0] != 0xFF || j[1] != 0xD8)
        return;
    size_t length = 0;
    for (size_t pos = 2; pos + 4 <= size && j[pos + 1] != 0xDA; pos += 2 + length) {
        const JpegMetadataSegment kind = jpegSegmentAt(j, size, pos, &length);
        if (length == 0)
            return;
        std::string withheld;
        if (kind == JpegMetadataSegment::Exif)
            BoundTiffMetadataInPlace(&j[pos + 4 + kExifHead], length - 2 - kExifHead, &withheld);
        else if (kind == JpegMetadataSegment::Xmp)
            j[pos + 1] = 0xEF;
    }
}

} // namespace

void BoundJpegSegments(std::vector<uint8_t>* jpeg, std::string* withheldXmp, bool* exifXmp)
{
    constexpr size_t kExifHead = 6;
    constexpr size_t kXmpHead = 29;
    std::vector<uint8_t>& j = *jpeg;
    size_t pos = 2;
    bool xmpFound = false;
    size_t length = 0;
    while (pos + 4 <= j.size() && j[pos] == 0xFF) {
        const JpegMetadataSegment kind = jpegSegmentAt(j.data(), j.size(), pos, &length);
        if (length == 0)
            return;
        if (kind == JpegMetadataSegment::Exif) {
            // An XMP packet in a JPEG's EXIF is not the picture's own, and the library drops it on a save;
            // but it parses it on a reading, so it is taken out alike.
            std::string withheld;
            BoundTiffMetadataInPlace(&j[pos + 4 + kExifHead], length - 2 - kExifHead, &withheld);
            if (exifXmp && !withheld.empty())
                *exifXmp = true;
        } else if (kind == JpegMetadataSegment::Xmp) {
            // The picture's packet (the library reads the first) is read apart; later ones the library
            // leaves alone, and so do we.
            if (!xmpFound)
                withheldXmp->assign(reinterpret_cast<const char*>(&j[pos + 4]) + kXmpHead, length - 2 - kXmpHead);
            xmpFound = true;
            j.erase(j.begin() + long(pos), j.begin() + long(pos + 2 + length));
            continue;
        }
        pos += 2 + length;
    }
}

} // namespace detail
} // namespace Zyx
