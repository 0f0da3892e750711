#pragma once
// Keys of the parameter dictionaries the engine reads and writes, with their value types.

namespace Zyx {
namespace Keys {

// Lens distortion.
constexpr const char* kDistortionActive = "DistortionActive";          // bool
constexpr const char* kDistortionType = "DistortionType";              // "Auto", "Barrel", "Pincushion", "Fisheye"
constexpr const char* kDistortionIntensity = "DistortionIntensity";    // double 0..1 (Auto 1, manual 0.5 default)
constexpr const char* kDistortionKeepRatio = "DistortionKeepRatio";    // bool: an entire-image canvas keeps the input's ratio
constexpr const char* kDistortionFocal = "DistortionFocal";            // double: 35 mm equivalent focal length overriding EXIF
constexpr const char* kDistortionFocus = "DistortionFocus";            // accepted, no effect
constexpr const char* kDistortionAnamorphosisKeepEntireImage = "DistortionAnamorphosisKeepEntireImage"; // bool
// Volume deformation.
constexpr const char* kAnamorphosisActive = "AnamorphosisActive";      // bool
constexpr const char* kAnamorphosisType = "AnamorphosisType";          // "Cylindrical", "Spherical"
constexpr const char* kAnamorphosisHorizontal = "AnamorphosisHorizontal"; // 0..200, default 100
constexpr const char* kAnamorphosisVertical = "AnamorphosisVertical";  // 0..200, default 0
constexpr const char* kAnamorphosisRadial = "AnamorphosisRadial";      // 0..200, default 150
// Perspective and horizon.
constexpr const char* kKeystoningActive = "KeystoningActive";          // bool
constexpr const char* kKeystoningMode = "KeystoningMode";              // "Rectangle", "Parallel", "FourLines", ""
constexpr const char* kKeystoningPoints = "KeystoningPoints";          // doubles x0, y0, ... normalised
constexpr const char* kKeystoningBlendingIntensity = "KeystoningBlendingIntensity"; // 0..100, default 100
constexpr const char* kKeystoningUpDown = "KeystoningUpDown";          // -125..125 (30 degrees at 100); + widens the top
constexpr const char* kKeystoningLeftRight = "KeystoningLeftRight";    // -125..125; + widens the left side
constexpr const char* kKeystoningHVRatio = "KeystoningHVRatio";        // -100..100, default 0
constexpr const char* kKeystoningScale = "KeystoningScale";            // percent, default 100
constexpr const char* kKeystoningKeepCenter = "KeystoningKeepCenter";  // bool, default true
constexpr const char* kKeystoningHorizon = "KeystoningHorizon";        // degrees, positive turns clockwise
constexpr const char* kKeystoningHorizonActive = "KeystoningHorizonActive"; // bool; false ignores the angle
constexpr const char* kKeystoningPreviousHomographyBackward = "KeystoningPreviousHomographyBackward"; // 9 numbers
constexpr const char* kKeystoningKeepOriginalSize = "KeystoningKeepOriginalSize"; // bool
constexpr const char* kKeystoningIntensity = "Intensity";              // percent, default 100: scales the points' blending
constexpr const char* kOutputImageMaxSize = "OutputImageMaxSize";      // percent of the input, default 300
// Crop.
constexpr const char* kCropActive = "CropActive";                      // bool
constexpr const char* kCropAuto = "CropAuto";                          // bool, default true
constexpr const char* kCropRect = "CropRect";                          // left, top, width, height, normalised
constexpr const char* kCropRatio = "CropRatio";                        // width / height; -1 free, 0 the input's
constexpr const char* kCropKeepInsideImage = "CropKeepInsideImage";    // bool: a manual rectangle placed on the
                                                                       // picture stays on it under later corrections
// Output.
constexpr const char* kOutputRotation = "OutputRotation";              // int, clockwise quarter turns
constexpr const char* kOutputInterpolation = "OutputInterpolation";    // "Bicubic" or "Bilinear"
constexpr const char* kOutputWidth = "OutputWidth";                    // double, in OutputSizeUnit
constexpr const char* kOutputHeight = "OutputHeight";                  // double
constexpr const char* kOutputSizeUnit = "OutputSizeUnit";              // "cm", "mm", "in", "pt", "px"
constexpr const char* kOutputResolution = "OutputResolution";          // int
constexpr const char* kOutputResolutionUnit = "OutputResolutionUnit";  // "dpi" or "dpcm"
constexpr const char* kOutputICCProfile = "OutputICCProfile";          // "AsShot", "sRGB" or an ICC file path
constexpr const char* kHistogramActive = "HistogramActive";            // accepted; histograms are always collected
// Output parameters.
constexpr const char* kCropRectAuto = "CropRectAuto";                  // left, top, width, height, normalised
constexpr const char* kCropRectKept = "CropRectKept";                  // the manual "CropRect" as it is cropped
                                                                       // (its ratio kept, kept on the picture)
constexpr const char* kKeystoningUpdatedHomographyForward = "KeystoningUpdatedHomographyForward";   // 9 numbers
constexpr const char* kKeystoningUpdatedHomographyBackward = "KeystoningUpdatedHomographyBackward"; // 9 numbers
constexpr const char* kHistogramData = "HistogramData";                // dictionary: "Red", "Green", "Blue",
                                                                       // "Luminance" (256 ints each)

} // namespace Keys
} // namespace Zyx
