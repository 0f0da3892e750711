#pragma once

#include <QImage>
#include <QMetaType>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>

namespace Zyx {
class Exif;
class Image;
}

// The opened image: a framework image with what the framework image does not carry itself: EXIF data
// taken from a companion file (the camera's own file beside an edited copy), the path it came from,
// its input format text, and the pixel memory when it was built from raw samples.
// Held by ZyxImagePtr only and never copied.
class CZyxImageProxy
{
public:
    // Takes over the caller's reference to `image`. A non-empty `exifPath` loads that file's EXIF at once.
    CZyxImageProxy(Zyx::Image* image, bool ownsImage, bool isHostImage, const QString& exifPath);
    // Builds the image over a copy of R, G, B samples (8 or 16 bits per channel).
    CZyxImageProxy(int width, int height, int bytesPerLine, int bitsPerChannel, const void* data, bool interleaved,
                   bool isHostImage);
    CZyxImageProxy(const QImage& image, bool interleaved, bool isHostImage);
    ~CZyxImageProxy();

    CZyxImageProxy(const CZyxImageProxy&) = delete;
    CZyxImageProxy& operator=(const CZyxImageProxy&) = delete;

    void initializeFromPlaneData(int width, int height, int bytesPerLine, int bitsPerChannel, const void* data,
                                 bool interleaved);

    // Only while the proxy holds an image.
    unsigned width() const;
    unsigned height() const;

    // The EXIF in force: the companion file's, else the image's own, else one shared empty record.
    const Zyx::Exif* exif() const;
    bool loadExifFromFile(const QString& path);
    // Puts a copy of exif, read from the file at path, in force.
    void setExternalExif(const Zyx::Exif& exif, const QString& path);
    bool clearExternalExif();
    const QString& exifFileName() const;

    // A deep RGB32 copy; null when the proxy holds no image.
    QImage toQImage() const;
    // The decoded pixels of any framework image as RGB32; a null image when they cannot be converted.
    static QImage toQImage(const Zyx::Image& image);

    Zyx::Image* getImage() const { return image; }
    // Takes over the caller's reference to `fuller`, the same picture decoded further (its size and
    // format), and gives it the EXIF data of the image it replaces. Only while nothing reads the pixels.
    void replaceImage(Zyx::Image* fuller);
    bool hasExternalExif() const { return externalExif != nullptr; }
    bool isHost() const { return isHostImage; }

private:
    bool isHostImage;
    bool ownsImage;
    Zyx::Image* image = nullptr;
    Zyx::Exif* externalExif = nullptr;
    QString externalExifFileName;

public:
    // Written by the engine after construction.
    QString fileName;
    QString inputFormatName;

private:
    std::unique_ptr<uint8_t[]> planeBuffers[3];
    std::unique_ptr<uint8_t[]> interleavedBuffer;
};

typedef boost::shared_ptr<CZyxImageProxy> ZyxImagePtr;
Q_DECLARE_METATYPE(ZyxImagePtr)
