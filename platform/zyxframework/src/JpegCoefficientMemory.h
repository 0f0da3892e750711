#pragma once
// The whole-picture coefficient arrays libjpeg keeps for a progressive (or multi-scan) file: 72 MB for a
// 24-megapixel picture, which libjpeg's own memory manager takes in ordinary pages and zero-fills, so
// that their first touch costs as much as the rest of the decode. Installed on a decompressor, they come
// from the pixel memory instead (huge pages, zero-filled by the system); everything else stays with
// libjpeg's manager.

#include <cstdint>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

namespace Zyx {
namespace detail {

struct JpegCoefficientArray;

struct JpegCoefficientMemory {
    static constexpr int kMaxArrays = MAX_COMPONENTS;
    JpegCoefficientArray* arrays = nullptr;  // in libjpeg's image pool
    int count = 0;
    std::shared_ptr<uint8_t> blocks[kMaxArrays];
    bool outOfMemory = false;
    void (*libjpegRealize)(j_common_ptr) = nullptr;
};

// After jpeg_create_decompress, before jpeg_start_decompress, for one image; memory has to live until cinfo
// is destroyed. Takes cinfo's client_data.
void InstallJpegCoefficientMemory(j_decompress_ptr cinfo, JpegCoefficientMemory* memory);

} // namespace detail
} // namespace Zyx
