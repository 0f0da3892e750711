#pragma once

// Glue between the application and the image framework and correction engine: pixel conversions, image
// loading and checks, and helpers on the engine's parameter dictionaries.

#include "ProcessEngineTypes.h"
#include "zyximageproxy.h"

#include <ZyxFramework/Image.h>
#include <ZyxFramework/Value.h>

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <mutex>

// ---- Images and pixels ----

// Wraps an 8-bit interleaved RGB buffer as an RGB888 picture without copying: valid while the buffer lives.
QImage pixelDataToQImage(const PixelDataPtr& pixels);
// A deep RGB32 copy of the proxy's image; null when it holds none.
QImage zyxImageToQtImage(ZyxImagePtr image);
ZyxImagePtr qtImageToZyxImage(const QImage& image, const Zyx::Exif& exif, bool isHostImage);
// Turns a thumbnail by the EXIF orientation of its file (3, 6 and 8); true when it turned it. Safe on
// any thread.
bool rotateImageAccordingToExifData(QImage& picture, const QString& path);

// Image load modes: 0 information only, 1 small image, anything else the full image.
Zyx::Image* loadZyxImage(const QString& path, int mode, Zyx::ImageStatus* status, Zyx::FileFormat* format);
Zyx::Image* loadSupportedZyxImage(const QString& path, int mode, bool* isRaw, QString* errorText,
                                  Zyx::FileFormat* format);
bool checkLoadedImage(Zyx::Image* image, int mode, bool* isRaw, QString* errorText);
bool isRawImage(const Zyx::Image* image);
// At least 32 pixels each way and at most 200000000 pixels.
bool isImageSizeSupported(unsigned width, unsigned height);
bool checkImageSize(Zyx::Image* image, bool isRaw, bool probeEngine);
// Whether the correction engine produces the image at its own size with neutral parameters.
bool isImageProcessableByEngine(const Zyx::Image* image, bool isRaw, int width, int height);

// Texts the image checks hand back for the user (translated by the application).
QString notSupportedImageText();
QString unsupportedCameraText();

// The process-wide constant dictionaries of image loading and of the engine probe.
class CConstantDictionaries
{
public:
    CConstantDictionaries();
    const Zyx::Dictionary& sizeProbeDictionary() const { return m_sizeProbe; }
    const Zyx::Dictionary& rawSizeProbeDictionary() const { return m_rawSizeProbe; }
    const Zyx::Dictionary& imageLoadOptions() const { return m_loadOptions; }

private:
    Zyx::Dictionary m_sizeProbe;
    Zyx::Dictionary m_rawSizeProbe;
    Zyx::Dictionary m_loadOptions;
};

template <typename T>
class SingleThreadSingleton
{
public:
    static T* instance()
    {
        static T object;
        return &object;
    }
};

template <typename T>
class MultiThreadSingleton
{
public:
    static T* instance()
    {
        T* object = m_instance.loadAcquire();
        if (!object) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            object = m_instance.loadRelaxed();
            if (!object) {
                object = SingleThreadSingleton<T>::instance();
                m_instance.storeRelease(object);
            }
        }
        return object;
    }

private:
    static QAtomicPointer<T> m_instance;
    static std::mutex m_mutex;
};
template <typename T>
QAtomicPointer<T> MultiThreadSingleton<T>::m_instance;
template <typename T>
std::mutex MultiThreadSingleton<T>::m_mutex;

const Zyx::Dictionary& imageLoadOptions();

// "JPG", "TIFF" or "RAW"; -1 logs an assertion and gives a null text.
QString fileFormatName(Zyx::FileFormat format);

// ---- Parameter dictionaries ----

// The dictionary without what holds its default, as each parameter's declaration says, and without the
// engine's own bookkeeping: every comparison of engine dictionaries goes through this.
Zyx::Dictionary removeDefaultPropertiesFromDictionary(const Zyx::Dictionary& dict);

// A palette's parameter as the palette can show it: a number beyond its declared range as the range's
// nearer end, one that is no number at all (NaN) as its default; any other value as it is.
Zyx::Value heldToDeclaredRange(const std::string& key, const Zyx::Value& value);
Zyx::Dictionary heldToDeclaredRanges(Zyx::Dictionary dict);

// A copy with "HistogramActive" false.
Zyx::Dictionary disableHistogram(const Zyx::Dictionary& dict);

Zyx::ValueArray defaultRectangleKeystoningPoints();
Zyx::ValueArray defaultParallelKeystoningPoints();
Zyx::ValueArray defaultFourLinesKeystoningPoints();

// True unless active keystoning with a mode and points asks the correction engine, which then answers.
bool isKeystoningPointsConfigurationValid(const Zyx::Dictionary& dict, const QSize& imageSize);
void copyPropertyIfPresent(Zyx::Dictionary& target, const Zyx::Dictionary& source, const QString& key);
bool autoDistortionDictionary(const Zyx::Dictionary& dict);
bool fisheyeDistortionDictionary(const Zyx::Dictionary& dict);
bool barrelDistortionDictionary(const Zyx::Dictionary& dict);

// The 8-bit dictionary key or text of a QString: the application's 8-bit texts are UTF-8.
inline std::string ceKey(const QString& name)
{
    return name.toUtf8().toStdString();
}
