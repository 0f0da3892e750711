// Change detection against the saved state, resets, and the crop and thumbnail operations on the
// current dictionary.
#include "CProcessEngine.h"

#include "CEutils.h"
#include "CPETaskManager.h"
#include "CPreviewProcessEngineTasks.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <ZyxCorrectionEngine/Target.h>
#include <ZyxFramework/Exif.h>
#include <ZyxFramework/PixelData.h>

using namespace Zyx::Keys;

// Keeps the current parameter dictionary in step with edits and tells how far it stands from the
// saved state. The clearing methods empty it, isPictureChanged compares it and the keystoning
// points with their saved counterparts, and isAnyCorrectionApplyed looks at the current state
// alone. The keystoning points live outside the dictionary, so both queries check them separately.
// setCropFromValueArray edits the crop entries and starts processing when something changed.
// processThumbnailImage works on the dictionary it is handed and renders through its own agent.
void CProcessEngine::clearAllParams()
{
    ZYX_TRACE();
    m_currentDictionary.RemoveAllValues();
    m_initialDictionary.RemoveAllValues();
    updateOutputRotationEntries();
}

// With withCrop false the crop survives the clearing; with true it goes like everything else. The
// initial dictionary stays as it is, unlike in clearAllParams.
void CProcessEngine::clearResultParams(bool withCrop)
{
    ZYX_TRACE();
    // Read before the clearing, which would otherwise take the crop values with it.
    const Zyx::Value cropRect = m_currentDictionary.GetValueForKey(kCropRect);
    const Zyx::Value cropAuto = m_currentDictionary.GetValueForKey(kCropAuto);
    const Zyx::Value keepInside = m_currentDictionary.GetValueForKey(kCropKeepInsideImage);
    m_currentDictionary.RemoveAllValues();
    // The rectangle and the auto flag come back only as a pair, because setCropFromValueArray
    // asserts that neither exists without the other.
    if (!withCrop && cropRect.IsValid() && cropAuto.IsValid()) {
        m_currentDictionary.SetValueForKey(kCropRect, cropRect);
        m_currentDictionary.SetValueForKey(kCropAuto, cropAuto);
        // Optional: the pair is restored even when this entry was not set.
        if (keepInside.IsValid())
            m_currentDictionary.SetValueForKey(kCropKeepInsideImage, keepInside);
    }
    // Comes after the clearing, which would wipe entries written earlier.
    updateOutputRotationEntries();
}

// Compares in three steps: keystoning points, then rotation, then all remaining entries. Without
// an open image the answer is false.
bool CProcessEngine::isPictureChanged() const
{
    if (!m_openedImage)
        return false;
    // Default points do not count as a change here; the comparison then goes on with the
    // dictionaries.
    if (m_normalisedKeystoningPoints != m_savedKeystoningPoints
        && !isDefaultKeystoningPoints(m_normalisedKeystoningPoints))
        return true;

    // Defaults are stripped from both sides, so an entry set explicitly to its default equals a
    // missing one.
    const Zyx::Dictionary saved = removeDefaultPropertiesFromDictionary(m_saveDictionary);
    Zyx::Dictionary current = removeDefaultPropertiesFromDictionary(m_currentDictionary);
    // A ratio that only the current side holds is dropped when ratios are ignored. If the saved
    // side has one, it stays in the comparison.
    if (m_ignoreCropRatio && !saved.GetValueForKey(kCropRatio).IsValid())
        current.RemoveValueForKey(kCropRatio);

    // The current dictionary holds no rotation entry without a turn. The saved one holds the turn of the
    // last save (none included); without one the picture was not saved since its open, and the turn its EXIF
    // orientation gave it then is no change by itself, while a turn back to its stored pixels is one.
    const int savedRotation = saved.GetValueForKey(kOutputRotation, Zyx::Value(-1)).AsInt();
    const int currentRotation = current.GetValueForKey(kOutputRotation, Zyx::Value(0)).AsInt();
    if ((savedRotation == -1 ? rotationForExifOrientation(m_initialImageCameraOrientation) : savedRotation)
        != currentRotation)
        return true;
    // Rotation is already decided above, where a missing entry has a meaning of its own. It must
    // leave both sides: a saved 0 against no current entry is no turn on either side, yet the
    // dictionaries would differ.
    Zyx::Dictionary savedWithoutRotation = saved;
    savedWithoutRotation.RemoveValueForKey(kOutputRotation);
    current.RemoveValueForKey(kOutputRotation);
    return savedWithoutRotation != current;
}

// Any entry left after the defaults are stripped counts as a correction, whether saved or not.
// Callers can leave the rotation out.
bool CProcessEngine::isAnyCorrectionApplyed(bool withoutRotation) const
{
    Zyx::Dictionary applied = removeDefaultPropertiesFromDictionary(m_currentDictionary);
    if (withoutRotation && !applied.IsEmpty())
        applied.RemoveValueForKey(kOutputRotation);
    if (m_ignoreCropRatio)
        applied.RemoveValueForKey(kCropRatio);
    // Points are not part of the dictionary, so a picture with keystoning points alone still
    // counts as corrected.
    return !applied.IsEmpty() || !m_normalisedKeystoningPoints.isEmpty();
}

// Takes left, top, width and height as fractions and stores them as given, without the rotation
// conversion that setCropRect makes. The whole image is stored as no crop at all: {0, 0, 1, 1}
// removes the crop entries, while {0.1, 0.1, 0.8, 0.8} is stored as a manual crop.
void CProcessEngine::setCropFromValueArray(const Zyx::ValueArray& rect)
{
    ZYX_TRACE();
    ZYX_ASSERT(rect.Count() == 4);
    const bool wholeImage = rect.Count() == 4 && rect.GetValueAtIndex(0).AsDouble() == 0.0
        && rect.GetValueAtIndex(1).AsDouble() == 0.0 && rect.GetValueAtIndex(2).AsDouble() == 1.0
        && rect.GetValueAtIndex(3).AsDouble() == 1.0;
    if (wholeImage) {
        // No crop stored and none asked for: return without queuing a task.
        if (!m_currentDictionary.ContainsKey(kCropRect)) {
            ZYX_ASSERT(!m_currentDictionary.ContainsKey(kCropAuto));
            return;
        }
        ZYX_ASSERT(m_currentDictionary.ContainsKey(kCropAuto));
        m_currentDictionary.RemoveValueForKey(kCropAuto);
        m_currentDictionary.RemoveValueForKey(kCropRect);
        m_currentDictionary.RemoveValueForKey(kCropKeepInsideImage);
    } else {
        const Zyx::Value stored = m_currentDictionary.GetValueForKey(kCropRect);
        // The same rectangle again leaves the dictionary alone and starts no processing.
        if (stored.IsArray() && stored.AsValueArray() == rect)
            return;
        // The flag must be false for the rectangle to count: with true, getCropParameters reads
        // the automatic rectangle of the last transform instead.
        m_currentDictionary.SetValueForKey(kCropAuto, Zyx::Value(false));
        m_currentDictionary.SetValueForKey(kCropRect, Zyx::Value(rect));
    }
    // Reached only after the crop entries were written or removed.
    queueLoResTask(false, true);
    processChange();
}

// Returns a null pointer for a missing thumbnail and when any rendering step fails, so callers
// must check the result.
PixelDataPtr CProcessEngine::processThumbnailImage(const Zyx::Dictionary& dictionary, const PixelDataPtr& thumbnail)
{
    ZYX_TRACE();
    if (!thumbnail)
        return PixelDataPtr();
    // Changes go into this separate dictionary; the caller's is const.
    Zyx::Dictionary parameters = disableHistogram(dictionary);
    parameters.SetValueForKey(kKeystoningKeepOriginalSize, Zyx::Value(false));
    const Zyx::Value radius = parameters.GetValueForKey("VignettedBlurRadius");
    if (radius.IsValid() && radius.AsInt() > 0) {
        const QSize original = getOriginalImageSize();
        // The radius shrinks with the long side, so the blur covers about the same share of the
        // picture. An original of 6000 x 4000 and a thumbnail of 300 x 200 give 20, and a radius
        // of 50 becomes int(2.5) = 2. A thumbnail at least as large as the original keeps the
        // radius.
        const double ratio = double(qMax(original.width(), original.height()))
            / double(qMax(thumbnail->GetWidth(), thumbnail->GetHeight()));
        if (ratio > 1.0)
            parameters.SetValueForKey("VignettedBlurRadius", Zyx::Value(int(radius.AsInt() / ratio)));
    }
    ZYX_LOG('D', QStringLiteral("Processing thumbnail using dictionary: ")
                     + QString::fromStdString(parameters.StringRepr()));

    // An agent of its own on the thumbnail: the engine's agent and targets stay untouched.
    const Zyx::Exif exif;
    // Declared outside the block so that it outlives the agent, which is released at the block's
    // end. It stays null unless the size, the buffer and the rendering all succeed.
    PixelDataPtr result;
    {
        boost::shared_ptr<Zyx::Agent> agent(new Zyx::Agent(thumbnail.get(), exif));
        Zyx::Target* target = agent->AddTarget(3, parameters, m_filter);
        unsigned int width = 0, height = 0;
        if (target && target->ComputeScaledOutputSize(0, &width, &height)) {
            // The buffer takes the size the target computed, which the corrections may make
            // different from the thumbnail's.
            PixelDataPtr pixels(Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB,
                                                       width, height),
                                Zyx::ObjectReleaser());
            if (pixels && pixels->GetStatus() == 0 && target->ComputeScaledOutputImage(pixels.get(), 0, nullptr))
                result = pixels;
        }
    }
    return result;
}
