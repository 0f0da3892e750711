#include "ZyxFramework/Image.h"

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
void Image::SetExif(Exif* exif)
{
    if (!exif || exif == m_exif)
        return;
    exif->Retain();
    Object::Release(m_exif);
    m_exif = exif;
}
void Image::SetColorSpace(ColorSpace* colorSpace)
{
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
    for (unsigned i = 0; i < 4; ++i)
        m_planes[i] = i < format.GetPlaneCount() && planes ? planes[i] : nullptr;
    m_storage = std::move(storage);
}
bool Image::Save(const std::string&, FileFormat, const Dictionary&, ImageStatus*) const { return false; }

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
    if (planes && planeCount >= format.GetPlaneCount())
        SetPixels(width, height, format, rowBytes, planes, nullptr);
    else
        m_pixelFormat = format;
}
bool TileImage::Copy(const Image&) { return false; }

FileFormat GetFileFormat(const std::string&) { return kFileFormatUnknown; }
FileFormat GetFileFormatFromPath(const std::string&) { return kFileFormatUnknown; }
Image* LoadInfoImage(const std::string&, FileFormat, const Dictionary&, ImageStatus*) { return nullptr; }
Image* LoadSmallImage(const std::string&, FileFormat, const Dictionary&, ImageStatus*, Progress*) { return nullptr; }
Image* LoadFullImage(const std::string&, FileFormat, const Dictionary&, ImageStatus*, Progress*) { return nullptr; }
Image* LoadImageFromMemory(const void*, size_t, int, const Dictionary&, ImageStatus*) { return nullptr; }
Image* CreateImageFromPixelData(const PixelData*) { return nullptr; }
int LowScaleForImage(const Image*) { return 0; }

} // namespace Zyx
