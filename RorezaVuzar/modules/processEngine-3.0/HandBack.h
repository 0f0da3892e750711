#pragma once
// How work leaves the GUI thread in this program: QtConcurrent::run on a thread pool, and a QFutureWatcher
// that brings the end and the result back to the GUI thread (the start screen's thumbnails, the full decode
// of an opened picture, the display profile, a download's check). Work that must not wait behind other work,
// or hold it, gets a pool of its own of one thread. The process engine's tasks are QRunnables of the global
// pool, started one at a time (CEnginePoolTask); they hand their results to the GUI thread while they run,
// each result waited for until the GUI thread has taken it: that blocking hand-back is CHandBack.
//
// Qt orders its queued calls with locks ThreadSanitizer cannot see (Qt is not built with it). The hand-back's
// data therefore travels under a std::mutex of ours, Qt carrying only a call without arguments, so that the
// checked build sees the order and reports real races only.

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class CHandBack : public QObject
{
    Q_OBJECT
public:
    explicit CHandBack(QObject* parent = nullptr);

    // Runs `call` on this object's thread and returns once it has run there; runs it at once when called there.
    // The call may use what lives on the caller's stack.
    void runAndWait(const std::function<void()>& call);

private slots:
    void runWaiting();

private:
    struct SWaiting
    {
        const std::function<void()>* call;
        bool done;
    };

    std::mutex m_mutex;
    std::condition_variable m_ran;
    std::deque<SWaiting*> m_waiting;
};
