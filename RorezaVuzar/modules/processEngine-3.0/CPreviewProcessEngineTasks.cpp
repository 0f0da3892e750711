/*
 * Turns the engine's initial and current dictionaries into preview pixels: whole pictures at a low
 * scale, one view's tile, both pictures after a turn, or a loupe rectangle. The rendering tasks
 * pick a dictionary, get from the engine a target that is reused between renders, and hand pixels
 * back through engine signals. Low-resolution renders and tiles share the cached output size of
 * their side, and a delivered tile is noted in the ledger. Inputs must be captured on the GUI
 * thread before a run, because the engine's state keeps changing there.
 */
#include "CPreviewProcessEngineTasks.h"

#include "CProcessEngine.h"
#include "HandBack.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxCorrectionEngine/Target.h>
#include <ZyxFramework/Image.h>

#include <QMetaObject>

namespace {

// The digit keeps the initial and result tasks of one kind apart in the queue, which holds one
// task per id.
QString sideDigit(bool isInitial)
{
    return isInitial ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// ---- Low resolution ----

CLoResProcessEngineTask::CLoResProcessEngineTask(CProcessEngine& engine, bool isInitial, bool urgent)
    : CBaseProcessEngineTask(engine, 0, QRect())
    , m_isInitial(isInitial)
    , m_priorityOffset(isInitial ? 1 : 0)
    , m_urgent(urgent)
{
    m_reportErrors = true;
    m_taskId = g_loResTaskId + sideDigit(isInitial);
}

int CLoResProcessEngineTask::priority() const
{
    // The smaller number goes first: 400 and 401 when urgent, ahead of tiles at 500, otherwise 600
    // and 601 behind them. The offset puts the result before the initial image.
    return (m_urgent ? 400 : 600) + m_priorityOffset;
}

Zyx::Dictionary CLoResProcessEngineTask::getDictionary()
{
    const ZyxImagePtr image = m_engine.m_openedImage;
    // Set as a side effect here because getTarget needs it later; without an opened image the
    // level is 0.
    m_scale = image ? unsigned(Zyx::LowScaleForImage(image->getImage())) : 0;
    return m_isInitial ? m_engine.m_initialDictionary : m_engine.m_currentDictionary;
}

Zyx::Target* CLoResProcessEngineTask::getTarget(const Zyx::Dictionary& dictionary)
{
    return m_engine.previewTarget(m_isInitial, m_scale, dictionary);
}

void CLoResProcessEngineTask::sendResult(PixelDataPtr pixels, const QSize& size)
{
    ZYX_TRACE();
    if (m_isInitial) {
        // True only when the size differs from the cached one, so the views hear of a size once,
        // ahead of the pixels that have it.
        if (m_engine.exchangeCachedProcessedSize(true, size))
            emitEngineSignal("initialImageSizeChanged", Q_ARG(QSize, size));
        emitEngineSignal("loResInitialImageProcessed", Q_ARG(PixelDataPtr, pixels), Q_ARG(QSize, size));
    } else {
        if (m_engine.exchangeCachedProcessedSize(false, size))
            emitEngineSignal("resultImageSizeChanged", Q_ARG(QSize, size));
        emitEngineSignal("loResResultImageProcessed", Q_ARG(PixelDataPtr, pixels), Q_ARG(QSize, size));
        sendTransformOutParams();
    }
    // CRotationProcessEngineTask reads this flag after run to learn whether its preview was
    // delivered.
    m_succeeded = true;
    emit processed(true);
}

void CLoResProcessEngineTask::onFailed()
{
    m_succeeded = false;
    emit processed(false);
}

// ---- High resolution ----

CHiResProcessEngineTask::CHiResProcessEngineTask(CProcessEngine& engine, bool isInitial, const QRect& rect,
                                                 const QString& viewId, bool last)
    : CBaseProcessEngineTask(engine, hiResScaleLevelForCurrentZoom(), rect)
    , m_isInitial(isInitial)
    , m_viewId(viewId)
{
    Q_UNUSED(last);
    // Rectangle and scale are not part of the id, so a view that scrolls replaces its waiting tile
    // instead of queueing another.
    m_taskId = g_hiResTaskId + viewId + sideDigit(isInitial);
}

Zyx::Dictionary CHiResProcessEngineTask::getDictionary()
{
    return m_isInitial ? m_engine.m_initialDictionary : m_engine.m_currentDictionary;
}

STileInputs CHiResProcessEngineTask::currentInputs() const
{
    STileInputs inputs;
    inputs.viewId = m_viewId;
    inputs.rect = m_rect;
    inputs.scale = m_scale;
    inputs.dictionary = m_isInitial ? m_engine.m_initialDictionary : m_engine.m_currentDictionary;
    inputs.keystoningPoints = m_engine.m_normalisedKeystoningPoints;
    inputs.pictureStamp = m_engine.tileStamp(m_isInitial);
    return inputs;
}

void CHiResProcessEngineTask::captureInputs()
{
    CBaseProcessEngineTask::captureInputs();
    // Kept for the ledger: by the time the tile is delivered the engine may have moved on, and
    // currentInputs would then describe a picture the tile does not show.
    m_inputs = currentInputs();
}

Zyx::Target* CHiResProcessEngineTask::getTarget(const Zyx::Dictionary& dictionary)
{
    return m_engine.previewTarget(m_isInitial, m_scale, dictionary);
}

bool CHiResProcessEngineTask::isOutdated(const QSize& size)
{
    return size != m_engine.cachedProcessedSize(m_isInitial);
}

void CHiResProcessEngineTask::sendResult(PixelDataPtr pixels, const QSize& size)
{
    ZYX_TRACE();
    QSize sentSize = size;
    // The tile is cut at the output's edge: a 200 x 200 rectangle at (900, 700) in a 1000 x 800
    // output gives 100 x 100. A null rectangle stands for the whole output.
    if (!m_rect.isNull())
        sentSize = QRect(QPoint(0, 0), size).intersected(m_rect).size();
    const QRect rect = m_rect;
    // This signal makes the engine forget the side's ledger entry, so it has to precede the
    // delivered call below.
    if (m_engine.exchangeCachedProcessedSize(m_isInitial, size))
        emitEngineSignal(m_isInitial ? "initialImageSizeChanged" : "resultImageSizeChanged", Q_ARG(QSize, size));
    // The scene holds the tile once its signal has been handled: from then on a request for the same is
    // answered by what is on screen.
    m_engine.m_handBack->runAndWait([&] {
        QMetaObject::invokeMethod(&m_engine, m_isInitial ? "hiResInitialImageProcessed" : "hiResResultImageProcessed",
                                  Qt::DirectConnection, Q_ARG(PixelDataPtr, pixels), Q_ARG(QRect, rect),
                                  Q_ARG(QSize, sentSize));
        m_engine.m_tileLedger.delivered(m_isInitial, m_inputs);
    });
}

// ---- Rotation ----

CRotationProcessEngineTask::CRotationProcessEngineTask(CProcessEngine& engine,
                                                       RotationDirections::RotationDirectionsEnum relative,
                                                       RotationDirections::RotationDirectionsEnum absolute)
    : CBaseProcessEngineTask(engine, 0, QRect())
    , m_relative(relative)
    , m_absolute(absolute)
    , m_initialTask(engine, true, false)
    , m_resultTask(engine, false, false)
{
    m_taskId = g_rotationTaskId;
}

void CRotationProcessEngineTask::captureInputs()
{
    CBaseProcessEngineTask::captureInputs();
    // The two inner tasks never enter the queue, so their inputs are captured only here.
    m_initialTask.captureInputs();
    m_resultTask.captureInputs();
}

QStringList CRotationProcessEngineTask::supersededTaskIds() const
{
    // Must match the ids CLoResProcessEngineTask builds, or the queue would keep previews that
    // this task renders anyway.
    return {g_loResTaskId + sideDigit(false), g_loResTaskId + sideDigit(true)};
}

void CRotationProcessEngineTask::run()
{
    ZYX_TRACE();
    // The result first: it is the picture the user looks at.
    m_resultTask.run();
    // Runs even when the result failed; the signal below reports true only if both succeeded.
    m_initialTask.run();
    // Posted to the engine rather than sent through this task, which the pool deletes when run returns.
    const bool ok = m_initialTask.succeeded() && m_resultTask.succeeded();
    QMetaObject::invokeMethod(&m_engine, "rotationCompleated", Qt::QueuedConnection, Q_ARG(bool, ok));
}

// ---- Loupe ----

CLoupeProcessEngineTask::CLoupeProcessEngineTask(CProcessEngine& engine, bool isInitial, const QRect& rect)
    : CBaseProcessEngineTask(engine, 0, rect)
    , m_isInitial(isInitial)
{
    m_sendProcessingSignals = false;
    // No side digit: a new loupe request replaces the waiting one, whichever image that was for.
    m_taskId = g_loupeTaskId;
}

Zyx::Dictionary CLoupeProcessEngineTask::getDictionary()
{
    return m_isInitial ? m_engine.m_initialDictionary : m_engine.m_currentDictionary;
}

Zyx::Target* CLoupeProcessEngineTask::getTarget(const Zyx::Dictionary& dictionary)
{
    // Both images share one loupe target, whose parameters are rewritten when the dictionary
    // differs.
    return m_engine.loupeTarget(dictionary);
}

bool CLoupeProcessEngineTask::isOutdated(const QSize& size)
{
    // The loupe asks for a place within the output it shows. A rectangle reaching past the output computed
    // now was asked of an earlier one (another picture, a crop since): its pixels, cut at the edge, would
    // neither fill the rectangle nor show the place the loupe looks at. Its next request follows the change.
    return !QRect(QPoint(0, 0), size).contains(m_rect);
}

void CLoupeProcessEngineTask::sendResult(PixelDataPtr pixels, const QSize& size)
{
    ZYX_TRACE();
    Q_UNUSED(size);
    const QRect rect = m_rect;
    emitEngineSignal(m_isInitial ? "loupeInitialImageProcessed" : "loupeResultImageProcessed",
                     Q_ARG(PixelDataPtr, pixels), Q_ARG(QRect, rect));
}
