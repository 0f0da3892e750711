// The main window's base: one local JPEG or TIFF file dropped on the standalone window opens it, once
// the drop has returned.
#include "baseMainWindow.h"

#include "CGlobalStrings.h"
#include "IProcessEngine.h"
#include "baseApplication.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/logger.h"
#include "utilsDll/sharedConstants.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

CFilteredURLs::CFilteredURLs(const QList<QUrl>& urls)
{
    auto* application = qobject_cast<CBaseApplication*>(QCoreApplication::instance());
    for (const QUrl& url : urls) {
        const QString path = QDir::toNativeSeparators(url.toLocalFile());
        if (application && !path.isEmpty() && application->isSupportedImageFileType(path))
            append(path);
    }
    if (!isEmpty()) {
        m_isImage = true;
        m_isChecked = true;
    }
}

bool CFilteredURLs::isImage() const
{
    ZYX_ASSERT(m_isChecked);
    return m_isImage;
}

namespace {

// The drag is offered one image file.
bool isOneImageFile(const QMimeData* data)
{
    if (data->urls().size() != 1)
        return false;
    const CFilteredURLs files(data->urls());
    return !files.isEmpty() && files.isImage();
}

} // namespace

void CBaseMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (isStandalone() && event->mimeData()->hasUrls() && isOneImageFile(event->mimeData()))
        event->acceptProposedAction();
}

void CBaseMainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (isStandalone() && event->mimeData()->hasUrls() && isOneImageFile(event->mimeData()))
        event->acceptProposedAction();
}

void CBaseMainWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void CBaseMainWindow::dropEvent(QDropEvent* event)
{
    ZYX_TRACE();
    if (!isStandalone() || !event->mimeData()->hasUrls())
        return;
    const CFilteredURLs files(event->mimeData()->urls());
    // The program the file came from waits for the drop's answer: the flow (the questions, the read) runs
    // after the drop has returned, through the flow gate as a command does.
    if (event->mimeData()->urls().size() != 1 || files.isEmpty()) {
        m_flowGate->post([this] {
            ZYX_zox2::CMessageBox::warning(this, g_appTitle, g_globalStrings->notSupportString(), QMessageBox::Ok,
                                           QMessageBox::NoButton);
        });
        return;
    }
    const QString path = files.first();
    event->acceptProposedAction();
    m_flowGate->post([this, path] { openDroppedFile(path); });
}

bool CBaseMainWindow::openDroppedFile(const QString& path)
{
    ZYX_TRACE();
    const CFlowScope flow(this, EDocumentActivity::Opening, "Drop");
    if (flow.isRefused())
        return false;
    // Refused before the questions and before the opened picture is let go, which it keeps.
    if (!acceptImageFile(path))
        return false;
    if (!finishOpenToolBeforeClosing())
        return false;
    IProcessEngine* engine = getProcessEngine();
    if (engine && engine->isPictureChanged()) {
        const int answer = askToSaveModifiedPicture();
        if (answer == QMessageBox::Cancel)
            return false;
        // Saved as a new file, as the Open and Close flows do: the opened file is never written over
        // unasked. A save that failed or was cancelled has said why; the corrections stay.
        if (answer == QMessageBox::Save && !saveOpenedFileAs(-1))
            return false;
    }
    return openFile(path, QString());
}
