#include "PSHelper.h"

#include "cafOriginalExif.h"

#include "utilsDll/logger.h"
#include "utilsDll/pluginDataStructure.h"

#include <ZyxFramework/ColorSpace.h>
#include <ZyxFramework/Exif.h>
#include <ZyxFramework/Image.h>
#include <ZyxFramework/PixelData.h>

#include <QRegularExpression>

#include <cstring>

namespace {

enum class XmpValue { Rational, Integer, Text };

struct XmpField {
    const char* element;
    XmpValue kind;
    const char* key;
};

const XmpField kXmpFields[] = {
    {"exif:FocalLength", XmpValue::Rational, Zyx::Exif::kMetaDataFocalLengthKey},
    {"exif:FNumber", XmpValue::Rational, Zyx::Exif::kMetaDataApertureKey},
    {"tiff:Make", XmpValue::Text, Zyx::Exif::kMetaDataMakerKey},
    {"tiff:Model", XmpValue::Text, Zyx::Exif::kMetaDataModelKey},
    {"exif:FocalPlaneXResolution", XmpValue::Rational, Zyx::Exif::kMetaDataExifFocalPlaneXResolutionKey},
    {"exif:FocalPlaneYResolution", XmpValue::Rational, Zyx::Exif::kMetaDataExifFocalPlaneYResolutionKey},
    {"exif:FocalPlaneResolutionUnit", XmpValue::Integer, Zyx::Exif::kMetaDataExifFocalPlaneResolutionUnitKey},
    {"exif:FocalLengthIn35mmFilm", XmpValue::Integer, Zyx::Exif::kMetaDataExifFocalLengthIn35mmFilmKey},
};

// A document's metadata beyond this is not searched; the camera's fields come early in a packet.
constexpr int kMaxXmpChars = 4 * 1024 * 1024;
// An element's text beyond this is no value of ours.
constexpr int kMaxElementChars = 1024;

const QRegularExpression& rationalPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\A(\\d+)/(\\d+)\\z"));
    return pattern;
}

const QRegularExpression& integerPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\A\\d+\\z"));
    return pattern;
}

// Sets the field from the text of one element; false when the text is no value of the field's kind.
bool setField(Zyx::Exif* exif, const XmpField& field, const QStringRef& text)
{
    const QString value = text.toString();
    bool ok = false;
    switch (field.kind) {
    case XmpValue::Rational: {
        const QRegularExpressionMatch match = rationalPattern().match(value);
        if (!match.hasMatch())
            return false;
        bool denominatorOk = false;
        const int numerator = match.capturedRef(1).toInt(&ok, 10);
        const int denominator = match.capturedRef(2).toInt(&denominatorOk, 10);
        if (ok && denominatorOk)
            exif->SetValue(field.key, Zyx::Value(double(numerator) / double(denominator)));
        return true;
    }
    case XmpValue::Integer: {
        if (!integerPattern().match(value).hasMatch())
            return false;
        const int number = value.toInt(&ok, 10);
        if (ok)
            exif->SetValue(field.key, Zyx::Value(number));
        return true;
    }
    case XmpValue::Text:
        // Markup is no text of ours: a raw '<' in an element's text is another element's tag.
        if (value.isEmpty() || value.contains(QLatin1Char('<')))
            return false;
        exif->SetValue(field.key, Zyx::Value(value.toUtf8().toStdString()));
        return true;
    }
    return false;
}

// Looks at each element of the field in turn, its text running to the next closing tag, and takes
// the first that holds a value. Every search goes forward from where the last one ended, so the
// time stays linear in the text whatever elements are left open.
void readField(Zyx::Exif* exif, const XmpField& field, const QStringRef& xmp)
{
    const QString open = QLatin1Char('<') + QLatin1String(field.element) + QLatin1Char('>');
    const QString close = QStringLiteral("</") + QLatin1String(field.element) + QLatin1Char('>');
    int closing = -1;
    for (int at = xmp.indexOf(open); at >= 0; at = xmp.indexOf(open, at + open.size())) {
        const int text = at + open.size();
        if (closing < text) {
            closing = xmp.indexOf(close, text);
            if (closing < 0)
                return;  // no element after this one closes either
        }
        if (closing - text <= kMaxElementChars && setField(exif, field, xmp.mid(text, closing - text)))
            return;
    }
}

} // namespace

Zyx::Exif* xmpToExif(const QString& xmp, const QByteArray& iccProfile)
{
    auto* exif = new Zyx::Exif;
    const QStringRef searched = xmp.leftRef(kMaxXmpChars);
    for (const XmpField& field : kXmpFields)
        readField(exif, field, searched);
    if (!iccProfile.isEmpty()) {
        auto* profile = new Zyx::ColorSpace(iccProfile.constData(), size_t(iccProfile.size()));
        // Kept for the host, which owns it; the conversions take a profile beyond the bounds as sRGB.
        std::string why;
        if (!profile->IsWithinBounds(&why))
            ZYX_LOG('W', QStringLiteral("The host's colour profile is taken as sRGB: ") + QString::fromStdString(why));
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
    ZyxImagePtr result(new CZyxImageProxy(image, true, true, QString()));
    exif->Release();
    // The host's file on disk, when it names one, holds the camera's own EXIF data: read off the GUI
    // thread, which a slow or stopped metadata check would otherwise hold before the window shows.
    if (!record.imageFileName().isEmpty())
        loadExifOffGuiThread(result, record.imageFileName());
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
