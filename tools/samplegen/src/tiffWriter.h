#pragma once
// A TIFF structure written in place, directory by directory, in either byte order: entries with values
// of up to four bytes inline, longer ones at offsets the caller has placed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zyxsamplegen {

struct TiffWriter {
    std::vector<unsigned char> bytes;

    void put16(size_t at, uint32_t v, bool big = false)
    {
        bytes[at + (big ? 1 : 0)] = static_cast<unsigned char>(v);
        bytes[at + (big ? 0 : 1)] = static_cast<unsigned char>(v >> 8);
    }
    void put32(size_t at, uint32_t v, bool big = false)
    {
        for (size_t i = 0; i < 4; ++i)
            bytes[at + (big ? 3 - i : i)] = static_cast<unsigned char>(v >> (8 * i));
    }
    // A directory of count entries at at; its entries are written with entry().
    void directory(size_t at, size_t count, uint32_t next = 0, bool big = false)
    {
        put16(at, uint32_t(count), big);
        put32(at + 2 + 12 * count, next, big);
    }
    void entry(size_t directoryAt, size_t index, uint16_t tag, uint16_t type, uint32_t count, uint32_t value,
               bool big = false)
    {
        const size_t at = directoryAt + 2 + 12 * index;
        put16(at, tag, big);
        put16(at + 2, type, big);
        put32(at + 4, count, big);
        put32(at + 8, value, big);
    }
    void text(size_t at, const std::string& s) { std::memcpy(&bytes[at], s.data(), s.size()); }
};

// The bytes of a directory of that many entries: their count, the entries and the next one's offset.
constexpr size_t directoryBytes(size_t entries)
{
    return 2 + 12 * entries + 4;
}

// A date as the EXIF entries hold it: 20 bytes with its zero.
constexpr char kExifDate[] = "2024:01:02 03:04:05";

} // namespace zyxsamplegen
