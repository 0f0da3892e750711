#pragma once
// Photographs whose camera or lens is named by a text far longer than any name, made of words no two
// alike, in each place of a file where such a name may stand.

#include <cstddef>
#include <string>

namespace zyxsamplegen {

enum class NamedField { Make, Model, Lens };
enum class NameHolder {
    Tiff,     // the EXIF of a TIFF, which holds a text of any length
    Jpeg,     // the EXIF of a JPEG, whose segment ends at 64 KB: the text is cut to fit it
    SideFile, // the XMP side file of a JPEG (its base name + ".xmp"), the JPEG's EXIF without the field
};

// The camera and lens the long name stands in for: the built-in module database knows the lens.
inline constexpr char kLongNameMake[] = "Canon";
inline constexpr char kLongNameModel[] = "Canon EOS 5D Mark III";
inline constexpr char kLongNameLens[] = "EF24-105mm f/4L IS USM";

// lead, then words of small letters, no two alike, until the text has bytes bytes.
std::string longName(const std::string& lead, size_t bytes);

// A 64 x 64 picture at path taken with the camera and lens above at 50 mm, whose field holds
// longName(the field's own text, bytes) in holder. False with a message in error on failure.
bool writeLongNamePicture(const std::string& path, NameHolder holder, NamedField field, size_t bytes,
                          std::string* error);

// The file the picture's field stands in: path itself, or its side file.
std::string longNameFile(const std::string& path, NameHolder holder);

} // namespace zyxsamplegen
