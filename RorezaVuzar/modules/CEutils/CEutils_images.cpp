/*
 * Loads images through the framework, decides whether they are accepted, and converts pictures
 * between Qt and the framework. A checked load runs from loadSupportedZyxImage through
 * loadZyxImage to checkLoadedImage, which tests the size and, for a full load, has the correction
 * engine compute its output size. An image that passes belongs to the caller, who must release it;
 * a refused one is released before null is returned. Load options and probe dictionaries come from
 * one shared CConstantDictionaries object, built on first use.
 */
#include "CEutils.h"

#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxCorrectionEngine/Engine.h>
#include <ZyxCorrectionEngine/Target.h>
#include <ZyxFramework/PixelData.h>
#include <ZyxFramework/Orientation.h>

#include <QCoreApplication>
#include <QTransform>

#include <exception>
#include <memory>

QString notSupportedImageText()
{
    return QCoreApplication::translate("CGlobalStrings",
                                       "This file type is not supported. Zyx Orthix opens JPEG and TIFF files.");
}

QString unsupportedCameraText()
{
    return QCoreApplication::translate("CGlobalStrings",
                                       "This image cannot be processed since it was taken with a camera that is not "
                                       "supported by this version of %1.")
        .arg(QStringLiteral("Zyx Orthix"));
}

// Both probes hold nothing but the switched-off histogram, so the engine's other parameters are
// left unset. The dictionaries are filled here and afterwards handed out by const reference only.
CConstantDictionaries::CConstantDictionaries()
    : m_sizeProbe(disableHistogram(Zyx::Dictionary()))
    , m_rawSizeProbe(disableHistogram(Zyx::Dictionary()))
{
    m_loadOptions.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    m_loadOptions.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    m_loadOptions.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
}

const Zyx::Dictionary& imageLoadOptions()
{
    return MultiThreadSingleton<CConstantDictionaries>::instance()->imageLoadOptions();
}

QImage pixelDataToQImage(const PixelDataPtr& pixels)
{
    if (!pixels)
        return QImage();
    ZYX_ASSERT(pixels->GetSampleLayout() == Zyx::kSampleLayoutInterleavedRGB);
    ZYX_ASSERT(pixels->GetSampleType() == Zyx::kSampleTypeUInt8);
    // The row length is passed on because rows may be padded beyond three bytes per pixel. Given a
    // const pointer, Qt makes its own copy before a write, so painting on the result leaves the
    // buffer unchanged.
    return QImage(static_cast<const uchar*>(pixels->Buffer(0)), int(pixels->GetWidth()), int(pixels->GetHeight()),
                  int(pixels->GetRowBytes()), QImage::Format_RGB888);
}

QImage zyxImageToQtImage(ZyxImagePtr image)
{
    try {
        return image ? image->toQImage() : QImage();
    } catch (...) {
        ZYX_LOG('D', QStringLiteral("unhandled exception in zyxImageToQtImage(...)"));
        return QImage();
    }
}

ZyxImagePtr qtImageToZyxImage(const QImage& image, const Zyx::Exif& exif, bool isHostImage)
{
    if (image.isNull())
        return ZyxImagePtr();
    try {
        // The proxy reads three samples per pixel of 8 bits: bring any picture into that form first.
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        ZyxImagePtr proxy(new CZyxImageProxy(rgb.width(), rgb.height(), rgb.bytesPerLine(), 8, rgb.constBits(),
                                             true, isHostImage));
        if (!proxy->getImage())
            return ZyxImagePtr();
        // The image gets its own Exif object, separate from the caller's. The Release below gives
        // up the reference that new created.
        proxy->getImage()->SetExif(new Zyx::Exif(exif));
        proxy->getImage()->GetExif()->Release();
        return proxy;
    } catch (...) {
        ZYX_LOG('D', QStringLiteral("unhandled exception in qtImageToZyxImage(...)"));
        return ZyxImagePtr();
    }
}

bool rotateImageAccordingToExifData(QImage& picture, const QString& path)
{
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    Zyx::ImageStatus status;
    std::unique_ptr<Zyx::Exif, Zyx::ObjectReleaser> exif(new Zyx::Exif);
    // A file whose EXIF data cannot be read also returns false, with the picture untouched, so
    // callers cannot tell it from an upright one.
    if (!exif->Load(path.toUtf8().toStdString(), Zyx::kFileFormatUnknown, options, &status)) {
        ZYX_LOG('D', QStringLiteral("Error executing ZyxNS::Exif::Load in rotateImageAccordingToExifData: ")
                         + QString::fromStdString(status.GetMessage()));
        return false;
    }
    const unsigned orientation = exif->GetValue(Zyx::Exif::kMetaDataOrientationKey).AsUnsignedInt();
    // EXIF orientations run from 1 to 8; anything larger counts as upright and unmirrored.
    const int turns = orientation <= 8 ? Zyx::ImageOrientation::QuarterTurns(int(orientation)) : 0;
    const bool mirrored = orientation <= 8 && Zyx::ImageOrientation::IsMirrored(int(orientation));
    if (turns == 0 && !mirrored)
        return false;
    // Mirroring has to come before the turn: swapped, a quarter turn would end up upside down. A
    // picture that is mirrored but not turned also returns true.
    if (mirrored)
        picture = picture.mirrored(true, false);
    QTransform transform;
    // Qt's y axis points down, so positive angles turn clockwise on the screen: one quarter turn
    // makes a 400 x 300 picture 300 x 400.
    transform.rotate(90 * turns, Qt::ZAxis);
    picture = picture.transformed(transform, Qt::FastTransformation);
    return true;
}

Zyx::Image* loadZyxImage(const QString& path, int mode, Zyx::ImageStatus* status, Zyx::FileFormat* format)
{
    ZYX_ASSERT(status);
    // Set before the path is looked at, so the caller has a defined format even for an empty path.
    if (format)
        *format = Zyx::kFileFormatUnknown;
    if (path.isEmpty())
        return nullptr;
    // Stands in for a missing status where the assertion does not stop the program. It is declared
    // outside the if because the loaders below still write to it.
    Zyx::ImageStatus localStatus;
    if (!status)
        status = &localStatus;
    const std::string utf8Path = path.toUtf8().toStdString();
    const Zyx::FileFormat detected = Zyx::GetFileFormat(utf8Path);
    if (format)
        *format = detected;
    const Zyx::Dictionary& options = imageLoadOptions();
    if (mode == 0)
        return Zyx::LoadInfoImage(utf8Path, detected, options, status);
    // The small image is loaded with an empty dictionary, without the shared EXIF, maker note and
    // sidecar options. checkLoadedImage accordingly makes no RAW test in this mode.
    if (mode == 1)
        return Zyx::LoadSmallImage(utf8Path, detected, Zyx::Dictionary(), status, nullptr);
    return Zyx::LoadFullImage(utf8Path, detected, options, status, nullptr);
}

Zyx::Image* loadSupportedZyxImage(const QString& path, int mode, bool* isRaw, QString* errorText,
                                  Zyx::FileFormat* format)
{
    if (errorText && !errorText->isEmpty())
        errorText->clear();
    if (isRaw)
        *isRaw = false;
    Zyx::ImageStatus status;
    Zyx::Image* image = loadZyxImage(path, mode, &status, format);
    if (!image) {
        if (status.GetCode() != 0)
            ZYX_LOG('D', QStringLiteral("Error: [%1] loading failed: %2")
                             .arg(path, QString::fromStdString(status.GetMessage())));
        else
            ZYX_LOG('D', QStringLiteral("Error not known to Zyx Framework"));
        // A failed load is reported as an unsupported file type, while an image that loads but
        // fails the checks gets the camera text from checkLoadedImage.
        if (errorText)
            *errorText = notSupportedImageText();
        return nullptr;
    }
    if (!checkLoadedImage(image, mode, isRaw, errorText)) {
        Zyx::Object::Release(image);
        return nullptr;
    }
    return image;
}

// Never releases the image: on false it is still the caller's to release.
bool checkLoadedImage(Zyx::Image* image, int mode, bool* isRaw, QString* errorText)
{
    if (errorText && !errorText->isEmpty())
        errorText->clear();
    if (isRaw)
        *isRaw = false;
    if (!image)
        return false;
    bool raw = false;
    if (mode != 1) {
        raw = isRawImage(image);
        if (isRaw)
            *isRaw = raw;
    }
    unsigned width = 0;
    unsigned height = 0;
    if (!image->GetSize(&width, &height))
        return false;
    bool result = isImageSizeSupported(width, height);
    // The same split as in loadZyxImage, where any mode but 0 and 1 means the full image. Other
    // modes stop at the size limits, without the cost of an engine agent.
    if (result && (mode > 1 || mode < 0))
        result = isImageProcessableByEngine(image, raw, int(width), int(height));
    if (!result && errorText)
        *errorText = unsupportedCameraText();
    return result;
}

bool isRawImage(const Zyx::Image* image)
{
    if (!image || !image->GetExif())
        return false;
    const ZYXExifRecord* record = image->GetExif()->GetRecord();
    return ZYXExif_IsRaw(record) || ZYXExif_IsSRaw(record) || ZYXExif_IsCRaw(record);
}

bool isImageSizeSupported(unsigned width, unsigned height)
{
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass. 20000 x
    // 10000 is exactly the limit and is accepted.
    return width >= 32 && height >= 32 && quint64(width) * quint64(height) <= 200000000ull;
}

bool checkImageSize(Zyx::Image* image, bool isRaw, bool probeEngine)
{
    unsigned width = 0;
    unsigned height = 0;
    if (!image || !image->GetSize(&width, &height))
        return false;
    if (!isImageSizeSupported(width, height))
        return false;
    // The engine is asked last, and only for a size already within the limits.
    return !probeEngine || isImageProcessableByEngine(image, isRaw, int(width), int(height));
}

bool isImageProcessableByEngine(const Zyx::Image* image, bool isRaw, int width, int height)
{
    if (!image)
        return false;
    boost::shared_ptr<Zyx::Agent> agent(new Zyx::Agent(const_cast<Zyx::Image*>(image)));
    const CConstantDictionaries* constants = MultiThreadSingleton<CConstantDictionaries>::instance();
    const Zyx::Dictionary& probe = isRaw ? constants->rawSizeProbeDictionary() : constants->sizeProbeDictionary();
    Zyx::Filter* filter = new Zyx::Filter;
    Zyx::Target* target = agent->AddTarget(Zyx::kCorrectionModePreview, probe, filter);
    // Released before the target is tested, so the early return below does not leak the filter.
    Zyx::Object::Release(filter);
    if (!target)
        return false;
    unsigned outWidth = 0;
    unsigned outHeight = 0;
    const bool ok = target->ComputeScaledOutputSize(0, &outWidth, &outHeight);
    // The size must come back exactly: a 6000 x 4000 image for which the engine computes 5999 x
    // 4000 is refused. The limits are tested before the casts, which keeps both numbers within
    // int.
    return ok && outWidth > 0 && outHeight > 0 && isImageSizeSupported(outWidth, outHeight)
        && int(outWidth) == width && int(outHeight) == height;
}

QString fileFormatName(Zyx::FileFormat format)
{
    ZYX_ASSERT_X_RETURN_VALUE(format != Zyx::kFileFormatUnknown, QString());
    if (format == Zyx::kFileFormatJPEG)
        return QStringLiteral("JPG");
    if (format == Zyx::kFileFormatTIFF)
        return QStringLiteral("TIFF");
    // Whatever is not unknown, JPEG or TIFF is called RAW, so a format added to the framework gets
    // this name until it has its own case.
    return QStringLiteral("RAW");
}
