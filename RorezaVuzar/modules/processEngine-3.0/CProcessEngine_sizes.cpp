// Synchronous queries: the histogram of the initial or result image, and the full-resolution sizes
// of the corrected images.
#include "CProcessEngine.h"

#include "CEutils.h"
#include "histogramScale.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxCorrectionEngine/Target.h>
#include <ZyxFramework/ThreadGraph.h>

#include <mutex>

Zyx::Dictionary CProcessEngine::getHistogramData(bool forInitialImage)
{
    ZYX_TRACE();
    // Taken under the image-processing mutex: the agent and its targets are shared with the tasks.
    std::lock_guard<std::mutex> lock(m_imageProcessingMutex);
    Zyx::Dictionary output;
    if (forInitialImage && m_initialTarget)
        output = m_initialTarget->GetOutputParams(m_initialTargetScale, false);
    else if (m_resultTarget)
        output = m_resultTarget->GetOutputParams(m_resultTargetScale, false);
    if (output.GetValueForKey("HistogramData").AsDictionary().Count() > 0 || !m_openedImage || !m_agent)
        return output;

    const unsigned int scale = histogramScale(m_openedImage->width(), m_openedImage->height());
    Zyx::Dictionary parameters = forInitialImage ? m_initialDictionary : m_currentDictionary;
    parameters.SetValueForKey("HistogramActive", Zyx::Value(false));
    if (m_histogramTargetExists) {
        m_agent->UpdateParameters(g_histogramTargetName, parameters);
    } else {
        m_agent->AddTarget(g_histogramTargetName, 3, parameters, m_filter);
        m_histogramTargetExists = true;
    }
    Zyx::ThreadGraph graph;
    Zyx::Progress progress;
    m_agent->ScheduleProcess(g_histogramTargetName, scale, nullptr, std::string(), &graph, &progress);
    graph.Run(&progress, std::string());
    return m_agent->GetOutputParameters(g_histogramTargetName, scale);
}

QSize CProcessEngine::processedSize(const Zyx::Dictionary& dictionary)
{
    // Asked with the parameters the tasks render with (keystoning points included), so that the sizes
    // announced match the previews and the saved file. Prepared before the lock, which preparing takes.
    const Zyx::Dictionary parameters = disableHistogram(prepareDictionary(dictionary, nullptr));
    std::lock_guard<std::mutex> lock(m_queryMutex);
    // Without an image there is no agent to ask.
    if (!m_agent)
        return QSize(-1, -1);
    if (!m_sizeTarget)
        m_sizeTarget = m_agent->AddTarget(2, parameters, m_filter);
    else if (m_sizeTarget->GetParameters() != parameters)
        m_sizeTarget->SetParameters(parameters);
    ZYX_ASSERT(m_sizeTarget);
    if (!m_sizeTarget)
        return QSize(-1, -1);
    unsigned width = 0, height = 0;
    const bool ok = m_sizeTarget->ComputeScaledOutputSize(0, &width, &height);
    ZYX_ASSERT(ok);
    return ok ? QSize(int(width), int(height)) : QSize(-1, -1);
}

QSize CProcessEngine::getSizeOfProcessedInitialImage()
{
    return processedSize(m_initialDictionary);
}

QSize CProcessEngine::getSizeOfProcessedResultImage()
{
    return processedSize(m_currentDictionary);
}
