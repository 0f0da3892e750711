// The full pixels of an image opened from its coarse ones (a progressive JPEG's first scans, every eighth
// row of a striped TIFF): decoded on a thread of their own while the previews show the coarse picture,
// then put in place of it.
#include "CProcessEngine.h"
#include "HandBack.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxFramework/Image.h>
#include <ZyxFramework/ThreadGraph.h>

#include <QFutureWatcher>
#include <QThreadPool>

namespace {

// What the full decode hands back to the GUI thread.
struct SFullImageLoad
{
    std::shared_ptr<Zyx::Image> image;
    int statusCode = 0;
    QString message;
};

SFullImageLoad loadFullImage(const std::string& utf8Path, Zyx::FileFormat format,
                             const std::shared_ptr<Zyx::Progress>& progress)
{
    SFullImageLoad load;
    // A load cancelled while it waited behind the one before does not start.
    if (progress->IsCancelled())
        return load;
    // The metadata came with the coarse image; the full one takes it over.
    Zyx::ImageStatus status;
    load.image.reset(Zyx::LoadFullImage(utf8Path, format, Zyx::Dictionary(), &status, progress.get()),
                     [](Zyx::Image* image) { Zyx::Object::Release(image); });
    load.statusCode = status.GetCode();
    load.message = QString::fromStdString(status.GetMessage());
    return load;
}

} // namespace

void CProcessEngine::startFullImageLoad(const std::string& utf8Path, Zyx::FileFormat format)
{
    cancelFullImageLoad();
    // A pool of its own: the decode must not wait behind the engine's tasks on the global pool, nor hold them.
    if (!m_loadPool) {
        m_loadPool = new QThreadPool(this);
        m_loadPool->setMaxThreadCount(1);
    }
    auto progress = std::make_shared<Zyx::Progress>();
    m_fullImageLoad = progress;
    const quint64 load = ++m_fullImageLoadCount;
    // The destructor waits for the pool; a result that comes after a reset is told by its number.
    auto* decode = new QFutureWatcher<SFullImageLoad>(this);
    connect(decode, &QFutureWatcherBase::finished, this, [this, decode, load] {
        decode->deleteLater();
        const SFullImageLoad full = decode->result();
        adoptFullImage(load, full.image, full.statusCode, full.message);
    });
    decode->setFuture(runOffGuiThread<SFullImageLoad>(
        m_loadPool, [utf8Path, format, progress] { return loadFullImage(utf8Path, format, progress); }));
}

void CProcessEngine::cancelFullImageLoad()
{
    if (m_fullImageLoad)
        m_fullImageLoad->Cancel();
    m_fullImageLoad.reset();
    m_fullImageArrived = false;
    m_fullImage.reset();
}

void CProcessEngine::adoptFullImage(quint64 load, std::shared_ptr<Zyx::Image> full, int statusCode,
                                    const QString& message)
{
    if (load != m_fullImageLoadCount || !m_fullImageLoad || !m_openedImage)
        return;
    m_fullImageLoad.reset();
    // A running task works on the coarse image and its agent. Nothing waits for it here (this call comes
    // from the event queue, whose events a wait in it would not all see): the next turn of the task queue,
    // once no task runs, puts the pixels in place.
    m_fullImageArrived = true;
    m_fullImage = std::move(full);
    m_fullImageStatus = statusCode;
    m_fullImageMessage = message;
    processCommandNow();
}

bool CProcessEngine::putFullImageInPlace()
{
    m_fullImageArrived = false;
    const std::shared_ptr<Zyx::Image> full = std::move(m_fullImage);
    Zyx::Image* coarse = m_openedImage ? m_openedImage->getImage() : nullptr;
    if (!full || !coarse || full->GetWidth() != coarse->GetWidth() || full->GetHeight() != coarse->GetHeight()
        || !(full->GetPixelFormat() == coarse->GetPixelFormat())) {
        Zyx::ImageStatus status;
        status.Set(Zyx::ImageStatusCode(m_fullImageStatus), m_fullImageMessage.toStdString());
        const EFileProblem problem = full ? EFileProblem::Damaged : openProblem(status);
        ZYX_LOG('D', QStringLiteral("Error: processing failed: %1")
                         .arg(m_fullImageStatus != 0 ? m_fullImageMessage
                                                     : QStringLiteral("Error not known to Zyx Framework")));
        // No task may go on with pixels that are not the picture's: the picture is closed with every
        // waiting task.
        resetBeforeOpen();
        m_lastFileProblem = problem;
        emit fullImageLoadFailed();
        return false;
    }
    Zyx::CalibrationModule* profile = m_agent ? m_agent->GetProfile() : nullptr;
    Zyx::Object::Retain(profile);
    Zyx::Image* image = full.get();
    image->Retain();
    m_openedImage->replaceImage(image);
    replaceAgent(image);
    m_coarsePixels = false;
    if (profile && m_agent)
        m_agent->SetProfileWithImageInfo(profile, *m_openedImage->exif(), 1, Zyx::ImageOrientation::kNone);
    Zyx::Object::Release(profile);
    ZYX_LOG('I', QStringLiteral("Full image of the opened file: %1 ms after the open began").arg(m_openClock.elapsed()));
    // The previews are rendered again from the full pixels; the waiting tiles and outputs follow.
    queueBothPreviews();
    return true;
}
