/*
 * Turns an image's size and EXIF data into short texts, and tells whether a file has high bit
 * depth. The overloads taking an image fetch its EXIF object and pass it to the EXIF overloads; a
 * null at either level ends as a null text. The bit depth check works from a path and loads the
 * file only when its format does not settle the answer.
 */
#include "CEutilsImageTexts.h"

#include "CEutils.h"
#include "utilsDll/logger.h"

namespace {

QString exifText(const Zyx::Exif* exif, const char* key)
{
    return exif ? QString::fromLatin1(exif->GetValue(key).AsCStr()) : QString();
}

const Zyx::Exif* exifOf(const Zyx::Image* image)
{
    return image ? image->GetExif() : nullptr;
}

QString number(double value) { return QString::number(value, 'f', 1); }

} // namespace

QString megapixelsString(int width, int height)
{
    // Multiplied as doubles: 50000 x 50000 would overflow a 32-bit int.
    return QString::number(double(width) * double(height) / 1000000.0, 'f', 1);
}

QString bodyMakerFromExif(const Zyx::Image* image) { return bodyMakerFromExif(exifOf(image)); }

QString bodyModelFromExif(const Zyx::Image* image) { return bodyModelFromExif(exifOf(image)); }

QString lensFromExif(const Zyx::Image* image) { return lensFromExif(exifOf(image)); }

QString bodyMakerFromExif(const Zyx::Exif* exif) { return exifText(exif, Zyx::Exif::kMetaDataMakerKey); }

QString bodyModelFromExif(const Zyx::Exif* exif) { return exifText(exif, Zyx::Exif::kMetaDataModelKey); }

QString lensFromExif(const Zyx::Exif* exif)
{
    if (!exif)
        return QString();
    const Zyx::Value info = exif->GetValue(Zyx::Exif::kMetaDataZyxLensInfoKey);
    if (!info.IsArray() || info.AsValueArray().Count() != 4)
        return QString();
    const Zyx::ValueArray& numbers = info.AsValueArray();
    const double minFocal = numbers.GetValueAtIndex(0).AsDouble();
    const double maxFocal = numbers.GetValueAtIndex(1).AsDouble();
    const double minAperture = numbers.GetValueAtIndex(2).AsDouble();
    const double maxAperture = numbers.GetValueAtIndex(3).AsDouble();
    QString text = QStringLiteral("");
    if (!(minFocal == 0 && maxFocal == 0))
        text += number(minFocal) + QLatin1Char('-') + number(maxFocal) + QStringLiteral(" mm f");
    // 24, 70, 2.8 and 4 give "24.0-70.0 mm f", then "/2.8-4.0". With both focal lengths zero the
    // slash is left out too: "2.8-4.0".
    if (!(minAperture == 0 && maxAperture == 0)) {
        if (!text.isEmpty())
            text += QLatin1Char('/');
        text += number(minAperture) + QLatin1Char('-') + number(maxAperture);
    }
    return text;
}

bool isHighBitDepthImageFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const Zyx::FileFormat format = Zyx::GetFileFormat(path.toUtf8().toStdString());
    if (format == Zyx::kFileFormatJPEG || format == Zyx::kFileFormatUnknown)
        return false;
    if (format != Zyx::kFileFormatTIFF)
        return true;
    // Mode 0 is enough, as the answer comes from the EXIF data.
    Zyx::Image* image = loadSupportedZyxImage(path, 0, nullptr, nullptr, nullptr);
    if (!image)
        return false;
    // Tag 258 is TIFF's BitsPerSample, a number per channel; the first one decides.
    const Zyx::Value bits = image->GetExif()->GetValue("0:258");
    const bool high = bits.AsValueArray().GetValueAtIndex(0).AsInt() == 16;
    image->Release();
    return high;
}
