#pragma once
// What the metadata library holds of a picture once it has read it: counted the same way by the checking
// program that reads outside metadata first, by the fuzz target and by the tests.

#include <cstdint>
#include <string>

#include <exiv2/exiv2.hpp>

namespace Zyx {
namespace detail {

struct MetadataHoldings {
    uint64_t exifEntries = 0;
    uint64_t exifValueBytes = 0;
    uint64_t dataAreaBytes = 0;  // preview images and the like the library keeps beside an entry's value
    uint64_t iptcDataSets = 0;
    uint64_t iptcValueBytes = 0;
    uint64_t xmpProperties = 0;
    uint64_t xmpPacketBytes = 0;
    uint64_t iccProfileBytes = 0;
    // A JPEG's colour profile in chunks: the library copies the profile so far for each chunk it adds.
    uint64_t iccChunks = 0;
    uint64_t iccCopiedBytes = 0;

    // The memory all of it takes, roughly: each entry, data set and property costs a few hundred bytes
    // of the library's own besides its value.
    uint64_t heldBytes() const;
    // One line for the log and for the checking program's report.
    std::string text() const;
    // Reads text(); false when line is not one.
    static bool fromText(const std::string& line, MetadataHoldings* out);
};

// image: metadata read (readMetadata); its bytes are those of its own io.
MetadataHoldings CountHoldings(Exiv2::Image& image);
// What the framework keeps of it (Exif::Impl): the XMP as its properties' count and its packet's bytes, the
// colour profile's bytes given apart.
MetadataHoldings CountHoldings(const Exiv2::ExifData& exif, const Exiv2::IptcData& iptc, uint64_t xmpProperties,
                               uint64_t xmpPacketBytes, uint64_t iccProfileBytes);

} // namespace detail
} // namespace Zyx
