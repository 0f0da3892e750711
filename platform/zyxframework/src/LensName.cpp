#include "LensName.h"

#include "ZyxFramework/CalibrationDatabase.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace Zyx {
namespace LensName {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return c >= 'a' && c <= 'z'; }

// Words of company names that say nothing about which company it is.
bool isCompanyWord(const std::string& w)
{
    static const std::set<std::string> words = {"corporation", "corp", "co", "ltd", "inc", "imaging", "company",
                                                "optical", "camera", "cameras", "gmbh", "ag", "digital"};
    return words.count(w) != 0;
}

// Makers whose names appear in lens names (and that the other words then need not repeat).
bool isMakerWord(const std::string& w)
{
    static const std::set<std::string> words = {
        "canon",   "nikon",  "sigma",    "tamron", "tokina",  "sony",    "minolta",  "konica",   "olympus",
        "panasonic", "lumix", "leica",   "pentax", "samyang", "rokinon", "fujifilm", "fuji",     "zeiss",
        "carl",    "samsung", "ricoh",   "hasselblad", "voigtlander", "cosina", "schneider", "kodak", "casio",
        "contax",  "yashica", "mamiya",  "sigma", "vivitar", "walimex", "lensbaby", "mitakon", "laowa", "venus",
        "meike",   "yongnuo", "zenit",   "helios", "irix", "viltrox", "7artisans", "ttartisan", "tamron"};
    return words.count(w) != 0;
}

// The words of a maker's name that identify it.
std::string makerKey(const std::string& maker)
{
    std::string out, word;
    const std::string s = simplified(maker) + ' ';
    for (char c : s) {
        if (isAlpha(c) || isDigit(c)) {
            word += c;
            continue;
        }
        if (!word.empty() && !isCompanyWord(word))
            out += (out.empty() ? "" : " ") + word;
        word.clear();
    }
    return out;
}

std::string stripLeading(const std::string& text, const std::string& lead)
{
    if (lead.empty() || text.compare(0, lead.size(), lead) != 0)
        return text;
    if (text.size() > lead.size() && text[lead.size()] != ' ')
        return text;
    return simplified(text.substr(lead.size()));
}

// A number at text[i]: digits with at most one decimal point. Advances i past it.
bool readNumber(const std::string& text, size_t& i, double* value)
{
    size_t j = i;
    while (j < text.size() && isDigit(text[j]))
        ++j;
    if (j == i)
        return false;
    if (j + 1 < text.size() && text[j] == '.' && isDigit(text[j + 1])) {
        ++j;
        while (j < text.size() && isDigit(text[j]))
            ++j;
    }
    *value = std::atof(text.substr(i, j - i).c_str());
    i = j;
    return true;
}

void skipBlanks(const std::string& text, size_t& i)
{
    while (i < text.size() && text[i] == ' ')
        ++i;
}

// "a" or "a-b" at text[i] (blanks allowed around the dash).
bool readRange(const std::string& text, size_t& i, double* low, double* high)
{
    size_t j = i;
    if (!readNumber(text, j, low))
        return false;
    *high = *low;
    size_t k = j;
    skipBlanks(text, k);
    if (k < text.size() && text[k] == '-') {
        ++k;
        skipBlanks(text, k);
        double h = 0;
        if (readNumber(text, k, &h)) {
            *high = h;
            j = k;
        }
    }
    i = j;
    return true;
}

} // namespace

namespace {

// simplified(text) into *out; false, as soon as it is known, when that is longer than limit.
bool simplify(const std::string& text, size_t limit, std::string* out)
{
    out->clear();
    bool blank = false;
    for (char c : text) {
        if (c == '\0')
            break;
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out->empty();
            continue;
        }
        if (out->size() + (blank ? 2 : 1) > limit)
            return false;
        if (blank)
            *out += ' ';
        blank = false;
        *out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return true;
}

} // namespace

std::string simplified(const std::string& text)
{
    std::string out;
    simplify(text, std::string::npos, &out);
    return out;
}

std::string simplifiedName(const std::string& text)
{
    std::string out;
    if (!simplify(text, kLongestName, &out))
        out.clear();
    return out;
}

bool isLongerThanAnyName(const std::string& text)
{
    std::string out;
    return !simplify(text, kLongestName, &out);
}

Maker::Maker(const std::string& text) : name(simplifiedName(text)), key(makerKey(name))
{
}

bool sameMaker(const Maker& exifMaker, const std::string& maker)
{
    const std::string& x = exifMaker.key;
    const std::string y = makerKey(maker);
    if (x.empty() || y.empty())
        return false;
    // "konica minolta" is Minolta's successor; "nikon" is "nikon corporation".
    return x.find(y) != std::string::npos || y.find(x) != std::string::npos;
}

bool sameModel(const std::string& exifModel, const Maker& exifMaker, const std::string& bodyModel,
               const std::string& bodyMaker)
{
    const std::string& m = exifModel;
    const std::string c = simplified(bodyModel);
    if (m.empty() || c.empty())
        return false;
    if (m == c)
        return true;
    for (const std::string& maker : {makerKey(bodyMaker), exifMaker.key, exifMaker.name}) {
        if (!maker.empty() && stripLeading(m, maker) == stripLeading(c, maker))
            return true;
    }
    return false;
}

} // namespace LensName

LensNameKey ParseLensName(const std::string& name)
{
    LensNameKey key;
    // "f/3.5", "F3.5" and "1:3.5" are one aperture; "," and "/" separate nothing else. A text longer than
    // any lens name is none: it has no words to compare.
    std::string s = LensName::simplifiedName(name);
    for (size_t i = 0; (i = s.find("1:", i)) != std::string::npos;) {
        const bool numberBefore = i > 0 && (LensName::isDigit(s[i - 1]) || s[i - 1] == '.');
        if (!numberBefore && i + 2 < s.size() && LensName::isDigit(s[i + 2]))
            s.replace(i, 2, " f");
        else
            ++i;
    }
    std::string rest;
    for (size_t i = 0; i < s.size();) {
        // Focal range: numbers followed by "mm".
        size_t j = i;
        double low = 0, high = 0;
        const bool wordStart = i == 0 || !(LensName::isAlpha(s[i - 1]) || LensName::isDigit(s[i - 1]) || s[i - 1] == '.');
        // "EF24-105mm", "M.12-45mm": a number right after a name's letters.
        const bool afterLetters = i > 0
            && (LensName::isAlpha(s[i - 1]) || (s[i - 1] == '.' && i > 1 && LensName::isAlpha(s[i - 2])));
        if ((wordStart || afterLetters) && LensName::readRange(s, j, &low, &high)) {
            size_t k = j;
            LensName::skipBlanks(s, k);
            if (key.fmin == 0 && s.compare(k, 2, "mm") == 0) {
                key.fmin = low;
                key.fmax = high;
                rest += ' ';
                i = k + 2;
                continue;
            }
        }
        // Aperture: "f" then a number, at a word's start.
        if (s[i] == 'f' && (i == 0 || !LensName::isAlpha(s[i - 1]))) {
            size_t k = i + 1;
            while (k < s.size() && (s[k] == '/' || s[k] == ' '))
                ++k;
            if (key.amin == 0 && LensName::readRange(s, k, &low, &high)) {
                key.amin = low;
                key.amax = high;
                rest += ' ';
                i = k;
                continue;
            }
        }
        rest += s[i];
        ++i;
    }
    // Words: letters and digits, split where letters and digits meet; bare numbers say little.
    std::set<std::string> all, words;
    std::string word;
    auto flush = [&]() {
        bool digitsOnly = !word.empty();
        for (char c : word)
            digitsOnly = digitsOnly && LensName::isDigit(c);
        // "MkII", "Mk II" and "Mark II" are "II".
        if (word.size() > 2 && word.compare(0, 2, "mk") == 0 && word.find_first_not_of("iv", 2) == std::string::npos)
            word.erase(0, 2);
        if (!word.empty() && !digitsOnly && word != "mm" && word != "mk" && word != "mark") {
            all.insert(word);
            if (!LensName::isMakerWord(word))
                words.insert(word);
        }
        word.clear();
    };
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (!(LensName::isAlpha(c) || LensName::isDigit(c))) {
            flush();
            continue;
        }
        if (!word.empty() && LensName::isAlpha(word.back()) && LensName::isDigit(c))
            flush();
        word += c;
    }
    flush();
    key.allWords.assign(all.begin(), all.end());
    key.words.assign(words.begin(), words.end());
    return key;
}

} // namespace Zyx
