#include "ZyxFramework/ColorSpace.h"

namespace Zyx {

ColorSpace::ColorSpace(const void* profileBytes, size_t byteCount)
    : m_profile(static_cast<const uint8_t*>(profileBytes),
                static_cast<const uint8_t*>(profileBytes) + (profileBytes ? byteCount : 0))
{
}

ColorSpace::ColorSpace(std::vector<uint8_t> profileBytes) : m_profile(std::move(profileBytes)) {}

ColorSpace* ColorSpace::CreateSRGB() { return nullptr; }
ColorSpace* ColorSpace::CreateFromFile(const std::string&) { return nullptr; }
bool ColorSpace::IsValid() const { return false; }
std::string ColorSpace::GetDescription() const { return std::string(); }

} // namespace Zyx
