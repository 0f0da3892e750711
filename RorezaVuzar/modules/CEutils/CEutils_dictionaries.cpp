#include "CEutils.h"

#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Engine.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// Change markers of the perspective corrections (the engine key table's first four entries).
const char* const kKeystoningChangedByTool = "KeystoningChangedByTool";
const char* const kKeystoningChangedBySlider = "KeystoningChangedBySlider";
const char* const kHorizonChangedByTool = "HorizonChangedByTool";
const char* const kHorizonChangedBySlider = "HorizonChangedBySlider";
const char* const kKeystoningUpDown = "KeystoningUpDown";
const char* const kKeystoningLeftRight = "KeystoningLeftRight";

void removeKeys(Zyx::Dictionary& dict, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        dict.RemoveValueForKey(key);
}

bool readsTrue(const Zyx::Dictionary& dict, const char* key)
{
    return dict.GetValueForKey(key).AsBool();
}

void removeIfDefault(Zyx::Dictionary& dict, const char* key, double defaultValue)
{
    removePropertyIfDefault(dict, QString::fromLatin1(key), float(defaultValue));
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
    if (readsTrue(dict, "KeystoningActive")) {
        removeIfDefault(dict, "KeystoningBlendingIntensity", 100);
        removePropertyIfDefault(dict, QStringLiteral("KeystoningKeepCenter"), true);
        removeIfDefault(dict, kKeystoningUpDown, 0);
        removeIfDefault(dict, kKeystoningLeftRight, 0);
        removeIfDefault(dict, "KeystoningHorizon", 0);
        removeIfDefault(dict, "KeystoningScale", 100);
        removeIfDefault(dict, "KeystoningHVRatio", 0);
        if (std::string(dict.GetValueForKey("KeystoningMode").AsCStr()).empty())
            dict.RemoveValueForKey("KeystoningPoints");
        const Zyx::Value points = dict.GetValueForKey("KeystoningPoints");
        if (points.IsValid()) {
            const Zyx::ValueArray& array = points.AsValueArray();
            if (array == defaultRectangleKeystoningPoints() || array == defaultParallelKeystoningPoints()
                || array == defaultFourLinesKeystoningPoints())
                dict.RemoveValueForKey("KeystoningPoints");
        }
    } else {
        removeKeys(dict, {"KeystoningBlendingIntensity", "KeystoningMode", kKeystoningUpDown, kKeystoningLeftRight,
                          "KeystoningHorizon", "KeystoningScale", "KeystoningHVRatio", "KeystoningKeepCenter",
                          "KeystoningPoints"});
    }
    removeKeys(dict, {"OutputImageMaxSize", "KeystoningPreviousHomographyBackward", "KeystoningActive",
                      "KeystoningHorizonActive", "KeystoningMode", "KeystoningKeepOriginalSize"});
    removePropertyIfDefault(dict, QStringLiteral("Intensity"), 100);
    return dict;
}

Zyx::Dictionary removeDefaultAnamorphosisPropertiesFromDictionary(Zyx::Dictionary dict)
{
    if (readsTrue(dict, "AnamorphosisActive")) {
        removeIfDefault(dict, "AnamorphosisRadial", 150);
        removeIfDefault(dict, "AnamorphosisHorizontal", 100);
        removeIfDefault(dict, "AnamorphosisVertical", 0);
    } else {
        removeKeys(dict, {"AnamorphosisType", "AnamorphosisRadial", "AnamorphosisHorizontal", "AnamorphosisVertical"});
    }
    removeKeys(dict, {"AnamorphosisActive", "DistortionKeepRatio", "DistortionAnamorphosisKeepEntireImage"});
    return dict;
}

Zyx::Dictionary removeDefaultCropPropertiesFromDictionary(Zyx::Dictionary dict)
{
    if (readsTrue(dict, "CropActive")) {
        const Zyx::ValueArray& rect = dict.GetValueForKey("CropRect").AsValueArray();
        const bool fullRect = rect.GetValueAtIndex(0).AsDouble() == 0.0 && rect.GetValueAtIndex(1).AsDouble() == 0.0
            && rect.GetValueAtIndex(2).AsDouble() == 1.0 && rect.GetValueAtIndex(3).AsDouble() == 1.0;
        if (fullRect || readsTrue(dict, "CropAuto"))
            dict.RemoveValueForKey("CropRect");
        const double r = dict.GetValueForKey("CropRatio").AsDouble();
        if (std::fabs(r + 1.0) <= 1e-12 * std::min(std::fabs(r), 1.0))
            dict.RemoveValueForKey("CropRatio");
        const Zyx::Value cropAuto = dict.GetValueForKey("CropAuto");
        if (cropAuto.IsValid() && !cropAuto.AsBool() && !dict.GetValueForKey("CropRect").IsValid())
            removeKeys(dict, {"CropAuto", "CropRatio"});
        // Only a manual rectangle is kept on the picture.
        if (!dict.GetValueForKey("CropRect").IsValid())
            dict.RemoveValueForKey("CropKeepInsideImage");
    } else {
        removeKeys(dict, {"CropRatio", "CropRect", "CropAuto", "CropKeepInsideImage"});
    }
    removePropertyIfDefault(dict, QStringLiteral("CropKeepInsideImage"), false);
    dict.RemoveValueForKey("CropActive");
    removePropertyIfDefault(dict, QStringLiteral("CropAuto"), true);
    return dict;
}

Zyx::Dictionary removeDefaultDistortionPropertiesFromDictionary(Zyx::Dictionary dict)
{
    if (!readsTrue(dict, "DistortionActive"))
        removeKeys(dict, {"DistortionActive", "DistortionIntensity", "DistortionType"});
    dict.RemoveValueForKey("DistortionActive");
    return dict;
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
    result.RemoveValueForKey("OutputICCProfile");
    return result;
}

Zyx::Dictionary removeDistortionPropertiesFromDictionary(Zyx::Dictionary dict)
{
    removeKeys(dict, {"DistortionActive", "DistortionType", "DistortionIntensity", "DistortionKeepRatio",
                      "DistortionFocus", "DistortionFocal"});
    return dict;
}

Zyx::Dictionary removeAnamorphosisPropertiesFromDictionary(Zyx::Dictionary dict)
{
    removeKeys(dict, {"AnamorphosisActive", "AnamorphosisType", "AnamorphosisRadial", "AnamorphosisHorizontal",
                      "AnamorphosisVertical"});
    return dict;
}

Zyx::Dictionary removeKeystoningPropertiesFromDictionary(Zyx::Dictionary dict)
{
    removeKeys(dict, {"KeystoningActive", "KeystoningBlendingIntensity", "KeystoningMode", kKeystoningUpDown,
                      kKeystoningLeftRight, "KeystoningScale", "KeystoningHVRatio", "KeystoningKeepCenter",
                      "KeystoningPoints", "OutputImageMaxSize", "KeystoningPreviousHomographyBackward",
                      "KeystoningKeepOriginalSize", "Intensity"});
    return dict;
}

Zyx::Dictionary removeKeystoningAndHorizonPropertiesFromDictionary(Zyx::Dictionary dict)
{
    dict.RemoveValueForKey("KeystoningHorizon");
    return removeKeystoningPropertiesFromDictionary(dict);
}

Zyx::Dictionary removeCropPropertiesFromDictionary(Zyx::Dictionary dict)
{
    removeKeys(dict, {"CropActive", "CropAuto", "CropRatio", "CropRect", "CropKeepInsideImage", "CropRectAuto",
                      "CropRectKept", "OutputSize", "OutputWidth",
                      "OutputHeight", "OutputSizeUnit", "OutputResolution", "OutputResolutionUnit",
                      "OutputInterpolation", "OutputRotation", "OutputRotationAuto"});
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
    result.SetValueForKey("HistogramActive", Zyx::Value(false));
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
    const Zyx::Value mode = dict.GetValueForKey("KeystoningMode");
    const Zyx::Value points = dict.GetValueForKey("KeystoningPoints");
    const Zyx::Value active = dict.GetValueForKey("KeystoningActive");
    const std::string modeText = mode.AsCStr();
    if (!mode.IsValid() || modeText.empty() || !points.IsValid() || !active.IsValid() || !active.AsBool())
        return true;
    std::vector<double> coordinates;
    const Zyx::ValueArray& array = points.AsValueArray();
    coordinates.reserve(array.Count());
    for (unsigned i = 0; i < array.Count(); ++i)
        coordinates.push_back(array.GetValueAtIndex(i).AsDouble() * (i % 2 == 0 ? imageSize.width() : imageSize.height()));
    const int tool = modeText == "Parallel" ? 1 : (modeText == "FourLines" ? 2 : 0);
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
    return readsTrue(dict, "DistortionActive") && std::string(dict.GetValueForKey("DistortionType").AsCStr()) == type;
}
} // namespace

bool autoDistortionDictionary(const Zyx::Dictionary& dict)
{
    return distortionOfType(dict, "Auto");
}

bool fisheyeDistortionDictionary(const Zyx::Dictionary& dict)
{
    return distortionOfType(dict, "Fisheye");
}

bool barrelDistortionDictionary(const Zyx::Dictionary& dict)
{
    return distortionOfType(dict, "Barrel");
}
