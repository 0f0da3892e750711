#pragma once
// Spellings of makers, camera models and lens names reduced to what identifies them.

#include <string>

namespace Zyx {
namespace LensName {

// Lower case, surrounding blanks and NULs dropped, inner runs of blanks made one.
std::string simplified(const std::string& text);
// True when both name one maker: "NIKON CORPORATION" and "Nikon", "OLYMPUS IMAGING CORP." and "Olympus".
bool sameMaker(const std::string& a, const std::string& b);
// True when the EXIF model names the body, whose maker the EXIF maker or the body's maker may repeat.
bool sameModel(const std::string& exifModel, const std::string& exifMaker, const std::string& bodyModel,
               const std::string& bodyMaker);

} // namespace LensName
} // namespace Zyx
