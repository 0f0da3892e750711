#pragma once
// JPEG encoding through libjpeg(-turbo) straight from interleaved 8-bit RGB rows, handed over a band at a
// time: no converted copy of the picture on the way, and the picture need not be in memory whole.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zyx {
namespace detail {

// From this quality on the colour is not subsampled (4:4:4); below it, it is halved both ways (4:2:0).
constexpr int kFullColourResolutionQuality = 90;

class JpegEncoder {
public:
    JpegEncoder();
    ~JpegEncoder();
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;

    // quality 1..100. Every call answers false with error set when libjpeg fails or memory runs out;
    // the encoder is of no further use then.
    bool Start(unsigned width, unsigned height, int quality, std::string* error);
    // The next count rows from the top, rowBytes apart.
    bool Write(const uint8_t* rgb, unsigned count, size_t rowBytes, std::string* error);
    // Once every row was written: the encoded file.
    bool Finish(std::vector<uint8_t>* out, std::string* error);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace detail
} // namespace Zyx
