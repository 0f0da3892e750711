// The main window's UI state for undo steps and its layout settings between runs.

#include "mainWindow.h"

#include "baseApplication.h"
#include "dockWidget.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/logger.h"
#include "utilsDll/scripting.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QApplication>
#include <QDataStream>
#include <QDesktopWidget>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>

namespace {
// Turns the window's state into bytes and settings and back, on two separate paths. For undo
// steps, serializeUiState writes the page and the focused widget, and deserializeUiState reads
// them in the same order. Between runs, saveSettings stores the docks' order and visibility and
// the screen, and loadSettings applies them. The first two keys below name entries of the focus
// map, the others name settings; saving and loading share them, so a key changed here no longer
// finds what an earlier run stored.
const QString focusWidgetKey = QStringLiteral("focusWidget");
const QString focusWidgetNameKey = QStringLiteral("focusWidgetObjectName");
const QString dockOrderKey = QStringLiteral("ZyxMainWindowState");
const QString dockedVisibleKey = QStringLiteral("app_settingWidgetVisible");
const QString floatingVisibleKey = QStringLiteral("app_floatingWidgetVisible");
const QString screenNumberKey = QStringLiteral("app_mwScreenNumber");
} // namespace

QString CMainWindow::id()
{
    return QStringLiteral("MainWindow");
}

QByteArray CMainWindow::serializeUiState()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream carries no field names: deserializeUiState must read a qint32 and then the map,
    // exactly as written here.
    out << qint32(m_ui.stackedWidget->currentIndex());
    QMap<QString, QVariant> focus;
    if (QWidget* widget = QApplication::focusWidget()) {
        // The name goes along with the address because a destroyed widget's address can be given
        // to a new one; both must match before the focus is set.
        focus.insert(focusWidgetKey, quint64(quintptr(widget)));
        focus.insert(focusWidgetNameKey, widget->objectName());
    }
    out << focus;
    return bytes;
}

void CMainWindow::deserializeUiState(const QByteArray& state)
{
    QDataStream in(state);
    qint32 page = 0;
    in >> page;
    // Page 1 is the double view; any other value, also the 0 that empty bytes give, leads to the
    // single view. The action's check is asked first, so a view already chosen is not switched to
    // again and its tiles are not requested anew.
    if (page == 1) {
        if (!m_ui.actionViewDouble->isChecked())
            onViewDouble();
    } else if (!m_ui.actionViewSingle->isChecked()) {
        onViewSingle();
    }
    QMap<QString, QVariant> focus;
    in >> focus;
    // If nothing had the focus when the state was taken, the map is empty and the focus stays
    // where it is.
    if (!focus.contains(focusWidgetKey) || !focus.contains(focusWidgetNameKey))
        return;
    const quint64 address = focus.value(focusWidgetKey).toULongLong();
    if (!address)
        return;
    // The address is only compared with the widgets alive now, never followed on its own.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (quint64(quintptr(widget)) == address && widget->objectName() == focus.value(focusWidgetNameKey).toString()) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void CMainWindow::restoreUiState(const QByteArray& bytes, bool flag)
{
    QScrollBar* bar = m_ui.scrollArea->verticalScrollBar();
    const bool wasVisible = bar->isVisible();
    SerializableUiImpl::deserialize(bytes, flag, QString());
    // Only when the restored content brings up a scroll bar that was not there before. The detour
    // through AlwaysOff makes the area lay itself out again around the bar, and the policy ends at
    // AsNeeded.
    if (!wasVisible && bar->isVisible()) {
        m_ui.scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_ui.scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

void CMainWindow::loadSettings()
{
    m_ui.dockWidgetSettings->loadState();
    m_ui.dockWidgetLoupe->loadState();

    ZYX_zox2::CSettings settings;
    QMap<int, QString> order;
    QDataStream in(settings.value(dockOrderKey).toByteArray());
    in >> order;
    // The map runs through its keys in ascending order, and the keys are the docks' y positions
    // from saveSettings. Docks saved at y 300 and y 60 are therefore added with the one at 60
    // first, which restores their order from top to bottom. Without a stored value the map is
    // empty and the docks stay as they are.
    for (auto entry = order.constBegin(); entry != order.constEnd(); ++entry) {
        auto* dock = findChild<QDockWidget*>(entry.value());
        if (!dock)
            continue;
        // Asked before the removal: a dock that has been taken out of the window no longer belongs
        // to an area.
        const Qt::DockWidgetArea area = dockWidgetArea(dock);
        removeDockWidget(dock);
        addDockWidget(area, dock);
        // Removing hides the dock; its visibility is set from the settings below.
        dock->show();
    }

    const bool dockedVisible = ZYX_zox2::choiceOf(settings.value(dockedVisibleKey), true);
    for (QWidget* dock : getNonFloatingDocks())
        dock->setVisible(dockedVisible);
    const bool floatingVisible = ZYX_zox2::choiceOf(settings.value(floatingVisibleKey), true);
    for (CDockWidget* dock : getAllDocks()) {
        if (!dock) {
            ZYX_ASSERT(dock);
            continue;
        }
        if (dock->isFloating())
            dock->setVisible(floatingVisible);
    }
    adjustShowOrHideSettingsButtonAndActionsState();

    const int screen = settings.value(screenNumberKey, 0).toInt();
    const QList<QScreen*> screens = QGuiApplication::screens();
    bool ok = false;
    const long current = MacOSGetDisplayID(long(winId()), ok);
    // A number outside the present list of screens, such as after a monitor was unplugged, leaves
    // the window where it is.
    if (screen >= 0 && screen < screens.size() && (!ok || screen != current))
        move(screens.at(screen)->availableGeometry().topLeft());

    setupAppModeUI();
    if (m_fullScreenButton)
        adjustFullScreenButtonPos();
}

void CMainWindow::saveSettings()
{
    m_ui.dockWidgetSettings->saveState();
    m_ui.dockWidgetLoupe->saveState();

    QMap<int, QString> order;
    bool dockedVisible = false;
    for (QWidget* dock : {static_cast<QWidget*>(m_ui.dockWidgetLoupe), static_cast<QWidget*>(m_ui.dockWidgetSettings)}) {
        // Floating docks have no place in the order, and their visibility is stored under its own
        // key below.
        if (static_cast<QDockWidget*>(dock)->isFloating())
            continue;
        // The y position as the key is what sorts the docks from top to bottom for loadSettings.
        order.insert(dock->y(), dock->objectName());
        dockedVisible = dockedVisible || dock->isVisible();
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << order;

    ZYX_zox2::CSettings settings;
    settings.setValue(dockedVisibleKey, dockedVisible);
    settings.setValue(dockOrderKey, bytes);
    bool floatingVisible = false;
    for (QWidget* widget : getVisibleDocks()) {
        auto* dock = qobject_cast<QDockWidget*>(widget);
        if (!dock) {
            ZYX_ASSERT(dock);
            continue;
        }
        if (dock->isFloating()) {
            // One visible floating dock is enough; on loading, the value applies to all floating
            // docks alike.
            floatingVisible = true;
            break;
        }
    }
    settings.setValue(floatingVisibleKey, floatingVisible);
    bool ok = false;
    settings.setValue(screenNumberKey, int(MacOSGetDisplayID(long(winId()), ok)));
}

void CMainWindow::setupAppModeUI()
{
    for (QAction* action : {m_ui.actionSave_As, m_ui.action_Close, m_ui.action_Open, m_ui.actionToolBarSaveAs,
                            m_ui.actionToolBarOpen, m_ui.actionRotate_Left, m_ui.actionRotate_Right})
        action->setVisible(!m_pluginMode);
    // The menu bar belongs to the standalone application and the bottom toolbar to plugin mode.
    // availableDockHeight subtracts the one that is shown here, so the two have to change
    // together.
    m_ui.menuBar->setVisible(!m_pluginMode);
    m_ui.bottomToolBar->setVisible(m_pluginMode);
}

void CMainWindow::tellSettingsNotSaved()
{
    // A script has nobody to answer a message box, so in scripting mode the failure is not shown.
    if (ZYX_zox2::CScripting::getInstance()->isScriptingMode())
        return;
    ZYX_zox2::CMessageBox::warning(this, g_appTitle,
                                   tr("The settings could not be saved. Please check that there is enough free space "
                                      "and that you have the required permissions."));
}
