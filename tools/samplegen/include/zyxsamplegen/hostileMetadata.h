#pragma once
// Pictures whose metadata costs a reader that trusts it far more than its own bytes: EXIF entries that
// all point at the same bytes, XMP of many properties. Each has an honest twin (no shared entries).

#include <string>
#include <vector>

namespace zyxsamplegen {

// Tags of the entries that share bytes, from this one up.
constexpr unsigned kSharedEntryFirstTag = 0xC100;

struct TiffMetadataLayout {
    unsigned width = 64;
    unsigned height = 64;
    // EXIF entries (UNDEFINED) that each point at the whole strip of pixels.
    unsigned sharedEntries = 0;
    // A maker note of 64 KB whose entries (UNDEFINED) each point at the whole maker note; the camera is
    // then a Canon, whose maker notes metadata readers parse.
    unsigned makerNoteSharedEntries = 0;
    // An Olympus maker note (its header "OLYMPUS\0II") whose two sub-directories (equipment 0x2010,
    // camera settings 0x2020) hold this many entries each (UNDEFINED), all pointing at the same 1 MiB at
    // the maker note's end; the camera is then an Olympus.
    unsigned olympusSubDirectoryEntries = 0;
    // A Canon maker note of this many bytes holding one entry: its camera settings (0x0001) as one SHORT
    // array as large as the maker note.
    unsigned canonArrayBytes = 0;
    // The maker note above (either kind) is the DNG private data (tag 0xC634 of the first directory)
    // instead of the EXIF directory's maker note.
    bool makerNoteAsDngPrivateData = false;
    // An XMP packet in the first directory (tag 700); empty: none.
    std::string xmp;
    // The first directory starts with an entry of a type no TIFF reader knows, and names a description
    // whose text lies after the pixels, at the file's end: a reader that warns about the first reads the
    // second after it.
    bool unknownTypeThenDescriptionAtEnd = false;
};

// An uncompressed RGB TIFF in one strip, made by tiffMake(layout), taken at 2024:01:02 03:04:05 (the EXIF
// directory's DateTimeOriginal), with the metadata of layout.
std::vector<unsigned char> tiffWithMetadata(const TiffMetadataLayout& layout);

// "Zyx"; "Canon" or "OLYMPUS IMAGING CORP." with a maker note of theirs.
std::string tiffMake(const TiffMetadataLayout& layout);

// RAW containers whose metadata is a TIFF structure or a JPEG inside them: a Minolta file whose TIFF
// block is tiff, a Fujifilm file whose JPEG is jpeg (each with some bytes of raw data after it), a Canon
// CRW made by "Canon" with a camera-settings record of 64 numbers, and sharedRecords camera-settings
// records more that all point at the same 60,000 bytes.
std::vector<unsigned char> minoltaRawWithTiff(const std::vector<unsigned char>& tiff);
std::vector<unsigned char> fujifilmRawWithJpeg(const std::vector<unsigned char>& jpeg);
std::vector<unsigned char> canonCrw(unsigned sharedRecords);

// What cameras of each make write before their maker note's directory (the makers whose maker notes
// metadata readers tell by such a header, and Canon's, which has none).
struct MakerNoteHeader {
    const char* name;
    std::string make;
    std::string header;
};
std::vector<MakerNoteHeader> makerNoteHeaders();

// jpeg with an EXIF segment made by make whose maker note is header (what a camera of that make writes
// before its directory: its name, byte order, offsets) and a little-endian directory after it, shaped as
// that make's: three numbers, and after an Olympus header ("OLYMPUS", "OM SYSTEM") the equipment
// sub-directory (0x2010), after none (Canon's) the camera settings as an array of 49 numbers (0x0001).
std::vector<unsigned char> jpegWithMakerNote(std::vector<unsigned char> jpeg, const std::string& make,
                                             const std::string& header);

// jpeg with an EXIF segment holding tiff (at most 65,525 bytes), right after its start.
std::vector<unsigned char> jpegWithExifSegment(std::vector<unsigned char> jpeg, const std::vector<unsigned char>& tiff);
// jpeg with an XMP segment holding packet (at most 65,504 bytes), right after its start.
std::vector<unsigned char> jpegWithXmpSegment(std::vector<unsigned char> jpeg, const std::string& packet);

// jpeg with an EXIF segment of 64 KB: Make "Zyx", DateTimeOriginal as above and sharedEntries EXIF entries
// (UNDEFINED) that each point at the segment's last 60,000 bytes.
std::vector<unsigned char> jpegWithSharedExifEntries(std::vector<unsigned char> jpeg, unsigned sharedEntries);

// An XMP packet with xmp:Rating 3 and count further properties my:p0 ... in one description, each of
// valueLength characters.
std::string xmpWithProperties(unsigned count, unsigned valueLength = 1);

// An honest XMP packet as image editors leave it: xmp:Rating 3, a title, and photoshop:DocumentAncestors
// of that many document identifiers (60 bytes each as written).
std::string xmpWithDocumentAncestors(unsigned count);

// An XMP packet with xmp:Rating 3 and a field nested depth deep (each a struct, rdf:parseType
// "Resource"), each named by nameLength characters, the innermost holding a value: few properties and
// bytes, but a reader that names each node by its whole path makes keys of up to depth times nameLength.
std::string xmpWithDeepFields(unsigned depth, unsigned nameLength);

// An XMP packet with xmp:Rating 3 that declares count namespaces of its own, n0 ... (the same prefixes in
// every batch, each batch's URIs its own), each on the one property it holds.
std::string xmpWithNamespaces(unsigned count, unsigned batch);

} // namespace zyxsamplegen
