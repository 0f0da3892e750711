/*
 * Adds EXIF, XMP, IPTC and a colour profile to a finished TIFF in place, through positioned reads
 * and writes. The EXIF block is encoded in memory and checked, then libtiff's directory is read;
 * the first write comes after both have passed. Entries of the two directories and of the appended
 * blocks meet in one map keyed by tag, which becomes the new directory. Copied entries keep their
 * offsets, so the data they point to stays where it is.
 */
#include "TiffMetadata.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace Zyx {
namespace detail {

namespace {

// One 12-byte directory entry. The value stays as raw file bytes, so an entry can move to another
// directory whatever its type.
struct Entry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint8_t value[4] = {0, 0, 0, 0};  // the value itself or, when longer, its offset from the file's start
};

uint16_t get16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t get32(const uint8_t* p)
{
    // Each byte is widened before its shift; as a plain int, p[3] of 128 or more would reach the
    // sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// The entries of a directory's bytes: its count, then 12 bytes an entry.
std::vector<Entry> parseEntries(const uint8_t* directory, uint16_t count)
{
    // The caller has made sure that 2 + 12 * count bytes are there. Entry 2, for example, starts
    // at byte 26.
    std::vector<Entry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* e = directory + 2 + 12 * i;
        Entry entry;
        entry.tag = get16(e);
        entry.type = get16(e + 2);
        entry.count = get32(e + 4);
        std::memcpy(entry.value, e + 8, 4);
        entries.push_back(entry);
    }
    return entries;
}

// The whole of size bytes at offset through pread or pwrite, however they split it and through EINTR.
template <typename Byte, typename Transfer>
bool transferAt(int fd, Byte* buffer, size_t size, off_t offset, Transfer transfer)
{
    while (size > 0) {
        const ssize_t n = transfer(fd, buffer, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 is the end of the file for pread; trying again would loop for ever.
        if (n <= 0)
            return false;
        buffer += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}

bool readAt(int fd, void* buffer, size_t size, off_t offset)
{
    return transferAt(fd, static_cast<uint8_t*>(buffer), size, offset, ::pread);
}

bool writeAt(int fd, const void* buffer, size_t size, off_t offset)
{
    return transferAt(fd, static_cast<const uint8_t*>(buffer), size, offset, ::pwrite);
}

} // namespace

TiffMetadataResult WriteTiffMetadata(int fd, const Exiv2::ExifData& exif, const std::string& xmpPacket,
                                     const Exiv2::DataBuf& iptc, const unsigned char* icc, size_t iccSize,
                                     std::string* error, int* systemError)
{
    *systemError = 0;
    auto failWrite = [&]() {
        *systemError = errno;
        *error = std::string("cannot write the file: ") + std::strerror(errno);
        return TiffMetadataResult::Failed;
    };
    // The EXIF directories alone, as a TIFF of their own that starts where the file starts.
    Exiv2::MemIo encoded;
    // No earlier TIFF is given, so exiv2 builds one from nothing. IPTC and XMP go in empty because
    // they are appended further down.
    try {
        Exiv2::TiffParser::encode(encoded, nullptr, 0, Exiv2::littleEndian, exif, Exiv2::IptcData(),
                                  Exiv2::XmpData());
    } catch (const std::exception& e) {
        *error = e.what();
        return TiffMetadataResult::Failed;
    }
    const size_t blockSize = size_t(encoded.size());
    std::vector<uint8_t> block(blockSize);
    encoded.seek(0, Exiv2::BasicIo::beg);
    if (blockSize < 8 || encoded.read(block.data(), long(blockSize)) != long(blockSize)) {
        *error = "the EXIF data cannot be encoded";
        return TiffMetadataResult::Failed;
    }
    // Tested before any write, so NoRoom leaves the file as it was. blockSize includes the 8
    // header bytes, so the block ends within the room counted from the file's start.
    if (blockSize > kTiffMetadataRoom)
        return TiffMetadataResult::NoRoom;
    const uint32_t first = get32(block.data() + 4);
    // The order matters: first is known to be at most blockSize - 2 before it is subtracted, so
    // nothing wraps. With a block of 200 bytes and first at 8, 190 bytes remain: enough for 15
    // entries, not for 16.
    if (get16(block.data()) != 0x4949 || first < 8 || first > blockSize - 2
        || size_t(get16(block.data() + first)) * 12 > blockSize - first - 2) {
        *error = "the EXIF data cannot be encoded";
        return TiffMetadataResult::Failed;
    }
    const std::vector<Entry> metadataEntries = parseEntries(block.data() + first, get16(block.data() + first));

    // The directory libtiff wrote for the strips.
    uint8_t header[8];
    if (!readAt(fd, header, 8, 0) || get16(header) != 0x4949) {
        *error = "the TIFF file cannot be read back";
        return TiffMetadataResult::Failed;
    }
    const uint32_t stripsDirectory = get32(header + 4);
    uint8_t countBytes[2];
    // A directory starting inside the room could be overwritten by the EXIF block.
    if (stripsDirectory < kTiffMetadataRoom || !readAt(fd, countBytes, 2, stripsDirectory)) {
        *error = "the TIFF file cannot be read back";
        return TiffMetadataResult::Failed;
    }
    std::vector<uint8_t> directory(2 + 12 * size_t(get16(countBytes)));
    if (!readAt(fd, directory.data(), directory.size(), stripsDirectory)) {
        *error = "the TIFF file cannot be read back";
        return TiffMetadataResult::Failed;
    }
    const std::vector<Entry> stripEntries = parseEntries(directory.data(), get16(countBytes));

    // The EXIF block in its room; the header is rewritten last.
    if (!writeAt(fd, block.data() + 8, blockSize - 8, 8))
        return failWrite();

    struct stat st;
    if (::fstat(fd, &st) != 0)
        return failWrite();
    uint64_t end = uint64_t(st.st_size);
    // TIFF wants a directory's tags in ascending order, which the map gives. Later assignments
    // win: an image width from the EXIF data gives way to libtiff's, and an appended block
    // replaces either one's entry for its tag.
    std::map<uint16_t, Entry> merged;
    for (const Entry& e : metadataEntries)
        merged[e.tag] = e;
    for (const Entry& e : stripEntries)
        merged[e.tag] = e;  // the pixels' own layout
    // Blocks of bytes the metadata libraries see whole: appended, each at an even offset.
    auto append = [&](uint16_t tag, uint16_t type, const uint8_t* data, size_t size, uint32_t count) {
        // 1001 becomes 1002, while 1002 stays. Offsets in a classic TIFF have 32 bits, hence the
        // limit below.
        end = (end + 1) & ~uint64_t(1);
        if (end + size > 0xFFFFFFFFull || !writeAt(fd, data, size, off_t(end)))
            return false;
        Entry e;
        e.tag = tag;
        e.type = type;
        e.count = count;
        if (size <= 4)
            std::memcpy(e.value, data, size);
        else
            put32(e.value, uint32_t(end));
        merged[tag] = e;
        end += size;
        return true;
    };
    if (!xmpPacket.empty()
        && !append(700, 1, reinterpret_cast<const uint8_t*>(xmpPacket.data()), xmpPacket.size(), uint32_t(xmpPacket.size())))
        return failWrite();
    if (iptc.size_ > 0) {
        // As LONG values, as exiv2 and the image editor write it; the last one padded with zeros.
        std::vector<uint8_t> padded(iptc.pData_, iptc.pData_ + iptc.size_);
        // 10 bytes become 12, counted as 3 values.
        padded.resize((padded.size() + 3) & ~size_t(3), 0);
        if (!append(33723, 4, padded.data(), padded.size(), uint32_t(padded.size() / 4)))
            return failWrite();
    }
    if (icc && iccSize > 0 && !append(34675, 7, icc, iccSize, uint32_t(iccSize)))
        return failWrite();

    // The first directory at the end, then the header points to it.
    end = (end + 1) & ~uint64_t(1);
    // The 4 bytes after the entries stay zero, meaning that no further directory follows. 20
    // entries make 246 bytes.
    std::vector<uint8_t> out(2 + 12 * merged.size() + 4, 0);
    put16(out.data(), uint16_t(merged.size()));
    size_t at = 2;
    for (const auto& item : merged) {
        put16(out.data() + at, item.second.tag);
        put16(out.data() + at + 2, item.second.type);
        put32(out.data() + at + 4, item.second.count);
        // These bytes are in file order already, so they are copied and not put through put32.
        std::memcpy(out.data() + at + 8, item.second.value, 4);
        at += 12;
    }
    if (end + out.size() > 0xFFFFFFFFull || !writeAt(fd, out.data(), out.size(), off_t(end)))
        return failWrite();
    // Until this write the header leads to libtiff's directory, so the new one is complete before
    // anything points to it. The old one stays in the file, no longer referred to.
    put32(header + 4, uint32_t(end));
    if (!writeAt(fd, header, 8, 0))
        return failWrite();
    return TiffMetadataResult::Written;
}

} // namespace detail
} // namespace Zyx
