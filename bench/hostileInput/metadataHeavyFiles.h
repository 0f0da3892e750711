#pragma once
// Photographs whose metadata is far beyond what any camera or editor writes, and real photographs of the
// same pixel counts to set them against.

#include <QString>

namespace hostileFiles {

// A 1500 x 1000 JPEG of the façade with the camera's EXIF fields.
void writePhotograph(const QString& path);
// The same photograph with 255 colour-profile chunks (16.6 MB).
void writeWithIccChunks(const QString& path);
// The same photograph as a JPEG (its profile in APP2 chunks) or as an uncompressed TIFF, with a display
// profile whose D2B0 pipeline holds that many processing elements (10,000: 81 KB), or lcms2's sRGB
// profile for 0: the honest twin.
void writeWithColourProfile(const QString& path, unsigned elements, bool tiff);
// The same photograph with 50 MB of comment segments.
void writeWithComments(const QString& path);
// The same photograph with 50 MB of extended-XMP segments.
void writeWithExtendedXmp(const QString& path);
// A 14000 x 14000 TIFF of zeros, deflate-compressed to about 570 KB.
void writeDeflateZeros(const QString& path);
// A 14000 x 14000 TIFF of the façade, deflate-compressed.
void writeLargePhotograph(const QString& path);

// A 1000 x 1000 uncompressed TIFF (3 MB) made by "Zyx", with sharedEntries EXIF entries that each point
// at its whole strip; 0: the honest twin. xmpProperties > 0: its own XMP (tag 700) holds that many.
void writeTiffWithMetadata(const QString& path, unsigned sharedEntries, unsigned xmpProperties = 0);
// The 1000 x 1000 TIFF above with a maker note whose contents the metadata library expands: an Olympus
// one whose two sub-directories hold olympusEntries entries each on the same 1 MiB of it, or a Canon one
// whose camera settings are one array of canonArrayBytes; in the DNG private data (tag 0xC634) instead of
// the EXIF directory when asDngPrivateData.
void writeTiffWithMakerNote(const QString& path, unsigned olympusEntries, unsigned canonArrayBytes,
                            bool asDngPrivateData = false);
// A RAW container (kind "MRW", "RAF" or "CRW") told by its content: the 1000 x 1000 TIFF above as a
// Minolta file's TIFF block, the photograph below as a Fujifilm file's JPEG, a Canon CRW; each with
// shared entries (200 on the strip, 200 on 60 KB of the EXIF segment, 64 camera-settings records on the
// same 60,000 bytes) or, hostile false, none: the honest twin.
void writeRawContainer(const QString& path, const QString& kind, bool hostile);
// The photograph above with an EXIF segment of 64 KB whose sharedEntries entries each point at its last
// 60,000 bytes; 0: the honest twin.
void writeWithSharedExifEntries(const QString& path, unsigned sharedEntries);
// A 13 KB JPEG.
void writeSmallJpeg(const QString& path);
// An XMP side file of that many properties, or of that many items of one array (rdf:Bag).
void writeSideFile(const QString& path, unsigned properties, unsigned items = 0);

// A 64 x 64 TIFF whose maker note the metadata library reads otherwise than its header or the file's byte
// order suggests, or an array it splits one entry per byte (the kinds of misreadMakerNotes()): hostile
// (hostileBytes shared by 256 entries, or an array of hostileBytes) or its honest twin with small values.
void writeMisreadMakerNote(const QString& path, int kind, bool hostile, unsigned hostileBytes = 1u << 20);
// The 1000 x 1000 TIFF above whose own XMP holds that many properties of valueLength characters.
void writeTiffWithLongXmp(const QString& path, unsigned properties, unsigned valueLength);
// A 64 x 64 TIFF whose EXIF holds a maker note of makerNoteBytes and that many texts of textBytes.
void writeTiffWithLargeExif(const QString& path, unsigned makerNoteBytes, unsigned textBytes, unsigned texts);
// The picture at from loaded whole with its metadata by the framework and saved as a JPEG at to: "saved",
// or why not.
QString savedAsJpeg(const QString& from, const QString& to);

} // namespace hostileFiles
