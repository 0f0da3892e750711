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
    // A new colour space from an ICC file; null when the file cannot be read or holds no valid profile.
    static ColorSpace* CreateFromFile(const std::string& path);

    const std::vector<uint8_t>& GetProfileData() const { return m_profile; }
    const uint8_t* GetBytes() const { return m_profile.data(); }
    size_t GetByteCount() const { return m_profile.size(); }
    // The bytes hold a profile lcms2 can open.
    bool IsValid() const;
    // The profile's description text ("" when none).
    std::string GetDescription() const;

private:
    std::vector<uint8_t> m_profile;
};

} // namespace Zyx
