/*
 * Renders finished output: snapshot thumbnails, saved files or pixels for an image editor, print
 * images and batch files. Tasks on the open picture build on COutputTargetTask, which takes the
 * engine's agent at capture, adds a target for the render and removes it on destruction; the batch
 * task loads its own source and has its own agent and filter. Files go through processToFile,
 * other results through processImage and sendResult. Save and batch tasks note that they have
 * answered, so that finishing, failing and being discarded lead to one reply.
 */
#include "COutputProcessEngineTasks.h"

#include "CEutils.h"
#include "CProcessEngine.h"
#include "CorrectedImageFile.h"
#include "HandBack.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <ZyxCorrectionEngine/Target.h>
#include <ZyxFramework/Orientation.h>

#include <QFile>
#include <QMetaObject>

#include <mutex>
#include <new>

namespace {

// Longest side of a snapshot thumbnail, in pixels.
const int kSnapshotSide = 500;

} // namespace

// ---- Output targets ----

COutputTargetTask::COutputTargetTask(CProcessEngine& engine, int correctionMode)
    : CBaseProcessEngineTask(engine, 0, QRect())
    , m_correctionMode(correctionMode)
{
}

COutputTargetTask::~COutputTargetTask()
{
    // A task dropped before it rendered has no target to take back.
    if (!m_target || !m_agent)
        return;
    // The agent is shared with the engine, so its targets change only under the mutex. The task
    // must therefore not be deleted by code that holds it.
    std::lock_guard<std::mutex> lock(m_engine.m_imageProcessingMutex);
    m_agent->RemoveTarget(m_target);
}

void COutputTargetTask::captureInputs()
{
    CBaseProcessEngineTask::captureInputs();
    // Remembered at hand-out, so the render and the destructor use the same agent even if the
    // engine has moved on to another.
    m_agent = m_engine.m_agent;
}

Zyx::Target* COutputTargetTask::getTarget(const Zyx::Dictionary& dictionary)
{
    if (!m_agent)
        return nullptr;
    // Replaces the target of an earlier call, so the task has at most one on the agent. The
    // rendering methods call this with the mutex held.
    if (m_target)
        m_agent->RemoveTarget(m_target);
    m_target = m_agent->AddTarget(m_correctionMode, dictionary, m_engine.m_filter);
    return m_target;
}

// ---- Snapshot ----

CSnapshotProcessEngineTask::CSnapshotProcessEngineTask(CProcessEngine& engine, const QString& snapshotName)
    : COutputTargetTask(engine, Zyx::kCorrectionModePreview)
    , m_snapshotName(snapshotName)
{
    // Snapshots render without start and finish signals, which also means that run posts no
    // processing error for them.
    m_sendProcessingSignals = false;
    m_taskId = g_snapshotTaskId;
    ZYX_ASSERT(engine.m_openedImage);
    if (engine.m_openedImage) {
        const int longest = int(qMax(engine.m_openedImage->width(), engine.m_openedImage->height()));
        ZYX_ASSERT(longest > 0);
        // Replaces the level 0 given to the base class, so that a thumbnail does not cost a
        // full-size render.
        m_scale = scaleForLongestSide(longest);
    }
}

unsigned int CSnapshotProcessEngineTask::scaleForLongestSide(int longestSide)
{
    if (longestSide <= 0)
        return 0;
    unsigned int n = 0;
    // Finds the first level that fits into 500, then goes back one if that is 2 or more pixels
    // short, so the thumbnail is shrunk rather than enlarged. 4000 gives 500 at level 3 and stays
    // there; 6000 gives 375 at level 4, so level 3 with 750 is used.
    while ((longestSide >> n) > kSnapshotSide)
        ++n;
    if (n > 0 && (longestSide >> n) <= kSnapshotSide - 2)
        --n;
    return n;
}

Zyx::Dictionary CSnapshotProcessEngineTask::getDictionary()
{
    // A snapshot without a name shows the picture with its initial parameters.
    if (m_snapshotName.isEmpty())
        return m_engine.m_initialDictionary;
    ZYX_ASSERT(m_engine.m_snapshots.contains(m_snapshotName));
    // An unknown name would yield a default-constructed dictionary here.
    return m_engine.m_snapshots.value(m_snapshotName);
}

void CSnapshotProcessEngineTask::sendResult(PixelDataPtr pixels, const QSize&)
{
    ZYX_TRACE();
    // copy() gives the image memory of its own, independent of the pixel buffer. Scaling keeps the
    // proportion, so 750 x 600 becomes 500 x 400.
    const QImage thumbnail = pixelDataToQImage(pixels).copy().scaled(QSize(kSnapshotSide, kSnapshotSide),
                                                                     Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ZYX_ASSERT(thumbnail.width() <= kSnapshotSide && thumbnail.height() <= kSnapshotSide);
    emitEngineSignal("imageForSnapshotCreated", Q_ARG(QString, m_snapshotName), Q_ARG(QImage, thumbnail));
}

// ---- Save ----

CSaveProcessEngineTask::CSaveProcessEngineTask(CProcessEngine& engine, const QString& filePath, int jpegQuality,
                                               bool tiffCompression, bool is8Bit, Zyx::FileFormat fileFormat)
    : COutputTargetTask(engine, Zyx::kCorrectionModeOutput)
    , m_saveToFile(true)
    , m_filePath(filePath)
    , m_is8Bit(is8Bit)
    , m_tiffCompression(tiffCompression)
    , m_jpegQuality(jpegQuality)
    , m_fileFormat(fileFormat)
{
    // Saving to a file and handing pixels back share this id, so in the queue they count as the
    // same kind of request.
    m_taskId = g_saveTaskId;
}

CSaveProcessEngineTask::CSaveProcessEngineTask(CProcessEngine& engine, bool is8Bit)
    : COutputTargetTask(engine, Zyx::kCorrectionModeOutput)
    , m_saveToFile(false)
    , m_is8Bit(is8Bit)
    , m_tiffCompression(false)
    , m_jpegQuality(0)
    , m_fileFormat(-1)
{
    m_taskId = g_saveTaskId;
}

Zyx::SampleType CSaveProcessEngineTask::pixelType() const
{
    // 8 bits apply to both destinations; only the 16-bit type differs between a file and pixels
    // handed to the host.
    if (m_is8Bit)
        return Zyx::kSampleTypeUInt8;
    return m_saveToFile ? Zyx::kSampleTypeUInt16 : Zyx::kSampleTypeHostUInt16;
}

void CSaveProcessEngineTask::captureInputs()
{
    COutputTargetTask::captureInputs();
    // Keeps hold of the picture open at hand-out, from which processAndSend builds the output file
    // later on the worker.
    m_image = m_engine.m_openedImage;
    // The unaltered parameters, kept apart from the task dictionary because getDictionary changes
    // the profile there. After a successful save they become the engine's record of what was
    // saved.
    m_savedParameters = m_engine.m_currentDictionary;
    m_savedPoints = m_engine.m_normalisedKeystoningPoints;
}

Zyx::Dictionary CSaveProcessEngineTask::getDictionary()
{
    Zyx::Dictionary dictionary = m_engine.m_currentDictionary;
    // Replaces the display profile that the base constructor put into the engine's dictionary; the
    // change stays in this copy.
    dictionary.SetValueForKey(Zyx::Keys::kOutputICCProfile, Zyx::Value("AsShot"));
    return dictionary;
}

bool CSaveProcessEngineTask::processAndSend()
{
    ZYX_TRACE();
    // Pixels for the host take the base route through processImage and come back through
    // sendResult.
    if (!m_saveToFile)
        return COutputTargetTask::processAndSend();
    // Returning false makes run call onFailed, which gives the answer.
    if (!m_image)
        return false;
    bool ok = false;
    {
        // The source's own EXIF data, not EXIF data borrowed from a companion file.
        CCorrectedImageFile file(m_image->getImage(), m_filePath, m_fileFormat, m_jpegQuality, m_tiffCompression, true);
        ok = processToFile(file);
        // Problem and metadata notes must be read while the file object still exists; it ends with
        // this block.
        m_problem = file.problem();
        m_unsaidMetadata = file.unsaidMetadata();
    }
    // The file is done with before the answer: a failed save's temporary copy is gone by the time the
    // window tells the user that the file was left as it was.
    answer(ok);
    // True even when writing failed: the answer has been given, and false would send run down its
    // failure path as well.
    return true;
}

void CSaveProcessEngineTask::sendResult(PixelDataPtr pixels, const QSize&)
{
    ZYX_TRACE();
    // The image-editor hand-back: the caller takes the pixels and does not read the flag.
    answer(false, pixels);
}

void CSaveProcessEngineTask::onFailed()
{
    answer(false);
}

void CSaveProcessEngineTask::onDiscarded()
{
    // The task never ran, but the caller still waits for a reply.
    answer(false);
}

void CSaveProcessEngineTask::answer(bool ok, const PixelDataPtr& hostPixels)
{
    // Several paths end here; only the first one counts, so receivers are not told twice.
    if (m_answered)
        return;
    m_answered = true;
    CProcessEngine& engine = m_engine;
    const bool toFile = m_saveToFile;
    const Zyx::Dictionary saved = m_savedParameters;
    const QVector<QPointF> points = m_savedPoints;
    const EFileProblem problem = ok ? EFileProblem::None : m_problem;
    const std::vector<std::string> unsaid = ok ? std::vector<std::string>() : m_unsaidMetadata;
    // The references to locals hold because runAndWait returns only when the lambda is done.
    // Engine members are written on the GUI thread, before the signal, so that receivers already
    // find the new values.
    engine.m_handBack->runAndWait([&engine, ok, toFile, &saved, &points, &hostPixels, problem, &unsaid] {
        if (toFile) {
            // A success stores None and an empty list, which clears what an earlier failed save
            // left.
            engine.m_lastFileProblem = problem;
            engine.m_lastSaveUnsaidMetadata = unsaid;
        }
        if (!toFile) {
            engine.m_hostResultPixels = hostPixels;
        } else if (ok) {
            // Only a successful file save moves the saved state; after a failure the engine keeps
            // the previous one.
            engine.m_saveDictionary = saved;
            // Its turn, none included: a dictionary without one is of a picture not saved since its open.
            engine.m_saveDictionary.SetValueForKey(Zyx::Keys::kOutputRotation,
                                                   saved.GetValueForKey(Zyx::Keys::kOutputRotation, Zyx::Value(0)));
            engine.m_savedKeystoningPoints = points;
        }
        emit engine.fileSaveCompleated(ok);
    });
    // Follows the engine's own signal, whose receivers have all run by now.
    emit processed(ok);
}

// ---- Print ----

CPrintProcessEngineTask::CPrintProcessEngineTask(CProcessEngine& engine, const QString& sizeUnit, int resolution,
                                                 double width, double height)
    : COutputTargetTask(engine, Zyx::kCorrectionModeOutput)
{
    m_taskId = g_printTaskId;
    // Built once in the constructor and merged at capture, so the print size is fixed by the
    // request while the corrections are those current at hand-out.
    m_outputParameters.SetValueForKey(Zyx::Keys::kCropActive, Zyx::Value(true));
    m_outputParameters.SetValueForKey(Zyx::Keys::kOutputWidth, Zyx::Value(width));
    m_outputParameters.SetValueForKey(Zyx::Keys::kOutputHeight, Zyx::Value(height));
    m_outputParameters.SetValueForKey(Zyx::Keys::kOutputSizeUnit, Zyx::Value(sizeUnit.toUtf8().toStdString()));
    m_outputParameters.SetValueForKey(Zyx::Keys::kOutputResolution, Zyx::Value(resolution));
    m_outputParameters.SetValueForKey(Zyx::Keys::kOutputResolutionUnit, Zyx::Value("dpi"));
    m_outputParameters.SetValueForKey(Zyx::Keys::kOutputInterpolation, Zyx::Value("Bicubic"));
}

Zyx::Dictionary CPrintProcessEngineTask::getDictionary()
{
    Zyx::Dictionary dictionary = m_engine.m_currentDictionary;
    // Merged into a copy, so the print size and resolution do not leak into the engine's current
    // parameters.
    dictionary.AddEntriesFromDictionary(m_outputParameters);
    return dictionary;
}

void CPrintProcessEngineTask::sendResult(PixelDataPtr pixels, const QSize&)
{
    ZYX_TRACE();
    QImage image;
    try {
        // The deep copy needs memory for the whole print image a second time. If that fails, an
        // empty image is sent, so the receiver still gets its signal.
        image = pixelDataToQImage(pixels).copy();
    } catch (const std::bad_alloc&) {
        image = QImage();
    }
    emitEngineSignal("printImageCreated", Q_ARG(QImage, image));
}

// ---- Batch ----

CBatchProcessEngineTask::CBatchProcessEngineTask(CProcessEngine& engine, const Zyx::Dictionary& dictionary,
                                                 const QString& sourcePath, const QString& outputPath,
                                                 int jpegQuality, bool tiffCompression, bool is8Bit,
                                                 Zyx::FileFormat fileFormat)
    : CBaseProcessEngineTask(engine, 0, QRect())
    , m_parameters(dictionary)
    , m_outputPath(outputPath)
    , m_jpegQuality(jpegQuality)
    , m_tiffCompression(tiffCompression)
    , m_is8Bit(is8Bit)
    , m_fileFormat(fileFormat)
{
    m_taskId = g_batchTaskId;
    // The framework takes a byte string, so the name is converted to the encoding the file system
    // uses.
    const std::string path = QFile::encodeName(sourcePath).toStdString();
    const Zyx::FileFormat format = Zyx::GetFileFormat(path);
    ZYX_LOG('D', QStringLiteral("Trying to open image with format: %1").arg(format));
    Zyx::ImageStatus status;
    // Mirrored as the engine's own picture is, whose turn applyExifOrientation gives.
    Zyx::Dictionary options = imageLoadOptions();
    options.SetValueForKey(Zyx::kImageLoadOptionMirrorAsEXIF, Zyx::Value(true));
    Zyx::Image* image = Zyx::LoadFullImage(path, format, options, &status);
    // Leaves source and agent empty; processAndSend then returns false and onFailed reports the
    // file as failed.
    if (!image) {
        ZYX_LOG('D', QStringLiteral("Error: processing failed: %1")
                         .arg(status.GetCode() ? QString::fromStdString(status.GetMessage())
                                               : QStringLiteral("Error not known to Zyx Framework")));
        return;
    }
    if (image->GetWidth() < 32 || image->GetHeight() < 32) {
        // Released by hand, because no proxy has taken the image over yet. This task too is left
        // without a source and reports failure when it runs.
        image->Release();
        ZYX_LOG('D', QStringLiteral("Trying to open a file with the size less than 32 pixels"));
        return;
    }
    m_source.reset(new CZyxImageProxy(image, true, false, QString()));
    m_agent.reset(new Zyx::Agent(image));
    engine.applyExifOrientation(image);
}

CBatchProcessEngineTask::~CBatchProcessEngineTask()
{
    // Targets go with the agent; the filter after them.
    m_agent.reset();
    Zyx::Object::Release(m_filter);
}

Zyx::SampleType CBatchProcessEngineTask::pixelType() const
{
    return m_is8Bit ? Zyx::kSampleTypeUInt8 : Zyx::kSampleTypeUInt16;
}

Zyx::Dictionary CBatchProcessEngineTask::getDictionary()
{
    // Starts from the parameters passed in, not from those of the picture open in the engine.
    Zyx::Dictionary dictionary = m_parameters;
    dictionary.SetValueForKey(Zyx::Keys::kOutputICCProfile, Zyx::Value("AsShot"));
    return dictionary;
}

Zyx::Target* CBatchProcessEngineTask::getTarget(const Zyx::Dictionary& dictionary)
{
    if (!m_agent)
        return nullptr;
    Zyx::Dictionary parameters = dictionary;
    parameters.SetValueForKey(Zyx::Keys::kKeystoningKeepOriginalSize, Zyx::Value(false));
    ZYX_LOG('D', QStringLiteral("Processing thumbnail using dictionary: ")
                     + QString::fromStdString(parameters.StringRepr()));
    // Created at the first call and kept for later ones; the destructor releases it after the
    // agent and its targets are gone.
    if (!m_filter)
        m_filter = new Zyx::Filter;
    return m_agent->AddTarget(Zyx::kCorrectionModeOutput, parameters, m_filter);
}

bool CBatchProcessEngineTask::processAndSend()
{
    // The constructor could not open the picture; false leads run to onFailed.
    if (!m_source)
        return false;
    bool ok = false;
    {
        CCorrectedImageFile file(m_source->getImage(), m_outputPath, m_fileFormat, m_jpegQuality, m_tiffCompression, false);
        ok = processToFile(file);
    }
    // As a save: the file is done with, its temporary copy gone on a failure, before the answer.
    m_answered = true;
    // Reports success and failure alike, so the method returns true and run does not go on to
    // onFailed.
    emitEngineSignal("fileBatchCompleated", Q_ARG(bool, ok));
    return true;
}

void CBatchProcessEngineTask::onFailed()
{
    if (m_answered)
        return;
    m_answered = true;
    emitEngineSignal("fileBatchCompleated", Q_ARG(bool, false));
}

void CBatchProcessEngineTask::onDiscarded()
{
    if (m_answered)
        return;
    m_answered = true;
    // Emitted directly, as the queue discards tasks on the GUI thread and no hand-back is needed.
    emit m_engine.fileBatchCompleated(false);
}
