#pragma once
// Photographs whose metadata is far beyond what any camera or editor writes, and real photographs of the
// same pixel counts to set them against.

#include <QString>

namespace hostileFiles {

// A 1500 x 1000 JPEG of the façade with the camera's EXIF fields.
void writePhotograph(const QString& path);
// The same photograph with 255 colour-profile chunks (16.6 MB).
void writeWithIccChunks(const QString& path);
// The same photograph with 50 MB of comment segments.
void writeWithComments(const QString& path);
// The same photograph with 50 MB of extended-XMP segments.
void writeWithExtendedXmp(const QString& path);
// A 14000 x 14000 TIFF of zeros, deflate-compressed to about 570 KB.
void writeDeflateZeros(const QString& path);
// A 14000 x 14000 TIFF of the façade, deflate-compressed.
void writeLargePhotograph(const QString& path);

} // namespace hostileFiles
