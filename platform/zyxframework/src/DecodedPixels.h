#pragma once
// Pixels as a decoder hands them to the loader: interleaved RGB rows in memory the image then shares.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Zyx {
namespace detail {

struct DecodedPixels {
    unsigned width = 0;
    unsigned height = 0;
    unsigned bitsPerSample = 8;  // 8 or 16, samples in the machine's byte order
    size_t rowBytes = 0;
    uint8_t* data = nullptr;
    std::shared_ptr<uint8_t> storage;
    // The file's alpha channel made some pixel less than opaque: RGB drops it, and what it hid shows.
    bool transparencyDropped = false;
};

} // namespace detail
} // namespace Zyx
