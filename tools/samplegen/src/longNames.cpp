/*
 * Writes small one-colour pictures in which one name field, the make, model or lens, is filled to
 * a chosen length. The text sits in the EXIF data of a TIFF or JPEG, or in an XMP side file next
 * to a JPEG. writeLongNamePicture first writes the pixels, then setExif reopens the file to set or
 * remove the field, and the side file comes last.
 */
#include "zyxsamplegen/longNames.h"

#include "zyxsamplegen/sampleImages.h"

#include <exiv2/exiv2.hpp>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <fstream>

namespace zyxsamplegen {

namespace {

// What a JPEG's EXIF segment leaves for one text beside the other fields.
constexpr size_t kJpegTextBytes = 60000;

const char* exifKey(NamedField field)
{
    switch (field) {
    case NamedField::Make:
        return "Exif.Image.Make";
    case NamedField::Model:
        return "Exif.Image.Model";
    case NamedField::Lens:
        break;
    }
    return "Exif.Photo.LensModel";
}

const char* xmpProperty(NamedField field)
{
    switch (field) {
    case NamedField::Make:
        return "tiff:Make";
    case NamedField::Model:
        return "tiff:Model";
    case NamedField::Lens:
        break;
    }
    return "aux:Lens";
}

std::string fieldText(NamedField field)
{
    return field == NamedField::Make ? kLongNameMake : field == NamedField::Model ? kLongNameModel : kLongNameLens;
}

// Sets the field to the text, or removes it when text is null. The picture must already exist at
// the path.
bool setExif(const std::string& path, NamedField field, const std::string* text, std::string* error)
{
    try {
        auto image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        // The TIFF was written by imwrite without camera data, so the ordinary fields are filled
        // in here. The JPEG got its own when it was written. The field under test is replaced
        // afterwards.
        if (image->mimeType() == "image/tiff") {
            exif["Exif.Image.Make"] = std::string(kLongNameMake);
            exif["Exif.Image.Model"] = std::string(kLongNameModel);
            exif["Exif.Photo.LensModel"] = std::string(kLongNameLens);
            exif["Exif.Image.Software"] = std::string("Firmware 1.1.3");
            exif["Exif.Photo.DateTimeOriginal"] = std::string("2026:12:12 10:30:00");
            exif["Exif.Photo.FocalLength"] = Exiv2::URational(50, 1);
        }
        const auto at = exif.findKey(Exiv2::ExifKey(exifKey(field)));
        if (!text && at != exif.end())
            exif.erase(at);
        else if (text)
            exif[exifKey(field)] = *text;
        image->writeMetadata();
        return true;
    } catch (const Exiv2::AnyError& e) {
        if (error)
            *error = std::string("EXIF: ") + e.what();
        return false;
    }
}

} // namespace

// Gives exactly the asked number of bytes, cutting the last word or even the lead if need be. For
// "Lens" and 9 bytes the text grows to "Lens a b c" and is cut to "Lens a b ".
std::string longName(const std::string& lead, size_t bytes)
{
    std::string text = lead;
    for (unsigned long n = 0; text.size() < bytes; ++n) {
        text += ' ';
        // The number in letters: "a", "b", ..., "ba", ...
        std::string word;
        // The test for an empty word lets n = 0 yield "a"; without it the loop would not run at
        // all. For n = 26 it puts "a" down first and then "b" before it, giving "ba".
        for (unsigned long rest = n; word.empty() || rest > 0; rest /= 26)
            word.insert(word.begin(), char('a' + rest % 26));
        text += word;
    }
    text.resize(bytes);
    return text;
}

std::string longNameFile(const std::string& path, NameHolder holder)
{
    if (holder != NameHolder::SideFile)
        return path;
    // "dir/shot.jpg" becomes "dir/shot.xmp". A path without a dot keeps its whole name and gains
    // the ending.
    const size_t dot = path.find_last_of('.');
    return path.substr(0, dot) + ".xmp";
}

bool writeLongNamePicture(const std::string& path, NameHolder holder, NamedField field, size_t bytes,
                          std::string* error)
{
    const cv::Mat pixels(64, 64, CV_8UC3, cv::Scalar(60, 120, 180));
    // Only the JPEG's text is capped; a request for 100000 bytes yields 60000 there, and the full
    // length in a TIFF or side file.
    const size_t textBytes = holder == NameHolder::Jpeg ? std::min(bytes, kJpegTextBytes) : bytes;
    const std::string text = longName(fieldText(field), textBytes);
    if (holder == NameHolder::Tiff) {
        if (!cv::imwrite(path, pixels)) {
            if (error)
                *error = "cannot write " + path;
            return false;
        }
        return setExif(path, field, &text, error);
    }
    const ExifFields camera = cameraOriginalExif(kLongNameMake, kLongNameModel, kLongNameLens, 50.0, 50);
    if (!writeJpegWithExif(path, pixels, camera, 90, error))
        return false;
    if (holder == NameHolder::Jpeg)
        return setExif(path, field, &text, error);
    // The field leaves the JPEG's EXIF data, so that the side file alone holds the name.
    if (!setExif(path, field, nullptr, error))
        return false;
    std::ofstream side(longNameFile(path, holder), std::ios::binary);
    // The text goes into the attribute unescaped, so the leading names must hold no quote,
    // ampersand or less-than sign.
    side << "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
            "<rdf:Description rdf:about=\"\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
            "xmlns:aux=\"http://ns.adobe.com/exif/1.0/aux/\" "
         << xmpProperty(field) << "=\"" << text << "\"/></rdf:RDF></x:xmpmeta>\n";
    // Closing flushes the stream, so a write that fails only at that point is still caught by the
    // test below.
    side.close();
    if (!side) {
        if (error)
            *error = "cannot write the side file of " + path;
        return false;
    }
    return true;
}

} // namespace zyxsamplegen
