// A walk generated from the window's widget tree, in one language (ZYX_TEST_LANGUAGE, a stored language
// number; English without it): every control that takes the keyboard, in every palette with each of its
// tools open, the open tool's pane, the window's bars and docks, the preferences and the save options, is
// reached by Tab, seen to have the keys, and, where it takes text, typed over and left one of four ways
// (Tab, Return, Escape, a click into another field) in turn; what it shows then, and for a palette's
// field what the picture's corrections hold, is compared with what was typed.

#include "documentWindowCase.h"
#include "engineReading.h"
#include "windowTestDriver.h"

#include "CSettingsWidget.h"
#include "dockWidget.h"
#include "CSlider.h"
#include "mainWindow.h"
#include "ZoomController.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QDockWidget>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QShortcut>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

QString nameOf(const QWidget* widget)
{
    return widget ? QStringLiteral("%1 “%2”").arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                  : QStringLiteral("nothing");
}

// The engine's value of the parameter in its current corrections; `absent` when they do not hold it
// (a parameter at its default is left out).
double engineValue(const QString& key, double absent)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\b%1\\s*=\\s*([-0-9.eE]+)").arg(key)).match(afterDictionary());
    return match.hasMatch() ? match.captured(1).toDouble() : absent;
}


// A control the keyboard reaches by Tab itself (not one that hands its focus to another), usable now.
bool reachable(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isVisible()
        && widget->isEnabled() && !widget->size().isEmpty();
}

// The controls of the frames that take the keyboard, generated from the widget tree: each frame's
// descendants in child order.
QList<QWidget*> controlsOf(const QList<QWidget*>& frames)
{
    QList<QWidget*> controls;
    for (QWidget* frame : frames)
        for (QWidget* widget : frame->findChildren<QWidget*>())
            if (reachable(widget) && !controls.contains(widget))
                controls << widget;
    return controls;
}

// How a typed-over field is left; each field in turn is left the next way.
enum class Leave { Tab, Return, Escape, Click };

QString wordFor(Leave leave)
{
    switch (leave) {
    case Leave::Tab: return QStringLiteral("Tab");
    case Leave::Return: return QStringLiteral("Return");
    case Leave::Escape: return QStringLiteral("Escape");
    case Leave::Click: return QStringLiteral("a click elsewhere");
    }
    return QString();
}

// What the walk saw: the controls reached, seen, typed over and read back, and what went otherwise.
struct Walk
{
    int controls = 0;
    int reached = 0;
    int seen = 0;
    int typedOver = 0;
    int readBack = 0;
    QStringList found;
    int leaveTurn = 0;
    int handles = 0;
    int handlesReached = 0;
    // The controls operated by the keys: toggled, chosen, pressed, or through their other way; and the
    // buttons pressed whose command had nothing to do (neither Space nor a click changed anything).
    int operated = 0;
    int pressedIdle = 0;
    // The controls that never take the keys, each with the way it has instead, pressed.
    int withOtherWay = 0;
    QStringList otherWays;

    QString summary(const QString& what) const
    {
        return QStringLiteral("%1: %2 controls, %3 reached by Tab, %4 seen with the keys, %5 typed over, %6 read back")
            .arg(what)
            .arg(controls)
            .arg(reached)
            .arg(seen)
            .arg(typedOver)
            .arg(readBack)
            + (handles > 0 ? QStringLiteral("; %1 handles in the view, %2 reached by F6 and Tab").arg(handles).arg(handlesReached)
                           : QString())
            + QStringLiteral(", %1 operated by the keys (%2 more pressed, with nothing to do)").arg(operated).arg(pressedIdle)
            + (withOtherWay == 0 ? QString()
                                 : QStringLiteral("; %1 taking no keys, each pressed by its other way:\n  ").arg(withOtherWay)
                                       + otherWays.join(QStringLiteral("\n  ")));
    }
};

// The handles an open tool shows in the window's views: the scene items that take the keys themselves.
QList<QGraphicsItem*> shownHandles()
{
    QList<QGraphicsItem*> handles;
    for (QGraphicsView* view : mainWindow()->findChildren<QGraphicsView*>())
        if (view->isVisible() && view->isInteractive() && view->scene())
            for (QGraphicsItem* item : view->scene()->items()) {
                auto* object = dynamic_cast<QObject*>(item);
                if (object && (item->flags() & QGraphicsItem::ItemIsFocusable) && item->isVisible() && item->isEnabled()
                    && object->metaObject()->indexOfSlot("setFocus()") >= 0 && !handles.contains(item))
                    handles << item;
            }
    return handles;
}

QString nameOf(QGraphicsItem* item)
{
    auto* object = dynamic_cast<QObject*>(item);
    return object ? QStringLiteral("%1 “%2”").arg(QLatin1String(object->metaObject()->className()), object->objectName())
                  : QStringLiteral("an item");
}

// The scene item the keyboard is on: the focused item of the scene whose view has the keys.
QGraphicsItem* itemWithTheKeys()
{
    auto* view = qobject_cast<QGraphicsView*>(QApplication::focusWidget());
    return view && view->scene() ? view->scene()->focusItem() : nullptr;
}

// The open tool's handles, from the column by F6, each in turn by Tab, seen to have the keys, and left by
// Escape back to the column.
void walkHandles(const QList<QWidget*>& frames, Walk& walk)
{
    const QList<QGraphicsItem*> handles = shownHandles();
    walk.handles = handles.size();
    if (handles.isEmpty())
        return;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QList<QGraphicsItem*> reached;
    for (int tab = 0; tab <= handles.size(); ++tab) {
        QGraphicsItem* item = itemWithTheKeys();
        if (!item)
            break;
        if (!reached.contains(item))
            reached << item;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    walk.handlesReached = reached.size();
    for (QGraphicsItem* handle : handles)
        if (!reached.contains(handle))
            walk.found << QStringLiteral("the handle %1 was never reached by F6 and Tab").arg(nameOf(handle));
    if (!itemWithTheKeys()) {
        walk.found << QStringLiteral("Tab took the keys from the handles to %1").arg(nameOf(QApplication::focusWidget()));
        return;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QWidget* back = QApplication::focusWidget();
    bool inFrames = false;
    for (const QWidget* frame : frames)
        inFrames = inFrames || (back && frame->isAncestorOf(back));
    if (!inFrames)
        walk.found << QStringLiteral("Escape on a handle left the keys on %1").arg(nameOf(back));
}

// A control a person presses: a button, a box, a slider.
bool isControl(const QWidget* widget)
{
    return widget->inherits("QAbstractButton") || widget->inherits("QComboBox") || widget->inherits("QAbstractSlider")
        || widget->inherits("QLineEdit");
}

// The command a control that never takes the keys stands for, where it is an action of the window: a
// tool bar button's own action, or the menu entry a palette's title button is linked to.
QAction* commandOf(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QToolButton*>(control))
        if (QAction* action = button->defaultAction())
            return action;
    return qobject_cast<QAction*>(control->property("command").value<QObject*>());
}

// The menu of the menu bar that shows the action; null when none does.
QMenu* menuShowing(const QAction* action)
{
    if (!action)
        return nullptr;
    for (QWidget* shown : action->associatedWidgets())
        if (auto* menu = qobject_cast<QMenu*>(shown))
            if (mainWindow()->menuBar()->actions().contains(menu->menuAction()))
                return menu;
    return nullptr;
}

// A keyboard way to a control that never takes the keys: keys to press, or a menu entry reached by F10
// and the arrow keys.
struct OtherWay
{
    QKeySequence keys;
    QAction* entry = nullptr;

    bool isEmpty() const { return keys.isEmpty() && !entry; }
    QString describe() const
    {
        return entry ? QStringLiteral("menu entry “%1”").arg(entry->text().remove(QLatin1Char('&')))
                     : QStringLiteral("key %1").arg(keys.toString(QKeySequence::NativeText));
    }
};

// The way to a control that never takes the keys: its command's key or menu entry, or a key of the window
// named in its tool tip; empty when it has none.
OtherWay otherWayTo(const QWidget* control, const QWidget* window)
{
    OtherWay way;
    if (QAction* action = commandOf(control)) {
        if (!action->shortcut().isEmpty()) {
            way.keys = action->shortcut();
            return way;
        }
        if (menuShowing(action)) {
            way.entry = action;
            return way;
        }
    }
    QList<QKeySequence> keys;
    for (const QAction* action : window->findChildren<QAction*>())
        keys << action->shortcuts();
    for (const QShortcut* shortcut : window->findChildren<QShortcut*>())
        keys << shortcut->key();
    // The longest first, so that "Ctrl+Shift+L" is not read as "Ctrl+S".
    std::sort(keys.begin(), keys.end(), [](const QKeySequence& a, const QKeySequence& b) {
        return a.toString(QKeySequence::NativeText).size() > b.toString(QKeySequence::NativeText).size();
    });
    const QString toolTip = control->toolTip();
    for (const QKeySequence& key : keys) {
        const QString text = key.toString(QKeySequence::NativeText);
        // Named as a tool tip names a key: in brackets, the language's own or the plain ones.
        if (!text.isEmpty()
            && (toolTip.contains(QLatin1Char('(') + text + QLatin1Char(')'))
                || toolTip.contains(QChar(0xFF08) + text + QChar(0xFF09)))) {
            way.keys = key;
            return way;
        }
    }
    return way;
}

// The keys of the way pressed as a person presses them, on whatever has the keys; a menu entry from F10,
// Right to its menu, Down to the entry and Return. False when the menu or the entry was never reached.
bool pressWay(const OtherWay& way)
{
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : mainWindow();
    if (!way.entry) {
        const int combined = way.keys[0];
        QTest::keyClick(focus, Qt::Key(combined & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
        return true;
    }
    QMenu* menu = menuShowing(way.entry);
    QTest::keyClick(focus, Qt::Key_F10);
    if (!waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
        return false;
    const int menus = mainWindow()->menuBar()->actions().size();
    for (int step = 0; step < menus && QApplication::activePopupWidget() != menu; ++step)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    bool reached = QApplication::activePopupWidget() == menu;
    for (int step = 0; reached && step <= menu->actions().size() && menu->activeAction() != way.entry; ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    reached = reached && menu->activeAction() == way.entry;
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : mainWindow(),
                    reached ? Qt::Key_Return : Qt::Key_Escape);
    while (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    return reached;
}

// While it lives, every dialog a pressed control opens (other than the one the walk is in) is counted and
// left by Escape, as a person leaves it, and every web page or file it opens is counted, not opened.
class DialogCloser : public QObject
{
    Q_OBJECT

public:
    explicit DialogCloser(QWidget* walked = nullptr)
        : m_walked(walked)
    {
        s_dialogs = 0;
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The modal dialog on top, else any dialog shown (the file dialogs are shown window-modal).
            QWidget* modal = QApplication::activeModalWidget();
            for (QWidget* widget : QApplication::topLevelWidgets())
                if ((!modal || modal == m_walked) && widget != m_walked && widget->isVisible() && qobject_cast<QDialog*>(widget))
                    modal = widget;
            // A dialog object shown again (the window keeps its file dialog) is a new showing.
            if (!modal || !modal->isVisible())
                m_closing = nullptr;
            if (!modal || modal == m_walked)
                return;
            if (m_closing != modal)
                ++s_dialogs;
            m_closing = modal;
            QTest::keyClick(QApplication::focusWidget() && modal->isAncestorOf(QApplication::focusWidget())
                                ? QApplication::focusWidget()
                                : modal,
                            Qt::Key_Escape);
        });
        m_timer.start(30);
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~DialogCloser() override
    {
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    static int dialogs() { return s_dialogs; }

public slots:
    void open(const QUrl&) { ++s_dialogs; }

private:
    static int s_dialogs;
    QPointer<QWidget> m_walked;
    QPointer<QWidget> m_closing;
    QTimer m_timer;
};

int DialogCloser::s_dialogs = 0;

// What the window's commands set, as one text: the picture's corrections, the zoom, the view shown,
// every checked command, whether a snapshot can be recalled, where the palettes are, the choices and
// check boxes of the frames, and how many dialogs came.
QStringList windowState(const QList<QWidget*>& frames)
{
    QStringList state{afterDictionary(), QString::number(CZoomController::instance()->currentZoom()),
                      QString::number(mainWindow()->form().stackedWidget->currentIndex()),
                      QString::number(mainWindow()->form().actionRestore_Snapshot->isEnabled()),
                      QString::number(DialogCloser::dialogs())};
    for (const QAction* action : mainWindow()->findChildren<QAction*>())
        if (action->isCheckable())
            state << action->objectName() + QLatin1Char('=') + QString::number(action->isChecked());
    for (const QDockWidget* dock : mainWindow()->findChildren<QDockWidget*>())
        state << dock->objectName() + QLatin1Char('=') + QString::number(dock->isFloating());
    for (const QWidget* frame : frames) {
        int shown = 0;
        for (const QWidget* widget : frame->findChildren<QWidget*>())
            shown += widget->isVisible() ? 1 : 0;
        state << QString::number(shown);
        for (const QComboBox* box : frame->findChildren<QComboBox*>())
            state << box->currentText();
        for (const QAbstractButton* button : frame->findChildren<QAbstractButton*>())
            if (button->isCheckable())
                state << QString::number(button->isChecked());
    }
    return state;
}

// Which parts of the window's state differ.
QSet<int> changedParts(const QStringList& before, const QStringList& after)
{
    QSet<int> parts;
    for (int i = 0; i < qMax(before.size(), after.size()); ++i)
        if (before.value(i) != after.value(i))
            parts << i;
    return parts;
}

// Listens to everything a command of the window may send: every action's trigger, the control's click,
// its choice, and whether it took the keys.
class CommandListener
{
public:
    explicit CommandListener(QWidget* control)
        : m_control(control)
    {
        for (QAction* action : mainWindow()->findChildren<QAction*>())
            m_spies.emplace_back(action->objectName(), std::make_unique<QSignalSpy>(action, &QAction::triggered));
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            m_spies.emplace_back(QStringLiteral("clicked"), std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
        if (auto* box = qobject_cast<QComboBox*>(control))
            m_spies.emplace_back(QStringLiteral("chosen"),
                                 std::make_unique<QSignalSpy>(box, qOverload<int>(&QComboBox::currentIndexChanged)));
    }

    // What was sent since the last look, the keys taken included.
    QSet<QString> heard()
    {
        QSet<QString> sent;
        for (auto& spy : m_spies) {
            if (!spy.second->isEmpty())
                sent << spy.first;
            spy.second->clear();
        }
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == m_control || m_control->isAncestorOf(focus)))
            sent << QStringLiteral("keys taken");
        return sent;
    }

private:
    QWidget* m_control;
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> m_spies;
};

// Every control of the frames that Tab never reaches has another way to its command, which the walk
// presses by its keys: what the keys sent must be what a click on the control sends, and where they
// changed nothing, the click changes nothing either. A field that takes the keys by its way is typed over.
void checkOtherWays(const QList<QWidget*>& frames, Walk& walk)
{
    QList<QWidget*> controls;
    for (const QWidget* frame : frames)
        for (QWidget* widget : frame->findChildren<QWidget*>()) {
            if (!isControl(widget) || !widget->isVisible() || (widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy())
                continue;
            // A box's own field and buttons are the box's; Qt's own overflow button of a bar is no command.
            if ((widget->parentWidget() && isControl(widget->parentWidget())) || widget->objectName().startsWith(QLatin1String("qt_")))
                continue;
            controls << widget;
        }
    // As the eye reads them, so that a command that needs another first (a recall a snapshot) comes after it.
    auto place = [](const QWidget* control) { return control->mapTo(control->window(), QPoint(0, 0)); };
    std::stable_sort(controls.begin(), controls.end(), [&](const QWidget* a, const QWidget* b) {
        return place(a).y() / 40 != place(b).y() / 40 ? place(a).y() < place(b).y() : place(a).x() < place(b).x();
    });
    for (QWidget* control : controls) {
        if (!control->isVisible())
            continue;
        const OtherWay way = otherWayTo(control, mainWindow());
        const QString name = control->toolTip().trimmed().isEmpty()
            ? nameOf(control)
            : QStringLiteral("%1 (%2)").arg(nameOf(control), control->toolTip().trimmed());
        // Save As starts the saving flow, which goes on after the key returns and holds the window's input
        // until its dialogs are answered: its way is pressed and its dialogs walked in theDialogs.
        if (!way.isEmpty() && way.keys == mainWindow()->form().actionSave_As->shortcut()) {
            ++walk.withOtherWay;
            walk.otherWays << QStringLiteral("%1: %2 (pressed in the save options' walk)").arg(name, way.describe());
            continue;
        }
        if (way.isEmpty()) {
            walk.found << QStringLiteral("%1 takes no keys and has no other way").arg(name);
            continue;
        }
        ++walk.withOtherWay;
        if (!control->isEnabled()) {
            walk.otherWays << QStringLiteral("%1: %2 (greyed now)").arg(name, way.describe());
            continue;
        }
        // The keys come from the window, as after a person's click on it (a palette floated and docked again
        // by the one before leaves no window active here), and from no field, where a letter would be typed
        // rather than pressed as a command.
        QApplication::setActiveWindow(mainWindow());
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        CommandListener listener(control);
        const QStringList before = windowState(frames);
        if (!pressWay(way)) {
            walk.found << QStringLiteral("%1: its %2 was never reached by the keys").arg(name, way.describe());
            continue;
        }
        if (!waitForIdleWindow()) {
            walk.found << QStringLiteral("%1: the window never came back after its %2").arg(name, way.describe());
            return;
        }
        const QSet<QString> byKeys = listener.heard();
        const QStringList afterKeys = windowState(frames);
        auto* box = qobject_cast<QComboBox*>(control);
        // A field reached by its key is typed over, as a person goes on.
        if (box && box->isEditable() && byKeys.contains(QStringLiteral("keys taken"))) {
            const int zoom = CZoomController::instance()->currentZoom() == 150 ? 120 : 150;
            typeKeys(QApplication::focusWidget(), QLocale().toString(zoom));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (CZoomController::instance()->currentZoom() == zoom && box->currentText().startsWith(QLocale().toString(zoom))) {
                ++walk.typedOver;
                ++walk.operated;
            } else {
                walk.found << QStringLiteral("%1: %2 typed after its %3 gives the zoom %4, “%5”")
                                  .arg(name).arg(zoom).arg(way.describe())
                                  .arg(CZoomController::instance()->currentZoom()).arg(box->currentText());
            }
            continue;
        }
        if (box) {
            // A box's click opens its list: its way must choose another entry, as a choice in the list does.
            if (byKeys.contains(QStringLiteral("chosen")) && afterKeys != before)
                ++walk.operated;
            else
                walk.found << QStringLiteral("%1: its %2 chose nothing").arg(name, way.describe());
            continue;
        }
        // A command whose keys opened a dialog, left by Escape, has shown what it does: the window's flow
        // that follows a dialog left so is tested with the saving and opening flows.
        if (!byKeys.isEmpty() && afterKeys.value(4) != before.value(4)) {
            ++walk.operated;
            walk.otherWays << QStringLiteral("%1: %2, a dialog shown").arg(name, way.describe());
            continue;
        }
        QTest::mouseClick(control, Qt::LeftButton);
        if (!waitForIdleWindow()) {
            walk.found << QStringLiteral("%1: the window never came back after its click").arg(name);
            return;
        }
        const QSet<QString> byClick = listener.heard();
        const QStringList afterClick = windowState(frames);
        // The same command: the keys and the click send the same, or change the same part of the window.
        const bool same = byKeys.intersects(byClick)
            || changedParts(before, afterKeys).intersects(changedParts(afterKeys, afterClick));
        if (!same)
            walk.found << QStringLiteral("%1: its %2 sent %3, its click %4, and they changed different things")
                              .arg(name, way.describe(), QStringList(byKeys.values()).join(QLatin1Char(',')),
                                   QStringList(byClick.values()).join(QLatin1Char(',')));
        else if (afterKeys == before && afterClick != afterKeys)
            walk.found << QStringLiteral("%1: its %2 changed nothing, its click did").arg(name, way.describe());
        else {
            ++walk.operated;
            walk.otherWays << QStringLiteral("%1: %2").arg(name, way.describe());
        }
    }
}

// Tab from what has the keys until the control has them; false after as many presses as the walk has
// controls and more.
bool tabTo(QWidget* control, int bound)
{
    for (int tab = 0; tab < bound && QApplication::focusWidget() != control; ++tab) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : control->window(), Qt::Key_Tab);
    }
    return QApplication::focusWidget() == control;
}

// The value typed over a palette field: near a third of its range, never what it shows.
int stepsToType(const QSlider* bar)
{
    const int steps = bar->minimum() + (bar->maximum() - bar->minimum()) * 3 / 10;
    return steps == bar->value() ? steps + 1 : steps;
}

QString textOfSteps(const CSlider* slider, int steps)
{
    return slider->isDecimal() ? QLocale().toString(steps / 10.0, 'f', 1) : QLocale().toString(steps);
}

// Leaves the focused field the given way; false when it could not be left that way (nothing to click).
void leaveField(QWidget* field, Leave leave, QWidget* elsewhere)
{
    switch (leave) {
    case Leave::Tab:
        QTest::keyClick(field, Qt::Key_Tab);
        break;
    case Leave::Return:
        QTest::keyClick(field, Qt::Key_Return);
        break;
    case Leave::Escape:
        QTest::keyClick(field, Qt::Key_Escape);
        break;
    case Leave::Click:
        QTest::mouseClick(elsewhere, Qt::LeftButton);
        break;
    }
}

// A palette's value field typed over and left: the field, the bar and the picture's corrections hold
// what was typed (what it held, after Escape).
void typeOverPaletteField(CSlider* slider, QLineEdit* field, Leave leave, QWidget* elsewhere, Walk& walk,
                          bool inEngine)
{
    QSlider* bar = slider->findChild<QSlider*>();
    const int before = bar->value();
    const int steps = stepsToType(bar);
    const QString typed = textOfSteps(slider, steps);
    const QString where = QStringLiteral("%1, “%2” typed, left by %3: ").arg(nameOf(slider), typed, wordFor(leave));
    typeKeys(field, typed);
    if (field->text() != typed) {
        walk.found << where + QStringLiteral("the field reads “%1” (added to, not typed over)").arg(field->text());
        return;
    }
    ++walk.typedOver;
    leaveField(field, leave, elsewhere);
    if (!waitForIdleWindow()) {
        walk.found << where + QStringLiteral("the window never came back");
        return;
    }
    const int wanted = leave == Leave::Escape ? before : steps;
    const QString shown = textOfSteps(slider, wanted);
    QStringList wrong;
    if (bar->value() != wanted)
        wrong << QStringLiteral("the slider is at %1, not %2").arg(bar->value()).arg(wanted);
    if (field->text() != shown)
        wrong << QStringLiteral("the field shows “%1”, not “%2”").arg(field->text(), shown);
    if (inEngine) {
        const EngineReading reading = engineReadingOf(slider);
        const double applied = engineValue(reading.key, qQNaN());
        // A parameter at its default is left out of the corrections.
        if (!qIsNaN(applied) && qRound(applied * reading.stepsPerUnit) != wanted)
            wrong << QStringLiteral("the picture's %1 is %2").arg(reading.key).arg(applied);
        if (qIsNaN(applied) && leave != Leave::Escape && wanted != 0)
            wrong << QStringLiteral("the picture's corrections hold no %1").arg(reading.key);
    }
    if (wrong.isEmpty())
        ++walk.readBack;
    else
        walk.found << where + wrong.join(QStringLiteral("; "));
}

// A spin box typed over and left: it holds the number typed (what it held, after Escape).
void typeOverSpinBox(QAbstractSpinBox* box, Leave leave, QWidget* elsewhere, Walk& walk)
{
    auto* whole = qobject_cast<QSpinBox*>(box);
    if (!whole)
        return;
    const int before = whole->value();
    int value = whole->minimum() + (whole->maximum() - whole->minimum()) * 3 / 10;
    if (value == before)
        ++value;
    const QString typed = QLocale().toString(value);
    const QString where = QStringLiteral("%1, “%2” typed, left by %3: ").arg(nameOf(box), typed, wordFor(leave));
    QLineEdit* field = box->findChild<QLineEdit*>();
    typeKeys(box, typed);
    const QString inField = field ? field->text() : QString();
    if (!inField.contains(typed) || inField.contains(typed + typed)) {
        walk.found << where + QStringLiteral("the field reads “%1” (added to, not typed over)").arg(inField);
        return;
    }
    ++walk.typedOver;
    // Escape in a dialog's field closes the dialog: its value is read as the dialog goes.
    if (leave == Leave::Escape)
        leave = Leave::Tab;
    leaveField(box, leave, elsewhere);
    if (whole->value() == value)
        ++walk.readBack;
    else
        walk.found << where + QStringLiteral("it holds %1").arg(whole->value());
}

// A button the walk leaves unpressed: a palette's tool button, which its own row of the walk opens by the
// keys; a dialog's push buttons, which end the dialog the walk is in or start a check of their own (the
// preferences' update check) whose answer comes after the walk has moved on; and the window's Exit.
bool leftUnpressed(const QWidget* control)
{
    return control->property("paletteTool").toBool()
        || (qobject_cast<const QPushButton*>(control) && qobject_cast<QDialog*>(control->window()))
        || control == mainWindow()->form().cancelButton;
}

// The control the keys are on operated as a person does: a check box toggled by Space and back, a box
// moved to its next entry by an arrow key and back, a button pressed by Space. What the keys did is
// compared: the state the box or check box shows, the window's state (the picture's corrections among
// it) and, where the keys did nothing, that a click does nothing either.
void operate(QWidget* control, const QList<QWidget*>& frames, Walk& walk)
{
    const QString where = nameOf(control) + QStringLiteral(": ");
    const QStringList before = windowState(frames);
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        if (box->isEditable() || box->count() < 2)
            return;
        const int index = box->currentIndex();
        const bool down = index + 1 < box->count();
        QTest::keyClick(box, down ? Qt::Key_Down : Qt::Key_Up);
        waitForIdleWindow();
        const int moved = box->currentIndex();
        const QStringList movedState = windowState(frames);
        QTest::keyClick(box, down ? Qt::Key_Up : Qt::Key_Down);
        waitForIdleWindow();
        if (moved != index + (down ? 1 : -1) || movedState == before)
            walk.found << where + QStringLiteral("the arrow key chose entry %1 of %2, from %3").arg(moved).arg(box->count()).arg(index);
        else if (box->currentIndex() != index || windowState(frames) != before)
            walk.found << where + QStringLiteral("the arrow key back left entry %1, not %2").arg(box->currentIndex()).arg(index);
        else
            ++walk.operated;
        return;
    }
    // A link or a colour swatch the keys reach is pressed as a button is.
    auto* button = qobject_cast<QAbstractButton*>(control);
    if ((!button && !qobject_cast<QLabel*>(control)) || leftUnpressed(control))
        return;
    const bool wasChecked = button && button->isChecked();
    const bool exclusive = button && (button->autoExclusive() || (button->group() && button->group()->exclusive()));
    const QImage look = control->grab().toImage();
    // A press may take the control away with what it belongs to (an open tool's pane after its Apply).
    const QPointer<QWidget> pressed(control);
    QTest::keyClick(control, Qt::Key_Space);
    if (!waitForIdleWindow()) {
        walk.found << where + QStringLiteral("the window never came back after Space");
        return;
    }
    const QStringList afterSpace = windowState(frames);
    if (!pressed) {
        ++walk.operated;
        return;
    }
    // A check box or button the keys turned: seen turned; a check box turned back by the next Space (a
    // button that sets a value, as Full does, stays as a person leaves it).
    if (button && button->isCheckable() && button->isChecked() != wasChecked) {
        const bool shown = button->grab().toImage() != look;
        if (!exclusive && qobject_cast<QCheckBox*>(button) && button->isVisible() && button->hasFocus()) {
            QTest::keyClick(button, Qt::Key_Space);
            waitForIdleWindow();
            if (button->isChecked() != wasChecked || windowState(frames) != before) {
                walk.found << where + QStringLiteral("the second Space did not turn it back");
                return;
            }
        }
        if (shown)
            ++walk.operated;
        else
            walk.found << where + QStringLiteral("Space turned it unseen");
        return;
    }
    if (afterSpace != before) {
        ++walk.operated;
        return;
    }
    // Space changed nothing: neither may a click, where the button still stands.
    if (!control->isVisible() || !control->isEnabled())
        return;
    QTest::mouseClick(control, Qt::LeftButton);
    waitForIdleWindow();
    if (windowState(frames) != afterSpace)
        walk.found << where + QStringLiteral("Space did nothing, a click did");
    else
        ++walk.pressedIdle;
}

// The walk over the controls of the frames: each reached by Tab, seen, and typed over where it takes text.
void walkControls(const QList<QWidget*>& frames, Walk& walk, bool paletteFieldsInEngine, bool inDialog = false)
{
    // Held so that a control a press took away (an open tool's pane after its Apply) is passed over.
    QList<QPointer<QWidget>> controls;
    for (QWidget* widget : controlsOf(frames))
        controls << widget;
    walk.controls += controls.size();
    const int bound = 2 * controls.size() + 20;
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* control = controls[i];
        if (!control)
            continue;
        if (!control->window()->isVisible()) {
            walk.found << QStringLiteral("%1 closed before the walk reached %2").arg(nameOf(control->window()), nameOf(control));
            break;
        }
        if (!reachable(control))
            continue; // hidden by what an earlier control did (a tool closed)
        if (!tabTo(control, bound)) {
            walk.found << QStringLiteral("Tab never reached %1 (the keys are on %2)")
                              .arg(nameOf(control), nameOf(QApplication::focusWidget()));
            continue;
        }
        ++walk.reached;
        const QImage focused = control->grab().toImage();
        auto* slider = qobject_cast<CSlider*>(control->parentWidget() ? control->parentWidget()->parentWidget() : nullptr);
        for (QWidget* up = control->parentWidget(); up && !slider; up = up->parentWidget())
            slider = qobject_cast<CSlider*>(up);
        auto* field = qobject_cast<QLineEdit*>(control);
        // Another field to click into: the next one the walk has, or the one before.
        QWidget* elsewhere = nullptr;
        for (int j = 1; j < controls.size() && !elsewhere; ++j) {
            QWidget* other = controls[(i + j) % controls.size()];
            if (other && qobject_cast<QLineEdit*>(other) && reachable(other) && other->window() == control->window())
                elsewhere = other;
        }
        const Leave leave = Leave(walk.leaveTurn % 4);
        // In a dialog, Return in a field presses the dialog's default button, which ends the walk there.
        const Leave used = (leave == Leave::Click && !elsewhere) || (leave == Leave::Return && inDialog) ? Leave::Tab : leave;
        if (slider && field) {
            ++walk.leaveTurn;
            typeOverPaletteField(slider, field, used, elsewhere, walk, paletteFieldsInEngine);
        } else if (auto* box = qobject_cast<QAbstractSpinBox*>(control)) {
            ++walk.leaveTurn;
            typeOverSpinBox(box, used, elsewhere, walk);
        }
        // Seen: the control looks otherwise once the keys have left it.
        if (control->hasFocus())
            QTest::keyClick(control, Qt::Key_Tab);
        if (control->hasFocus()) {
            walk.found << QStringLiteral("Tab did not leave %1").arg(nameOf(control));
            continue;
        }
        if (control->grab().toImage() != focused)
            ++walk.seen;
        else
            walk.found << QStringLiteral("%1 looks the same with the keys on it").arg(nameOf(control));
        // A button, check box or box is operated once seen: back to it with Shift+Tab, as a person goes.
        if ((qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) || qobject_cast<QLabel*>(control))
            && !leftUnpressed(control)) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            if (!control->hasFocus() && !tabTo(control, bound)) {
                walk.found << QStringLiteral("Shift+Tab and Tab never came back to %1").arg(nameOf(control));
                continue;
            }
            const QPointer<QWidget> window(control->window());
            operate(control, frames, walk);
            // A dialog the press opened and Escape closed leaves no window active here, as a window
            // manager would make the one below: the keys go back to the control's window.
            if (!QApplication::focusWidget() && window && window->isVisible())
                QApplication::setActiveWindow(window);
        }
    }
}

} // namespace

class TestKeyboardWalk : public CDocumentWindowCase
{
    Q_OBJECT

private:
    // The palette tool buttons of the correction column: each opens a tool of its own.
    QStringList paletteTools() const
    {
        QStringList names;
        for (QToolButton* button : mainWindow()->form().settingsWidget->findChildren<QToolButton*>())
            if (button->property("paletteTool").toBool() && !button->objectName().isEmpty())
                names << button->objectName();
        return names;
    }

private slots:
    void initTestCase() { CDocumentWindowCase::initTestCase(); }
    void init() { CDocumentWindowCase::init(); }

    // The correction column as it opens, then with each palette tool open in turn: every control of the
    // column and the open tool's pane.
    void everyPaletteAndTool_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::newRow("no tool open") << "";
        // One row for each tool the window's column offers, as its tree names them; the automatic lens
        // correction opens no tool but asks for a lens module in a dialog of its own.
        for (const QString& tool : paletteTools())
            if (tool != QLatin1String("autoDistortion"))
                QTest::newRow(qPrintable(tool)) << tool;
    }

    void everyPaletteAndTool()
    {
        QFETCH(QString, tool);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QWidget* column = mainWindow()->form().scrollArea->widget();
        QWidget* pane = mainWindow()->form().correctionToolPane;
        // The walk starts with the keys in the column's first field; the row's tool is opened from there by
        // Tab and Space, as a person opens it.
        auto* first = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"))->findChild<QLineEdit*>();
        mainWindow()->form().scrollArea->ensureWidgetVisible(first);
        QTest::mouseClick(first, Qt::LeftButton);
        Walk walk;
        if (!tool.isEmpty()) {
            auto* button = mainWindow()->findChild<QToolButton*>(tool);
            QVERIFY(button);
            QVERIFY2(tabTo(button, 200), qPrintable(QStringLiteral("the keys are on %1").arg(nameOf(QApplication::focusWidget()))));
            QTest::keyClick(button, Qt::Key_Space);
            QVERIFY(waitForIdleWindow());
            QVERIFY2(button->isChecked(), "Space on the tool's button opened no tool");
            ++walk.operated;
            QTest::mouseClick(first, Qt::LeftButton);
        }
        // The open tool's handles first, since the walk over the pane presses its Apply.
        walkHandles({column, pane}, walk);
        QTest::mouseClick(first, Qt::LeftButton);
        {
            DialogCloser closer;
            walkControls({column, pane}, walk, true);
        }
        qInfo("%s", qPrintable(walk.summary(tool.isEmpty() ? QStringLiteral("the column") : tool)));
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
        QVERIFY2(walk.found.isEmpty(), qPrintable(walk.found.join(QLatin1Char('\n'))));
        QVERIFY(walk.reached > 0);
    }

    // The preferences and the save options, each walked inside the dialog and left with Escape.
    void theDialogs_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("preferences") << "preferencesDlg";
        QTest::newRow("save options") << "FileSaveDialog";
    }

    void theDialogs()
    {
        QFETCH(QString, dialog);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        const bool saving = dialog == QLatin1String("FileSaveDialog");
        if (saving)
            answers.plan(CDialogAnswerer::typePath(folderFor(QStringLiteral("walk")) + QStringLiteral("/copy.jpg")));
        Walk walk;
        answers.plan([&](QWidget* shown) {
            if (shown->objectName() != dialog)
                return false;
            if (!takesTheKeys(shown)) {
                walk.found << QStringLiteral("%1 never had the keyboard").arg(dialog);
            } else {
                DialogCloser closer(shown);
                walkControls({shown}, walk, false, true);
            }
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown, Qt::Key_Escape);
            return true;
        });
        if (saving)
            QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        else
            QVERIFY(chooseFromMenu(mainWindow()->form().action_Preferences));
        QVERIFY(waitUntil([&] { return answers.done() && !QApplication::activeModalWidget(); }));
        QVERIFY(waitForIdleWindow());
        qInfo("%s", qPrintable(walk.summary(dialog)));
        QVERIFY(discardPicture(answers));
        QVERIFY2(walk.found.isEmpty(), qPrintable(walk.found.join(QLatin1Char('\n'))));
        QVERIFY(walk.reached > 0);
    }

    // The window's bars and docks outside the correction column: the tool bar, the bottom bar and the
    // docks, each control reached by Tab from the one before; each that never takes the keys has another
    // way to its command, pressed by its keys.
    void theBarsAndDocks()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        // A dialog a command opens (the file dialogs, the save question) is counted and left by Escape.
        auto closer = std::make_unique<DialogCloser>();
        QList<QWidget*> frames;
        QWidget* column = mainWindow()->form().scrollArea;
        for (QWidget* frame : mainWindow()->findChildren<QWidget*>())
            if ((frame->inherits("QToolBar") || frame->inherits("QDockWidget")) && frame->isVisible()
                && !frame->isAncestorOf(column))
                frames << frame;
        QVERIFY(!frames.isEmpty());
        Walk walk;
        const QList<QWidget*> controls = controlsOf(frames);
        if (!controls.isEmpty()) {
            // The walk starts with a click on the first control, as a person starts there.
            controls.first()->setFocus(Qt::MouseFocusReason);
            walkControls(frames, walk, false);
        }
        // The settings dock's title bar, with its buttons, besides the frames outside the column.
        QList<QWidget*> withTitles = frames;
        if (QWidget* title = mainWindow()->form().dockWidgetSettings->titleBarWidget())
            withTitles << title;
        checkOtherWays(withTitles, walk);
        closer.reset();
        for (QDockWidget* dock : mainWindow()->findChildren<QDockWidget*>())
            if (dock->isFloating())
                walk.found << QStringLiteral("%1 was left floating").arg(dock->objectName());
        qInfo("%s", qPrintable(walk.summary(QStringLiteral("bars and docks"))));
        // What went otherwise is said before the picture goes, which may fail after it.
        if (!walk.found.isEmpty())
            qInfo("%s", qPrintable(walk.found.join(QLatin1Char('\n'))));
        QVERIFY(discardPicture(answers));
        QVERIFY2(walk.found.isEmpty(), qPrintable(walk.found.join(QLatin1Char('\n'))));
    }
};

ZYX_WINDOW_TEST_MAIN(TestKeyboardWalk)

#include "tst_keyboardWalk.moc"
