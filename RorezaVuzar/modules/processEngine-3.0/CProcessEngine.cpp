#include "CProcessEngine.h"
#include "displayColorProfile.h"

#include "CPETaskManager.h"
#include "EnginePoolTask.h"
#include "HandBack.h"
#include "CPreviewProcessEngineTasks.h"
#include "performanceLogger.h"
#include "utilsDll/logger.h"

#include <ZyxFramework/Orientation.h>

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxCorrectionEngine/Engine.h>
#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <ZyxCorrectionEngine/Target.h>

#include <QThread>

#include <mutex>

const char* const g_histogramTargetName = "TestHisto";
const char* const g_initialImageCameraOrientationKey = "CProcessEngineInitialImageCameraOrientation";

namespace {

// The point layouts the keystoning tools start with: points equal to one of them are no keystoning.
QList<QVector<QPointF>> g_defaultKeystoningPointSets;
std::mutex g_defaultKeystoningPointSetsMutex;

void addDefaultKeystoningPointSets()
{
    std::lock_guard<std::mutex> lock(g_defaultKeystoningPointSetsMutex);
    if (!g_defaultKeystoningPointSets.isEmpty())
        return;
    g_defaultKeystoningPointSets = {
        {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}},
        {{0.75, 0.25}, {0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}},
        {{0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}, {0.25, 0.25}},
        {{0.25, 0.75}, {0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}},
        {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}},
        {{0.375, 0.75}, {0.625, 0.75}, {0.625, 0.25}, {0.375, 0.25}, {0.75, 0.375}, {0.75, 0.625}, {0.25, 0.375},
         {0.25, 0.625}},
        {{0.25, 0.375}, {0.25, 0.625}, {0.75, 0.625}, {0.75, 0.375}, {0.625, 0.75}, {0.375, 0.75}, {0.625, 0.25},
         {0.375, 0.25}},
    };
}

} // namespace

CProcessEngine::CProcessEngine()
    : QObject(nullptr)
    , m_filter(new Zyx::Filter)
{
    ZYX_TRACE();
    qRegisterMetaType<PixelDataPtr>("PixelDataPtr");
    qRegisterMetaType<ZyxImagePtr>("ZyxImagePtr");
    qRegisterMetaType<Zyx::Dictionary>("Zyx::Dictionary");
    qRegisterMetaType<RotationDirections::RotationDirectionsEnum>("RotationDirections::RotationDirectionsEnum");

    // A second engine in one process finds the sets already there.
    addDefaultKeystoningPointSets();
    m_handBack = new CHandBack(this);
    m_poolTask = new CEnginePoolTask(this);
    connect(m_poolTask, &CEnginePoolTask::ended, this, &CProcessEngine::onTaskEnded);
    m_taskManager = new CPETaskManager(*this, this);
    m_processingTimer.setSingleShot(true);
    m_processingTimer.setInterval(kProcessingPauseMs);
    // A coarse timer may fire up to 5 % early; the debounce promises 200 ms after the last request.
    m_processingTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_processingTimer, &QTimer::timeout, this, &CProcessEngine::doProcessImage);
    // Connected first, so the line is written as the preview reaches the views.
    connect(this, &CProcessEngine::loResResultImageProcessed, this, [this] {
        if (!m_firstPreviewPending)
            return;
        m_firstPreviewPending = false;
        ZYX_LOG('I', QStringLiteral("First preview of the opened image: %1 ms after the open began")
                         .arg(m_openClock.elapsed()));
    });
    // A scene lets its tile go when its image's size changes or when it is told to.
    connect(this, &CProcessEngine::initialImageSizeChanged, this, [this] { m_tileLedger.forget(true); });
    connect(this, &CProcessEngine::resultImageSizeChanged, this, [this] { m_tileLedger.forget(false); });
    connect(this, &CProcessEngine::removeInitialHiResRect, this, [this] { m_tileLedger.forget(true); });
    connect(this, &CProcessEngine::removeResultHiResRect, this, [this] { m_tileLedger.forget(false); });
    connect(this, &CProcessEngine::hiResInitialImageProcessed, this, [this] { m_firstTilePending = false; });
    connect(this, &CProcessEngine::hiResResultImageProcessed, this, [this] { m_firstTilePending = false; });
    // Learnt off the GUI thread; every picture on screen is rendered again for a new display profile: the
    // previews, then the tiles over them, which the views ask for again (a tile's inputs name the profile).
    if (CDisplayColorProfileWatcher* watcher = CDisplayColorProfileWatcher::instance())
        connect(watcher, &CDisplayColorProfileWatcher::profileChanged, this, [this] {
            if (!isPictureLoaded())
                return;
            queueBothPreviews();
            emit tilesOutdated();
        });

    const boost::shared_ptr<ZYX_zox2::CPerformanceLogger> performanceLogger = ZYX_zox2::CPerformanceLogger::instance();
    connect(this, SIGNAL(processingFinished()), performanceLogger.get(), SLOT(onProcessingFiniched()));
    connect(this, SIGNAL(processingStarted()), performanceLogger.get(), SLOT(onProcessingStarted()));
}

CProcessEngine::~CProcessEngine()
{
    ZYX_TRACE();
    m_processingTimer.stop();
    cancelFullImageLoad();
    if (m_loadPool)
        m_loadPool->waitForDone();
    // The queue waits for the running task, which still uses this engine, then drops the waiting ones.
    // It goes now, while every member it may touch is alive, not with the QObject children.
    m_taskManager->clear();
    delete m_taskManager;
    m_taskManager = nullptr;
    replaceAgent(nullptr);
    if (m_imageReadAhead)
        Zyx::Object::Release(m_imageReadAhead);
    m_openedImage.reset();
    Zyx::Object::Release(m_filter);
}

bool CProcessEngine::isPictureLoaded()
{
    return m_openedImage.get() != nullptr;
}

bool CProcessEngine::isProcessingActive()
{
    return m_poolTask->isRunning();
}

void CProcessEngine::waitForRunningTask()
{
    m_poolTask->waitForEnd();
}

QObject* CProcessEngine::getQObject()
{
    return this;
}

QString CProcessEngine::id()
{
    return QStringLiteral("ProcessEngine");
}

bool CProcessEngine::isDefaultKeystoningPoints(const QVector<QPointF>& points)
{
    std::lock_guard<std::mutex> lock(g_defaultKeystoningPointSetsMutex);
    for (const QVector<QPointF>& set : g_defaultKeystoningPointSets) {
        if (set.size() != points.size())
            continue;
        bool equal = true;
        for (int i = 0; i < set.size() && equal; ++i)
            equal = qAbs(set.at(i).x() - points.at(i).x()) <= 1e-12 && qAbs(set.at(i).y() - points.at(i).y()) <= 1e-12;
        if (equal)
            return true;
    }
    return false;
}

int CProcessEngine::rotationForExifOrientation(int orientation)
{
    // The turn alone: the pixels of a mirrored orientation come mirrored from their load.
    if (orientation < 0 || orientation > 8) {
        ZYX_ASSERT(false);
        return 0;
    }
    return Zyx::ImageOrientation::QuarterTurns(orientation);
}

void CProcessEngine::updateOutputRotationEntries()
{
    auto update = [this](Zyx::Dictionary& dictionary) {
        if (m_currentImageRotation != 0)
            dictionary.SetValueForKey(Zyx::Keys::kOutputRotation, Zyx::Value(m_currentImageRotation));
        else
            dictionary.RemoveValueForKey(Zyx::Keys::kOutputRotation);
    };
    update(m_initialDictionary);
    update(m_currentDictionary);
    for (auto it = m_snapshots.begin(); it != m_snapshots.end(); ++it)
        update(it.value());
}

void CProcessEngine::queueLoResTask(bool isInitial, bool urgent)
{
    // Without a picture there is nothing to preview, and a task queued now would wait for ever: whoever
    // waits for the engine's idle (a close, then the next open) would wait with it. An open queues the
    // picture's own previews.
    if (!isPictureLoaded())
        return;
    ++m_tileStamp[isInitial ? 1 : 0];
    urgent = urgent || (!isInitial && m_firstPreviewPending);
    m_taskManager->addProcessEngineTask(new CLoResProcessEngineTask(*this, isInitial, urgent));
}

Zyx::Target* CProcessEngine::previewTarget(bool isInitial, unsigned int scale, const Zyx::Dictionary& dictionary)
{
    m_initialTargetScale = scale;
    if (!isInitial)
        m_resultTargetScale = scale;
    return reusedTarget(isInitial ? m_initialTarget : m_resultTarget, dictionary);
}

Zyx::Target* CProcessEngine::loupeTarget(const Zyx::Dictionary& dictionary)
{
    return reusedTarget(m_loupeTarget, dictionary);
}

Zyx::Target* CProcessEngine::reusedTarget(Zyx::Target*& slot, const Zyx::Dictionary& dictionary)
{
    if (!slot) {
        if (m_agent)
            slot = m_agent->AddTarget(Zyx::kCorrectionModePreview, dictionary, m_filter);
    } else if (!(slot->GetParameters() == dictionary)) {
        slot->SetParameters(dictionary);
    }
    return slot;
}

void CProcessEngine::forgetTargets()
{
    ++m_tileStamp[0];
    ++m_tileStamp[1];
    for (Zyx::Target** slot : {&m_initialTarget, &m_resultTarget, &m_projectionTarget, &m_sizeTarget, &m_loupeTarget,
                               &m_initialMappingTarget, &m_resultMappingTarget}) {
        if (*slot && m_agent)
            m_agent->RemoveTarget(*slot);
        *slot = nullptr;
    }
    if (m_histogramTargetExists && m_agent)
        m_agent->RemoveTarget(g_histogramTargetName);
    m_histogramTargetExists = false;
}

void CProcessEngine::replaceAgent(Zyx::Image* image)
{
    forgetTargets();
    m_agent.reset(image ? new Zyx::Agent(image) : nullptr);
}

void CProcessEngine::carryAgentOver(Zyx::Image* image)
{
    Zyx::CalibrationModule* profile = m_agent ? m_agent->GetProfile() : nullptr;
    Zyx::Object::Retain(profile);
    replaceAgent(image);
    if (profile && m_agent)
        m_agent->SetProfileWithImageInfo(profile, *m_openedImage->exif(), 1, Zyx::ImageOrientation::kNone);
    Zyx::Object::Release(profile);
}

int CProcessEngine::agentTargetCount() const
{
    return m_agent ? int(m_agent->GetTargetCount()) : 0;
}

QSize CProcessEngine::cachedProcessedSize(bool isInitial) const
{
    std::lock_guard<std::mutex> lock(m_taskResultMutex);
    return isInitial ? m_cachedProcessedInitialSize : m_cachedProcessedResultSize;
}

void CProcessEngine::setCachedProcessedSize(bool isInitial, const QSize& size)
{
    std::lock_guard<std::mutex> lock(m_taskResultMutex);
    (isInitial ? m_cachedProcessedInitialSize : m_cachedProcessedResultSize) = size;
}

bool CProcessEngine::exchangeCachedProcessedSize(bool isInitial, const QSize& size)
{
    std::lock_guard<std::mutex> lock(m_taskResultMutex);
    QSize& cached = isInitial ? m_cachedProcessedInitialSize : m_cachedProcessedResultSize;
    if (cached == size)
        return false;
    cached = size;
    return true;
}

void CProcessEngine::setLastTransformOutParams(const Zyx::Dictionary& params)
{
    std::lock_guard<std::mutex> lock(m_taskResultMutex);
    m_lastTransformOutParams = params;
}

Zyx::Dictionary CProcessEngine::getLastTransformInParams() const
{
    return m_currentDictionary;
}

Zyx::Dictionary CProcessEngine::getLastTransformOutParams() const
{
    std::lock_guard<std::mutex> lock(m_taskResultMutex);
    return m_lastTransformOutParams;
}

QSize CProcessEngine::getCashedSizeOfProcessedInitialImage()
{
    return cachedProcessedSize(true);
}

QSize CProcessEngine::getCashedSizeOfProcessedResultImage()
{
    return cachedProcessedSize(false);
}

QSize CProcessEngine::getOriginalImageSize()
{
    if (!m_openedImage)
        return QSize(-1, -1);
    return QSize(int(m_openedImage->width()), int(m_openedImage->height()));
}

int CProcessEngine::getCurrentImageRotation()
{
    return m_currentImageRotation;
}

void CProcessEngine::lockImageProcessing()
{
    ZYX_LOG('W', QStringLiteral("processEngine.lockImageProcessing() refused: the engine's lock is held only by "
                                "the program's own work, for one step"));
}

void CProcessEngine::unLockImageProcessing()
{
    ZYX_LOG('W', QStringLiteral("processEngine.unLockImageProcessing() refused: the engine's lock is held only by "
                                "the program's own work, for one step"));
}

bool CProcessEngine::holdImageProcessing()
{
    if (m_imageProcessingHolder.load() == std::this_thread::get_id()) {
        ZYX_ASSERT(!"a hold of the engine's lock inside another on the same thread");
        ZYX_LOG('E', QStringLiteral("A hold of the engine's lock inside another on the same thread took nothing"));
        return false;
    }
    if (QThread::currentThread() != thread()) {
        m_imageProcessingMutex.lock();
    } else if (!m_imageProcessingMutex.try_lock()) {
        // Whoever holds the lock on the GUI thread waits for the render rather than stopping the window. A
        // render hands its results back without the lock, so inside a hand-back the lock is free and taken
        // at once; once the wait is over no task runs, and nothing starts one before the lock is taken.
        waitForRunningTask();
        m_imageProcessingMutex.lock();
    }
    m_imageProcessingHolder.store(std::this_thread::get_id());
    return true;
}

void CProcessEngine::releaseImageProcessing()
{
    m_imageProcessingHolder.store(std::thread::id());
    m_imageProcessingMutex.unlock();
}
