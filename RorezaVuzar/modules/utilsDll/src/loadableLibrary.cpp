/*
 * Checks library files through open descriptors, without loading or mapping them. One function
 * walks the ELF structure from header to program headers, loadable segments and section headers,
 * stopping at the first thing that is wrong; each step relies on the bounds proved before it. The
 * other compares two files piece by piece. Both read at explicit offsets through one helper that
 * treats a short file as a failure.
 */
#include "loadableLibrary.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <endian.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ZYX_zox2 {

namespace {

#if __BYTE_ORDER == __LITTLE_ENDIAN
// These constants describe the process itself and are compared with the identification bytes of a
// file's header.
constexpr unsigned char kOwnByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kOwnByteOrder = ELFDATA2MSB;
#endif
#if __ELF_NATIVE_CLASS == 64
constexpr unsigned char kOwnClass = ELFCLASS64;
#else
constexpr unsigned char kOwnClass = ELFCLASS32;
#endif

// pread may deliver fewer bytes than asked, so the loop goes on until all have come. End of file
// before that is a failure; a size of 0 succeeds without reading.
bool readAt(int fd, void* to, size_t size, off_t offset)
{
    auto* bytes = static_cast<char*>(to);
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= size_t(got);
        offset += got;
    }
    return true;
}

// Whether count entries of the size from the offset on lie within the file, without overflow.
bool tableWithin(uint64_t offset, uint64_t count, uint64_t entrySize, uint64_t fileSize)
{
    // With offset 100, entries of 56 bytes and a file of 300, 200 / 56 gives room for 3 entries; a
    // count of 4 is refused. Dividing avoids the product count * entrySize, which could wrap.
    return offset <= fileSize && (entrySize == 0 || count <= (fileSize - offset) / entrySize);
}

} // namespace

bool holdsItsLoadableSegments(int fd, QString* why)
{
    // The size is the measure for every later check, and only for a regular file does it mean the
    // bytes that can be read.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *why = QStringLiteral("it cannot be read");
        return false;
    }
    const uint64_t fileSize = uint64_t(info.st_size);
    ElfW(Ehdr) header;
    if (fileSize < sizeof header || !readAt(fd, &header, sizeof header, 0)
        || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        *why = QStringLiteral("it is no ELF file");
        return false;
    }
    // Class and byte order must match before any wider field is trusted to mean what the native
    // struct says.
    if (header.e_ident[EI_CLASS] != kOwnClass || header.e_ident[EI_DATA] != kOwnByteOrder || header.e_type != ET_DYN) {
        *why = QStringLiteral("it is no shared library of this system");
        return false;
    }
    // PN_XNUM means the real count is stored in a section header instead; such a file is refused
    // rather than followed.
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum == PN_XNUM
        || !tableWithin(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), fileSize)) {
        *why = QStringLiteral("its program headers lie outside the file");
        return false;
    }
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!readAt(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), off_t(header.e_phoff))) {
        *why = QStringLiteral("its program headers cannot be read");
        return false;
    }
    bool loadable = false;
    for (const ElfW(Phdr)& segment : segments) {
        if (segment.p_type != PT_LOAD)
            continue;
        loadable = true;
        // The size in the file counts, not the size in memory: a segment may be larger in memory,
        // and the loader fills that remainder with zeros.
        if (!tableWithin(segment.p_offset, segment.p_filesz, 1, fileSize)) {
            *why = QStringLiteral("a loadable segment ends at byte %1 of a file of %2 bytes")
                       .arg(quint64(segment.p_offset) + quint64(segment.p_filesz))
                       .arg(fileSize);
            return false;
        }
    }
    // Section headers: none (offset 0), or a table of whole entries within the file, as a file that was
    // not cut short has them; with 0 entries and an offset the count is in the first entry.
    if (header.e_shoff != 0
        && (header.e_shentsize != sizeof(ElfW(Shdr))
            || !tableWithin(header.e_shoff, header.e_shnum == 0 ? 1 : header.e_shnum, sizeof(ElfW(Shdr)), fileSize))) {
        *why = QStringLiteral("its section headers lie outside the file");
        return false;
    }
    if (!loadable) {
        *why = QStringLiteral("it has no loadable segment");
        return false;
    }
    return true;
}

// Different sizes settle the answer without reading, and two empty files are equal. A read error
// counts as different.
bool holdSameBytes(int fd, int otherFd)
{
    struct stat info;
    struct stat otherInfo;
    if (::fstat(fd, &info) != 0 || ::fstat(otherFd, &otherInfo) != 0 || info.st_size != otherInfo.st_size)
        return false;
    constexpr size_t kChunk = 64 * 1024;
    std::vector<char> bytes(kChunk);
    std::vector<char> otherBytes(kChunk);
    for (off_t offset = 0; offset < info.st_size; offset += off_t(kChunk)) {
        // The last piece is shorter: 150000 bytes are compared as 65536, 65536 and 18928.
        const size_t size = size_t(std::min<off_t>(off_t(kChunk), info.st_size - offset));
        if (!readAt(fd, bytes.data(), size, offset) || !readAt(otherFd, otherBytes.data(), size, offset)
            || std::memcmp(bytes.data(), otherBytes.data(), size) != 0)
            return false;
    }
    return true;
}

} // namespace ZYX_zox2
