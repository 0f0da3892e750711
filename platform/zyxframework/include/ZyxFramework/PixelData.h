#pragma once
// A pixel buffer of interleaved RGB samples, owned or over caller memory.
//
// Memory form (easy to wrap as a cv::Mat, see OpenCVBridge.h): Buffer(0) points at the first sample of
// the top row; each row holds GetWidth() pixels of GetChannelCount() (3) samples R, G, B of
// GetBytesPerSample() bytes (1 or 2, native endianness), and rows are GetRowBytes() apart.
// Owned buffers have rows padded to a multiple of 16 bytes and are zero-filled.
//
// PixelData is reference counted (Object): Create* return one reference for the caller.
// An image made from it (CreateImageFromPixelData) keeps the sample memory alive by itself, so the
// caller may drop its reference at once.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Object.h"
#include "PixelFormat.h"

namespace Zyx {

class PixelData : public Object {
public:
    // A new zero-filled buffer. Null for an unknown sample type or layout, a width or height of 0,
    // more than 200000000 pixels, or when memory runs out.
    static PixelData* Create(SampleType type, SampleLayout layout, unsigned width, unsigned height);

    // A buffer over caller memory, neither copied nor freed. Layout 9 takes one plane (planeCount 1).
    // Null for bad arguments (null plane, unknown type/layout, row bytes smaller than a row).
    static PixelData* CreateNoOwnership(void* const* planes, unsigned planeCount, SampleType type,
                                        SampleLayout layout, unsigned width, unsigned height, size_t rowBytes);
    static PixelData* CreateNoOwnership(void** planes, unsigned planeCount, SampleType type,
                                        SampleLayout layout, unsigned width, unsigned height, size_t rowBytes)
    {
        return CreateNoOwnership(const_cast<void* const*>(planes), planeCount, type, layout, width, height, rowBytes);
    }

    // 0 when the buffer is usable (always for an object returned by Create*).
    uint8_t GetStatus() const { return m_status; }

    SampleType GetSampleType() const { return m_sampleType; }
    SampleLayout GetSampleLayout() const { return m_sampleLayout; }
    unsigned GetWidth() const { return m_width; }
    unsigned GetHeight() const { return m_height; }
    size_t GetRowBytes() const { return m_rowBytes; }
    size_t GetRowStride() const { return m_rowBytes; }
    unsigned GetChannelCount() const { return 3; }
    unsigned GetBitsPerSample() const { return BitsPerSampleOfSampleType(m_sampleType); }
    unsigned GetBytesPerSample() const { return GetBitsPerSample() / 8; }
    unsigned GetPlaneCount() const { return 1; }
    bool OwnsMemory() const { return m_owned; }
    // The pixel format of an image made from this buffer: RGB, interleaved, 17 or 802.
    PixelFormat GetPixelFormat() const;

    // Start of a plane; null for a plane index past the last.
    void* Buffer(unsigned plane = 0) const { return plane == 0 ? m_buffer : nullptr; }

    // Keeps the sample memory alive (shared with images made from this buffer); empty for caller memory.
    const std::shared_ptr<uint8_t>& Storage() const { return m_storage; }

private:
    PixelData() = default;
    static PixelData* Make(void* buffer, bool owned, SampleType type, SampleLayout layout, unsigned width,
                           unsigned height, size_t rowBytes);

    uint8_t m_status = 1;
    SampleType m_sampleType = 0;
    SampleLayout m_sampleLayout = 0;
    unsigned m_width = 0;
    unsigned m_height = 0;
    size_t m_rowBytes = 0;
    bool m_owned = false;
    void* m_buffer = nullptr;
    std::shared_ptr<uint8_t> m_storage;
};

} // namespace Zyx
