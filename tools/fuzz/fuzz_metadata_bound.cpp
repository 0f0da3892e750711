// Fuzz target: whatever the bytes, what the metadata library holds of a picture once the framework has
// read it stays within the ceiling of one reading (MetadataCheck.h): 64 MB and four times the picture's
// bytes. The bytes are loaded from memory at the info level as the program loads a file: through the
// walkers, the checking program's reading under its limits, then the library in this process. Everything
// the library holds counts: EXIF entries and their values, data areas (maker notes' previews), IPTC data
// sets, XMP properties and the packet kept as it stands, the colour profile, and the copies the library
// makes of a profile in chunks. A load that holds more, or takes longer than libFuzzer's -timeout, traps.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <exiv2/exiv2.hpp>

#include "ExifImpl.h"
#include "MetadataCheck.h"
#include "MetadataHoldings.h"
#include "ZyxFramework/ZyxFramework.h"
#include "quietFramework.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quietFrameworkLog();
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadImageFromMemory(data, size, 0, options, &status);
    if (!image)
        return 0;
    const Zyx::Exif::Impl& d = image->GetExif()->GetImpl();
    Zyx::detail::MetadataHoldings held = Zyx::detail::CountHoldings(
        d.exif, d.iptc, d.xmpProperties.size(), d.xmpPacket.size(),
        d.icc ? d.icc->GetByteCount() : 0);
    // The profile's copies are made while the library reads it: counted from the bytes as it reads them.
    if (d.icc) {
        try {
            // This fuzzing process's own reading of the bytes, as the checking program's reader makes it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            std::unique_ptr<Exiv2::Image> bytes(Exiv2::ImageFactory::open(data, long(size)).release());
#pragma GCC diagnostic pop
            if (bytes) {
                const Zyx::detail::MetadataHoldings chunks = Zyx::detail::CountHoldings(*bytes);
                held.iccChunks = chunks.iccChunks;
                held.iccCopiedBytes = chunks.iccCopiedBytes;
            }
        } catch (const std::exception&) {
        }
    }
    image->Release();
    const uint64_t ceiling =
        Zyx::detail::kMetadataCheckBaseBytes + Zyx::detail::kMetadataCheckBytesFactor * uint64_t(size);
    if (held.heldBytes() + held.iccCopiedBytes > ceiling) {
        std::fprintf(stderr, "the library holds %s from %zu bytes\n", held.text().c_str(), size);
        __builtin_trap();
    }
    return 0;
}
