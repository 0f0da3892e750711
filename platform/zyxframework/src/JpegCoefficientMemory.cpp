#include "JpegCoefficientMemory.h"

#include <jerror.h>

#include "PixelMemory.h"

namespace Zyx {
namespace detail {

struct JpegCoefficientArray {
    JBLOCKARRAY rows;
    JDIMENSION blocksPerRow;
    JDIMENSION rowCount;
    int slot;  // of its blocks in JpegCoefficientMemory
    JpegCoefficientArray* next;
};

namespace {

JpegCoefficientMemory* memoryOf(j_common_ptr cinfo)
{
    return static_cast<JpegCoefficientMemory*>(cinfo->client_data);
}

jvirt_barray_ptr requestArray(j_common_ptr cinfo, int poolId, boolean /*preZero: the memory comes zeroed*/,
                              JDIMENSION blocksPerRow, JDIMENSION rowCount, JDIMENSION /*maxAccess*/)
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
    array->slot = memory->count;
    array->next = memory->arrays;
    memory->arrays = array;
    ++memory->count;
    return reinterpret_cast<jvirt_barray_ptr>(array);
}

void realizeArrays(j_common_ptr cinfo)
{
    JpegCoefficientMemory* memory = memoryOf(cinfo);
    memory->libjpegRealize(cinfo);
    for (JpegCoefficientArray* array = memory->arrays; array; array = array->next) {
        if (array->rows)
            continue;
        const size_t rowBytes = size_t(array->blocksPerRow) * sizeof(JBLOCK);
        memory->blocks[array->slot] = AllocatePixelMemory(rowBytes * array->rowCount);
        if (!memory->blocks[array->slot]) {
            memory->outOfMemory = true;
            ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 4);
        }
        auto* rows = static_cast<JBLOCKARRAY>(
            (*cinfo->mem->alloc_small)(cinfo, JPOOL_IMAGE, sizeof(JBLOCKROW) * (array->rowCount ? array->rowCount : 1)));
        uint8_t* const blocks = memory->blocks[array->slot].get();
        for (JDIMENSION row = 0; row < array->rowCount; ++row)
            rows[row] = reinterpret_cast<JBLOCKROW>(blocks + rowBytes * row);
        array->rows = rows;
    }
}

JBLOCKARRAY accessArray(j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION startRow, JDIMENSION rowCount,
                        boolean /*writable*/)
{
    auto* array = reinterpret_cast<JpegCoefficientArray*>(handle);
    if (!array->rows)
        ERREXIT(cinfo, JERR_VIRTUAL_BUG);
    if (startRow > array->rowCount || rowCount > array->rowCount - startRow)
        ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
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
