#include "PSHelper.h"

#include "utilsDll/logger.h"
#include "utilsDll/pluginDataStructure.h"

#include <ZyxFramework/ColorSpace.h>
#include <ZyxFramework/Exif.h>
#include <ZyxFramework/Image.h>
#include <ZyxFramework/PixelData.h>

#include <QRegExp>

#include <cstring>

namespace {

enum class XmpValue { Rational, Integer, Text };

struct XmpField {
    const char* pattern;
    XmpValue kind;
    const char* key;
};

const XmpField kXmpFields[] = {
    {"<exif:FocalLength>(\\d+)/(\\d+)</exif:FocalLength>", XmpValue::Rational, Zyx::Exif::kMetaDataFocalLengthKey},
    {"<exif:FNumber>(\\d+)/(\\d+)</exif:FNumber>", XmpValue::Rational, Zyx::Exif::kMetaDataApertureKey},
    {"<tiff:Make>([\\S\\s]+)</tiff:Make>", XmpValue::Text, Zyx::Exif::kMetaDataMakerKey},
    {"<tiff:Model>([\\S\\s]+)</tiff:Model>", XmpValue::Text, Zyx::Exif::kMetaDataModelKey},
    {"<exif:FocalPlaneXResolution>(\\d+)/(\\d+)</exif:FocalPlaneXResolution>", XmpValue::Rational,
     Zyx::Exif::kMetaDataExifFocalPlaneXResolutionKey},
    {"<exif:FocalPlaneYResolution>(\\d+)/(\\d+)</exif:FocalPlaneYResolution>", XmpValue::Rational,
     Zyx::Exif::kMetaDataExifFocalPlaneYResolutionKey},
    {"<exif:FocalPlaneResolutionUnit>(\\d+)</exif:FocalPlaneResolutionUnit>", XmpValue::Integer,
     Zyx::Exif::kMetaDataExifFocalPlaneResolutionUnitKey},
    {"<exif:FocalLengthIn35mmFilm>(\\d+)</exif:FocalLengthIn35mmFilm>", XmpValue::Integer,
     Zyx::Exif::kMetaDataExifFocalLengthIn35mmFilmKey},
};

} // namespace

Zyx::Exif* xmpToExif(const QString& xmp, const QByteArray& iccProfile)
{
    auto* exif = new Zyx::Exif;
    for (const XmpField& field : kXmpFields) {
        QRegExp expression(QString::fromLatin1(field.pattern), Qt::CaseSensitive, QRegExp::RegExp);
        if (expression.indexIn(xmp, 0) < 0)
            continue;
        bool ok = false;
        switch (field.kind) {
        case XmpValue::Rational: {
            bool denominatorOk = false;
            const int numerator = expression.cap(1).toInt(&ok, 10);
            const int denominator = expression.cap(2).toInt(&denominatorOk, 10);
            if (ok && denominatorOk)
                exif->SetValue(field.key, Zyx::Value(double(numerator) / double(denominator)));
            break;
        }
        case XmpValue::Integer: {
            const int value = expression.cap(1).toInt(&ok, 10);
            if (ok)
                exif->SetValue(field.key, Zyx::Value(value));
            break;
        }
        case XmpValue::Text:
            exif->SetValue(field.key, Zyx::Value(expression.cap(1).toUtf8().toStdString()));
            break;
        }
    }
    if (!iccProfile.isEmpty()) {
        auto* profile = new Zyx::ColorSpace(iccProfile.constData(), size_t(iccProfile.size()));
        exif->SetICCProfile(profile);
        profile->Release();
    }
    return exif;
}

ZyxImagePtr PSHelper::createBufferImage(ZYX_zox2::PhotoshopDataStructure& record, bool output)
{
    ZYX_TRACE();
    const int width = record.pictureWidth();
    const int height = record.pictureHeight();
    const int depth = record.pictureDepth();
    // The record has checked that its picture holds exactly this geometry; one more test here keeps
    // the framework from ever reading past a picture that was not read through the record.
    if (ZYX_zox2::exchangePictureSize(width, height, depth) <= 0)
        return ZyxImagePtr();
    char* picture = output ? record.createOutputPicture(width, height) : record.inputPicture();
    if (!picture)
        return ZyxImagePtr();
    void* planes[] = {picture};
    const Zyx::SampleType type = depth == 8 ? Zyx::kSampleTypeUInt8 : Zyx::kSampleTypeHostUInt16;
    const uint32_t rowBytes = (uint32_t(width) * uint32_t(depth) * 3u) >> 3;
    PixelDataPtr pixels(Zyx::PixelData::CreateNoOwnership(planes, 1, type, Zyx::kSampleLayoutInterleavedRGB,
                                                          unsigned(width), unsigned(height), rowBytes),
                        Zyx::ObjectReleaser());
    ZYX_ASSERT(pixels);
    if (!pixels)
        return ZyxImagePtr();
    Zyx::Image* image = Zyx::CreateImageFromPixelData(pixels.get());
    if (!image)
        return ZyxImagePtr();
    Zyx::Exif* exif = xmpToExif(record.exif(), record.iccProfile());
    if (exif != image->GetExif())
        image->SetExif(exif);
    ZyxImagePtr result(new CZyxImageProxy(image, true, true, record.imageFileName()));
    exif->Release();
    return result;
}

bool PSHelper::copyToOutputBuffer(const PixelDataPtr& pixels, ZYX_zox2::PhotoshopDataStructure& record)
{
    ZYX_TRACE();
    if (!record.inputPicture() || record.pictureSize() == 0)
        return false;
    if (!pixels)
        return false;
    const int depth = record.pictureDepth();
    ZYX_ASSERT_X(depth == 8 || depth == 16);
    // A result of another sample size would be read past its end.
    if (int(pixels->GetBitsPerSample()) != depth) {
        ZYX_LOG('D', QStringLiteral("Result of %1 bits per sample refused for a %2-bit record")
                         .arg(pixels->GetBitsPerSample())
                         .arg(depth));
        return false;
    }
    const int width = int(pixels->GetWidth());
    const int height = int(pixels->GetHeight());
    char* out = record.createOutputPicture(width, height);
    if (!out)
        return false;
    // Row by row: the engine's rows may be padded, the record's never are.
    const size_t packedRow = size_t(width) * size_t(depth) * 3 / 8;
    const char* source = static_cast<const char*>(pixels->Buffer(0));
    for (int y = 0; y < height; ++y)
        std::memcpy(out + size_t(y) * packedRow, source + size_t(y) * pixels->GetRowBytes(), packedRow);
    return true;
}
