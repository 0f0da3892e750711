// The full pixels of an image opened from its coarse ones (a progressive JPEG's first scans, every eighth
// row of a striped TIFF): decoded on a thread of their own while the previews show the coarse picture,
// then put in place of it.
#include "CPETaskManager.h"
#include "CProcessEngine.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/Agent.h>
#include <ZyxFramework/Image.h>
#include <ZyxFramework/ThreadGraph.h>

#include <QThreadPool>

void CProcessEngine::startFullImageLoad(const std::string& utf8Path, Zyx::FileFormat format)
{
    cancelFullImageLoad();
    if (!m_loadPool) {
        m_loadPool = new QThreadPool(this);
        m_loadPool->setMaxThreadCount(1);
    }
    auto progress = std::make_shared<Zyx::Progress>();
    m_fullImageLoad = progress;
    const quint64 load = ++m_fullImageLoadCount;
    CProcessEngine* engine = this;
    m_loadPool->start([engine, progress, load, utf8Path, format] {
        // A load cancelled while it waited behind the one before does not start.
        if (progress->IsCancelled())
            return;
        // The metadata came with the coarse image; the full one takes it over.
        Zyx::ImageStatus status;
        std::shared_ptr<Zyx::Image> full(Zyx::LoadFullImage(utf8Path, format, Zyx::Dictionary(), &status,
                                                            progress.get()),
                                         [](Zyx::Image* image) { Zyx::Object::Release(image); });
        const int code = status.GetCode();
        const QString message = QString::fromStdString(status.GetMessage());
        // The destructor waits for this thread, so the engine is there; the call is dropped with the engine
        // should it go first, and a result that reaches it after a reset is told by its number.
        if (!progress->IsCancelled())
            QMetaObject::invokeMethod(
                engine, [engine, load, full, code, message] { engine->adoptFullImage(load, full, code, message); },
                Qt::QueuedConnection);
    });
}

void CProcessEngine::cancelFullImageLoad()
{
    if (m_fullImageLoad)
        m_fullImageLoad->Cancel();
    m_fullImageLoad.reset();
}

void CProcessEngine::adoptFullImage(quint64 load, std::shared_ptr<Zyx::Image> full, int statusCode,
                                    const QString& message)
{
    if (load != m_fullImageLoadCount || !m_fullImageLoad || !m_openedImage)
        return;
    m_fullImageLoad.reset();
    Zyx::Image* coarse = m_openedImage->getImage();
    if (!full || !coarse || full->GetWidth() != coarse->GetWidth() || full->GetHeight() != coarse->GetHeight()
        || !(full->GetPixelFormat() == coarse->GetPixelFormat())) {
        Zyx::ImageStatus status;
        status.Set(Zyx::ImageStatusCode(statusCode), message.toStdString());
        const EFileProblem problem = full ? EFileProblem::Damaged : openProblem(status);
        ZYX_LOG('D', QStringLiteral("Error: processing failed: %1")
                         .arg(statusCode != 0 ? message : QStringLiteral("Error not known to Zyx Framework")));
        // No task may go on with pixels that are not the picture's: the picture is closed (the waiting
        // tasks keep waiting until the reset has dropped them).
        resetBeforeOpen();
        m_lastFileProblem = problem;
        emit fullImageLoadFailed();
        return;
    }
    // The running task works on the coarse image and its agent: they are replaced once it has ended. The
    // wait handles events, which may reset the engine or open another file: then the pixels are dropped.
    const ZyxImagePtr opened = m_openedImage;
    m_taskManager->waitForRunningTask();
    if (m_openedImage != opened || opened->getImage() != coarse)
        return;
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
    processCommandNow();
}
