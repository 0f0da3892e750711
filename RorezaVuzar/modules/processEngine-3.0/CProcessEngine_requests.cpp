// Processing requests: each builds one task, queues it and restarts the debounce timer.
#include "CProcessEngine.h"

#include "COutputProcessEngineTasks.h"
#include "CPETaskManager.h"
#include "CPreviewProcessEngineTasks.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Agent.h>

#include <QMutexLocker>

void CProcessEngine::processLoResInitialImage()
{
    if (!m_openedImage)
        return;
    ZYX_LOG('D', QStringLiteral("Processing LoResInitialImage"));
    queueLoResTask(true);
    processImage();
}

void CProcessEngine::processLoResResultImage()
{
    if (!m_openedImage)
        return;
    ZYX_LOG('D', QStringLiteral("Processing LoResResultImage"));
    queueLoResTask(false);
    processImage();
}

void CProcessEngine::processHiResImage(bool isInitial, const QString& viewID, const QRect& rect)
{
    ZYX_ASSERT(rect.isValid() || rect.isNull());
    if (!m_openedImage)
        return;
    m_taskManager->addProcessEngineTask(new CHiResProcessEngineTask(*this, isInitial, rect, viewID, true));
    processImage();
}

void CProcessEngine::enableProcessingHiResRect(bool, QString, bool)
{
}

void CProcessEngine::processLoupeRect(bool isInitial, const QRect& rect)
{
    if (!m_openedImage)
        return;
    if (!(int(m_openedImage->width()) > rect.height() && int(m_openedImage->height()) > rect.width()))
        return;
    ZYX_LOG('D', QStringLiteral("Processing processLoupeRect"));
    m_taskManager->addProcessEngineTask(new CLoupeProcessEngineTask(*this, isInitial, rect));
    processImage();
}

void CProcessEngine::processResultImageForPrinting(qreal outputWidth, qreal outputHeight,
                                                   const QString& outputSizeUnit, int outputResolutionInDPI)
{
    if (!m_openedImage)
        return;
    ZYX_LOG('D', QStringLiteral("Processing result image for printing"));
    m_taskManager->addProcessEngineTask(
        new CPrintProcessEngineTask(*this, outputSizeUnit, outputResolutionInDPI, outputWidth, outputHeight));
    processImage();
}

void CProcessEngine::createImageForSnapshot(const QString& name)
{
    if (!m_openedImage)
        return;
    if (!name.isEmpty() && !m_snapshots.contains(name))
        return;
    ZYX_LOG('D', QStringLiteral("Create image for snapshot"));
    m_taskManager->addProcessEngineTask(new CSnapshotProcessEngineTask(*this, name));
    processImage();
}

void CProcessEngine::calculateImageSize()
{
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
    if (!m_openedImage || int(direction) == m_currentImageRotation)
        return;
    // No task of the old geometry may run while the targets are dropped.
    m_taskManager->clear();
    m_normalisedKeystoningPoints.clear();
    {
        QMutexLocker lock(&m_imageProcessingMutex);
        forgetTargets();
        if (m_histogramTargetExists && m_agent) {
            m_agent->RemoveTarget(g_histogramTargetName);
            m_histogramTargetExists = false;
        }
    }
    m_currentDictionary.SetValueForKey("OutputRotation", Zyx::Value(int(direction)));
    m_initialDictionary.SetValueForKey("OutputRotation", Zyx::Value(int(direction)));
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
