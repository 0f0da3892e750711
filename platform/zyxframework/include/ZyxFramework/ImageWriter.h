#pragma once
// Writing an image file from its rows, a band at a time: whoever renders a large picture hands over a few
// hundred rows at once and never needs the whole picture in memory. Image::Save writes through it too.
//
// Begin, then WriteRows for every row from the top in order (bands of any height), then Finish, which adds
// the metadata and puts the file in place as Image::Save does: a complete temporary copy beside the target,
// renamed over it. A writer dropped before Finish, or failing anywhere, leaves every file as it was.
// JPEG and TIFF rows go to their encoders as they come.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Image.h"

namespace Zyx {

class ColorSpace;
class Exif;

// Removes the temporary copies of every save still under way, from any thread: for an end of the process
// that does not wait for the saves (a killed process leaves its copy behind until the next save beside it).
void DiscardUnfinishedSaves();

class ImageWriter {
public:
    ImageWriter();
    ~ImageWriter();
    ImageWriter(const ImageWriter&) = delete;
    ImageWriter& operator=(const ImageWriter&) = delete;

    // A file of width x height pixels at path, JPEG or TIFF (-1: from the path's extension), with the save
    // options of Image.h. Rows are interleaved R, G, B of bitsPerSample (8 or 16) bits: 16-bit rows make a
    // 16-bit TIFF, or an 8-bit JPEG.
    bool Begin(const std::string& path, FileFormat format, unsigned width, unsigned height, unsigned bitsPerSample,
               const Dictionary& options, ImageStatus* status);
    // The next count rows, rowBytes apart.
    bool WriteRows(const void* rows, unsigned count, size_t rowBytes, ImageStatus* status);
    // Once every row was written: the file with exif's EXIF, XMP and IPTC data and the colour profile
    // (null: exif's own).
    bool Finish(const Exif& exif, const ColorSpace* profile, ImageStatus* status);
    // After a Finish that failed since the file it wrote held metadata otherwise than the question before
    // the save said: what differed, by the names the question gives (see LeftOutNote), else nothing.
    std::vector<std::string> GetUnsaidMetadata() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Zyx
