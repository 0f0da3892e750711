#include "TiffEncoder.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "ZyxFramework/Image.h"

namespace Zyx {
namespace detail {

TiffEncoder::~TiffEncoder()
{
    reset();
}

void TiffEncoder::reset()
{
    if (m_tif)
        TIFFClose(m_tif);  // the file is the caller's to drop
    m_tif = nullptr;
    m_row = std::vector<unsigned char>();
    m_messages = TiffMessages();
    m_height = m_nextRow = 0;
    m_systemError = 0;
}

bool TiffEncoder::fail(std::string* error, const char* what)
{
    *error = m_messages.error.empty() ? std::string(what) : what + std::string(": ") + m_messages.error;
    reset();
    return false;
}

bool TiffEncoder::Start(int fd, unsigned width, unsigned height, unsigned bitsPerSample, bool compress, std::string* error)
{
    reset();
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide ||
        uint64_t(width) * height > kMaxImagePixels || (bitsPerSample != 8 && bitsPerSample != 16)) {
        *error = "the image size or depth cannot be written as TIFF";
        return false;
    }
    const size_t rowBytes = size_t(width) * 3 * (bitsPerSample / 8);
    try {
        m_row.resize(rowBytes);
    } catch (const std::bad_alloc&) {
        return fail(error, "not enough memory for the encoder");
    }
    m_tif = OpenTiffDescriptorForWriting(fd, &m_messages);
    if (!m_tif)
        return fail(error, "the TIFF encoder cannot start");
    const bool ok = TIFFSetField(m_tif, TIFFTAG_IMAGEWIDTH, uint32_t(width)) &&
                    TIFFSetField(m_tif, TIFFTAG_IMAGELENGTH, uint32_t(height)) &&
                    TIFFSetField(m_tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3)) &&
                    TIFFSetField(m_tif, TIFFTAG_BITSPERSAMPLE, uint16_t(bitsPerSample)) &&
                    TIFFSetField(m_tif, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_UINT)) &&
                    TIFFSetField(m_tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB)) &&
                    TIFFSetField(m_tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG)) &&
                    TIFFSetField(m_tif, TIFFTAG_COMPRESSION, uint16_t(compress ? COMPRESSION_LZW : COMPRESSION_NONE)) &&
                    (!compress || TIFFSetField(m_tif, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL))) &&
                    TIFFSetField(m_tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(m_tif, 0));
    if (!ok)
        return fail(error, "the TIFF encoder cannot start");
    m_height = height;
    return true;
}

bool TiffEncoder::Write(const void* rows, unsigned count, size_t rowBytes, std::string* error)
{
    errno = 0;
    if (!m_tif)
        return fail(error, "the TIFF encoder was not started");
    if (count > m_height - m_nextRow)
        return fail(error, "more rows than the image has");
    const auto* source = static_cast<const unsigned char*>(rows);
    for (unsigned i = 0; i < count; ++i, ++m_nextRow) {
        std::memcpy(m_row.data(), source + rowBytes * i, m_row.size());
        if (TIFFWriteScanline(m_tif, m_row.data(), m_nextRow, 0) < 0) {
            const int written = errno;
            fail(error, "the TIFF rows cannot be encoded");
            m_systemError = written;
            return false;
        }
    }
    return true;
}

bool TiffEncoder::Finish(std::string* error)
{
    if (!m_tif)
        return fail(error, "the TIFF encoder was not started");
    if (m_nextRow != m_height)
        return fail(error, "the image has rows that were not written");
    // Writes the last strip and the directory.
    errno = 0;
    const bool ok = TIFFWriteDirectory(m_tif) != 0 && m_messages.error.empty();
    const int written = errno;
    TIFFClose(m_tif);
    m_tif = nullptr;
    if (!ok) {
        fail(error, "the TIFF file cannot be completed");
        m_systemError = written;
        return false;
    }
    reset();
    return true;
}

} // namespace detail
} // namespace Zyx
