#pragma once
// Outside metadata is read by the metadata library in this process only once a program of ours
// (zyxMetadataCheck) has read the very same bytes first under kernel limits: address space and CPU time,
// with a wall-clock guard against a reading that hangs. The library's reading is a function of the bytes, so what
// it costs there it costs here; bytes whose reading ends past the ceiling are left out whatever the
// metadata walkers (TiffDirectoryBounds, XmpBounds, ...) made of them.

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MetadataCheckProtocol.h"
#include "ZyxFramework/Exif.h"
#include "MetadataHoldings.h"
#include "SanitizerBuild.h"

namespace Zyx {
namespace detail {

// The ceiling of one reading: this much address space on top of the checking program's own, plus a few
// times the bytes read (the library keeps copies of what it reads), and processor time scaled to the
// bytes: a second and a quarter of a second more per megabyte. Both are counted by the kernel for the reading
// alone, so that a busy machine does not change them. Real photographs' metadata takes a few megabytes
// and some milliseconds; an editor's 1.7 MB XMP packet of 29,000 document ancestors about 0.1 s, a camera
// JPEG of 7,000 EXIF entries 10 ms.
constexpr uint64_t kMetadataCheckBaseBytes = 64ull << 20;
constexpr uint64_t kMetadataCheckBytesFactor = 4;
// A sanitizer build's checking program is as much slower as the build: its times stretch alike, so that
// an honest reading passes there as it does in the program shipped.
constexpr unsigned kMetadataCheckCpuMilliseconds = 1000 * kSanitizerSlowdown;
constexpr unsigned kMetadataCheckCpuMillisecondsPerMegabyte = 250 * kSanitizerSlowdown;
// The wall clock is only the guard against a reading that hangs without spending processor time: far
// above an honest reading on a loaded machine. It counts from the reading's start, not the program's.
constexpr unsigned kMetadataCheckGuardMilliseconds = 30000 * kSanitizerSlowdown;

// The processor time a reading of this many bytes may take.
constexpr uint64_t MetadataCheckCpuMilliseconds(uint64_t bytes)
{
    return kMetadataCheckCpuMilliseconds + (bytes * kMetadataCheckCpuMillisecondsPerMegabyte + (1u << 20) - 1) / (1u << 20);
}

struct MetadataVerdict {
    bool passed = false;
    MetadataHoldings holdings;  // what the library held in the checking program, when it passed
    std::string reason;         // why it did not
    // What kind of reason that is: a reading past the ceiling, or no verdict at all.
    LeftOutReason leftOut = LeftOutReason::MetadataNotChecked;
    long long cpuMilliseconds = 0;  // the reading's processor time
    bool unreadable = false;        // passed, but the library throws on the bytes
    // What the reader gave back beyond its verdict (an XMP packet's properties, an encoded packet).
    std::vector<std::string> result;
};

// One check, handed to the checking program from start() so that it goes on beside the pixel decode, its
// verdict waited for in verdict().
class MetadataCheck {
public:
    struct Handed;
    MetadataCheck();
    ~MetadataCheck();
    MetadataCheck(const MetadataCheck&) = delete;
    MetadataCheck& operator=(const MetadataCheck&) = delete;

    // Checks the size bytes at data (only the (offset, size) ranges of them when ranges is not empty:
    // zero elsewhere, as they are in data), read as kind. data must stay unchanged until verdict() has
    // returned.
    void start(const uint8_t* data, size_t size, std::vector<std::pair<uint64_t, uint64_t>> ranges = {},
               MetadataCheckKind kind = MetadataCheckKind::Picture);
    bool started() const { return m_handed || m_verdict.valid(); }
    // Waits for the end of the check (the guard at most).
    MetadataVerdict verdict();

private:
    std::unique_ptr<Handed> m_handed;         // handed over in start()
    std::future<MetadataVerdict> m_verdict;  // or handed over, and answered, on a thread of its own
};

// Where the checking program is: beside the binary the framework is linked into, at the place the
// install gives it, or in the install prefix. Empty when it is nowhere.
std::string MetadataCheckProgram();

// For tests, in test builds only (ZYX_TEST_HOOKS): another program to run (one that is not there, say);
// empty goes back to the one found. The server running is stopped either way.
void SetMetadataCheckProgramForTests(const std::string& path);

} // namespace detail
} // namespace Zyx
