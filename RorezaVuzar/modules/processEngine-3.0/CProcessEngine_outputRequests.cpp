// Requests for images that leave the views: the print image, a snapshot's thumbnail and the
// corrected pixels for the image-editor host.
#include "CProcessEngine.h"

#include "COutputProcessEngineTasks.h"
#include "CPETaskManager.h"
#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/logger.h"

#include <ZyxFramework/Image.h>

void CProcessEngine::processResultImageForPrinting(qreal outputWidth, qreal outputHeight,
                                                   const QString& outputSizeUnit, int outputResolutionInDPI)
{
    ZYX_TRACE();
    if (!isPictureLoaded())
        return;
    ZYX_LOG('D', QStringLiteral("Processing result image for printing"));
    m_taskManager->addProcessEngineTask(
        new CPrintProcessEngineTask(*this, outputSizeUnit, outputResolutionInDPI, outputWidth, outputHeight));
    processImage();
}

void CProcessEngine::createImageForSnapshot(const QString& name)
{
    ZYX_TRACE();
    if (!isPictureLoaded())
        return;
    if (!name.isEmpty() && !m_snapshots.contains(name))
        return;
    ZYX_LOG('D', QStringLiteral("Create image for snapshot"));
    m_taskManager->addProcessEngineTask(new CSnapshotProcessEngineTask(*this, name));
    processImage();
}

PixelDataPtr CProcessEngine::processOpenedImageForPS()
{
    ZYX_TRACE();
    if (!isPictureLoaded())
        return PixelDataPtr();
    const bool is8Bit = m_openedImage->getImage()->GetPixelFormat().GetSampleSize() == 8;
    auto* task = new CSaveProcessEngineTask(*this, is8Bit);
    // The task's own answer ends the wait: it comes also when the queue drops the task.
    ZYX_zox2::COperationCompletionWaiterWithResult waiter(task, SIGNAL(processed(bool)), nullptr);
    m_taskManager->addProcessEngineTask(task);
    if (processCommandNow())
        waiter.startWaiting();
    return m_hostResultPixels;
}
