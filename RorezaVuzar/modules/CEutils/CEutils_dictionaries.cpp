#include "CEutils.h"

#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Engine.h>
#include <ZyxCorrectionEngine/ParameterKeys.h>

#include <cmath>
#include <initializer_list>
#include <vector>

using namespace Zyx::Keys;

namespace {

void removeKeys(Zyx::Dictionary& dict, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        dict.RemoveValueForKey(key);
}

bool readsTrue(const Zyx::Dictionary& dict, const char* key)
{
    return dict.GetValueForKey(key).AsBool();
}

// Left out while it holds its declared default.
void removeIfDefault(Zyx::Dictionary& dict, const Zyx::Parameter& parameter)
{
    const QString key = QString::fromLatin1(parameter.key);
    if (parameter.type == Zyx::ParameterType::Bool)
        removePropertyIfDefault(dict, key, parameter.flagDefault());
    else
        removePropertyIfDefault(dict, key, float(parameter.defaultValue));
}

// The parameters `owned` picks, as their declaration tells: those the dictionaries never keep go, the
// others too while `active` is off; while it is on, those kept only off their default go at it.
template <typename Owned>
Zyx::Dictionary removeDeclaredDefaults(Zyx::Dictionary dict, const Zyx::Parameter& active, Owned owned)
{
    const bool on = readsTrue(dict, active);
    for (const Zyx::Parameter* parameter : kParameters) {
        if (!owned(*parameter))
            continue;
        if (parameter->stripping == Zyx::Stripping::Always || !on)
            dict.RemoveValueForKey(parameter->key);
        else if (parameter->stripping == Zyx::Stripping::AtDefault)
            removeIfDefault(dict, *parameter);
    }
    return dict;
}

Zyx::ValueArray pointsArray(std::initializer_list<double> coordinates)
{
    Zyx::ValueArray array;
    for (double c : coordinates)
        array.Append(Zyx::Value(c));
    return array;
}

} // namespace

void removePropertyIfDefault(Zyx::Dictionary& dict, const QString& key, bool defaultValue)
{
    const std::string k = ceKey(key);
    const Zyx::Value value = dict.GetValueForKey(k);
    if (value.IsValid() && value.AsBool() == defaultValue)
        dict.RemoveValueForKey(k);
}

void removePropertyIfDefault(Zyx::Dictionary& dict, const QString& key, float defaultValue)
{
    const std::string k = ceKey(key);
    const Zyx::Value value = dict.GetValueForKey(k);
    if (value.IsValid() && value.AsDouble() == double(defaultValue))
        dict.RemoveValueForKey(k);
}

void removePropertyIfDefault(Zyx::Dictionary& dict, const QString& key, int defaultValue)
{
    const std::string k = ceKey(key);
    const Zyx::Value value = dict.GetValueForKey(k);
    if (value.IsValid() && value.AsInt() == defaultValue)
        dict.RemoveValueForKey(k);
}

void removePropertyIfDefault(Zyx::Dictionary& dict, const QString& key, const QString& defaultValue)
{
    const std::string k = ceKey(key);
    const Zyx::Value value = dict.GetValueForKey(k);
    if (value.IsValid() && ceKey(defaultValue) == value.AsCStr())
        dict.RemoveValueForKey(k);
}

void removePropertyIfDefault(Zyx::Dictionary& dict, const QString& key, const Zyx::ValueArray& defaultValue)
{
    const std::string k = ceKey(key);
    const Zyx::Value value = dict.GetValueForKey(k);
    if (value.IsValid() && value.AsValueArray() == defaultValue)
        dict.RemoveValueForKey(k);
}

Zyx::Dictionary removeDefaultKeystoningPropertiesFromDictionary(Zyx::Dictionary dict)
{
    if (readsTrue(dict, kKeystoningActive)) {
        removeIfDefault(dict, kKeystoningBlendingIntensity);
        removeIfDefault(dict, kKeystoningKeepCenter);
        removeIfDefault(dict, kKeystoningUpDown);
        removeIfDefault(dict, kKeystoningLeftRight);
        removeIfDefault(dict, kKeystoningHorizon);
        removeIfDefault(dict, kKeystoningScale);
        removeIfDefault(dict, kKeystoningHVRatio);
        if (std::string(dict.GetValueForKey(kKeystoningMode).AsCStr()).empty())
            dict.RemoveValueForKey(kKeystoningPoints);
        const Zyx::Value points = dict.GetValueForKey(kKeystoningPoints);
        if (points.IsValid()) {
            const Zyx::ValueArray& array = points.AsValueArray();
            if (array == defaultRectangleKeystoningPoints() || array == defaultParallelKeystoningPoints()
                || array == defaultFourLinesKeystoningPoints())
                dict.RemoveValueForKey(kKeystoningPoints);
        }
    } else {
        removeKeys(dict, {kKeystoningBlendingIntensity, kKeystoningMode, kKeystoningUpDown, kKeystoningLeftRight,
                          kKeystoningHorizon, kKeystoningScale, kKeystoningHVRatio, kKeystoningKeepCenter,
                          kKeystoningPoints});
    }
    removeKeys(dict, {kOutputImageMaxSize, kKeystoningPreviousHomographyBackward, kKeystoningActive,
                      kKeystoningHorizonActive, kKeystoningMode, kKeystoningKeepOriginalSize});
    // Compared as a whole number, as the hosts send it.
    removePropertyIfDefault(dict, QString::fromLatin1(kKeystoningIntensity), int(kKeystoningIntensity.defaultValue));
    return dict;
}

Zyx::Dictionary removeDefaultAnamorphosisPropertiesFromDictionary(Zyx::Dictionary dict)
{
    // With the two it shares with lens distortion.
    return removeDeclaredDefaults(std::move(dict), kAnamorphosisActive,
                                  [](const Zyx::Parameter& p) { return p.ownedBy(Zyx::kVolumeCorrection); });
}

Zyx::Dictionary removeDefaultCropPropertiesFromDictionary(Zyx::Dictionary dict)
{
    if (readsTrue(dict, kCropActive)) {
        const Zyx::ValueArray& rect = dict.GetValueForKey(kCropRect).AsValueArray();
        const bool fullRect = rect.GetValueAtIndex(0).AsDouble() == 0.0 && rect.GetValueAtIndex(1).AsDouble() == 0.0
            && rect.GetValueAtIndex(2).AsDouble() == 1.0 && rect.GetValueAtIndex(3).AsDouble() == 1.0;
        if (fullRect || readsTrue(dict, kCropAuto))
            dict.RemoveValueForKey(kCropRect);
        const double r = dict.GetValueForKey(kCropRatio).AsDouble();
        const double free = kCropRatio.defaultValue;
        if (std::fabs(r - free) <= 1e-12 * std::min(std::fabs(r), 1.0))
            dict.RemoveValueForKey(kCropRatio);
        const Zyx::Value cropAuto = dict.GetValueForKey(kCropAuto);
        if (cropAuto.IsValid() && !cropAuto.AsBool() && !dict.GetValueForKey(kCropRect).IsValid())
            removeKeys(dict, {kCropAuto, kCropRatio});
        // Only a manual rectangle is kept on the picture.
        if (!dict.GetValueForKey(kCropRect).IsValid())
            dict.RemoveValueForKey(kCropKeepInsideImage);
    } else {
        removeKeys(dict, {kCropRatio, kCropRect, kCropAuto, kCropKeepInsideImage});
    }
    removeIfDefault(dict, kCropKeepInsideImage);
    dict.RemoveValueForKey(kCropActive);
    removeIfDefault(dict, kCropAuto);
    return dict;
}

Zyx::Dictionary removeDefaultDistortionPropertiesFromDictionary(Zyx::Dictionary dict)
{
    // Those it shares with volume deformation go with volume deformation's.
    return removeDeclaredDefaults(std::move(dict), kDistortionActive,
                                  [](const Zyx::Parameter& p) { return p.owners == Zyx::kLensCorrection; });
}

Zyx::Dictionary removeCustomPropertiesFromDictionary(Zyx::Dictionary dict)
{
    removeKeys(dict, {kKeystoningChangedByTool, kKeystoningChangedBySlider, kHorizonChangedByTool,
                      kHorizonChangedBySlider});
    return dict;
}

Zyx::Dictionary removeDefaultPropertiesFromDictionary(const Zyx::Dictionary& dict)
{
    Zyx::Dictionary result = removeDefaultDistortionPropertiesFromDictionary(dict);
    result = removeDefaultAnamorphosisPropertiesFromDictionary(result);
    result = removeDefaultCropPropertiesFromDictionary(result);
    result = removeDefaultKeystoningPropertiesFromDictionary(result);
    result = removeCustomPropertiesFromDictionary(result);
    result.RemoveValueForKey(kOutputICCProfile);
    return result;
}

Zyx::Dictionary removeDistortionPropertiesFromDictionary(Zyx::Dictionary dict)
{
    removeKeys(dict, {kDistortionActive, kDistortionType, kDistortionIntensity, kDistortionKeepRatio, kDistortionFocus,
                      kDistortionFocal});
    return dict;
}

Zyx::Dictionary removeAnamorphosisPropertiesFromDictionary(Zyx::Dictionary dict)
{
    for (const Zyx::Parameter* parameter : kParameters) {
        if (parameter->owners == Zyx::kVolumeCorrection)
            dict.RemoveValueForKey(parameter->key);
    }
    return dict;
}

Zyx::Dictionary removeKeystoningPropertiesFromDictionary(Zyx::Dictionary dict)
{
    removeKeys(dict, {kKeystoningActive, kKeystoningBlendingIntensity, kKeystoningMode, kKeystoningUpDown,
                      kKeystoningLeftRight, kKeystoningScale, kKeystoningHVRatio, kKeystoningKeepCenter, kKeystoningPoints,
                      kOutputImageMaxSize, kKeystoningPreviousHomographyBackward, kKeystoningKeepOriginalSize,
                      kKeystoningIntensity});
    return dict;
}

Zyx::Dictionary removeKeystoningAndHorizonPropertiesFromDictionary(Zyx::Dictionary dict)
{
    dict.RemoveValueForKey(kKeystoningHorizon);
    return removeKeystoningPropertiesFromDictionary(dict);
}

Zyx::Dictionary removeCropPropertiesFromDictionary(Zyx::Dictionary dict)
{
    removeKeys(dict, {kCropActive, kCropAuto, kCropRatio, kCropRect, kCropKeepInsideImage, kCropRectAuto, kCropRectKept,
                      "OutputSize", kOutputWidth, kOutputHeight, kOutputSizeUnit, kOutputResolution,
                      kOutputResolutionUnit, kOutputInterpolation, kOutputRotation, "OutputRotationAuto"});
    return dict;
}

Zyx::Dictionary removeAllCorrectionPropertiesFromDictionary(Zyx::Dictionary dict)
{
    dict = removeCropPropertiesFromDictionary(dict);
    dict = removeKeystoningAndHorizonPropertiesFromDictionary(dict);
    dict = removeKeystoningPropertiesFromDictionary(dict);
    dict = removeAnamorphosisPropertiesFromDictionary(dict);
    return removeDistortionPropertiesFromDictionary(dict);
}

Zyx::Dictionary disableHistogram(const Zyx::Dictionary& dict)
{
    Zyx::Dictionary result(dict);
    result.SetValueForKey(kHistogramActive, Zyx::Value(false));
    return result;
}

Zyx::ValueArray defaultRectangleKeystoningPoints()
{
    return pointsArray({0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75});
}

Zyx::ValueArray defaultParallelKeystoningPoints()
{
    return pointsArray({0.25, 0.25, 0.25, 0.75, 0.75, 0.75, 0.75, 0.25});
}

Zyx::ValueArray defaultFourLinesKeystoningPoints()
{
    return pointsArray({0.25, 0.375, 0.25, 0.625, 0.75, 0.625, 0.75, 0.375, 0.625, 0.75, 0.375, 0.75, 0.625, 0.25,
                        0.375, 0.25});
}

bool isKeystoningPointsConfigurationValid(const Zyx::Dictionary& dict, const QSize& imageSize)
{
    const Zyx::Value mode = dict.GetValueForKey(kKeystoningMode);
    const Zyx::Value points = dict.GetValueForKey(kKeystoningPoints);
    const Zyx::Value active = dict.GetValueForKey(kKeystoningActive);
    const std::string modeText = mode.AsCStr();
    if (!mode.IsValid() || modeText.empty() || !points.IsValid() || !active.IsValid() || !active.AsBool())
        return true;
    std::vector<double> coordinates;
    const Zyx::ValueArray& array = points.AsValueArray();
    coordinates.reserve(array.Count());
    for (unsigned i = 0; i < array.Count(); ++i)
        coordinates.push_back(array.GetValueAtIndex(i).AsDouble() * (i % 2 == 0 ? imageSize.width() : imageSize.height()));
    const int tool = modeText == kParallel ? 1 : (modeText == kFourLines ? 2 : 0);
    // The frame the points lie on decides: guessed from the points alone, central configurations that
    // work are refused and ones near a corner that fold the picture are accepted.
    if (imageSize.width() <= 0 || imageSize.height() <= 0)
        return false;
    return Zyx::Keystoning::IsPointsConfigurationValid(tool, coordinates, imageSize.width(), imageSize.height());
}

void copyPropertyIfPresent(Zyx::Dictionary& target, const Zyx::Dictionary& source, const QString& key)
{
    const std::string k = ceKey(key);
    const Zyx::Value value = source.GetValueForKey(k);
    if (value.IsValid())
        target.SetValueForKey(k, value);
}

namespace {
bool distortionOfType(const Zyx::Dictionary& dict, const char* type)
{
    return readsTrue(dict, kDistortionActive) && std::string(dict.GetValueForKey(kDistortionType).AsCStr()) == type;
}
} // namespace

bool autoDistortionDictionary(const Zyx::Dictionary& dict)
{
    return distortionOfType(dict, kAuto);
}

bool fisheyeDistortionDictionary(const Zyx::Dictionary& dict)
{
    return distortionOfType(dict, kFisheye);
}

bool barrelDistortionDictionary(const Zyx::Dictionary& dict)
{
    return distortionOfType(dict, kBarrel);
}
