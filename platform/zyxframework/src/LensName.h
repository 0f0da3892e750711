#pragma once
// Spellings of makers, camera models and lens names reduced to what identifies them.

#include <cstddef>
#include <string>

namespace Zyx {
namespace LensName {

// The longest name of a maker, camera or lens that matching compares, simplified. Cameras write theirs in
// a few dozen bytes, the module database's longest lens name has 79. A longer text names nothing the
// database holds and is judged by its length alone: what matching costs does not grow with the text.
constexpr size_t kLongestName = 255;

// Lower case, surrounding blanks and NULs dropped, inner runs of blanks made one.
std::string simplified(const std::string& text);
// The same, or an empty text when it would be longer than kLongestName. Its work ends at the limit (and
// after the blanks the text starts with).
std::string simplifiedName(const std::string& text);
// True when text is simplified longer than kLongestName: it names no maker, camera or lens.
bool isLongerThanAnyName(const std::string& text);

// An EXIF maker's name, prepared once for the comparisons with every maker of the database.
struct Maker {
    explicit Maker(const std::string& text);
    std::string name; // simplifiedName of the EXIF text
    std::string key;  // the words of it that identify the maker
};

// True when both name one maker: "NIKON CORPORATION" and "Nikon", "OLYMPUS IMAGING CORP." and "Olympus".
bool sameMaker(const Maker& exifMaker, const std::string& maker);
// True when the EXIF model (simplifiedName) names the body, whose maker the EXIF maker or the body's maker
// may repeat.
bool sameModel(const std::string& exifModel, const Maker& exifMaker, const std::string& bodyModel,
               const std::string& bodyMaker);

} // namespace LensName
} // namespace Zyx
