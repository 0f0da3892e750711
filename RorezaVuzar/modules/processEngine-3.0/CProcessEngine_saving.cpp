// Saving requests: queue a save, or queue it and wait for its answer.
#include "CProcessEngine.h"

#include "COutputProcessEngineTasks.h"
#include "CPETaskManager.h"
#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>

void CProcessEngine::saveOpenedFile(const QString& path, int jpgCompression, bool tiffCompress, bool tiffConvert,
                                    const Zyx::FileFormat fileFormat)
{
    ZYX_TRACE();
    m_taskManager->addProcessEngineTask(
        new CSaveProcessEngineTask(*this, path, jpgCompression, tiffCompress, tiffConvert, fileFormat));
    processCommandNow();
}

bool CProcessEngine::saveOpenedFileSync(const QString& path, int jpgCompression, bool tiffCompress, bool tiffConvert,
                                        const Zyx::FileFormat fileFormat)
{
    ZYX_TRACE();
    // Without an image no task would ever start, and the wait would never end.
    if (!isPictureLoaded())
        return false;
    // The waiter listens to this request's own task: the engine's fileSaveCompleated also answers a
    // replaced earlier request, which must not end this wait.
    auto* task = new CSaveProcessEngineTask(*this, path, jpgCompression, tiffCompress, tiffConvert, fileFormat);
    ZYX_zox2::COperationCompletionWaiterWithResult waiter(task, SIGNAL(processed(bool)), nullptr);
    m_taskManager->addProcessEngineTask(task);
    processCommandNow();
    waiter.startWaiting();
    return waiter.isOperationSuccess();
}

void CProcessEngine::setCurrentDictionaryAsSaveDictionary()
{
    m_saveDictionary = m_currentDictionary;
    // Its turn, none included: a dictionary without one is of a picture not saved since its open.
    m_saveDictionary.SetValueForKey(Zyx::Keys::kOutputRotation, Zyx::Value(m_currentImageRotation));
    m_savedKeystoningPoints = m_normalisedKeystoningPoints;
}
