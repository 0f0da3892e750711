// The main window's events and the commands that are not open or save.

#include "mainWindow.h"

#include "BeforeAfterView.h"
#include "CBaseCorrectionToolPane.h"
#include "CSettingsWidget.h"
#include "CUndoController.h"
#include "FocusController.h"
#include "HandTool.h"
#include "PreferencesDlg.h"
#include "checkForUpdateManager.h"
#include "ShadowPage.h"
#include "IProcessEngine.h"
#include "baseApplication.h"
#include "correctionModuleHost.h"
#include "correctionModuleIds.h"
#include "userActivities.h"

#include "baseDialogs/AboutDlg.h"
#include "baseDialogs/messageBox.h"
#include "utilsDll/logger.h"
#include "utilsDll/pressedBySpace.h"
#include "utilsDll/redirectionLinks.h"
#include "utilsDll/scripting.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QAbstractButton>
#include <QComboBox>
#include <QUndoStack>
#include <QUrl>

#include <csignal>

void CMainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    tellLeftOutMetadataOnceShown();
    if (!m_firstShow)
        return;
    ZYX_zox2::CScripting::getInstance()->startScript();
    QTimer::singleShot(2000, m_updateManager, &CCheckForUpdateManager::onCheckForUpdate);
    m_firstShowTime = QTime::currentTime();
    m_firstShow = false;
    loadSettings();
    emit firstTimeShowed();
}

void CMainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ZYX_zox2::isLoggerEnabled())
        ZYX_LOG('D', QStringLiteral("New main window size: %1, %2").arg(event->size().width()).arg(event->size().height()));
    if (m_fullScreenButton)
        adjustFullScreenButtonPos();
    emit resizeSignal();
    emit updateCropSizeLabelUnits();
}

bool CMainWindow::isCommandShortcut(QObject* watched, const QKeyEvent* key) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || !(key->modifiers() & Qt::ControlModifier))
        return false;
    const QKeySequence pressed(int(key->modifiers() & ~Qt::KeypadModifier) | key->key());
    for (QAction* action : findChildren<QAction*>()) {
        if (action->isEnabled() && action->shortcuts().contains(pressed))
            return true;
    }
    return false;
}

QString CMainWindow::whyGreyed(const QAction* action) const
{
    if (isInFlow() || isFlowPromised() || hasCommandsWaiting())
        return QString();
    const QList<const QAction*> heldByTool{m_ui.action_Save, m_ui.actionSave_As, m_ui.action_Close,
                                           m_ui.actionRotate_Left, m_ui.actionRotate_Right};
    if (!heldByTool.contains(action))
        return QString();
    QString name = action->text().remove(QLatin1Char('&'));
    // The ellipsis goes with the blank some languages set before it ("Speichern unter …").
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QChar(0x2026)) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    IProcessEngine* processEngine = engine();
    if (!processEngine || !processEngine->isPictureLoaded())
        return tr("“%1” needs an open photograph: open one first.").arg(name);
    if (m_toolActive)
        return tr("“%1” is not offered while a tool is open: apply the tool or leave it with Escape, then try again.")
            .arg(name);
    return QString();
}

namespace {

// The handle of an open tool the keyboard is on: the focused item of the scene whose view has the keys.
QGraphicsItem* handleWithTheKeys()
{
    auto* view = qobject_cast<QGraphicsView*>(QApplication::focusWidget());
    return view && view->scene() ? view->scene()->focusItem() : nullptr;
}

bool isEscape(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

} // namespace

bool CMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Escape on a handle gives the keys back to the column, where they came from; the next Escape leaves
    // the tool as it always does, so the window's Escape waits for the handle's own.
    if (type == QEvent::ShortcutOverride && isEscape(event) && handleWithTheKeys()) {
        event->accept();
        return true;
    }
    // A text field takes Ctrl+Z and other keys with Ctrl for its own editing before any shortcut, and a
    // click on the tool pane or the tool bar leaves the focus in it: a key that a command of this window
    // shows on its menu entry is that command's wherever the focus is, while the command is offered.
    if (type == QEvent::ShortcutOverride && isCommandShortcut(watched, static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    // While a button is held (a handle or a slider being dragged, in this window or a floating dock) the
    // state is the middle of a gesture whose step is recorded when it ends: the step before it must not
    // take that state as its own.
    if (type == QEvent::MouseButtonPress)
        CUndoController::instance()->setGestureHeld(true);
    else if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
        CUndoController::instance()->setGestureHeld(false);
    if (watched == m_ui.settingsExpandCollapseButton && type == QEvent::MouseButtonRelease
        && QApplication::activeWindow() == this) {
        onPinUnpinDockWidget();
        return false;
    }
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && QApplication::activeWindow() == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A greyed command's key goes nowhere, unseen (Qt's shortcuts pass over a greyed command): what the
        // user types next, a file name meant for the dialog the key should have opened, would land on the
        // window's one-letter commands. The user hears why, in a box that takes those keys.
        if (type == QEvent::KeyPress && (key->modifiers() & Qt::ControlModifier)) {
            const QKeySequence pressed(int(key->modifiers() & ~Qt::KeypadModifier) | key->key());
            for (QAction* action : findChildren<QAction*>()) {
                if (action->isEnabled() || !action->shortcuts().contains(pressed))
                    continue;
                const QString why = whyGreyed(action);
                if (why.isEmpty())
                    continue;
                ZYX_LOG('I', QStringLiteral("Greyed command pressed by its key: %1").arg(action->objectName()));
                ZYX_zox2::CMessageBox::information(this, g_appTitle, why);
                return true;
            }
        }
        // F6 takes the keys from the column to the open tool's handles in the view: Tab and Shift+Tab walk
        // them, the arrow keys move the one the keys are on, Escape gives the keys back.
        if (key->key() == Qt::Key_F6 && key->modifiers() == Qt::NoModifier && m_toolActive && !handleWithTheKeys()) {
            if (type == QEvent::KeyRelease)
                return false;
            QWidget* before = QApplication::focusWidget();
            if (!FocusController::focusFirstSceneItem(this))
                return false;
            m_keysBeforeHandles = before;
            return true;
        }
        if (type == QEvent::KeyPress && isEscape(event)) {
            if (QGraphicsItem* handle = handleWithTheKeys()) {
                handle->clearFocus();
                FocusController::leaveSceneItems();
                QWidget* back = m_keysBeforeHandles;
                if (!back || !back->isVisible() || !back->isEnabled())
                    back = m_ui.settingsWidget;
                // Reached again as by Shift+Tab: a field selects its text, so what is typed replaces it.
                back->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        }
        // F10 opens the menu bar's first menu, the arrow keys walk on from there: every command of the
        // menus is at hand from the keyboard wherever the keys are.
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier && m_ui.menuBar->isVisible()) {
            if (type == QEvent::KeyPress && !key->isAutoRepeat())
                m_ui.menuBar->setActiveAction(m_ui.menu_File->menuAction());
            return true;
        }
        // Space presses the button, box or link the keyboard is on (a palette's, an open tool's Apply); elsewhere
        // it holds the hand tool.
        QWidget* focus = QApplication::focusWidget();
        const bool pressesControl = qobject_cast<QAbstractButton*>(focus) || qobject_cast<QComboBox*>(focus)
            || (focus && focus->property(g_pressedBySpace).toBool());
        if (key->key() == Qt::Key_Space && (!pressesControl || m_spaceHand) && (!m_viewPressed || m_spaceHand)) {
            CHandTool* hand = CHandTool::instance();
            hand->onSpacebarEvent(key);
            m_spaceHand = hand->isHandToolActive();
            return true;
        }
        if (m_currentView) {
            if (type == QEvent::KeyPress)
                m_currentView->handleKeyPress(key);
            else
                m_currentView->handleKeyRelease(key);
        }
        return false;
    }
    if (type == QEvent::Resize && (watched == m_ui.widgetGVBefore || watched == m_ui.widgetGVAfter)) {
        const bool show = ZYX_zox2::getSettingsChoice(QStringLiteral("showImageSize"), true);
        if (watched == m_ui.widgetGVBefore)
            layoutPairHalf(m_ui.widgetGVBefore, m_ui.graphicsViewDBefore, m_ui.widgetDBeforeSize, show);
        else
            layoutPairHalf(m_ui.widgetGVAfter, m_ui.graphicsViewDAfter, m_ui.widgetDAfterSize, show);
    }
    return false;
}

void CMainWindow::on_actionAbout_triggered()
{
    if (m_aboutDlg) {
        m_aboutDlg->show();
        m_aboutDlg->activateWindow();
        m_aboutDlg->raise();
        return;
    }
    m_aboutDlg = new ZYX_zox2::CAboutDlg(this);
    m_aboutDlg->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_aboutDlg, &QDialog::finished, this, &CMainWindow::onAboutDlgClosed);
    // The box is not modal: while its loop runs the window stays usable, and commands act at once.
    const CWindowFlowGate::UsableLoop usable(m_flowGate);
    m_aboutDlg->myExec();
}

void CMainWindow::onAboutDlgClosed()
{
    m_aboutDlg = nullptr;
}

void CMainWindow::onPreferences()
{
    QObject* source = sender();
    const bool wasBlocked = source ? source->blockSignals(true) : false;
    {
        CPreferencesDlg dialog(this);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.exec();
    }
    if (source)
        source->blockSignals(wasBlocked);
    m_ui.graphicsViewDAfter->reloadGridOverlayParams();
    m_ui.graphicsViewDBefore->reloadGridOverlayParams();
    m_ui.graphicsViewSingle->reloadGridOverlayParams();
    onShowImageSizePropertyIsChanged();
}

void CMainWindow::openWebPage(const QString& address)
{
    // The user asked for the page: where no browser can show it, the user hears so, with the address to
    // open another way.
    if (!QDesktopServices::openUrl(QUrl(address)))
        ZYX_zox2::CMessageBox::warning(this, g_appTitle,
                                       tr("No web browser could be opened to show the page. It is at %1").arg(address));
}

void CMainWindow::onOnlineUserGuide()
{
    openWebPage(ZYX_zox2::CRedirectionLinks::get(ZYX_zox2::CRedirectionLinks::LinkSupport, true));
}

void CMainWindow::onGettingStarted()
{
    openWebPage(ZYX_zox2::CRedirectionLinks::get(ZYX_zox2::CRedirectionLinks::LinkAcademy, true));
}

void CMainWindow::onVisitWebSite()
{
    openWebPage(ZYX_zox2::CRedirectionLinks::get(ZYX_zox2::CRedirectionLinks::LinkHome, true));
}

void CMainWindow::onToggleGridOverlay()
{
    const bool wasOn = s_gridOverlay;
    s_gridOverlay = !s_gridOverlay;
    m_ui.actionGridOverlay->setText(wasOn ? tr("Show Grid Overlay") : tr("Hide Grid Overlay"));
}

void CMainWindow::onCropTool()
{
    IProcessEngine* processEngine = engine();
    if (!processEngine || !processEngine->isPictureLoaded())
        return;
    CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
    const QString activity = host->currentCorrectionId() == g_cropCorrectionId ? g_userActivityCorrectionApplyed
                                                                              : g_userActivitySpecificCorrectionActivated;
    host->processActionAndNotify(g_cropCorrectionId, activity, QString());
    CUndoController::instance()->createUndoCommand(tr("Activate crop tool"));
}

void CMainWindow::onRecentFileClick(QString filePath)
{
    saveOldAndOpenNewFile(filePath);
}

void CMainWindow::waitForTheRender()
{
    IProcessEngine* processEngine = engine();
    if (!processEngine || !processEngine->isProcessingActive())
        return;
    // Greyed, as during an open's read: a command given while the window holds input back is dropped, and
    // the window shows it rather than looking idle.
    setControlsEnabled(true, false);
    processEngine->waitForRunningTask();
    setControlsEnabled(true, true);
}

bool CMainWindow::doImageRotation(bool right)
{
    IProcessEngine* processEngine = engine();
    if (!processEngine || !processEngine->isPictureLoaded())
        return false;
    if (processEngine->isAnyCorrectionApplyed(true)
        && !ZYX_zox2::CMessageBox::rotateQuestion(
            this, g_appTitle, tr("All your corrections will be reset. Do you want to rotate the image?")))
        return false;
    // A turn given while the engine renders counts: the tools' reset takes the lock the render holds.
    waitForTheRender();
    if (!processEngine->isPictureLoaded())
        return false;
    CCorrectionModuleHost::instance()->processActionAndNotify(g_emptyCorrectionId, g_userActivityResetAndCloseAllTools, QString());
    processEngine->rotateImageFromCurrentState(right ? RotationDirections::Right : RotationDirections::Left);
    return true;
}

void CMainWindow::onRotateLeft()
{
    if (doImageRotation(false))
        CUndoController::instance()->createUndoCommand(tr("Rotate Left"));
}

void CMainWindow::onRotateRight()
{
    if (doImageRotation(true))
        CUndoController::instance()->createUndoCommand(tr("Rotate Right"));
}

void CMainWindow::onCorrectionOrModuleStateIsChanged()
{
    CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
    const QString id = host->currentCorrectionId();
    if (id == g_emptyCorrectionId) {
        m_currentToolPaneId = id;
        auxDeleteAllNestedWidgets(m_ui.correctionToolPane);
        m_ui.correctionToolPane->hide();
        m_ui.action_Save->setEnabled(isPictureChanged());
        m_ui.saveButton->setEnabled(isPictureChanged());
        const bool loaded = engine() && engine()->isPictureLoaded();
        m_ui.actionSave_As->setEnabled(true);
        m_ui.actionToolBarSaveAs->setEnabled(true);
        m_ui.action_Close->setEnabled(loaded);
        m_toolActive = false;
        m_ui.settingsWidget->setOpenToolPane(nullptr);
        updateEscapeShortcut();
        offerTitleButton(m_snapshotButton, isPictureChanged());
        m_ui.actionTake_Snapshot->setEnabled(isPictureChanged());
        m_ui.actionRotate_Left->setEnabled(true);
        m_ui.actionRotate_Right->setEnabled(true);
        restoreHandTool();
    } else {
        m_toolActive = true;
        updateEscapeShortcut();
        offerTitleButton(m_snapshotButton, true);
        m_ui.actionTake_Snapshot->setEnabled(true);
        ICorrectionModuleInterfacePtr module = host->module(id);
        if (id == m_currentToolPaneId) {
            if (module)
                module->updateToolPane(m_ui.correctionToolPane->layout());
        } else {
            auxDeleteAllNestedWidgets(m_ui.correctionToolPane);
            m_currentToolPaneId = id;
            m_toolOpenedAtStep = CUndoController::instance()->undoStack()->index();
            m_toolSettledAtStep = m_toolOpenedAtStep;
            // The command that opens a tool records its step after the tool has opened (the crop's "Activate
            // crop tool", a palette's tool button); that step is the opening's, not a change in the tool.
            m_toolOpening = true;
            QTimer::singleShot(0, this, [this] { m_toolOpening = false; });
            QWidget* pane = module ? module->createToolPaneWidget(this) : nullptr;
            if (pane)
                m_ui.correctionToolPane->layout()->addWidget(pane);
            // Tab reaches the tool's Apply and Reset after the palettes.
            m_ui.settingsWidget->setOpenToolPane(pane);
            m_toolStateAtOpening = module ? module->serialize() : QByteArray();
            m_ui.correctionToolPane->show();
            lockCommandsForTool();
            if (id == g_keystoningCorrectionId || id == g_horizonCorrectionId || id == g_cropCorrectionId) {
                CHandTool* hand = CHandTool::instance();
                if (hand->isHandToolActive()) {
                    m_handToolRestoreState = 0;
                    hand->onFastPreview();
                } else {
                    m_handToolRestoreState = 1;
                }
            } else {
                restoreHandTool();
            }
        }
    }
    emit toolStateIsChanged(id != g_emptyCorrectionId);
}

bool CMainWindow::isToolChangePending()
{
    if (!m_toolActive)
        return false;
    // Every change the user makes in a tool records a step. Without one since the opening (or with each
    // undone), what differs in the module's state is the engine's answer to the opening itself: the
    // rectangle and handles laid out anew on the uncropped picture, the size label shown and hidden.
    if (m_toolSettledAtStep >= 0 && CUndoController::instance()->undoStack()->index() <= m_toolSettledAtStep)
        return false;
    ICorrectionModuleInterfacePtr module = CCorrectionModuleHost::instance()->module(m_currentToolPaneId);
    return !module || !module->isEqual(m_toolStateAtOpening, module->serialize());
}

void CMainWindow::closeOpenTool(bool apply)
{
    // Reset as the answer to the question before a close or an open drops the tool's change: the
    // perspective's and the horizon's own Reset put the correction back to none, which would take a
    // correction applied before the tool was opened again with it. The history goes back to the step at
    // which the tool was opened instead; what was applied before stays, and the picture counts as changed
    // when it still is.
    if (!apply && dropOpenToolChange()) {
        setPictureChanged(isPictureChangedSinceSave());
        if (!m_toolActive)
            return;
        // Opened before the history's start: the tool is applied as it now stands.
        apply = true;
    }
    // Through the pane's own buttons, so that the steps and their undo entries are those of a click.
    auto* pane = m_ui.correctionToolPane->findChild<CBaseCorrectionToolPane*>();
    if (pane) {
        if (!apply)
            QMetaObject::invokeMethod(pane, "reset", Qt::DirectConnection);
        QMetaObject::invokeMethod(pane, "apply", Qt::DirectConnection);
    }
    CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
    if (host->currentCorrectionId() != g_emptyCorrectionId)
        host->processActionAndNotify(host->currentCorrectionId(), g_userActivityCorrectionApplyed, QString());
    // The engine holds the applied parameters at once; the window's own flag follows only after the work.
    setPictureChanged(isPictureChangedSinceSave());
}

bool CMainWindow::dropOpenToolChange()
{
    const QString id = CCorrectionModuleHost::instance()->currentCorrectionId();
    if (id != g_keystoningCorrectionId && id != g_horizonCorrectionId)
        return false;
    QUndoStack* stack = CUndoController::instance()->undoStack();
    if (m_toolOpenedAtStep < 0 || m_toolOpenedAtStep > stack->index())
        return false;
    while (stack->index() > m_toolOpenedAtStep && stack->canUndo())
        CUndoController::instance()->undo();
    return stack->index() == m_toolOpenedAtStep;
}

void CMainWindow::restoreHandTool()
{
    if (m_handToolRestoreState == 1)
        CHandTool::instance()->onFastPreview();
    else if (m_handToolRestoreState == 0)
        CHandTool::instance()->onHandTool();
    m_handToolRestoreState = 2;
}

bool CMainWindow::isSaveEnabled()
{
    return m_ui.saveButton->isEnabled();
}

void CMainWindow::addMakeCrashAction()
{
    m_ui.actionMake_Crash->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(m_ui.actionMake_Crash, &QAction::triggered, this, &CMainWindow::onMakeCrash);
    addAction(m_ui.actionMake_Crash);
    m_ui.menu_Help->insertAction(m_ui.actionAbout, m_ui.actionMake_Crash);
    m_ui.menu_Help->insertSeparator(m_ui.actionAbout);
}

void CMainWindow::onMakeCrash()
{
    // An abnormal end as a crash gives one, so that crash watching and its report can be tried.
    std::raise(SIGSEGV);
}
