#pragma once
// The whole-picture coefficient arrays libjpeg keeps for a progressive (or multi-scan) file: 72 MB for a
// 24-megapixel picture of subsampled colour, twice that without subsampling. libjpeg's own memory manager
// takes them in ordinary pages and zero-fills them, so that their first touch costs as much as the rest
// of the decode, and holds them whole until the decompressor goes. Installed on a decompressor, they come
// from the pixel memory instead (huge pages, zero-filled by the system), and
// - once every scan is in (a decode that is not in buffered-image mode), the rows the output has gone
//   past are given back as it goes: the pixels then take the place of the coefficients, and the decode
//   costs the larger of the two instead of their sum;
// - of a component whose output takes its DC coefficients alone, each block keeps just its DC
//   coefficient and which of its AC coefficients are not zero (10 bytes instead of 128), all that
//   libjpeg's refinement of them reads to follow the data; the rows libjpeg asks for are shown as whole
//   blocks, to the output with their AC coefficients zero.
// Everything else stays with libjpeg's manager.

#include <cstdint>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

namespace Zyx {
namespace detail {

struct JpegCoefficientArray;

struct JpegCoefficientMemory {
    static constexpr int kMaxArrays = MAX_COMPONENTS;
    // Set before jpeg_start_decompress. dcOnly, by component (libjpeg asks for the arrays in their order):
    // the output reads nothing of its blocks but their DC coefficients.
    bool dcOnly[kMaxArrays] = {};
    bool releaseBehindOutput = false;
    JpegCoefficientArray* arrays = nullptr;  // in libjpeg's image pool
    int count = 0;
    std::shared_ptr<uint8_t> blocks[kMaxArrays];   // whole blocks, or DC coefficients and AC masks
    std::shared_ptr<uint8_t> windows[kMaxArrays];  // dcOnly: the rows last asked for, as whole blocks
    bool outOfMemory = false;
    void (*libjpegRealize)(j_common_ptr) = nullptr;
};

// After jpeg_create_decompress, before jpeg_start_decompress, for one image; memory has to live until cinfo
// is destroyed. Takes cinfo's client_data.
void InstallJpegCoefficientMemory(j_decompress_ptr cinfo, JpegCoefficientMemory* memory);

} // namespace detail
} // namespace Zyx
