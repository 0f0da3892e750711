#pragma once

// Words for an opened image, for the interface and the analytics: megapixels, camera maker and model,
// lens, and whether a file holds more than 8 bits per sample. The format name is fileFormatName of
// CEutils.h.

#include <ZyxFramework/Image.h>

#include <QString>

// Megapixels with one decimal, e.g. "12.0" for 4000 x 3000.
QString megapixelsString(int width, int height);
// Camera texts from the image's own EXIF data; null texts for a null image.
QString bodyMakerFromExif(const Zyx::Image* image);
QString bodyModelFromExif(const Zyx::Image* image);
// "24.0-70.0 mm f/2.8-4.0"; zero pairs are left out; null without four lens numbers.
QString lensFromExif(const Zyx::Image* image);
// The same from EXIF data read already (the ones in force for an opened image); null texts for null.
QString bodyMakerFromExif(const Zyx::Exif* exif);
QString bodyModelFromExif(const Zyx::Exif* exif);
QString lensFromExif(const Zyx::Exif* exif);
// True for a 16-bit TIFF and for camera RAW files.
bool isHighBitDepthImageFile(const QString& path);
