/*
 * Writes one RGB picture to a file descriptor through libtiff. Start checks the size, opens the
 * handle, sets the tags and sizes the work buffer; Write takes the rows in order from the top, and
 * Finish writes the directory. m_nextRow carries the position between Write calls, so several
 * calls may fill one strip. A failure once the handle is open goes through fail, which drops all
 * state, so the caller has to begin again with Start.
 */
#include "TiffEncoder.h"

#include <algorithm>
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
    // The handle reports its errors into m_messages, so it is closed before the messages are
    // cleared.
    if (m_tif)
        TIFFClose(m_tif);  // the file is the caller's to drop
    m_tif = nullptr;
    m_buffer = std::vector<unsigned char>();
    m_messages = TiffMessages();
    m_compress = false;
    m_rowSize = 0;
    m_rowsPerStrip = 1;
    m_height = m_nextRow = 0;
    m_systemError = 0;
}

// The text is put together before reset empties m_messages. reset also zeroes m_systemError, so
// callers with an errno to report save it first and store it after this returns.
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
    m_tif = OpenTiffDescriptorForWriting(fd, &m_messages);
    if (!m_tif)
        return fail(error, "the TIFF encoder cannot start");
    // The chain runs in order: libtiff knows the predictor tag only once LZW is chosen, and works
    // out the default strip size from the width, samples and depth set before it.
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
    uint32_t rowsPerStrip = 0;
    if (!ok || !TIFFGetField(m_tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip) || rowsPerStrip == 0)
        return fail(error, "the TIFF encoder cannot start");
    m_compress = compress;
    m_rowSize = size_t(width) * 3 * (bitsPerSample / 8);
    // A low picture may have fewer rows than one strip. At 1000 pixels and 8 bits a row is 3000
    // bytes, so 2 rows a strip need a 6000-byte buffer, or 3000 with LZW.
    m_rowsPerStrip = unsigned(std::min<uint32_t>(rowsPerStrip, height));
    try {
        m_buffer.resize(compress ? m_rowSize : m_rowSize * m_rowsPerStrip);
    } catch (const std::bad_alloc&) {
        return fail(error, "not enough memory for the encoder");
    }
    m_height = height;
    return true;
}

bool TiffEncoder::Write(const void* rows, unsigned count, size_t rowBytes, std::string* error)
{
    // Cleared so that a failure without a failed system call does not report an older errno.
    errno = 0;
    if (!m_tif)
        return fail(error, "the TIFF encoder was not started");
    // m_nextRow never passes m_height, so this cannot wrap, while m_nextRow + count could.
    if (count > m_height - m_nextRow)
        return fail(error, "more rows than the image has");
    const auto* source = static_cast<const unsigned char*>(rows);
    if (m_compress) {
        for (unsigned i = 0; i < count; ++i, ++m_nextRow) {
            std::memcpy(m_buffer.data(), source + rowBytes * i, m_rowSize);
            if (TIFFWriteScanline(m_tif, m_buffer.data(), m_nextRow, 0) < 0) {
                const int written = errno;
                fail(error, "the TIFF rows cannot be encoded");
                m_systemError = written;
                return false;
            }
        }
        return true;
    }
    // Uncompressed, a strip is its rows' bytes as they stand: libtiff writes them where its scanline
    // writing would have put them, so the file is the same, without copying the picture twice more.
    for (unsigned i = 0; i < count;) {
        const unsigned inStrip = m_nextRow % m_rowsPerStrip;
        const unsigned stripRows = std::min(m_rowsPerStrip, m_height - (m_nextRow - inStrip));
        const uint32_t strip = (m_nextRow - inStrip) / m_rowsPerStrip;
        // A whole strip lying tightly packed in the caller's rows skips the buffer. With 4 rows a
        // strip and height 10, a packed band of 6 writes strip 0 directly and gathers rows 4 and
        // 5; a band of 4 then adds rows 6 and 7, writes strip 1 from the buffer and the 2-row
        // strip 2 directly.
        if (inStrip == 0 && count - i >= stripRows && (stripRows == 1 || rowBytes == m_rowSize)) {
            if (!writeStrip(strip, source + rowBytes * i, m_rowSize * stripRows, error))
                return false;
            i += stripRows;
            m_nextRow += stripRows;
            continue;
        }
        std::memcpy(m_buffer.data() + m_rowSize * inStrip, source + rowBytes * i, m_rowSize);
        ++i;
        ++m_nextRow;
        if (inStrip + 1 == stripRows && !writeStrip(strip, m_buffer.data(), m_rowSize * stripRows, error))
            return false;
    }
    return true;
}

bool TiffEncoder::writeStrip(uint32_t strip, const unsigned char* bytes, size_t size, std::string* error)
{
    if (TIFFWriteRawStrip(m_tif, strip, const_cast<unsigned char*>(bytes), tmsize_t(size)) < 0) {
        const int written = errno;
        fail(error, "the TIFF rows cannot be written");
        m_systemError = written;
        return false;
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
    // A reported error counts as failure even where the call itself returns success.
    const bool ok = TIFFWriteDirectory(m_tif) != 0 && m_messages.error.empty();
    const int written = errno;
    TIFFClose(m_tif);
    // Keeps the reset that follows from closing the handle twice.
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
