#pragma once
// Memory for picture-sized buffers. A fresh buffer of a 24-megapixel picture is 72 MB: in ordinary
// pages its first touch costs some eighteen thousand page faults, which on some machines take longer
// than filling it. Large buffers are therefore anonymous mappings (zero-filled by the system) aligned
// for transparent huge pages, which they ask for where the system offers them on request. The last two
// such buffers of 16 MB or more given up are kept for the next ones of their sizes, whose pages are then in
// place already; a buffer of another size gives them back first. Smaller ones go back when given up.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Zyx {
namespace detail {

// bytes of zero-filled memory; null when memory runs out. The memory goes with the last reference.
std::shared_ptr<uint8_t> AllocatePixelMemory(size_t bytes);

// Gives the memory of a buffer of bytes from AllocatePixelMemory, from from (where the last call ended, 0
// at first) up to to rounded down to a huge page, back to the system; it reads as zeros afterwards. Where
// the memory ends up given back: a buffer under a huge page is no mapping of its own and keeps its memory.
size_t ReleasePixelMemory(uint8_t* memory, size_t bytes, size_t from, size_t to);

} // namespace detail
} // namespace Zyx
