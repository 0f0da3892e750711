// The main window's base: opening and closing an image, the close decision and the debounced switch of
// the controls. Saving is in baseMainWindowSaving.cpp, drag and drop in baseMainWindowDragDrop.cpp.
#include "baseMainWindow.h"

#include "CGlobalStrings.h"
#include "IProcessEngine.h"
#include "baseApplication.h"

#include "baseDialogs/NativeDialogs.h"
#include "baseDialogs/messageBox.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"
#include "utilsDll/nativeWindow.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

#include <new>
#include <utility>

namespace {

const QString g_recentFolderKey = QStringLiteral("mw.recentFolder");

} // namespace

CBaseMainWindow::CBaseMainWindow(CBaseApplication* application, QWidget* parent)
    : IMainWindowInterface(parent)
    , m_application(application)
    , m_flowGate(new CWindowFlowGate(this))
{
    ZYX_TRACE();
    m_saveAsTimer.setSingleShot(true);
    m_saveAsTimer.setInterval(700);
    connect(&m_saveAsTimer, &QTimer::timeout, this, [this] {
        m_flowGate->runPromised([this, answer = std::exchange(m_saveAsAnswer, QString())] {
            saveOpenedFileAsWithAnswer(answer);
        });
    });
    m_controlsTimer.setInterval(500);
    m_controlsTimer.setSingleShot(true);
    connect(&m_controlsTimer, &QTimer::timeout, this, &CBaseMainWindow::onControlsEnabledTimer);
    m_lastUsedPictureDir =
        ZYX_zox2::CSettings().value(g_recentFolderKey, ZYX_zox2::getSamplePicturesLocation()).toString();
    ZYX_zox2::setCustomStyleSheet(this, false, QString());
}

CBaseMainWindow::~CBaseMainWindow()
{
    // Also run when the window's own construction failed for want of memory: the store may fail the same
    // way, and an exception out of a destructor ends the program before it can tell its host.
    try {
        ZYX_zox2::CSettings().setValue(g_recentFolderKey, m_lastUsedPictureDir);
    } catch (const std::bad_alloc&) {
        // Nothing to log with: the end that follows says the program is out of memory.
    }
}

void CBaseMainWindow::openHandedOverFiles(const QStringList& files)
{
    for (const QString& file : files) {
        m_flowGate->queueHandedOverFile(file, [this, file] {
            ZYX_LOG('D', QStringLiteral("Second start hands over ") + file);
            setWindowState(windowState() & ~Qt::WindowMinimized);
            raise();
            activateWindow();
            saveOldAndOpenNewFile(file);
        });
    }
}

void CBaseMainWindow::mainLoopStarts()
{
    m_flowGate->mainLoopStarts();
}

void CBaseMainWindow::connectCommand(QAction* action, const std::function<void()>& command)
{
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
}

bool CBaseMainWindow::isStandalone() const
{
    return m_application && m_application->applicationMode() == IApplicationInterface::eStandaloneMode;
}

bool CBaseMainWindow::isPhotoLibraryMode() const
{
    if (!m_application)
        return false;
    const IApplicationInterface::EApplicationMode mode = m_application->applicationMode();
    return mode == IApplicationInterface::eLightroomMode || mode == IApplicationInterface::eApertureMode;
}

int CBaseMainWindow::askToSaveModifiedPicture()
{
    return ZYX_zox2::CMessageBox::saveDiscardCancelMessage(
        this, g_appTitle, tr("The picture has been modified. Do you want to save changes?"), QMessageBox::Save,
        ZYX_zox2::CMessageBox::DiscardCancelSave);
}

void CBaseMainWindow::rememberDocumentFile()
{
    const QFileInfo file(m_targetFilePath.isEmpty() ? m_openedFilePath : m_targetFilePath);
    m_documentFileSize = file.exists() ? file.size() : -1;
    m_documentFileModified = file.exists() ? file.lastModified() : QDateTime();
}

bool CBaseMainWindow::isDocumentFileChangedElsewhere() const
{
    QFileInfo file(m_targetFilePath.isEmpty() ? m_openedFilePath : m_targetFilePath);
    file.setCaching(false);
    // A file gone is not overwritten: the save writes it anew.
    if (!file.exists() || m_documentFileSize < 0)
        return false;
    return file.size() != m_documentFileSize || file.lastModified() != m_documentFileModified;
}

bool CBaseMainWindow::finishOpenToolBeforeClosing()
{
    if (!isPictureHeldByTool())
        return true;
    // A tool left as it was opened has nothing to lose: it closes as its Apply closes it, unasked.
    if (!isToolChangePending()) {
        closeOpenTool(true);
        return !isPictureHeldByTool();
    }
    const int answer = ZYX_zox2::CMessageBox::applyResetCancelMessage(
        this, g_appTitle, tr("The open tool’s change has not been applied. Do you want to apply it?"));
    if (answer == QMessageBox::Cancel)
        return false;
    closeOpenTool(answer == QMessageBox::Apply);
    return !isPictureHeldByTool();
}

bool CBaseMainWindow::openFile(const QString& path, const QString& targetPath)
{
    ZYX_TRACE();
    const CFlowScope flow(this, EDocumentActivity::Opening, "Open");
    if (flow.isRefused())
        return false;
    // The opened picture stays until the new one has been read: a file that cannot be opened leaves it.
    if (!doReadFileAhead(path))
        return false;
    doResetBeforeOpen();
    if (!doOpenFile(path)) {
        // The window was emptied for the new image: it shows the start page, not an empty view.
        showStartPage();
        return false;
    }
    m_openedFilePath = path;
    m_sourceFilePath = path;
    m_targetFilePath = targetPath;
    rememberDocumentFile();
    ZYX_LOG('D', QStringLiteral("Opened image file size: ") + QString::number(QFileInfo(path).size()));
    changeCaption(g_appTitle + QStringLiteral(" - ") + QFileInfo(path).fileName());
    setupControlsState(true);
    return true;
}

bool CBaseMainWindow::openImage(ZyxImagePtr image, const CWindowState& state)
{
    ZYX_TRACE();
    const CFlowScope flow(this, EDocumentActivity::Opening, "Open image");
    if (flow.isRefused())
        return false;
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

bool CBaseMainWindow::saveOldAndOpenNewFile()
{
    return saveOldAndOpenNewFile(QString());
}

bool CBaseMainWindow::saveOldAndOpenNewFile(QString path)
{
    ZYX_TRACE();
    const CFlowScope flow(this, EDocumentActivity::Opening, "Open");
    if (flow.isRefused())
        return false;
    // In the host modes the host decides which image is open.
    if (!isStandalone())
        return false;
    // The open tool's pending change is part of the picture the user sees: it is applied or reset before
    // the picture is saved or let go, as before a close.
    if (!finishOpenToolBeforeClosing())
        return false;
    if (isPictureChanged()) {
        const int answer = askToSaveModifiedPicture();
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Save) {
            ZYX_LOG('D', QStringLiteral("msgBox.clickedButton() == saveButton"));
            if (!saveOpenedFileAs(-1))
                return false;
        }
    }
    ZYX_LOG('D', QStringLiteral("m_lastUsedPictureDir == ") + m_lastUsedPictureDir);
    if (path.isEmpty()) {
        path = QDir::toNativeSeparators(ZYX_zox2::CNativeDialogs::getInstance()->getOpenFileName(
            this, tr("Open Image"), m_lastUsedPictureDir, g_globalStrings ? g_globalStrings->openFileFilter() : QString()));
    }
    ZYX_LOG('D', QStringLiteral("filePath == ") + path);
    if (path.isEmpty()) {
        activateWindow();
        return false;
    }
    if (!acceptImageFile(path))
        return false;
    m_lastUsedPictureDir = QFileInfo(path).dir().path();
    ZYX_LOG('D', QStringLiteral("m_lastUsedPictureDir == ") + m_lastUsedPictureDir);
    const bool result = openFile(path, QString());
    activateWindow();
    return result;
}

bool CBaseMainWindow::acceptImageFile(const QString& path)
{
    EFileProblem problem = EFileProblem::None;
    if (m_application->isSupportedImageFileType(path) && IProcessEngine::isFileSupported(path, &problem))
        return true;
    ZYX_LOG('D', QStringLiteral("CMessageBox::warning(this, g_appTitle, g_globalStrings->notSupportString());"));
    ZYX_zox2::CMessageBox::warning(this, g_appTitle,
                                   g_globalStrings->refusal(problem),
                                   QMessageBox::Ok, QMessageBox::NoButton);
    return false;
}

void CBaseMainWindow::closeOpenedFile()
{
    ZYX_TRACE();
    const CFlowScope flow(this, EDocumentActivity::Closing, "Close");
    if (flow.isRefused())
        return;
    if ((m_application && m_application->isPluginMode()) || isPictureHeldByTool())
        return;
    if (isPictureChanged()) {
        const int answer = askToSaveModifiedPicture();
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Save) {
            ZYX_LOG('D', QStringLiteral("msgBox.clickedButton() == saveButton"));
            if (!saveOpenedFileAs(-1))
                return;
        }
    }
    doResetBeforeOpen();
    showStartPage();
}

void CBaseMainWindow::closeApp()
{
    close();
}

void CBaseMainWindow::closeAtScriptEnd()
{
    m_closingAtScriptEnd = true;
    close();
}

int CBaseMainWindow::saveImageBeforeClosing()
{
    ZYX_TRACE();
    const CFlowScope flow(this, EDocumentActivity::Closing, "Closing the window");
    if (flow.isRefused())
        return QMessageBox::Cancel;
    // What the script did not save stays unsaved: saving was the script's to do, in every mode (a photo
    // library's picture included). Nobody is left to answer a question after the script's verdict.
    if (m_closingAtScriptEnd) {
        ZYX_LOG('D', QStringLiteral("The automation script has ended: the window closes without asking"));
        return QMessageBox::Discard;
    }
    // An open tool's change is not in the picture yet: the user applies or resets it first, or keeps the
    // window. Then the picture is asked about as always.
    if (!finishOpenToolBeforeClosing())
        return QMessageBox::Cancel;
    IProcessEngine* engine = getProcessEngine();
    if (!engine || !engine->isPictureLoaded() || !engine->isPictureChanged() || !isPictureChanged())
        return QMessageBox::Discard;
    if (m_application->isSaveDialogAllowed()) {
        const int answer = askToSaveModifiedPicture();
        if (answer == QMessageBox::Discard) {
            setImageSaved(false);
            return QMessageBox::Discard;
        }
        if (answer == QMessageBox::Cancel)
            return QMessageBox::Cancel;
        if (answer != QMessageBox::Save) {
            ZYX_ASSERT(false);
            return QMessageBox::Discard;
        }
    }
    switch (m_application->applicationMode()) {
    case IApplicationInterface::eStandaloneMode:
        return saveOpenedFileAs(-1) ? QMessageBox::Save : QMessageBox::Cancel;
    case IApplicationInterface::eLightroomMode:
    case IApplicationInterface::eApertureMode: {
        const QString path = m_targetFilePath.isEmpty() ? m_openedFilePath : m_targetFilePath;
        if (path.isEmpty()) {
            ZYX_ASSERT(false);
            return QMessageBox::Save;
        }
        setImageSaved(doSaveFile(path, -1));
        return QMessageBox::Save;
    }
    case IApplicationInterface::ePhotoshopMode:
        return saveImageBeforeClosingInImageEditor();
    default:
        ZYX_ASSERT(false);
        return QMessageBox::Discard;
    }
}

void CBaseMainWindow::closeEvent(QCloseEvent* event)
{
    ZYX_TRACE();
    // While the close is asked about, this window may be about to go: files other programs hand over
    // meanwhile wait for the answer. A window that stays takes them; one that closes does not, and their
    // own starts open them.
    if (m_application) {
        m_application->holdHandOversForClose();
        m_application->collectHandOvers();
    }
    // Files taken before the close began open first, in the order they came; the close follows them.
    if (m_flowGate->hasHandedOverFiles()) {
        if (m_application)
            m_application->resumeHandOvers();
        event->ignore();
        m_flowGate->run([this] { close(); });
        return;
    }
    if (saveImageBeforeClosing() == QMessageBox::Cancel) {
        if (m_application)
            m_application->resumeHandOvers();
        event->ignore();
        return;
    }
    if (m_application)
        m_application->stopHandOvers();
    for (const QString& file : m_flowGate->takeHandedOverFiles())
        ZYX_LOG('W', QStringLiteral("The window closes before it opened a file another start handed over: ") + file);
    saveSettings();
    event->accept();
}

void CBaseMainWindow::setControlsEnabled(bool force, bool enable)
{
    // A forced greying lasts as long as the flow that asked for it: once the flow gives the controls back,
    // the engine's work (the new picture's previews, its full pixels) greys the menu bar only, so the
    // palettes the first preview offers keep taking the user's clicks.
    if (force)
        m_controlsForce = !enable;
    m_controlsCounter += enable ? 1 : -1;
    if (m_controlsCounter >= 0) {
        m_controlsTimer.stop();
        m_controlsTimer.start();
        return;
    }
    doSetControlsEnabled(m_controlsForce, false);
}

void CBaseMainWindow::onControlsEnabledTimer()
{
    const bool force = m_controlsForce;
    m_controlsForce = false;
    doSetControlsEnabled(force, m_controlsCounter >= 0);
}

CWindowState CBaseMainWindow::getWindowState() const
{
    return doGetWindowState();
}

void CBaseMainWindow::enableCloseButton(bool enable)
{
    // The desktop's form: while disabled the window refuses the desktop's close requests. Switching the
    // title-bar button itself would re-create the native window each time a preview is processed.
    MacOSSetClosingWindowEnabled(long(winId()), enable);
}
