#include "zyximageproxy.h"

#include "utilsDll/logger.h"

#include <ZyxFramework/Exif.h>
#include <ZyxFramework/Image.h>

#include <cstring>
#include <exception>
#include <vector>

namespace {

const Zyx::Exif* sharedEmptyExif()
{
    static const std::unique_ptr<Zyx::Exif, Zyx::ObjectReleaser> empty(new Zyx::Exif);
    return empty.get();
}

} // namespace

CZyxImageProxy::CZyxImageProxy(Zyx::Image* image_, bool ownsImage_, bool isHostImage_, const QString& exifPath)
    : isHostImage(isHostImage_)
    , ownsImage(ownsImage_)
    , image(image_)
{
    if (!exifPath.isEmpty())
        loadExifFromFile(exifPath);
}

CZyxImageProxy::CZyxImageProxy(int width_, int height_, int bytesPerLine, int bitsPerChannel, const void* data,
                               bool interleaved, bool isHostImage_)
    : isHostImage(isHostImage_)
    , ownsImage(true)
{
    initializeFromPlaneData(width_, height_, bytesPerLine, bitsPerChannel, data, interleaved);
}

CZyxImageProxy::CZyxImageProxy(const QImage& qimage, bool interleaved, bool isHostImage_)
    : isHostImage(isHostImage_)
    , ownsImage(true)
{
    initializeFromPlaneData(qimage.width(), qimage.height(), qimage.bytesPerLine(), qimage.depth(), qimage.bits(),
                            interleaved);
}

CZyxImageProxy::~CZyxImageProxy()
{
    // The image may sit on the buffers below: it goes first.
    if (ownsImage && image)
        Zyx::Object::Release(image);
    image = nullptr;
    for (auto& plane : planeBuffers)
        plane.reset();
    interleavedBuffer.reset();
    if (externalExif)
        Zyx::Object::Release(externalExif);
}

void CZyxImageProxy::initializeFromPlaneData(int width_, int height_, int bytesPerLine, int bitsPerChannel,
                                             const void* data, bool interleaved)
{
    ZYX_TRACE();
    if (!data) {
        ZYX_LOG('D', QStringLiteral("pData is NULL in CZyxImageProxy::initializeFromPlaneData"));
        return;
    }
    int pixelSize = 0;
    if (bitsPerChannel == 8) {
        pixelSize = Zyx::kPixelSize8;
    } else if (bitsPerChannel == 16) {
        pixelSize = Zyx::kPixelSize16;
    } else {
        ZYX_ASSERT_X(false);
        return;
    }
    if (width_ <= 0 || height_ <= 0 || bytesPerLine <= 0)
        return;
    try {
        const Zyx::PixelFormat format(Zyx::kPixelTypeRGB, pixelSize, interleaved);
        const size_t total = size_t(bytesPerLine) * size_t(height_);
        std::vector<void*> planes;
        size_t rowBytes = 0;
        if (interleaved) {
            interleavedBuffer.reset(new uint8_t[total]);
            std::memcpy(interleavedBuffer.get(), data, total);
            planes.push_back(interleavedBuffer.get());
            rowBytes = size_t(bytesPerLine);
        } else {
            for (auto& plane : planeBuffers)
                plane.reset(new uint8_t[total]);
            const size_t pixels = size_t(width_) * size_t(height_);
            if (bitsPerChannel == 8) {
                const uint8_t* src = static_cast<const uint8_t*>(data);
                for (size_t k = 0; k < pixels; ++k)
                    for (int c = 0; c < 3; ++c)
                        planeBuffers[c][k] = src[3 * k + c];
            } else {
                const uint16_t* src = static_cast<const uint16_t*>(data);
                for (size_t k = 0; k < pixels; ++k)
                    for (int c = 0; c < 3; ++c)
                        reinterpret_cast<uint16_t*>(planeBuffers[c].get())[k] = src[3 * k + c];
            }
            for (auto& plane : planeBuffers)
                planes.push_back(plane.get());
            rowBytes = size_t(bitsPerChannel) * size_t(width_) / 8;
        }
        image = new Zyx::TileImage(unsigned(width_), unsigned(height_), rowBytes, format, planes);
    } catch (const std::exception& e) {
        ZYX_LOG('D', QStringLiteral("Exception in CZyxImageProxy::initializeFromPlaneData\nException data: ")
                         + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ZYX_LOG('D', QStringLiteral("Exception in CZyxImageProxy::initializeFromPlaneData"));
    }
}

unsigned CZyxImageProxy::width() const
{
    ZYX_ASSERT(image);
    return image ? image->GetWidth() : 0;
}

unsigned CZyxImageProxy::height() const
{
    ZYX_ASSERT(image);
    return image ? image->GetHeight() : 0;
}

const Zyx::Exif* CZyxImageProxy::exif() const
{
    if (externalExif)
        return externalExif;
    if (image && image->GetExif())
        return image->GetExif();
    return sharedEmptyExif();
}

bool CZyxImageProxy::loadExifFromFile(const QString& path)
{
    ZYX_TRACE();
    ZYX_ASSERT(image);
    ZYX_ASSERT(!path.isEmpty());
    if (!image || path.isEmpty())
        return false;
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    options.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
    Zyx::ImageStatus status;
    std::unique_ptr<Zyx::Exif, Zyx::ObjectReleaser> loaded(new Zyx::Exif);
    if (!loaded->Load(path.toUtf8().toStdString(), Zyx::kFileFormatUnknown, options, &status))
        return false;
    if (externalExif)
        Zyx::Object::Release(externalExif);
    externalExif = new Zyx::Exif(*loaded);
    externalExifFileName = path;
    return true;
}

bool CZyxImageProxy::clearExternalExif()
{
    const bool hadExif = externalExif != nullptr;
    if (externalExif) {
        Zyx::Object::Release(externalExif);
        externalExif = nullptr;
    }
    externalExifFileName = QString();
    return hadExif;
}

const QString& CZyxImageProxy::exifFileName() const
{
    return externalExifFileName.isEmpty() ? fileName : externalExifFileName;
}

QImage CZyxImageProxy::toQImage() const
{
    if (!image)
        return QImage();
    QImage result(int(image->GetWidth()), int(image->GetHeight()), QImage::Format_RGB32);
    if (result.isNull())
        return result;
    void* plane = result.bits();
    std::unique_ptr<Zyx::TileImage, Zyx::ObjectReleaser> tile(
        new Zyx::TileImage(image->GetWidth(), image->GetHeight(), size_t(result.bytesPerLine()),
                           Zyx::PixelFormat(Zyx::kPixelTypeRGB32, Zyx::kPixelSize8, true), &plane, 1));
    tile->Copy(*image);
    return result;
}
