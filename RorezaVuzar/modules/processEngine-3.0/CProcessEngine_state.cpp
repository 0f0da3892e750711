// Engine state: the byte form that undo steps, snapshots and the window state keep.
#include "CProcessEngine.h"

#include "cafModulesManager.h"
#include "EngineStateFormat.h"
#include "utilsDll/logger.h"

namespace {

// Automatic distortion needs a calibration module: without one loaded, a restored state keeps
// distortion on but forgets the automatic type and its intensity.
void dropUnavailableAutoDistortion(Zyx::Dictionary& dictionary)
{
    const Zyx::Value type = dictionary.GetValueForKey("DistortionType");
    if (!dictionary.GetValueForKey("DistortionActive").AsBool() || !type.IsValid()
        || qstrcmp(type.AsCStr(), "Auto") != 0)
        return;
    if (CAFModulesManager::instance()->calibrationModule())
        return;
    dictionary.RemoveValueForKey("DistortionType");
    dictionary.RemoveValueForKey("DistortionIntensity");
}

} // namespace

QByteArray CProcessEngine::serialize()
{
    ZYX_TRACE();
    EngineStateRecord state;
    state.initial = m_initialDictionary;
    state.result = m_currentDictionary;
    state.rotation = m_currentImageRotation;
    state.snapshots = m_snapshots;
    state.cameraOrientation = m_initialImageCameraOrientation;
    state.keystoningPoints = m_normalisedKeystoningPoints;
    return writeEngineState(state);
}

void CProcessEngine::deserialize(const QByteArray& bytes, bool processAgain, const QString& /*text*/)
{
    ZYX_TRACE();
    EngineStateRecord state;
    // Damaged bytes leave the engine as it is, rather than half restored.
    if (!readEngineState(bytes, state)) {
        ZYX_LOG('E', QStringLiteral("Engine state cannot be read; nothing restored"));
        return;
    }
    if (state.hasInitial)
        m_initialDictionary = state.initial;
    if (state.hasResult) {
        m_currentDictionary = state.result;
        dropUnavailableAutoDistortion(m_currentDictionary);
    }
    ZYX_ASSERT(state.hasSnapshots);
    m_snapshots = state.snapshots;
    ZYX_ASSERT(state.hasCameraOrientation);
    const int storedOrientation = state.hasCameraOrientation ? state.cameraOrientation : 0;
    if (state.hasRotation) {
        if (storedOrientation == m_initialImageCameraOrientation) {
            m_currentImageRotation = state.rotation;
        } else {
            ZYX_ASSERT(state.rotation >= 0 && state.rotation <= 3);
            const int direction = rotationForRestoredState(m_currentImageRotation, m_initialImageCameraOrientation,
                                                           state.rotation, storedOrientation);
            rotateImageFromInitialState(RotationDirections::RotationDirectionsEnum(direction));
        }
    }
    // After the turn, which forgets the points of the image shown before.
    m_normalisedKeystoningPoints = state.keystoningPoints;
    if (processAgain)
        forceProcessImage();
}

bool CProcessEngine::isEqual(const QByteArray& first, const QByteArray& second)
{
    return engineStatesEqual(first, second);
}
