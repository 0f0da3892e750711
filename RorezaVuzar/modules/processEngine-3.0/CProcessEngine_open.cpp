// Opening an image.
#include "CEutils.h"
#include "CPETaskManager.h"
#include "CProcessEngine.h"
#include "HandBack.h"
#include "utilsDll/testHold.h"
#include "applicationInterface.h"
#include "cafModulesManager.h"
#include "cafOriginalExif.h"
#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxFramework/Image.h>
#include <ZyxFramework/Orientation.h>

#include <QEventLoop>
#include <QFutureWatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

namespace {

void logImageLoaded(const char* lead, const Zyx::Image* image)
{
    ZYX_LOG('D', QString::fromLatin1(lead) + QString::number(image->GetWidth()) + QStringLiteral(", ")
                     + QString::number(image->GetHeight()));
    ZYX_LOG('D', QStringLiteral("Pixel size: 0x") + QString::number(image->GetPixelFormat().GetPixelSize(), 16));
    ZYX_LOG('D', QStringLiteral("Pixel type: ") + QString::number(image->GetPixelFormat().GetPixelType()));
}

bool isPhotoLibraryMode()
{
    const auto* application = dynamic_cast<const IApplicationInterface*>(QCoreApplication::instance());
    if (!application)
        return false;
    try {
        return application->applicationMode() == IApplicationInterface::eLightroomMode;
    } catch (const char*) {
        // Before the start has fixed the launch mode (tests open images at once): not a photo library.
        return false;
    }
}

void checkChannelCount(const Zyx::Image* image)
{
    const unsigned channels = image->GetPixelFormat().GetBufferChannelCount();
    ZYX_ASSERT(channels == 1 || channels == 3);
}

} // namespace

void CProcessEngine::resetBeforeOpen()
{
    ZYX_TRACE();
    cancelFullImageLoad();
    m_taskManager->clear();
    m_processingTimer.stop();
    m_tileLedger.forgetAll();
    m_freshImage = false;
    m_firstTilePending = false;
    m_tasksDue = false;
    m_firstPreviewPending = false;
    CAFModulesManager::instance()->reset();
    m_openedImage.reset();
    if (m_histogramTargetExists && m_agent)
        m_agent->SetProfile(nullptr);
    // The agent holds the picture's pixels: a closed picture gives them back now, not at the next open.
    replaceAgent(nullptr);
    m_initialDictionary.RemoveAllValues();
    m_currentDictionary.RemoveAllValues();
    m_saveDictionary.RemoveAllValues();
    m_snapshotBackupDictionary.RemoveAllValues();
    m_snapshots.clear();
    m_normalisedKeystoningPoints.clear();
    m_savedKeystoningPoints.clear();
    m_currentImageRotation = 0;
    m_initialImageCameraOrientation = 0;
    setCachedProcessedSize(true, QSize(-1, -1));
    setCachedProcessedSize(false, QSize(-1, -1));
}

Zyx::Image* CProcessEngine::loadImageFile(const QString& path, Zyx::FileFormat format, bool* coarse,
                                          EFileProblem* problem)
{
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    options.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
    // The pixels' reduction to the first preview's scale is made while the window and the engine get
    // ready for the picture, not by the preview's render afterwards.
    options.SetValueForKey(Zyx::kImageLoadOptionPreviewReduction, Zyx::Value(true));
    // A mirrored EXIF orientation is a mirror and a turn: the engine turns the pixels, which come mirrored.
    options.SetValueForKey(Zyx::kImageLoadOptionMirrorAsEXIF, Zyx::Value(true));
    // A file whose first data show the whole picture (a progressive JPEG, a TIFF in strips of few rows)
    // opens from them; the rest of its pixels is decoded off the GUI thread after the open and replaces
    // them. Every other file is decoded whole here.
    const std::string nativePath = QFile::encodeName(path).toStdString();
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadCoarseImage(nativePath, format, options, &status, nullptr);
    *coarse = image != nullptr;
    if (!image && status.GetCode() == Zyx::kImageStatusUnsupported)
        image = Zyx::LoadFullImage(nativePath, format, options, &status, nullptr);
    *problem = EFileProblem::None;
    if (!image) {
        // A damaged, cut-off or foreign file: the window tells the user why, the log keeps the reader's words.
        *problem = openProblem(status);
        ZYX_LOG('D', QStringLiteral("Error: processing failed: %1")
                         .arg(status.GetCode() != 0 ? QString::fromStdString(status.GetMessage())
                                                    : QStringLiteral("Error not known to Zyx Framework")));
    } else if (image->GetWidth() < 32 || image->GetHeight() < 32) {
        Zyx::Object::Release(image);
        image = nullptr;
        *problem = EFileProblem::TooSmall;
        ZYX_LOG('D', QStringLiteral("Trying to open a file with the size less than 32 pixels"));
    }
    return image;
}

bool CProcessEngine::readFileAhead(const QString& path)
{
    ZYX_TRACE();
    if (m_imageReadAhead)
        Zyx::Object::Release(m_imageReadAhead);
    m_imageReadAhead = nullptr;
    m_pathReadAhead.clear();
    m_originalReadAhead.reset();
    // The file is read beside the GUI thread, which meanwhile paints and takes what other threads hand it:
    // a large or hostile file holds the open, not the window. The wait counts as one (see
    // CCompletionWaitScope): the window holds the user's input back and starts no other work of its own
    // while this loop runs (see its flow gate). The read runs on the pool and its result comes back
    // through the watcher.
    struct ReadResult {
        Zyx::Image* image = nullptr;
        bool coarse = false;
        EFileProblem problem = EFileProblem::None;
        std::shared_ptr<const OriginalExif> original;
    };
    QFutureWatcher<ReadResult> reading;
    QEventLoop loop;
    bool readEnded = false;
    QObject::connect(&reading, &QFutureWatcherBase::finished, &loop, [&loop, &readEnded] {
        readEnded = true;
        loop.quit();
    });
    if (!m_readPool) {
        m_readPool = new QThreadPool(this);
        m_readPool->setMaxThreadCount(1);
    }
    // A photo library hands over exported copies: the camera's own file beside one is looked for here
    // too, reading as many files as there are candidates.
    const bool photoLibrary = isPhotoLibraryMode();
    reading.setFuture(runOffGuiThread<ReadResult>(m_readPool, [path, photoLibrary] {
#ifdef ZYX_TEST_HOOKS
        holdWhileTestFileExists("ZOX2_TEST_HOLD_READ");
#endif
        ReadResult read;
        read.image = loadImageFile(path, Zyx::GetFileFormat(QFile::encodeName(path).toStdString()), &read.coarse, &read.problem);
        if (photoLibrary && read.image && needsOriginalExif(*read.image->GetExif()))
            read.original = std::make_shared<const OriginalExif>(readOriginalExif(path, *read.image->GetExif()));
        return read;
    }));
    // The watcher reports the end by an event, also for a read that has ended already.
    {
        const ZYX_zox2::CCompletionWaitScope waiting;
        ZYX_zox2::waitForWork(loop, [&readEnded] { return readEnded; });
    }
    const ReadResult read = takeResult(reading.future());
    Zyx::Image* image = read.image;
    const bool coarse = read.coarse;
    const EFileProblem problem = read.problem;
    m_lastFileProblem = problem;
    m_imageReadAhead = image;
    m_readAheadCoarse = coarse;
    m_pathReadAhead = m_imageReadAhead ? path : QString();
    m_originalReadAhead = read.original;
    return m_imageReadAhead != nullptr;
}

bool CProcessEngine::openFile(const QString& path)
{
    ZYX_TRACE();
    m_openClock.start();
    m_taskManager->clear();
    const std::string nativePath = QFile::encodeName(path).toStdString();
    const Zyx::FileFormat format = Zyx::GetFileFormat(nativePath);
    ZYX_LOG('D', QStringLiteral("Trying to open image with format: ") + QString::number(format));

    Zyx::Image* image = nullptr;
    bool coarse = false;
    std::shared_ptr<const OriginalExif> original;
    if (m_imageReadAhead && m_pathReadAhead == path) {
        image = m_imageReadAhead;
        coarse = m_readAheadCoarse;
        original = m_originalReadAhead;
        m_lastFileProblem = EFileProblem::None;
    } else {
        if (m_imageReadAhead)
            Zyx::Object::Release(m_imageReadAhead);
        image = loadImageFile(path, format, &coarse, &m_lastFileProblem);
    }
    m_imageReadAhead = nullptr;
    m_pathReadAhead.clear();
    m_originalReadAhead.reset();

    bool result = false;
    if (image) {
        // The picture before goes: its full decode is of no use any more.
        cancelFullImageLoad();
        m_openedImage.reset(new CZyxImageProxy(image, true, false, QString()));
        m_openedImage->fileName = path;
        m_openedImage->inputFormatName = fileFormatName(format);
        replaceAgent(image);
        checkChannelCount(image);
        m_initialImageCameraOrientation =
            int(image->GetExif()->GetValue(Zyx::Exif::kMetaDataOrientationKey).AsUnsignedInt());
        applyExifOrientation(image);
        // A photo library hands over exported copies: the calibration modules need the camera's own EXIF,
        // which the read ahead has looked for; a picture read here is looked for here.
        if (isPhotoLibraryMode() && needsOriginalExif(*m_openedImage->exif())) {
            if (!original)
                original = std::make_shared<const OriginalExif>(readOriginalExif(path, *m_openedImage->exif()));
            useOriginalExif(m_openedImage, *original);
        }
        logImageLoaded("Image loaded. Size: ", image);
        CAFModulesManager::instance()->onImageOpened(m_openedImage);
        m_freshImage = true;
        m_firstPreviewPending = true;
        m_firstTilePending = true;
        if (coarse)
            startFullImageLoad(nativePath, format);
        else
            m_openStage.openedFull();
        result = true;
    }
    emit fileOpenCompleated(result);
    return result;
}

Zyx::FileFormat CProcessEngine::generateFileFormat(QString filePath)
{
    static const QList<QPair<QString, Zyx::FileFormat>> endings = {
        {QStringLiteral(".tif"), 1},  {QStringLiteral(".tiff"), 1}, {QStringLiteral(".dng"), 3},
        {QStringLiteral(".cr2"), 5},  {QStringLiteral(".crw"), 6},  {QStringLiteral(".nef"), 7},
        {QStringLiteral(".mrw"), 8},  {QStringLiteral(".arw"), 9},  {QStringLiteral(".raf"), 10},
        {QStringLiteral(".pef"), 11}, {QStringLiteral(".orf"), 12}, {QStringLiteral(".rw2"), 13},
    };
    for (const auto& ending : endings) {
        if (filePath.endsWith(ending.first, Qt::CaseInsensitive))
            return ending.second;
    }
    return 0;
}

void CProcessEngine::applyExifOrientation(Zyx::Image* image)
{
    if (!image)
        return;
    const unsigned orientation = image->GetExif()->GetValue(Zyx::Exif::kMetaDataOrientationKey).AsUnsignedInt();
    ZYX_LOG('D', QStringLiteral("Image orientation: ") + QString::number(orientation));
    const int rotation = rotationForExifOrientation(orientation > 8 ? -1 : int(orientation));
    if (rotation != 0)
        rotateImageFromInitialState(RotationDirections::RotationDirectionsEnum(rotation));
}

bool CProcessEngine::openImage(ZyxImagePtr image)
{
    ZYX_TRACE();
    m_openClock.start();
    bool result = false;
    if (image && image->getImage() && image->width() >= 32 && image->height() >= 32) {
        // The caller resets the engine first; should it not, no running task may see image and agent change.
        m_taskManager->waitForRunningTask();
        m_openStage.openedFull();
        m_openedImage = image;
        logImageLoaded("Image opened. Resolution: ", image->getImage());
        replaceAgent(image->getImage());
        checkChannelCount(image->getImage());
        m_freshImage = true;
        m_firstPreviewPending = true;
        m_firstTilePending = true;
        result = true;
    }
    CAFModulesManager::instance()->onImageOpened(result ? image : ZyxImagePtr());
    emit fileOpenCompleated(result);
    return result;
}
