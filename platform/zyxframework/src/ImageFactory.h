/*
 * Lets a loader build an image in steps: create sets the picture size and the file's own sample
 * format without pixels, then setPixels attaches the decoded ones. The picture size stays as it
 * was when the pixels are reduced.
 */
#pragma once
// Construction of framework images by the loaders (Image keeps its fields protected).

#include <memory>

#include "PreviewReduction.h"
#include "ZyxFramework/Image.h"

namespace Zyx {

struct ImageFactory {
    static Image* fromPixelData(const PixelData& pixels);

    static Image* create(unsigned width, unsigned height, FileFormat format, const PixelFormat& pixelFormat)
    {
        Image* image = new Image;
        image->m_width = width;
        image->m_height = height;
        image->m_fileFormat = format;
        image->m_pixelFormat = pixelFormat;
        return image;
    }

    static void setSize(Image* image, unsigned width, unsigned height)
    {
        image->m_width = width;
        image->m_height = height;
    }

    // The format must have a single plane, since one pointer is passed. At scaleLevel 2 a picture
    // 6000 wide holds pixels 1500 wide.
    static void setPixels(Image* image, unsigned width, unsigned height, const PixelFormat& format, size_t rowBytes,
                          void* plane, std::shared_ptr<uint8_t> storage, unsigned scaleLevel)
    {
        image->SetPixels(width, height, format, rowBytes, &plane, std::move(storage));
        image->m_scaleLevel = scaleLevel;
    }

    // After setPixels: starts their reduction to the scale level (PreviewReduction).
    static void startPreviewReduction(Image* image, unsigned level)
    {
        // Calling setPixels afterwards would drop this reduction. The storage goes along with the
        // plane pointer so that the reduction can share ownership of the pixels it reads.
        image->m_reduced = detail::PreviewReduction::start(image->m_planes[0], image->m_rowBytes,
                                                           image->m_pixelWidth, image->m_pixelHeight,
                                                           image->m_pixelFormat.GetSampleSize(), level,
                                                           image->m_storage);
    }
};

} // namespace Zyx
