#pragma once
// A colour space described by an ICC profile (the profile bytes are kept as given).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Object.h"

namespace Zyx {

class ColorSpace : public Object {
public:
    ColorSpace(const void* profileBytes, size_t byteCount);
    explicit ColorSpace(std::vector<uint8_t> profileBytes);

    // A new sRGB colour space (profile made by lcms2).
    static ColorSpace* CreateSRGB();
    // A new colour space from an ICC file; null when the file cannot be read, holds no valid profile or one
    // beyond the bounds of IsWithinBounds (logged).
    static ColorSpace* CreateFromFile(const std::string& path);

    const std::vector<uint8_t>& GetProfileData() const { return m_profile; }
    // A number no other colour space of the process has, but a copy of this one: the conversions built
    // from it are known by it.
    uint64_t GetSerial() const { return m_serial; }
    const uint8_t* GetBytes() const { return m_profile.data(); }
    size_t GetByteCount() const { return m_profile.size(); }
    // The bytes hold a profile lcms2 can open.
    bool IsValid() const;
    // The conversions lcms2 would build from the profile stay within bounds any real profile keeps by a
    // wide margin, so reading it and converting through it cost a fixed ceiling; false with the reason when
    // not. Such a profile is refused wherever one comes from, and the pixels are taken as sRGB.
    bool IsWithinBounds(std::string* reason = nullptr) const;
    // The profile describes RGB pixels as a device or colour-space profile does, with the tags a
    // conversion from it needs, so the colour engine can take a picture's RGB pixels through it; false
    // with the reason when not (a grey, CMYK, Lab, abstract or named-colour profile). Reads the header and
    // the tag table only.
    bool DescribesRgbPixels(std::string* reason = nullptr) const;
    // The profile's description text ("" when none).
    std::string GetDescription() const;

private:
    std::vector<uint8_t> m_profile;
    uint64_t m_serial;
};

} // namespace Zyx
