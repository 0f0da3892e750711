// Requests for previews, tiles, the loupe and rotations: each queues a task and re-arms the timer.
#include "CPETaskManager.h"
#include "CPreviewProcessEngineTasks.h"
#include "CProcessEngine.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxCorrectionEngine/ParameterKeys.h>

#include <memory>

void CProcessEngine::processLoResInitialImage()
{
    ZYX_TRACE();
    if (!isPictureLoaded())
        return;
    ZYX_LOG('D', QStringLiteral("Processing LoResInitialImage"));
    queueLoResTask(true);
    processImage();
}

void CProcessEngine::processLoResResultImage()
{
    ZYX_TRACE();
    if (!isPictureLoaded())
        return;
    ZYX_LOG('D', QStringLiteral("Processing LoResResultImage"));
    queueLoResTask(false);
    processImage();
}

void CProcessEngine::processHiResImage(bool isInitial, const QString& viewID, const QRect& rect)
{
    ZYX_TRACE();
    ZYX_ASSERT(rect.isValid());
    if (!isPictureLoaded())
        return;
    updateOutputRotationEntries();
    auto task = std::make_unique<CHiResProcessEngineTask>(*this, isInitial, rect, viewID, true);
    // The scene already shows this very tile: a view pressed again and again asks for the tiles it shows
    // at every press, and their renders would keep the engine at work for as long as the presses go on.
    const STileInputs request = task->currentInputs();
    if (m_tileLedger.isShown(isInitial, request))
        return;
    m_tileLedger.asked(isInitial, request);
    m_taskManager->addProcessEngineTask(task.release());
    processImage();
}

void CProcessEngine::enableProcessingHiResRect(bool isInitial, QString viewID, bool enable)
{
    Q_UNUSED(isInitial);
    Q_UNUSED(viewID);
    Q_UNUSED(enable);
}

void CProcessEngine::processLoupeRect(bool isInitial, const QRect& rect)
{
    ZYX_TRACE();
    if (!isPictureLoaded())
        return;
    const QSize imageSize = getOriginalImageSize();
    if (!(imageSize.width() > rect.height() && imageSize.height() > rect.width()))
        return;
    ZYX_LOG('D', QStringLiteral("Processing processLoupeRect"));
    m_taskManager->addProcessEngineTask(new CLoupeProcessEngineTask(*this, isInitial, rect));
    processImage();
}

void CProcessEngine::calculateImageSize()
{
    ZYX_TRACE();
    const QSize initial = getSizeOfProcessedInitialImage();
    const QSize result = getSizeOfProcessedResultImage();
    setCachedProcessedSize(true, initial);
    setCachedProcessedSize(false, result);
    emit initialImageSizeChanged(initial);
    emit resultImageSizeChanged(result);
}

void CProcessEngine::rotateImageFromInitialState(RotationDirections::RotationDirectionsEnum direction)
{
    ZYX_TRACE();
    if (int(direction) == m_currentImageRotation || !isPictureLoaded())
        return;
    // The queue is emptied (and the running task waited for) before the targets are forgotten, so no
    // task of the old geometry uses them any more.
    m_taskManager->clear();
    m_normalisedKeystoningPoints.clear();
    forgetTargets();
    m_currentDictionary.SetValueForKey(Zyx::Keys::kOutputRotation, Zyx::Value(int(direction)));
    m_initialDictionary.SetValueForKey(Zyx::Keys::kOutputRotation, Zyx::Value(int(direction)));
    const auto relative = RotationDirections::RotationDirectionsEnum((int(direction) - m_currentImageRotation + 4) % 4);
    m_currentImageRotation = int(direction);

    m_taskManager->addProcessEngineTask(new CRotationProcessEngineTask(*this, relative, direction));
    calculateImageSize();
    emit rotationProcessed(relative);
    queueLoResTask(false);
    processImage();
    queueLoResTask(true);
    processImage();
}

void CProcessEngine::rotateImageFromCurrentState(RotationDirections::RotationDirectionsEnum direction)
{
    rotateImageFromInitialState(RotationDirections::RotationDirectionsEnum((int(direction) + m_currentImageRotation) % 4));
}

bool CProcessEngine::hasTasksForProcessing()
{
    return isProcessingActive() || m_taskManager->count() > 0 || isFullImagePending();
}
