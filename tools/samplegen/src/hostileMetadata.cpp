#include "zyxsamplegen/hostileMetadata.h"

#include <cstdint>
#include <cstring>

namespace zyxsamplegen {

namespace {

// A little-endian TIFF structure written directory by directory: entries with values of up to four
// bytes inline, longer ones at offsets the caller has placed.
struct Writer {
    std::vector<unsigned char> bytes;

    void put16(size_t at, uint32_t v)
    {
        bytes[at] = static_cast<unsigned char>(v);
        bytes[at + 1] = static_cast<unsigned char>(v >> 8);
    }
    void put32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
    }
    // A directory of count entries at at; its entries are written with entry().
    void directory(size_t at, size_t count, uint32_t next = 0)
    {
        put16(at, uint32_t(count));
        put32(at + 2 + 12 * count, next);
    }
    void entry(size_t directoryAt, size_t index, uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
    {
        const size_t at = directoryAt + 2 + 12 * index;
        put16(at, tag);
        put16(at + 2, type);
        put32(at + 4, count);
        put32(at + 8, value);
    }
    void text(size_t at, const std::string& s) { std::memcpy(&bytes[at], s.data(), s.size()); }
};

constexpr size_t directoryBytes(size_t entries)
{
    return 2 + 12 * entries + 4;
}

const char kDate[] = "2024:01:02 03:04:05";  // 20 bytes with its zero

} // namespace

std::vector<unsigned char> tiffWithMetadata(const TiffMetadataLayout& layout)
{
    const uint32_t stripBytes = layout.width * layout.height * 3;
    const bool odd = layout.unknownTypeThenDescriptionAtEnd;
    const bool xmp = !layout.xmp.empty();
    const bool makerNote = layout.makerNoteSharedEntries > 0;
    const std::string make = makerNote ? std::string("Canon\0", 6) : std::string("Zyx\0", 4);
    const size_t ifd0Entries = 11 + (odd ? 2 : 0) + (xmp ? 1 : 0);
    const size_t ifd0 = 8;
    const size_t bitsAt = ifd0 + directoryBytes(ifd0Entries);
    const size_t makeAt = bitsAt + 6;
    const size_t xmpAt = makeAt + make.size();
    const size_t exifAt = (xmpAt + layout.xmp.size() + 1) & ~size_t(1);
    const size_t exifEntries = 1 + (makerNote ? 1 : 0) + layout.sharedEntries;
    const size_t dateAt = exifAt + directoryBytes(exifEntries);
    const size_t makerNoteAt = dateAt + sizeof kDate;
    const size_t makerNoteBytes = makerNote ? size_t(64 << 10) : 0;
    const size_t stripAt = makerNoteAt + makerNoteBytes;
    const std::string description(64 << 10, 'd');
    const size_t descriptionAt = stripAt + stripBytes;

    Writer w;
    w.bytes.assign(descriptionAt + (odd ? description.size() : 0), 0);
    w.text(0, std::string("II*\0", 4));
    w.put32(4, uint32_t(ifd0));
    w.directory(ifd0, ifd0Entries);
    size_t i = 0;
    if (odd)
        w.entry(ifd0, i++, 0x0001, 99, 1, 0);  // a type no reader knows
    w.entry(ifd0, i++, 256, 4, 1, layout.width);
    w.entry(ifd0, i++, 257, 4, 1, layout.height);
    w.entry(ifd0, i++, 258, 3, 3, uint32_t(bitsAt));
    w.entry(ifd0, i++, 259, 3, 1, 1);
    w.entry(ifd0, i++, 262, 3, 1, 2);
    if (odd)
        w.entry(ifd0, i++, 270, 2, uint32_t(description.size()), uint32_t(descriptionAt));
    w.entry(ifd0, i++, 271, 2, uint32_t(make.size()), uint32_t(makeAt));
    if (make.size() <= 4)  // in the entry itself
        w.text(ifd0 + 2 + 12 * (i - 1) + 8, make);
    w.entry(ifd0, i++, 273, 4, 1, uint32_t(stripAt));
    w.entry(ifd0, i++, 277, 3, 1, 3);
    w.entry(ifd0, i++, 278, 4, 1, layout.height);
    w.entry(ifd0, i++, 279, 4, 1, stripBytes);
    if (xmp)
        w.entry(ifd0, i++, 700, 1, uint32_t(layout.xmp.size()), uint32_t(xmpAt));
    w.entry(ifd0, i++, 0x8769, 4, 1, uint32_t(exifAt));
    for (int k = 0; k < 3; ++k)
        w.put16(bitsAt + 2 * size_t(k), 8);
    w.text(makeAt, make);
    w.text(xmpAt, layout.xmp);
    w.directory(exifAt, exifEntries);
    size_t e = 0;
    w.entry(exifAt, e++, 0x9003, 2, sizeof kDate, uint32_t(dateAt));
    w.text(dateAt, std::string(kDate, sizeof kDate));
    if (makerNote) {
        w.entry(exifAt, e++, 0x927C, 7, uint32_t(makerNoteBytes), uint32_t(makerNoteAt));
        w.directory(makerNoteAt, layout.makerNoteSharedEntries);
        for (unsigned k = 0; k < layout.makerNoteSharedEntries; ++k)
            w.entry(makerNoteAt, k, uint16_t(kSharedEntryFirstTag + k), 7, uint32_t(makerNoteBytes),
                    uint32_t(makerNoteAt));
    }
    for (unsigned k = 0; k < layout.sharedEntries; ++k)
        w.entry(exifAt, e++, uint16_t(kSharedEntryFirstTag + k), 7, stripBytes, uint32_t(stripAt));
    for (uint32_t k = 0; k < stripBytes; ++k)
        w.bytes[stripAt + k] = static_cast<unsigned char>((k / 3) * 7 + k % 3 * 60);
    if (odd)
        w.text(descriptionAt, description);
    return w.bytes;
}

std::vector<unsigned char> jpegWithSharedExifEntries(std::vector<unsigned char> jpeg, unsigned sharedEntries)
{
    // "Exif\0\0", then the TIFF structure: header, first directory (Make, EXIF pointer), EXIF directory
    // (DateTimeOriginal, the shared entries), the date, the shared bytes.
    const size_t ifd0 = 8;
    const size_t exifAt = ifd0 + directoryBytes(2);
    const size_t exifEntries = 1 + sharedEntries;
    const size_t dateAt = exifAt + directoryBytes(exifEntries);
    const size_t sharedAt = dateAt + sizeof kDate;
    const uint32_t sharedBytes = 60000;
    Writer w;
    w.bytes.assign(sharedAt + sharedBytes, 0);
    w.text(0, std::string("II*\0", 4));
    w.put32(4, uint32_t(ifd0));
    w.directory(ifd0, 2);
    w.entry(ifd0, 0, 271, 2, 4, 0);
    w.text(ifd0 + 2 + 8, std::string("Zyx\0", 4));
    w.entry(ifd0, 1, 0x8769, 4, 1, uint32_t(exifAt));
    w.directory(exifAt, exifEntries);
    w.entry(exifAt, 0, 0x9003, 2, sizeof kDate, uint32_t(dateAt));
    w.text(dateAt, std::string(kDate, sizeof kDate));
    for (unsigned k = 0; k < sharedEntries; ++k)
        w.entry(exifAt, 1 + k, uint16_t(kSharedEntryFirstTag + k), 7, sharedBytes, uint32_t(sharedAt));
    for (uint32_t k = 0; k < sharedBytes; ++k)
        w.bytes[sharedAt + k] = static_cast<unsigned char>(k);

    std::vector<unsigned char> segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), w.bytes.begin(), w.bytes.end());
    const size_t length = segment.size() - 2;
    segment[2] = static_cast<unsigned char>(length >> 8);
    segment[3] = static_cast<unsigned char>(length);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

std::string xmpWithProperties(unsigned count)
{
    std::string p = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                    "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                    "xmlns:my=\"http://example.com/zyx/my/\"><xmp:Rating>3</xmp:Rating>";
    for (unsigned i = 0; i < count; ++i)
        p += "<my:p" + std::to_string(i) + ">v</my:p" + std::to_string(i) + ">";
    p += "</rdf:Description></rdf:RDF></x:xmpmeta>";
    return p;
}

} // namespace zyxsamplegen
