/*
 * Builds ICC profiles in memory with Little CMS and returns them as file bytes: one whose DToB0
 * tag describes a long chain of curve elements in little data, and three plainer ones made from
 * sRGB, from a matrix with a curve table, and from sampled grids. The public functions set up a
 * profile handle and end by passing it to saved, which serialises and closes it, so the handle is
 * dead afterwards. The big-endian writers serve the tag that is laid out by hand and stored raw.
 */
#include "zyxsamplegen/costlyColourProfiles.h"

#include <cstring>
#include <lcms2.h>

namespace zyxsamplegen {

namespace {

void be32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 3; i >= 0; --i)
        v.push_back(uint8_t(x >> (8 * i)));
}

void be16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(uint8_t(x >> 8));
    v.push_back(uint8_t(x));
}

// The bits are copied to an integer because be32 shifts; 1.0f goes out as 3F 80 00 00.
void float32(std::vector<uint8_t>& v, float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    be32(v, u);
}

void signature(std::vector<uint8_t>& v, const char* s) { v.insert(v.end(), s, s + 4); }

// Takes ownership of p and closes it whether or not saving works. The first call has no buffer and
// just asks for the size, the second fills the bytes; if either fails the result is empty.
std::vector<uint8_t> saved(cmsHPROFILE p)
{
    cmsUInt32Number size = 0;
    std::vector<uint8_t> bytes;
    if (cmsSaveProfileToMem(p, nullptr, &size) && size > 0) {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(p, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(p);
    return bytes;
}

void describe(cmsHPROFILE p, const char* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", text);
    cmsWriteTag(p, cmsSigProfileDescriptionTag, mlu);
    // cmsWriteTag has stored its own copy, so the text is released here.
    cmsMLUfree(mlu);
}

// The multiProcessElementsType tag: elements positions all naming one curve set, whose three curves all
// name one segmented curve of identity segments.
std::vector<uint8_t> multiProcessTag(uint32_t elements, uint16_t segments)
{
    std::vector<uint8_t> v;
    signature(v, "mpet");
    be32(v, 0);
    be16(v, 3);
    be16(v, 3);
    be32(v, elements);
    // The header takes 16 bytes and a position entry 8, so the shared element follows the table.
    // With 3 elements and 2 segments it starts at 40; the curve takes 12 + 4 + 56 = 72 bytes, the
    // element 12 + 24 + 72 = 108, and the tag ends at 148. segments must be at least 1, or the
    // subtraction for the break points wraps.
    const uint32_t elementAt = 16 + 8 * elements;
    const uint32_t curveBytes = 12 + 4 * (segments - 1u) + segments * (12 + 16);
    const uint32_t elementBytes = 12 + 24 + curveBytes;
    for (uint32_t i = 0; i < elements; ++i) {
        be32(v, elementAt);
        be32(v, elementBytes);
    }
    signature(v, "cvst");
    be32(v, 0);
    be16(v, 3);
    be16(v, 3);
    for (int c = 0; c < 3; ++c) {
        // Curve positions count from the element's start: 12 header bytes and three 8-byte entries
        // come first, hence 36.
        be32(v, 36);
        be32(v, curveBytes);
    }
    signature(v, "curf");
    be32(v, 0);
    be16(v, segments);
    be16(v, 0);
    for (uint32_t s = 1; s < segments; ++s)
        float32(v, float(s) / segments);  // break points
    for (uint32_t s = 0; s < segments; ++s) {
        // Y = (a X + b)^g + c with g = 1, a = 1, b = c = 0.
        signature(v, "parf");
        be32(v, 0);
        be16(v, 0);
        be16(v, 0);
        float32(v, 1);
        float32(v, 1);
        float32(v, 0);
        float32(v, 0);
    }
    return v;
}

} // namespace

std::vector<uint8_t> manyElementProfile(uint32_t elements, uint16_t segments)
{
    cmsHPROFILE p = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(p, 4.3);
    describe(p, "Many-element display profile");
    const std::vector<uint8_t> tag = multiProcessTag(elements, segments ? segments : 1);
    cmsWriteRawTag(p, cmsSigDToB0Tag, tag.data(), cmsUInt32Number(tag.size()));
    return saved(p);
}

std::vector<uint8_t> srgbProfile()
{
    return saved(cmsCreate_sRGBProfile());
}

std::vector<uint8_t> matrixTrcProfileV2()
{
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    std::vector<cmsUInt16Number> table(1024);
    for (size_t i = 0; i < table.size(); ++i) {
        const double x = double(i) / double(table.size() - 1);
        // The 0.5 rounds to nearest, and the ends are exact: x = 0 gives 0, x = 1 gives 65535.5,
        // cut to 65535.
        table[i] = cmsUInt16Number(65535.0 * (x * x * (0.45 * x + 0.55)) + 0.5);
    }
    cmsToneCurve* curve = cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(table.size()), table.data());
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
    // The profile holds copies of the curve. The three pointers name one object, so it is freed
    // once.
    cmsFreeToneCurve(curve);
    cmsSetProfileVersion(p, 2.1);
    describe(p, "Real-world v2 RGB");
    return saved(p);
}

std::vector<uint8_t> lutProfileV4()
{
    // Device RGB to Lab through a gamma, the sRGB profile's own conversion sampled on a grid, and back.
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_PERCEPTUAL, 0);
    cmsHTRANSFORM fromLab = cmsCreateTransform(lab, TYPE_Lab_16, srgb, TYPE_RGB_16, INTENT_PERCEPTUAL, 0);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(p, 4.3);
    cmsSetDeviceClass(p, cmsSigDisplayClass);
    cmsSetColorSpace(p, cmsSigRgbData);
    cmsSetPCS(p, cmsSigLabData);
    cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    describe(p, "Grid table v4 RGB");
    // Runs once for a grid node, with cargo being the transform for that direction; returning TRUE
    // lets the sampling go on.
    auto sampler = [](const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) -> cmsInt32Number {
        cmsDoTransform(cargo, in, out, 1);
        return TRUE;
    };
    const struct { cmsTagSignature tag; cmsHTRANSFORM t; } directions[] = {{cmsSigAToB0Tag, toLab},
                                                                            {cmsSigBToA0Tag, fromLab}};
    for (const auto& d : directions) {
        cmsPipeline* lut = cmsPipelineAlloc(nullptr, 3, 3);
        cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 17, 3, 3, nullptr);
        cmsStageSampleCLut16bit(grid, sampler, d.t, 0);
        // A null curve array means identity curves. A version 4 table tag keeps its grid between
        // two curve sets, so the three stages go in this order. The pipeline owns them from here,
        // and cmsPipelineFree releases them after cmsWriteTag has copied the lot.
        cmsPipelineInsertStage(lut, cmsAT_BEGIN, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        cmsPipelineInsertStage(lut, cmsAT_END, grid);
        cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        cmsWriteTag(p, d.tag, lut);
        cmsPipelineFree(lut);
    }
    cmsDeleteTransform(toLab);
    cmsDeleteTransform(fromLab);
    return saved(p);
}

} // namespace zyxsamplegen
