#include "CEutils.h"

#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Engine.h>
#include <ZyxCorrectionEngine/ParameterKeys.h>

#include <algorithm>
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

// Left out while it holds its declared default; a number a rounding away from it (a ratio computed from a
// picture's sides) holds it too.
void removeIfDefault(Zyx::Dictionary& dict, const Zyx::Parameter& parameter)
{
    const Zyx::Value value = dict.GetValueForKey(parameter.key);
    if (!value.IsValid())
        return;
    const double defaultValue = parameter.defaultValue;
    const bool atDefault = parameter.type == Zyx::ParameterType::Bool
        ? value.AsBool() == parameter.flagDefault()
        : std::fabs(value.AsDouble() - defaultValue) <= 1e-12 * std::max(1.0, std::fabs(defaultValue));
    if (atDefault)
        dict.RemoveValueForKey(parameter.key);
}

// The parameters `owned` picks, as their declaration tells: those the dictionaries never keep go, the
// others too while `active` is off; while it is on, those kept only off their default go at it. What
// `ownRule` names is left to its correction's own rule.
template <typename Owned>
Zyx::Dictionary removeDeclaredDefaults(Zyx::Dictionary dict, const Zyx::Parameter& active, Owned owned,
                                       std::initializer_list<const Zyx::Parameter*> ownRule = {})
{
    const bool on = readsTrue(dict, active);
    for (const Zyx::Parameter* parameter : kParameters) {
        if (!owned(*parameter) || std::find(ownRule.begin(), ownRule.end(), parameter) != ownRule.end())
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

namespace {

// The perspective and the horizon, both under the perspective's switch. The keystoning points are kept
// unless the mode places none or they stand where the tool first puts them; the hosts' overall strength
// is judged whether the perspective is on or off, as the whole number the hosts send.
Zyx::Dictionary removeDefaultKeystoningProperties(Zyx::Dictionary dict)
{
    if (readsTrue(dict, kKeystoningActive)) {
        if (std::string(dict.GetValueForKey(kKeystoningMode).AsCStr()).empty())
            dict.RemoveValueForKey(kKeystoningPoints);
        const Zyx::Value points = dict.GetValueForKey(kKeystoningPoints);
        if (points.IsValid()) {
            const Zyx::ValueArray& array = points.AsValueArray();
            if (array == defaultRectangleKeystoningPoints() || array == defaultParallelKeystoningPoints()
                || array == defaultFourLinesKeystoningPoints())
                dict.RemoveValueForKey(kKeystoningPoints);
        }
    }
    const Zyx::Value intensity = dict.GetValueForKey(kKeystoningIntensity);
    if (intensity.IsValid() && intensity.AsInt() == int(kKeystoningIntensity.defaultValue))
        dict.RemoveValueForKey(kKeystoningIntensity);
    return removeDeclaredDefaults(
        std::move(dict), kKeystoningActive,
        [](const Zyx::Parameter& p) { return p.ownedBy(Zyx::kPerspectiveCorrection | Zyx::kHorizonCorrection); },
        {&kKeystoningIntensity});
}

// Volume deformation, with the two it shares with lens distortion.
Zyx::Dictionary removeDefaultAnamorphosisProperties(Zyx::Dictionary dict)
{
    return removeDeclaredDefaults(std::move(dict), kAnamorphosisActive,
                                  [](const Zyx::Parameter& p) { return p.ownedBy(Zyx::kVolumeCorrection); });
}

// The crop. The rectangle is kept while it is a manual one smaller than the picture, and kept on the
// picture only then; a manual crop without a rectangle keeps neither its switch nor its ratio.
Zyx::Dictionary removeDefaultCropProperties(Zyx::Dictionary dict)
{
    if (readsTrue(dict, kCropActive)) {
        const Zyx::ValueArray& rect = dict.GetValueForKey(kCropRect).AsValueArray();
        const bool fullRect = rect.GetValueAtIndex(0).AsDouble() == 0.0 && rect.GetValueAtIndex(1).AsDouble() == 0.0
            && rect.GetValueAtIndex(2).AsDouble() == 1.0 && rect.GetValueAtIndex(3).AsDouble() == 1.0;
        if (fullRect || readsTrue(dict, kCropAuto))
            dict.RemoveValueForKey(kCropRect);
        const Zyx::Value cropAuto = dict.GetValueForKey(kCropAuto);
        if (cropAuto.IsValid() && !cropAuto.AsBool() && !dict.GetValueForKey(kCropRect).IsValid())
            removeKeys(dict, {kCropAuto, kCropRatio});
        if (!dict.GetValueForKey(kCropRect).IsValid())
            dict.RemoveValueForKey(kCropKeepInsideImage);
    }
    return removeDeclaredDefaults(std::move(dict), kCropActive,
                                  [](const Zyx::Parameter& p) { return p.ownedBy(Zyx::kCropCorrection); });
}

// Lens distortion; those it shares with volume deformation go with volume deformation's.
Zyx::Dictionary removeDefaultDistortionProperties(Zyx::Dictionary dict)
{
    return removeDeclaredDefaults(std::move(dict), kDistortionActive,
                                  [](const Zyx::Parameter& p) { return p.owners == Zyx::kLensCorrection; });
}

} // namespace

Zyx::Dictionary removeDefaultPropertiesFromDictionary(const Zyx::Dictionary& dict)
{
    Zyx::Dictionary result = removeDefaultDistortionProperties(dict);
    result = removeDefaultAnamorphosisProperties(result);
    result = removeDefaultCropProperties(result);
    result = removeDefaultKeystoningProperties(result);
    result.RemoveValueForKey(kOutputICCProfile);
    return result;
}

Zyx::Value heldToDeclaredRange(const std::string& key, const Zyx::Value& value)
{
    if (!value.IsNumber())
        return value;
    for (const Zyx::Parameter* parameter : kParameters) {
        if (parameter->sliderScale <= 0 || !parameter->bounded() || key != parameter->key)
            continue;
        const double sent = value.AsDouble();
        const double held = std::isnan(sent) ? parameter->defaultValue : parameter->clamp(sent);
        if (held == sent)
            return value;
        return value.IsInt() ? Zyx::Value(int(std::lround(held))) : Zyx::Value(held);
    }
    return value;
}

Zyx::Dictionary heldToDeclaredRanges(Zyx::Dictionary dict)
{
    for (const Zyx::Parameter* parameter : kParameters) {
        const Zyx::Value value = dict.GetValueForKey(parameter->key);
        if (value.IsValid())
            dict.SetValueForKey(parameter->key, heldToDeclaredRange(parameter->key, value));
    }
    return dict;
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
