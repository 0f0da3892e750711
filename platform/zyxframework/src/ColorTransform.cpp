#include "ZyxFramework/ColorTransform.h"

#include <lcms2.h>

namespace Zyx {

namespace {

void setStatus(ImageStatus* status, ImageStatusCode code, const std::string& message)
{
    if (status)
        status->Set(code, message);
}

cmsHPROFILE openProfile(const ColorSpace* cs)
{
    if (!cs)
        return cmsCreate_sRGBProfile();
    if (cs->GetByteCount() < 128)
        return nullptr;
    return cmsOpenProfileFromMem(cs->GetBytes(), static_cast<cmsUInt32Number>(cs->GetByteCount()));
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
    cmsHPROFILE in = openProfile(from);
    cmsHPROFILE out = openProfile(to);
    if (!in || !out) {
        if (in)
            cmsCloseProfile(in);
        if (out)
            cmsCloseProfile(out);
        setStatus(status, kImageStatusInvalidArgument, "A colour profile is unusable");
        return false;
    }
    const cmsUInt32Number type = bitsPerSample == 8 ? TYPE_RGB_8 : TYPE_RGB_16;
    cmsHTRANSFORM t = nullptr;
    if (cmsGetColorSpace(in) == cmsSigRgbData && cmsGetColorSpace(out) == cmsSigRgbData)
        t = cmsCreateTransform(in, type, out, type, INTENT_PERCEPTUAL, 0);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    if (!t) {
        setStatus(status, kImageStatusInvalidArgument, "No colour conversion between these profiles");
        return false;
    }
    // Same sample layout in and out: lcms2 converts in place.
    cmsDoTransformLineStride(t, buffer, buffer, width, height, static_cast<cmsUInt32Number>(rowBytes),
                             static_cast<cmsUInt32Number>(rowBytes), 0, 0);
    cmsDeleteTransform(t);
    return true;
}

bool TransformPixelData(PixelData& pixels, const ColorSpace* from, const ColorSpace* to, ImageStatus* status)
{
    return TransformPixels(pixels.Buffer(0), pixels.GetWidth(), pixels.GetHeight(), pixels.GetRowBytes(),
                           pixels.GetBitsPerSample(), from, to, status);
}

} // namespace Zyx
