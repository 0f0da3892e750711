/*
 * Keeps a framework image together with the pixel memory and companion EXIF that must live as long
 * as it does. The image is either passed in or built by initializeFromPlaneData, where both sample
 * constructors end; it copies the samples into buffers of the proxy and lays a tile image over
 * them. When building fails the image stays null, so the later methods check for it. EXIF loaded
 * from another file hides the image's own until it is cleared, and toQImage converts the pixels
 * into a separate QImage.
 */
#include "zyximageproxy.h"

#include "utilsDll/logger.h"

#include <ZyxFramework/Exif.h>
#include <ZyxFramework/Image.h>

#include <cstring>
#include <exception>
#include <vector>

#include <QFile>

namespace {

// Made on the first call and shared by all proxies, so exif() has a record to return even without
// an image; callers do not own it.
const Zyx::Exif* sharedEmptyExif()
{
    static const std::unique_ptr<Zyx::Exif, Zyx::ObjectReleaser> empty(new Zyx::Exif);
    return empty.get();
}

// Formats with more than 8 bits in a colour channel.
bool deepFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
        return true;
    default:
        return false;
    }
}

} // namespace

CZyxImageProxy::CZyxImageProxy(Zyx::Image* image_, bool ownsImage_, bool isHostImage_, const QString& exifPath)
    : isHostImage(isHostImage_)
    , ownsImage(ownsImage_)
    , image(image_)
{
    // The initialiser list has set the image by now, which loadExifFromFile requires. A failed
    // load is not reported here and leaves the image's own EXIF in force.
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
    // A null picture leaves the proxy without an image, so width() and height() give 0.
    if (qimage.isNull())
        return;
    // Any format becomes R, G, B samples first: 8 bits per channel, or 16 where the picture has more than 8.
    if (!deepFormat(qimage.format())) {
        // QImage pads its rows to four bytes: 5 pixels take 15 bytes of samples in a row of 16.
        // The row length is therefore passed on from the picture, not computed from the width.
        const QImage rgb = qimage.convertToFormat(QImage::Format_RGB888);
        initializeFromPlaneData(rgb.width(), rgb.height(), rgb.bytesPerLine(), 8, rgb.constBits(), interleaved);
        return;
    }
    // This format holds four 16-bit values per pixel; the loop drops the fourth and packs the rest
    // without row padding.
    const QImage rgbx = qimage.convertToFormat(QImage::Format_RGBX64);
    std::vector<uint16_t> samples(size_t(rgbx.width()) * size_t(rgbx.height()) * 3);
    uint16_t* out = samples.data();
    for (int y = 0; y < rgbx.height(); ++y) {
        const QRgba64* row = reinterpret_cast<const QRgba64*>(rgbx.constScanLine(y));
        for (int x = 0; x < rgbx.width(); ++x) {
            *out++ = row[x].red();
            *out++ = row[x].green();
            *out++ = row[x].blue();
        }
    }
    // Three samples of two bytes make 6 bytes per pixel. The vector may go afterwards because the
    // samples are copied.
    initializeFromPlaneData(rgbx.width(), rgbx.height(), rgbx.width() * 6, 16, samples.data(), interleaved);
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
    // This record is the proxy's own copy, so it is released whether or not the image is owned.
    if (externalExif)
        Zyx::Object::Release(externalExif);
}

void CZyxImageProxy::replaceImage(Zyx::Image* fuller)
{
    // Going on with the image already held would release it and then keep using it.
    if (!fuller || fuller == image)
        return;
    // Must come before the release below, which may end the old image and its EXIF with it.
    if (image)
        fuller->SetExif(image->GetExif());
    if (ownsImage && image)
        Zyx::Object::Release(image);
    image = fuller;
    // The reference came with the call, so it is released later even if the first image was not
    // owned.
    ownsImage = true;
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
    // Every row must hold its three samples per pixel: anything less would read past the caller's buffer.
    const size_t sampleRowBytes = size_t(bitsPerChannel / 8) * 3 * size_t(width_ > 0 ? width_ : 0);
    // With 5 pixels of 8 bits a row needs 15 bytes: 16 passes, 14 is refused. At 16 bits it needs
    // 30.
    if (width_ <= 0 || height_ <= 0 || bytesPerLine <= 0 || size_t(bytesPerLine) < sampleRowBytes) {
        ZYX_LOG('D', QStringLiteral("Rows of %1 bytes cannot hold %2 RGB pixels").arg(bytesPerLine).arg(width_));
        return;
    }
    try {
        const Zyx::PixelFormat format(Zyx::kPixelTypeRGB, pixelSize, interleaved);
        // Multiplied as size_t because the product can pass the range of int: 40000 bytes by 60000
        // rows is 2.4 billion.
        const size_t total = size_t(bytesPerLine) * size_t(height_);
        std::vector<void*> planes;
        size_t rowBytes = 0;
        if (interleaved) {
            interleavedBuffer.reset(new uint8_t[total]);
            std::memcpy(interleavedBuffer.get(), data, total);
            planes.push_back(interleavedBuffer.get());
            // The padding was copied too, so the row step stays that of the source.
            rowBytes = size_t(bytesPerLine);
        } else {
            // A packed plane needs at most a third of this size, since a source row holds three
            // samples per pixel.
            for (auto& plane : planeBuffers)
                plane.reset(new uint8_t[total]);
            // Each source row starts bytesPerLine after the one before; the planes are packed.
            const size_t width = size_t(width_);
            for (size_t y = 0; y < size_t(height_); ++y) {
                const uint8_t* row = static_cast<const uint8_t*>(data) + y * size_t(bytesPerLine);
                if (bitsPerChannel == 8) {
                    // With a width of 5, the green sample (c = 1) of pixel x = 3, y = 1 is read
                    // from row[10] and stored at index 8 of the second plane.
                    for (size_t x = 0; x < width; ++x)
                        for (int c = 0; c < 3; ++c)
                            planeBuffers[c][y * width + x] = row[3 * x + c];
                } else {
                    // The same indices doubled for two-byte samples; memcpy because the caller's
                    // rows need not be aligned for 16-bit access.
                    for (size_t x = 0; x < width; ++x)
                        for (int c = 0; c < 3; ++c)
                            std::memcpy(planeBuffers[c].get() + 2 * (y * width + x), row + 2 * (3 * x + c), 2);
                }
            }
            for (auto& plane : planeBuffers)
                planes.push_back(plane.get());
            // For example, 100 pixels of 16 bits give 200 bytes per plane row.
            rowBytes = size_t(bitsPerChannel) * size_t(width_) / 8;
        }
        // Assigned only once construction has succeeded, so an exception above or here leaves the
        // member as it was.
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
    // Loaded into a separate record, so a failed load leaves the EXIF in force untouched.
    std::unique_ptr<Zyx::Exif, Zyx::ObjectReleaser> loaded(new Zyx::Exif);
    if (!loaded->Load(QFile::encodeName(path).toStdString(), Zyx::kFileFormatUnknown, options, &status))
        return false;
    setExternalExif(*loaded, path);
    return true;
}

void CZyxImageProxy::setExternalExif(const Zyx::Exif& exif, const QString& path)
{
    if (externalExif)
        Zyx::Object::Release(externalExif);
    externalExif = new Zyx::Exif(exif);
    externalExifFileName = path;
}

bool CZyxImageProxy::clearExternalExif()
{
    const bool hadExif = externalExif != nullptr;
    if (externalExif) {
        Zyx::Object::Release(externalExif);
        externalExif = nullptr;
    }
    // With the name emptied, exifFileName() falls back to the image's own path.
    externalExifFileName = QString();
    return hadExif;
}

const QString& CZyxImageProxy::exifFileName() const
{
    return externalExifFileName.isEmpty() ? fileName : externalExifFileName;
}

QImage CZyxImageProxy::toQImage() const
{
    return image ? toQImage(*image) : QImage();
}

QImage CZyxImageProxy::toQImage(const Zyx::Image& image)
{
    if (!image.HasPixels())
        return QImage();
    QImage result(int(image.GetPixelWidth()), int(image.GetPixelHeight()), QImage::Format_RGB32);
    if (result.isNull())
        return result;
    // The tile image below is laid over this memory, so Copy writes the converted pixels straight
    // into the result.
    void* plane = result.bits();
    std::unique_ptr<Zyx::TileImage, Zyx::ObjectReleaser> tile(
        new Zyx::TileImage(image.GetPixelWidth(), image.GetPixelHeight(), size_t(result.bytesPerLine()),
                           Zyx::PixelFormat(Zyx::kPixelTypeRGB32, Zyx::kPixelSize8, true), &plane, 1));
    if (!tile->Copy(image))
        return QImage();
    return result;
}
