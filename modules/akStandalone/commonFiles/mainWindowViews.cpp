// The main window's views, image-size labels, screen modes and docks.

#include "mainWindow.h"

#include "BeforeAfterView.h"
#include "COutsidePanelWidget.h"
#include "CSettingsWidget.h"
#include "CUndoController.h"
#include "baseApplication.h"
#include "correctionModuleHost.h"
#include "dockWidget.h"
#include "CScrollArea.h"
#include "RecentFilesWidget.h"
#include "loupeWidget.h"

#include "utilsDll/imageSizeText.h"
#include "utilsDll/interfaceHelpers.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Switches the window between the single view, the double view and the start page, and keeps the
// size labels, the full-screen controls and the docks in step with it. The page, m_currentView,
// the module host's mode and the two checked actions all express one choice, so onViewSingle and
// onViewDouble set them together. Full-screen changes arrive as notifications from the desktop and
// end in a queued refresh of the toolbar. The slots that show or hide docks finish by deriving the
// arrow and the menu text anew from the docks' actual state.
const QString expandCollapseStyle = QStringLiteral(
    "QWidget#settingsExpandCollapseButton{image: url(:/icons/settingsPanel/hide-arrow.png);\tpadding: 0px; "
    "border: none; background-color: transparent;}"
    "QWidget#settingsExpandCollapseButton:hover{image: url(:/icons/settingsPanel/hide-arrow-hover.png);}"
    "QWidget#settingsExpandCollapseButton:pressed{image: url(:/icons/settingsPanel/hide-arrow-active.png);}"
    "QWidget#settingsExpandCollapseButton:disabled{image: url(:/icons/settingsPanel/hide-arrow-disabled.png);}"
    "QWidget#settingsExpandCollapseButton:focus{image: url(:/icons/settingsPanel/hide-arrow-focus.png);}");

} // namespace

// Makes no undo step, because deserializeUiState calls it while a recorded state is being
// restored; onViewSingleManually adds the step for a switch by the user.
void CMainWindow::onViewSingle()
{
    // Both actions are enabled again here because showStartPage disables them.
    m_ui.actionViewSingle->setEnabled(true);
    m_ui.actionViewDouble->setEnabled(true);
    m_ui.stackedWidget->setCurrentIndex(0);
    m_currentView = m_ui.graphicsViewSingle;
    CCorrectionModuleHost::instance()->setSingleMode();
    {
        // The checks only follow a switch already made. With the signals held back, setting them
        // cannot set off the slots connected to the actions; the blockers let go at the closing
        // brace, before the tiles are requested.
        const QSignalBlocker blockSingle(m_ui.actionViewSingle);
        const QSignalBlocker blockDouble(m_ui.actionViewDouble);
        m_ui.actionViewSingle->setChecked(true);
        m_ui.actionViewDouble->setChecked(false);
    }
    if (m_ui.actionViewSingle->isChecked())
        m_ui.graphicsViewSingle->updateHiResRegion(true);
    emit updateCropSizeLabelUnits();
}

void CMainWindow::onViewDouble()
{
    m_ui.actionViewSingle->setEnabled(true);
    m_ui.actionViewDouble->setEnabled(true);
    m_ui.stackedWidget->setCurrentIndex(1);
    // In the double view the after view counts as the current one; onCEParamsChanged compares
    // m_currentView to choose which view to refresh.
    m_currentView = m_ui.graphicsViewDAfter;
    CCorrectionModuleHost::instance()->setSplitedMode();
    {
        const QSignalBlocker blockSingle(m_ui.actionViewSingle);
        const QSignalBlocker blockDouble(m_ui.actionViewDouble);
        m_ui.actionViewDouble->setChecked(true);
        m_ui.actionViewSingle->setChecked(false);
    }
    if (m_ui.actionViewDouble->isChecked()) {
        // Both halves are on screen now, so each needs its own tile, where the single view
        // requests one.
        m_ui.graphicsViewDBefore->updateHiResRegion(true);
        m_ui.graphicsViewDAfter->updateHiResRegion(true);
    }
    emit updateCropSizeLabelUnits();
}

// Every view on screen asks for its tile again, the before view too: a hidden one asks when it is shown.
void CMainWindow::onTilesOutdated()
{
    for (CBaseGraphicsView* view : std::initializer_list<CBaseGraphicsView*>{
             m_ui.graphicsViewSingle, m_ui.graphicsViewDBefore, m_ui.graphicsViewDAfter})
        view->updateHiResRegion(false);
}

void CMainWindow::onViewSingleManually()
{
    onViewSingle();
    CUndoController::instance()->createUndoCommand(tr("Switch to Single view"));
}

void CMainWindow::onViewDoubleManually()
{
    onViewDouble();
    CUndoController::instance()->createUndoCommand(tr("Switch to Double view"));
}

bool CMainWindow::isSingleMode() const
{
    // Judged by the page on screen, not by the check of the action.
    return m_ui.stackedWidget->currentIndex() == 0;
}

void CMainWindow::showStartPage()
{
    m_ui.actionViewSingle->setEnabled(false);
    m_ui.actionViewDouble->setEnabled(false);
    m_ui.stackedWidget->setCurrentWidget(m_ui.recentFilesPage);
    // Without a picture nothing is corrected: the panels show every switch off, as at a start. The crop
    // keeps its switch for the next picture, which restores it from the crop's setting.
    for (COutsidePanelWidget* panel : findChildren<COutsidePanelWidget*>())
        panel->showSwitchedOff();
}

void CMainWindow::onInitialImageSizeChanged(const QSize& size)
{
    m_initialImageSize = size;
    updateImageSizeLabels();
}

void CMainWindow::updateImageSizeLabels()
{
    const auto invalid = [](const QSize& size) { return size.width() < 1 || size.height() < 1; };
    // The two sizes arrive separately, the initial one through onInitialImageSizeChanged and the
    // result through onAfterSceneRectChanged. Until both are at least 1 x 1 all three labels stay
    // empty, so a half-known pair is never shown.
    if (invalid(m_initialImageSize) || invalid(m_resultImageSize)) {
        m_ui.labelDBeforeSize->clear();
        m_ui.labelDAfterSize->clear();
        m_ui.labelSingleSize->clear();
        return;
    }
    m_ui.labelDBeforeSize->setText(ZYX_zox2::sizeToString(m_initialImageSize));
    // With an initial size of 4000 x 3000 and a result of 2000 x 1500, the before label shows the
    // first and the other two the second. While m_otherScene is set, all three show 4000 x 3000.
    const QString shown = ZYX_zox2::sizeToString(m_otherScene ? m_initialImageSize : m_resultImageSize);
    m_ui.labelDAfterSize->setText(shown);
    m_ui.labelSingleSize->setText(shown);
}

void CMainWindow::setBackgroundColor(int)
{
    // The argument is not used; whatever value comes in, the background is loaded again.
    loadViewBackground();
}

bool CMainWindow::isInFullScreen() const
{
    return MacOSIsFullScreenMode(long(const_cast<CMainWindow*>(this)->winId()));
}

void CMainWindow::onChangeScreenMode()
{
    // The desktop switches the window; the switch comes back through onFullScreenMode or
    // onNormalScreenMode, as it does when the desktop switches by itself.
    MacOSToggleFullScreenMode(long(winId()));
    m_ui.dockWidgetSettings->adjustDockHeight();
    const QWidget* settingsDock = m_ui.dockWidgetSettings;
    // The loupe dock goes directly below the settings dock, so this has to follow the height
    // adjustment above: with the settings dock at y 60 and 500 high, the loupe dock moves to y
    // 560.
    m_ui.dockWidgetLoupe->move(settingsDock->x(), settingsDock->y() + settingsDock->height());
}

void CMainWindow::onFullScreenMode()
{
    m_normalGeometry = saveGeometry();
    m_wasMaximized = isMaximized();
    // In plugin mode setupAppModeUI keeps the menu bar hidden, so neither screen mode handler
    // touches it there.
    if (!m_pluginMode)
        m_ui.menuBar->hide();
    // Queued, so the toolbar is refreshed from the event loop after this handler has returned. The
    // slot is looked up by its name at run time: renaming it without changing this string still
    // compiles, but the refresh no longer happens.
    QMetaObject::invokeMethod(this, "onScreenModeChanged", Qt::QueuedConnection);
}

void CMainWindow::onNormalScreenMode()
{
    if (!m_pluginMode)
        m_ui.menuBar->show();
    m_normalGeometry.clear();
    QMetaObject::invokeMethod(this, "onScreenModeChanged", Qt::QueuedConnection);
}

namespace {
// Lets every widget below the parent re-read its mouse tracking (hover state after a mode switch).
void auxSendMouseTrackingEvent(const QObjectList& children)
{
    for (QObject* child : children) {
        if (child->isWidgetType()) {
            QEvent event(QEvent::MouseTrackingChange);
            QCoreApplication::sendEvent(child, &event);
        }
        // Descends through children that are not widgets as well, since they may have widgets
        // below them.
        auxSendMouseTrackingEvent(child->children());
    }
}
} // namespace

void CMainWindow::onScreenModeChanged()
{
    QEvent leave(QEvent::Leave);
    // sendEvent delivers before it returns, so an event on the stack lives long enough; a posted
    // one would have to be on the heap.
    QCoreApplication::sendEvent(m_ui.toolBar, &leave);
    QEvent resize(QEvent::Resize);
    QCoreApplication::sendEvent(m_ui.toolBar, &resize);
    updateFullScreenActionText();
    auxSendMouseTrackingEvent(m_ui.toolBar->children());
}

void CMainWindow::updateFullScreenActionText()
{
    QString text;
    if (isInFullScreen()) {
        if (m_fullScreenButton)
            m_fullScreenButton->setIcon(m_leaveFullScreenIcon);
        text = QStringLiteral("&") + tr("Standard Display");
    } else {
        if (m_fullScreenButton)
            m_fullScreenButton->setIcon(m_enterFullScreenIcon);
        text = QStringLiteral("&") + tr("Full Screen");
    }
    // Whether Escape has anything to do depends on the screen mode, so the shortcut is set again
    // at each refresh.
    updateEscapeShortcut();
    m_ui.actionFull_Screen->setText(text + QStringLiteral("     "));
    if (m_fullScreenButton) {
        // The tip is built from the action's text, so it has to come after setText above or it
        // would name the previous mode.
        m_fullScreenButton->setToolTip(
            ZYX_zox2::toolTipWithShortcut(m_ui.actionFull_Screen->text(), m_ui.actionFull_Screen->shortcut()));
    }
}

void CMainWindow::updateEscapeShortcut()
{
    // Enabled only while there is a full screen or an open tool to leave; otherwise the shortcut
    // does not take the Escape key.
    m_escapeShortcut->setEnabled(isInFullScreen() || m_toolActive);
}

void CMainWindow::onExitFullScreenModeShortcut()
{
    // Full screen goes first: with a tool open in full screen, the first Escape returns to the
    // normal window and leaves the tool open, and a later one closes the tool.
    if (isInFullScreen()) {
        onChangeScreenMode();
        return;
    }
    // An open tool is left as the question before a close leaves it when its change is not kept.
    if (m_toolActive)
        closeOpenTool(false);
}

void CMainWindow::adjustFullScreenButtonPos()
{
    if (!m_fullScreenButton)
        return;
    // Placed by hand, 6 pixels from the right edge and 7 from the bottom: in a toolbar of 1200 x
    // 60, a button of 24 x 24 goes to x 1170, y 29. No layout keeps it there, so this has to be
    // called again when the toolbar's size changes.
    m_fullScreenButton->move(m_ui.toolBar->width() - m_fullScreenButton->width() - 6,
                             m_ui.toolBar->height() - m_fullScreenButton->height() - 7);
}

QList<CDockWidget*> CMainWindow::getAllDocks() const
{
    return {m_ui.dockWidgetSettings, m_ui.dockWidgetLoupe};
}

QList<QWidget*> CMainWindow::getNonFloatingDocks() const
{
    QList<QWidget*> docks;
    if (!m_ui.dockWidgetLoupe->isFloating())
        docks << m_ui.dockWidgetLoupe;
    if (!m_ui.dockWidgetSettings->isFloating())
        docks << m_ui.dockWidgetSettings;
    return docks;
}

QList<QWidget*> CMainWindow::getVisibleDocks() const
{
    QList<QWidget*> docks;
    if (m_ui.dockWidgetSettings->isVisible())
        docks << m_ui.dockWidgetSettings;
    if (m_ui.dockWidgetLoupe->isVisible())
        docks << m_ui.dockWidgetLoupe;
    return docks;
}

void CMainWindow::onShowOrHideDockWidget()
{
    bool anyHidden = false;
    for (CDockWidget* dock : getAllDocks())
        anyHidden = anyHidden || dock->isHidden();
    // One hidden dock is enough to show them all; they are hidden only when none was. With the
    // loupe hidden and the settings shown, the first call shows both and the next hides both. The
    // flag is settled in a loop of its own, before any dock changes.
    for (CDockWidget* dock : getAllDocks())
        dock->setVisible(anyHidden);
    adjustShowOrHideSettingsButtonAndActionsState();
}

void CMainWindow::showHideDockWidget(bool show)
{
    for (QWidget* dock : getNonFloatingDocks())
        dock->setVisible(show);
    adjustShowOrHideSettingsButtonAndActionsState();
}

void CMainWindow::onPinUnpinDockWidget()
{
    // Each docked dock is flipped on its own, so one shown and one hidden change places. Floating
    // docks are left alone.
    for (QWidget* dock : getNonFloatingDocks())
        dock->setVisible(!dock->isVisible());
    adjustShowOrHideSettingsButtonAndActionsState();
}

void CMainWindow::onDockTopLevelChanged()
{
    const QList<QWidget*> docked = getNonFloatingDocks();
    // With every dock floating, the holder of the expand button has nothing to expand and is
    // hidden. Once a dock is back, the holder returns and the docked ones are shown, even if they
    // were hidden before.
    if (docked.isEmpty()) {
        m_ui.settingsWidgetWithButton->hide();
    } else {
        m_ui.settingsWidgetWithButton->show();
        for (QWidget* dock : docked)
            dock->show();
    }
    adjustShowOrHideSettingsButtonAndActionsState();
}

void CMainWindow::adjustShowOrHideSettingsButtonAndActionsState()
{
    bool dockedVisible = false;
    for (QWidget* dock : getNonFloatingDocks())
        dockedVisible = dockedVisible || dock->isVisible();
    QString style = expandCollapseStyle;
    // The path of every button state contains this text, so one replacement turns the whole set:
    // hide-arrow-hover.png becomes show-arrow-hover.png. A new state's icon must follow the same
    // naming and exist in both directions.
    if (!dockedVisible)
        style.replace(QStringLiteral("hide-arrow"), QStringLiteral("show-arrow"));
    m_ui.settingsExpandCollapseButton->setStyleSheet(style);

    bool anyHidden = false;
    // The menu text looks at all docks, the arrow above only at the docked ones. With the settings
    // dock floating and shown and the loupe docked and visible, the arrow offers hiding and the
    // text reads Hide Controls; hiding the loupe turns both.
    for (CDockWidget* dock : getAllDocks())
        anyHidden = anyHidden || dock->isHidden();
    const QString text = anyHidden ? tr("&Show Controls") : tr("&Hide Controls");
    m_ui.actionHide_Controls->setText(text);
    QString tip = text;
    // The ampersand marks the menu's access key and has no use in a tool tip: "&Show Controls"
    // becomes "Show Controls".
    tip.remove(tip.indexOf(QLatin1Char('&')), 1);
    m_ui.actionHide_Controls->setToolTip(tip);
}

void CMainWindow::setupDockWidgetsWidth()
{
    m_ui.dockWidgetSettings->setFixedWidth(320);
    m_ui.scrollArea->setFixedWidth(314);
    // Inside the scroll area of 314 the content may shrink to 301, so 13 pixels can go to a
    // vertical scroll bar before the content becomes too wide.
    m_ui.settingsWidget->setMinimumWidth(301);
    m_ui.settingsWidget->setMaximumWidth(314);
    m_ui.dockWidgetLoupe->setFixedWidth(320);
    m_ui.scrollArea_2->setFixedWidth(320);
    m_ui.loupeWidget->setFixedWidth(320);
}

// The height left for the settings dock once the toolbar, a docked loupe and the menu bar or
// bottom toolbar are taken off. A window 900 high with a toolbar of 60, a loupe fixed at 240 and a
// menu bar of 22 leaves 578.
int CMainWindow::availableDockHeight()
{
    int height = this->height() - m_ui.toolBar->height();
    // The loupe dock takes the height it is fixed at once the window lays it out again; asked right after
    // its content changed, its present height is still the old one, and the correction dock would reach
    // behind it with its last controls out of reach.
    const CDockWidget* loupe = m_ui.dockWidgetLoupe;
    // Equal minimum and maximum mean a fixed height, which holds already before the next layout;
    // otherwise the present height is used. A floating loupe takes no room in the window.
    if (!loupe->isFloating())
        height -= loupe->minimumHeight() == loupe->maximumHeight() ? loupe->minimumHeight() : loupe->height();
    height -= m_pluginMode ? m_ui.bottomToolBar->height() : m_ui.menuBar->height();
    return height;
}
