/*
 * Keeps two sizes apart: the picture's width and height, and the size of the pixels held, which
 * can be smaller or zero. SetPixels changes planes, row layout and storage together, whether they
 * come from caller memory, pixel data or a loader. EXIF and colour space are reference counted,
 * and the image releases its references when destroyed. Copying between images goes through an RGB
 * matrix, so their pixel formats may differ.
 */
#include "ZyxFramework/Image.h"

#include <algorithm>
#include <new>

#include "ImageFactory.h"
#include "PreviewReduction.h"
#include "PixelConvert.h"
#include "ZyxFramework/ColorSpace.h"

namespace Zyx {

Image::Image() : m_exif(new Exif) {}

Image::~Image()
{
    Object::Release(m_exif);
    Object::Release(m_colorSpace);
}

bool Image::GetSize(unsigned* width, unsigned* height) const
{
    if (m_width == 0 || m_height == 0)
        return false;
    if (width)
        *width = m_width;
    if (height)
        *height = m_height;
    return true;
}

void Image::SetExif(const Exif* exif)
{
    // Null is ignored, so the EXIF made by the constructor stays and Save can dereference m_exif
    // without a check.
    if (!exif || exif == m_exif)
        return;
    exif->Retain();
    Object::Release(m_exif);
    // Shared, not copied: whoever hands an EXIF to an image keeps seeing the image's metadata in it.
    m_exif = const_cast<Exif*>(exif);
}

void Image::SetColorSpace(ColorSpace* colorSpace)
{
    // Retained before the old one is released: setting the colour space already held must not drop
    // its last reference in between.
    Object::Retain(colorSpace);
    Object::Release(m_colorSpace);
    m_colorSpace = colorSpace;
}

void Image::SetPixels(unsigned width, unsigned height, const PixelFormat& format, size_t rowBytes,
                      void* const* planes, std::shared_ptr<uint8_t> storage)
{
    m_pixelWidth = width;
    m_pixelHeight = height;
    m_pixelFormat = format;
    m_rowBytes = rowBytes;
    // Slots past the format's plane count are cleared, so no pointer into the previous storage
    // survives.
    for (unsigned i = 0; i < 4; ++i)
        m_planes[i] = planes && i < format.GetPlaneCount() ? planes[i] : nullptr;
    m_storage = std::move(storage);
    // A reduction of other pixels is none of these.
    m_reduced.reset();
}

bool Image::GetReducedPixels(unsigned* level, unsigned* width, unsigned* height, size_t* rowBytes,
                             const void** plane) const
{
    return m_reduced && m_reduced->wait(level, width, height, rowBytes, plane);
}

// TileImage

TileImage::TileImage(unsigned width, unsigned height, size_t rowBytes, const PixelFormat& format,
                     const std::vector<void*>& planes)
    : TileImage(width, height, rowBytes, format, planes.data(), static_cast<unsigned>(planes.size()))
{
}

TileImage::TileImage(unsigned width, unsigned height, size_t rowBytes, const PixelFormat& format,
                     void* const* planes, unsigned planeCount)
{
    m_width = width;
    m_height = height;
    m_pixelFormat = format;
    const unsigned needed = format.GetPlaneCount();
    // The cast makes the row size a size_t product; a 32-bit one could wrap and let too short a
    // row pass.
    bool usable = planes && needed > 0 && planeCount >= needed && width > 0 && height > 0 &&
                  rowBytes >= size_t(width) * format.GetBytesPerPixelInPlane();
    for (unsigned i = 0; usable && i < needed; ++i)
        usable = planes[i] != nullptr;
    // Null storage: the planes stay the caller's and must outlive their use here. Unusable planes
    // leave the picture size set but the pixel size at zero.
    if (usable)
        SetPixels(width, height, format, rowBytes, planes, nullptr);
    else
        m_pixelWidth = m_pixelHeight = 0;
}

bool TileImage::Copy(const Image& source)
{
    if (!HasPixels() || &source == this)
        return false;
    // Nothing is scaled here: sizes must match exactly.
    if (source.GetPixelWidth() != m_pixelWidth || source.GetPixelHeight() != m_pixelHeight)
        return false;
    cv::Mat rgb;
    if (!detail::ToRgbMat(source, &rgb))
        return false;
    return detail::WriteRgbInto(rgb, m_pixelFormat, m_planes, m_rowBytes);
}

// Images over pixel data

Image* ImageFactory::fromPixelData(const PixelData& pixels)
{
    Image* image = new (std::nothrow) Image;
    if (!image)
        return nullptr;
    void* plane = pixels.Buffer(0);
    image->m_width = pixels.GetWidth();
    image->m_height = pixels.GetHeight();
    image->SetPixels(pixels.GetWidth(), pixels.GetHeight(), pixels.GetPixelFormat(), pixels.GetRowBytes(), &plane,
                     pixels.Storage());
    return image;
}

Image* CreateImageFromPixelData(const PixelData* pixels)
{
    if (!pixels || pixels->GetStatus() != 0 || !pixels->Buffer(0) || pixels->GetBitsPerSample() == 0)
        return nullptr;
    return ImageFactory::fromPixelData(*pixels);
}

int LowScaleForImage(const Image* image)
{
    return image ? LowScaleForSize(image->GetWidth(), image->GetHeight()) : 0;
}

// Counts the halvings, rounded down, that bring the longer side to 2048 or less: 6000 goes to
// 3000, then 1500, giving level 2, while 2048 itself gives 0.
int LowScaleForSize(unsigned width, unsigned height)
{
    unsigned longest = std::max(width, height);
    int level = 0;
    while (longest > 2048) {
        longest /= 2;
        ++level;
    }
    return level;
}

} // namespace Zyx
