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

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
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
    // The controls that never take the keys, each with the way it has instead.
    QStringList otherWays;
    // Those that have none yet: stated, for the next mend.
    QStringList noWay;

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
            + (otherWays.isEmpty() ? QString()
                                   : QStringLiteral("; taking no keys, with another way:\n  ") + otherWays.join(QStringLiteral("\n  ")))
            + (noWay.isEmpty() ? QString()
                               : QStringLiteral("\ntaking no keys, with no other way yet:\n  ") + noWay.join(QStringLiteral("\n  ")));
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

// The way to a control that never takes the keys: its command's key or menu entry, or a key of the window
// named in its tool tip; empty when it has none.
QString otherWayTo(const QWidget* control, const QWidget* window)
{
    if (const auto* button = qobject_cast<const QToolButton*>(control))
        if (const QAction* action = button->defaultAction()) {
            if (!action->shortcut().isEmpty())
                return QStringLiteral("key %1").arg(action->shortcut().toString(QKeySequence::NativeText));
            for (const QWidget* shown : action->associatedWidgets())
                if (qobject_cast<const QMenu*>(shown))
                    return QStringLiteral("menu entry “%1”").arg(action->text().remove(QLatin1Char('&')));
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
                || toolTip.contains(QChar(0xFF08) + text + QChar(0xFF09))))
            return QStringLiteral("key %1, named in its tool tip").arg(text);
    }
    return QString();
}

// Every control of the frames that Tab never reaches has another way, which the walk states.
void listOtherWays(const QList<QWidget*>& frames, Walk& walk)
{
    for (const QWidget* frame : frames)
        for (const QWidget* widget : frame->findChildren<QWidget*>()) {
            if (!isControl(widget) || !widget->isVisible() || (widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy())
                continue;
            // A box's own field and buttons are the box's; Qt's own overflow button of a bar is no command.
            if ((widget->parentWidget() && isControl(widget->parentWidget())) || widget->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QString way = otherWayTo(widget, mainWindow());
            const QString name = widget->toolTip().trimmed().isEmpty() ? nameOf(widget)
                                                                        : QStringLiteral("%1 (%2)").arg(nameOf(widget), widget->toolTip().trimmed());
            if (way.isEmpty())
                walk.noWay << name;
            else
                walk.otherWays << QStringLiteral("%1: %2").arg(name, way);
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

// The walk over the controls of the frames: each reached by Tab, seen, and typed over where it takes text.
void walkControls(const QList<QWidget*>& frames, Walk& walk, bool paletteFieldsInEngine, bool inDialog = false)
{
    const QList<QWidget*> controls = controlsOf(frames);
    walk.controls += controls.size();
    const int bound = 2 * controls.size() + 20;
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* control = controls[i];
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
            if (qobject_cast<QLineEdit*>(other) && reachable(other) && other->window() == control->window())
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
        if (!tool.isEmpty()) {
            auto* button = mainWindow()->findChild<QToolButton*>(tool);
            QVERIFY(button);
            mainWindow()->form().scrollArea->ensureWidgetVisible(button);
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
        }
        // The walk starts with the keys in the column's first field.
        auto* first = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"))->findChild<QLineEdit*>();
        QTest::mouseClick(first, Qt::LeftButton);
        Walk walk;
        walkControls({column, pane}, walk, true);
        walkHandles({column, pane}, walk);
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
    // way, stated.
    void theBarsAndDocks()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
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
        listOtherWays(withTitles, walk);
        qInfo("%s", qPrintable(walk.summary(QStringLiteral("bars and docks"))));
        QVERIFY(discardPicture(answers));
        QVERIFY2(walk.found.isEmpty(), qPrintable(walk.found.join(QLatin1Char('\n'))));
    }
};

ZYX_WINDOW_TEST_MAIN(TestKeyboardWalk)

#include "tst_keyboardWalk.moc"
