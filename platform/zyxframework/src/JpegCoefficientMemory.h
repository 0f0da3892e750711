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
//   blocks, to the output with their AC coefficients zero;
// - of a component kept sparse, each block keeps its DC coefficient, which of its AC coefficients are not
//   zero and their values: a photograph's blocks are mostly zeros past their first few coefficients, so
//   that the coefficients of colour that is not subsampled (twice the pixels' bytes, held beside the
//   picture a progressive file's first scans show) take a fraction of that. The rows libjpeg asks for are
//   shown as whole blocks and packed again when it asks for others; a row that packs to more than half
//   its blocks (noise) is kept whole in its place in memory taken for all of them, whose pages cost
//   nothing until a row is written there.
// Everything else stays with libjpeg's manager.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace Zyx {
namespace detail {

// A sparse array's row of blocks, packed: each block's AC mask (a bit for each coefficient that is not
// zero), then each block's DC coefficient, then the values of the AC coefficients the masks name, block
// after block. Null: every coefficient of the row is zero, unless whole: the row is kept as whole blocks in
// its place in the array's whole rows (it would pack to more than half of them).
struct JpegPackedRow {
    std::unique_ptr<uint8_t, void (*)(void*)> bytes{nullptr, std::free};
    size_t capacity = 0;
    bool whole = false;
};

// How a component's coefficient array is kept (see above).
enum class JpegArrayKeeping {
    Whole,   // whole blocks, every row in place
    DcOnly,  // each block's DC coefficient and AC mask; the rows asked for shown in a window
    Sparse,  // rows of blocks packed (JpegPackedRow); the rows asked for shown in a window
};

// One component's coefficient array: how it is kept, its memory and the rows libjpeg is shown of it.
struct JpegCoefficientArray {
    // Set before jpeg_start_decompress.
    JpegArrayKeeping keeping = JpegArrayKeeping::Whole;
    // The rows of blocks of the component's iMCU row (its vertical sampling factor): what the output asks
    // for at once unless it smooths.
    unsigned iMcuRows = 0;

    // As libjpeg asks for it.
    JDIMENSION blocksPerRow = 0;
    JDIMENSION rowCount = 0;
    JDIMENSION maxAccess = 0;  // rows libjpeg asks for at once, at most

    // Its memory, once libjpeg realizes it.
    JBLOCKARRAY rows = nullptr;             // Whole: every row; else the window's rows
    std::shared_ptr<uint8_t> blocks;        // whole blocks (Sparse: the rows kept whole), or DC coefficients and AC masks
    size_t bytes = 0;                       // of blocks
    size_t released = 0;                    // of blocks, from the start, given back behind the output
    std::shared_ptr<uint8_t> window;        // DcOnly, Sparse: the rows last asked for, as whole blocks
    std::vector<JpegPackedRow> packedRows;  // Sparse
    uint64_t* masks = nullptr;              // Sparse: a row's AC masks while it is packed (libjpeg's image pool)

    // DcOnly, Sparse: the rows the window shows, and whether libjpeg may have written them.
    JDIMENSION windowStart = 0;
    JDIMENSION windowRows = 0;
    bool windowWritable = false;
    bool windowDc = false;  // Sparse: the window shows a DC scan's rows, their AC coefficients left out
};

struct JpegCoefficientMemory {
    static constexpr int kMaxArrays = MAX_COMPONENTS;
    // By component: libjpeg asks for the arrays in the components' order.
    JpegCoefficientArray arrays[kMaxArrays];
    int count = 0;  // arrays libjpeg has asked for
    // Set before jpeg_start_decompress.
    bool releaseBehindOutput = false;
    bool outOfMemory = false;
    void (*libjpegRealize)(j_common_ptr) = nullptr;
};

// After jpeg_create_decompress, before jpeg_start_decompress, for one image; memory has to live until cinfo
// is destroyed. Takes cinfo's client_data.
void InstallJpegCoefficientMemory(j_decompress_ptr cinfo, JpegCoefficientMemory* memory);

} // namespace detail
} // namespace Zyx
