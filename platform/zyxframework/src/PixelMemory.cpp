#include "PixelMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace Zyx {
namespace detail {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// From one huge page on, a buffer gets huge pages of its own: a preview of a few megabytes otherwise costs
// a thousand small page faults, which a fresh process (the first preview after a start) pays in full.
constexpr size_t kMappedFrom = kHugePage;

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
    // Mapped with a huge page to spare, then trimmed to a huge-page boundary at both ends.
    const size_t length = (bytes + kHugePage - 1) & ~(kHugePage - 1);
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
    try {
        return std::shared_ptr<uint8_t>(memory, [length](uint8_t* p) { munmap(p, length); });
    } catch (const std::bad_alloc&) {
        munmap(memory, length);
        return nullptr;
    }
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
