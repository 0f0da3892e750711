// The keyboard's one rule through the real window, with real keys: a field the keys reach by Tab or
// Shift+Tab is typed over, never added to; arrow keys on a palette's button keep to its row and change no
// value elsewhere; the button the keys are on is seen; a greyed command pressed by its key says why, in a
// box that takes what is typed next; and F10 opens the menu.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "CSlider.h"
#include "ZoomController.h"
#include "loupeWidget.h"
#include "mainWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// The engine's value of the parameter in its current corrections; `absent` when they do not hold it
// (a parameter at its default is left out).
double engineValue(const QString& key, double absent)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\b%1\\s*=\\s*([-0-9.eE]+)").arg(key)).match(afterDictionary());
    return match.hasMatch() ? match.captured(1).toDouble() : absent;
}

QString nameOf(const QWidget* widget)
{
    return widget ? QStringLiteral("%1 “%2”").arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                  : QStringLiteral("nothing");
}


// The scene item the keyboard is on: the focused item of the scene whose view has the keys.
QGraphicsItem* itemWithTheKeys()
{
    auto* view = qobject_cast<QGraphicsView*>(QApplication::focusWidget());
    return view && view->scene() ? view->scene()->focusItem() : nullptr;
}

QString classOf(QGraphicsItem* item)
{
    auto* object = dynamic_cast<QObject*>(item);
    return object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("an item");
}

// What a control that takes no keys sets: a box's choice, a check box's or a tool bar button's state, a
// palette's pin whether the palette floats, else the picture's corrections.
QString stateOf(QWidget* control)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (button && button->isCheckable())
        return button->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    if (control->objectName() == QLatin1String("float_button"))
        for (QWidget* up = control; up; up = up->parentWidget())
            if (auto* dock = qobject_cast<QDockWidget*>(up))
                return dock->isFloating() ? QStringLiteral("floats") : QStringLiteral("docked");
    return afterDictionary();
}

// A control of the window by its path: a tool bar action's name stands for its button, a palette's name
// and a name below it for that palette's control.
QWidget* controlAt(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() == 2) {
        auto* under = mainWindow()->findChild<QWidget*>(parts[0]);
        return under ? under->findChild<QWidget*>(parts[1]) : nullptr;
    }
    if (auto* action = mainWindow()->findChild<QAction*>(path))
        return mainWindow()->form().toolBar->widgetForAction(action);
    return mainWindow()->findChild<QWidget*>(path);
}

// Keys pressed one after another on whatever has the keyboard at each press.
void pressOnFocus(const QList<int>& keys)
{
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
}

} // namespace

class TestKeyboardReach : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
    void initTestCase() { CDocumentWindowCase::initTestCase(); }
    void init() { CDocumentWindowCase::init(); }

    // A palette field reached from its neighbour by Tab or Shift+Tab holds its text selected: what is
    // typed replaces the value, and the field and the picture get what was typed.
    void aFieldReachedByTheKeysIsTypedOver_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("reach");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("rotation by Tab") << "HorizonPane" << "" << "angleSlider" << "tab" << "5" << 5.0;
        QTest::newRow("rotation by Shift+Tab, comma") << "HorizonPane" << "" << "angleSlider" << "backtab" << "-2,5" << -2.5;
        QTest::newRow("left / right by Tab") << "KeystoningPane" << "" << "sliderLeftRight" << "tab" << "-7" << -7.0;
        QTest::newRow("perspective intensity by Shift+Tab")
            << "KeystoningPane" << "" << "keystoningSliderIntensity" << "backtab" << "50" << 50.0;
        QTest::newRow("volume intensity by Tab") << "AnamorphosisPane" << "hvTool" << "sliderHIntensity" << "tab" << "50" << 50.0;
    }

    void aFieldReachedByTheKeysIsTypedOver()
    {
        QFETCH(QString, palette);
        QFETCH(QString, tool);
        QFETCH(QString, slider);
        QFETCH(QString, reach);
        QFETCH(QString, typed);
        QFETCH(double, value);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QWidget* pane = showPalette(palette, tool);
        QVERIFY(pane);
        auto* control = pane->findChild<CSlider*>(slider);
        QVERIFY(control);
        auto* field = control->findChild<QLineEdit*>();
        QVERIFY(field);
        mainWindow()->form().scrollArea->ensureWidgetVisible(field);
        // The keys in the field, then on its neighbour and back, as a person walks the column.
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());
        const bool byTab = reach == QLatin1String("tab");
        pressOnFocus({byTab ? Qt::Key_Backtab : Qt::Key_Tab, byTab ? Qt::Key_Tab : Qt::Key_Backtab});
        QVERIFY2(field->hasFocus(), qPrintable(QStringLiteral("the keys are on %1").arg(nameOf(QApplication::focusWidget()))));
        const QString before = field->text();
        typeKeys(field, typed);
        const QString inField = field->text();
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(waitForIdleWindow());
        const QString key = slider == QLatin1String("angleSlider") ? QStringLiteral("KeystoningHorizon") : control->parameterName();
        const double applied = engineValue(key, 0.0);
        const QString shown = field->text();
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
        QVERIFY2(inField == typed, qPrintable(QStringLiteral("“%1” typed over “%2” reads “%3”").arg(typed, before, inField)));
        QCOMPARE(applied, value);
        QCOMPARE(shown, control->isDecimal() ? QLocale().toString(value, 'f', 1) : QLocale().toString(value, 'f', 0));
    }

    // With a tool open, F6 takes the keys from the column to the tool's first handle in the view, Tab walks
    // the handles, the arrow keys move the one the keys are on, and Escape gives the keys back to the
    // field they came from, text selected, the tool still open.
    void anOpenToolsHandlesAreReachedByTheKeys_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("handle");
        QTest::addColumn<bool>("several");
        QTest::newRow("perspective's lines") << "verticalTool" << "CRectangleNode" << true;
        QTest::newRow("perspective's rectangle") << "rectTool" << "CRectangleNode" << true;
        QTest::newRow("perspective's eight points") << "pointTool" << "CRectangleNode" << true;
        QTest::newRow("horizon's level line") << "horizonHTool" << "CRectangleNode" << true;
        QTest::newRow("crop rectangle") << "cropTool" << "CCropRect" << false;
    }

    void anOpenToolsHandlesAreReachedByTheKeys()
    {
        QFETCH(QString, tool);
        QFETCH(QString, handle);
        QFETCH(bool, several);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        auto* button = mainWindow()->findChild<QToolButton*>(tool);
        QVERIFY(button);
        mainWindow()->form().scrollArea->ensureWidgetVisible(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(waitForIdleWindow());
        QVERIFY(button->isChecked());
        auto* field = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"))->findChild<QLineEdit*>();
        mainWindow()->form().scrollArea->ensureWidgetVisible(field);
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_F6);
        QGraphicsItem* first = itemWithTheKeys();
        QVERIFY2(first, qPrintable(QStringLiteral("the keys are on %1").arg(nameOf(QApplication::focusWidget()))));
        QCOMPARE(classOf(first), handle);
        QVERIFY(first->hasFocus());
        pressOnFocus({Qt::Key_Tab});
        QGraphicsItem* next = itemWithTheKeys();
        QVERIFY2(next, qPrintable(QStringLiteral("Tab took the keys to %1").arg(nameOf(QApplication::focusWidget()))));
        QCOMPARE(next != first, several);
        const QString dictionary = afterDictionary();
        const QPointF before = next->scenePos();
        pressOnFocus({Qt::Key_Right, Qt::Key_Down});
        QVERIFY(waitForIdleWindow());
        const bool moved = next->scenePos() != before || afterDictionary() != dictionary;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(waitForIdleWindow());
        QWidget* back = QApplication::focusWidget();
        const bool stillOpen = button->isChecked();
        const bool selected = field->selectedText() == field->text();
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
        QVERIFY2(moved, "the arrow keys moved nothing");
        QVERIFY2(back == field, qPrintable(QStringLiteral("Escape left the keys on %1").arg(nameOf(back))));
        QVERIFY(selected);
        QVERIFY(stillOpen);
    }

    // A control that never takes the keys has a key of its own, named in its tool tip: pressed wherever
    // the keys are (here in a palette's field), it does what the control's click does.
    void aControlThatTakesNoKeysHasAKey_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("reset all corrections") << "resetAllCorrections" << int(Qt::Key_R);
        QTest::newRow("loupe shown") << "loupeWidget/checkBoxExpanded" << int(Qt::Key_L);
        QTest::newRow("loupe's zoom") << "loupeWidget/comboBox" << int(Qt::Key_M);
        QTest::newRow("loupe only while using tools") << "loupeWidget/checkBoxAdvancedMode" << int(Qt::Key_T);
        QTest::newRow("double view") << "actionViewDouble" << int(Qt::Key_D);
        QTest::newRow("single view") << "actionViewSingle" << int(Qt::Key_S);
        QTest::newRow("correction palette's pin") << "dockWidgetSettings/float_button" << int(Qt::Key_P);
        QTest::newRow("visualization palette's pin") << "dockWidgetLoupe/float_button" << int(Qt::Key_V);
    }

    void aControlThatTakesNoKeysHasAKey()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QWidget* target = controlAt(control);
        QVERIFY(target);
        QCOMPARE(target->focusPolicy(), Qt::NoFocus);
        // The single view is shown as a picture opens: the double view first, by a click.
        if (control == QLatin1String("actionViewSingle"))
            QTest::mouseClick(controlAt(QStringLiteral("actionViewDouble")), Qt::LeftButton);
        // The keys in the rotation field, with a value typed over it, so that a reset has one to undo.
        auto* field = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"))->findChild<QLineEdit*>();
        mainWindow()->form().scrollArea->ensureWidgetVisible(field);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        typeKeys(field, QStringLiteral("5"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(waitForIdleWindow());
        QVERIFY(field->hasFocus());
        const QString before = stateOf(target);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(waitForIdleWindow());
        const QString after = stateOf(target);
        const QString keys = QKeySequence(Qt::CTRL | Qt::SHIFT | key).toString(QKeySequence::NativeText);
        const QString toolTip = target->toolTip();
        // A floating palette goes back into the window, as the next test expects it.
        if (stateOf(target) == QLatin1String("floats"))
            QTest::mouseClick(target, Qt::LeftButton);
        // The typed rotation opened the crop tool, which the reset closes and the others leave open.
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
        QVERIFY2(after != before, qPrintable(QStringLiteral("%1 stays “%2”").arg(control, before.left(80))));
        QVERIFY2(toolTip.contains(keys), qPrintable(toolTip));
    }

    // The tool bar's zoom field, which a click reaches and Tab passes over, is reached by the key its tool
    // tip names from wherever the keys are: a percentage typed into it is the views' zoom.
    void theZoomFieldIsReachedByItsKey()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        auto* combo = mainWindow()->findChild<QComboBox*>(QStringLiteral("zoomCombo"));
        QVERIFY(combo);
        auto* field = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"))->findChild<QLineEdit*>();
        mainWindow()->form().scrollArea->ensureWidgetVisible(field);
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());
        const int before = CZoomController::instance()->currentZoom();
        const QKeySequence keys(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
        QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QWidget* reached = QApplication::focusWidget();
        const bool inCombo = reached == combo || combo->isAncestorOf(reached);
        if (inCombo) {
            typeKeys(reached, QStringLiteral("150"));
            QTest::keyClick(reached, Qt::Key_Return);
            QVERIFY(waitForIdleWindow());
        }
        const int zoom = CZoomController::instance()->currentZoom();
        const QString shown = combo->currentText();
        const QString toolTip = combo->toolTip();
        QVERIFY(discardPicture(answers));
        QVERIFY2(inCombo, qPrintable(QStringLiteral("the keys are on %1").arg(nameOf(reached))));
        QVERIFY(before != 150);
        QCOMPARE(zoom, 150);
        QVERIFY2(shown.startsWith(QLocale().toString(150)), qPrintable(shown));
        QVERIFY2(toolTip.contains(keys.toString(QKeySequence::NativeText)), qPrintable(toolTip));
    }

    // Arrow keys on a palette's tool button move the keys along its own row and no further: they never
    // carry them into another palette's field, and change no value of the picture.
    void arrowKeysKeepToTheButtonsRow_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<bool>("first");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("moved");
        QTest::newRow("horizon's first, Up Up Up") << "HorizonPane" << true << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << 0;
        QTest::newRow("horizon's first, Left Left") << "HorizonPane" << true << QList<int>{Qt::Key_Left, Qt::Key_Left} << 0;
        QTest::newRow("horizon's first, Right") << "HorizonPane" << true << QList<int>{Qt::Key_Right} << 1;
        QTest::newRow("horizon's last, Down Down") << "HorizonPane" << false << QList<int>{Qt::Key_Down, Qt::Key_Down} << 0;
        QTest::newRow("horizon's last, Right Right") << "HorizonPane" << false << QList<int>{Qt::Key_Right, Qt::Key_Right} << 0;
        QTest::newRow("perspective's first, Up Up") << "KeystoningPane" << true << QList<int>{Qt::Key_Up, Qt::Key_Up} << 0;
    }

    void arrowKeysKeepToTheButtonsRow()
    {
        QFETCH(QString, palette);
        QFETCH(bool, first);
        QFETCH(QList<int>, keys);
        QFETCH(int, moved);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QWidget* pane = mainWindow()->findChild<QWidget*>(palette);
        QVERIFY(pane);
        QList<QToolButton*> row;
        for (QToolButton* button : pane->findChildren<QToolButton*>())
            if (button->property("paletteTool").toBool() && button->isVisible())
                row << button;
        QVERIFY(row.size() > 1);
        std::sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        QToolButton* start = first ? row.first() : row.last();
        // The keys on the button by Tab from the palette's first field.
        auto* field = pane->findChild<CSlider*>()->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton);
        for (int tab = 0; tab < 40 && QApplication::focusWidget() != start; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY2(start->hasFocus(), qPrintable(nameOf(QApplication::focusWidget())));
        const QString dictionary = afterDictionary();
        QList<bool> checked;
        for (const QToolButton* button : row)
            checked << button->isChecked();
        pressOnFocus(keys);
        QVERIFY(waitForIdleWindow());
        QWidget* focus = QApplication::focusWidget();
        QList<bool> checkedAfter;
        for (const QToolButton* button : row)
            checkedAfter << button->isChecked();
        const QString dictionaryAfter = afterDictionary();
        QVERIFY(discardPicture(answers));
        const int startAt = row.indexOf(start);
        QVERIFY2(focus == row.value(startAt + moved),
                 qPrintable(QStringLiteral("the keys went to %1, not %2").arg(nameOf(focus), nameOf(row.value(startAt + moved)))));
        QCOMPARE(checkedAfter, checked);
        QCOMPARE(dictionaryAfter, dictionary);
    }

    // The perspective's Full and Natural, and an open tool's Apply, look otherwise with the keys on them.
    void theButtonTheKeysAreOnIsSeen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Full") << "toolButtonFull";
        QTest::newRow("Natural") << "toolButtonNatural";
        QTest::newRow("an open tool's Apply") << "applyButton";
    }

    void theButtonTheKeysAreOnIsSeen()
    {
        QFETCH(QString, button);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        if (button == QLatin1String("applyButton"))
            QVERIFY(touchDistortion(40));
        auto* shown = mainWindow()->findChild<QAbstractButton*>(button);
        QVERIFY(shown && shown->isVisible());
        mainWindow()->form().scrollArea->ensureWidgetVisible(shown);
        auto* field = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"))->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton);
        for (int tab = 0; tab < 100 && QApplication::focusWidget() != shown; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(shown->hasFocus(), "Tab never reached the button");
        const QImage focused = shown->grab().toImage();
        QTest::keyClick(shown, Qt::Key_Tab);
        QVERIFY(!shown->hasFocus());
        const QImage left = shown->grab().toImage();
        if (button == QLatin1String("applyButton"))
            QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
        QVERIFY2(focused != left, "the button looks the same with the keys on it");
    }

    // A greyed entry of a menu that the arrow keys land on is lit: the keys are seen where they are.
    void aGreyedMenuEntryTheKeysAreOnIsSeen()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QMenu* menu = mainWindow()->form().menu_Edit;
        QVERIFY(!mainWindow()->form().actionUndo->isEnabled());
        QTest::keyClick(mainWindow(), Qt::Key_F10);
        QVERIFY2(waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }), "F10 opened no menu");
        // From the File menu to the Edit menu, whose first entry, Undo, is greyed out on a picture just opened.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        QVERIFY(waitUntil([menu] { return QApplication::activePopupWidget() == menu; }));
        const QImage before = menu->grab().toImage();
        QTest::keyClick(menu, Qt::Key_Down);
        QAction* lit = menu->activeAction();
        const QImage after = menu->grab().toImage();
        QTest::keyClick(menu, Qt::Key_Escape);
        QTest::keyClick(mainWindow()->menuBar(), Qt::Key_Escape);
        QVERIFY(waitUntil([] { return !QApplication::activePopupWidget(); }));
        QVERIFY(discardPicture(answers));
        QVERIFY(lit);
        QVERIFY2(before != after, qPrintable(QStringLiteral("the keys on “%1” are not seen").arg(lit->text())));
    }

    // With a tool open by a typed rotation, Save As pressed by its key says why it is greyed out, in a box
    // that takes the letters typed next (meant for a file name): none of them acts as one of the window's
    // one-letter commands.
    void aGreyedCommandPressedByItsKeySaysWhy()
    {
        // One answerer, which shows the window's message boxes as a display would.
        CMessageBoxAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        auto* field = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"))->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton);
        pressOnFocus({Qt::Key_Backtab, Qt::Key_Tab});
        typeKeys(field, QStringLiteral("5"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(waitForIdleWindow());
        QWidget* pane = mainWindow()->form().correctionToolPane;
        QVERIFY2(pane->isVisible() && !mainWindow()->form().actionSave_As->isEnabled(), "no tool holds the picture");
        const Ui_MainWindow& form = mainWindow()->form();
        const QList<QAction*> oneLetter{form.actionCrop, form.actionHandTool, form.actionFastPreview,
                                        form.actionToggleGridOverlay, form.actionHide_Controls};
        QList<bool> states;
        for (const QAction* action : oneLetter)
            states << action->isChecked();
        QString told;
        bool tookTheLetters = false;
        answers.plan([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box || box->objectName() == QLatin1String("saveDiscardCancelMessage"))
                return false;
            told = box->text();
            if (takesTheKeys(box)) {
                typeKeys(QApplication::focusWidget(), QStringLiteral("chgbp"));
                tookTheLetters = box->isVisible();
            }
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
            return true;
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(waitUntil([&] { return answers.done(); }), "Ctrl+S did nothing, with no sign");
        QVERIFY(waitUntil([] { return !QApplication::activeModalWidget(); }));
        QVERIFY(waitForIdleWindow());
        QList<bool> statesAfter;
        for (const QAction* action : oneLetter)
            statesAfter << action->isChecked();
        const bool toolStillOpen = pane->isVisible();
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
        QVERIFY2(told.contains(QLatin1String("tool")) || QLocale().language() != QLocale::English, qPrintable(told));
        // The command's name stands whole in its quotation marks, with no blank its menu text kept before
        // the ellipsis (German "Speichern unter …").
        QVERIFY2(!told.contains(QRegularExpression(QStringLiteral("\\s[”“]"))), qPrintable(told));
        QVERIFY(tookTheLetters);
        QCOMPARE(statesAfter, states);
        QVERIFY(toolStillOpen);
    }
};

ZYX_WINDOW_TEST_MAIN(TestKeyboardReach)

#include "tst_keyboardReach.moc"
