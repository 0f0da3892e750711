// The full pixels of an image opened from its coarse ones (a progressive JPEG's first scans, every eighth
// row of a striped TIFF): decoded on a thread of their own while the previews show the coarse picture,
// then put in place of it.
#include "CProcessEngine.h"
#include "HandBack.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxFramework/Image.h>
#include <ZyxFramework/Orientation.h>
#include <ZyxFramework/ThreadGraph.h>

#include <QFutureWatcher>
#include <QThreadPool>

namespace {

// What the full decode hands back to the GUI thread.
COpenStage::Decoded loadFullImage(const std::string& utf8Path, Zyx::FileFormat format, bool mirrored,
                                  const std::shared_ptr<Zyx::Progress>& progress)
{
    COpenStage::Decoded decoded;
    // A load cancelled while it waited behind the one before does not start.
    if (progress->IsCancelled())
        return decoded;
    // The metadata came with the coarse image; the full one takes it over. The previews rendered again
    // from the full pixels start from their scale, made with the decode.
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionPreviewReduction, Zyx::Value(true));
    // As the coarse pixels were, by the EXIF orientation that came with them.
    options.SetValueForKey(Zyx::kImageLoadOptionMirror, Zyx::Value(mirrored));
    Zyx::ImageStatus status;
    decoded.image.reset(Zyx::LoadFullImage(utf8Path, format, options, &status, progress.get()),
                        [](Zyx::Image* image) { Zyx::Object::Release(image); });
    decoded.statusCode = status.GetCode();
    decoded.message = QString::fromStdString(status.GetMessage());
    return decoded;
}

} // namespace

void CProcessEngine::startFullImageLoad(const std::string& utf8Path, Zyx::FileFormat format)
{
    // The coarse pixels came mirrored where the orientation the open stored is a mirrored one.
    const bool mirrored = Zyx::ImageOrientation::IsMirrored(m_initialImageCameraOrientation);
    // A pool of its own: the decode must not wait behind the engine's tasks, nor hold them.
    if (!m_loadPool) {
        m_loadPool = new QThreadPool(this);
        m_loadPool->setMaxThreadCount(1);
    }
    quint64 load = 0;
    const std::shared_ptr<Zyx::Progress> progress = m_openStage.openedCoarse(&load);
    // The destructor waits for the pool; a result that comes after a reset or a cancel is told by its number.
    auto* decode = new QFutureWatcher<COpenStage::Decoded>(this);
    connect(decode, &QFutureWatcherBase::finished, this, [this, decode, load, progress] {
        decode->deleteLater();
        if (!progress->IsCancelled())
            adoptFullImage(load, takeResult(decode->future()));
    });
    decode->setFuture(runOffGuiThread<COpenStage::Decoded>(
        m_loadPool,
        [utf8Path, format, mirrored, progress] { return loadFullImage(utf8Path, format, mirrored, progress); }));
}

void CProcessEngine::cancelFullImageLoad()
{
    m_openStage.letGo();
}

void CProcessEngine::adoptFullImage(quint64 load, const COpenStage::Decoded& decoded)
{
    // A running task works on the coarse image and its agent. Nothing waits for it here (this call comes
    // from the event queue, whose events a wait in it would not all see): the next turn of the task queue,
    // once no task runs, puts the pixels in place.
    if (m_openedImage && m_openStage.arrived(load, decoded))
        processCommandNow();
}

#ifdef ZYX_TEST_HOOKS
void CProcessEngine::holdFullImage(bool held)
{
    m_openStage.setHeld(held);
    if (m_openStage.isFullImageDue())
        processCommandNow();
}
#endif

bool CProcessEngine::putFullImageInPlace()
{
    const COpenStage::Decoded decoded = m_openStage.takeDecoded();
    const std::shared_ptr<Zyx::Image>& full = decoded.image;
    Zyx::Image* coarse = m_openedImage ? m_openedImage->getImage() : nullptr;
    if (!full || !coarse || full->GetWidth() != coarse->GetWidth() || full->GetHeight() != coarse->GetHeight()
        || !(full->GetPixelFormat() == coarse->GetPixelFormat())) {
        Zyx::ImageStatus status;
        status.Set(Zyx::ImageStatusCode(decoded.statusCode), decoded.message.toStdString());
        const EFileProblem problem = full ? EFileProblem::Damaged : openProblem(status);
        ZYX_LOG('D', QStringLiteral("Error: processing failed: %1")
                         .arg(decoded.statusCode != 0 ? decoded.message
                                                     : QStringLiteral("Error not known to Zyx Framework")));
        // No task may go on with pixels that are not the picture's: the picture is closed with every
        // waiting task.
        resetBeforeOpen();
        m_openStage.failed();
        m_lastFileProblem = problem;
        emit fullImageLoadFailed();
        return false;
    }
    Zyx::Image* image = full.get();
    image->Retain();
    m_openedImage->replaceImage(image);
    carryAgentOver(image);
    m_openStage.fullInPlace();
    ZYX_LOG('I', QStringLiteral("Full image of the opened file: %1 ms after the open began").arg(m_openClock.elapsed()));
    // The previews are rendered again from the full pixels; the waiting tiles and outputs follow.
    queueBothPreviews();
    return true;
}
