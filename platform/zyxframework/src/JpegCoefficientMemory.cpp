#include "JpegCoefficientMemory.h"

#include <cstring>

#include <jerror.h>

#include "PixelMemory.h"

namespace Zyx {
namespace detail {

struct JpegCoefficientArray {
    JBLOCKARRAY rows;
    JDIMENSION blocksPerRow;
    JDIMENSION rowCount;
    JDIMENSION maxAccess;  // rows libjpeg asks for at once, at most
    int slot;              // of its blocks in JpegCoefficientMemory
    size_t bytes;          // of its blocks
    size_t released;       // bytes from the start given back behind the output
    // dcOnly: the rows the window shows, and whether libjpeg may have written them.
    JDIMENSION windowStart;
    JDIMENSION windowRows;
    bool windowWritable;
    JpegCoefficientArray* next;
};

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
    auto* array = static_cast<JpegCoefficientArray*>(
        (*cinfo->mem->alloc_small)(cinfo, JPOOL_IMAGE, sizeof(JpegCoefficientArray)));
    array->rows = nullptr;
    array->blocksPerRow = blocksPerRow;
    array->rowCount = rowCount;
    array->maxAccess = maxAccess < rowCount ? maxAccess : rowCount;
    array->slot = memory->count;
    array->bytes = 0;
    array->released = 0;
    array->windowStart = 0;
    array->windowRows = 0;
    array->windowWritable = false;
    array->next = memory->arrays;
    memory->arrays = array;
    ++memory->count;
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
    for (JpegCoefficientArray* array = memory->arrays; array; array = array->next) {
        if (array->rows)
            continue;
        const size_t rowBytes = size_t(array->blocksPerRow) * sizeof(JBLOCK);
        const bool dcOnly = memory->dcOnly[array->slot];
        const JDIMENSION shownRows = dcOnly ? array->maxAccess : array->rowCount;
        const size_t blockCount = size_t(array->blocksPerRow) * array->rowCount;
        array->bytes = dcOnly ? dcBytes(blockCount) + blockCount * sizeof(uint64_t) : rowBytes * array->rowCount;
        memory->blocks[array->slot] = allocate(cinfo, array->bytes);
        uint8_t* blocks = memory->blocks[array->slot].get();
        if (dcOnly) {
            memory->windows[array->slot] = allocate(cinfo, rowBytes * shownRows);
            blocks = memory->windows[array->slot].get();
        }
        auto* rows = static_cast<JBLOCKARRAY>(
            (*cinfo->mem->alloc_small)(cinfo, JPOOL_IMAGE, sizeof(JBLOCKROW) * (shownRows ? shownRows : 1)));
        for (JDIMENSION row = 0; row < shownRows; ++row)
            rows[row] = reinterpret_cast<JBLOCKROW>(blocks + rowBytes * row);
        array->rows = rows;
    }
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
    uint8_t* const kept = memoryOf(cinfo)->blocks[array->slot].get();
    auto* dc = reinterpret_cast<JCOEF*>(kept);
    auto* masks = reinterpret_cast<uint64_t*>(kept + dcBytes(blockCount));
    const JDIMENSION width = array->blocksPerRow;
    if (array->windowWritable) {
        for (JDIMENSION row = 0; row < array->windowRows; ++row) {
            const size_t first = size_t(array->windowStart + row) * width;
            const JBLOCKROW blocks = array->rows[row];
            for (JDIMENSION b = 0; b < width; ++b) {
                const JCOEF* block = blocks[b];
                uint64_t mask = 0;
                for (int k = 1; k < DCTSIZE2; ++k)
                    mask |= uint64_t(block[k] != 0) << k;
                dc[first + b] = block[0];
                masks[first + b] = mask;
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

JBLOCKARRAY accessArray(j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION startRow, JDIMENSION rowCount,
                        boolean writable)
{
    auto* array = reinterpret_cast<JpegCoefficientArray*>(handle);
    if (!array->rows)
        ERREXIT(cinfo, JERR_VIRTUAL_BUG);
    if (startRow > array->rowCount || rowCount > array->rowCount - startRow)
        ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    JpegCoefficientMemory* memory = memoryOf(cinfo);
    if (memory->dcOnly[array->slot])
        return showDcRows(cinfo, array, startRow, rowCount, writable);
    // Reading without a wish to write comes from the output, which goes down the picture once and never
    // back: every row above the first asked for is done with.
    if (!writable && memory->releaseBehindOutput) {
        const size_t rowBytes = size_t(array->blocksPerRow) * sizeof(JBLOCK);
        array->released = ReleasePixelMemory(memory->blocks[array->slot].get(), array->bytes, array->released,
                                             rowBytes * startRow);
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
