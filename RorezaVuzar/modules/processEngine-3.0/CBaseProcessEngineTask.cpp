/*
 * Takes one rendering request from captured parameters to delivered pixels or a written file.
 * captureInputs copies the inputs first; run then prepares a dictionary, checks the keystoning
 * points and calls processAndSend, which by default renders through processImage and passes the
 * pixels to sendResult. Subclasses supply the dictionary, target and pixel format, and can use
 * processToFile to write in bands instead. Target access is serialised by the engine's
 * m_imageProcessingMutex, which must be free again before a signal is handed to the GUI thread.
 */
#include "CBaseProcessEngineTask.h"
#include "HandBack.h"

#include "CEutils.h"
#include "CProcessEngine.h"
#include "CorrectedImageFile.h"
#include "displayColorProfile.h"
#include "utilsDll/testHold.h"
#include "utilsDll/logger.h"
#include "viewZoom.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <ZyxCorrectionEngine/Target.h>
#include <ZyxFramework/Geometry.h>
#include <ZyxFramework/PixelData.h>

#include <QMetaObject>

#include <algorithm>
#include <future>
#include <mutex>
#include <system_error>

const QString g_loResTaskId = QStringLiteral("LoResTaskId");
const QString g_hiResTaskId = QStringLiteral("HiResTaskId");
const QString g_loupeTaskId = QStringLiteral("LoupeTaskId");
const QString g_snapshotTaskId = QStringLiteral("SnapshotTaskId");
const QString g_saveTaskId = QStringLiteral("SaveTaskId");
const QString g_batchTaskId = QStringLiteral("BatchTaskId");
const QString g_printTaskId = QStringLiteral("PrintTaskId");
const QString g_rotationTaskId = QStringLiteral("RotationTaskId");

namespace {

// Rows of a band of a file written in bands: some megabytes for a wide picture. Each band's render ends
// with threads waiting for its last strips, so much shorter bands cost time.
constexpr unsigned kFileBandRows = 512;

bool isUsable(const PixelDataPtr& pixels)
{
    // The null test comes first, so an empty pointer from createPixels counts as unusable and is
    // not dereferenced.
    return pixels && pixels->GetStatus() == 0;
}

PixelDataPtr createPixels(Zyx::SampleType type, Zyx::SampleLayout layout, int width, int height)
{
    // A negative size would turn into a huge one in the unsigned casts below.
    if (width <= 0 || height <= 0)
        return PixelDataPtr();
    return PixelDataPtr(Zyx::PixelData::Create(type, layout, unsigned(width), unsigned(height)), Zyx::ObjectReleaser());
}

// The first rows of a band buffer, for a last band shorter than the others.
PixelDataPtr firstRows(const PixelDataPtr& buffer, unsigned rows)
{
    // The result is a view on the buffer's own memory with its row stride, so the buffer must
    // outlive it.
    void* plane = buffer->Buffer(0);
    return PixelDataPtr(Zyx::PixelData::CreateNoOwnership(&plane, 1, buffer->GetSampleType(),
                                                          buffer->GetSampleLayout(), buffer->GetWidth(), rows,
                                                          buffer->GetRowBytes()),
                        Zyx::ObjectReleaser());
}

} // namespace

bool taskPriorityLessThan(const CBaseProcessEngineTask* a, const CBaseProcessEngineTask* b)
{
    // Equal priorities compare false both ways, as an ordering predicate requires.
    return a->priority() < b->priority();
}

unsigned int hiResScaleLevelForCurrentZoom()
{
    // The zoom is a percentage: 20 gives 0.2 and level 2, 50 gives 0.5 and level 1, and 75 gives
    // exactly 0.75 and so level 0.
    const double zoom = currentViewZoom() / 100.0;
    if (zoom < 0.25)
        return 2;
    if (zoom < 0.75)
        return 1;
    return 0;
}

CBaseProcessEngineTask::CBaseProcessEngineTask(CProcessEngine& engine, unsigned int scale, const QRect& rect)
    : m_engine(engine)
    , m_scale(scale)
    , m_rect(rect)
{
    ZYX_TRACE();
    m_waiting.start();
    const QString profile = displayColorProfile();
    ZYX_LOG('D', profile);
    const Zyx::Value value(profile.toUtf8().toStdString());
    // Creating a task changes the engine: both dictionaries take the display profile of this
    // moment, so a copy made later by captureInputs carries it unless the subclass replaces it.
    m_engine.m_currentDictionary.SetValueForKey(Zyx::Keys::kOutputICCProfile, value);
    m_engine.m_initialDictionary.SetValueForKey(Zyx::Keys::kOutputICCProfile, value);
}

CBaseProcessEngineTask::~CBaseProcessEngineTask() = default;

bool CBaseProcessEngineTask::isSameTask(CBaseProcessEngineTask* other) const
{
    // Only the ids are compared, not scale or rectangle; null matches nothing.
    return other && other->taskId() == m_taskId;
}

QString CBaseProcessEngineTask::taskId() const
{
    return m_taskId;
}

void CBaseProcessEngineTask::captureInputs()
{
    // Parameters and points are copied in one go, so the worker sees a pair that belongs together
    // even if the user goes on editing.
    m_dictionary = getDictionary();
    m_keystoningPoints = m_engine.m_normalisedKeystoningPoints;
    m_inputsCaptured = true;
}

Zyx::Dictionary CBaseProcessEngineTask::preparedDictionary(QSize* outputSize) const
{
    // Works on the captured copies alone. The preparation locks the image-processing mutex, so the
    // caller must not hold it.
    return m_engine.prepareDictionaryWithPoints(m_dictionary, m_keystoningPoints, outputSize);
}

void CBaseProcessEngineTask::emitEngineSignal(const char* signal, QGenericArgument a0, QGenericArgument a1,
                                              QGenericArgument a2)
{
    // The lambda refers to the caller's arguments, which stay alive because runAndWait returns
    // only after the receivers have run. The direct connection keeps those receivers inside that
    // wait. A caller holding the image-processing mutex could deadlock with a receiver that needs
    // it.
    m_engine.m_handBack->runAndWait(
        [&] { QMetaObject::invokeMethod(&m_engine, signal, Qt::DirectConnection, a0, a1, a2); });
}

void CBaseProcessEngineTask::run()
{
    ZYX_TRACE();
    // Every task reaches the pool through the queue, which captured its inputs on the GUI thread.
    ZYX_ASSERT(m_inputsCaptured);
    if (!m_inputsCaptured)
        captureInputs();
    if (m_sendProcessingSignals)
        emitEngineSignal("processingStarted");

    // Filled in by the preparation; the validity check below needs the output size as well as the
    // dictionary.
    QSize size(-1, -1);
    const Zyx::Dictionary prepared = preparedDictionary(&size);
    ZYX_ASSERT(m_engine.m_openedImage);

    // Invalid points skip the rendering altogether and end in the same failure path as a render
    // that gave nothing.
    if (isKeystoningPointsConfigurationValid(prepared, size) && processAndSend()) {
        if (m_sendProcessingSignals)
            emitEngineSignal("processingFinished");
        return;
    }

    if (m_sendProcessingSignals) {
        // Posted first, so the GUI thread sees the error before the end of processing.
        if (m_reportErrors)
            QMetaObject::invokeMethod(&m_engine, "processingError", Qt::QueuedConnection, Q_ARG(int, 0));
        emitEngineSignal("processingFinished");
    }
    // Reached even when processing signals are switched off, so a subclass can answer its caller
    // here after any failure.
    onFailed();
}

bool CBaseProcessEngineTask::processAndSend()
{
    // These receive the full output size, which differs from the size of the pixels when the task
    // renders at a scale level above 0.
    int width = 0;
    int height = 0;
    const PixelDataPtr pixels = processImage(m_dictionary, &width, &height);
    if (!isUsable(pixels))
        return false;
    sendResult(pixels, QSize(width, height));
    return true;
}

PixelDataPtr CBaseProcessEngineTask::processImage(const Zyx::Dictionary& dictionary, int* width, int* height)
{
    // Prepared before the lock: the preparation takes the same (non-recursive) mutex.
    const Zyx::Dictionary taskDictionary =
        disableHistogram(m_engine.prepareDictionaryWithPoints(dictionary, m_keystoningPoints, nullptr));
    std::lock_guard<std::mutex> lock(m_engine.m_imageProcessingMutex);

    Zyx::Target* target = getTarget(taskDictionary);
    ZYX_ASSERT(target);
    if (!target)
        return PixelDataPtr();

    unsigned fullWidth = 0;
    unsigned fullHeight = 0;
    // Level 0 is asked for whatever m_scale is, because task rectangles and the size given to
    // sendResult refer to the full output.
    if (!target->ComputeScaledOutputSize(0, &fullWidth, &fullHeight))
        return PixelDataPtr();
    *width = int(fullWidth);
    *height = int(fullHeight);

    ZYX_LOG('D', QStringLiteral("Processing image using dictionary: ")
                     + QString::fromStdString(taskDictionary.StringRepr()));
    ZYX_LOG('D', QStringLiteral("Processing image with scale: %1").arg(m_scale));

    // Tests hold a render here, as a large picture on a loaded machine holds it.
#ifdef ZYX_TEST_HOOKS
    holdWhileTestFileExists("ZOX2_TEST_HOLD_RENDER");
#endif
    // Copies, since processWholeImage overwrites its size arguments with the scaled ones while the
    // caller must still get the full size.
    int w = *width;
    int h = *height;
    // A default QRect is invalid and stands for the whole picture.
    if (!m_rect.isValid())
        return processWholeImage(target, w, h);
    // An outdated tile is no error, so the error message is suppressed; run still ends the
    // processing and calls onFailed.
    if (isOutdated(QSize(*width, *height))) {
        m_reportErrors = false;
        return PixelDataPtr();
    }
    return processSubImage(target, w, h);
}

PixelDataPtr CBaseProcessEngineTask::processWholeImage(Zyx::Target* target, int& width, int& height)
{
    if (m_scale != 0) {
        unsigned w = 0;
        unsigned h = 0;
        const bool ok = target->ComputeScaledOutputSize(m_scale, &w, &h);
        ZYX_ASSERT(ok);
        // Pixels sized for another scale level would not fit what the engine writes.
        if (!ok)
            return PixelDataPtr();
        width = int(w);
        height = int(h);
    }
    PixelDataPtr pixels = createPixels(pixelType(), pixelLayout(), width, height);
    if (isUsable(pixels) && target->ComputeScaledOutputImage(pixels.get(), m_scale, nullptr))
        return pixels;
    return PixelDataPtr();
}

PixelDataPtr CBaseProcessEngineTask::processSubImage(Zyx::Target* target, int& width, int& height)
{
    // Cuts the request to the picture: in an output 1000 wide, a rectangle at x 900 with width 200
    // keeps 100 columns. One wholly outside becomes empty and yields no pixels.
    const QRect r = QRect(0, 0, width, height).intersected(m_rect);
    if (r.width() == 0 || r.height() == 0)
        return PixelDataPtr();
    PixelDataPtr pixels;
    if (m_scale != 0) {
        Zyx::Rect scaled;
        // The engine works out the scaled size, so the buffer matches its rounding. The render
        // call below still takes the unscaled rectangle.
        if (!target->ComputeScaledDownOutputRect(m_scale, Zyx::Rect(r.x(), r.y(), r.width(), r.height()), &scaled))
            return PixelDataPtr();
        pixels = createPixels(pixelType(), pixelLayout(), scaled.width, scaled.height);
    } else {
        pixels = createPixels(pixelType(), pixelLayout(), r.width(), r.height());
    }
    if (isUsable(pixels)
        && target->ComputeScaledOutputSubImage(pixels.get(), m_scale, r.x(), r.y(), r.width(), r.height(), nullptr))
        return pixels;
    return PixelDataPtr();
}

bool CBaseProcessEngineTask::processToFile(CCorrectedImageFile& file)
{
    // Prepared before the lock: the preparation takes the same (non-recursive) mutex.
    const Zyx::Dictionary taskDictionary =
        disableHistogram(m_engine.prepareDictionaryWithPoints(m_dictionary, m_keystoningPoints, nullptr));
    // A unique_lock, because the mutex is given up here and taken again for each band.
    std::unique_lock<std::mutex> lock(m_engine.m_imageProcessingMutex);
    Zyx::Target* target = getTarget(taskDictionary);
    ZYX_ASSERT(target);
    unsigned width = 0;
    unsigned height = 0;
    if (!target || !target->ComputeScaledOutputSize(0, &width, &height) || width == 0 || height == 0)
        return false;
    lock.unlock();
    ZYX_LOG('D', QStringLiteral("Writing image in bands using dictionary: ")
                     + QString::fromStdString(taskDictionary.StringRepr()));

    // With 1300 rows the bands have 512, 512 and 276 rows and use buffers 0, 1 and 0. A picture of
    // at most 512 rows needs no second buffer.
    const unsigned bandRows = std::min(height, kFileBandRows);
    // Two band buffers: the file takes one band on a thread of its own while the next one renders.
    const PixelDataPtr buffers[2] = {createPixels(pixelType(), pixelLayout(), int(width), int(bandRows)),
                                     height > bandRows ? createPixels(pixelType(), pixelLayout(), int(width),
                                                                      int(bandRows))
                                                       : PixelDataPtr()};
    if (!isUsable(buffers[0]) || !file.begin(width, height, buffers[0]->GetBitsPerSample()))
        return false;
    // Declared after the buffers and so destroyed before them: on an early return, the future from
    // std::async waits for a running write while the band memory still exists.
    std::future<bool> writing;
    // Waits for the file's work on the band before; false when that failed.
    const auto previousWritten = [&writing] { return !writing.valid() || writing.get(); };
    unsigned index = 0;
    for (unsigned y = 0; y < height; y += bandRows, index ^= 1u) {
        const unsigned rows = std::min(bandRows, height - y);
        const PixelDataPtr band = rows == bandRows ? buffers[index] : firstRows(buffers[index], rows);
        lock.lock();
        const bool rendered = isUsable(band)
            && target->ComputeScaledOutputSubImage(band.get(), 0, 0, int(y), int(width), int(rows), nullptr);
        lock.unlock();
        // Waiting comes first, even after a failed render. Once the earlier write is done its
        // buffer is free for the next band, and bands reach the file one at a time and in order.
        if (!previousWritten() || !rendered)
            return false;
        try {
            // std::async throws system_error when no thread can be started, which counts as a
            // failed write.
            writing = std::async(std::launch::async, [&file, band] { return file.write(*band); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    // The last band is still being written when the loop ends; finish may run only after it has
    // succeeded.
    return previousWritten() && file.finish();
}

void CBaseProcessEngineTask::sendTransformOutParams()
{
    ZYX_TRACE();
    const Zyx::Dictionary taskDictionary = disableHistogram(preparedDictionary(nullptr));
    {
        // The GUI thread may use the same target (point mapping) as soon as the image was delivered.
        std::lock_guard<std::mutex> lock(m_engine.m_imageProcessingMutex);
        Zyx::Target* target = getTarget(taskDictionary);
        ZYX_ASSERT(target);
        if (target) {
            Zyx::Dictionary params;
            target->CollectPreparedParameters(0, &params);
            m_engine.setLastTransformOutParams(params);
        }
    }
    // Emitted after the block has released the mutex, as receivers may take it themselves.
    emitEngineSignal("transformOutParamsChanged");
    emitEngineSignal("trasformOutParamsSignalWasSent");
}
