// What a dictionary needs before the correction engine sees it.
#include "CEutils.h"
#include "cafModulesManager.h"
#include "CProcessEngine.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <ZyxCorrectionEngine/Target.h>

#include <mutex>

using namespace Zyx::Keys;

// Brings parameters into the form the correction engine works with. adjustCurrentDictionary edits
// the current dictionary in place: it fills in keystoning defaults, aligns the entries that volume
// deformation and distortion share, and hands the agent a calibration profile. prepareDictionary
// and prepareDictionaryWithPoints leave their input alone and return a copy with the keystoning
// points added. When a projection correction is active, the points are first mapped through
// m_projectionTarget, a target kept between calls and used here under m_queryMutex.
void CProcessEngine::adjustCurrentDictionary()
{
    ZYX_TRACE();
    Zyx::Dictionary& d = m_currentDictionary;
    // Looks the key up at each call, so later checks see the edits made above them.
    auto readsTrue = [&d](const char* key) { return d.GetValueForKey(key).AsBool(); };

    if (readsTrue(kKeystoningActive)) {
        // The last entry is the 3 x 3 identity matrix row by row, a homography that moves nothing.
        const std::pair<const char*, Zyx::Value> defaults[] = {
            {kKeystoningBlendingIntensity, Zyx::Value(kKeystoningBlendingIntensity.defaultValue)},
            {kOutputImageMaxSize, Zyx::Value(kOutputImageMaxSize.defaultValue)},
            {kKeystoningMode, Zyx::Value("")},
            {kKeystoningKeepCenter, Zyx::Value(kKeystoningKeepCenter.flagDefault())},
            {kCropActive, Zyx::Value(kCropActive.flagDefault())},
            {kCropAuto, Zyx::Value(kCropAuto.flagDefault())},
            {kCropRatio, Zyx::Value(int(kCropRatio.defaultValue))},
            {kKeystoningPreviousHomographyBackward,
             Zyx::Value(Zyx::ValueArray{Zyx::Value(1), Zyx::Value(0), Zyx::Value(0), Zyx::Value(0), Zyx::Value(1),
                                        Zyx::Value(0), Zyx::Value(0), Zyx::Value(0), Zyx::Value(1)})},
        };
        // Only missing entries are filled; values already set are kept.
        for (const auto& entry : defaults) {
            if (!d.GetValueForKey(entry.first).IsValid())
                d.SetValueForKey(entry.first, entry.second);
        }
    }

    // Both corrections share one keep-entire-image entry. The flag collects whether either needs
    // it, so that the entry is removed only when neither does.
    bool keepEntireImage = false;
    if (readsTrue(kAnamorphosisActive)) {
        d.SetValueForKey(kDistortionKeepRatio, Zyx::Value(false));
        // Among the volume deformation types, only the spherical one asks for the entire image.
        if (QString::fromUtf8(d.GetValueForKey(kAnamorphosisType).AsCStr()) == QLatin1String(kSpherical)) {
            d.SetValueForKey(kDistortionAnamorphosisKeepEntireImage, Zyx::Value(true));
            keepEntireImage = true;
        }
    } else {
        // A type left over from a correction that is now off must not stay in the dictionary.
        d.RemoveValueForKey(kAnamorphosisType);
    }
    // Distortion counts only with a type chosen; active with an empty type does not keep the
    // entire image.
    if (readsTrue(kDistortionActive) && std::string(d.GetValueForKey(kDistortionType).AsCStr()).size() > 0) {
        d.SetValueForKey(kDistortionAnamorphosisKeepEntireImage, Zyx::Value(true));
        keepEntireImage = true;
    }
    // Must follow both checks above, since either may have set the entry in this call.
    if (!keepEntireImage)
        d.RemoveValueForKey(kDistortionAnamorphosisKeepEntireImage);
    if (readsTrue(kDistortionActive))
        d.SetValueForKey(kDistortionKeepRatio, Zyx::Value(false));

    // The automatic profile comes from the calibration module the calibration-module manager has loaded;
    // without one the correction engine keeps the profile it has.
    if (readsTrue(kDistortionActive) && std::string(d.GetValueForKey(kDistortionType).AsCStr()) == kAuto && m_agent) {
        Zyx::CalibrationModule* module = CAFModulesManager::instance()->calibrationModule();
        // The profile is matched with the opened image's EXIF, so there must be an image.
        if (module && m_openedImage)
            m_agent->SetProfileWithImageInfo(module, *m_openedImage->exif(), 1, Zyx::ImageOrientation::kNone);
    }
}

// Uses the engine's own points; prepareDictionaryWithPoints serves callers that bring others.
Zyx::Dictionary CProcessEngine::prepareDictionary(const Zyx::Dictionary& dictionary, QSize* outputSize)
{
    return prepareDictionaryWithPoints(dictionary, m_normalisedKeystoningPoints, outputSize);
}

// storedPoints are fractions of the original image. The result holds them as fractions of the
// picture after volume deformation and distortion, and outputSize, if given, receives that
// picture's size.
Zyx::Dictionary CProcessEngine::prepareDictionaryWithPoints(const Zyx::Dictionary& dictionary,
                                                            const QVector<QPointF>& storedPoints, QSize* outputSize)
{
    Zyx::Dictionary prepared(dictionary);
    // Without real points, the points and mode entries go. outputSize is not written on this path,
    // so callers must set it beforehand if they read it.
    if (storedPoints.isEmpty() || isDefaultKeystoningPoints(storedPoints)) {
        prepared.RemoveValueForKey(kKeystoningPoints);
        prepared.RemoveValueForKey(kKeystoningMode);
        return prepared;
    }

    QVector<QPointF> points = storedPoints;
    if (dictionary.GetValueForKey(kAnamorphosisActive).AsBool() || dictionary.GetValueForKey(kDistortionActive).AsBool()) {
        // Only the projection entries go to the target, so crop, keystoning and the rest have no
        // influence on the mapping.
        const Zyx::Dictionary projection = extractCorrectionsFromDictionary(
            dictionary, CorrectionTypesMask(CorrectionTypes::AnamorphosisCorrectionType)
                            | CorrectionTypes::DistortionCorrectionType);
        const QSize imageSize = getOriginalImageSize();
        // Held to the end of this branch: creating the target, changing its parameters and
        // projecting the points must all see the same state.
        std::lock_guard<std::mutex> lock(m_queryMutex);
        // The target is created once and then reused; its parameters are set again only when they
        // differ.
        if (!m_projectionTarget && m_agent)
            m_projectionTarget = m_agent->AddTarget(Zyx::kCorrectionModePreview, projection, m_filter);
        else if (m_projectionTarget && !(m_projectionTarget->GetParameters() == projection))
            m_projectionTarget->SetParameters(projection);
        unsigned width = 0;
        unsigned height = 0;
        // Zero sizes are refused because the projected coordinates are divided by them below.
        if (m_projectionTarget && m_projectionTarget->ComputeScaledOutputSize(0, &width, &height) && width > 0
            && height > 0) {
            if (outputSize)
                *outputSize = QSize(int(width), int(height));
            // Cleared only once the size is known; otherwise the copies of the stored points go on
            // unmapped.
            points.clear();
            for (const QPointF& stored : storedPoints) {
                // Projection works in pixels. A stored (0.25, 0.5) on 4000 x 3000 becomes (1000,
                // 1500); if it lands on (1210, 1500) in an output of 4400 x 3000, the result is
                // (0.275, 0.5).
                const float x = float(stored.x() * double(imageSize.width()));
                const float y = float(stored.y() * double(imageSize.height()));
                // Preset to the input, so the variables hold a defined position before the call.
                float outX = x;
                float outY = y;
                m_projectionTarget->ProjectPointCoordinates(0, "InputImage", "OutputImage", x, y, outX, outY);
                points.append(QPointF(double(outX / float(width)), double(outY / float(height))));
            }
        } else {
            ZYX_ASSERT(false);
        }
    } else if (outputSize) {
        // The points are fractions of the opened image, which is then their frame as it stands.
        *outputSize = getOriginalImageSize();
    }

    // Flat list of x and y in turn, in the order of the points: four points give eight numbers.
    Zyx::ValueArray array;
    for (const QPointF& point : points) {
        array.Append(Zyx::Value(point.x()));
        array.Append(Zyx::Value(point.y()));
    }
    prepared.SetValueForKey(kKeystoningPoints, Zyx::Value(array));
    return prepared;
}
