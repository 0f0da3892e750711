#include "ZyxFramework/ColorTransform.h"

namespace Zyx {

ColorSpace* ResolveOutputProfile(const std::string&, const ColorSpace*, ImageStatus*) { return nullptr; }
bool TransformPixels(void*, unsigned, unsigned, size_t, unsigned, const ColorSpace*, const ColorSpace*, ImageStatus*)
{
    return false;
}
bool TransformPixelData(PixelData&, const ColorSpace*, const ColorSpace*, ImageStatus*) { return false; }

} // namespace Zyx
