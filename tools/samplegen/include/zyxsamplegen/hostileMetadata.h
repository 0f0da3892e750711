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
    // An XMP packet in the first directory (tag 700); empty: none.
    std::string xmp;
    // The first directory starts with an entry of a type no TIFF reader knows, and names a description
    // whose text lies after the pixels, at the file's end: a reader that warns about the first reads the
    // second after it.
    bool unknownTypeThenDescriptionAtEnd = false;
};

// An uncompressed RGB TIFF in one strip, made by "Zyx" (Make; "Canon" with a maker note), taken at 2024:01:02 03:04:05 (the EXIF
// directory's DateTimeOriginal), with the metadata of layout.
std::vector<unsigned char> tiffWithMetadata(const TiffMetadataLayout& layout);

// jpeg with an EXIF segment of 64 KB: Make "Zyx", DateTimeOriginal as above and sharedEntries EXIF entries
// (UNDEFINED) that each point at the segment's last 60,000 bytes.
std::vector<unsigned char> jpegWithSharedExifEntries(std::vector<unsigned char> jpeg, unsigned sharedEntries);

// An XMP packet with xmp:Rating 3 and count further properties my:p0 ... in one description.
std::string xmpWithProperties(unsigned count);

} // namespace zyxsamplegen
