// The main window's document flows: opening a file or an image from the image editor, saving, the
// image editor's hand-back, resetting before a new image, the picture's modified state, the controls
// switch and the engine's processing signals.

#include "mainWindow.h"

#include "BaseGraphicsScene.h"
#include "BaseGraphicsView.h"
#include "CEutilsImageTexts.h"
#include "CGlobalStrings.h"
#include "COutsidePanelWidget.h"
#include "CSettingsWidget.h"
#include "CUndoController.h"
#include "DistortionCorrection.h"
#include "FileSaveDialog.h"
#include "HandTool.h"
#include "IProcessEngine.h"
#include "RecentFiles.h"
#include "ZoomController.h"
#include "baseApplication.h"
#include "correctionModuleHost.h"
#include "loupeWidget.h"
#include "performanceLogger.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/logger.h"
#include "utilsDll/sharedConstants.h"

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QToolButton>

namespace {

bool isJpegPath(const QString& path)
{
    return path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

} // namespace

bool CMainWindow::doOpenFile(const QString& path)
{
    ZYX_TRACE();
    if (path.isEmpty()) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, tr("The file path is empty."));
        ZYX_LOG('D', QStringLiteral("Error opening file: File path is empty"));
        return false;
    }
    setControlsEnabled(true, false);
    bool result = false;
    IProcessEngine* processEngine = engine();
    EFileProblem problem = EFileProblem::None;
    if (!processEngine || !IProcessEngine::isFileSupported(path, &problem)) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle,
                                       g_globalStrings->refusal(problem));
        ZYX_LOG('D', QStringLiteral("Error opening file: file type is not supported"));
    } else {
        // Made before the request: the engine may answer from inside openFile.
        ZYX_zox2::COperationCompletionWaiterWithResult waiter(processEngine->getQObject(), SIGNAL(fileOpenCompleated(bool)),
                                                              nullptr);
        processEngine->openFile(path);
        waiter.startWaiting();
        if (waiter.isOperationSuccess()) {
            // The history's present step is now the one the file holds.
            CUndoController::instance()->undoStack()->setClean();
            if (m_ui.actionViewDouble->isChecked())
                onViewDouble();
            else
                onViewSingle();
            if (m_initialImageSize.width() < 1 || m_initialImageSize.height() < 1)
                m_initialImageSize = processEngine->getOriginalImageSize();
            // Every open names its picture in the performance report: the engine's size signal has
            // usually set the size above already.
            const auto performanceLogger = ZYX_zox2::CPerformanceLogger::instance();
            performanceLogger->setPicturePath(path);
            performanceLogger->setPictureSize(processEngine->getOriginalImageSize());
            processEngine->processLoResInitialImage();
            processEngine->processLoResResultImage();
            if (!m_application->isPluginMode()) {
                if (auto* recentFiles = qobject_cast<CRecentFiles*>(m_recentFiles))
                    recentFiles->addRecentFile(path);
            }
            tellLeftOutMetadata();
            result = true;
        } else if (!m_openErrorShown) {
            ZYX_zox2::CMessageBox::warning(
                this, g_appTitle,
                CGlobalStrings::withReason(tr("The file could not be opened."), processEngine->lastFileProblem()));
            // The engine's failures during the wait come after this flow: the user has been told.
            m_openErrorShown = true;
        }
    }
    setControlsEnabled(true, true);
    return result;
}

bool CMainWindow::doReadFileAhead(const QString& path)
{
    IProcessEngine* processEngine = engine();
    // What the open itself refuses, it tells.
    if (!processEngine || path.isEmpty() || !IProcessEngine::isFileSupported(path))
        return true;
    // The read may take long: the window shows it is busy (greyed at once) rather than looking idle
    // while it holds the user's input back.
    setControlsEnabled(true, false);
    const bool read = processEngine->readFileAhead(path);
    setControlsEnabled(true, true);
    if (read)
        return true;
    ZYX_zox2::CMessageBox::warning(
        this, g_appTitle, CGlobalStrings::withReason(tr("The file could not be opened."), processEngine->lastFileProblem()));
    return false;
}

bool CMainWindow::doOpenImage(ZyxImagePtr image, const CWindowState& state)
{
    ZYX_TRACE();
    IProcessEngine* processEngine = engine();
    if (image && processEngine) {
        setControlsEnabled(true, false);
        doSetWindowState(state);
        ZYX_zox2::COperationCompletionWaiterWithResult waiter(processEngine->getQObject(), SIGNAL(fileOpenCompleated(bool)),
                                                              nullptr);
        processEngine->openImage(image);
        waiter.startWaiting();
        const bool ok = waiter.isOperationSuccess();
        if (ok) {
            CUndoController::instance()->createUndoCommand(QStringLiteral("Image is opened"));
            if (!m_initialImageSize.isValid())
                m_initialImageSize = processEngine->getOriginalImageSize();
            processEngine->processLoResInitialImage();
            processEngine->processLoResResultImage();
        }
        setControlsEnabled(true, true);
        activateWindow();
        if (ok)
            return true;
    }
    ZYX_zox2::CMessageBox::warning(this, g_appTitle, tr("The file could not be opened."));
    return false;
}

bool CMainWindow::doOpenFilesInBatchMode(const QStringList&)
{
    ZYX_zox2::CMessageBox::warning(this, g_appTitle,
                                   tr("This program cannot open several images at once."));
    return true;
}

bool CMainWindow::doSaveFile(const QString& path, int format)
{
    ZYX_TRACE();
    IProcessEngine* processEngine = engine();
    if (refuseSaveOfUnreadPicture())
        return false;
    // Without an image the engine would never answer the save.
    if (!path.isEmpty() && processEngine && processEngine->isPictureLoaded()) {
        // The picture the save was chosen for, to be found again after the options dialog.
        const int picture = m_pictureNumber;
        ZYX_zox2::COperationCompletionWaiter reopened(processEngine->getQObject(), SIGNAL(fileOpenCompleated(bool)), nullptr);
        int quality = 100;
        bool tiffCompress = false;
        bool tiffConvert = false;
        Zyx::FileFormat fileFormat = -1;
        if (m_application->applicationMode() == IApplicationInterface::eStandaloneMode) {
            if (isJpegPath(path)) {
                if (!CFileSaveDialog::getJpegOptions(this, path, &quality))
                    return false;
                fileFormat = 0;
            } else {
                if (!CFileSaveDialog::getTiffOptions(this, path, isHighBitDepthImageFile(sourceFilePath()),
                                                     &tiffCompress, &tiffConvert, format))
                    return false;
                fileFormat = 1;
            }
            if (!confirmSaveWithoutLeftOutMetadata(path, isJpegPath(path)))
                return false;
            // The full pixels may have failed while the options or the question were asked.
            if (refuseSaveOfUnreadPicture())
                return false;
            // Nothing may replace or close the picture while its Save As waits; were it done all the same,
            // the file would hold a picture the user never chose to save, or the engine would never answer.
            if (picture != m_pictureNumber || reopened.isCompleted() || !processEngine->isPictureLoaded()) {
                ZYX_LOG('W', QStringLiteral("Not saved: the picture changed while the save's options were asked for"));
                ZYX_zox2::CMessageBox::warning(this, g_appTitle, tr("The file could not be saved."));
                return false;
            }
        } else {
            logSaveWithoutLeftOutMetadata(isJpegPath(path));
        }
        ZYX_zox2::COperationCompletionWaiterWithResult waiter(processEngine->getQObject(), SIGNAL(fileSaveCompleated(bool)),
                                                              nullptr);
        processEngine->saveOpenedFile(path, quality, tiffCompress, tiffConvert, fileFormat);
        waiter.startWaiting();
        if (waiter.isOperationSuccess()) {
            // The history's present step is now the one the file holds.
            CUndoController::instance()->undoStack()->setClean();
            emit imageSaved(isJpegPath(path) ? QStringLiteral("JPG") : QStringLiteral("TIFF"));
            return true;
        }
        // The save waited for the full pixels, which failed: the engine dropped it with the picture.
        if (refuseSaveOfUnreadPicture())
            return false;
    }
    // With a known reason the headline only says that saving failed: the reason below it may well
    // contradict a guess about permissions.
    const EFileProblem problem = processEngine ? processEngine->lastFileProblem() : EFileProblem::None;
    QString message = problem == EFileProblem::None
                          ? tr("The file could not be saved. Please check that you have the required permissions.")
                          : CGlobalStrings::withReason(tr("The file could not be saved."), problem);
    // What a file held otherwise than the question said is named, not left to the log.
    const QString unsaid = problem == EFileProblem::MetadataNotWritten ? unsaidMetadataOfFailedSave() : QString();
    if (!unsaid.isEmpty())
        message += QStringLiteral("\n\n") + unsaid;
    ZYX_zox2::CMessageBox::warning(this, g_appTitle, message);
    return false;
}

void CMainWindow::doResetBeforeOpen()
{
    ZYX_TRACE();
    // The engine lets the picture go first: it waits for its running work, whose last signals (processing
    // finished, a preview) arrive while it waits and would otherwise mark the emptied window as holding a
    // changed picture.
    if (IProcessEngine* processEngine = engine())
        processEngine->resetBeforeOpen();
    m_initialImageSize = QSize(-1, -1);
    m_resultImageSize = QSize(-1, -1);
    m_otherScene = false;
    for (QLabel* label : {m_ui.labelDAfterSize, m_ui.labelDBeforeSize, m_ui.labelSingleSize})
        label->clear();
    ++m_pictureNumber;
    m_initialProcessingDone = false;
    m_openErrorShown = false;
    setPictureChanged(false);
    m_ui.action_Close->setEnabled(false);
    for (IViewInterface* view : m_previewViews)
        static_cast<CBaseGraphicsView*>(view)->doResetBeforeOpen();
    m_ui.loupeWidget->resetBeforeOpen();
    m_initialScene->doResetBeforeOpen();
    m_resultScene->doResetBeforeOpen();
    CZoomController::instance()->onFit();
    CZoomController::instance()->resetDoubleClickZoom();
    CCorrectionModuleHost::instance()->resetBeforeImageOpen();
    // The panels show the switches the reset left, and the palettes wait for the next picture's first
    // preview, as at a fresh start.
    for (COutsidePanelWidget* panel : findChildren<COutsidePanelWidget*>())
        panel->onCorrectionOrModuleStateChanged();
    m_ui.settingsWidget->setEnabled(false);
    m_currentToolPaneId.clear();
    m_toolOpenedAtStep = -1;
    m_toolSettledAtStep = -1;
    CUndoController::instance()->resetUndoStack();
    onCorrectionOrModuleStateIsChanged();
    CHandTool::instance()->setDisabled(true);
    setWindowTitle(g_appTitle);
    setupControlsState(false);
}

void CMainWindow::doSetControlsEnabled(bool force, bool enable)
{
    if (force || enable) {
        CHandTool::instance()->setDisabled(!enable);
        for (QWidget* widget : std::initializer_list<QWidget*>{m_ui.stackedWidget, m_ui.menuBar, m_ui.toolBar})
            widget->setEnabled(enable);
        // The palettes take input only while there is a picture to correct.
        IProcessEngine* processEngine = engine();
        m_ui.settingsWidget->setEnabled(enable && processEngine && processEngine->isPictureLoaded());
        // Undo and redo follow the undo stack, the recent images their list.
        for (QAction* action : actions()) {
            if (action != m_ui.actionUndo && action != m_ui.actionRedo && action != m_ui.actionRecent_images)
                action->setEnabled(enable);
        }
        // The commands that need an image, a change or a snapshot come back only where they apply.
        if (enable)
            applyDocumentActionStates();
        else
            for (QToolButton* button : {m_snapshotButton, m_recallButton, m_resetAllButton})
                offerTitleButton(button, false);
    }
    menuBar()->setEnabled(enable);
    // A dialog shown meanwhile (the message of the flow whose work just ended, say) keeps the keyboard:
    // taken back to the window, which the dialog blocks, the user's keys would answer nothing.
    if (enable && !QApplication::activeModalWidget()) {
        activateWindow();
        QWidget* focus = QApplication::focusWidget();
        (focus ? focus : this)->setFocus(Qt::OtherFocusReason);
    }
}

void CMainWindow::applyDocumentActionStates()
{
    IProcessEngine* processEngine = engine();
    const bool loaded = processEngine && processEngine->isPictureLoaded();
    setupControlsState(loaded);
    // The start page has no view to switch.
    m_ui.actionViewSingle->setEnabled(loaded);
    m_ui.actionViewDouble->setEnabled(loaded);
    setPictureChanged(m_pictureChanged);
    updateRecallControls();
    // An open tool holds the commands it locks: they would work on a picture without the tool's
    // pending change.
    if (m_toolActive)
        lockCommandsForTool();
}

void CMainWindow::lockCommandsForTool()
{
    for (QAction* action : {m_ui.action_Save, m_ui.actionSave_As, m_ui.actionToolBarSaveAs, m_ui.action_Close,
                            m_ui.actionRotate_Left, m_ui.actionRotate_Right})
        action->setEnabled(false);
    m_ui.saveButton->setEnabled(false);
}

void CMainWindow::documentSavedAs(const QString& path)
{
    if (!m_application->isPluginMode()) {
        if (auto* recentFiles = qobject_cast<CRecentFiles*>(m_recentFiles))
            recentFiles->addRecentFile(path);
    }
}

void CMainWindow::setupControlsState(bool enable)
{
    for (QAction* action : {m_ui.actionSave_As, m_ui.action_Close, m_ui.actionToolBarSaveAs, m_ui.actionRotate_Left,
                            m_ui.actionRotate_Right, m_ui.actionTake_Snapshot, m_ui.actionRestore_Snapshot})
        action->setEnabled(enable);
    for (QToolButton* button : {m_snapshotButton, m_recallButton, m_resetAllButton})
        offerTitleButton(button, enable);
}

void CMainWindow::offerTitleButton(QToolButton* button, bool offered)
{
    if (button)
        button->setEnabled(offered);
}

void CMainWindow::setPictureChanged(bool changed)
{
    m_pictureChanged = changed;
    const bool savingAllowed =
        changed && CCorrectionModuleHost::instance()->currentCorrectionId() == g_emptyCorrectionId;
    m_ui.action_Save->setEnabled(savingAllowed);
    m_ui.saveButton->setEnabled(savingAllowed);
    offerTitleButton(m_snapshotButton, savingAllowed || m_toolActive);
    m_ui.actionTake_Snapshot->setEnabled(savingAllowed || m_toolActive);
}

bool CMainWindow::isPictureChanged() const
{
    return m_pictureChanged;
}

bool CMainWindow::isPictureChangedSinceSave() const
{
    IProcessEngine* processEngine = engine();
    return processEngine && processEngine->isPictureChanged() && !CUndoController::instance()->undoStack()->isClean();
}

void CMainWindow::changeCaption(const QString& caption)
{
    const IApplicationInterface::EApplicationMode mode = m_application->applicationMode();
    if (mode == IApplicationInterface::ePhotoshopMode || mode == IApplicationInterface::eApertureMode)
        setWindowTitle(g_appTitle);
    else
        setWindowTitle(caption);
}

void CMainWindow::setClosingEnabled(bool enable)
{
    m_ui.action_Exit->setEnabled(enable);
    enableCloseButton(enable);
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

CWindowState CMainWindow::doGetWindowState() const
{
    return CWindowState();
}

void CMainWindow::doSetWindowState(const CWindowState&)
{
}

void CMainWindow::onStartImageProcessing()
{
    setControlsEnabled(false, false);
}

void CMainWindow::onFinishImageProcessing()
{
    setControlsEnabled(false, true);
    IProcessEngine* processEngine = engine();
    setPictureChanged(isPictureChangedSinceSave());
    if (m_initialProcessingDone)
        return;
    updateRecallControls();
    if (!m_initialScene->isPreviewEmpty()) {
        m_ui.settingsWidget->setEnabled(true);
        CHandTool::instance()->setDisabled(false);
        m_initialProcessingDone = true;
        CUndoController* undo = CUndoController::instance().get();
        undo->resetUndoStack();
        undo->createUndoCommand();
        // A tool opened before this first preview now starts at the history's first state.
        m_toolOpenedAtStep = m_toolActive ? 0 : -1;
        m_toolSettledAtStep = m_toolActive ? undo->undoStack()->index() : -1;
        // A change made before this first preview (a turn) is in the history's first state: no step
        // of it stands for the file as opened.
        if (processEngine && processEngine->isPictureChanged())
            undo->undoStack()->resetClean();
        setFocus(Qt::OtherFocusReason);
        m_ui.loupeWidget->showSceneCenter();
    }
}

void CMainWindow::runForThisPicture(void (CMainWindow::*flow)())
{
    const int picture = m_pictureNumber;
    runCommand([this, picture, flow] {
        if (picture == m_pictureNumber)
            (this->*flow)();
    });
}

void CMainWindow::onFullImageLoadFailed()
{
    // Known at once, for a save under way; the close and its message wait for the flow.
    m_unreadPicture = m_pictureNumber;
    runForThisPicture(&CMainWindow::closePictureThatFailedToLoad);
}

void CMainWindow::onImageProcessingError(int)
{
    runForThisPicture(&CMainWindow::tellProcessingError);
}

void CMainWindow::closePictureThatFailedToLoad()
{
    const CFlowScope flow(this, EDocumentActivity::Closing, "Closing a picture that failed to load");
    if (flow.isRefused())
        return;
    IProcessEngine* processEngine = engine();
    if (!m_openErrorShown) {
        m_openErrorShown = true;
        ZYX_zox2::CMessageBox::critical(
            this, g_appTitle,
            CGlobalStrings::withReason(tr("The file could not be opened."),
                                       processEngine ? processEngine->lastFileProblem() : EFileProblem::None));
    }
    // There is nothing left to save: the picture closes without the question of its changes. A tool that
    // holds the picture keeps the window as it is; the engine answers no request without a picture.
    if (isPictureHeldByTool())
        return;
    const QScopedValueRollback<bool> closing(m_closingFailedPicture, true);
    setPictureChanged(false);
    // As after any open that fails, the file is no recent file: the start page does not read it again.
    if (m_recentFiles)
        m_recentFiles->removeRecentFile(m_recentFiles->recentFiles().indexOf(openedFilePath()));
    doResetBeforeOpen();
    showStartPage();
    m_openErrorShown = true;
}

bool CMainWindow::refuseSaveOfUnreadPicture()
{
    IProcessEngine* processEngine = engine();
    if (m_unreadPicture != m_pictureNumber || (processEngine && processEngine->isPictureLoaded()))
        return false;
    ZYX_LOG('D', QStringLiteral("Not saved: the picture's full pixels failed to decode"));
    // One account, whole and true: the picture's close says nothing more.
    m_openErrorShown = true;
    ZYX_zox2::CMessageBox::warning(this, g_appTitle,
                                   tr("The photograph could not be read whole, so it was not saved. No file was written."));
    return true;
}

void CMainWindow::tellProcessingError()
{
    const CFlowScope flow(this, EDocumentActivity::Recalling, "Telling a processing error");
    if (flow.isRefused())
        return;
    if (!m_initialProcessingDone) {
        if (m_openErrorShown || m_closingFailedPicture)
            return;
        m_openErrorShown = true;
        ZYX_zox2::CMessageBox::critical(this, g_appTitle, tr("The file could not be opened."));
        {
            // Closing resets the window's flags and may wait for the engine, yet the failed picture's other
            // pending errors are told already: the flag holds until the next open resets it.
            const QScopedValueRollback<bool> closing(m_closingFailedPicture, true);
            closeOpenedFile();
        }
        m_openErrorShown = true;
        return;
    }
    CUndoController* undo = CUndoController::instance().get();
    if (undo->undoStack()->undoText() == CDistortionCorrection::autoActivationUndoText)
        ZYX_zox2::CMessageBox::critical(this, g_appTitle,
                                        tr("Zyx Orthix cannot find the EXIF data it needs in this file. It is "
                                           "probably not the original image file."));
    else
        ZYX_zox2::CMessageBox::critical(this, g_appTitle,
                                        tr("The perspective correction cannot be applied from the anchor points’ "
                                           "current positions."));
    undo->removeLastStep();
}
