/*
 * Puts modal message and question boxes on screen and returns the chosen button, or an answer
 * found without a box. Plain messages pass through messageHelper: scripting mode and a missing
 * display give the default button at once, and an Ok-only message that arrives during another
 * flow's wait is postponed. The question methods instead take their scripted answer from queues in
 * sp_instance, filled beforehand by the setters at the end of the class, first in, first out; an
 * empty queue fails the script. A box that is shown goes through execMsgBox, whose local event
 * loop holds the caller until the box finishes.
 */
#include "baseDialogs/messageBox.h"

#include "utilsDll/flowGuard.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"
#include "utilsDll/scripting.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>


namespace ZYX_zox2 {

// Holds the queues of prepared answers. It is null until initializeScripting has run, so the
// question methods test the pointer before they look into a queue.
boost::shared_ptr<CMessageBox> CMessageBox::sp_instance;

namespace {

#ifdef ZYX_BOXES_WITHOUT_DISPLAY
// Lets boxes open on the "offscreen" and "minimal" platforms too. A program without a QApplication
// still gets none, because noDisplay checks that first.
bool g_showWithoutDisplay = false;
#endif

bool scripting()
{
    return CScripting::getInstance()->isScriptingMode();
}

// No box can be answered without a display; the program then goes on with the default answer.
bool noDisplay()
{
    // Widgets need a QApplication. The cast gives null both for a console program's
    // QCoreApplication and when no application object exists, and either case counts as having no
    // display.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
#ifdef ZYX_BOXES_WITHOUT_DISPLAY
    if (g_showWithoutDisplay)
        return false;
#endif
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// Looks a caption up under the same context string that the QT_TRANSLATE_NOOP marks below carry.
// If the two differ, the lookup finds nothing and the source text is shown untranslated. A method
// that calls this helper must not name a parameter "text", which would hide it; the question
// methods call theirs "message".
QString text(const char* source)
{
    return QCoreApplication::translate("ZYX_NAMESPACE::CMessageBox", source);
}

// A question asked in scripting mode without a prepared answer ends the script.
// Fails the run for a question the script prepared no answer for. After the run's verdict fail() changes
// nothing and returns: nobody is left to answer, and the question is answered as one closed unanswered.
void failMissingAnswer(const char* message)
{
    CScripting::getInstance()->fail(QString::fromLatin1(message));
}

// The log keeps one line per entry: a message's line breaks are written as "\n", so that its reason,
// below the headline, stays on the "Message box:" line.
void logShownMessage(const QString& message)
{
    // replace() changes the string in place, so it works on a copy and the caller's message keeps
    // its real line breaks for the box.
    ZYX_LOG('D', QStringLiteral("Message box: ") + QString(message).replace(QLatin1Char('\n'), QLatin1String("\\n")));
}

// Whether the box belongs to the dialog the user is answering: it is opened over that dialog.
bool isOverTheModalDialog(const QWidget* parent)
{
    const QWidget* modal = QApplication::activeModalWidget();
    // A null parent or no modal dialog gives false. The equality test is needed because
    // isAncestorOf is false for the widget itself; it also looks only within one window, so a
    // separate window opened from the dialog does not count as part of it.
    return parent && modal && (parent == modal || modal->isAncestorOf(parent));
}

QIcon productIcon()
{
    QIcon icon;
    // One file per size lets Qt pick a fitting picture for a title bar or a task switcher instead
    // of scaling a single one.
    for (int size : {16, 32, 48, 96, 128, 256, 512, 1024})
        icon.addFile(QStringLiteral(":/icons/app_icon/logo_%1.png").arg(size));
    return icon;
}

// Keeps a shown box centred over its window. A start shows its first messages as soon as its window is
// shown, and the window manager gives the window its place and size (maximised) only after that: Qt had
// centred the box over the window as it was, and the box stayed in the upper left of the maximised window.
// So the box follows its window's place and size while it is shown, as a sheet of the window does.
class CCentredOverWindow : public QObject
{
public:
    // The box is the QObject parent, so this object is deleted with the box and its event filter
    // goes with it. That is why execMsgBox can create it with new and keep no pointer.
    CCentredOverWindow(QWidget* box, QWidget* window)
        : QObject(box)
        , m_box(box)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool windowChanged = watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Move);
        // A hidden box is left alone: its frame is not settled before it is shown, and Qt does the
        // first placing itself.
        if (windowChanged && m_window && m_box->isVisible())
            centre();
        // False lets the window go on to handle its own move or resize; true would swallow the
        // event.
        return false;
    }

private:
    void centre()
    {
        // Works on frames, title bars included. With a window frame of 1920x1080 at (0, 0) the
        // centre is (959, 539), and a box frame of 400x200 gets its corner at (760, 440).
        QRect area = m_box->frameGeometry();
        area.moveCenter(m_window->frameGeometry().center());
        // The frame's place: Qt places a window by the corner of its frame.
        m_box->move(area.topLeft());
    }

    QWidget* m_box;
    // Turns null when the window is destroyed, which the filter checks before centring. The box
    // needs no such guard, since it owns this object.
    QPointer<QWidget> m_window;
};

} // namespace

CMessageBox::CMessageBox(QObject* parent)
    : QObject(parent)
{
    // Registers the object under the name "messageBoxes", so a script can prepare answers through
    // the setters below before the questions come.
    CScripting::getInstance()->makeAnswersScriptable(QStringLiteral("messageBoxes"), this);
}

void CMessageBox::initializeScripting()
{
    // Calling this again replaces the instance, and answers still queued in the old one are
    // dropped with it. The new object is built and registered before the old one is destroyed.
    sp_instance.reset(new CMessageBox);
}

#ifdef ZYX_BOXES_WITHOUT_DISPLAY
void CMessageBox::setShowWithoutDisplay(bool show)
{
    g_showWithoutDisplay = show;
}

bool CMessageBox::showsWithoutDisplay()
{
    return g_showWithoutDisplay;
}
#endif

// critical, information, question and warning differ just in the icon they pass on. Logging,
// scripting and postponing are decided in messageHelper, so a change there reaches all four.
QMessageBox::StandardButton CMessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton)
{
    return messageHelper(parent, title, text, buttons, defaultButton, QMessageBox::Critical);
}

QMessageBox::StandardButton CMessageBox::information(QWidget* parent, const QString& title, const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    return messageHelper(parent, title, text, buttons, defaultButton, QMessageBox::Information);
}

QMessageBox::StandardButton CMessageBox::question(QWidget* parent, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton)
{
    return messageHelper(parent, title, text, buttons, defaultButton, QMessageBox::Question);
}

QMessageBox::StandardButton CMessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return messageHelper(parent, title, text, buttons, defaultButton, QMessageBox::Warning);
}

// Tries the ways to answer without a box first, in a fixed order: scripting, no display,
// postponing. What is left builds a QMessageBox on the stack, runs it through execMsgBox and
// translates the clicked button back to its standard value.
QMessageBox::StandardButton CMessageBox::messageHelper(QWidget* parent, const QString& title, const QString& text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton,
                                                       QMessageBox::Icon icon)
{
    // Logged ahead of the early returns, so a message that is never shown still leaves a line. A
    // postponed message is logged again when its turn comes, because it re-enters this method.
    logShownMessage(text);
    if (scripting()) {
        // Unlike the question methods, a plain message needs no prepared answer: its text is
        // recorded for the script and the default button is returned.
        CScripting::getInstance()->addShownMessageBox(text);
        return defaultButton;
    }
    if (noDisplay())
        return defaultButton;
    // A box that only tells, opened by an event that came in the middle of a flow (a network service's
    // answer, say) and not over that flow's own dialog: it comes once the flow has ended, never inside
    // its wait. Its caller goes on as after an answer.
    if ((buttons & ~QMessageBox::StandardButtons(QMessageBox::Ok)) == 0 && isInsideAFlowsWait()
        && !isOverTheModalDialog(parent)) {
        ZYX_LOG('D', QStringLiteral("The message waits for the flow under way"));
        // The parent may be destroyed while the message waits. The guarded pointer then turns
        // null, and hadParent tells that case from a message that had no parent to begin with: the
        // first is dropped, the second is still shown.
        const QPointer<QWidget> alive(parent);
        const bool hadParent = parent != nullptr;
        // Captures by value: title and text are references to the caller's strings, which may be
        // gone when the flow ends.
        runWhenNoFlow(nullptr, [=] {
            if (!hadParent || alive)
                messageHelper(alive, title, text, buttons, defaultButton, icon);
        });
        // Returned before the user has seen anything. That is acceptable here because the buttons
        // are at most Ok, so the answer carries no choice.
        return defaultButton;
    }
    QMessageBox box(parent);
    box.setWindowModality(Qt::WindowModal);
    box.setText(text);
    box.setWindowTitle(title);
    if (!parent) {
        // No window of ours passes its look on to the box: it takes the application's sheets itself.
        setCustomStyleSheet(&box, false, QString());
        // This name hides the icon parameter inside the block; setIcon further down gets the
        // parameter again.
        const QIcon icon = productIcon();
        if (!icon.isNull())
            box.setWindowIcon(icon);
    }
    box.setStandardButtons(buttons);
    // button() returns null when Ok is not among the requested buttons.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setMinimumHeight(22);
    // Has to follow setStandardButtons: the default is looked up among the buttons the box already
    // has.
    box.setDefaultButton(defaultButton);
    box.setIcon(icon);
    execMsgBox(&box);
    // Esc counts as a click on the escape button Qt detects, for example the single button of an
    // Ok-only box.
    return box.standardButton(box.clickedButton());
}

// Blocks the caller in a local event loop, not the program: timers, network answers and other
// events are still handled meanwhile, so state the caller read before the box may have changed
// after it. The callers read clickedButton() once this returns.
void CMessageBox::execMsgBox(QMessageBox* box)
{
    QEventLoop loop;
    // Connected before the box is shown, so that no finish can slip by and leave the loop running.
    connect(box, &QDialog::finished, &loop, &QEventLoop::quit);
    // Modality takes effect when a window is shown, so it has to be set before setVisible.
    box->setWindowModality(Qt::WindowModal);
    // The parent can be any widget inside a window; window() gives the top-level one, whose place
    // and size the box follows.
    if (QWidget* parent = box->parentWidget())
        new CCentredOverWindow(box, parent->window());
    // setVisible returns at once; the waiting is done by loop.exec() below.
    box->setVisible(true);
    if (!box->parentWidget()) {
        // A box without a window of ours to sit on comes to the front.
        box->raise();
        box->activateWindow();
    }
    loop.exec();
}

// True means Rotate. Cancel, Esc, a missing scripted answer and a missing display all give false.
bool CMessageBox::rotateQuestion(QWidget* parent, const QString& title, const QString& message)
{
    if (scripting()) {
        if (!sp_instance || sp_instance->m_rotateAnswers.isEmpty()) {
            failMissingAnswer("rotateQuestion have't got predefined value");
            return false;
        }
        // Each question takes one answer off the front, so a script has to prepare them in the
        // order the questions will come.
        return sp_instance->m_rotateAnswers.dequeue();
    }
    // The answer without a display is that of Cancel, not that of the box's default button.
    if (noDisplay())
        return false;
    QMessageBox box(QMessageBox::NoIcon, title, message, QMessageBox::NoButton, parent);
    box.setWindowModality(Qt::WindowModal);
    box.setObjectName(QStringLiteral("rotateQuestionMessage"));
    // Both buttons get the same role, so the platform's ordering by role cannot separate them and
    // their order follows from the order of adding.
    QPushButton* cancel = box.addButton(text(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "Cancel")), QMessageBox::NoRole);
    QPushButton* rotate = box.addButton(text(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "Rotate")), QMessageBox::NoRole);
    box.setDefaultButton(rotate);
    // Has to be named: with two buttons of the same role Qt detects no escape button, and Esc
    // would do nothing.
    box.setEscapeButton(cancel);
    execMsgBox(&box);
    return box.clickedButton() == rotate;
}

// Scripted answers come from a queue of their own: after setYesNoMessage(true) and
// setYesNoMessage(false), the first question gets Yes, the second No and a third fails the script
// with No. defaultButton plays no part in scripting mode.
QMessageBox::StandardButton CMessageBox::yesNoMessage(QWidget* parent, const QString& title, const QString& message,
                                                      QMessageBox::StandardButton defaultButton)
{
    if (scripting()) {
        if (!sp_instance || sp_instance->m_yesNoAnswers.isEmpty()) {
            failMissingAnswer("yesNoMessage have't got predefined value");
            return QMessageBox::No;
        }
        return sp_instance->m_yesNoAnswers.dequeue();
    }
    ZYX_ASSERT(defaultButton == QMessageBox::Yes || defaultButton == QMessageBox::No);
    // Anything other than Yes is taken as No, here and for the box's default button below.
    if (noDisplay())
        return defaultButton == QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::No;
    QMessageBox box(QMessageBox::Question, title, message, QMessageBox::NoButton, parent);
    box.setWindowModality(Qt::WindowModal);
    QPushButton* no = box.addButton(text(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "No")), QMessageBox::NoRole);
    QPushButton* yes = box.addButton(text(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "Yes")), QMessageBox::NoRole);
    box.setDefaultButton(defaultButton == QMessageBox::Yes ? yes : no);
    box.setEscapeButton(no);
    execMsgBox(&box);
    return box.clickedButton() == yes ? QMessageBox::Yes : QMessageBox::No;
}

// Returns the button together with the final state of the check box. The state is reported after
// No as well, so the caller decides whether it matters then.
QPair<QMessageBox::StandardButton, bool>
CMessageBox::yesNoMessageWithCheckBox(QWidget* parent, const QString& title, const QString& message,
                                      const QString& checkBoxText, bool checked,
                                      QMessageBox::StandardButton defaultButton)
{
    if (scripting()) {
        if (!sp_instance || sp_instance->m_yesNoWithCheckBoxAnswers.isEmpty()) {
            failMissingAnswer("yesNoMessageWithCheckBox have't got predefined value");
            // With no prepared answer the check box state goes back as the caller passed it in.
            return {QMessageBox::No, checked};
        }
        return sp_instance->m_yesNoWithCheckBoxAnswers.dequeue();
    }
    ZYX_ASSERT(defaultButton == QMessageBox::Yes || defaultButton == QMessageBox::No);
    // Here a default other than No is taken as Yes, the reverse of yesNoMessage; the box's default
    // button follows the same rule.
    if (noDisplay())
        return {defaultButton == QMessageBox::No ? QMessageBox::No : QMessageBox::Yes, checked};
    QMessageBox box(parent);
    box.setWindowModality(Qt::WindowModal);
    box.setText(message);
    box.setWindowTitle(title);
    QPushButton* no = box.addButton(text(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "No")), QMessageBox::NoRole);
    QPushButton* yes = box.addButton(text(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "Yes")), QMessageBox::NoRole);
    box.setDefaultButton(defaultButton == QMessageBox::No ? no : yes);
    box.setEscapeButton(no);
    // Relies on QMessageBox arranging its contents in a QGridLayout. If the cast fails, the check
    // box stays out of the layout, but its state is still read at the end.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    ZYX_ASSERT(grid);
    // A child of the box and deleted with it, so its state must be read before the box goes out of
    // scope.
    auto* checkBox = new QCheckBox(checkBoxText, &box);
    checkBox->setChecked(checked);
    if (grid) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(17, 0, 0, 0);
        row->addWidget(checkBox);
        grid->addLayout(row, 1, 1);
    }
    execMsgBox(&box);
    return {box.clickedButton() == yes ? QMessageBox::Yes : QMessageBox::No, checkBox->isChecked()};
}

// Esc and any end other than Save or Discard count as Cancel. The layout argument changes the
// order of the buttons, not their meaning.
QMessageBox::StandardButton CMessageBox::saveDiscardCancelMessage(QWidget* parent, const QString& title,
                                                                  const QString& message,
                                                                  QMessageBox::StandardButton defaultButton,
                                                                  ButtonsLayout layout)
{
    if (scripting()) {
        if (!sp_instance || sp_instance->m_saveDiscardCancelAnswers.isEmpty()) {
            failMissingAnswer("saveDiscardCancelMessage have't got predefined value");
            return QMessageBox::Cancel;
        }
        return sp_instance->m_saveDiscardCancelAnswers.dequeue();
    }
    // defaultButton is not consulted without a display: the answer is Cancel whichever button the
    // caller prefers.
    if (noDisplay())
        return QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, title, message, QMessageBox::NoButton, parent);
    box.setWindowModality(Qt::WindowModal);
    box.setObjectName(QStringLiteral("saveDiscardCancelMessage"));
    // The object name stays the same in every language while the caption is translated, so a
    // button can be found by name.
    const auto add = [&box](const char* source, const char* name) {
        QPushButton* button = box.addButton(text(source), QMessageBox::NoRole);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    // Declared ahead of the branches because the order of creation is the order of the buttons.
    // Both branches must set all three pointers, which are used below.
    QPushButton* save = nullptr;
    QPushButton* discard = nullptr;
    QPushButton* cancel = nullptr;
    if (layout == DiscardCancelSave) {
        discard = add(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "Don’t Save"), "discardButton");
        cancel = add(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "Cancel"), "cancelButton");
        save = add(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "Save"), "saveButton");
    } else {
        save = add(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "Save"), "saveButton");
        discard = add(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "Don’t Save"), "discardButton");
        cancel = add(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "Cancel"), "cancelButton");
    }
    // A default that is neither Save nor Discard falls to Cancel.
    box.setDefaultButton(defaultButton == QMessageBox::Save      ? save
                         : defaultButton == QMessageBox::Discard ? discard
                                                                 : cancel);
    box.setEscapeButton(cancel);
    execMsgBox(&box);
    if (box.clickedButton() == save)
        return QMessageBox::Save;
    if (box.clickedButton() == discard)
        return QMessageBox::Discard;
    return QMessageBox::Cancel;
}

// Apply is the default button and also the answer without a display, while a missing scripted
// answer gives Cancel.
QMessageBox::StandardButton CMessageBox::applyResetCancelMessage(QWidget* parent, const QString& title,
                                                                 const QString& message)
{
    // Logged before the scripting check, so the question leaves a line in scripted runs too.
    logShownMessage(message);
    if (scripting()) {
        if (!sp_instance || sp_instance->m_applyResetCancelAnswers.isEmpty()) {
            failMissingAnswer("applyResetCancelMessage have't got predefined value");
            return QMessageBox::Cancel;
        }
        return sp_instance->m_applyResetCancelAnswers.dequeue();
    }
    if (noDisplay())
        return QMessageBox::Apply;
    QMessageBox box(QMessageBox::Question, title, message, QMessageBox::NoButton, parent);
    box.setWindowModality(Qt::WindowModal);
    box.setObjectName(QStringLiteral("applyResetCancelMessage"));
    const auto add = [&box](const char* source, const char* name) {
        QPushButton* button = box.addButton(text(source), QMessageBox::NoRole);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    QPushButton* reset = add(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "Reset tool"), "resetButton");
    QPushButton* cancel = add(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "Cancel"), "cancelButton");
    QPushButton* apply = add(QT_TRANSLATE_NOOP("ZYX_NAMESPACE::CMessageBox", "Apply and close tool"), "applyButton");
    box.setDefaultButton(apply);
    box.setEscapeButton(cancel);
    execMsgBox(&box);
    if (box.clickedButton() == apply)
        return QMessageBox::Apply;
    if (box.clickedButton() == reset)
        return QMessageBox::Reset;
    return QMessageBox::Cancel;
}

// Codes from a script: 0 is Apply, 1 Reset, 2 Cancel. Any other number fails the run and queues
// nothing, so the queue does not gain an answer for that call.
void CMessageBox::setApplyResetCancelMessage(int answer)
{
    switch (answer) {
    case 0: m_applyResetCancelAnswers.enqueue(QMessageBox::Apply); break;
    case 1: m_applyResetCancelAnswers.enqueue(QMessageBox::Reset); break;
    case 2: m_applyResetCancelAnswers.enqueue(QMessageBox::Cancel); break;
    default:
        // The script's mistake, said in its report.
        CScripting::getInstance()->fail(QStringLiteral("setApplyResetCancelMessage wrong predefined value"));
    }
}

void CMessageBox::setRotateQuestion(bool rotate)
{
    m_rotateAnswers.enqueue(rotate);
}

void CMessageBox::setYesNoMessage(bool yes)
{
    m_yesNoAnswers.enqueue(yes ? QMessageBox::Yes : QMessageBox::No);
}

void CMessageBox::setYesNoMessageWithCheckBox(bool yes, bool checked)
{
    // Button and check box state are queued as one pair, so they cannot get out of step.
    m_yesNoWithCheckBoxAnswers.enqueue({yes ? QMessageBox::Yes : QMessageBox::No, checked});
}

// Codes from a script: 0 is Save, 1 Discard, 2 Cancel. They are stored as buttons, so
// saveDiscardCancelMessage can return an entry unchanged.
void CMessageBox::setSaveDiscardCancelMessage(int answer)
{
    switch (answer) {
    case 0: m_saveDiscardCancelAnswers.enqueue(QMessageBox::Save); break;
    case 1: m_saveDiscardCancelAnswers.enqueue(QMessageBox::Discard); break;
    case 2: m_saveDiscardCancelAnswers.enqueue(QMessageBox::Cancel); break;
    default:
        // The script's mistake, said in its report.
        CScripting::getInstance()->fail(QStringLiteral("setSaveDiscardCancelMessage wrong predefined value"));
    }
}

} // namespace ZYX_zox2
