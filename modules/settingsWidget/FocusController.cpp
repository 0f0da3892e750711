#include "FocusController.h"

#include "utilsDll/logger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGraphicsItem>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QScrollArea>
#include <QWindow>
#include <QWidget>

namespace {

// The scene item a chain element is: a graphics object, or an object that is a graphics item too.
const QGraphicsItem* itemOf(const QObject* element)
{
    return dynamic_cast<const QGraphicsItem*>(element);
}

// The window an element of a chain shows in: a widget's own, a graphics object's view's.
const QWidget* windowOf(const QObject* element)
{
    if (const auto* widget = qobject_cast<const QWidget*>(element))
        return widget->window();
    if (const QGraphicsItem* item = itemOf(element)) {
        if (item->scene())
            for (const QGraphicsView* view : item->scene()->views())
                if (view->isVisible())
                    return view->window();
    }
    return nullptr;
}

// The view a person works a scene item in: one shown that takes the keys and passes them to its scene
// (not a loupe showing the same scene).
QGraphicsView* workingViewOf(const QGraphicsItem* item)
{
    if (item->scene())
        for (QGraphicsView* view : item->scene()->views())
            if (view->isVisible() && view->isInteractive() && view->focusPolicy() != Qt::NoFocus)
                return view;
    return nullptr;
}

// The window a key event's receiver belongs to: the platform window it first comes to, the widget it
// is handed to, or the scene and item a view passes it on to.
const QWidget* windowOfReceiver(QObject* receiver)
{
    if (const auto* window = qobject_cast<const QWindow*>(receiver)) {
        for (const QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                return top;
        return nullptr;
    }
    if (const auto* scene = qobject_cast<const QGraphicsScene*>(receiver)) {
        for (const QGraphicsView* view : scene->views())
            if (view->isVisible())
                return view->window();
        return nullptr;
    }
    return windowOf(receiver);
}

// Every scroll area the widget lies in scrolls it into view, as Qt's own Tab does.
void bringIntoView(QWidget* widget)
{
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            if (area->widget() && area->widget()->isAncestorOf(widget))
                area->ensureWidgetVisible(widget);
}

// Every controller alive, in the order they were made: the handles of the tools come first in the order
// their modules made them.
QList<FocusController*>& controllers()
{
    static QList<FocusController*> all;
    return all;
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

struct FocusController::Private {
    QList<QPointer<QObject>> chain;
    int fixedLength = 0;
    int index = -1;

    int position(QObject* object) const
    {
        for (int i = 0; i < chain.size(); ++i)
            if (chain[i] == object)
                return i;
        return -1;
    }

    bool eligible(int position) const
    {
        QObject* object = chain[position];
        if (!object)
            return false;
        // A control scrolled out of the column's view is still shown: Tab brings it into view.
        if (const QWidget* widget = qobject_cast<QWidget*>(object))
            return widget->isVisible() && widget->isEnabled() && !widget->size().isEmpty();
        return object->property("visible").toBool() && object->property("enabled").toBool();
    }

    // The window the chain shows in, told by its current element or, gone, by any other.
    const QWidget* window() const
    {
        if (const QWidget* own = windowOf(chain[index]))
            return own;
        for (const QPointer<QObject>& element : chain)
            if (const QWidget* other = windowOf(element))
                return other;
        return nullptr;
    }

    // An arrow key on a button of the chain moves the keys along the button's own row only: Qt's own
    // handling would hand them to whatever widget its focus order or the parents' key handling finds (a
    // field of another palette, whose value the next Up would change unseen). True when the key is
    // taken; a button that steps through a group of its own (radio buttons) keeps Qt's moves within it.
    bool arrowOnButton(int key)
    {
        auto* button = qobject_cast<QAbstractButton*>(chain[index].data());
        if (!button || button->autoExclusive() || button->group())
            return false;
        const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            const int neighbour = index + (back ? -1 : 1);
            if (neighbour >= 0 && neighbour < chain.size() && eligible(neighbour)) {
                auto* next = qobject_cast<QAbstractButton*>(chain[neighbour].data());
                if (next && next->parentWidget() == button->parentWidget() && sameRow(button, next)) {
                    index = neighbour;
                    next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                    return true;
                }
            }
        }
        return true;
    }

    static bool sameRow(const QWidget* a, const QWidget* b)
    {
        const QRect first = a->geometry();
        const QRect second = b->geometry();
        return first.center().y() >= second.top() && first.center().y() <= second.bottom();
    }

    // The next eligible position in the direction, the current one being the last candidate.
    int search(bool forwards) const
    {
        const int count = chain.size();
        for (int step = 1; step <= count; ++step) {
            const int candidate = ((forwards ? index + step : index - step) % count + count) % count;
            if (eligible(candidate))
                return candidate;
        }
        return -1;
    }
};

FocusController::FocusController(QObject* parent, const QList<QPointer<QObject>>& chain)
    : QObject(parent)
    , d(new Private)
{
    d->chain = chain;
    d->fixedLength = chain.size();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    controllers().append(this);
}

FocusController::~FocusController()
{
    controllers().removeAll(this);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void FocusController::setTail(const QList<QPointer<QObject>>& tail)
{
    QObject* current = d->index >= 0 && d->index < d->chain.size() ? d->chain[d->index].data() : nullptr;
    d->chain = d->chain.mid(0, d->fixedLength) + tail;
    d->index = current ? d->position(current) : -1;
}

int FocusController::currentIndex() const
{
    return d->index;
}

bool FocusController::focusFirstSceneItem(const QWidget* window)
{
    for (FocusController* controller : controllers()) {
        const Private& chain = *controller->d;
        for (int i = 0; i < chain.chain.size(); ++i) {
            QObject* element = chain.chain[i].data();
            const QGraphicsItem* item = itemOf(element);
            QGraphicsView* view = item ? workingViewOf(item) : nullptr;
            if (!view || !chain.eligible(i) || view->window() != window)
                continue;
            // The press notice every chain reads: this one's place moves to the item, the others' leave.
            QEvent press(static_cast<QEvent::Type>(itemPressEventType));
            QCoreApplication::sendEvent(element, &press);
            view->setFocus(Qt::TabFocusReason);
            const bool invoked = QMetaObject::invokeMethod(element, "setFocus", Qt::DirectConnection);
            ZYX_ASSERT_X(invoked);
            return invoked;
        }
    }
    return false;
}

void FocusController::leaveSceneItems()
{
    for (FocusController* controller : controllers()) {
        Private& chain = *controller->d;
        if (chain.index >= 0 && chain.index < chain.chain.size()
            && itemOf(chain.chain[chain.index].data()))
            chain.index = -1;
    }
}

bool FocusController::eventFilter(QObject* watched, QEvent* event)
{
    const int type = event->type();
    if (type == QEvent::MouseButtonPress || type == itemPressEventType) {
        const int position = d->position(watched);
        if (position >= 0) {
            d->index = position;
        } else {
            const QGraphicsItem* item = itemOf(watched);
            const auto* widget = qobject_cast<QWidget*>(watched);
            if ((item && (item->flags() & QGraphicsItem::ItemIsFocusable))
                || (widget && widget->focusPolicy() != Qt::NoFocus))
                d->index = -1; // the focus has left the chain
        }
    } else if (type == QEvent::FocusIn) {
        const int position = d->position(watched);
        if (position >= 0 && d->index == -1)
            d->index = position;
    } else if (type == QEvent::KeyPress && d->index >= 0 && d->index < d->chain.size()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (isArrow(key) && watched == d->chain[d->index])
            return d->arrowOnButton(key);
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return false;
        // A key typed in another window (a question over this one, a dialog) moves that window's focus:
        // the chain holds its place for when the keys come back to its own window.
        if (windowOfReceiver(watched) != d->window())
            return false;
        const bool forwards = key == Qt::Key_Tab;
        d->index = d->search(forwards);
        if (d->index < 0)
            return false;
        // A widget gets the reason a person's Tab gives, so that it behaves as reached by Tab: a field
        // selects its text and what is typed replaces it, never joins it.
        if (auto* widget = qobject_cast<QWidget*>(d->chain[d->index].data())) {
            widget->setFocus(forwards ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            bringIntoView(widget);
            return true;
        }
        const bool invoked = QMetaObject::invokeMethod(d->chain[d->index], "setFocus", Qt::DirectConnection);
        ZYX_ASSERT_X(invoked);
        return invoked;
    }
    return false;
}
