#pragma once
// Pixel formats of images (PixelFormat) and of pixel buffers (SampleType / SampleLayout).
//
// PixelFormat(pixel type, pixel size, interleaved):
//   pixel type  1  grey, one channel            (refused for processing by the application)
//               2  CMYK, four channels          (refused for processing by the application)
//               3  RGB, three channels R, G, B  (planar: three planes; interleaved: R G B R G B ...)
//               4  RGBA, four channels R, G, B, A
//               8  four bytes per pixel in the memory order of a QImage of format RGB32
//                  (little-endian B, G, R, 0xFF); always interleaved, always 8 bits
//   pixel size  17   8 bits per sample (unsigned)
//               802  16 bits per sample (unsigned, 0..65535)
// Images decoded by the loaders are always pixel type 3, interleaved, 8 or 16 bits. An information-only
// image reports the file's own pixel type (1, 2 or 3) so that callers can refuse grey and CMYK files.
//
// PixelData sample types: 1 unsigned 8-bit; 2 unsigned 16-bit (0..65535); 4 unsigned 16-bit samples
// handed over by the image-editor host (same memory form and range as 2; the code only records the origin).
// PixelData sample layout 9: interleaved RGB, three samples per pixel, rows of the row stride in bytes.

#include <cstddef>

namespace Zyx {

enum PixelType {
    kPixelTypeGray = 1,
    kPixelTypeCMYK = 2,
    kPixelTypeRGB = 3,
    kPixelTypeRGBA = 4,
    kPixelTypeRGB32 = 8
};

enum PixelSize {
    kPixelSize8 = 17,
    kPixelSize16 = 802
};

typedef int SampleType;
typedef int SampleLayout;
constexpr SampleType kSampleTypeUInt8 = 1;
constexpr SampleType kSampleTypeUInt16 = 2;
constexpr SampleType kSampleTypeHostUInt16 = 4;
constexpr SampleLayout kSampleLayoutInterleavedRGB = 9;

// Bits per sample of a sample type (8 or 16), 0 for an unknown type.
int BitsPerSampleOfSampleType(SampleType type);

class PixelFormat {
public:
    PixelFormat() = default;
    PixelFormat(int pixelType, int pixelSize, bool interleaved)
        : m_pixelType(pixelType), m_pixelSize(pixelSize), m_interleaved(interleaved) {}

    int GetPixelType() const { return m_pixelType; }
    int GetPixelSize() const { return m_pixelSize; }
    bool IsInterleaved() const { return m_interleaved; }

    // Known type and size combination (type 8 only with size 17 and interleaved).
    bool IsValid() const;
    // Channels of a pixel: 1 grey, 3 RGB, 4 CMYK / RGBA / RGB32; 0 when unknown.
    unsigned GetBufferChannelCount() const;
    // Bits per sample: 8 or 16; 0 when unknown.
    unsigned GetSampleSize() const;
    unsigned GetBytesPerSample() const { return GetSampleSize() / 8; }
    // Memory planes: 1 when interleaved, else one per channel.
    unsigned GetPlaneCount() const;
    // Bytes of one pixel within one plane.
    unsigned GetBytesPerPixelInPlane() const;

    bool operator==(const PixelFormat& o) const
    {
        return m_pixelType == o.m_pixelType && m_pixelSize == o.m_pixelSize && m_interleaved == o.m_interleaved;
    }
    bool operator!=(const PixelFormat& o) const { return !(*this == o); }

private:
    int m_pixelType = 0;
    int m_pixelSize = 0;
    bool m_interleaved = true;
};

} // namespace Zyx
