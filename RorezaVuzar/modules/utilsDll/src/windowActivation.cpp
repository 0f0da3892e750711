/*
 * Closes popups when the application goes inactive or a widget is minimised, and brings windows to
 * the front. A private observer, owned by TopLevelWindowDeactivator, watches the application and
 * calls the static clean-up. It uses qApp when it is made and when it goes, so the deactivator has
 * to be created after the QApplication and destroyed before it. WindowActivator needs no such
 * object and works on top-level widgets directly.
 */
#include "utilsDll/windowActivation.h"

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWindowStateChangeEvent>

namespace {

// Runs the clean-up when the application goes inactive or any widget of it is minimised.
class ResignObserver : public QObject
{
public:
    ResignObserver()
    {
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                TopLevelWindowDeactivator::deactivateAllTopLevelWidgets();
        });
        qApp->installEventFilter(this);
    }
    ~ResignObserver() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()) {
            auto* change = static_cast<QWindowStateChangeEvent*>(event);
            const bool minimised = static_cast<QWidget*>(watched)->windowState() & Qt::WindowMinimized;
            // Only the step into the minimised state counts; a change between two states that are
            // both minimised does no second clean-up.
            if (minimised && !(change->oldState() & Qt::WindowMinimized))
                TopLevelWindowDeactivator::deactivateAllTopLevelWidgets();
        }
        // False lets the event travel on: the filter sits on the application, so true would take
        // events away from their receivers.
        return false;
    }
};

} // namespace

TopLevelWindowDeactivator::TopLevelWindowDeactivator()
    : m_observer(new ResignObserver)
{
}

TopLevelWindowDeactivator::~TopLevelWindowDeactivator()
{
    delete m_observer;
}

void TopLevelWindowDeactivator::deactivateAllTopLevelWidgets()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The open list of a combo box is a top-level widget whose parent is the combo box, so it
        // is closed through that parent.
        if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget()))
            combo->hidePopup();
        if (widget->objectName() == QLatin1String("snapshotWidgetContainer"))
            widget->setVisible(false);
        if (auto* menu = qobject_cast<QMenu*>(widget))
            menu->close();
    }
}

bool WindowActivator::isAppActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void WindowActivator::activate(QWidget* widget)
{
    if (!widget)
        return;
    widget->setVisible(true);
    widget->activateWindow();
    widget->raise();
}

void WindowActivator::enableMenuBar(bool enable)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<QMainWindow*>(widget);
        // Asking for menuWidget() leaves a window without a menu bar as it is, while menuBar()
        // would create an empty one.
        if (!window || !window->menuWidget())
            continue;
        if (auto* bar = qobject_cast<QMenuBar*>(window->menuWidget())) {
            for (QAction* action : bar->actions())
                action->setEnabled(enable);
        }
    }
}
