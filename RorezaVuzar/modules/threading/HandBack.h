#pragma once
// How work leaves the GUI thread in this program: runOffGuiThread on a thread pool, and a QFutureWatcher that
// brings the end and the result back to the GUI thread (the open's read ahead, the full decode of an opened
// picture, the display profile's look-ups, the start screen's thumbnails, the check of a downloaded module, a recalled snapshot's read). Work that must not wait behind other work, or hold it, gets a pool of its own of one
// thread. The process engine's tasks are QRunnables started one at a time on a thread of the engine's own
// (CEnginePoolTask); they hand their results to the GUI thread while they run, each result waited for until
// the GUI thread has taken it: that blocking hand-back is CHandBack.
//
// What waits for what: the GUI thread waits, blocked, for Qt's global pool (Qt splits an image conversion or
// a smooth scaling over it, a window's icon converted as the window is made among them), for the engine's
// image-processing lock and for the pools above as they go; the work on these never waits for the GUI
// thread. An engine task does, and the GUI thread waits for it only in a turning event loop; so it runs on
// no pool the GUI thread waits for, and nothing of ours that may hold a thread long (a downloaded module's
// check) runs on the global pool.
//
// Qt orders its pools and queued calls with locks ThreadSanitizer cannot see (Qt is not built with it): a
// pool thread that takes queued work on its own after the work before, or a call posted to the GUI thread,
// seems unordered to it. The hand-overs here are therefore also ordered by means of ours that it sees, so that
// the checked build reports real races only.

#include <QFuture>
#include <QFutureInterface>
#include <QObject>
#include <QThreadPool>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// What the thread handing `tag` over did is seen by the thread taking it over (no code outside a
// ThreadSanitizer build).
void markHandedOver(const void* tag);
void markTakenOver(const void* tag);

// What a job of runOffGuiThread did before its result is handed over under a tag of that job's own, the
// address of its result as the future stores it, which both ends reach: a tag shared by all jobs would order
// any job's taker after every other job's work and so hide a race between them.
template <typename R>
const void* resultTag(const R& stored)
{
    return &stored;
}

// Runs `work` on `pool`; its result comes back through the future (with a QFutureWatcher on the GUI thread),
// taken with takeResult.
template <typename R>
QFuture<R> runOffGuiThread(QThreadPool* pool, std::function<R()> work)
{
    struct SJob
    {
        std::function<R()> work;
        QFutureInterface<R> promise;
    };
    auto* job = new SJob{std::move(work), QFutureInterface<R>()};
    job->promise.reportStarted();
    const QFuture<R> future = job->promise.future();
    markHandedOver(job);
    // Only the pointer travels in Qt's runnable: what it points to is ordered by the marks.
    pool->start([job] {
        markTakenOver(job);
        job->promise.reportResult(job->work());
        // After the result is stored (Qt copies it onto the heap) and before the end is reported: the
        // taker reads that copy once the end has reached it.
        // The job's own end reads the stored result without waiting: a wait for a result from inside the job
        // would try to run the job again on this thread.
        markHandedOver(resultTag(job->promise.resultReference(0)));
        job->promise.reportFinished();
        delete job;
    });
    return future;
}

// The result of a finished job of runOffGuiThread; what the job did on its way is seen from here on.
template <typename R>
R takeResult(const QFuture<R>& future)
{
    markTakenOver(resultTag(*future.constBegin()));
    return future.result();
}

// The call and its end travel under a mutex of ours; Qt carries only a call without arguments.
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
