// The main window's document flows: opening a file or an image from the image editor, saving, the
// image editor's hand-back, the picture's modified state, the controls switch and the engine's
// processing signals.

#include "mainWindow.h"

#include "BaseGraphicsScene.h"
#include "BaseGraphicsView.h"
#include "CGlobalStrings.h"
#include "CSettingsWidget.h"
#include "CUndoController.h"
#include "HandTool.h"
#include "RecentFiles.h"
#include "IProcessEngine.h"
#include "ZoomController.h"
#include "baseApplication.h"
#include "correctionModuleHost.h"
#include "loupeWidget.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/logger.h"
#include "utilsDll/sharedConstants.h"

#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

bool CMainWindow::doOpenFile(const QString& path)
{
    if (path.isEmpty()) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, QStringLiteral("File path is empty"));
        ZYX_LOG('D', QStringLiteral("Error opening file: File path is empty"));
        return false;
    }
    IProcessEngine* processEngine = engine();
    if (!processEngine || !IProcessEngine::isFileSupported(path)) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, g_globalStrings->notSupportString());
        ZYX_LOG('D', QStringLiteral("Error opening file: file type is not supported"));
        return false;
    }
    CHandTool::instance()->setDisabled(true);
    ZYX_zox2::COperationCompletionWaiterWithResult waiter(processEngine->getQObject(),
                                                          SIGNAL(fileOpenCompleated(bool)), nullptr);
    processEngine->openFile(path);
    waiter.startWaiting();
    if (!waiter.isOperationSuccess()) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, tr("Sorry, file could not be opened"));
        return false;
    }
    if (m_ui.actionViewDouble->isChecked())
        onViewDouble();
    else
        onViewSingle();
    processEngine->processLoResInitialImage();
    processEngine->processLoResResultImage();
    if (!m_pluginMode)
        m_recentFiles->addRecentFile(path);
    return true;
}

bool CMainWindow::doOpenFilesInBatchMode(const QStringList&)
{
    ZYX_zox2::CMessageBox::warning(this, g_appTitle,
                                   tr("Sorry but this application doesn't support opening multiply images"));
    return true;
}

bool CMainWindow::doSaveFile(const QString&, int)
{
    return false;
}

void CMainWindow::doResetBeforeOpen()
{
    m_initialProcessingDone = false;
    m_initialImageSize = QSize(-1, -1);
    m_resultImageSize = QSize(-1, -1);
    updateImageSizeLabels();
    setPictureChanged(false);
    m_ui.action_Close->setEnabled(false);
    m_resultScene->doResetBeforeOpen();
    m_initialScene->doResetBeforeOpen();
    for (IViewInterface* view : m_previewViews)
        static_cast<CBaseGraphicsView*>(view)->doResetBeforeOpen();
    m_ui.loupeWidget->resetBeforeOpen();
    CZoomController::instance()->onFit();
    CZoomController::instance()->resetDoubleClickZoom();
    if (IProcessEngine* processEngine = engine())
        processEngine->resetBeforeOpen();
    onCorrectionOrModuleStateIsChanged();
    changeCaption(g_appTitle);
    setupControlsState(false);
}

void CMainWindow::doSetControlsEnabled(bool force, bool enable)
{
    m_ui.menuBar->setEnabled(enable);
    if (!force && !enable)
        return;
    m_ui.settingsWidget->setEnabled(enable);
    m_ui.stackedWidget->setEnabled(enable);
    if (enable) {
        activateWindow();
        if (QWidget* focus = focusWidget())
            focus->setFocus();
    }
}

void CMainWindow::setupControlsState(bool enable)
{
    for (QAction* action : {m_ui.actionSave_As, m_ui.action_Close, m_ui.actionToolBarSaveAs, m_ui.actionRotate_Left,
                            m_ui.actionRotate_Right})
        action->setEnabled(enable);
}

void CMainWindow::setPictureChanged(bool changed)
{
    m_pictureChanged = changed;
    const bool noTool = CCorrectionModuleHost::instance()->currentCorrectionId() == g_emptyCorrectionId;
    m_ui.action_Save->setEnabled(changed && noTool);
    m_ui.saveButton->setEnabled(changed && noTool);
}

bool CMainWindow::isPictureChanged() const
{
    return m_pictureChanged;
}

void CMainWindow::changeCaption(const QString& caption)
{
    setWindowTitle(caption);
}

CWindowState CMainWindow::doGetWindowState() const
{
    return CWindowState();
}

void CMainWindow::doSetWindowState(const CWindowState&)
{
}

void CMainWindow::setClosingEnabled(bool enabled)
{
    m_ui.action_Exit->setEnabled(enabled);
    enableCloseButton(enabled);
}

bool CMainWindow::isNotInCropCorrection()
{
    return CCorrectionModuleHost::instance()->currentCorrectionId() != QLatin1String("Crop");
}

QList<IViewInterface*> CMainWindow::previewViews()
{
    return m_previewViews;
}

bool CMainWindow::isHandToolActive()
{
    return CHandTool::instance()->isHandToolActive();
}

void CMainWindow::onStartImageProcessing()
{
}

void CMainWindow::onFinishImageProcessing()
{
    // The first processing of an opened image has finished: the hand tool may move the views.
    CHandTool::instance()->setDisabled(false);
    if (!m_initialProcessingDone) {
        // The first preview of the opened image starts the undo history.
        m_initialProcessingDone = true;
        CUndoController::instance()->resetUndoStack();
        CUndoController::instance()->createUndoCommand();
    }
    if (IProcessEngine* processEngine = engine())
        setPictureChanged(processEngine->isPictureChanged());
}

void CMainWindow::onImageProcessingError(int)
{
}
