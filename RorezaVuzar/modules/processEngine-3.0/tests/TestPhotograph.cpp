/*
 * Paints a synthetic picture into an RGB pixel buffer, wraps it in an image, attaches the metadata
 * and saves it to disk. The three texts declared in the header are defined here and written into
 * the EXIF fields and the XMP packet, so a test can compare what it reads back with the same
 * constants. The buffer must be filled before the image is made from it, and the metadata must be
 * set before the save.
 */
#include "TestPhotograph.h"

#include <ZyxFramework/ZyxFramework.h>

#include <cstring>

const char* const kTestMake = "ZyxTestCam";
const char* const kTestModel = "Facade 1";
const char* const kTestXmpMarker = "zyx-test-marker";

bool writeTestPhotograph(const QString& path, int width, int height, int orientation, bool sixteenBit)
{
    const Zyx::SampleType type = sixteenBit ? Zyx::kSampleTypeUInt16 : Zyx::kSampleTypeUInt8;
    Zyx::PixelData* pixels = Zyx::PixelData::Create(type, Zyx::kSampleLayoutInterleavedRGB, unsigned(width), unsigned(height));
    if (!pixels)
        return false;
    const int maxValue = sixteenBit ? 65535 : 255;
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by GetRowBytes, not by width times sample size, because a row may be
        // padded.
        auto* row = static_cast<unsigned char*>(pixels->Buffer(0)) + size_t(y) * pixels->GetRowBytes();
        for (int x = 0; x < width; ++x) {
            const bool line = (x % 16) < 2 || (y % 16) < 2;
            // For 8 bits a line pixel is 255 * 9 / 10 = 229, while the ground ramp stays below a
            // quarter of full scale, at most 63. The int product holds for 16-bit samples while x
            // + y is at most 32768.
            const int v = line ? maxValue * 9 / 10 : maxValue * (x + y) / (4 * (width + height));
            for (int c = 0; c < 3; ++c) {
                // Unequal channels give a warm tint: a line value of 229 becomes 229, 171, 114.
                const int sample = c == 0 ? v : c == 1 ? v * 3 / 4 : v / 2;
                if (sixteenBit)
                    reinterpret_cast<quint16*>(row)[x * 3 + c] = quint16(sample);
                else
                    row[x * 3 + c] = static_cast<unsigned char>(sample);
            }
        }
    }
    Zyx::Image* image = Zyx::CreateImageFromPixelData(pixels);
    // Released before the null check, so a failed image creation does not leak the buffer.
    pixels->Release();
    if (!image)
        return false;
    Zyx::Exif* exif = image->GetExif();
    exif->SetValue(Zyx::Exif::kMetaDataMakerKey, Zyx::Value(kTestMake));
    exif->SetValue(Zyx::Exif::kMetaDataModelKey, Zyx::Value(kTestModel));
    exif->SetValue(Zyx::Exif::kMetaDataFocalLengthKey, Zyx::Value(24.0));
    exif->SetValue(Zyx::Exif::kMetaDataDateTimeOriginalKey, Zyx::Value("2024:05:01 10:00:00"));
    // With 0 the key is left out altogether, so the file has no orientation field.
    if (orientation > 0)
        exif->SetValue(Zyx::Exif::kMetaDataOrientationKey, Zyx::Value(orientation));
    exif->SetXMPPacket(std::string("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                                   "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                                   "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:source>")
                       + kTestXmpMarker + "</dc:source></rdf:Description></rdf:RDF></x:xmpmeta>");
    Zyx::ColorSpace* srgb = Zyx::ColorSpace::CreateSRGB();
    exif->SetICCProfile(srgb);
    Zyx::Object::Release(srgb);
    Zyx::ImageStatus status;
    const bool ok = image->Save(path.toUtf8().toStdString(), -1, Zyx::Dictionary(), &status);
    image->Release();
    return ok;
}
