#pragma once
// The running program's object on the session bus that second starts hand their files to. It lives on
// a thread of its own, so it answers at once however busy the GUI thread is (loading a picture at the
// start, a dialog, a long piece of work later). It answers "taken" only for files this program will open
// and only while it still takes files; what it takes waits here, in the order it came, until the GUI
// thread collects it.

#include <QObject>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class CHandOverReceiver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.zyxlabs.zox2.RunningProgram")

public:
    // Says whether a file is an image the program opens, by its name; called on the receiver's thread.
    using Supported = std::function<bool(const QString& file)>;

    // How much of its wait a second start must have left for its files to be taken: an answer given
    // later could reach a sender that has stopped waiting and opens the files in a window of its own.
    static constexpr qint64 kLeastWaitLeftMs = 2000;
    // The longest a call waits for the window's decision to close or stay.
    static constexpr int kLongestHoldMs = 10000;

    explicit CHandOverReceiver(const Supported& supported);

    // Whether the path names a file the program can read as a picture: an existing, readable regular
    // file (after links). Only the file's status is asked, so a named pipe does not block.
    static bool isReadableFile(const QString& path);

    // The files taken and not collected yet, oldest first; any thread.
    QStringList takeWaiting();
    // From now on every call is answered "not taken"; any thread.
    void stopTaking();
    // While the window asks whether it may close, calls wait for the answer (as long as their senders
    // still wait): a window that closes takes nothing, one that stays takes them; any thread.
    void holdAnswers();
    // The window stays: the calls held and later ones are taken as before; any thread.
    void resumeTaking();
    // How many calls wait for the window's decision now; any thread.
    static int callsHeld() { return s_callsHeld; }
    // As stopTaking when no taken file waits (also none of `collected`, the files the caller holds);
    // true when files wait, which then stay taken.
    bool stopTakingUnlessFilesWait(bool collected);

public slots:
    // Takes the files when every supported one among them (by name) is a file this program will open, at
    // least one is, and the sender still waits for the answer long enough; `senderGivesUpAt` is the
    // moment it stops waiting, in milliseconds of the system's monotonic clock. True when taken.
    Q_SCRIPTABLE bool HandOverFiles(const QStringList& files, qint64 senderGivesUpAt);

signals:
    // Files were taken: takeWaiting has them.
    void filesWaiting();

private:
    Supported m_supported;
    // The standard library's lock and condition rather than Qt's: the checked builds see what they order.
    std::mutex m_mutex;
    QStringList m_waiting;
    bool m_taking = true;
    bool m_holding = false;
    std::condition_variable m_decided;
    static std::atomic<int> s_callsHeld;
};
