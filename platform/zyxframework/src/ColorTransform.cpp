#include "ZyxFramework/ColorTransform.h"
#include "StatusReport.h"

#include <deque>
#include <memory>
#include <mutex>
#include <lcms2.h>

namespace Zyx {

namespace {

// Conversions kept once built: building one samples the two profiles' pipelines at 35,937 points, which
// costs more than converting a tile, and all tiles of a picture convert between the same two profiles.
constexpr size_t kKeptConversions = 4;

struct BuiltConversion {
    uint64_t from;  // serials; 0 for sRGB
    uint64_t to;
    cmsUInt32Number type;
    std::shared_ptr<void> transform;  // null when the two profiles give none
};

std::mutex g_conversionsMutex;
std::deque<BuiltConversion> g_conversions;  // the last used first

using detail::setStatus;

// A profile beyond the bounds is refused as sRGB, wherever it comes from (the reason is logged where it
// entered).
cmsHPROFILE openProfile(const ColorSpace* cs)
{
    if (!cs || !cs->IsWithinBounds())
        return cmsCreate_sRGBProfile();
    if (cs->GetByteCount() < 128)
        return nullptr;
    return cmsOpenProfileFromMem(cs->GetBytes(), static_cast<cmsUInt32Number>(cs->GetByteCount()));
}

uint64_t serialOf(const ColorSpace* cs)
{
    return cs ? cs->GetSerial() : 0;
}

// The conversion between the two profiles, built once while it stays among the last few used. Built under
// the lock: tiles converting at once wait for the one build rather than each making its own.
std::shared_ptr<void> conversion(const ColorSpace* from, const ColorSpace* to, cmsUInt32Number type, bool* usable)
{
    std::lock_guard<std::mutex> lock(g_conversionsMutex);
    for (auto it = g_conversions.begin(); it != g_conversions.end(); ++it) {
        if (it->from == serialOf(from) && it->to == serialOf(to) && it->type == type) {
            BuiltConversion found = *it;
            g_conversions.erase(it);
            g_conversions.push_front(found);
            *usable = true;
            return found.transform;
        }
    }
    cmsHPROFILE in = openProfile(from);
    cmsHPROFILE out = openProfile(to);
    if (!in || !out) {
        if (in)
            cmsCloseProfile(in);
        if (out)
            cmsCloseProfile(out);
        *usable = false;
        return nullptr;
    }
    *usable = true;
    cmsHTRANSFORM t = nullptr;
    if (cmsGetColorSpace(in) == cmsSigRgbData && cmsGetColorSpace(out) == cmsSigRgbData)
        t = cmsCreateTransform(in, type, out, type, INTENT_PERCEPTUAL, 0);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    std::shared_ptr<void> transform(t, [](void* p) {
        if (p)
            cmsDeleteTransform(p);
    });
    g_conversions.push_front(BuiltConversion{serialOf(from), serialOf(to), type, transform});
    if (g_conversions.size() > kKeptConversions)
        g_conversions.pop_back();
    return transform;
}

} // namespace

ColorSpace* ResolveOutputProfile(const std::string& value, const ColorSpace* sourceProfile, ImageStatus* status)
{
    if (value == "AsShot") {
        if (!sourceProfile)
            return nullptr;
        sourceProfile->Retain();
        return const_cast<ColorSpace*>(sourceProfile);
    }
    if (value == "sRGB" || value.empty())
        return ColorSpace::CreateSRGB();
    ColorSpace* cs = ColorSpace::CreateFromFile(value);
    if (!cs)
        setStatus(status, kImageStatusInvalidArgument, "The colour profile " + value + " cannot be read");
    return cs;
}

bool TransformPixels(void* buffer, unsigned width, unsigned height, size_t rowBytes, unsigned bitsPerSample,
                     const ColorSpace* from, const ColorSpace* to, ImageStatus* status)
{
    if (!buffer || width == 0 || height == 0 || (bitsPerSample != 8 && bitsPerSample != 16) ||
        rowBytes < size_t(width) * 3 * (bitsPerSample / 8)) {
        setStatus(status, kImageStatusInvalidArgument, "Bad pixel buffer for a colour conversion");
        return false;
    }
    if (from == to || (from && to && from->GetProfileData() == to->GetProfileData()))
        return true;
    const cmsUInt32Number type = bitsPerSample == 8 ? TYPE_RGB_8 : TYPE_RGB_16;
    bool usable = false;
    const std::shared_ptr<void> t = conversion(from, to, type, &usable);
    if (!usable) {
        setStatus(status, kImageStatusInvalidArgument, "A colour profile is unusable");
        return false;
    }
    if (!t) {
        setStatus(status, kImageStatusInvalidArgument, "No colour conversion between these profiles");
        return false;
    }
    // Same sample layout in and out: lcms2 converts in place. A transform converts from several threads at
    // once: lcms2 keeps no state of a conversion in it.
    cmsDoTransformLineStride(t.get(), buffer, buffer, width, height, static_cast<cmsUInt32Number>(rowBytes),
                             static_cast<cmsUInt32Number>(rowBytes), 0, 0);
    return true;
}

bool TransformPixelData(PixelData& pixels, const ColorSpace* from, const ColorSpace* to, ImageStatus* status)
{
    return TransformPixels(pixels.Buffer(0), pixels.GetWidth(), pixels.GetHeight(), pixels.GetRowBytes(),
                           pixels.GetBitsPerSample(), from, to, status);
}

} // namespace Zyx
