#include "baseMainWindow.h"

#include "CGlobalStrings.h"
#include "IProcessEngine.h"
#include "baseApplication.h"

#include "baseDialogs/NativeDialogs.h"
#include "baseDialogs/messageBox.h"
#include "utilsDll/logger.h"
#include "utilsDll/nativeWindow.h"
#include "utilsDll/sharedConstants.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>

CFilteredURLs::CFilteredURLs(const QList<QUrl>& urls)
{
    auto* application = qobject_cast<CBaseApplication*>(QCoreApplication::instance());
    for (const QUrl& url : urls) {
        const QString path = QDir::toNativeSeparators(url.toLocalFile());
        if (application && application->isSupportedImageFileType(path))
            append(path);
    }
    m_isImage = m_isChecked = !isEmpty();
}

bool CFilteredURLs::isImage() const
{
    return m_isImage;
}

CBaseMainWindow::CBaseMainWindow(CBaseApplication* application, QWidget* parent)
    : IMainWindowInterface(parent)
    , m_application(application)
{
    ZYX_TRACE();
    m_controlsTimer.setInterval(500);
    m_controlsTimer.setSingleShot(true);
    connect(&m_controlsTimer, &QTimer::timeout, this, &CBaseMainWindow::onControlsEnabledTimer);
}

CBaseMainWindow::~CBaseMainWindow() = default;

bool CBaseMainWindow::openFile(const QString& path, const QString& targetPath)
{
    ZYX_TRACE();
    doResetBeforeOpen();
    if (!doOpenFile(path))
        return false;
    m_openedFilePath = path;
    m_targetFilePath = targetPath;
    ZYX_LOG('D', QStringLiteral("Opened image file size: %1").arg(QFileInfo(path).size()));
    changeCaption(g_appTitle + QStringLiteral(" - ") + QFileInfo(path).fileName());
    setupControlsState(true);
    return true;
}

bool CBaseMainWindow::openImage(ZyxImagePtr image, const CWindowState& state)
{
    ZYX_TRACE();
    doResetBeforeOpen();
    if (!doOpenImage(image, state))
        return false;
    changeCaption(g_appTitle);
    setupControlsState(true);
    return true;
}

bool CBaseMainWindow::openFilesInBatchMode(const QStringList& files)
{
    ZYX_TRACE();
    return doOpenFilesInBatchMode(files);
}

void CBaseMainWindow::setControlsEnabled(bool force, bool enable)
{
    m_controlsForce = m_controlsForce || force;
    m_controlsCounter += enable ? 1 : -1;
    if (m_controlsCounter < 0) {
        doSetControlsEnabled(m_controlsForce, false);
        return;
    }
    m_controlsTimer.start();
}

void CBaseMainWindow::onControlsEnabledTimer()
{
    doSetControlsEnabled(m_controlsForce, m_controlsCounter >= 0);
    m_controlsForce = false;
}

CWindowState CBaseMainWindow::getWindowState() const
{
    return doGetWindowState();
}

void CBaseMainWindow::enableCloseButton(bool enable)
{
    MacOSSetClosingWindowEnabled(long(winId()), enable);
}

bool CBaseMainWindow::saveOldAndOpenNewFile(QString path)
{
    ZYX_TRACE();
    if (isPictureChanged()) {
        const int answer = saveImageBeforeClosing();
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Save && !saveOpenedFile())
            return false;
    }
    if (path.isEmpty()) {
        path = ZYX_zox2::CNativeDialogs::getInstance()->getOpenFileName(
            this, tr("Open File"), m_lastUsedPictureDir, g_globalStrings->openFileFilter());
        if (path.isEmpty())
            return false;
        m_lastUsedPictureDir = QFileInfo(path).absolutePath();
    }
    return openFile(path, QString());
}

bool CBaseMainWindow::saveOldAndOpenNewFile()
{
    return saveOldAndOpenNewFile(QString());
}

bool CBaseMainWindow::saveOpenedFile()
{
    ZYX_TRACE();
    const QString path = m_targetFilePath.isEmpty() ? m_openedFilePath : m_targetFilePath;
    if (path.isEmpty() || !doSaveFile(path, -1))
        return false;
    setPictureChanged(false);
    return true;
}

void CBaseMainWindow::saveOpenedFileAsSlot()
{
    saveOpenedFileAs(-1);
}

bool CBaseMainWindow::saveOpenedFileAs(int format)
{
    ZYX_TRACE();
    const QString path = ZYX_zox2::CNativeDialogs::getInstance()->getSaveFileName(
        this, tr("Save File As"), m_openedFilePath, g_globalStrings->saveFileFilter());
    if (path.isEmpty() || !doSaveFile(path, format))
        return false;
    setPictureChanged(false);
    return true;
}

bool CBaseMainWindow::saveOpenedFileAs()
{
    return saveOpenedFileAs(-1);
}

void CBaseMainWindow::closeApp()
{
    close();
}

int CBaseMainWindow::saveImageBeforeClosing()
{
    return ZYX_zox2::CMessageBox::saveDiscardCancelMessage(
        this, g_appTitle, tr("The picture has been modified. Do you want to save changes?"), QMessageBox::Save,
        ZYX_zox2::CMessageBox::DiscardCancelSave);
}

void CBaseMainWindow::closeOpenedFile()
{
    ZYX_TRACE();
    if (!m_application || m_application->isPluginMode())
        return;
    if (isPictureChanged()) {
        const int answer = saveImageBeforeClosing();
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Save && !saveOpenedFile())
            return;
    }
    doResetBeforeOpen();
    m_openedFilePath.clear();
    showStartPage();
}

void CBaseMainWindow::closeEvent(QCloseEvent* event)
{
    if (isPictureChanged()) {
        const int answer = saveImageBeforeClosing();
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !saveOpenedFile())) {
            event->ignore();
            return;
        }
    }
    saveSettings();
    event->accept();
}

namespace {
// One local image file is welcome in Standalone; anything else is refused at once.
void acceptSingleImage(CBaseApplication* application, QDragMoveEvent* event)
{
    if (!application || application->isPluginMode() || !event->mimeData()->hasUrls())
        return;
    const CFilteredURLs urls(event->mimeData()->urls());
    if (event->mimeData()->urls().size() == 1 && !urls.isEmpty() && urls.isImage())
        event->acceptProposedAction();
}
} // namespace

void CBaseMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    acceptSingleImage(m_application, event);
}

void CBaseMainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    acceptSingleImage(m_application, event);
}

void CBaseMainWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void CBaseMainWindow::dropEvent(QDropEvent* event)
{
    if (!m_application || m_application->isPluginMode() || !event->mimeData()->hasUrls())
        return;
    const CFilteredURLs urls(event->mimeData()->urls());
    if (event->mimeData()->urls().size() != 1 || urls.isEmpty()) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, g_globalStrings->notSupportString(), QMessageBox::Ok,
                                       QMessageBox::NoButton);
        return;
    }
    if (saveOldAndOpenNewFile(urls.first()))
        event->acceptProposedAction();
}
