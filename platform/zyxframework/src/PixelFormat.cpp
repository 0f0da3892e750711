/*
 * Answers how a pixel format lies in memory: channels, bits per sample, planes and bytes per
 * pixel. Unknown types and sizes count as 0, which is what IsValid looks for.
 */
#include "ZyxFramework/PixelFormat.h"

namespace Zyx {

int BitsPerSampleOfSampleType(SampleType type)
{
    switch (type) {
    case kSampleTypeUInt8:
        return 8;
    case kSampleTypeUInt16:
    case kSampleTypeHostUInt16:
        return 16;
    default:
        return 0;
    }
}

bool PixelFormat::IsValid() const
{
    // RGB32 is a packed format, valid only with 8-bit interleaved samples.
    if (m_pixelType == kPixelTypeRGB32)
        return m_pixelSize == kPixelSize8 && m_interleaved;
    return GetBufferChannelCount() != 0 && GetSampleSize() != 0;
}

unsigned PixelFormat::GetBufferChannelCount() const
{
    switch (m_pixelType) {
    case kPixelTypeGray:
        return 1;
    case kPixelTypeRGB:
        return 3;
    case kPixelTypeCMYK:
    case kPixelTypeRGBA:
    case kPixelTypeRGB32:
        return 4;
    default:
        return 0;
    }
}

unsigned PixelFormat::GetSampleSize() const
{
    switch (m_pixelSize) {
    case kPixelSize8:
        return 8;
    case kPixelSize16:
        return 16;
    default:
        return 0;
    }
}

unsigned PixelFormat::GetPlaneCount() const
{
    // RGB32 counts as one plane even when not flagged interleaved.
    if (m_interleaved || m_pixelType == kPixelTypeRGB32)
        return 1;
    return GetBufferChannelCount();
}

unsigned PixelFormat::GetBytesPerPixelInPlane() const
{
    // A single plane carries all channels: interleaved 8-bit RGB has 3 samples per pixel, planar
    // RGB 1 in each plane.
    const unsigned samples = GetPlaneCount() == 1 ? GetBufferChannelCount() : 1;
    return samples * GetBytesPerSample();
}

} // namespace Zyx
