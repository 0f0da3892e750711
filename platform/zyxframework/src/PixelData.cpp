/*
 * Builds interleaved RGB pixel buffers of 8 or 16 bits per sample, either in zero-filled memory of
 * their own or over memory the caller keeps. Both factories check type, layout and size first,
 * then fill the object through Make, and return null on any failure.
 */
#include "ZyxFramework/PixelData.h"

#include <cstring>
#include <new>

#include "ZyxFramework/Image.h"
#include "PixelMemory.h"

namespace Zyx {

namespace {

bool sizeAcceptable(unsigned width, unsigned height)
{
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
    return width > 0 && height > 0 && static_cast<uint64_t>(width) * height <= kMaxImagePixels;
}

} // namespace

PixelFormat PixelData::GetPixelFormat() const
{
    return PixelFormat(kPixelTypeRGB, GetBitsPerSample() == 16 ? kPixelSize16 : kPixelSize8, true);
}

PixelData* PixelData::Make(void* buffer, bool owned, SampleType type, SampleLayout layout, unsigned width,
                           unsigned height, size_t rowBytes)
{
    PixelData* p = new (std::nothrow) PixelData;
    if (!p)
        return nullptr;
    p->m_buffer = buffer;
    p->m_owned = owned;
    p->m_sampleType = type;
    p->m_sampleLayout = layout;
    p->m_width = width;
    p->m_height = height;
    p->m_rowBytes = rowBytes;
    p->m_status = 0;
    return p;
}

PixelData* PixelData::Create(SampleType type, SampleLayout layout, unsigned width, unsigned height)
{
    const int bits = BitsPerSampleOfSampleType(type);
    if (bits == 0 || layout != kSampleLayoutInterleavedRGB || !sizeAcceptable(width, height))
        return nullptr;
    // Rows are padded to a multiple of 16 bytes: 6 pixels of 8 bits take 18 bytes, so a row gets
    // 32.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 * (bits / 8) + 15) & ~static_cast<size_t>(15);
    std::shared_ptr<uint8_t> memory = detail::AllocatePixelMemory(rowBytes * height);
    if (!memory)
        return nullptr;
    PixelData* p = Make(memory.get(), true, type, layout, width, height, rowBytes);
    if (!p)
        return nullptr;
    // The object now holds the memory; had Make failed, the local pointer would have released it.
    p->m_storage = std::move(memory);
    return p;
}

PixelData* PixelData::CreateNoOwnership(void* const* planes, unsigned planeCount, SampleType type,
                                        SampleLayout layout, unsigned width, unsigned height, size_t rowBytes)
{
    const int bits = BitsPerSampleOfSampleType(type);
    // Rows may be padded but not shorter than their pixels, or neighbouring rows would overlap.
    if (!planes || planeCount != 1 || !planes[0] || bits == 0 || layout != kSampleLayoutInterleavedRGB ||
        !sizeAcceptable(width, height) || rowBytes < static_cast<size_t>(width) * 3 * (bits / 8))
        return nullptr;
    return Make(planes[0], false, type, layout, width, height, rowBytes);
}

} // namespace Zyx
