#include "PixelMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace Zyx {
namespace detail {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// From one huge page on, a buffer gets huge pages of its own: a preview of a few megabytes otherwise costs
// a thousand small page faults, which a fresh process (the first preview after a start) pays in full.
constexpr size_t kMappedFrom = kHugePage;
constexpr int kSpareCount = 2;
// Only buffers of 16 MB or more (a picture, a save's band) are kept: there fresh pages cost tens of
// milliseconds to clear. A smaller one (a preview, a coarse picture) costs a millisecond or two, and kept,
// it would stay resident beside the pages of a larger buffer still being filled (the full decode after the
// coarse one) and raise the peak.
constexpr size_t kKeptFrom = size_t(16) << 20;

// The last mappings given up, kept for the next buffers of their sizes. The system clears every page it
// hands out, and on some machines that costs more than decoding the picture into it: the next photograph
// of the same camera, the next save's bands, take pages already there and cleared here. Advised free,
// the system may take them back under memory pressure meanwhile.
struct Spares {
    std::mutex mutex;
    uint8_t* memory[kSpareCount] = {};
    size_t length[kSpareCount] = {};
};

Spares& spares()
{
    static Spares* s = new Spares;  // never destroyed: buffers may go after static destruction
    return *s;
}

// A spare of exactly length bytes, else null: a buffer that no spare fits gives every spare back before
// it is mapped, so that what they hold never adds to a peak.
uint8_t* takeSpare(size_t length)
{
    Spares& s = spares();
    uint8_t* dropped[kSpareCount] = {};
    size_t droppedLength[kSpareCount] = {};
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (int i = 0; i < kSpareCount; ++i) {
            if (s.memory[i] && s.length[i] == length) {
                uint8_t* memory = s.memory[i];
                s.memory[i] = nullptr;
                s.length[i] = 0;
                return memory;
            }
        }
        for (int i = 0; i < kSpareCount; ++i) {
            dropped[i] = s.memory[i];
            droppedLength[i] = s.length[i];
            s.memory[i] = nullptr;
            s.length[i] = 0;
        }
    }
    for (int i = 0; i < kSpareCount; ++i) {
        if (dropped[i])
            munmap(dropped[i], droppedLength[i]);
    }
    return nullptr;
}

// Keeps a mapping given up as the newest spare; the oldest goes back to the system.
void keepSpare(uint8_t* memory, size_t length)
{
#ifdef MADV_FREE
    madvise(memory, length, MADV_FREE);
#endif
    Spares& s = spares();
    uint8_t* dropped = memory;
    size_t droppedLength = length;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        std::swap(dropped, s.memory[0]);
        std::swap(droppedLength, s.length[0]);
        for (int i = 1; i < kSpareCount; ++i) {
            std::swap(dropped, s.memory[i]);
            std::swap(droppedLength, s.length[i]);
        }
    }
    if (dropped)
        munmap(dropped, droppedLength);
}

std::shared_ptr<uint8_t> ownMapping(uint8_t* memory, size_t length)
{
    try {
        if (length < kKeptFrom)
            return std::shared_ptr<uint8_t>(memory, [length](uint8_t* p) { munmap(p, length); });
        return std::shared_ptr<uint8_t>(memory, [length](uint8_t* p) { keepSpare(p, length); });
    } catch (const std::bad_alloc&) {
        munmap(memory, length);
        return nullptr;
    }
}

} // namespace

std::shared_ptr<uint8_t> AllocatePixelMemory(size_t bytes)
{
    if (bytes < kMappedFrom) {
        uint8_t* memory = new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes];
        if (!memory)
            return nullptr;
        std::memset(memory, 0, bytes);
        return std::shared_ptr<uint8_t>(memory, std::default_delete<uint8_t[]>());
    }
    const size_t length = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    if (uint8_t* spare = takeSpare(length)) {
        // Its pages are in place (those the system took back come cleared); what it held goes.
        std::memset(spare, 0, length);
        return ownMapping(spare, length);
    }
    // Mapped with a huge page to spare, then trimmed to a huge-page boundary at both ends.
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const size_t tail = (start + length + kHugePage) - (aligned + length);
    if (tail > 0)
        munmap(reinterpret_cast<void*>(aligned + length), tail);
    auto* memory = reinterpret_cast<uint8_t*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(memory, length, MADV_HUGEPAGE);  // advice only: without huge pages the memory works the same
#endif
    return ownMapping(memory, length);
}

size_t ReleasePixelMemory(uint8_t* memory, size_t bytes, size_t from, size_t to)
{
    to = std::min(to, bytes) & ~(kHugePage - 1);
    if (bytes < kMappedFrom || to <= from)
        return from;
    // Advice the system always takes for private anonymous memory; should it not, the memory stays.
    if (madvise(memory + from, to - from, MADV_DONTNEED) != 0)
        return from;
    return to;
}

} // namespace detail
} // namespace Zyx
