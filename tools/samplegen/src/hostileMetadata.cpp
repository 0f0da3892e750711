/*
 * Builds TIFF, JPEG, XMP and raw-camera byte streams whose metadata is large, deeply nested, or
 * shared by many directory entries, along with small maker notes in various makers' layouts. The
 * TIFF builders work out all offsets first, size a zeroed buffer from them, then write directories
 * and values into place, so the offset sums and the later writes must agree. JPEG variants wrap
 * such a TIFF structure or an XMP packet in an APP1 segment after the start marker. The CRW
 * builder instead nests heaps from the inside out, since an inner heap has to be complete before
 * it can become a record's value.
 */
#include "zyxsamplegen/hostileMetadata.h"
#include "tiffWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace zyxsamplegen {

// The make has to match the kind of maker note. This function, makerNoteBytes and writeMakerNote
// test the layout in the same order, Olympus entries, then the Canon array, then shared entries,
// so if several are set they agree on one.
std::string tiffMake(const TiffMetadataLayout& layout)
{
    if (layout.olympusSubDirectoryEntries > 0)
        return "OLYMPUS IMAGING CORP.";
    return layout.makerNoteSharedEntries > 0 || layout.canonArrayBytes > 0 ? "Canon" : "Zyx";
}

namespace {

constexpr uint32_t kOlympusSharedBytes = 1u << 20;

// The maker note of layout, of makerNoteBytes(layout) bytes, at at in w.
void writeMakerNote(TiffWriter& w, const TiffMetadataLayout& layout, size_t at, size_t bytes)
{
    if (layout.olympusSubDirectoryEntries > 0) {
        // Offsets count from the maker note's start.
        const unsigned n = layout.olympusSubDirectoryEntries;
        w.text(at, std::string("OLYMPUS\0II\3\0", 12));
        const size_t top = at + 12;
        // The note holds the 12-byte header, a directory of two entries, two directories of n
        // entries, and the shared block at its very end. makerNoteBytes adds up the same parts, so
        // a change here needs one there.
        const size_t first = top + directoryBytes(2);
        const size_t second = first + directoryBytes(n);
        w.directory(top, 2);
        w.entry(top, 0, 0x2010, 13, 1, uint32_t(first - at));
        w.entry(top, 1, 0x2020, 13, 1, uint32_t(second - at));
        // All entries of both directories name the same block: with n = 100 they claim 200 MiB
        // between them while the note stores 1 MiB.
        for (size_t sub : {first, second}) {
            w.directory(sub, n);
            for (unsigned k = 0; k < n; ++k)
                w.entry(sub, k, uint16_t(0x0100 + k), 7, kOlympusSharedBytes, uint32_t(bytes - kOlympusSharedBytes));
        }
        for (uint32_t k = 0; k < kOlympusSharedBytes; ++k)
            w.bytes[at + bytes - kOlympusSharedBytes + k] = static_cast<unsigned char>(k * 13);
    } else if (layout.canonArrayBytes > 0) {
        // Offsets count from the file's start.
        w.directory(at, 1);
        // What remains after the one-entry directory is filled with 16-bit numbers.
        // canonArrayBytes must be at least directoryBytes(1), or the unsigned subtraction wraps.
        const uint32_t numbers = uint32_t((bytes - directoryBytes(1)) / 2);
        w.entry(at, 0, 0x0001, 3, numbers, uint32_t(at + directoryBytes(1)));
        for (uint32_t k = 0; k < numbers; ++k)
            w.put16(at + directoryBytes(1) + 2 * k, k % 7);
    } else {
        // The entries all cover the whole note, this directory included. The note is fixed at 64
        // KiB, so the directory has to fit in that.
        w.directory(at, layout.makerNoteSharedEntries);
        for (unsigned k = 0; k < layout.makerNoteSharedEntries; ++k)
            w.entry(at, k, uint16_t(kSharedEntryFirstTag + k), 7, uint32_t(bytes), uint32_t(at));
    }
}

// The maker note's bytes.
size_t makerNoteBytes(const TiffMetadataLayout& layout)
{
    if (layout.olympusSubDirectoryEntries > 0)
        return 12 + directoryBytes(2) + 2 * directoryBytes(layout.olympusSubDirectoryEntries) + kOlympusSharedBytes;
    if (layout.canonArrayBytes > 0)
        return layout.canonArrayBytes;
    return layout.makerNoteSharedEntries > 0 ? size_t(64 << 10) : 0;
}

} // namespace

std::vector<unsigned char> tiffWithMetadata(const TiffMetadataLayout& layout)
{
    const uint32_t stripBytes = layout.width * layout.height * 3;
    const bool odd = layout.unknownTypeThenDescriptionAtEnd;
    const bool xmp = !layout.xmp.empty();
    const size_t noteBytes = makerNoteBytes(layout);
    const bool makerNote = noteBytes > 0;
    const bool dngPrivate = makerNote && layout.makerNoteAsDngPrivateData;
    const std::string make = tiffMake(layout) + std::string(1, '\0');
    // The 11 entries that are present in any layout, plus the optional ones. The directory is
    // sized from this number, so it must equal the number of entry calls on ifd0 below.
    const size_t ifd0Entries = 11 + (odd ? 2 : 0) + (xmp ? 1 : 0) + (dngPrivate ? 1 : 0);
    const size_t ifd0 = 8;
    const size_t bitsAt = ifd0 + directoryBytes(ifd0Entries);
    const size_t makeAt = bitsAt + 6;
    const size_t xmpAt = makeAt + make.size();
    // Adding 1 and clearing the low bit rounds up to an even offset, which TIFF asks of
    // directories: 101 becomes 102, 100 stays.
    const size_t exifAt = (xmpAt + layout.xmp.size() + 1) & ~size_t(1);
    const size_t exifEntries = 1 + (makerNote && !dngPrivate ? 1 : 0) + layout.sharedEntries;
    const size_t dateAt = exifAt + directoryBytes(exifEntries);
    const size_t makerNoteAt = (dateAt + sizeof kExifDate + 1) & ~size_t(1);
    const size_t stripAt = makerNoteAt + noteBytes;
    // It has no terminating zero, and as the last thing in the file it has no byte after it
    // either.
    const std::string description(64 << 10, 'd');
    const size_t descriptionAt = stripAt + stripBytes;

    TiffWriter w;
    w.bytes.assign(descriptionAt + (odd ? description.size() : 0), 0);
    w.text(0, std::string("II*\0", 4));
    w.put32(4, uint32_t(ifd0));
    w.directory(ifd0, ifd0Entries);
    size_t i = 0;
    if (odd)
        w.entry(ifd0, i++, 0x0001, 99, 1, 0);  // a type no reader knows
    // TIFF wants a directory's entries in ascending tag order, so the optional ones are slotted in
    // among these by number, not appended.
    w.entry(ifd0, i++, 256, 4, 1, layout.width);
    w.entry(ifd0, i++, 257, 4, 1, layout.height);
    w.entry(ifd0, i++, 258, 3, 3, uint32_t(bitsAt));
    w.entry(ifd0, i++, 259, 3, 1, 1);
    w.entry(ifd0, i++, 262, 3, 1, 2);
    if (odd)
        w.entry(ifd0, i++, 270, 2, uint32_t(description.size()), uint32_t(descriptionAt));
    w.entry(ifd0, i++, 271, 2, uint32_t(make.size()), uint32_t(makeAt));
    // TIFF stores a value of up to four bytes in the entry's own value field, at byte 8 of its 12,
    // in place of an offset. "Zyx" with its zero is just 4 bytes. i has already moved on, hence i
    // - 1.
    if (make.size() <= 4)  // in the entry itself
        w.text(ifd0 + 2 + 12 * (i - 1) + 8, make);
    w.entry(ifd0, i++, 273, 4, 1, uint32_t(stripAt));
    w.entry(ifd0, i++, 277, 3, 1, 3);
    w.entry(ifd0, i++, 278, 4, 1, layout.height);
    w.entry(ifd0, i++, 279, 4, 1, stripBytes);
    if (xmp)
        w.entry(ifd0, i++, 700, 1, uint32_t(layout.xmp.size()), uint32_t(xmpAt));
    w.entry(ifd0, i++, 0x8769, 4, 1, uint32_t(exifAt));
    if (dngPrivate)
        w.entry(ifd0, i++, 0xC634, 1, uint32_t(noteBytes), uint32_t(makerNoteAt));
    for (int k = 0; k < 3; ++k)
        w.put16(bitsAt + 2 * size_t(k), 8);
    w.text(makeAt, make);
    w.text(xmpAt, layout.xmp);
    w.directory(exifAt, exifEntries);
    size_t e = 0;
    w.entry(exifAt, e++, 0x9003, 2, sizeof kExifDate, uint32_t(dateAt));
    w.text(dateAt, std::string(kExifDate, sizeof kExifDate));
    if (makerNote) {
        // As DNG private data the note was already entered in the first directory; otherwise the
        // EXIF directory points to it. The bytes are written at the same place in both cases.
        if (!dngPrivate)
            w.entry(exifAt, e++, 0x927C, 7, uint32_t(noteBytes), uint32_t(makerNoteAt));
        writeMakerNote(w, layout, makerNoteAt, noteBytes);
    }
    // These entries take the pixel strip itself as their value, so they claim stripBytes apiece
    // without adding data beyond their 12 bytes.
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
    // The date comes first, then the shared entries. A segment's length is 16 bits: 65535 less 2
    // for the length, 6 for the name and 60000 shared bytes leaves 5527 for the header, both
    // directories and the date, which limits sharedEntries.
    const size_t exifEntries = 1 + sharedEntries;
    const size_t dateAt = exifAt + directoryBytes(exifEntries);
    const size_t sharedAt = dateAt + sizeof kExifDate;
    const uint32_t sharedBytes = 60000;
    TiffWriter w;
    w.bytes.assign(sharedAt + sharedBytes, 0);
    w.text(0, std::string("II*\0", 4));
    w.put32(4, uint32_t(ifd0));
    w.directory(ifd0, 2);
    w.entry(ifd0, 0, 271, 2, 4, 0);
    // The four bytes of the make fit in the entry's value field, so they overwrite the 0 just
    // written there.
    w.text(ifd0 + 2 + 8, std::string("Zyx\0", 4));
    w.entry(ifd0, 1, 0x8769, 4, 1, uint32_t(exifAt));
    w.directory(exifAt, exifEntries);
    w.entry(exifAt, 0, 0x9003, 2, sizeof kExifDate, uint32_t(dateAt));
    w.text(dateAt, std::string(kExifDate, sizeof kExifDate));
    for (unsigned k = 0; k < sharedEntries; ++k)
        w.entry(exifAt, 1 + k, uint16_t(kSharedEntryFirstTag + k), 7, sharedBytes, uint32_t(sharedAt));
    for (uint32_t k = 0; k < sharedBytes; ++k)
        w.bytes[sharedAt + k] = static_cast<unsigned char>(k);

    return jpegWithExifSegment(std::move(jpeg), w.bytes);
}

std::string xmpWithDocumentAncestors(unsigned count)
{
    std::string p = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                    "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                    "xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\"><xmp:Rating>3</xmp:Rating>"
                    "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Facade</rdf:li></rdf:Alt></dc:title>"
                    "<photoshop:DocumentAncestors><rdf:Bag>";
    char id[64];
    for (unsigned i = 0; i < count; ++i) {
        // The multiplier is odd, so i times it modulo 2^32 differs for each i and no identifier
        // repeats. i = 1 gives 9e3779b1-0001-4001-8007-000000009e37. At 44 characters and a zero
        // the text fits in id.
        std::snprintf(id, sizeof id, "xmp.did:%08x-%04x-4%03x-8%03x-%012x", i * 2654435761u, i & 0xffff, i % 4096,
                      (i * 7) % 4096, i * 40503u);
        p += std::string("<rdf:li>") + id + "</rdf:li>";
    }
    p += "</rdf:Bag></photoshop:DocumentAncestors></rdf:Description></rdf:RDF></x:xmpmeta>";
    return p;
}

std::string xmpWithProperties(unsigned count, unsigned valueLength)
{
    const std::string value(valueLength, 'v');
    std::string p = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                    "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                    "xmlns:my=\"http://example.com/zyx/my/\"><xmp:Rating>3</xmp:Rating>";
    // The index keeps the property names distinct; the packet grows with count times valueLength.
    for (unsigned i = 0; i < count; ++i)
        p += "<my:p" + std::to_string(i) + ">" + value + "</my:p" + std::to_string(i) + ">";
    p += "</rdf:Description></rdf:RDF></x:xmpmeta>";
    return p;
}

std::string xmpWithDeepFields(unsigned depth, unsigned nameLength)
{
    std::string p = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                    "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                    "xmlns:my=\"http://example.com/zyx/my/\"><xmp:Rating>3</xmp:Rating>";
    std::vector<std::string> names;
    for (unsigned i = 0; i < depth; ++i) {
        std::string name = "my:f" + std::to_string(i);
        // Pads the name to nameLength; the test stops the unsigned subtraction from wrapping when
        // the name is already longer. With nameLength 8 the first is my:f0nnn.
        name += std::string(nameLength > name.size() ? nameLength - name.size() : 0, 'n');
        names.push_back(name);
        // All but the innermost field are structures holding the next one; the innermost holds
        // text. A depth of 0 writes no field at all.
        p += "<" + name + (i + 1 < depth ? " rdf:parseType=\"Resource\">" : ">deep");
    }
    // The tags were opened from the outside in, so they close in reverse.
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        p += "</" + *name + ">";
    p += "</rdf:Description></rdf:RDF></x:xmpmeta>";
    return p;
}

std::string xmpWithNamespaces(unsigned count, unsigned batch)
{
    std::string p = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                    "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"><xmp:Rating>3</xmp:Rating>";
    // batch is part of the address but not of the prefix, so packets of different batches bind the
    // same prefixes, n0, n1 and so on, to different namespaces.
    const std::string uri = "http://example.com/zyx/" + std::to_string(batch) + "/";
    for (unsigned i = 0; i < count; ++i) {
        const std::string prefix = "n" + std::to_string(i);
        p += "<" + prefix + ":p xmlns:" + prefix + "=\"" + uri + prefix + "/\">" + std::to_string(batch) + "</" + prefix + ":p>";
    }
    p += "</rdf:Description></rdf:RDF></x:xmpmeta>";
    return p;
}

namespace {

// Overwrites four bytes that must already exist, unlike the append functions below, which grow the
// vector.
void putBig32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

void append16(std::vector<unsigned char>& b, uint32_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

void append32(std::vector<unsigned char>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A record of a CRW heap: its tag (kind in the top bits) and value, or the value of an earlier record.
struct HeapRecord {
    uint16_t tag;
    std::vector<unsigned char> value;
    // The index of an earlier record in the same list whose value this one reuses, or -1 if it has
    // its own.
    int sameAs = -1;
};

// A little-endian CRW heap: the records' values, the directory (count, ten bytes a record: tag, size,
// offset in the heap), the directory's offset.
std::vector<unsigned char> crwHeap(const std::vector<HeapRecord>& records)
{
    std::vector<unsigned char> out;
    std::vector<std::pair<uint32_t, uint32_t>> places;  // size, offset
    for (const HeapRecord& r : records) {
        if (r.sameAs >= 0) {
            // Repeats the size and offset of the earlier record and stores nothing. Its place must
            // already be in the list, which is why sameAs can't point forward.
            places.push_back(places[size_t(r.sameAs)]);
            continue;
        }
        places.emplace_back(uint32_t(r.value.size()), uint32_t(out.size()));
        out.insert(out.end(), r.value.begin(), r.value.end());
        // The padding keeps offsets even and isn't counted in the recorded size. Values of 3 and 2
        // bytes lie at 0 and 4, and the directory starts at 6.
        if (out.size() % 2)
            out.push_back(0);
    }
    const uint32_t directoryAt = uint32_t(out.size());
    append16(out, uint32_t(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        append16(out, records[i].tag);
        append32(out, places[i].first);
        append32(out, places[i].second);
    }
    // A reader finds the directory from the heap's last four bytes. All offsets count from the
    // heap's own start, so a finished heap can be put inside another as a value without changes.
    append32(out, directoryAt);
    return out;
}

} // namespace

std::vector<unsigned char> minoltaRawWithTiff(const std::vector<unsigned char>& tiff)
{
    // "\0MRM", the blocks' length; a picture block "\0PRD" of 24 bytes, the TIFF block "\0TTW"; raw data.
    // Made at its whole size: gcc 12 at -O3 misreads an insert into the header as writing past it.
    const size_t tiffAt = 8 + 8 + 24 + 8;
    std::vector<unsigned char> out(tiffAt + tiff.size() + 4096, 0x5A);
    std::fill_n(out.begin(), tiffAt, 0);
    std::memcpy(out.data(), "\0MRM", 4);
    // Counts from byte 8 to the end of the TIFF block, so raw data starts at 8 plus this: a TIFF
    // of 1000 bytes gives 1040, and 48 + 1000 = 1048.
    putBig32(out, 4, uint32_t(8 + 24 + 8 + tiff.size()));
    std::memcpy(out.data() + 8, "\0PRD", 4);
    putBig32(out, 12, 24);
    std::memcpy(out.data() + 16, "21810002", 8);
    std::memcpy(out.data() + 40, "\0TTW", 4);
    putBig32(out, 44, uint32_t(tiff.size()));
    std::copy(tiff.begin(), tiff.end(), out.begin() + tiffAt);
    return out;
}

std::vector<unsigned char> fujifilmRawWithJpeg(const std::vector<unsigned char>& jpeg)
{
    // The header names the camera and says where the JPEG and the raw data lie (big-endian, from 84).
    const uint32_t jpegAt = 160;
    std::vector<unsigned char> out(jpegAt + jpeg.size() + 4096, 0x5A);
    std::fill_n(out.begin(), jpegAt, 0);
    std::memcpy(out.data(), "FUJIFILMCCD-RAW 0201FF383501", 28);
    std::memcpy(out.data() + 28, "X-T1", 4);
    // Offset and length of the JPEG, then at 100 and 104 those of the filler that stands as raw
    // data right behind it. The rest of the header stays zero, which also ends the camera name.
    putBig32(out, 84, jpegAt);
    putBig32(out, 88, uint32_t(jpeg.size()));
    putBig32(out, 100, uint32_t(jpegAt + jpeg.size()));
    putBig32(out, 104, 4096);
    std::copy(jpeg.begin(), jpeg.end(), out.begin() + jpegAt);
    return out;
}

std::vector<unsigned char> canonCrw(unsigned sharedRecords)
{
    std::vector<unsigned char> settings;
    // The size counts this number too: 64 numbers of two bytes make 128.
    append16(settings, 128);  // the array's size in bytes, then its numbers
    for (uint32_t k = 1; k < 64; ++k)
        append16(settings, k % 5);
    std::vector<HeapRecord> exifInformation = {{0x102d, settings}};
    if (sharedRecords > 0) {
        // This becomes record 1, after the settings at 0, and the records added by the loop point
        // to it with sameAs = 1. The data is stored once however many there are.
        exifInformation.push_back({0x102d, std::vector<unsigned char>(60000, 1)});
        for (unsigned k = 1; k < sharedRecords; ++k)
            exifInformation.push_back({0x102d, {}, 1});
    }
    const std::string makeModel("Canon\0Canon EOS D30\0", 21);
    const std::vector<HeapRecord> imageProperties = {
        {0x2807, crwHeap({{0x080a, std::vector<unsigned char>(makeModel.begin(), makeModel.end())}})},
        {0x300b, crwHeap(exifInformation)},
    };
    std::vector<unsigned char> out = {'I', 'I'};
    // The header's own length, which is where the root heap begins; the resize below pads the
    // header to it.
    append32(out, 26);
    out.insert(out.end(), {'H', 'E', 'A', 'P', 'C', 'C', 'D', 'R'});
    append32(out, 0x00010002);
    out.resize(26, 0);
    const std::vector<unsigned char> root = crwHeap({{0x300a, crwHeap(imageProperties)}});
    out.insert(out.end(), root.begin(), root.end());
    return out;
}

// The header selects the layout in jpegWithMakerNote: an empty one gives the Canon form, one
// starting with OLYMPUS or OM SYSTEM the Olympus form, and the others, the shorter OLYMP among
// them, a plain directory of three entries.
std::vector<MakerNoteHeader> makerNoteHeaders()
{
    // The length is passed explicitly because the headers contain zeros, at which a string built
    // from the bare literal would stop.
    const auto bytes = [](const char* b, size_t n) { return std::string(b, n); };
    return {
        {"Nikon, own TIFF header", "NIKON CORPORATION", bytes("Nikon\0\2\x10\0\0II*\0\x08\0\0\0", 18)},
        {"Nikon, older", "NIKON", bytes("Nikon\0\1\0", 8)},
        {"Olympus", "OLYMPUS IMAGING CORP.", bytes("OLYMPUS\0II\3\0", 12)},
        {"OM System", "OM Digital Solutions", bytes("OM SYSTEM\0\0\0II\4\0", 16)},
        {"Olympus, older", "OLYMPUS OPTICAL CO.,LTD", bytes("OLYMP\0\1\0", 8)},
        {"Fujifilm", "FUJIFILM", bytes("FUJIFILM\x0c\0\0\0", 12)},
        {"Panasonic", "Panasonic", bytes("Panasonic\0\0\0", 12)},
        {"Pentax", "PENTAX Corporation", bytes("AOC\0II", 6)},
        {"Pentax, DNG", "PENTAX", bytes("PENTAX \0II", 10)},
        {"Sony", "SONY", bytes("SONY DSC \0\0\0", 12)},
        {"Sigma", "SIGMA", bytes("SIGMA\0\0\0\1\0", 10)},
        {"Foveon", "SIGMA", bytes("FOVEON\0\0\1\0", 10)},
        {"Casio", "CASIO COMPUTER CO.,LTD.", bytes("QVC\0\0\0", 6)},
        {"Apple", "Apple", bytes("Apple iOS\0\0\1II", 14)},
        {"Leica", "LEICA", bytes("LEICA\0\0\0", 8)},
        {"Canon", "Canon", std::string()},
    };
}

std::vector<unsigned char> jpegWithMakerNote(std::vector<unsigned char> jpeg, const std::string& make,
                                             const std::string& header)
{
    // "Exif\0\0", then the TIFF structure: header, first directory (Make, EXIF pointer), EXIF directory
    // (the maker note), the make, the maker note: its header, its directory, the values.
    const bool olympus = header.compare(0, 7, "OLYMPUS") == 0 || header.compare(0, 9, "OM SYSTEM") == 0;
    const bool canon = header.empty();
    const std::string makeText = make + std::string(1, '\0');
    const size_t ifd0 = 8;
    const size_t exifAt = ifd0 + directoryBytes(2);
    const size_t makeAt = exifAt + directoryBytes(1);
    const size_t noteAt = (makeAt + makeText.size() + 1) & ~size_t(1);
    // Three plain entries, and one more for the Olympus sub-directory or the Canon array. The
    // note's size below adds that extra value: a two-entry directory or 49 numbers of two bytes.
    const size_t entries = 3 + (olympus || canon ? 1 : 0);
    const size_t directory = noteAt + header.size();
    const size_t valuesAt = directory + directoryBytes(entries);
    const size_t noteBytes = valuesAt - noteAt + (olympus ? directoryBytes(2) : canon ? 2 * 49 : 0);
    TiffWriter w;
    w.bytes.assign(noteAt + noteBytes, 0);
    w.text(0, std::string("II*\0", 4));
    w.put32(4, uint32_t(ifd0));
    w.directory(ifd0, 2);
    w.entry(ifd0, 0, 271, 2, uint32_t(makeText.size()), uint32_t(makeAt));
    w.entry(ifd0, 1, 0x8769, 4, 1, uint32_t(exifAt));
    w.text(makeAt, makeText);
    w.directory(exifAt, 1);
    w.entry(exifAt, 0, 0x927C, 7, uint32_t(noteBytes), uint32_t(noteAt));
    w.text(noteAt, header);
    w.directory(directory, entries);
    size_t e = 0;
    if (canon) {
        // Offsets count from the file's start.
        w.entry(directory, e++, 0x0001, 3, 49, uint32_t(valuesAt));
        // The array begins with its own size in bytes, 98, and the other 48 numbers follow.
        w.put16(valuesAt, 2 * 49);
        for (uint32_t k = 1; k < 49; ++k)
            w.put16(valuesAt + 2 * k, k % 4);
    }
    // The tags 2 to 4 fall between the Canon array's 1 and the Olympus 0x2010, so the order of
    // these blocks keeps the directory ascending.
    for (unsigned k = 0; k < 3; ++k)
        w.entry(directory, e++, uint16_t(0x0002 + k), 3, 1, k);
    if (olympus) {
        // Offsets count from the maker note's start: the equipment's camera type and serial number.
        w.entry(directory, e++, 0x2010, 13, 1, uint32_t(valuesAt - noteAt));
        w.directory(valuesAt, 2);
        // Both values are four bytes long, so they sit in the entries themselves and are not
        // offsets.
        w.entry(valuesAt, 0, 0x0100, 7, 4, 0x31303245);
        w.entry(valuesAt, 1, 0x0101, 2, 4, 0x00333231);
    }

    return jpegWithExifSegment(std::move(jpeg), w.bytes);
}

namespace {

// jpeg with an APP1 segment of name (its zero included) and body, right after its start.
std::vector<unsigned char> jpegWithApp1(std::vector<unsigned char> jpeg, const char* name, size_t nameBytes,
                                        const unsigned char* body, size_t bodyBytes)
{
    std::vector<unsigned char> segment = {0xFF, 0xE1, 0, 0};
    segment.insert(segment.end(), name, name + nameBytes);
    segment.insert(segment.end(), body, body + bodyBytes);
    // A JPEG segment's length includes its own two bytes but not the marker. It has 16 bits, so
    // name and body together may take at most 65533 bytes; a larger sum would be cut to its low
    // bits.
    const size_t length = segment.size() - 2;
    segment[2] = static_cast<unsigned char>(length >> 8);
    segment[3] = static_cast<unsigned char>(length);
    // jpeg must hold at least its two-byte start marker. The segment goes ahead of those already
    // there, so of two added in turn the later comes first.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

} // namespace

std::vector<unsigned char> jpegWithExifSegment(std::vector<unsigned char> jpeg, const std::vector<unsigned char>& tiff)
{
    static const char kExif[] = "Exif\0";  // and the string's own zero
    return jpegWithApp1(std::move(jpeg), kExif, sizeof kExif, tiff.data(), tiff.size());
}

std::vector<unsigned char> jpegWithXmpSegment(std::vector<unsigned char> jpeg, const std::string& packet)
{
    // sizeof counts the closing zero, which belongs to the name that marks an XMP segment.
    static const char kXmp[] = "http://ns.adobe.com/xap/1.0/";
    return jpegWithApp1(std::move(jpeg), kXmp, sizeof kXmp, reinterpret_cast<const unsigned char*>(packet.data()),
                        packet.size());
}

} // namespace zyxsamplegen
