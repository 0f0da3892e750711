#include "JpegCoefficientMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <jerror.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "PixelMemory.h"

namespace Zyx {
namespace detail {

namespace {

// dcOnly: the DC coefficients, then the AC masks (a bit for each coefficient that is not zero), 8-aligned.
size_t dcBytes(size_t blockCount)
{
    return (blockCount * sizeof(JCOEF) + 7) & ~size_t(7);
}

JpegCoefficientMemory* memoryOf(j_common_ptr cinfo)
{
    return static_cast<JpegCoefficientMemory*>(cinfo->client_data);
}

jvirt_barray_ptr requestArray(j_common_ptr cinfo, int poolId, boolean /*preZero: the memory comes zeroed*/,
                              JDIMENSION blocksPerRow, JDIMENSION rowCount, JDIMENSION maxAccess)
{
    JpegCoefficientMemory* memory = memoryOf(cinfo);
    if (poolId != JPOOL_IMAGE)
        ERREXIT1(cinfo, JERR_BAD_POOL_ID, poolId);
    if (memory->count == JpegCoefficientMemory::kMaxArrays)
        ERREXIT(cinfo, JERR_VIRTUAL_BUG);
    JpegCoefficientArray* array = &memory->arrays[memory->count++];
    array->blocksPerRow = blocksPerRow;
    array->rowCount = rowCount;
    array->maxAccess = maxAccess < rowCount ? maxAccess : rowCount;
    return reinterpret_cast<jvirt_barray_ptr>(array);
}

std::shared_ptr<uint8_t> allocate(j_common_ptr cinfo, size_t bytes)
{
    std::shared_ptr<uint8_t> memory = AllocatePixelMemory(bytes);
    if (!memory) {
        memoryOf(cinfo)->outOfMemory = true;
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 4);
    }
    return memory;
}

void realizeArrays(j_common_ptr cinfo)
{
    JpegCoefficientMemory* memory = memoryOf(cinfo);
    memory->libjpegRealize(cinfo);
    for (int a = 0; a < memory->count; ++a) {
        JpegCoefficientArray* array = &memory->arrays[a];
        if (array->rows)
            continue;
        const size_t rowBytes = size_t(array->blocksPerRow) * sizeof(JBLOCK);
        const bool dcOnly = array->keeping == JpegArrayKeeping::DcOnly;
        const bool sparse = array->keeping == JpegArrayKeeping::Sparse;
        const JDIMENSION shownRows = dcOnly || sparse ? array->maxAccess : array->rowCount;
        const size_t blockCount = size_t(array->blocksPerRow) * array->rowCount;
        if (sparse) {
            // libjpeg's error leaves by a long jump, which must not leave a handler.
            bool noMemory = false;
            try {
                array->packedRows.resize(array->rowCount);
            } catch (const std::bad_alloc&) {
                noMemory = true;
            }
            if (noMemory) {
                memory->outOfMemory = true;
                ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 5);
            }
            array->masks = static_cast<uint64_t*>(
                (*cinfo->mem->alloc_large)(cinfo, JPOOL_IMAGE, sizeof(uint64_t) * (array->blocksPerRow + 1)));
        }
        // A sparse array's whole rows: the memory is taken only where a row is kept whole.
        array->bytes = dcOnly ? dcBytes(blockCount) + blockCount * sizeof(uint64_t) : rowBytes * array->rowCount;
        array->blocks = allocate(cinfo, array->bytes);
        uint8_t* blocks = array->blocks.get();
        if (dcOnly || sparse) {
            array->window = allocate(cinfo, rowBytes * shownRows);
            blocks = array->window.get();
        }
        auto* rows = static_cast<JBLOCKARRAY>(
            (*cinfo->mem->alloc_small)(cinfo, JPOOL_IMAGE, sizeof(JBLOCKROW) * (shownRows ? shownRows : 1)));
        for (JDIMENSION row = 0; row < shownRows; ++row)
            rows[row] = reinterpret_cast<JBLOCKROW>(blocks + rowBytes * row);
        array->rows = rows;
    }
}

// A bit for each coefficient of the block that is not zero, the DC coefficient's first.
inline uint64_t nonZeroCoefficients(const JCOEF* block)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    uint64_t zeros = 0;
    for (int i = 0; i < DCTSIZE2 / 16; ++i) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i + 8));
        const __m128i isZero = _mm_packs_epi16(_mm_cmpeq_epi16(low, zero), _mm_cmpeq_epi16(high, zero));
        zeros |= uint64_t(uint32_t(_mm_movemask_epi8(isZero))) << (16 * i);
    }
    return ~zeros;
#else
    uint64_t mask = 0;
    for (int k = 0; k < DCTSIZE2; ++k)
        mask |= uint64_t(block[k] != 0) << k;
    return mask;
#endif
}

// dcOnly: the window's DC coefficients and AC masks back into the array, then the rows asked for into the
// window. Where an AC coefficient is not zero, the input (which writes) sees one of 1: a refinement scan
// reads no more of it than that it is not zero, and the value goes nowhere.
JBLOCKARRAY showDcRows(j_common_ptr cinfo, JpegCoefficientArray* array, JDIMENSION startRow, JDIMENSION rowCount,
                       bool writable)
{
    if (rowCount > array->maxAccess)
        ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    const size_t blockCount = size_t(array->blocksPerRow) * array->rowCount;
    uint8_t* const kept = array->blocks.get();
    auto* dc = reinterpret_cast<JCOEF*>(kept);
    auto* masks = reinterpret_cast<uint64_t*>(kept + dcBytes(blockCount));
    const JDIMENSION width = array->blocksPerRow;
    if (array->windowWritable) {
        for (JDIMENSION row = 0; row < array->windowRows; ++row) {
            const size_t first = size_t(array->windowStart + row) * width;
            const JBLOCKROW blocks = array->rows[row];
            for (JDIMENSION b = 0; b < width; ++b) {
                dc[first + b] = blocks[b][0];
                masks[first + b] = nonZeroCoefficients(blocks[b]) & ~uint64_t(1);
            }
        }
    }
    for (JDIMENSION row = 0; row < rowCount; ++row) {
        const size_t first = size_t(startRow + row) * width;
        const JBLOCKROW blocks = array->rows[row];
        std::memset(blocks, 0, size_t(width) * sizeof(JBLOCK));
        for (JDIMENSION b = 0; b < width; ++b) {
            blocks[b][0] = dc[first + b];
            if (!writable)
                continue;
            for (uint64_t mask = masks[first + b]; mask; mask &= mask - 1)
                blocks[b][__builtin_ctzll(mask)] = 1;
        }
    }
    array->windowStart = startRow;
    array->windowRows = rowCount;
    array->windowWritable = writable;
    return array->rows;
}

// sparse: a row of blocks packed into its place (see JpegPackedRow), or into whole, its place in the
// array's whole rows, where its packed form would take more than half of that.
void packRow(j_common_ptr cinfo, JpegPackedRow& packed, const JBLOCKROW blocks, JDIMENSION width, uint64_t* masks,
             uint8_t* whole)
{
    size_t values = 0;
    uint64_t any = 0;
    for (JDIMENSION b = 0; b < width; ++b) {
        const uint64_t all = nonZeroCoefficients(blocks[b]);
        any |= all;
        masks[b] = all & ~uint64_t(1);
        values += size_t(__builtin_popcountll(masks[b]));
    }
    if (any == 0) {
        packed = JpegPackedRow();
        return;
    }
    // A row of noise packs to little less than its blocks, and packing it again for every scan would
    // cost more than the little it saves.
    const size_t wholeBytes = size_t(width) * sizeof(JBLOCK);
    const size_t need = size_t(width) * (sizeof(uint64_t) + sizeof(JCOEF)) + values * sizeof(JCOEF);
    if (need > wholeBytes / 2) {
        std::memcpy(whole, blocks, wholeBytes);
        packed = JpegPackedRow();
        packed.whole = true;
        return;
    }
    if (need > packed.capacity) {
        uint8_t* old = packed.bytes.release();
        auto* grown = static_cast<uint8_t*>(std::realloc(old, need));
        if (!grown) {
            packed.bytes.reset(old);
            memoryOf(cinfo)->outOfMemory = true;
            ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 6);
        }
        packed.bytes.reset(grown);
        packed.capacity = need;
    }
    uint8_t* out = packed.bytes.get();
    std::memcpy(out, masks, size_t(width) * sizeof(uint64_t));
    auto* dc = reinterpret_cast<JCOEF*>(out + size_t(width) * sizeof(uint64_t));
    JCOEF* value = dc + width;
    for (JDIMENSION b = 0; b < width; ++b) {
        const JCOEF* block = blocks[b];
        dc[b] = block[0];
        for (uint64_t mask = masks[b]; mask; mask &= mask - 1)
            *value++ = block[__builtin_ctzll(mask)];
    }
}

// A packed row's DC coefficients, after its masks.
JCOEF* dcCoefficients(const JpegPackedRow& packed, JDIMENSION width)
{
    return reinterpret_cast<JCOEF*>(packed.bytes.get() + size_t(width) * sizeof(uint64_t));
}

// A packed row as whole blocks; dcAlone: with their AC coefficients zero. A DC scan reads and writes
// nothing of a block but its DC coefficient, so that a row shown to it goes back by its DC coefficients
// alone.
void unpackRow(const JpegPackedRow& packed, JBLOCKROW blocks, JDIMENSION width, bool dcAlone)
{
    std::memset(blocks, 0, size_t(width) * sizeof(JBLOCK));
    if (!packed.bytes)
        return;
    const auto* masks = reinterpret_cast<const uint64_t*>(packed.bytes.get());
    const JCOEF* dc = dcCoefficients(packed, width);
    const JCOEF* value = dc + width;
    for (JDIMENSION b = 0; b < width; ++b) {
        blocks[b][0] = dc[b];
        if (dcAlone)
            continue;
        for (uint64_t mask = masks[b]; mask; mask &= mask - 1)
            blocks[b][__builtin_ctzll(mask)] = *value++;
    }
}

bool inDcScan(j_common_ptr cinfo)
{
    const auto* decompressor = reinterpret_cast<j_decompress_ptr>(cinfo);
    return cinfo->is_decompressor && decompressor->progressive_mode && decompressor->Ss == 0 && decompressor->Se == 0;
}

// sparse: the window's rows packed back where libjpeg may have written them, the rows the output has gone
// past let go, then the rows asked for shown: a whole row in its place, a packed one unpacked into the
// window.
JBLOCKARRAY showSparseRows(j_common_ptr cinfo, JpegCoefficientArray* array, JDIMENSION startRow, JDIMENSION rowCount,
                           bool writable)
{
    if (rowCount > array->maxAccess)
        ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    std::vector<JpegPackedRow>& packed = array->packedRows;
    uint8_t* const wholeRows = array->blocks.get();
    uint8_t* const window = array->window.get();
    const JDIMENSION width = array->blocksPerRow;
    const size_t rowBytes = size_t(width) * sizeof(JBLOCK);
    if (array->windowWritable) {
        for (JDIMENSION row = 0; row < array->windowRows; ++row) {
            const JDIMENSION at = array->windowStart + row;
            JpegPackedRow& kept = packed[at];
            if (kept.whole)
                continue;
            if (array->windowDc && kept.bytes) {
                JCOEF* dc = dcCoefficients(kept, width);
                for (JDIMENSION b = 0; b < width; ++b)
                    dc[b] = array->rows[row][b][0];
            } else {
                packRow(cinfo, kept, array->rows[row], width, array->masks, wholeRows + rowBytes * at);
            }
        }
    }
    array->windowWritable = false;
    if (!writable && memoryOf(cinfo)->releaseBehindOutput) {
        for (JDIMENSION row = JDIMENSION(array->released / rowBytes); row < startRow; ++row)
            packed[row] = JpegPackedRow();
        array->released = ReleasePixelMemory(wholeRows, array->bytes, array->released, rowBytes * startRow);
    }
    const bool dcScan = writable && inDcScan(cinfo);
    for (JDIMENSION row = 0; row < rowCount; ++row) {
        const JpegPackedRow& kept = packed[startRow + row];
        if (kept.whole) {
            array->rows[row] = reinterpret_cast<JBLOCKROW>(wholeRows + rowBytes * (startRow + row));
        } else {
            array->rows[row] = reinterpret_cast<JBLOCKROW>(window + rowBytes * row);
            unpackRow(kept, array->rows[row], width, dcScan);
        }
    }
    array->windowStart = startRow;
    array->windowRows = rowCount;
    array->windowWritable = writable;
    array->windowDc = dcScan;
    return array->rows;
}

JBLOCKARRAY accessArray(j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION startRow, JDIMENSION rowCount,
                        boolean writable)
{
    auto* array = reinterpret_cast<JpegCoefficientArray*>(handle);
    if (!array->rows)
        ERREXIT(cinfo, JERR_VIRTUAL_BUG);
    if (startRow > array->rowCount || rowCount > array->rowCount - startRow)
        ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    // libjpeg's block smoothing (the output of a progressive file's blocks whose AC coefficients have not
    // all come: a reading that asks for more rows than a component's iMCU row) reads the DC coefficients
    // of the two block rows above and the two below each row it outputs (libjpeg-turbo 2.1's smoothing;
    // 2.1.5 is Debian 12's). At a component's second iMCU row it asks for the rows from the first on, and
    // of a component of one block row to an iMCU row it then reads one row past those it asks for. A
    // window shows every row smoothing may read: as many as it ever asks for, where the array has them.
    const JDIMENSION shown = !writable && rowCount > array->iMcuRows
                                 ? std::min(array->maxAccess, array->rowCount - startRow)
                                 : rowCount;
    if (array->keeping == JpegArrayKeeping::DcOnly)
        return showDcRows(cinfo, array, startRow, shown, writable);
    if (array->keeping == JpegArrayKeeping::Sparse)
        return showSparseRows(cinfo, array, startRow, shown, writable);
    JpegCoefficientMemory* memory = memoryOf(cinfo);
    // Reading without a wish to write comes from the output, which goes down the picture once and never
    // back: every row above the first asked for is done with.
    if (!writable && memory->releaseBehindOutput) {
        const size_t rowBytes = size_t(array->blocksPerRow) * sizeof(JBLOCK);
        array->released = ReleasePixelMemory(array->blocks.get(), array->bytes, array->released, rowBytes * startRow);
    }
    return array->rows + startRow;
}

} // namespace

void InstallJpegCoefficientMemory(j_decompress_ptr cinfo, JpegCoefficientMemory* memory)
{
    cinfo->client_data = memory;
    memory->libjpegRealize = cinfo->mem->realize_virt_arrays;
    cinfo->mem->request_virt_barray = requestArray;
    cinfo->mem->realize_virt_arrays = realizeArrays;
    cinfo->mem->access_virt_barray = accessArray;
}

} // namespace detail
} // namespace Zyx
