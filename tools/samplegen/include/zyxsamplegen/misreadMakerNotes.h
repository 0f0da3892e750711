#pragma once
// Maker notes a metadata reader reads otherwise than their header or the file's byte order suggests, and
// arrays it splits into one entry per byte: each as a 64 x 64 TIFF, hostile (every entry on the same
// 1 MiB, or an array of 1 MiB) or as its honest twin (the same layout with small values).

#include <cstdint>
#include <string>
#include <vector>

namespace zyxsamplegen {

enum class MisreadMakerNote {
    CasioType2InLittleEndianFile,     // "QVC" header: always read big-endian
    Olympus2SaysIIInBigEndianFile,    // "OLYMPUS\0II": read in the file's order
    OmSystemSaysIIInBigEndianFile,    // "OM SYSTEM\0\0\0II": the same
    PentaxDngSaysMMInLittleEndianFile,  // "PENTAX \0MM" as the DNG private data: the same
    PentaxAocSaysMMInLittleEndianFile,  // "AOC\0MM": the same
    NikonType3BehindOlderHeader,      // "Nikon\0\1" followed by a TIFF header of its own: read as the newer
    SamsungPreviewDirectory,          // tag 0x0035: a directory of its own
    SonyArray2010,                    // tag 0x2010 of a NEX-6: one entry per byte
    NikonLensData0100,                // tag 0x0098 of version "0100": one entry per byte
    SonyArray9402,                    // tag 0x9402: one entry per byte (30,000 bytes: 30,000 entries)
};

struct MisreadMakerNoteCase {
    const char* name;
    MisreadMakerNote kind;
};
std::vector<MisreadMakerNoteCase> misreadMakerNotes();

// The TIFF of kind: hostile (its shared bytes or its array hostileBytes long; the 0x9402 array always
// 30,000), or its honest twin. Taken at 2024:01:02 03:04:05 by misreadMake(kind).
std::vector<unsigned char> tiffWithMisreadMakerNote(MisreadMakerNote kind, bool hostile, uint32_t hostileBytes = 1u << 20);
std::string misreadMake(MisreadMakerNote kind);

// A 64 x 64 TIFF in that byte order made by make, whose maker note is header followed by a directory of
// three numbers in the same order (a reader's seed for each make).
std::vector<unsigned char> tiffWithMakerNoteHeader(bool bigEndian, const std::string& make, const std::string& header);

// A 64 x 64 TIFF made by "Canon" whose EXIF may be too large for a JPEG's segment: a maker note of
// makerNoteBytes (one entry) and up to five texts of textBytes each: the user comment, the picture's
// identifier, the owner's name, the body's serial number and the lens model.
std::vector<unsigned char> tiffWithLargeExif(uint32_t makerNoteBytes, const std::vector<uint32_t>& textBytes);

// A 64 x 64 TIFF made by "SAMSUNG" whose maker note's preview entry (0x0035) lists pointers directories,
// each holding followedTags as sub-directory entries that all point at one directory of 256 entries on
// the same bytes: hostileBytes of them, or a few for the honest twin. With asDngPrivateData the note is
// the first directory's DNG private data (0xC634) instead of the EXIF directory's maker note.
std::vector<unsigned char> tiffWithSubDirectoryList(bool hostile, uint32_t hostileBytes = 1u << 20,
                                                    unsigned pointers = 4,
                                                    const std::vector<uint16_t>& followedTags = {0xB028},
                                                    bool asDngPrivateData = false);

// A 64 x 64 TIFF made by "SAMSUNG" whose maker note's preview directory locates a preview image
// (0x0201, 0x0202) of hostileBytes (64 for the honest twin), and an entry of the note holds the same bytes.
std::vector<unsigned char> tiffWithMakerNotePreview(bool hostile, uint32_t hostileBytes = 4u << 20);

} // namespace zyxsamplegen
