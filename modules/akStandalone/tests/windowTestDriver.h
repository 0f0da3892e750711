#pragma once
// Drives the program's main window in a window test as a user does: clicks on the tool bar and the
// menus, waits that end on what the window shows (never on a fixed pause), and a main() that starts the
// application around a test object. A wait that fails says what the screen shows and what it did lately.

#include "dialogAnswerer.h"
#include "helperCheck.h"
#include "screenJournal.h"
#include "typedKeys.h"

#include <QProcess>
#include <QString>

#include <functional>

class CMainWindow;
class IProcessEngine;
class QAction;
class QMenu;
class QWidget;

CMainWindow* mainWindow();
IProcessEngine* engine();
// The engine's current corrections as text.
QString afterDictionary();

// Waits for the condition: a dialog or the engine's work may come late on a slow or loaded machine (or
// under a sanitizer). After two minutes (four times that in a sanitizer build) the wait fails and says what the screen shows, so that a row
// that waits for something that never comes fails in place of the whole test running out of time.
bool waitUntil(const std::function<bool()>& condition);
// Whether no engine task runs or is due: while a test holds the full pixels of a picture opened from its
// coarse ones, the work that needs them waits and does not count.
bool engineHasNothingToDo();
// Waits until the engine has nothing left to do for the picture and the window offers its controls again.
bool waitForIdleWindow();
// The palette (by object name) shown with the sliders its tool shows, the tool's button clicked where it is not
// on yet (no tool: the palette as it is); null where either is missing or the tool does not come on.
QWidget* showPalette(const QString& palette, const QString& tool);

// The steps below say whether they could be taken (a warning says why not): a test checks each with
// QVERIFY, so that a step that could not be taken stops the test there.

// A click on one of the tool bar's buttons, once the button is offered.
bool clickToolBar(QAction* action);
// A command of the File menu, chosen as a user chooses it: only while the menu offers it.
bool chooseFromMenu(QAction* action);
// Keys as the user presses them on the window rather than on a palette's text field, sent at once when
// the window is active already (before the engine's next answer).
bool pressOnWindow(int key, Qt::KeyboardModifiers modifiers);
// The dialog made the active window, as a window manager makes a new dialog, and kept so until Qt has
// given it the keyboard; false when it never was.
bool takesTheKeys(QWidget* dialog);
// The File menu's Close command.
bool closeImage();
// A click on the menu's entry, greyed out or not, as a user clicks; the menu is closed after it.
bool clickMenuEntry(QMenu* menu, QAction* action);

// The program's message boxes shown though no display would show them, each read and its OK clicked
// (or closed, when it has none), while this lives; texts() says what they said. Whether they showed
// before comes back when it goes.
class CMessageBoxAnswerer : public CDialogAnswerer
{
public:
    CMessageBoxAnswerer();
    ~CMessageBoxAnswerer() override;

private:
    bool m_shownBefore;
};

// A second start of the built program with the file, run to its end: it hands the file to this
// process's window, which answers second starts of its data folder. Its exit status, or -1000 when it
// did not end normally within a minute.
int runSecondStart(const QString& file);

// A second start of the built program with the file, run beside the test: the test goes on while the
// window answers it, and waits, its event loop turning, until the start has ended or until its log says
// that the running program did not take the file. Such a start goes on with a window of its own, so it
// is killed then (and, still running, when this goes). Its log lines are in the data folder's log,
// which it switches on.
class CSecondStart
{
public:
    static constexpr int kStillRunning = -3000;
    static constexpr int kNotTaken = -2000;

    explicit CSecondStart(const QString& file);
    ~CSecondStart();
    CSecondStart(const CSecondStart&) = delete;
    CSecondStart& operator=(const CSecondStart&) = delete;

    // Whether the start has ended, or has been told that its file was not taken (and is killed): a
    // condition for waitUntil, looked at without blocking.
    bool isAnswered();
    // Waits for that as waitUntil waits; false when it did not come.
    bool waitForAnswer();
    // The exit status of a start that ended by itself; kNotTaken when its file was not taken,
    // kStillRunning while no answer has come, -1000 when it did not end normally.
    int status();
    // The data folder's log since this start began.
    QByteArray log() const;

private:
    QProcess m_process;
    qint64 m_logFrom = 0;
    bool m_notTaken = false;
};

// Where the test runs as the superuser, the file permissions it sets would not hold for its own
// process: while this lives, the process acts as an ordinary user.
class CAsOrdinaryUser
{
public:
    CAsOrdinaryUser();
    ~CAsOrdinaryUser();
    CAsOrdinaryUser(const CAsOrdinaryUser&) = delete;
    CAsOrdinaryUser& operator=(const CAsOrdinaryUser&) = delete;

private:
    bool m_switched;
};

// Stores the language a test entry names (ZYX_TEST_LANGUAGE, a stored language number; nothing without
// it) as the user's language, which the program reads as it starts.
void storeTestLanguage();

// Starts the application (in the test entry's language) and its main window, runs the test (which gets the arguments QTest::qExec
// takes), and leaves the window nothing to ask on its way out. With ZYX_TEST_ONE_PROCESSOR set, the
// process keeps to one processor from the start, as on a machine of one.
int runWindowTest(int argc, char** argv, const std::function<int(int, char**)>& test);

#define ZYX_WINDOW_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char** argv)                                                                       \
    {                                                                                                     \
        return runWindowTest(argc, argv, [](int testArgc, char** testArgv) {                              \
            TestClass test;                                                                               \
            return QTest::qExec(&test, testArgc, testArgv);                                               \
        });                                                                                               \
    }
