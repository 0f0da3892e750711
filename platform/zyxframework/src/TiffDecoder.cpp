#include "TiffDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "PixelMemory.h"
#include "TiffIo.h"
#include "ZyxFramework/Image.h"
#include "ZyxFramework/ThreadGraph.h"

namespace Zyx {
namespace detail {

namespace {

// A tile or a row larger than this is no image anyone made.
constexpr uint64_t kMaxPieceBytes = uint64_t(256) << 20;

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// What the samples are and how they lie in the file.
struct Layout {
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    bool tiled = false;
    uint32_t tileWidth = 0, tileLength = 0, rowsPerStrip = 0;
    int alpha = -1;  // the sample (or plane) of an alpha channel after the colour's samples, if any
};

// The samples that make a pixel's red, green and blue: grey uses its one sample three times.
bool keepsSamples(const Layout& l)
{
    if ((l.bits != 8 && l.bits != 16) || l.sampleFormat != SAMPLEFORMAT_UINT)
        return false;
    return (l.photometric == PHOTOMETRIC_MINISBLACK && l.samples >= 1) ||
           (l.photometric == PHOTOMETRIC_RGB && l.samples >= 3);
}

// Copies one run of count pixels of the samples of sample plane (or all, interleaved) into RGB.
// gray: the source holds one channel that goes to all three. firstChannel: the plane's channel.
template <typename T>
void copyRun(const uint8_t* source, unsigned sourceStep, unsigned count, bool gray, unsigned firstChannel,
             unsigned channels, uint8_t* target)
{
    const T* s = reinterpret_cast<const T*>(source);
    T* t = reinterpret_cast<T*>(target);
    for (unsigned x = 0; x < count; ++x, s += sourceStep, t += 3) {
        if (gray) {
            t[0] = t[1] = t[2] = s[0];
            continue;
        }
        for (unsigned c = 0; c < channels; ++c)
            t[firstChannel + c] = s[c];
    }
}

// Whether a run of count pixels holds one less than opaque: alpha is the sample of each pixel's alpha.
template <typename T>
bool anyTranslucent(const uint8_t* source, unsigned sourceStep, unsigned count, unsigned alpha)
{
    const T* s = reinterpret_cast<const T*>(source) + alpha;
    for (unsigned x = 0; x < count; ++x, s += sourceStep)
        if (*s != T(~T(0)))
            return true;
    return false;
}

// Every step-th row and column of a striped file of 8- or 16-bit grey or RGB samples, contiguous.
// fewRowsPerStrip: only where strips hold at most two rows, so that the rows kept come from a share of
// the data alone. available turns false for a file that cannot be read so.
struct Reduction {
    unsigned step = 1;
    bool fewRowsPerStrip = false;
    bool available = true;
};

class Reader {
public:
    // Rows [firstRow, endRow) of a striped file are read (the first at a strip's start); a tiled file's
    // are all read.
    Reader(TIFF* tif, const Layout& l, DecodedPixels* out, uint32_t firstRow = 0, uint32_t endRow = UINT32_MAX)
        : m_tif(tif), m_l(l), m_out(out), m_firstRow(firstRow), m_endRow(std::min(endRow, l.height))
    {
    }

    // The file's samples themselves.
    bool readSamples(std::string* error)
    {
        const bool gray = m_l.photometric == PHOTOMETRIC_MINISBLACK;
        const bool planar = m_l.planar == PLANARCONFIG_SEPARATE;
        // Planar files are read a plane at a time: each plane fills one channel (grey: the first plane).
        // RGB holds no alpha: its plane is read only to learn whether it hides anything.
        const unsigned colourPlanes = gray ? 1 : 3;
        const unsigned planes = planar ? (m_l.alpha >= 0 ? unsigned(m_l.alpha) + 1 : colourPlanes) : 1;
        const unsigned step = planar ? 1 : m_l.samples;
        const unsigned channels = planar ? 1 : 3;
        const unsigned bytes = m_l.bits / 8;
        return readPieces(planes, size_t(m_l.tileWidth) * step * bytes,
                          [&](unsigned plane, const uint8_t* source, uint32_t x, unsigned count, uint32_t y) {
                              if (m_l.alpha >= 0 && !m_translucent && (!planar || plane == unsigned(m_l.alpha)))
                                  m_translucent = bytes == 1
                                      ? anyTranslucent<uint8_t>(source, step, count, planar ? 0 : m_l.alpha)
                                      : anyTranslucent<uint16_t>(source, step, count, planar ? 0 : m_l.alpha);
                              if (planar && plane >= colourPlanes)
                                  return;
                              const unsigned first = planar ? plane : 0;
                              uint8_t* target = row(y) + size_t(x) * 3 * bytes;
                              if (bytes == 1)
                                  copyRun<uint8_t>(source, step, count, gray, first, channels, target);
                              else
                                  copyRun<uint16_t>(source, step, count, gray, first, channels, target);
                          },
                          error);
    }

    // 8-bit colour indices through the file's colour map, in strips or tiles. Read here
    // rather than through libtiff's RGBA conversion, which misreads uncompressed tiles of them when the
    // file is not mapped (and files are never mapped: see OpenTiffFile).
    bool readPalette(std::string* error)
    {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(m_tif, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
            return fail(error, "the TIFF has no colour map");
        constexpr unsigned entries = 256;
        // Old writers stored 8-bit maps: libtiff takes a map without a value over 255 for one, and so do we.
        bool eightBit = true;
        for (unsigned i = 0; i < entries && eightBit; ++i)
            eightBit = red[i] < 256 && green[i] < 256 && blue[i] < 256;
        const unsigned shift = eightBit ? 0 : 8;
        std::vector<uint8_t> map(size_t(entries) * 3);
        for (unsigned i = 0; i < entries; ++i) {
            map[3 * i] = static_cast<uint8_t>(red[i] >> shift);
            map[3 * i + 1] = static_cast<uint8_t>(green[i] >> shift);
            map[3 * i + 2] = static_cast<uint8_t>(blue[i] >> shift);
        }
        return readPieces(1, m_l.tileWidth,
                          [&](unsigned, const uint8_t* source, uint32_t x, unsigned count, uint32_t y) {
                              uint8_t* target = row(y) + size_t(x) * 3;
                              for (unsigned i = 0; i < count; ++i, target += 3)
                                  std::memcpy(target, &map[3 * size_t(source[i])], 3);
                          },
                          error);
    }

    // Every step-th row and column: the strips holding those rows alone are decoded, each once.
    bool readReduced(unsigned step, std::string* error)
    {
        const bool gray = m_l.photometric == PHOTOMETRIC_MINISBLACK;
        const unsigned bytes = m_l.bits / 8;
        const uint64_t stripBytes = TIFFStripSize64(m_tif);
        const uint64_t rowBytes = TIFFScanlineSize64(m_tif);
        if (stripBytes == 0 || stripBytes > kMaxPieceBytes || rowBytes * m_l.rowsPerStrip > stripBytes)
            return fail(error, "the TIFF row size is impossible");
        std::vector<uint8_t> buffer;
        try {
            buffer.resize(static_cast<size_t>(stripBytes));
        } catch (const std::bad_alloc&) {
            return fail(error, "not enough memory for the decoder");
        }
        const size_t pixelBytes = size_t(m_l.samples) * bytes;
        tstrip_t decodedStrip = tstrip_t(-1);
        tmsize_t decodedBytes = 0;
        for (uint32_t cy = 0; cy < m_out->height; ++cy) {
            const uint32_t y = cy * step;
            const tstrip_t strip = TIFFComputeStrip(m_tif, y, 0);
            if (strip != decodedStrip) {
                decodedBytes = TIFFReadEncodedStrip(m_tif, strip, buffer.data(), static_cast<tmsize_t>(buffer.size()));
                decodedStrip = strip;
            }
            const uint64_t offset = rowBytes * (y % m_l.rowsPerStrip);
            if (decodedBytes < 0 || uint64_t(decodedBytes) < offset + rowBytes)
                return fail(error, "a TIFF row cannot be decoded");
            const uint8_t* source = buffer.data() + offset;
            uint8_t* target = row(cy);
            for (uint32_t cx = 0; cx < m_out->width; ++cx) {
                const uint8_t* pixel = source + pixelBytes * cx * step;
                uint8_t* to = target + size_t(cx) * 3 * bytes;
                if (m_l.alpha >= 0 && !m_translucent)
                    m_translucent = bytes == 1 ? anyTranslucent<uint8_t>(pixel, m_l.samples, 1, m_l.alpha)
                                               : anyTranslucent<uint16_t>(pixel, m_l.samples, 1, m_l.alpha);
                if (bytes == 1)
                    copyRun<uint8_t>(pixel, m_l.samples, 1, gray, 0, 3, to);
                else
                    copyRun<uint16_t>(pixel, m_l.samples, 1, gray, 0, 3, to);
            }
        }
        return true;
    }

    // libtiff's conversion of any kind it knows into 8-bit RGBA, a band of strips or tiles at a time.
    bool readConverted(std::string* error)
    {
        char message[1024] = "";
        if (!TIFFRGBAImageOK(m_tif, message))
            return fail(error, std::string("this kind of TIFF cannot be decoded: ") + message);
        TIFFRGBAImage image;
        if (!TIFFRGBAImageBegin(&image, m_tif, 1, message))
            return fail(error, std::string("this kind of TIFF cannot be decoded: ") + message);
        // Rows as stored, as for every other kind.
        image.req_orientation = image.orientation;
        const uint32_t unit = std::max<uint32_t>(1, m_l.tiled ? m_l.tileLength : m_l.rowsPerStrip);
        constexpr size_t kBandBytes = size_t(16) << 20;
        const uint32_t units = static_cast<uint32_t>(std::max<size_t>(1, kBandBytes / (size_t(m_l.width) * 4 * unit)));
        const uint32_t band = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(unit) * units, m_l.height));
        std::vector<uint32_t> raster;
        try {
            raster.resize(size_t(m_l.width) * band);
        } catch (const std::bad_alloc&) {
            TIFFRGBAImageEnd(&image);
            *error = "not enough memory for the decoder";
            return false;
        }
        bool ok = true;
        for (uint32_t y = 0; y < m_l.height && ok; y += band) {
            const uint32_t rows = std::min(band, m_l.height - y);
            image.row_offset = static_cast<int>(y);
            image.col_offset = 0;
            ok = TIFFRGBAImageGet(&image, raster.data(), m_l.width, rows) != 0;
            for (uint32_t r = 0; r < rows && ok; ++r) {
                const uint32_t* s = raster.data() + size_t(m_l.width) * r;
                uint8_t* t = row(y + r);
                for (uint32_t x = 0; x < m_l.width; ++x, t += 3) {
                    m_translucent = m_translucent || TIFFGetA(s[x]) != 255;
                    t[0] = static_cast<uint8_t>(TIFFGetR(s[x]));
                    t[1] = static_cast<uint8_t>(TIFFGetG(s[x]));
                    t[2] = static_cast<uint8_t>(TIFFGetB(s[x]));
                }
            }
        }
        TIFFRGBAImageEnd(&image);
        return ok || fail(error, "the TIFF data cannot be decoded");
    }

    // Whether the pixels read so far hold one less than opaque.
    bool translucent() const { return m_translucent; }

private:
    uint8_t* row(uint32_t y) const { return m_out->data + m_out->rowBytes * y; }

    // Decodes each plane's rows or tiles in turn: copy(plane, source, x, count, y) takes a run of count
    // pixels of row y from column x on. tileRowBytes: the least a tile's row holds.
    template <typename Copy>
    bool readPieces(unsigned planes, size_t tileRowBytes, Copy copy, std::string* error)
    {
        const uint64_t bufferBytes = m_l.tiled ? TIFFTileSize64(m_tif) : TIFFScanlineSize64(m_tif);
        if (bufferBytes == 0 || bufferBytes > kMaxPieceBytes)
            return fail(error, m_l.tiled ? "the TIFF tile size is impossible" : "the TIFF row size is impossible");
        std::vector<uint8_t> buffer;
        try {
            buffer.resize(static_cast<size_t>(bufferBytes));
        } catch (const std::bad_alloc&) {
            return fail(error, "not enough memory for the decoder");
        }
        for (unsigned plane = 0; plane < planes; ++plane) {
            if (!m_l.tiled) {
                for (uint32_t y = m_firstRow; y < m_endRow; ++y) {
                    if (TIFFReadScanline(m_tif, buffer.data(), y, static_cast<uint16_t>(plane)) < 0)
                        return fail(error, "a TIFF row cannot be decoded");
                    copy(plane, buffer.data(), 0, m_l.width, y);
                }
                continue;
            }
            const size_t rowBytes = static_cast<size_t>(TIFFTileRowSize64(m_tif));
            if (rowBytes < tileRowBytes || buffer.size() < rowBytes * m_l.tileLength)
                return fail(error, "the TIFF tile size is impossible");
            for (uint32_t ty = 0; ty < m_l.height; ty += m_l.tileLength) {
                for (uint32_t tx = 0; tx < m_l.width; tx += m_l.tileWidth) {
                    if (TIFFReadTile(m_tif, buffer.data(), tx, ty, 0, static_cast<uint16_t>(plane)) < 0)
                        return fail(error, "a TIFF tile cannot be decoded");
                    const unsigned w = std::min(m_l.tileWidth, m_l.width - tx);
                    const unsigned h = std::min(m_l.tileLength, m_l.height - ty);
                    for (unsigned y = 0; y < h; ++y)
                        copy(plane, buffer.data() + rowBytes * y, tx, w, ty + y);
                }
            }
        }
        return true;
    }

    bool fail(std::string* error, const std::string& what) const
    {
        if (error->empty())
            *error = what;
        return false;
    }

    TIFF* m_tif;
    Layout m_l;
    DecodedPixels* m_out;
    uint32_t m_firstRow;
    uint32_t m_endRow;
    bool m_translucent = false;
};

// The file's layout; false, with the reason, for one no picture of ours can have.
bool readLayout(TIFF* tif, Layout* l, std::string* error)
{
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l->width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l->height)) {
        *error = "the TIFF gives no image size";
        return false;
    }
    if (l->width == 0 || l->height == 0 || l->width > kMaxImageSide || l->height > kMaxImageSide ||
        uint64_t(l->width) * l->height > kMaxImagePixels) {
        *error = "the TIFF image size " + std::to_string(l->width) + " x " + std::to_string(l->height) +
                 " is not supported";
        return false;
    }
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l->bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l->samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l->sampleFormat);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l->planar);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l->photometric))
        l->photometric = l->samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    // An alpha channel (associated or not) among the samples after grey's or RGB's.
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    const unsigned colour = l->photometric == PHOTOMETRIC_RGB ? 3 : 1;
    if ((l->photometric == PHOTOMETRIC_RGB || l->photometric == PHOTOMETRIC_MINISBLACK)
        && TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extra) {
        for (unsigned i = 0; i < extraCount && l->alpha < 0; ++i)
            if ((extra[i] == EXTRASAMPLE_ASSOCALPHA || extra[i] == EXTRASAMPLE_UNASSALPHA) && colour + i < l->samples)
                l->alpha = int(colour + i);
    }
    l->tiled = TIFFIsTiled(tif) != 0;
    if (l->tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &l->tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &l->tileLength);
        if (l->tileWidth == 0 || l->tileLength == 0) {
            *error = "the TIFF tile size is impossible";
            return false;
        }
    } else {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &l->rowsPerStrip);
        l->rowsPerStrip = std::min(std::max<uint32_t>(l->rowsPerStrip, 1), l->height);
    }
    return true;
}

// Whether another handle of the file shows the layout the first one read: another program may have
// rewritten the file in place meanwhile.
bool sameLayout(TIFF* tif, const Layout& l)
{
    Layout o;
    std::string ignored;
    return readLayout(tif, &o, &ignored) && !o.tiled && o.width == l.width && o.height == l.height
        && o.bits == l.bits && o.samples == l.samples && o.sampleFormat == l.sampleFormat && o.planar == l.planar
        && o.photometric == l.photometric && o.rowsPerStrip == l.rowsPerStrip;
}

// The first strip of part i of parts, the strips shared out evenly.
uint64_t firstStripOfPart(uint64_t strips, unsigned i, unsigned parts)
{
    return strips * i / parts;
}

// How many of at most parts parts a striped file can be read in while the raw strips their handles hold
// stay within budget bytes. Each handle keeps a buffer as large as the largest strip it has read, as
// much as the strip's byte count claims and the file has; claims that overlap or overstate cost each
// handle anew, so a file whose strips all claim the whole file is read in one part, as whole.
unsigned partsWithinMemory(TIFF* tif, uint64_t strips, unsigned parts, uint64_t budget)
{
    const uint64_t fileBytes = uint64_t(TIFFGetSizeProc(tif)(TIFFClientdata(tif)));
    std::vector<uint64_t> raw(strips);
    for (uint64_t s = 0; s < strips; ++s) {
        const uint64_t offset = TIFFGetStrileOffset(tif, uint32_t(s));
        const uint64_t held = offset < fileBytes ? fileBytes - offset : 0;
        raw[s] = std::min<uint64_t>(TIFFGetStrileByteCount(tif, uint32_t(s)), held);
    }
    for (; parts > 1; --parts) {
        uint64_t total = 0;
        for (unsigned i = 0; i < parts; ++i)
            total += *std::max_element(raw.begin() + firstStripOfPart(strips, i, parts),
                                       raw.begin() + firstStripOfPart(strips, i + 1, parts));
        if (total <= budget)
            break;
    }
    return parts;
}

// The samples of a striped file of contiguous samples, in parts of whole strips side by side, each part
// through a handle of its own on a thread of its own (a libtiff handle is used by one thread at a
// time); the first part uses tif, and so does a part whose file cannot be opened again as it was, after
// the others. A large TIFF's open waits for this decode, which the first writes into fresh pixel memory
// dominate: each part takes those of its own rows. False where a whole read would fail, with the error
// of the first part that failed.
bool readSamplesInParts(TIFF* tif, TiffMessages* messages, const Layout& l, DecodedPixels* out, unsigned parts,
                        std::string* error)
{
    struct Part {
        uint32_t firstRow = 0, endRow = 0;
        TiffMessages messages;
        std::string error;
        bool read = false;
        bool ownHandle = true;
        bool translucent = false;
    };
    std::vector<Part> part(parts);
    const uint64_t strips = (uint64_t(l.height) + l.rowsPerStrip - 1) / l.rowsPerStrip;
    for (unsigned i = 0; i < parts; ++i) {
        part[i].firstRow = uint32_t(std::min<uint64_t>(l.height, firstStripOfPart(strips, i, parts) * l.rowsPerStrip));
        part[i].endRow = uint32_t(std::min<uint64_t>(l.height, firstStripOfPart(strips, i + 1, parts) * l.rowsPerStrip));
    }
    const auto read = [&](unsigned i) {
        Part& p = part[i];
        try {
            TiffHandle own;
            if (i > 0) {
                own.reset(ReopenTiffFile(tif, &p.messages));
                if (!own || !sameLayout(own.get(), l)) {
                    p.ownHandle = false;
                    return;
                }
            }
            Reader reader(i > 0 ? own.get() : tif, l, out, p.firstRow, p.endRow);
            p.read = reader.readSamples(&p.error);
            p.translucent = reader.translucent();
        } catch (const std::bad_alloc&) {
            p.error = "not enough memory for the decoder";
        }
    };
    std::vector<std::thread> threads;
    unsigned started = 1;
    try {
        threads.reserve(parts - 1);
        for (; started < parts; ++started)
            threads.emplace_back(read, started);
    } catch (const std::system_error&) {
        // The parts no thread took are read here, after the first.
    }
    read(0);
    for (unsigned i = started; i < parts; ++i)
        read(i);
    for (std::thread& thread : threads)
        thread.join();
    for (Part& p : part) {
        if (p.ownHandle)
            continue;
        p.messages.error.clear();
        Reader reader(tif, l, out, p.firstRow, p.endRow);
        p.read = reader.readSamples(&p.error);
        p.translucent = reader.translucent();
    }
    for (unsigned i = 0; i < parts; ++i) {
        if (part[i].read)
            continue;
        if (i > 0 && messages->error.empty())
            messages->error = part[i].messages.error;
        *error = part[i].error;
        return false;
    }
    for (const Part& p : part)
        out->transparencyDropped = out->transparencyDropped || p.translucent;
    return true;
}

// fromFile: tif reads a file of OpenTiffFile, which further handles may read beside it.
bool decode(TIFF* tif, TiffMessages* messages, DecodedPixels* out, std::string* error, bool* outOfMemory,
            Reduction* reduction, bool fromFile)
{
    Layout l;
    if (!readLayout(tif, &l, error))
        return false;

    const bool keep = keepsSamples(l);
    const bool palette = l.photometric == PHOTOMETRIC_PALETTE && l.samples == 1 && l.planar == PLANARCONFIG_CONTIG
        && l.bits == 8 && l.sampleFormat == SAMPLEFORMAT_UINT;
    if (reduction && (!keep || l.tiled || l.planar != PLANARCONFIG_CONTIG
                      || (reduction->fewRowsPerStrip && l.rowsPerStrip > 2))) {
        reduction->available = false;
        *error = "the TIFF has no reduced pixels to show";
        return false;
    }
    const unsigned bits = keep ? l.bits : 8;
    const unsigned step = reduction ? reduction->step : 1;
    const uint32_t width = (l.width + step - 1) / step;
    const uint32_t height = (l.height + step - 1) / step;
    const size_t rowBytes = (size_t(width) * 3 * (bits / 8) + 15) & ~size_t(15);
    std::shared_ptr<uint8_t> storage = AllocatePixelMemory(rowBytes * height);
    if (!storage) {
        *outOfMemory = true;
        *error = "not enough memory for the pixels";
        return false;
    }
    out->width = width;
    out->height = height;
    out->bitsPerSample = bits;
    out->rowBytes = rowBytes;
    out->data = storage.get();
    out->storage = std::move(storage);
    Reader reader(tif, l, out);
    std::string readError;
    // Files of more than one strip of contiguous samples are read in parts, one a processor, as far as
    // the parts' raw strips together stay within the picture's own size (as stored or as decoded).
    const uint64_t strips = l.tiled ? 0 : (uint64_t(l.height) + l.rowsPerStrip - 1) / l.rowsPerStrip;
    unsigned parts = unsigned(std::min<uint64_t>(UsableProcessorCount(), strips));
    const bool partable = !reduction && keep && fromFile && !l.tiled && l.planar == PLANARCONFIG_CONTIG;
    if (partable && parts > 1)
        parts = partsWithinMemory(tif, strips, parts,
                                  std::max<uint64_t>(uint64_t(TIFFScanlineSize64(tif)) * l.height, rowBytes * height));
    const bool inParts = partable && parts > 1;
    const bool read = reduction ? reader.readReduced(step, &readError)
        : inParts               ? readSamplesInParts(tif, messages, l, out, parts, &readError)
        : keep                  ? reader.readSamples(&readError)
        : palette               ? reader.readPalette(&readError)
                                : reader.readConverted(&readError);
    if (read) {
        out->transparencyDropped = out->transparencyDropped || reader.translucent();
        return true;
    }
    // libtiff's own message says more than ours.
    *error = messages->error.empty() ? readError : messages->error;
    *outOfMemory = readError.rfind("not enough memory", 0) == 0;
    *out = DecodedPixels();
    return false;
}

// reduction: null for the whole picture.
// fromFile: tif reads a file of OpenTiffFile (else data in memory).
bool finish(TIFF* tif, TiffMessages* messages, DecodedPixels* out, std::string* error, bool* outOfMemory,
            Reduction* reduction = nullptr, bool fromFile = false)
{
    *outOfMemory = false;
    if (!tif) {
        *error = messages->error;
        return false;
    }
    TiffHandle handle(tif);
    try {
        return decode(tif, messages, out, error, outOfMemory, reduction, fromFile);
    } catch (const std::bad_alloc&) {
        *outOfMemory = true;
        *error = "not enough memory for the decoder";
        *out = DecodedPixels();
        return false;
    }
}

} // namespace

bool DecodeTiffFile(const std::string& path, DecodedPixels* out, std::string* error, bool* outOfMemory)
{
    TiffMessages messages;
    return finish(OpenTiffFile(path, &messages), &messages, out, error, outOfMemory, nullptr, true);
}

bool DecodeTiffFileCoarse(const std::string& path, DecodedPixels* out, std::string* error, bool* outOfMemory,
                          bool* notAvailable)
{
    TiffMessages messages;
    Reduction reduction;
    reduction.step = kTiffCoarseStep;
    reduction.fewRowsPerStrip = true;
    const bool decoded = finish(OpenTiffFile(path, &messages), &messages, out, error, outOfMemory, &reduction);
    *notAvailable = !reduction.available;
    return decoded;
}

bool DecodeTiffFileReduced(const std::string& path, unsigned step, DecodedPixels* out, std::string* error,
                           bool* outOfMemory, bool* notAvailable)
{
    TiffMessages messages;
    Reduction reduction;
    reduction.step = step;
    const bool decoded = finish(OpenTiffFile(path, &messages), &messages, out, error, outOfMemory, &reduction);
    *notAvailable = !reduction.available;
    return decoded;
}

bool DecodeTiff(const uint8_t* data, size_t size, DecodedPixels* out, std::string* error, bool* outOfMemory)
{
    TiffMessages messages;
    TiffMemory memory;
    memory.data = data;
    memory.size = size;
    return finish(OpenTiffMemory(&memory, "r", &messages), &messages, out, error, outOfMemory);
}

} // namespace detail
} // namespace Zyx
