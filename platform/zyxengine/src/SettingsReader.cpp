/*
 * Translates a parameter dictionary into the typed settings that the geometry pipeline is built
 * from. Small helpers read single values, put a fallback in place of absent or non-finite numbers
 * and clamp to the parameter's range; readSettings then fills the lens, volume, perspective, crop
 * and output-size parts in turn. A correction whose active flag is off keeps the defaults of its
 * settings struct, and malformed lists are dropped without an error. Nothing is kept between
 * calls.
 */
#include "SettingsReader.h"

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <ZyxFramework/CameraBody.h>

#include <cmath>
#include <cstring>

namespace Zyx {

namespace {
using namespace Keys;

// NaN and infinity count as absent, so neither can travel from the dictionary into the clamp of
// value().
double number(const Dictionary& d, const char* key, double fallback)
{
    const Value v = d.GetValueForKey(key);
    if (!v.IsValid()) return fallback;
    const double x = v.AsDouble();
    return std::isfinite(x) ? x : fallback;
}

bool flag(const Dictionary& d, const char* key, bool fallback)
{
    const Value v = d.GetValueForKey(key);
    return v.IsValid() ? v.AsBool() : fallback;
}

// The parameter as sent, within its declared range; its declared default when absent or not a number.
double value(const Dictionary& d, const Parameter& p, double fallback)
{
    // The fallback is clamped too, so a caller's own default cannot leave the declared range.
    return p.clamp(number(d, p.key, fallback));
}

double value(const Dictionary& d, const Parameter& p) { return value(d, p, p.defaultValue); }

bool flag(const Dictionary& d, const Parameter& p) { return flag(d, p.key, p.flagDefault()); }

std::string text(const Dictionary& d, const char* key) { return d.GetValueForKey(key).AsString(); }

// Elements keep their order and are not clamped; callers test the length before they index.
std::vector<double> numbers(const Dictionary& d, const char* key)
{
    std::vector<double> out;
    for (const Value& v : d.GetValueForKey(key).AsValueArray()) out.push_back(v.AsDouble());
    return out;
}

// Focal length in pixels: the asked 35 mm equivalent, or what the EXIF data tell; 0 when unknown.
double focalPixels(const Dictionary& d, const AgentInput& input)
{
    const cv::Size size = input.pixels.size();
    const double f35 = value(d, kDistortionFocal);
    // 43.27 mm is the diagonal of a 36 x 24 mm frame. For 50 mm on 6000 x 4000 pixels the diagonal
    // is 7211, giving 50 / 43.27 * 7211, about 8333 pixels.
    if (f35 > 0) return f35 / 43.27 * std::hypot(double(size.width), double(size.height));
    if (!CameraBody::IsFieldOfViewWellEstimated(input.exif)) return 0.0;
    // Ordering the sides makes a portrait picture ask for the same field of view as a landscape
    // one.
    const int longSide = std::max(size.width, size.height), shortSide = std::min(size.width, size.height);
    float fov = 0;
    if (!CameraBody::GetFieldOfView(input.exif, longSide, shortSide, input.profile(), &fov)) return 0.0;
    // The negated form also rejects NaN, and the bounds keep the tangent away from zero and from
    // its pole at 90 degrees.
    if (!(fov > 0.5f && fov < 179.5f)) return 0.0;
    // The field of view is the diagonal one.
    return 0.5 * std::hypot(double(longSide), double(shortSide)) / std::tan(0.5 * fov * M_PI / 180.0);
}

// Pixels of a print size.
int printPixels(double length, const std::string& unit, double resolution, bool perCentimetre)
{
    // Zero means no usable size, and the caller then leaves fitInto alone. Even a length in pixels
    // needs a valid resolution to get past this test.
    if (!(length > 0 && length < 1.0e5 && resolution > 0 && resolution < 1.0e5)) return 0;
    const double dpi = perCentimetre ? resolution * 2.54 : resolution;
    double inches = length;
    // An unknown or empty unit leaves the length in inches. For example, 21 cm at 300 dpi is 8.268
    // inches, hence 2480 pixels.
    if (unit == "cm") inches = length / 2.54;
    else if (unit == "mm") inches = length / 25.4;
    else if (unit == "pt") inches = length / 72.0;
    else if (unit == "px" || unit == "pixels") return int(std::lround(length));
    return int(std::lround(inches * dpi));
}
} // namespace

RenderSettings readSettings(const Dictionary& d, const AgentInput& input, int mode)
{
    RenderSettings r;
    Geometry::CorrectionSettings& s = r.geometry;
    // Set outside the distortion block, so the focal length is there even when distortion
    // correction is off.
    s.focal = focalPixels(d, input);
    s.keepEntireImage = flag(d, kDistortionAnamorphosisKeepEntireImage);
    s.keepRatio = flag(d, kDistortionKeepRatio);
    s.maxSizePercent = value(d, kOutputImageMaxSize);

    if (flag(d, kDistortionActive)) {
        const std::string type = text(d, kDistortionType);
        const bool automatic = type == kAuto;
        // Automatic correction has its own default intensity; an intensity that was sent wins in
        // both cases.
        s.lens.intensity = value(d, kDistortionIntensity,
                                 automatic ? kDistortionIntensity.profileDefault : kDistortionIntensity.defaultValue);
        if (type == kBarrel) s.lens.type = Geometry::LensSettings::Barrel;
        else if (type == kPincushion) s.lens.type = Geometry::LensSettings::Pincushion;
        else if (type == kFisheye) s.lens.type = Geometry::LensSettings::Fisheye;
        else if (automatic) {
            CalibrationModule::Distortion c;
            double normRadius = 0;
            // Without profile data the lens type stays at its default, although the intensity
            // above is already set.
            if (input.profileDistortion(&c, &normRadius)) {
                s.lens.type = Geometry::LensSettings::Calibrated;
                Geometry::LensModel& m = s.lens.model;
                // Any model name other than the two tested is taken as PTLens. All coefficients
                // are copied whichever model is chosen.
                m.kind = c.model == "poly3" ? Geometry::LensModel::Poly3
                       : c.model == "poly5" ? Geometry::LensModel::Poly5 : Geometry::LensModel::PTLens;
                m.k1 = c.k1; m.k2 = c.k2; m.a = c.a; m.b = c.b; m.c = c.c;
                s.lens.normRadius = normRadius;
            }
        }
    }
    if (flag(d, kAnamorphosisActive)) {
        const std::string type = text(d, kAnamorphosisType);
        if (type == kCylindrical) s.volume.type = Geometry::VolumeSettings::Cylindrical;
        else if (type == kSpherical) s.volume.type = Geometry::VolumeSettings::Spherical;
        s.volume.horizontal = value(d, kAnamorphosisHorizontal);
        s.volume.vertical = value(d, kAnamorphosisVertical);
        s.volume.radial = value(d, kAnamorphosisRadial);
    }
    if (flag(d, kKeystoningActive)) {
        s.keystoningActive = true;
        Geometry::PerspectiveSettings& p = s.perspective;
        // This local hides the integer argument of the same name until the block ends; the
        // interpolation choice at the bottom uses the argument again.
        const std::string mode = text(d, kKeystoningMode);
        const std::vector<double> pts = numbers(d, kKeystoningPoints);
        // The points come as a flat x, y, x, y list, so an odd count is refused as a whole.
        if (!mode.empty() && !pts.empty() && pts.size() % 2 == 0) {
            p.hasPoints = true;
            p.tool = mode == kParallel ? Geometry::KeystoningTool::Parallel
                   : mode == kFourLines ? Geometry::KeystoningTool::FourLines : Geometry::KeystoningTool::Rectangle;
            for (size_t i = 0; i + 1 < pts.size(); i += 2) p.points.emplace_back(pts[i], pts[i + 1]);
        }
        // Percentages become fractions, and the two multiply: blending 50 with intensity 80 gives
        // scaleBlending 0.5 and blending 0.4.
        p.scaleBlending = value(d, kKeystoningBlendingIntensity) / 100.0;
        p.blending = p.scaleBlending * value(d, kKeystoningIntensity) / 100.0;
        p.upDown = value(d, kKeystoningUpDown);
        p.leftRight = value(d, kKeystoningLeftRight);
        p.hvRatio = value(d, kKeystoningHVRatio);
        // The raw number is tested before clamping, so a zero or negative scale gives the default
        // instead of the lower end of the range.
        p.scale = number(d, kKeystoningScale, kKeystoningScale.defaultValue) > 0 ? value(d, kKeystoningScale)
                                                                                   : kKeystoningScale.defaultValue;
        p.keepCenter = flag(d, kKeystoningKeepCenter);
        if (flag(d, kKeystoningHorizonActive))
            p.horizon = value(d, kKeystoningHorizon);
        const std::vector<double> h = numbers(d, kKeystoningPreviousHomographyBackward);
        if (h.size() == 9) {
            bool finite = true;
            for (double x : h) finite = finite && std::isfinite(x);
            const Geometry::Matrix3 m(h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8]);
            // A singular or non-finite matrix is ignored. The rest are scaled until the last
            // element is 1, so a matrix ending in 2 has every element halved.
            if (finite && std::abs(cv::determinant(m)) > 1e-12 && m(2, 2) != 0) p.previous = m * (1.0 / m(2, 2));
        }
        p.keepOriginalSize = flag(d, kKeystoningKeepOriginalSize);
    }
    s.crop.active = flag(d, kCropActive);
    s.crop.automatic = flag(d, kCropAuto);
    s.crop.ratio = value(d, kCropRatio);
    s.crop.keepInside = flag(d, kCropKeepInsideImage);
    const std::vector<double> rect = numbers(d, kCropRect);
    // A manual rectangle may reach beyond the picture, within reason.
    if (rect.size() == 4 && std::abs(rect[0]) <= 10 && std::abs(rect[1]) <= 10 && rect[2] > 0 && rect[3] > 0
        && rect[2] <= 10 && rect[3] <= 10)
        s.crop.rect = cv::Rect2d(rect[0], rect[1], rect[2], rect[3]);
    // The cast drops any fraction: 1.9 becomes one quarter turn.
    s.quarterTurns = int(value(d, kOutputRotation));

    const double width = value(d, kOutputWidth), height = value(d, kOutputHeight);
    const double resolution = value(d, kOutputResolution);
    if (width > 0 && height > 0 && resolution > 0) {
        const std::string unit = text(d, kOutputSizeUnit);
        const bool perCm = text(d, kOutputResolutionUnit) == "dpcm";
        const int w = printPixels(width, unit, resolution, perCm), h = printPixels(height, unit, resolution, perCm);
        // The product is taken in double because two large sides would overflow an int. 20000 x
        // 20000 just passes the limit; anything larger leaves fitInto unset.
        if (w > 0 && h > 0 && double(w) * h <= 4.0e8) s.fitInto = cv::Size(w, h);
    }
    const std::string interpolation = text(d, kOutputInterpolation);
    // A named method wins; any other text means bicubic in output mode and bilinear elsewhere.
    r.bicubic = interpolation == "Bicubic" || (interpolation != "Bilinear" && mode == kCorrectionModeOutput);
    return r;
}

} // namespace Zyx
