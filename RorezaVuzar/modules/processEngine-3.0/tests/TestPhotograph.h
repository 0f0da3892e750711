#pragma once

#include <QString>

// Writes a small test photograph: a light façade grid on a dark ground, as JPEG or TIFF (by suffix),
// with camera EXIF fields, the given EXIF orientation (0: none), an XMP packet and an sRGB ICC profile.
// 16-bit samples when sixteenBit (TIFF only). False when the file could not be written.
bool writeTestPhotograph(const QString& path, int width, int height, int orientation = 1, bool sixteenBit = false);

// The texts the photograph carries.
extern const char* const kTestMake;
extern const char* const kTestModel;
extern const char* const kTestXmpMarker;
