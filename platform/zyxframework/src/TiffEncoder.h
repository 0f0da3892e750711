#pragma once
// TIFF encoding through libtiff straight into a file, fed interleaved RGB rows a band at a time: RGB in one plane,
// 8 or 16 bits a sample, LZW with the horizontal predictor or no compression, strips of about 8 KB. Uncompressed
// strips go to the file from the caller's rows as they stand, without a copy.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "TiffIo.h"

namespace Zyx {
namespace detail {

class TiffEncoder {
public:
    TiffEncoder() = default;
    ~TiffEncoder();
    TiffEncoder(const TiffEncoder&) = delete;
    TiffEncoder& operator=(const TiffEncoder&) = delete;

    // bitsPerSample 8 or 16; compress: LZW. False with error set for an impossible size or depth.
    // The strips go to fd as the rows come.
    bool Start(int fd, unsigned width, unsigned height, unsigned bitsPerSample, bool compress, std::string* error);
    // The next count rows, rowBytes apart; 16-bit samples in the machine's byte order. False with error
    // set when libtiff fails, memory runs out or the rows go past the height.
    bool Write(const void* rows, unsigned count, size_t rowBytes, std::string* error);
    // Writes the directory once every row has been written. After Finish or any failure the encoder
    // starts anew.
    bool Finish(std::string* error);

    // The errno of the last failed write to the file (ENOSPC, EFBIG, ...), 0 for other failures.
    int SystemError() const { return m_systemError; }

private:
    bool fail(std::string* error, const char* what);
    void reset();

    bool writeStrip(uint32_t strip, const unsigned char* bytes, size_t size, std::string* error);

    TiffMessages m_messages;
    // Compressed: the row libtiff's predictor works on (it changes the row it is given). Uncompressed: the
    // strip being gathered where the caller's rows do not hold it as the file does.
    std::vector<unsigned char> m_buffer;
    TIFF* m_tif = nullptr;
    bool m_compress = false;
    size_t m_rowSize = 0;
    unsigned m_rowsPerStrip = 1;
    unsigned m_height = 0;
    unsigned m_nextRow = 0;
    int m_systemError = 0;
};

} // namespace detail
} // namespace Zyx
