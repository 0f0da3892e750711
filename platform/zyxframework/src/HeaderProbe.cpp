/*
 * Tells what kind of image a byte source holds and reads its size, sample layout and pixel type
 * from the TIFF or JPEG header without decoding pixels. GetFileFormat opens a path and hands it to
 * SniffFormat, which goes by the first bytes and falls back on the extension for TIFF-based RAW
 * files. ProbeHeader takes the format found and runs the matching probe, which fills a HeaderInfo
 * and gives the reason for a refusal in the status. With checkData the probes also test that the
 * coded data is present and long enough, and only then set dataComplete.
 */
#include "HeaderProbe.h"
#include "JpegMarkers.h"
#include "StatusReport.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace Zyx {
namespace detail {

namespace {

// Returns the part after the last dot in lower case, or an empty string when there is none. A dot
// before the last slash belongs to a directory: "shots.raw/img" gives "", while
// "shots.raw/img.NEF" gives "nef". A name ending in a dot gives "" too.
std::string lowerExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string ext = path.substr(dot + 1);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 in a path would be where char is signed.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// ---- TIFF ----

class TiffReader {
public:
    // Holds a reference to the source, not a copy, so the source must outlive the reader.
    TiffReader(const ByteSource& s, bool bigEndian) : m_s(s), m_big(bigEndian) {}

    // Both integer readers leave *v untouched when the read fails. probeTiff relies on this: it
    // sets a default first and ignores the result for optional entries.
    bool u16(uint64_t off, uint32_t* v) const
    {
        uint8_t b[2];
        if (!m_s.read(off, b, 2))
            return false;
        *v = m_big ? (b[0] << 8 | b[1]) : (b[1] << 8 | b[0]);
        return true;
    }
    bool u32(uint64_t off, uint32_t* v) const
    {
        uint8_t b[4];
        if (!m_s.read(off, b, 4))
            return false;
        *v = m_big ? (uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3])
                   : (uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0]);
        return true;
    }

    // One 12-byte directory entry: tag at +0, type at +2, count at +4, and at +8 either the value
    // itself or its file offset. An entry the directory lacks keeps count 0 and type 0, so value()
    // and text() fail on it without a separate presence flag.
    struct Entry {
        uint32_t tag = 0, type = 0, count = 0;
        uint64_t entryOffset = 0;
    };

    // Bytes per value for a TIFF field type. 0 marks a type not known here, which dataOffset
    // refuses.
    static unsigned typeSize(uint32_t type)
    {
        switch (type) {
        case 1: case 2: case 6: case 7: return 1;
        case 3: case 8: return 2;
        case 4: case 9: case 11: case 13: return 4;
        case 5: case 10: case 12: return 8;
        default: return 0;
        }
    }

    // Offset of the entry's data (inline or pointed to); false when it lies outside the file.
    bool dataOffset(const Entry& e, uint64_t* off) const
    {
        const unsigned ts = typeSize(e.type);
        if (ts == 0)
            return false;
        // Multiplied in 64 bits, as the count comes from the file and can be as large as 2^32 - 1.
        const uint64_t bytes = uint64_t(ts) * e.count;
        // Data of up to four bytes sits in the entry itself. Two SHORTs (4 bytes) are read at
        // entryOffset + 8; three SHORTs (6 bytes) are reached through the offset stored there.
        if (bytes <= 4) {
            *off = e.entryOffset + 8;
            return true;
        }
        uint32_t p;
        if (!u32(e.entryOffset + 8, &p))
            return false;
        // Testing p first keeps m_s.size() - p from wrapping below zero, and comparing against the
        // remainder avoids a sum that could overflow.
        if (p > m_s.size() || bytes > m_s.size() - p)
            return false;
        *off = p;
        return true;
    }

    // Integer value number i of a SHORT or LONG entry.
    bool value(const Entry& e, uint32_t i, uint32_t* v) const
    {
        if (i >= e.count)
            return false;
        uint64_t off;
        if (!dataOffset(e, &off))
            return false;
        if (e.type == 3)
            return u16(off + 2ull * i, v);
        if (e.type == 4 || e.type == 13)
            return u32(off + 4ull * i, v);
        // BYTE entries are accepted as well; signed, rational, floating-point and text types fall
        // through to false.
        if (e.type == 1) {
            uint8_t b;
            if (!m_s.read(off + i, &b, 1))
                return false;
            *v = b;
            return true;
        }
        return false;
    }

    // Reads an ASCII entry, at most its first 256 bytes, and cuts it at the first null. *out is
    // changed only on success, so a directory without the entry leaves the caller's string as it
    // was.
    bool text(const Entry& e, std::string* out) const
    {
        if (e.type != 2)
            return false;
        uint64_t off;
        if (!dataOffset(e, &off))
            return false;
        std::string s(std::min<uint32_t>(e.count, 256), '\0');
        if (!m_s.read(off, &s[0], s.size()))
            return false;
        s.resize(std::strlen(s.c_str()));
        *out = s;
        return true;
    }

private:
    const ByteSource& m_s;
    bool m_big;
};

// Works through the first image directory alone, in stages: header, directory entries, image size,
// sample layout, then with checkData the strip or tile tables. Fields of info are filled as they
// become known, so a refused file may still have its size or hasDngVersion set. SniffFormat
// depends on the latter.
bool probeTiff(const ByteSource& s, bool checkData, HeaderInfo* info, ImageStatus* status)
{
    uint8_t head[8];
    if (!s.read(0, head, 8)) {
        setStatus(status, kImageStatusCorrupt, "The TIFF header is truncated");
        return false;
    }
    // The byte order mark is "II" for little-endian and "MM" for big-endian, so one letter
    // decides. Its validity is not tested here; SniffFormat compares the whole signature.
    const bool big = head[0] == 'M';
    TiffReader r(s, big);
    uint32_t magic = 0, ifd = 0;
    r.u16(2, &magic);
    // Has to come before the directory is read: BigTIFF uses 64-bit offsets, so the four bytes at
    // offset 4 would not be a directory offset.
    if (magic == 43) {
        setStatus(status, kImageStatusUnsupported, "BigTIFF files are not supported");
        return false;
    }
    // An offset below 8 would place the directory inside the header itself.
    if (!r.u32(4, &ifd) || ifd < 8) {
        setStatus(status, kImageStatusCorrupt, "The TIFF header points to no image directory");
        return false;
    }
    uint32_t count = 0;
    // Proves that the whole entry table lies in the file, so the loop below can ignore the results
    // of its reads. With the directory at 8 and 10 entries, the file needs at least 8 + 2 + 120 =
    // 130 bytes.
    if (!r.u16(ifd, &count) || count == 0 || uint64_t(ifd) + 2 + 12ull * count > s.size()) {
        setStatus(status, kImageStatusCorrupt, "The TIFF image directory is broken or truncated");
        return false;
    }

    TiffReader::Entry width, height, bits, spp, photometric, sampleFormat, stripOffsets, stripCounts, tileOffsets,
        tileCounts, make, planar, compressionEntry, tileWidth, tileLength, rowsPerStripEntry;
    for (uint32_t i = 0; i < count; ++i) {
        TiffReader::Entry e;
        e.entryOffset = ifd + 2 + 12ull * i;
        r.u16(e.entryOffset, &e.tag);
        r.u16(e.entryOffset + 2, &e.type);
        r.u32(e.entryOffset + 4, &e.count);
        // Entries are kept by position and their values read later, since a value may depend on
        // others. Where a tag occurs twice, the last entry wins.
        switch (e.tag) {
        case 256: width = e; break;
        case 257: height = e; break;
        case 258: bits = e; break;
        case 259: compressionEntry = e; break;
        case 262: photometric = e; break;
        case 271: make = e; break;
        case 273: stripOffsets = e; break;
        case 277: spp = e; break;
        case 278: rowsPerStripEntry = e; break;
        case 322: tileWidth = e; break;
        case 323: tileLength = e; break;
        case 279: stripCounts = e; break;
        case 284: planar = e; break;
        case 324: tileOffsets = e; break;
        case 325: tileCounts = e; break;
        case 339: sampleFormat = e; break;
        case 50706: info->hasDngVersion = true; break;
        default: break;
        }
    }
    r.text(make, &info->make);

    uint32_t w = 0, h = 0;
    if (!r.value(width, 0, &w) || !r.value(height, 0, &h)) {
        setStatus(status, kImageStatusCorrupt, "The TIFF image directory gives no image size");
        return false;
    }
    info->width = w;
    info->height = h;
    // Tested before the products further down, which multiply width and height by samples and
    // bytes per sample.
    if (!ImageSizeWithinLimits(w, h)) {
        setStatus(status, kImageStatusTooLarge,
                  "The TIFF image size " + std::to_string(w) + " x " + std::to_string(h) + " is not supported");
        return false;
    }
    uint32_t samples = 1;
    if (spp.count)
        r.value(spp, 0, &samples);
    // A directory without BitsPerSample means one bit per sample, which the test for 8 or 16 bits
    // then refuses. Only the first value is read, so the first sample's depth stands for the
    // others.
    uint32_t b = 1;
    if (bits.count && !r.value(bits, 0, &b)) {
        setStatus(status, kImageStatusCorrupt, "The TIFF bits per sample are unreadable");
        return false;
    }
    // Used when the photometric entry is absent: three or more samples count as RGB (2), fewer as
    // gray (1).
    uint32_t photo = samples >= 3 ? 2 : 1;
    if (photometric.count)
        r.value(photometric, 0, &photo);
    uint32_t format = 1;
    if (sampleFormat.count)
        r.value(sampleFormat, 0, &format);
    info->samplesPerPixel = samples;
    info->bitsPerSample = b;
    info->pixelType = (photo == 0 || photo == 1) ? kPixelTypeGray : photo == 5 ? kPixelTypeCMYK : kPixelTypeRGB;
    // The upper bound also keeps the byte counts below small enough for 64-bit arithmetic.
    if (samples == 0 || samples > 16) {
        setStatus(status, kImageStatusCorrupt, "The TIFF samples per pixel are impossible");
        return false;
    }
    // Sample format 1 is unsigned integer, the default when the entry is absent, and 0 is let
    // through as the same. Floating-point samples, format 3, are refused here.
    if ((b != 8 && b != 16) || (format != 1 && format != 0)) {
        setStatus(status, kImageStatusUnsupported,
                  "TIFF files with " + std::to_string(b) + "-bit samples of format " + std::to_string(format) +
                      " are not supported");
        return false;
    }
    if (!checkData)
        return true;

    // Tiles and strips of a sane size: the decoder allocates one of them at a time.
    uint32_t tw = 0, th = 0, rowsPerStrip = h;
    if (tileOffsets.count) {
        // The bound is 256 MiB per decoded tile. 8192 x 8192 with 3 samples of 8 bits is 192 MiB
        // and passes; with 4 samples of 16 bits it is 512 MiB and is refused.
        if (!r.value(tileWidth, 0, &tw) || !r.value(tileLength, 0, &th) || tw == 0 || th == 0 || tw > 65536 ||
            th > 65536 || uint64_t(tw) * th * samples * (b / 8) > (256ull << 20)) {
            setStatus(status, kImageStatusCorrupt, "The TIFF tile size is impossible");
            return false;
        }
    } else if (rowsPerStripEntry.count && r.value(rowsPerStripEntry, 0, &rowsPerStrip) && rowsPerStrip == 0) {
        setStatus(status, kImageStatusCorrupt, "The TIFF strip size is impossible");
        return false;
    }

    // Every strip or tile must lie inside the file: a truncated file is refused before decoding.
    const bool tiled = tileOffsets.count > 0;
    const TiffReader::Entry& offs = tiled ? tileOffsets : stripOffsets;
    const TiffReader::Entry& cnts = tiled ? tileCounts : stripCounts;
    // The loop below walks both tables with one index, so their counts must agree. The cap of 16
    // Mi entries keeps each table at 64 MiB or less.
    if (offs.count == 0 || cnts.count != offs.count || offs.count > 16u * 1024 * 1024) {
        setStatus(status, kImageStatusCorrupt, "The TIFF image data is missing");
        return false;
    }
    uint64_t offBase = 0, cntBase = 0;
    if (!r.dataOffset(offs, &offBase) || !r.dataOffset(cnts, &cntBase)) {
        setStatus(status, kImageStatusCorrupt, "The TIFF image data is truncated");
        return false;
    }
    // Read the two tables in blocks rather than one value at a time.
    const unsigned offSize = TiffReader::typeSize(offs.type), cntSize = TiffReader::typeSize(cnts.type);
    if ((offSize != 2 && offSize != 4) || (cntSize != 2 && cntSize != 4)) {
        setStatus(status, kImageStatusCorrupt, "The TIFF image data tables are broken");
        return false;
    }
    // dataOffset has already shown that both tables lie within the file, so a forged count cannot
    // cause an allocation larger than the file, apart from the few bytes of an inline value.
    std::vector<uint8_t> offTable(size_t(offSize) * offs.count), cntTable(size_t(cntSize) * cnts.count);
    if (!s.read(offBase, offTable.data(), offTable.size()) || !s.read(cntBase, cntTable.data(), cntTable.size())) {
        setStatus(status, kImageStatusCorrupt, "The TIFF image data is truncated");
        return false;
    }
    uint64_t totalBytes = 0;
    // Wrapping the tables as memory sources lets the same reader decode them in the file's byte
    // order. The reads in the loop cannot fail, as each table holds exactly offs.count values.
    MemorySource offMem(offTable.data(), offTable.size()), cntMem(cntTable.data(), cntTable.size());
    TiffReader ro(offMem, big), rc(cntMem, big);
    for (uint32_t i = 0; i < offs.count; ++i) {
        uint32_t o = 0, c = 0;
        if (offSize == 2) ro.u16(2ull * i, &o); else ro.u32(4ull * i, &o);
        if (cntSize == 2) rc.u16(2ull * i, &c); else rc.u32(4ull * i, &c);
        totalBytes += c;
        // Written as a remainder so nothing wraps. In a file of 1000 bytes, data at 900 may be 100
        // bytes long but not 101.
        if (o > s.size() || c > s.size() - o) {
            setStatus(status, kImageStatusCorrupt, "The TIFF file is truncated: image data lies past its end");
            return false;
        }
    }
    (void)planar;
    // Uncompressed data must fill the image; no TIFF compression packs more than 4096 bytes into one.
    uint32_t compression = 1;
    if (compressionEntry.count)
        r.value(compressionEntry, 0, &compression);
    const uint64_t expected = uint64_t(w) * h * samples * (b / 8);
    // An image of 4000 x 3000 with 3 samples of 8 bits expects 36,000,000 bytes. Uncompressed, the
    // strips must add up to all of them; compressed, 8790 bytes are the least that passes, since
    // 8789 x 4096 is still 256 short.
    if ((compression == 1 && totalBytes < expected) || totalBytes * 4096 < expected) {
        setStatus(status, kImageStatusCorrupt, "The TIFF image data is too short for the promised image size");
        return false;
    }
    info->dataComplete = true;
    return true;
}

// ---- JPEG ----

bool isSof(uint8_t m)
{
    // The range 0xC0 to 0xCF holds the frame headers except for three: 0xC4 defines Huffman
    // tables, 0xC8 is reserved and 0xCC sets arithmetic-coding conditioning.
    return (m >= 0xC0 && m <= 0xCF) && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// The markers libjpeg reads in a header; any other stops its decoder.
bool libjpegKnows(uint8_t m)
{
    return (m >= 0xC0 && m <= 0xDD) || (m >= 0xE0 && m <= 0xEF) || m == 0xFE || IsStandaloneJpegMarker(m);
}

// Walks the segments from marker to marker. Without checkData it ends at the first acceptable
// frame header; with it, it goes on to the first scan and searches the data behind it for the
// end-of-image marker.
bool probeJpeg(const ByteSource& s, bool checkData, HeaderInfo* info, ImageStatus* status)
{
    // Skips the two-byte start-of-image marker, so the caller must know already that the file
    // begins with one.
    uint64_t pos = 2;
    bool haveSof = false;
    const uint64_t size = s.size();
    // Bounds the work on a file made of endless tiny segments; running out is reported as a
    // missing frame header.
    for (int guard = 0; guard < 100000; ++guard) {
        uint64_t at = 0;
        uint8_t m = 0;
        if (!NextJpegMarker(s, pos, &at, &m)) {
            setStatus(status, kImageStatusCorrupt, "The JPEG file ends inside its header");
            return false;
        }
        pos = at + 2;
        // Standalone markers carry no length field, so the two bytes after them must not be read
        // as one.
        if (IsStandaloneJpegMarker(m))
            continue;
        if (m == 0xD8 || m == 0xD9) {
            setStatus(status, kImageStatusCorrupt, "The JPEG file has no image data");
            return false;
        }
        if (!libjpegKnows(m)) {
            setStatus(status, kImageStatusCorrupt, "The JPEG file has a bad marker");
            return false;
        }
        uint8_t lb[2];
        if (!s.read(pos, lb, 2)) {
            setStatus(status, kImageStatusCorrupt, "The JPEG file ends inside its header");
            return false;
        }
        const unsigned len = unsigned(lb[0]) << 8 | lb[1];
        // The length counts its own two bytes, so less than 2 is impossible. pos stays on the
        // length field, which is why pos + len is the start of the next marker.
        if (len < 2 || pos + len > size) {
            setStatus(status, kImageStatusCorrupt, "The JPEG file has a broken or truncated segment");
            return false;
        }
        if (isSof(m)) {
            if (haveSof) {
                setStatus(status, kImageStatusCorrupt, "The JPEG file has two frame headers");
                return false;
            }
            uint8_t sof[6];
            // Eight is the length field plus the six bytes read: precision, height, width and
            // component count.
            if (len < 8 || !s.read(pos + 2, sof, 6)) {
                setStatus(status, kImageStatusCorrupt, "The JPEG frame header is broken");
                return false;
            }
            info->bitsPerSample = sof[0];
            info->height = unsigned(sof[1]) << 8 | sof[2];
            info->width = unsigned(sof[3]) << 8 | sof[4];
            info->samplesPerPixel = sof[5];
            info->pixelType = sof[5] == 1 ? kPixelTypeGray : sof[5] == 4 ? kPixelTypeCMYK : kPixelTypeRGB;
            // Tested before the arithmetic-coding check, because 0xCB and 0xCF would also satisfy
            // m >= 0xC9 and get the wrong message.
            if (m == 0xC3 || m == 0xC7 || m == 0xCB || m == 0xCF) {
                setStatus(status, kImageStatusUnsupported, "Lossless JPEG files are not supported");
                return false;
            }
            if (m >= 0xC9) {
                setStatus(status, kImageStatusUnsupported, "Arithmetic-coded JPEG files are not supported");
                return false;
            }
            if (sof[0] != 8) {
                setStatus(status, kImageStatusUnsupported,
                          std::to_string(sof[0]) + "-bit JPEG files are not supported");
                return false;
            }
            if (sof[5] != 1 && sof[5] != 3 && sof[5] != 4) {
                setStatus(status, kImageStatusCorrupt, "The JPEG frame has an impossible number of components");
                return false;
            }
            // Each component takes three more bytes, so the length is 11 for gray, 17 for three
            // components and 20 for four.
            if (len != 8u + 3u * sof[5]) {
                setStatus(status, kImageStatusCorrupt, "The JPEG frame header has a wrong length");
                return false;
            }
            if (!ImageSizeWithinLimits(info->width, info->height)) {
                setStatus(status, kImageStatusTooLarge,
                          "The JPEG image size " + std::to_string(info->width) + " x " +
                              std::to_string(info->height) + " is not supported");
                return false;
            }
            haveSof = true;
            if (!checkData)
                return true;
        }
        if (m == 0xDA) {  // start of scan: the entropy-coded data follows
            if (!haveSof) {
                setStatus(status, kImageStatusCorrupt, "The JPEG scan comes before the frame header");
                return false;
            }
            // An end-of-image marker can only appear as such inside the coded data; a file cut short lacks it.
            const uint64_t dataStart = pos + len;
            // Takes the offset of the end marker found and gives the probe's final result, so both
            // places that find the marker apply the same length test.
            auto plausible = [&](uint64_t end) {
                if (JpegDataCanHold(end - dataStart, info->width, info->height))
                    return true;
                setStatus(status, kImageStatusCorrupt, "The JPEG data is far too short for the promised image size");
                return false;
            };
            uint64_t p = dataStart;
            std::vector<uint8_t> buf(1 << 16);
            uint8_t prev = 0;
            while (p < size) {
                const size_t n = static_cast<size_t>(std::min<uint64_t>(buf.size(), size - p));
                if (!s.read(p, buf.data(), n))
                    break;
                // Catches an end marker split across two blocks: 0xFF as the last byte of one,
                // 0xD9 as the first of the next. The marker then starts at p - 1. prev starts as
                // 0, so this cannot match in the first block.
                if (prev == 0xFF && buf[0] == 0xD9) {
                    info->dataComplete = true;
                    return plausible(p - 1);
                }
                // The search leaves out the block's last byte, so hit[1] is always inside the data
                // read; prev carries that byte over. After a miss it resumes one byte past the
                // hit, so 0xFF 0xFF 0xD9 is still found.
                for (size_t i = 0; i + 1 < n; ++i) {
                    const uint8_t* hit = static_cast<const uint8_t*>(std::memchr(buf.data() + i, 0xFF, n - 1 - i));
                    if (!hit)
                        break;
                    i = static_cast<size_t>(hit - buf.data());
                    if (hit[1] == 0xD9) {
                        info->dataComplete = true;
                        return plausible(p + i);
                    }
                }
                prev = buf[n - 1];
                p += n;
            }
            setStatus(status, kImageStatusCorrupt, "The JPEG file is truncated: its image data has no end");
            return false;
        }
        pos += len;
    }
    setStatus(status, kImageStatusCorrupt, "The JPEG file has no frame header");
    return false;
}

} // namespace

// Refuses zero sizes, sides over the limit and products over the pixel limit. The product is taken
// in 64 bits, as two permitted sides might exceed 32.
bool ImageSizeWithinLimits(unsigned w, unsigned h)
{
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide &&
           static_cast<uint64_t>(w) * h <= kMaxImagePixels;
}

// Asks for at least one bit per block of 8 x 8 pixels, with partial blocks rounded up. For 800 x
// 600 that is 100 x 75 = 7500 blocks, so 938 bytes pass and 937 do not.
bool JpegDataCanHold(uint64_t codedBytes, unsigned w, unsigned h)
{
    const uint64_t blocks = (uint64_t(w) + 7) / 8 * ((uint64_t(h) + 7) / 8);
    return codedBytes * 8 >= blocks;
}

// Tests the signatures from specific to general: those of non-TIFF containers and TIFF variants
// first, then the plain TIFF signature, and within it CR2, DNG and finally the extension. The
// content decides wherever it can, so a JPEG named "a.nef" is still a JPEG.
FileFormat SniffFormat(const ByteSource& source, const std::string& path)
{
    uint8_t h[32] = {0};
    const size_t n = static_cast<size_t>(std::min<uint64_t>(sizeof h, source.size()));
    // Four bytes are enough for the short signatures, which are therefore compared without a
    // length test; the longer ones check n themselves.
    if (n < 4 || !source.read(0, h, n))
        return kFileFormatUnknown;
    if (h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF)
        return kFileFormatJPEG;
    if (n >= 16 && std::memcmp(h, "FUJIFILMCCD-RAW", 15) == 0)
        return kFileFormatRAF;
    if (std::memcmp(h, "\0MRM", 4) == 0)
        return kFileFormatMRW;
    if (n >= 14 && h[0] == 'I' && h[1] == 'I' && std::memcmp(h + 6, "HEAPCCDR", 8) == 0)
        return kFileFormatCRW;
    if (n >= 12 && std::memcmp(h + 4, "ftypcrx ", 8) == 0)
        return kFileFormatCR3;
    if (std::memcmp(h, "FOVb", 4) == 0)
        return kFileFormatOtherRaw;
    if (std::memcmp(h, "IIRO", 4) == 0 || std::memcmp(h, "IIRS", 4) == 0 || std::memcmp(h, "MMOR", 4) == 0)
        return kFileFormatORF;
    if (std::memcmp(h, "IIU\0", 4) == 0)
        return kFileFormatRW2;
    // The last two signatures are BigTIFF. They count as TIFF here so that ProbeHeader can later
    // name the real reason for refusing them.
    const bool tiff = std::memcmp(h, "II*\0", 4) == 0 || std::memcmp(h, "MM\0*", 4) == 0 ||
                      std::memcmp(h, "II+\0", 4) == 0 || std::memcmp(h, "MM\0+", 4) == 0;
    if (!tiff)
        return kFileFormatUnknown;
    if (n >= 11 && h[8] == 'C' && h[9] == 'R' && h[10] == 2)
        return kFileFormatCR2;
    HeaderInfo info;
    // The result is ignored on purpose: hasDngVersion is set while the directory is read, so a DNG
    // is recognised even when its first image has a layout probeTiff refuses.
    probeTiff(source, false, &info, nullptr);
    if (info.hasDngVersion)
        return kFileFormatDNG;
    // TIFF-based RAW files of other makers are plain TIFF structures: their extension tells them apart.
    const FileFormat byName = GetFileFormatFromPath(path);
    if (IsRawFileFormat(byName))
        return byName;
    return kFileFormatTIFF;
}

// Sets the format in info before anything can fail. Only JPEG and TIFF reach a probe; for other
// formats the status separates a known RAW format from an unknown file, and the result is false.
bool ProbeHeader(const ByteSource& source, FileFormat format, bool checkData, HeaderInfo* info, ImageStatus* status)
{
    info->format = format;
    if (format == kFileFormatJPEG)
        return probeJpeg(source, checkData, info, status);
    if (format == kFileFormatTIFF)
        return probeTiff(source, checkData, info, status);
    setStatus(status, IsRawFileFormat(format) ? kImageStatusUnsupported : kImageStatusUnknownFormat,
              IsRawFileFormat(format) ? "RAW files are not decoded" : "The file is no JPEG or TIFF image");
    return false;
}

} // namespace detail

// Goes by the name alone and never opens the file. An unlisted or missing extension gives
// kFileFormatUnknown; upper case matches too, as lowerExtension has already folded it.
FileFormat GetFileFormatFromPath(const std::string& path)
{
    const std::string ext = detail::lowerExtension(path);
    struct Ext {
        const char* ext;
        FileFormat format;
    };
    static const Ext table[] = {{"jpg", kFileFormatJPEG}, {"jpeg", kFileFormatJPEG}, {"jpe", kFileFormatJPEG},
                                {"tif", kFileFormatTIFF}, {"tiff", kFileFormatTIFF}, {"dng", kFileFormatDNG},
                                {"cr2", kFileFormatCR2},  {"crw", kFileFormatCRW},   {"nef", kFileFormatNEF},
                                {"nrw", kFileFormatNEF},  {"mrw", kFileFormatMRW},   {"arw", kFileFormatARW},
                                {"sr2", kFileFormatARW},  {"srf", kFileFormatARW},   {"raf", kFileFormatRAF},
                                {"pef", kFileFormatPEF},  {"orf", kFileFormatORF},   {"rw2", kFileFormatRW2},
                                {"cr3", kFileFormatCR3},  {"srw", kFileFormatSRW},   {"3fr", kFileFormatOtherRaw},
                                {"erf", kFileFormatOtherRaw}, {"kdc", kFileFormatOtherRaw},
                                {"dcr", kFileFormatOtherRaw}, {"mos", kFileFormatOtherRaw},
                                {"iiq", kFileFormatOtherRaw}, {"rwl", kFileFormatOtherRaw},
                                {"x3f", kFileFormatOtherRaw}};
    for (const Ext& e : table) {
        if (ext == e.ext)
            return e.format;
    }
    return kFileFormatUnknown;
}

// Identifies the file by its content, so it needs a readable file; one that cannot be opened gives
// kFileFormatUnknown even when its extension is listed.
FileFormat GetFileFormat(const std::string& path)
{
    detail::FileSource source(path);
    if (!source.isOpen())
        return kFileFormatUnknown;
    return detail::SniffFormat(source, path);
}

} // namespace Zyx
