// Fuzz target: what the metadata library holds of a picture's EXIF stays within the bound the EXIF walker
// promises, whichever way the library reads the maker notes. The bytes are loaded from memory at the info
// level, through the walker's verdict and then the library, as the program loads a file; the load fails
// (traps) when the library holds more entries than the walker's bounds allow (the directories' and maker
// notes' entries and one for each number of the split arrays) or more bytes of values than twice the
// picture's (the values of its directories, and those of its maker notes within the notes' own bytes).

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <exiv2/exiv2.hpp>

#include "ExifImpl.h"
#include "TiffDirectoryBounds.h"
#include "ZyxFramework/ZyxFramework.h"
#include "quietFramework.h"

namespace {

// Entries the library adds of its own: a maker note's offset and byte order, and the like.
constexpr uint64_t kOwnEntries = 64;
constexpr uint64_t kMostEntries = Zyx::detail::kMaxExifEntries + Zyx::detail::kMaxMakerNoteArrayItems + kOwnEntries;

} // namespace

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
    uint64_t entries = 0, bytes = 0;
    for (const Exiv2::Exifdatum& d : image->GetExif()->GetImpl().exif) {
        ++entries;
        bytes += uint64_t(d.size());
    }
    image->Release();
    if (entries > kMostEntries || bytes > 2 * uint64_t(size) + 4096) {
        std::fprintf(stderr, "the library holds %llu entries, %llu bytes of values from %zu bytes\n",
                     static_cast<unsigned long long>(entries), static_cast<unsigned long long>(bytes), size);
        __builtin_trap();
    }
    return 0;
}
