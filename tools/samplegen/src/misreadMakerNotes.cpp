#include "zyxsamplegen/misreadMakerNotes.h"
#include "tiffWriter.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>

namespace zyxsamplegen {

namespace {

constexpr uint32_t kSide = 64;

// Writes a maker note of noteBytes at noteAt into the file.
using NoteWriter = std::function<void(TiffWriter&, size_t noteAt)>;

// A 64 x 64 RGB TIFF in one strip in that byte order, with Make, Model, the date, a maker note (or the
// DNG private data) of noteBytes that note writes, and texts of these sizes after it (the user comment,
// then the picture's identifier, the owner's name, the body's serial number, the lens model).
std::vector<unsigned char> tiffWithNote(bool big, const std::string& make, const std::string& model, size_t noteBytes,
                                        bool asDngPrivateData, const NoteWriter& note,
                                        const std::vector<uint32_t>& texts = {})
{
    static const uint16_t kTextTags[] = {0x9286, 0xA420, 0xA430, 0xA431, 0xA434};
    const size_t textCount = std::min(texts.size(), sizeof kTextTags / sizeof kTextTags[0]);
    size_t textBytes = 0;
    for (size_t k = 0; k < textCount; ++k)
        textBytes += texts[k];
    const std::string makeText = make + std::string(1, '\0');
    const std::string modelText = model + std::string(1, '\0');
    const uint32_t stripBytes = kSide * kSide * 3;
    const size_t ifd0Entries = 12 + (asDngPrivateData ? 1 : 0);
    const size_t ifd0 = 8;
    const size_t bitsAt = ifd0 + directoryBytes(ifd0Entries);
    const size_t makeAt = bitsAt + 6;
    const size_t modelAt = makeAt + makeText.size();
    const size_t exifAt = (modelAt + modelText.size() + 1) & ~size_t(1);
    const size_t exifEntries = (asDngPrivateData ? 1 : 2) + textCount;
    const size_t dateAt = exifAt + directoryBytes(exifEntries);
    const size_t noteAt = (dateAt + sizeof kExifDate + 3) & ~size_t(3);
    const size_t textsAt = noteAt + noteBytes;
    const size_t stripAt = textsAt + textBytes;
    TiffWriter w;
    w.bytes.assign(stripAt + stripBytes, 0);
    w.text(0, big ? std::string("MM\0*", 4) : std::string("II*\0", 4));
    w.put32(4, uint32_t(ifd0), big);
    w.put16(ifd0, uint32_t(ifd0Entries), big);
    size_t i = 0;
    w.entry(ifd0, i++, 256, 4, 1, kSide, big);
    w.entry(ifd0, i++, 257, 4, 1, kSide, big);
    w.entry(ifd0, i++, 258, 3, 3, uint32_t(bitsAt), big);
    w.entry(ifd0, i++, 259, 3, 1, 0, big);
    w.put16(ifd0 + 2 + 12 * (i - 1) + 8, 1, big);  // SHORTs sit at the entry's start
    w.entry(ifd0, i++, 262, 3, 1, 0, big);
    w.put16(ifd0 + 2 + 12 * (i - 1) + 8, 2, big);
    w.entry(ifd0, i++, 271, 2, uint32_t(makeText.size()), uint32_t(makeAt), big);
    w.entry(ifd0, i++, 272, 2, uint32_t(modelText.size()), uint32_t(modelAt), big);
    w.entry(ifd0, i++, 273, 4, 1, uint32_t(stripAt), big);
    w.entry(ifd0, i++, 277, 3, 1, 0, big);
    w.put16(ifd0 + 2 + 12 * (i - 1) + 8, 3, big);
    w.entry(ifd0, i++, 278, 4, 1, kSide, big);
    w.entry(ifd0, i++, 279, 4, 1, stripBytes, big);
    w.entry(ifd0, i++, 0x8769, 4, 1, uint32_t(exifAt), big);
    if (asDngPrivateData)
        w.entry(ifd0, i++, 0xC634, 1, uint32_t(noteBytes), uint32_t(noteAt), big);
    for (size_t k = 0; k < 3; ++k)
        w.put16(bitsAt + 2 * k, 8, big);
    w.text(makeAt, makeText);
    w.text(modelAt, modelText);
    w.put16(exifAt, uint32_t(exifEntries), big);
    w.entry(exifAt, 0, 0x9003, 2, sizeof kExifDate, uint32_t(dateAt), big);
    if (!asDngPrivateData)
        w.entry(exifAt, 1, 0x927C, 7, uint32_t(noteBytes), uint32_t(noteAt), big);
    for (size_t k = 0, at = textsAt; k < textCount; at += texts[k++]) {
        // The user comment says its code first; the others are ASCII, ending in a zero.
        w.entry(exifAt, exifEntries - textCount + k, kTextTags[k], k == 0 ? 7 : 2, texts[k], uint32_t(at), big);
        for (uint32_t i = 0; i + 1 < texts[k]; ++i)
            w.bytes[at + i] = static_cast<unsigned char>('a' + (i + k) % 26);
        if (k == 0)
            w.text(at, std::string("ASCII\0\0\0", 8));
    }
    w.text(dateAt, std::string(kExifDate, sizeof kExifDate));
    note(w, noteAt);
    for (uint32_t k = 0; k < stripBytes; ++k)
        w.bytes[stripAt + k] = static_cast<unsigned char>((k / 3) * 7 + k % 3 * 60);
    return w.bytes;
}

constexpr uint32_t kTwinShared = 8;
constexpr unsigned kSharingEntries = 256;  // the most a directory may hold for the reader
constexpr uint16_t kFirstSharingTag = 0xC100;

// A maker note that is header, then a directory at directoryAt (from the note's start) read in readOrder
// of 256 entries, all on the same shared bytes at the note's end; their offsets count from base (the
// file's start, or the note's plus baseFromNote).
std::vector<unsigned char> sharingNote(bool fileBig, const std::string& make, const std::string& header,
                                       bool readBig, bool baseIsNote, size_t baseFromNote, uint32_t shared,
                                       bool asDngPrivateData = false)
{
    const size_t directoryAt = header.size();
    const size_t sharedAt = directoryAt + directoryBytes(kSharingEntries);
    const size_t noteBytes = sharedAt + shared;
    return tiffWithNote(fileBig, make, "X", noteBytes, asDngPrivateData, [&](TiffWriter& w, size_t noteAt) {
        w.text(noteAt, header);
        const size_t directory = noteAt + directoryAt;
        const uint64_t base = baseIsNote ? noteAt + baseFromNote : 0;
        w.put16(directory, kSharingEntries, readBig);
        for (unsigned k = 0; k < kSharingEntries; ++k)
            w.entry(directory, k, uint16_t(kFirstSharingTag + k), 7, shared, uint32_t(noteAt + sharedAt - base), readBig);
        for (uint32_t k = 0; k < shared; ++k)
            w.bytes[noteAt + sharedAt + k] = static_cast<unsigned char>(k * 13);
    });
}

// A maker note that is header, then a directory of one entry: an array tag of arrayBytes, starting with
// prefix; offsets from base as above. Little-endian throughout.
std::vector<unsigned char> arrayNote(const std::string& make, const std::string& model, const std::string& header,
                                     uint16_t tag, uint32_t arrayBytes, const std::string& prefix, bool baseIsNote,
                                     size_t baseFromNote)
{
    const size_t directoryAt = header.size();
    const size_t arrayAt = directoryAt + directoryBytes(1);
    return tiffWithNote(false, make, model, arrayAt + arrayBytes, false, [&](TiffWriter& w, size_t noteAt) {
        w.text(noteAt, header);
        const uint64_t base = baseIsNote ? noteAt + baseFromNote : 0;
        w.put16(noteAt + directoryAt, 1, false);
        w.entry(noteAt + directoryAt, 0, tag, 7, arrayBytes, uint32_t(noteAt + arrayAt - base), false);
        for (uint32_t k = 0; k < arrayBytes; ++k)
            w.bytes[noteAt + arrayAt + k] = static_cast<unsigned char>(k * 7);
        w.text(noteAt + arrayAt, prefix);
    });
}

std::string bytes(const char* b, size_t n)
{
    return std::string(b, n);
}

} // namespace

std::vector<MisreadMakerNoteCase> misreadMakerNotes()
{
    return {
        {"Casio type 2 in a little-endian file", MisreadMakerNote::CasioType2InLittleEndianFile},
        {"Olympus type 2 saying II in a big-endian file", MisreadMakerNote::Olympus2SaysIIInBigEndianFile},
        {"OM System saying II in a big-endian file", MisreadMakerNote::OmSystemSaysIIInBigEndianFile},
        {"Pentax DNG private data saying MM in a little-endian file", MisreadMakerNote::PentaxDngSaysMMInLittleEndianFile},
        {"Pentax AOC saying MM in a little-endian file", MisreadMakerNote::PentaxAocSaysMMInLittleEndianFile},
        {"Nikon type 3 behind the older type's header", MisreadMakerNote::NikonType3BehindOlderHeader},
        {"Samsung preview directory (0x0035)", MisreadMakerNote::SamsungPreviewDirectory},
        {"Sony NEX-6 array 0x2010", MisreadMakerNote::SonyArray2010},
        {"Nikon lens data 0x0098 of version 0100", MisreadMakerNote::NikonLensData0100},
        {"Sony array 0x9402", MisreadMakerNote::SonyArray9402},
    };
}

std::string misreadMake(MisreadMakerNote kind)
{
    switch (kind) {
    case MisreadMakerNote::CasioType2InLittleEndianFile: return "CASIO COMPUTER CO.,LTD.";
    case MisreadMakerNote::Olympus2SaysIIInBigEndianFile: return "OLYMPUS IMAGING CORP.";
    case MisreadMakerNote::OmSystemSaysIIInBigEndianFile: return "OM Digital Solutions";
    case MisreadMakerNote::PentaxDngSaysMMInLittleEndianFile: return "PENTAX";
    case MisreadMakerNote::PentaxAocSaysMMInLittleEndianFile: return "PENTAX Corporation";
    case MisreadMakerNote::NikonType3BehindOlderHeader:
    case MisreadMakerNote::NikonLensData0100: return "NIKON CORPORATION";
    case MisreadMakerNote::SamsungPreviewDirectory: return "SAMSUNG";
    case MisreadMakerNote::SonyArray2010:
    case MisreadMakerNote::SonyArray9402: return "SONY";
    }
    return std::string();
}

std::vector<unsigned char> tiffWithMisreadMakerNote(MisreadMakerNote kind, bool hostile, uint32_t hostileBytes)
{
    const uint32_t shared = hostile ? hostileBytes : kTwinShared;
    const std::string make = misreadMake(kind);
    switch (kind) {
    case MisreadMakerNote::CasioType2InLittleEndianFile:
        return sharingNote(false, make, bytes("QVC\0\0\0", 6), true, false, 0, shared);
    case MisreadMakerNote::Olympus2SaysIIInBigEndianFile:
        return sharingNote(true, make, bytes("OLYMPUS\0II\3\0", 12), true, true, 0, shared);
    case MisreadMakerNote::OmSystemSaysIIInBigEndianFile:
        return sharingNote(true, make, bytes("OM SYSTEM\0\0\0II\4\0", 16), true, true, 0, shared);
    case MisreadMakerNote::PentaxDngSaysMMInLittleEndianFile:
        return sharingNote(false, make, bytes("PENTAX \0MM", 10), false, true, 0, shared, true);
    case MisreadMakerNote::PentaxAocSaysMMInLittleEndianFile:
        return sharingNote(false, make, bytes("AOC\0MM", 6), false, false, 0, shared);
    case MisreadMakerNote::NikonType3BehindOlderHeader:
        // Its own big-endian TIFF header at 10, the directory right after it; offsets from that header.
        return sharingNote(false, make, bytes("Nikon\0\1\0\0\0MM\0*\0\0\0\x08", 18), true, true, 10, shared);
    case MisreadMakerNote::SamsungPreviewDirectory: {
        // A directory of one entry pointing at the sharing directory; offsets from the note's start.
        const size_t sharingAt = directoryBytes(1);
        const size_t sharedAt = sharingAt + directoryBytes(kSharingEntries);
        return tiffWithNote(false, make, "NX100", sharedAt + shared, false, [&](TiffWriter& w, size_t noteAt) {
            w.put16(noteAt, 1, false);
            w.entry(noteAt, 0, 0x0035, 4, 1, uint32_t(sharingAt), false);
            w.put16(noteAt + sharingAt, kSharingEntries, false);
            for (unsigned k = 0; k < kSharingEntries; ++k)
                w.entry(noteAt + sharingAt, k, uint16_t(kFirstSharingTag + k), 7, shared, uint32_t(sharedAt), false);
        });
    }
    case MisreadMakerNote::SonyArray2010:
        return arrayNote(make, "NEX-6", std::string(), 0x2010, hostile ? hostileBytes : 64, std::string(), false, 0);
    case MisreadMakerNote::NikonLensData0100:
        return arrayNote(make, "NIKON D70", bytes("Nikon\0\2\x10\0\0II*\0\x08\0\0\0", 18), 0x0098,
                         hostile ? hostileBytes : 64, "0100", true, 10);
    case MisreadMakerNote::SonyArray9402:
        return arrayNote(make, "ILCE-7M3", std::string(), 0x9402, hostile ? 30000 : 64, std::string(), false, 0);
    }
    return {};
}

std::vector<unsigned char> tiffWithMakerNoteHeader(bool bigEndian, const std::string& make, const std::string& header)
{
    const size_t noteBytes = header.size() + directoryBytes(3);
    return tiffWithNote(bigEndian, make, "X", noteBytes, false, [&](TiffWriter& w, size_t noteAt) {
        w.text(noteAt, header);
        const size_t directory = noteAt + header.size();
        w.put16(directory, 3, bigEndian);
        for (unsigned k = 0; k < 3; ++k)
            w.entry(directory, k, uint16_t(0x0002 + k), 3, 1, k << (bigEndian ? 16 : 0), bigEndian);
    });
}

std::vector<unsigned char> tiffWithLargeExif(uint32_t makerNoteBytes, const std::vector<uint32_t>& textBytes)
{
    // A Canon maker note of one entry (0x0083, bytes), its offset counting from the file's start.
    const size_t valueAt = directoryBytes(1);
    return tiffWithNote(false, "Canon", "Canon EOS 5D", makerNoteBytes, false, [&](TiffWriter& w, size_t noteAt) {
        w.put16(noteAt, 1, false);
        w.entry(noteAt, 0, 0x0083, 7, uint32_t(makerNoteBytes - valueAt), uint32_t(noteAt + valueAt), false);
        for (size_t k = valueAt; k < makerNoteBytes; ++k)
            w.bytes[noteAt + k] = static_cast<unsigned char>(k * 5);
    }, textBytes);
}

} // namespace zyxsamplegen

namespace zyxsamplegen {

std::vector<unsigned char> tiffWithSubDirectoryList(bool hostile, uint32_t hostileBytes, unsigned pointers,
                                                    const std::vector<uint16_t>& followedTags, bool asDngPrivateData)
{
    // A Samsung maker note (a bare directory, offsets from the note's start): its preview entry (0x0035)
    // points at several small directories; each holds the other makers' sub-directory tags, all pointing
    // at one directory of 256 entries on the same shared bytes.
    const uint32_t shared = hostile ? hostileBytes : kTwinShared;
    const size_t listAt = directoryBytes(1);
    const size_t pointersAt = listAt;  // the note's list of directory offsets
    const size_t firstSmall = pointersAt + 4 * pointers;
    const size_t smallBytes = directoryBytes(followedTags.size());
    const size_t sharingAt = firstSmall + pointers * smallBytes;
    const size_t sharedAt = sharingAt + directoryBytes(kSharingEntries);
    return tiffWithNote(false, "SAMSUNG", "NX100", sharedAt + shared, asDngPrivateData, [&](TiffWriter& w, size_t noteAt) {
        w.put16(noteAt, 1, false);
        w.entry(noteAt, 0, 0x0035, 13, pointers, uint32_t(pointersAt), false);
        for (unsigned p = 0; p < pointers; ++p) {
            const size_t small = firstSmall + p * smallBytes;
            w.put32(noteAt + pointersAt + 4 * p, uint32_t(small), false);
            w.put16(noteAt + small, uint32_t(followedTags.size()), false);
            for (size_t k = 0; k < followedTags.size(); ++k)
                w.entry(noteAt + small, k, followedTags[k], 13, 1, uint32_t(sharingAt), false);
        }
        w.put16(noteAt + sharingAt, kSharingEntries, false);
        for (unsigned k = 0; k < kSharingEntries; ++k)
            w.entry(noteAt + sharingAt, k, uint16_t(kFirstSharingTag + k), 7, shared, uint32_t(sharedAt), false);
        for (uint32_t k = 0; k < shared; ++k)
            w.bytes[noteAt + sharedAt + k] = static_cast<unsigned char>(k * 13);
    });
}

} // namespace zyxsamplegen

namespace zyxsamplegen {

std::vector<unsigned char> tiffWithMakerNotePreview(bool hostile, uint32_t hostileBytes)
{
    // A Samsung maker note whose preview directory (0x0035) says where its preview image is (0x0201,
    // 0x0202), and an entry of the note holding the same bytes as its value.
    const uint32_t preview = hostile ? hostileBytes : 64;
    const size_t previewDirectoryAt = directoryBytes(2);
    const size_t previewAt = previewDirectoryAt + directoryBytes(2);
    return tiffWithNote(false, "SAMSUNG", "NX100", previewAt + preview, false, [&](TiffWriter& w, size_t noteAt) {
        w.put16(noteAt, 2, false);
        w.entry(noteAt, 0, 0x0035, 13, 1, uint32_t(previewDirectoryAt), false);
        w.entry(noteAt, 1, kFirstSharingTag, 7, preview, uint32_t(previewAt), false);
        w.put16(noteAt + previewDirectoryAt, 2, false);
        w.entry(noteAt + previewDirectoryAt, 0, 0x0201, 4, 1, uint32_t(previewAt), false);
        w.entry(noteAt + previewDirectoryAt, 1, 0x0202, 4, 1, preview, false);
        w.bytes[noteAt + previewAt] = 0xFF;
        w.bytes[noteAt + previewAt + 1] = 0xD8;
        for (uint32_t k = 2; k < preview; ++k)
            w.bytes[noteAt + previewAt + k] = static_cast<unsigned char>(k * 11);
    });
}

} // namespace zyxsamplegen
