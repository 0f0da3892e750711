// The keyboard through the real window: in the question a close asks about a changed picture, Tab moves
// between the buttons and Space presses the one the keyboard is on, whatever control of the correction
// column the keys were in before; an open tool is applied or left from the keyboard alone; the control
// the keyboard is on is seen; Tab alone walks the whole window, the preferences and the save options, each
// control once in the order they are laid out; and every control of the correction column that the
// keyboard can reach has a focus number of its own, so that none drops out of the column's Tab chain.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "CSettingsWidget.h"
#include "CSlider.h"
#include "IProcessEngine.h"
#include "mainWindow.h"
#include "utilsDll/sharedConstants.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString nameOf(const QWidget* widget)
{
    return widget ? QStringLiteral("%1 “%2”").arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                  : QStringLiteral("nothing");
}

// A control the keyboard reaches by Tab itself (not one that hands its focus to another).
bool takesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

// A button the keyboard works another way: a correction panel's own row above and below its palette
// (the panel's switches), or a value slider's step buttons (Up and Down in its field).
bool workedOtherwise(const QWidget* button)
{
    static const QStringList steps{QStringLiteral("sliderUpButton"), QStringLiteral("sliderDownButton")};
    if (steps.contains(button->objectName()))
        return true;
    static const QStringList panelRows{QStringLiteral("header"), QStringLiteral("expandingWidget")};
    for (const QWidget* parent = button->parentWidget(); parent; parent = parent->parentWidget())
        if (panelRows.contains(parent->objectName()) && parent->parentWidget()
            && parent->parentWidget()->objectName() == QLatin1String("panelWidget"))
            return true;
    return false;
}

// Every control in the frames that a mouse could use now: shown and enabled, whether or not it takes the
// keyboard (a button that does not is one Tab misses).
QList<QWidget*> usableControls(const QList<QWidget*>& frames)
{
    QList<QWidget*> controls;
    for (QWidget* frame : frames)
        for (QWidget* control : frame->findChildren<QWidget*>()) {
            const bool button = qobject_cast<QAbstractButton*>(control) && !workedOtherwise(control);
            if ((takesTab(control) || button) && control->isVisible() && control->isEnabled())
                controls << control;
        }
    return controls;
}

// Where a control lies in the frame, unmoved by scrolling.
QRect placeIn(const QWidget* control, const QWidget* frame)
{
    return QRect(control->mapTo(frame, QPoint()), control->size());
}

// Whether `b` comes after `a` as the frame reads: a lower row, or further along the same row (two
// controls share a row when the middle of one lies within the height of the other).
bool readsAfter(const QWidget* a, const QWidget* b, const QWidget* frame)
{
    const QRect first = placeIn(a, frame);
    const QRect second = placeIn(b, frame);
    const bool sameRow = (first.center().y() >= second.top() && first.center().y() <= second.bottom())
        || (second.center().y() >= first.top() && second.center().y() <= first.bottom());
    return sameRow ? second.left() > first.left() : second.center().y() > first.center().y();
}

// Tab alone from the control that has the keys, the frames read one after another: every usable control
// once, in the frames' reading order, and back to the start. What went otherwise, empty when nothing did.
QStringList walkByTab(const QList<QWidget*>& frames)
{
    QWidget* start = QApplication::focusWidget();
    if (!start)
        return {QStringLiteral("nothing has the keys")};
    const QList<QWidget*> usable = usableControls(frames);
    QList<QWidget*> visited;
    for (int tab = 0; tab <= 2 * usable.size() + 2; ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
        if (visited.last() == start)
            break;
    }
    QStringList found;
    QStringList names;
    for (QWidget* control : visited)
        names << nameOf(control);
    if (visited.last() != start)
        found << QStringLiteral("Tab never came back to %1: %2").arg(nameOf(start), names.join(QStringLiteral(" → ")));
    for (QWidget* control : usable)
        if (visited.count(control) != 1)
            found << QStringLiteral("%1 was reached %2 times").arg(nameOf(control)).arg(visited.count(control));
    auto frameOf = [&frames](const QWidget* control) {
        for (int i = 0; i < frames.size(); ++i)
            if (frames[i]->isAncestorOf(control))
                return i;
        return -1;
    };
    // From the first control of the first frame, each step goes on in its frame or to the next frame.
    int first = -1;
    for (int i = 0; i < visited.size(); ++i)
        if (frameOf(visited[i]) == 0 && (first < 0 || readsAfter(visited[i], visited[first], frames[0])))
            first = i;
    if (first < 0)
        return found << QStringLiteral("Tab reached nothing in the first part");
    for (int step = 0; step + 1 < visited.size(); ++step) {
        const QWidget* from = visited[(first + step) % visited.size()];
        const QWidget* to = visited[(first + step + 1) % visited.size()];
        const int fromFrame = frameOf(from);
        const int toFrame = frameOf(to);
        if (toFrame < 0)
            found << QStringLiteral("Tab left the window's parts for %1").arg(nameOf(to));
        else if (toFrame == fromFrame ? !readsAfter(from, to, frames[toFrame]) : toFrame != fromFrame + 1)
            found << QStringLiteral("Tab went back from %1 to %2").arg(nameOf(from), nameOf(to));
    }
    return found;
}

// Tab from what has the keys until the control has them; false after a round without it.
bool tabTo(QWidget* control)
{
    for (int tab = 0; tab < 100 && QApplication::focusWidget() != control; ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == control;
}

// Reached by Tab, the control looks otherwise than once Tab has left it; what went otherwise, empty when
// nothing did.
QString focusIsSeen(QWidget* control)
{
    if (!tabTo(control))
        return QStringLiteral("Tab never reached %1").arg(nameOf(control));
    const QImage focused = control->grab().toImage();
    QTest::keyClick(control, Qt::Key_Tab);
    if (control->hasFocus())
        return QStringLiteral("Tab did not leave %1").arg(nameOf(control));
    const QImage unfocused = control->grab().toImage();
    return focused == unfocused ? QStringLiteral("%1 looks the same with the keyboard on it").arg(nameOf(control))
                                : QString();
}

} // namespace

class TestKeyboardFocus : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
    void initTestCase() { CDocumentWindowCase::initTestCase(); }
    void init() { CDocumentWindowCase::init(); }

    // With the keys last in a palette field, the close's question about the changed picture: Tab from
    // Save reaches each button, and Space on a button presses that one.
    void saveQuestionTakesTabAndSpace_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::newRow("Don't Save") << "discardButton";
        QTest::newRow("Cancel") << "cancelButton";
    }

    void saveQuestionTakesTabAndSpace()
    {
        QFETCH(QString, pressed);
        const QString original = folderFor(QStringLiteral("question-%1").arg(pressed)) + QStringLiteral("/photo.jpg");
        QVERIFY(QFile::copy(m_photo, original));
        const QByteArray before = bytesOf(original);
        // One answerer: a second one would close the question it has no plan for.
        CMessageBoxAnswerer answers;
        QVERIFY(openThroughTheWindow(original, answers));
        QVERIFY(changePicture());
        // The keys in a palette field, as after typing a value there.
        auto* rotation = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"));
        QVERIFY(rotation);
        auto* field = rotation->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());

        QStringList found;
        answers.plan([&](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("saveDiscardCancelMessage"))
                return false;
            auto* save = dialog->findChild<QPushButton*>(QStringLiteral("saveButton"));
            auto* target = dialog->findChild<QPushButton*>(pressed);
            auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"));
            if (!save || !target || !cancel)
                return false;
            // The question takes the keys as a window manager gives it them.
            if (!takesTheKeys(dialog)) {
                found << QStringLiteral("the question never had the keyboard");
                QTest::mouseClick(cancel, Qt::LeftButton);
                return true;
            }
            QStringList visited{nameOf(QApplication::focusWidget())};
            for (int tab = 0; tab < 3 && QApplication::focusWidget() != target; ++tab) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited << nameOf(QApplication::focusWidget());
            }
            if (QApplication::focusWidget() != target) {
                found << QStringLiteral("Tab went %1, never to %2").arg(visited.join(QStringLiteral(" → ")), pressed);
                // Out of the question without a choice that writes or loses anything.
                QTest::mouseClick(cancel, Qt::LeftButton);
                return true;
            }
            QTest::keyClick(target, Qt::Key_Space);
            return true;
        });
        QVERIFY(closeImage());
        QVERIFY(waitUntil([&] { return answers.done() && !QApplication::activeModalWidget(); }));
        QVERIFY(waitForIdleWindow());
        const bool stillOpen = engine()->isPictureLoaded();
        const bool stillChanged = stillOpen && mainWindow()->isPictureChanged();
        // The next case starts from the start page whatever this one found.
        if (stillOpen)
            QVERIFY(discardPicture(answers));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QVERIFY2(bytesOf(original) == before, "the file was written over");
        if (pressed == QLatin1String("discardButton"))
            QVERIFY2(!stillOpen, "Don't Save left the picture open");
        else
            QVERIFY2(stillChanged, "Cancel did not keep the changed picture open");
    }

    // An open tool is left from the keyboard alone: Tab from a palette field reaches the tool's Reset and
    // Apply, Space on Apply applies it, and Escape leaves it as the question before a close does when the
    // change is not kept; either way Save and Close are offered again.
    void anOpenToolIsLeftFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("leave");
        for (const char* tool : {"crop", "verticalTool"})
            for (const char* leave : {"apply", "escape"})
                QTest::addRow("%s, %s", tool, leave) << tool << leave;
    }

    void anOpenToolIsLeftFromTheKeyboard()
    {
        QFETCH(QString, tool);
        QFETCH(QString, leave);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        if (tool == QLatin1String("crop")) {
            // A touched distortion control opens the crop tool by itself.
            QVERIFY(touchDistortion(40));
        } else {
            auto* button = mainWindow()->findChild<QToolButton*>(tool);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
        }
        QWidget* pane = mainWindow()->form().correctionToolPane;
        QVERIFY2(pane->isVisible() && mainWindow()->isPictureHeldByTool(), "no tool is open");
        QVERIFY(!mainWindow()->form().action_Close->isEnabled());
        // The keys in a palette field, as after typing a value there.
        auto* field = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"))->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());
        if (leave == QLatin1String("apply")) {
            QStringList reached;
            for (int tab = 0; tab < 100 && reached.count() < 2; ++tab) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* focus = QApplication::focusWidget();
                if (focus && pane->isAncestorOf(focus) && qobject_cast<QPushButton*>(focus))
                    reached << focus->objectName();
            }
            QCOMPARE(reached, (QStringList{QStringLiteral("resetButton"), QStringLiteral("applyButton")}));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QVERIFY2(waitUntil([&] { return !pane->isVisible(); }), "the tool stays open");
        QVERIFY(waitForIdleWindow());
        QVERIFY(!mainWindow()->isPictureHeldByTool());
        QVERIFY(mainWindow()->form().action_Close->isEnabled());
        QVERIFY(discardPicture(answers));
    }

    // The control the keyboard is on is drawn so, in the palettes and the dialogs, sliders and check boxes
    // alike: arrow keys and Space change a control that is seen to be chosen.
    void theControlTheKeyboardIsOnIsSeen_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("control");
        QTest::newRow("palette slider") << "" << "angleSlider_Slider";
        QTest::newRow("palette check box") << "" << "cbConstrainToImage";
        QTest::newRow("palette tool button") << "" << "verticalTool";
        QTest::newRow("preferences check box") << "preferencesDlg" << "checkBoxShowImageSize";
        QTest::newRow("preferences slider") << "preferencesDlg" << "naturalIntensitySlider";
        QTest::newRow("save options slider") << "FileSaveDialog" << "jpegSlider";
    }

    void theControlTheKeyboardIsOnIsSeen()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, control);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QString found;
        if (dialog.isEmpty()) {
            QWidget* shown = mainWindow()->findChild<QWidget*>(control);
            QVERIFY(shown);
            mainWindow()->form().scrollArea->ensureWidgetVisible(shown);
            // The keys in a palette field, as after typing a value there.
            auto* field = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"))->findChild<QLineEdit*>();
            QTest::mouseClick(field, Qt::LeftButton);
            found = focusIsSeen(shown);
        } else {
            if (dialog == QLatin1String("FileSaveDialog"))
                answers.plan(CDialogAnswerer::typePath(folderFor(QStringLiteral("look")) + QStringLiteral("/copy.jpg")));
            answers.plan([&](QWidget* shownDialog) {
                if (shownDialog->objectName() != dialog)
                    return false;
                QWidget* shown = shownDialog->findChild<QWidget*>(control);
                if (!shown)
                    found = QStringLiteral("no %1").arg(control);
                else if (!takesTheKeys(shownDialog))
                    found = QStringLiteral("the dialog never had the keyboard");
                else
                    found = focusIsSeen(shown);
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shownDialog, Qt::Key_Escape);
                return true;
            });
            if (dialog == QLatin1String("FileSaveDialog"))
                QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
            else
                QVERIFY(chooseFromMenu(mainWindow()->form().action_Preferences));
            QVERIFY(waitUntil([&] { return answers.done() && !QApplication::activeModalWidget(); }));
            QVERIFY(waitForIdleWindow());
        }
        QVERIFY(discardPicture(answers));
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    // The whole window by Tab alone: the correction column's palettes, then an open tool's pane, each
    // usable control once, in the order they are laid out, and back; the preferences and the save options
    // as they are laid out as well.
    void tabWalksTheWholeWindow()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        // A touched distortion control opens the crop tool by itself.
        QVERIFY(touchDistortion(40));
        QWidget* pane = mainWindow()->form().correctionToolPane;
        QVERIFY2(pane->isVisible(), "no tool is open");
        auto* field = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"))->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());
        QStringList found = walkByTab({mainWindow()->form().scrollArea->widget(), pane});

        for (const QString& dialogName : {QStringLiteral("preferencesDlg"), QStringLiteral("FileSaveDialog")}) {
            const bool saving = dialogName == QLatin1String("FileSaveDialog");
            if (saving) {
                QVERIFY(applyOpenTool());
                answers.plan(CDialogAnswerer::typePath(folderFor(QStringLiteral("walk")) + QStringLiteral("/copy.jpg")));
            }
            answers.plan([&found, dialogName](QWidget* dialog) {
                if (dialog->objectName() != dialogName)
                    return false;
                if (!takesTheKeys(dialog)) {
                    found << QStringLiteral("%1 never had the keyboard").arg(dialogName);
                } else {
                    for (const QString& wrong : walkByTab({dialog}))
                        found << dialogName + QStringLiteral(": ") + wrong;
                }
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
                return true;
            });
            if (saving)
                QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
            else
                QVERIFY(chooseFromMenu(mainWindow()->form().action_Preferences));
            QVERIFY(waitUntil([&] { return answers.done() && !QApplication::activeModalWidget(); }));
            QVERIFY(waitForIdleWindow());
        }
        QVERIFY(discardPicture(answers));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Every control of the correction column that takes the keyboard's focus has a focus number, and no
    // two share one: the column's Tab chain keeps one control per number and would drop the other.
    void everyColumnControlHasAFocusNumberOfItsOwn()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        CSettingsWidget* column = mainWindow()->form().settingsWidget;
        QVERIFY(column);
        QMap<int, QString> numbered;
        QStringList found;
        for (QWidget* control : column->findChildren<QWidget*>()) {
            const QVariant number = control->property(g_settingsFocusNumber.toLatin1().constData());
            if (!number.isValid()) {
                // A control the keyboard reaches by Tab (not one that hands its focus to another).
                if ((control->focusPolicy() & Qt::TabFocus) && !control->focusProxy() && control->isVisibleTo(column))
                    found << QStringLiteral("%1 has no focus number").arg(nameOf(control));
                continue;
            }
            bool whole = false;
            const int value = number.toInt(&whole);
            if (!whole)
                found << QStringLiteral("%1 has the focus number “%2”").arg(nameOf(control), number.toString());
            else if (numbered.contains(value))
                found << QStringLiteral("%1 and %2 share the focus number %3").arg(numbered.value(value), nameOf(control)).arg(value);
            else
                numbered.insert(value, nameOf(control));
        }
        QVERIFY(!numbered.isEmpty());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QVERIFY(discardPicture(answers));
    }
};

ZYX_WINDOW_TEST_MAIN(TestKeyboardFocus)

#include "tst_keyboardFocus.moc"
