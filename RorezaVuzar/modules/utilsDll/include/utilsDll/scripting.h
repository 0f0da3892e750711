#pragma once
// The GUI automation script runner: runs one ECMAScript test per application run, gives the script
// the application's objects and the commands below, and writes a report file next to the script that
// ends with PASS (the main window then closes) or FAIL (the process then kills itself).
// A loaded, non-empty script switches the whole program to scripting mode: message boxes and file
// dialogs take the script's prepared answers instead of asking anybody.

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QScriptEngine>
#include <QScriptValue>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "utilsDll/scriptRead.h"

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace ZYX_zox2 {

// The address space a script run needs for its engine: Qt Script's compiler reserves one block of 2 GiB
// for its code when an engine is built, and the engine's other needs take some of the 64 MiB beside it.
constexpr quint64 kScriptEngineAddressSpace = (quint64(2) << 30) + (quint64(64) << 20);

class CScriptCallGate;
class CScriptWatchdog;
enum class EScriptCalls : int;

class CScripting : public QObject
{
    Q_OBJECT
public:
    enum jsSignal { jsInitializeTest = 0, jsStartTest = 1, jsCleanupTest = 2, jsExceptionInTest = 3 };

    static boost::shared_ptr<CScripting> getInstance();
    ~CScripting() override;

    // Loads the script and opens its report; an unreadable file changes nothing. A script builds the
    // engine: std::bad_alloc when the process has no room for it.
    void setPathToScript(const QString& path);
    // Runs the loaded script 100 ms from now; without a script nothing.
    void startScript();
    bool isScriptingMode() const { return !m_scriptText.isEmpty(); }
    // Exposes the object to scripts under the name; the first object registered under a name keeps it.
    // Every call a script makes into it takes its turn as the user's commands do (see scriptCallGate.h).
    void makeObjectScriptable(const QString& name, QObject* object);
    // The same for an object that only keeps answers for dialogs to come: its calls are always taken.
    void makeAnswersScriptable(const QString& name, QObject* object);
    void invokeSignalForScript(jsSignal signal);
    QString lastExceptionMessage(const QScriptValue& exception) const;
    // Ends the script run under way from any thread, whatever the script's thread does: its verdict FAIL
    // with the reason in the report, and the files its host waits for answered. The caller then ends
    // the process. False, doing nothing, when no run is under way or it already has its verdict.
    static bool endRunFromOutside(const QString& reason);
    // The same for an end of the whole program from outside (a signal, the display gone), from the
    // script's load on: the reason says what ended it ("the program was ended by SIGTERM") and whether
    // the script had begun to run.
    static bool endRunByProgramEnd(const QString& cause);
    // A call of the running script that could not do what it was asked (a file it asked for could not be
    // written) ends with this error in the script, which the report then shows; on the GUI thread, inside
    // a script's call, alone: otherwise nothing.
    static void failCurrentCall(const QString& reason);
    // The verdict taken inside a fatal signal's handler (scriptRunEnd.h): nothing but an atomic exchange.
    bool takeVerdictOnSignal() { return takeVerdict(); }
    // The status the process ends with after the run's own status: in a run with a script, only a PASS
    // passes; any other end (no verdict yet, a lost display, FAIL) is -1, whatever the run would say.
    static int statusOfTheEnd(int status);
    // Whether the run's verdict is PASS, from the moment it is taken (before its line is written). From
    // then on an end from outside (a signal) answers nothing of its own: the program's own end answers by
    // the verdict, and is asked to come at once (endAfterPass). From any thread.
    static bool passed();
    // Asks the run that has passed to end at once rather than after its while of settling: from any
    // thread, nothing but an atomic store.
    static void endAfterPass();
    // The script engine, built on first need: it reserves much of the address space, which a run
    // without a script never needs (and a run under an address-space limit may not have); std::bad_alloc
    // without that room.
    QScriptEngine* engine();

    // What the program does before a failed run kills the process: it answers the files its host waits
    // for (a kill leaves no other chance). Called at most once, on the GUI thread or, for an end from
    // outside it, on another. Not a script command.
    void setBeforeFailureEnd(std::function<void()> answer) { m_beforeFailureEnd = std::move(answer); }

signals:
    void initializeTest();
    void cleanupTest();
    void startTest();
    void exceptionInTest();
    void testFinished();
    void resendSignal(QObject* object);
    void createUndoCommandForSlider(QString name);

public slots:
    QString testName() const { return m_currentTestName; }
    void run();
    bool isEqualImages(const QString& a, const QString& b, double tolerance);
    bool isEqualImages(const QString& a, const QString& b) { return isEqualImages(a, b, 0.5); }
    bool isEqualImagesBySize(const QString& a, const QString& b, int tolerance);
    bool isEqualImagesBySize(const QString& a, const QString& b) { return isEqualImagesBySize(a, b, 2); }
    void test() {}
    void shortcut(QWidget* widget, QChar character, int modifiers);
    void sendSignal(QObject* object);
    void log(const QString& text);
    void compare(const QVariant& actual, const QVariant& expected);
    void wait(int ms);
    void fail(const QString& text);
    void fail() { fail(QString()); }
    void setLineEditText(QWidget* widget, const QString& name, const QString& text);
    ZYX_SCRIPT_READ QString getLineEditText(QWidget* widget, const QString& name);
    void clickButton(QWidget* widget, const QString& name);
    void triggerAction(QWidget* widget, const QString& name);
    void setItemChecked(QWidget* widget, const QString& name, bool checked);
    ZYX_SCRIPT_READ bool isItemChecked(QWidget* widget, const QString& name);
    ZYX_SCRIPT_READ bool isItemEnabled(QWidget* widget, const QString& name);
    ZYX_SCRIPT_READ bool isItemVisible(QWidget* widget, const QString& name);
    void setSlider(QWidget* widget, const QString& name, int value);
    ZYX_SCRIPT_READ [[nodiscard]] int getSliderValue(QWidget* widget, const QString& name);
    ZYX_SCRIPT_READ QObject* getSubObject(QWidget* widget, const QString& name);
    int dirContentCount(const QString& path, bool filesOnly);
    int dirContentCount(const QString& path) { return dirContentCount(path, true); }
    void clearDir(const QString& path);
    bool removeFile(const QString& path);
    bool isFileExist(const QString& path);
    bool copyFile(const QString& source, const QString& target);
    bool isEqualFiles(const QString& a, const QString& b);
    void addShownMessageBox(const QString& text) { m_shownMessageBoxes.append(text); }
    bool isMessageBoxShown(const QString& text, int index);
    bool isMessageBoxShown(const QString& text) { return isMessageBoxShown(text, -1); }
    QString platformName() const { return QStringLiteral("mac_os_x"); }
    QVariant getSettingValue(const QString& key);
    bool hasSettingKey(const QString& key);
    void setSettingValue(const QString& key, const QVariant& value);
    void removeSettingKey(const QString& key);
    // How long a modal dialog may wait for an answer, and how long the script may run on its own without
    // coming back to the program, before the run fails naming it (60 s unless set; at least 1 ms).
    void setModalDialogLimit(int ms);
    // How long the whole run may last, from the script's first line to its verdict, before it is ended
    // (30 minutes unless set; from 1 ms to 24 hours). Counted from the run's start, also when set later.
    void setRunLimit(int ms);

private slots:
    void handleJScriptException(const QScriptValue& exception);

private:
    CScripting();
    void buildEngine();
    void expose(const QString& name, QObject* object, EScriptCalls calls);
    // Runs the script once no flow is under way: the script is one more user, and its first command
    // comes as theirs does, not inside the wait of the start's own open.
    void runInItsTurn();
    // A line of the run before its verdict: from the verdict on, nothing more is written but the verdict's
    // own lines (writeReportLine), whichever thread took it.
    void writeLine(const QString& text);
    void writeReportLine(const QString& text);
    void writeReportLineLocked(const QString& text);
    // Ends the run after an uncaught exception with the given message.
    void failOnException(const QString& text);
    // Writes the message of a failed existence or loading check; null images when a check failed.
    bool loadImagesForCheck(const QString& a, const QString& b, QImage* imageA, QImage* imageB);
    // The runner's watch, on the GUI thread's events (which the engine lets through while the script
    // runs on its own, and every wait turns): the three looks below. Each look tells the watchdog, on a
    // thread of its own, that the GUI thread still turns; a thread that stops (a call blocked in a read,
    // a loop inside the program's code) is ended by the watchdog from outside at the same limit.
    void watch();
    // Fails the run when one modal dialog has stayed open past the limit: nobody would ever answer it.
    void watchModalDialogs();
    // Ends the run when the script has run on its own, without coming back to the program, for longer
    // than the modal-dialog limit, or while the user closed the window: nothing answers the user meanwhile.
    // So is a call of the script that has not come back within the limit while no dialog waits (a nested
    // loop that never ends, a setter of the script's that loops inside the program's answer).
    void watchTheScript();
    // The watchdog's end, on its thread: the GUI thread has not looked for silentMs, or the run has lasted
    // its limit.
    void endAfterSilence(qint64 silentMs, bool runOver);
    QString callNotBackReason(const QString& call) const;
    QString ranOnItsOwnReason() const;
    QString runOverReason() const;
    // The exception's text, made under the watch: the script's own toString() runs for it.
    QString exceptionText(const QScriptValue& exception) const;
    // Ends the run when the script's own objects have taken the memory the process has left under its
    // address-space limit: the engine itself would crash on its next allocation.
    void watchTheMemory();
    void endTheScript(const QString& text);
    // Takes the run's one verdict, PASS or FAIL, from any thread: false when it is taken already.
    bool takeVerdict(bool pass = false);
    // Whether the verdict is taken, by any thread.
    static bool verdictTaken();
    // Writes the verdict taken; from then on nothing of the script runs (no handler, no call).
    void writeVerdict(const QString& verdict);
    // Takes the verdict, writes the reason (when any) and FAIL, and kills the process; never returns. When
    // the watchdog has taken the verdict meanwhile, waits for its end.
    [[noreturn]] void endInFailure(const QString& reason = QString());
    // After PASS: every dialog that comes is closed unanswered.
    void closeWhatComesAfterTheVerdict();

    QFile m_reportFile;
    QString m_reportPath;
    QTextStream m_report;
    // The report could not take a line whole: the run's lines go to the error output.
    bool m_reportCut = false;
    // The GUI thread and the watchdog both write the report.
    std::timed_mutex m_reportLock;
    // Made with the engine and gone after it: the engine's objects use it to their end, and the views
    // it keeps are let go with the engine.
    std::unique_ptr<CScriptCallGate> m_gate;
    std::unique_ptr<QScriptEngine> m_engine;
    // What was registered before the engine was built, exposed in order once it is.
    struct SWaiting
    {
        QString name;
        QPointer<QObject> object;
        EScriptCalls calls;
    };
    QList<SWaiting> m_waiting;
    QString m_currentTestName;
    QString m_scriptText;
    QStringList m_shownMessageBoxes;
    qint64 m_startTimeMs = 0;
    std::atomic<int> m_modalDialogLimitMs{60000};
    std::atomic<int> m_runLimitMs{30 * 60 * 1000};
    // From the run's start.
    QElapsedTimer m_runClock;
    // The runner's own timers, of no parent: no object the script reaches holds them.
    std::unique_ptr<QTimer> m_watch;
    std::unique_ptr<QTimer> m_afterVerdictWatch;
    bool m_windowClosed = false;
    std::atomic<bool> m_ran{false};
    // Made with the run, gone with its verdict of PASS.
    std::unique_ptr<CScriptWatchdog> m_watchdog;
    // What the process had mapped when the script began: what it maps beyond is mostly the script's.
    quint64 m_mappedAtStart = 0;
    QElapsedTimer m_lookedAt;
    qint64 m_longestBetweenLooksMs = 0;
    QPointer<QWidget> m_watchedModal;
    QElapsedTimer m_watchedModalClock;
    std::function<void()> m_beforeFailureEnd;
};

} // namespace ZYX_zox2
