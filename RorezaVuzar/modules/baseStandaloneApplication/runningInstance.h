#pragma once
// One standalone program per user data folder: a second start with image files hands them to the
// program already running, which opens them, and ends. The running program answers on the session
// bus under a name made from its data folder, so programs with their own data folders (tests, other
// installations) never take each other's files.
//
// A start takes the name at its beginning, before it loads a picture, so which program runs is
// decided before either does long work; the answer comes from a thread of its own (see
// handOverReceiver.h). Files handed over during the start wait for its end and then open one after
// another in the order they came, as later ones do once the window is idle (see windowFlowGate.h); a
// start that fails while files wait goes on with its window for them. A second start waits for the
// answer a bounded time: without one (the running program stopped or hung) it opens the files in a
// window of its own and logs why, and the running program drops the call when it comes to it.
//
// A start that opens a window of its own while another program holds the name (the files were not
// taken, or there were none) lines up for the name behind it: when that program ends, the bus gives the
// name to the window that waited longest, and later starts hand their files to it instead of opening
// yet another window.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

class CBaseApplication;
class CHandOverReceiver;

class CRunningInstance : public QObject
{
    Q_OBJECT

public:
    // How long a second start waits for the running program's answer. The answer does not wait for
    // the running program's GUI thread, so only a program that cannot run at all keeps it waiting.
    static constexpr int kWaitForTheAnswerMs = 10000;

    // Hands the files (made absolute here, the receiver's folder differs) to the running program;
    // true when it took them.
    static bool handOver(const QStringList& files);
    // How a start asks for the name.
    enum class Claim {
        // Only when no other program holds it.
        IfFree,
        // Now when it is free, else once the programs that hold it or wait for it before this one end.
        InTurn,
    };

    // Takes the name for this program and starts answering (with InTurn: once the name is this
    // program's); null when another program holds it (with IfFree) or there is no session bus.
    static CRunningInstance* claim(CBaseApplication* application, Claim how = Claim::IfFree);
    static QString serviceName();

    // Gives the name up.
    ~CRunningInstance() override;

    // The start has ended with the main window: the files handed over meanwhile go to the window now,
    // later ones as they come.
    void startEnded();
    // The start has failed: true when files handed over meanwhile wait for the window (the program must
    // go on for them); otherwise no file is taken any more and false.
    bool stopTakingUnlessFilesWait();
    // No file is taken any more: the program ends.
    void stopTaking();
    // While the window asks whether it may close, hand-overs wait for the decision (see
    // CHandOverReceiver::holdAnswers); resumed when the window stays.
    void holdAnswers();
    void resumeTaking();
    // The files taken meanwhile go to the window now (once the start has ended).
    void collectFiles();

private:
    explicit CRunningInstance(CBaseApplication* application);

    CBaseApplication* m_application;
    QThread m_thread;
    CHandOverReceiver* m_receiver = nullptr;
    QStringList m_waitingFiles;
    bool m_startEnded = false;
};
