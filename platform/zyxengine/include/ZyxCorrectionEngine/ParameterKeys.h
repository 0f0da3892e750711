#pragma once
// The parameters of the dictionaries the engine reads, each declared once: its key, type, range, default,
// the correction that owns it, how the saved and compared dictionaries treat it, and the palette's scale
// where a slider sets it. The engine's settings reader, the process engine's key tables and default
// stripping, the palettes and the analytics take them from here, and a test walks every declaration
// through each of them; a new parameter is one more declaration, in the order its correction's keys keep.

#include <initializer_list>
#include <iterator>
#include <limits>

namespace Zyx {

// The corrections that own parameters, as flags: a parameter two corrections share names both.
enum ParameterOwner : unsigned {
    kNoCorrection = 0,       // a fact of the shot that the corrections read, or an output setting
    kVolumeCorrection = 1,   // volume deformation
    kLensCorrection = 2,     // lens distortion
    kPerspectiveCorrection = 4,
    kHorizonCorrection = 8,
    kCropCorrection = 16,
};

enum class ParameterType {
    Bool,
    Int,       // a whole number: what a slider of whole steps sends
    Number,
    Text,      // one of its choices, or "" for none
    Numbers,   // a list of numbers
    Accepted,  // read by no correction: accepted and kept, with no effect
};

// What the dictionaries without default values (the before and after views, the change detection, the
// analytics' comparisons) keep of a parameter while its correction is on.
enum class Stripping {
    AtDefault,  // left out while it holds its default
    Always,     // left out: the engine's own bookkeeping or the correction's switch
    Never,      // kept as it stands, or judged by a rule of its correction's own
};

struct Parameter {
    const char* key;
    ParameterType type;
    unsigned owners;  // ParameterOwner flags
    Stripping stripping;
    double minimum;
    double maximum;
    double defaultValue;  // a Bool's default as 0 or 1
    // The default where the correction follows a calibration profile, which it then applies whole;
    // the default otherwise.
    double profileDefault;
    // Palette units of a slider that sets it, per unit of the parameter; 0 where no slider does.
    double sliderScale;
    const char* const* choices;  // Text: its values
    int choiceCount;
    // The key a palette's saved state keeps that slider's value under, in undo steps and snapshot files:
    // stored state outlives the build, so a key once given stays, and no two sliders share one.
    const char* sliderKey = nullptr;
    // The key of the slider that sets it while the correction follows a calibration profile, where the
    // palette has one of its own for that.
    const char* profileSliderKey = nullptr;

    constexpr operator const char*() const { return key; }
    constexpr double clamp(double value) const
    {
        return value < minimum ? minimum : value > maximum ? maximum : value;
    }
    constexpr bool flagDefault() const { return defaultValue != 0; }
    constexpr bool ownedBy(unsigned correction) const { return (owners & correction) != 0; }
    constexpr bool bounded() const
    {
        const double infinity = std::numeric_limits<double>::infinity();
        return minimum > -infinity && maximum < infinity;
    }
};

namespace ParameterDeclaration {
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

constexpr Parameter flag(const char* key, unsigned owners, bool defaultValue, Stripping stripping)
{
    return {key, ParameterType::Bool, owners, stripping, 0, 1, defaultValue ? 1.0 : 0.0, defaultValue ? 1.0 : 0.0, 0,
            nullptr, 0};
}

constexpr Parameter number(const char* key, unsigned owners, double minimum, double maximum, double defaultValue,
                           Stripping stripping, double sliderScale = 0, const char* sliderKey = nullptr,
                           ParameterType type = ParameterType::Number)
{
    return {key, type, owners, stripping, minimum, maximum, defaultValue, defaultValue, sliderScale, nullptr, 0,
            sliderKey};
}

constexpr Parameter whole(const char* key, unsigned owners, double minimum, double maximum, double defaultValue,
                          Stripping stripping, double sliderScale = 0, const char* sliderKey = nullptr)
{
    return number(key, owners, minimum, maximum, defaultValue, stripping, sliderScale, sliderKey, ParameterType::Int);
}

template <int N>
constexpr Parameter text(const char* key, unsigned owners, const char* const (&choices)[N], Stripping stripping)
{
    return {key, ParameterType::Text, owners, stripping, 0, 0, 0, 0, 0, choices, N};
}

constexpr Parameter text(const char* key, unsigned owners, Stripping stripping)
{
    return {key, ParameterType::Text, owners, stripping, 0, 0, 0, 0, 0, nullptr, 0};
}

constexpr Parameter numbers(const char* key, unsigned owners, Stripping stripping)
{
    return {key, ParameterType::Numbers, owners, stripping, 0, 0, 0, 0, 0, nullptr, 0};
}

constexpr bool sameText(const char* a, const char* b)
{
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

// Whether the slider key is given to no other slider: a copied key would hand one slider's saved value
// to the other as a state is restored.
constexpr bool sliderKeyUnique(const char* key, const Parameter* const* from, const Parameter* const* end)
{
    for (; key && from != end; ++from)
        for (const char* other : {(*from)->sliderKey, (*from)->profileSliderKey})
            if (other && sameText(key, other))
                return false;
    return true;
}

// Every slider has a key of its own; a parameter a slider sets names one.
constexpr bool sliderKeysApart(const Parameter* const* from, const Parameter* const* end)
{
    for (; from != end; ++from) {
        const Parameter& p = **from;
        if ((p.sliderScale > 0) != (p.sliderKey != nullptr))
            return false;
        if (p.sliderKey && p.profileSliderKey && sameText(p.sliderKey, p.profileSliderKey))
            return false;
        if (!sliderKeyUnique(p.sliderKey, from + 1, end) || !sliderKeyUnique(p.profileSliderKey, from + 1, end))
            return false;
    }
    return true;
}
} // namespace ParameterDeclaration

namespace Keys {
namespace P = ParameterDeclaration;

// The values of the text parameters.
constexpr const char* kAuto = "Auto";
constexpr const char* kBarrel = "Barrel";
constexpr const char* kPincushion = "Pincushion";
constexpr const char* kFisheye = "Fisheye";
constexpr const char* kSpherical = "Spherical";
constexpr const char* kCylindrical = "Cylindrical";
constexpr const char* kParallel = "Parallel";
constexpr const char* kRectangle = "Rectangle";
constexpr const char* kFourLines = "FourLines";
inline constexpr const char* kDistortionTypes[] = {kAuto, kBarrel, kPincushion, kFisheye};
inline constexpr const char* kAnamorphosisTypes[] = {kCylindrical, kSpherical};
inline constexpr const char* kKeystoningModes[] = {kRectangle, kParallel, kFourLines};

// Volume deformation, then what it shares with lens distortion, then lens distortion: the order of the
// process engine's key table, which takes these in turn. Each declaration is one object in the whole
// program (inline): the list of them below is one too, and must not point at a copy of one file's own.
inline constexpr Parameter kAnamorphosisActive =
    P::flag("AnamorphosisActive", kVolumeCorrection, false, Stripping::Always);
inline constexpr Parameter kAnamorphosisType =
    P::text("AnamorphosisType", kVolumeCorrection, kAnamorphosisTypes, Stripping::Never);
inline constexpr Parameter kAnamorphosisHorizontal =
    P::number("AnamorphosisHorizontal", kVolumeCorrection, 0, 200, 100, Stripping::AtDefault, 1,
              "{105A8099-E32F-434D-B23F-14A39B9B434B}");
inline constexpr Parameter kAnamorphosisVertical =
    P::number("AnamorphosisVertical", kVolumeCorrection, 0, 200, 0, Stripping::AtDefault, 1,
              "{AE477CD7-7C01-4915-94CD-05A7EAD6F925}");
inline constexpr Parameter kAnamorphosisRadial =
    P::number("AnamorphosisRadial", kVolumeCorrection, 0, 200, 150, Stripping::AtDefault, 1,
              "{B9B0DDD7-40C8-4E06-8477-206BE07CB7D3}");
// An entire-image canvas keeps the input's ratio.
inline constexpr Parameter kDistortionKeepRatio =
    P::flag("DistortionKeepRatio", kVolumeCorrection | kLensCorrection, false, Stripping::Always);
inline constexpr Parameter kDistortionAnamorphosisKeepEntireImage =
    P::flag("DistortionAnamorphosisKeepEntireImage", kVolumeCorrection | kLensCorrection, false, Stripping::Always);
inline constexpr Parameter kDistortionActive = P::flag("DistortionActive", kLensCorrection, false, Stripping::Always);
inline constexpr Parameter kDistortionType =
    P::text("DistortionType", kLensCorrection, kDistortionTypes, Stripping::Never);
// A manual correction starts at half strength; the automatic one applies its profile whole.
inline constexpr Parameter kDistortionIntensity = {"DistortionIntensity", ParameterType::Number, kLensCorrection,
                                                   Stripping::Never, 0, 1, 0.5, 1.0, 100, nullptr, 0,
                                                   "{A1E3BE72-6D90-4A64-9474-B222A2C8AF08}",
                                                   "{F233CA2A-0F18-4DA3-9E2E-4159796C3064}"};
// The 35 mm equivalent focal length, overriding what the EXIF data tell; 0 or less: the EXIF data's.
inline constexpr Parameter kDistortionFocal =
    P::number("DistortionFocal", kNoCorrection, 0, P::kUnbounded, 0, Stripping::Never);
inline constexpr Parameter kDistortionFocus =
    P::number("DistortionFocus", kNoCorrection, 0, 0, 0, Stripping::Never, 0, nullptr, ParameterType::Accepted);

// Perspective. The slider ranges of the tilts are 30 degrees at 100; + widens the top, + widens the left.
inline constexpr Parameter kKeystoningActive =
    P::flag("KeystoningActive", kPerspectiveCorrection, false, Stripping::Always);
inline constexpr Parameter kKeystoningMode =
    P::text("KeystoningMode", kPerspectiveCorrection, kKeystoningModes, Stripping::Always);
// x0, y0, ... normalised to the picture.
inline constexpr Parameter kKeystoningPoints = P::numbers("KeystoningPoints", kPerspectiveCorrection, Stripping::Never);
inline constexpr Parameter kKeystoningBlendingIntensity =
    P::whole("KeystoningBlendingIntensity", kPerspectiveCorrection, 0, 100, 100, Stripping::AtDefault, 1,
             "{AA0878D1-300A-4C8F-809B-B13CF149BB1F}");
inline constexpr Parameter kKeystoningUpDown =
    P::whole("KeystoningUpDown", kPerspectiveCorrection, -125, 125, 0, Stripping::AtDefault, 1,
             "{4AF511D8-2266-496C-B94E-D5B821F36D71}");
inline constexpr Parameter kKeystoningLeftRight =
    P::whole("KeystoningLeftRight", kPerspectiveCorrection, -125, 125, 0, Stripping::AtDefault, 1,
             "{0A2CB85E-2C2E-4C11-B509-A83EB75BFDB6}");
inline constexpr Parameter kKeystoningHVRatio =
    P::whole("KeystoningHVRatio", kPerspectiveCorrection, -100, 100, 0, Stripping::AtDefault, 1,
             "{60EB1476-43AE-435F-81AC-EFCC139420A6}");
// Percent; 0 or less reads as the default.
inline constexpr Parameter kKeystoningScale =
    P::number("KeystoningScale", kPerspectiveCorrection, 1, 1000, 100, Stripping::AtDefault);
inline constexpr Parameter kKeystoningKeepCenter =
    P::flag("KeystoningKeepCenter", kPerspectiveCorrection, true, Stripping::AtDefault);
// 9 numbers, row by row.
inline constexpr Parameter kKeystoningPreviousHomographyBackward =
    P::numbers("KeystoningPreviousHomographyBackward", kPerspectiveCorrection, Stripping::Always);
inline constexpr Parameter kKeystoningKeepOriginalSize =
    P::flag("KeystoningKeepOriginalSize", kPerspectiveCorrection, false, Stripping::Always);
// Percent: scales the points' blending.
inline constexpr Parameter kKeystoningIntensity =
    P::number("Intensity", kPerspectiveCorrection, 0, 100, 100, Stripping::AtDefault);
// Percent of the input.
inline constexpr Parameter kOutputImageMaxSize =
    P::number("OutputImageMaxSize", kPerspectiveCorrection, 100, 1000, 300, Stripping::Always);
// Horizon: degrees, positive turns clockwise; its slider shows tenths.
inline constexpr Parameter kKeystoningHorizon =
    P::number("KeystoningHorizon", kHorizonCorrection, -90, 90, 0, Stripping::AtDefault, 10,
              "{458CC6CE-F79A-4561-A117-E4151AE9F56D}");
// false ignores the angle.
inline constexpr Parameter kKeystoningHorizonActive =
    P::flag("KeystoningHorizonActive", kHorizonCorrection, true, Stripping::Always);
// Crop.
inline constexpr Parameter kCropActive = P::flag("CropActive", kCropCorrection, false, Stripping::Always);
// Absent means automatic.
inline constexpr Parameter kCropAuto = P::flag("CropAuto", kCropCorrection, true, Stripping::AtDefault);
// left, top, width, height, normalised; kept while it is a manual rectangle smaller than the picture.
inline constexpr Parameter kCropRect = P::numbers("CropRect", kCropCorrection, Stripping::Never);
// width / height; -1 free, 0 the input's.
inline constexpr Parameter kCropRatio =
    P::number("CropRatio", kCropCorrection, -P::kUnbounded, P::kUnbounded, -1, Stripping::AtDefault);
// A manual rectangle placed on the picture stays on it under later corrections.
inline constexpr Parameter kCropKeepInsideImage =
    P::flag("CropKeepInsideImage", kCropCorrection, false, Stripping::AtDefault);
// Output.
inline constexpr Parameter kOutputRotation =
    P::whole("OutputRotation", kNoCorrection, -P::kUnbounded, P::kUnbounded, 0, Stripping::Never);
// "Bicubic", "Bilinear"
inline constexpr Parameter kOutputInterpolation =
    P::text("OutputInterpolation", kNoCorrection, Stripping::Never);
// in OutputSizeUnit
inline constexpr Parameter kOutputWidth =
    P::number("OutputWidth", kNoCorrection, 0, P::kUnbounded, 0, Stripping::Never);
inline constexpr Parameter kOutputHeight =
    P::number("OutputHeight", kNoCorrection, 0, P::kUnbounded, 0, Stripping::Never);
// "cm", "mm", "in", "pt", "px"
inline constexpr Parameter kOutputSizeUnit =
    P::text("OutputSizeUnit", kNoCorrection, Stripping::Never);
inline constexpr Parameter kOutputResolution =
    P::whole("OutputResolution", kNoCorrection, 0, P::kUnbounded, 0, Stripping::Never);
// "dpi", "dpcm"
inline constexpr Parameter kOutputResolutionUnit =
    P::text("OutputResolutionUnit", kNoCorrection, Stripping::Never);
// "AsShot", "sRGB" or an ICC file path.
inline constexpr Parameter kOutputICCProfile = P::text("OutputICCProfile", kNoCorrection, Stripping::Always);
// Accepted; histograms are always collected.
inline constexpr Parameter kHistogramActive =
    P::number("HistogramActive", kNoCorrection, 0, 0, 0, Stripping::Never, 0, nullptr, ParameterType::Accepted);

// The process engine's markers of how the user changed a correction; the engine reads none of them.
inline constexpr Parameter kKeystoningChangedByTool =
    P::flag("KeystoningChangedByTool", kPerspectiveCorrection, false, Stripping::Always);
inline constexpr Parameter kKeystoningChangedBySlider =
    P::flag("KeystoningChangedBySlider", kPerspectiveCorrection, false, Stripping::Always);
inline constexpr Parameter kHorizonChangedByTool =
    P::flag("HorizonChangedByTool", kHorizonCorrection, false, Stripping::Always);
inline constexpr Parameter kHorizonChangedBySlider =
    P::flag("HorizonChangedBySlider", kHorizonCorrection, false, Stripping::Always);

// Every parameter, in the order above.
inline constexpr const Parameter* kParameters[] = {
    &kAnamorphosisActive, &kAnamorphosisType, &kAnamorphosisHorizontal, &kAnamorphosisVertical, &kAnamorphosisRadial,
    &kDistortionKeepRatio, &kDistortionAnamorphosisKeepEntireImage, &kDistortionActive, &kDistortionType,
    &kDistortionIntensity, &kDistortionFocal, &kDistortionFocus,
    &kKeystoningActive, &kKeystoningMode, &kKeystoningPoints, &kKeystoningBlendingIntensity, &kKeystoningUpDown,
    &kKeystoningLeftRight, &kKeystoningHVRatio, &kKeystoningScale, &kKeystoningKeepCenter,
    &kKeystoningPreviousHomographyBackward, &kKeystoningKeepOriginalSize, &kKeystoningIntensity, &kOutputImageMaxSize,
    &kKeystoningHorizon, &kKeystoningHorizonActive,
    &kCropActive, &kCropAuto, &kCropRect, &kCropRatio, &kCropKeepInsideImage,
    &kOutputRotation, &kOutputInterpolation, &kOutputWidth, &kOutputHeight, &kOutputSizeUnit, &kOutputResolution,
    &kOutputResolutionUnit, &kOutputICCProfile, &kHistogramActive,
    &kKeystoningChangedByTool, &kKeystoningChangedBySlider, &kHorizonChangedByTool, &kHorizonChangedBySlider,
};

static_assert(P::sliderKeysApart(std::begin(kParameters), std::end(kParameters)),
              "a parameter a slider sets needs a slider key of its own, given to no other slider");

// Output parameters: what a target reports after a render.
constexpr const char* kCropRectAuto = "CropRectAuto";                  // left, top, width, height, normalised
constexpr const char* kCropRectKept = "CropRectKept";                  // the manual "CropRect" as it is cropped
                                                                       // (its ratio kept, kept on the picture)
constexpr const char* kKeystoningUpdatedHomographyForward = "KeystoningUpdatedHomographyForward";   // 9 numbers
constexpr const char* kKeystoningUpdatedHomographyBackward = "KeystoningUpdatedHomographyBackward"; // 9 numbers
constexpr const char* kHistogramData = "HistogramData";                // dictionary: "Red", "Green", "Blue",
                                                                       // "Luminance" (256 ints each)

} // namespace Keys
} // namespace Zyx
