#pragma once
// The one task of a process engine that runs, on a thread of the engine's own: the engine starts a task only
// while none of its own runs, and learns of the end from the task itself.
//
// Not on Qt's global pool: a task waits for the GUI thread while it hands its results over (CHandBack), and the
// GUI thread waits for Qt's work on the global pool (an image converted for a window's icon, a smooth scaling).
// With one usable processor that pool has one thread: a task holding it would wait for the GUI thread for good.

#include <QObject>

#include <mutex>

class QRunnable;
class QThreadPool;

class CEnginePoolTask : public QObject
{
    Q_OBJECT
public:
    explicit CEnginePoolTask(QObject* parent);
    // Waits for a running task.
    ~CEnginePoolTask() override;

    // GUI thread: from start until ended() has been emitted.
    bool isRunning() const { return m_running; }
    // GUI thread, while no task runs. The task runs on this object's thread and is deleted there when it wants.
    void start(QRunnable* task);
    // GUI thread: returns once the running task has ended, handling every event meanwhile (the task hands
    // its results to this thread and waits for them to be taken). A task started by a handler meanwhile is
    // waited for too.
    void waitForEnd();

signals:
    // GUI thread: the task has ended.
    void ended();

private slots:
    void onEnded();

private:
    // Pool thread.
    void runStarted();

    // One thread, which runs nothing but this engine's tasks.
    QThreadPool* m_thread;
    bool m_running = false;
    // The task handed to the pool thread, and its end handed back, under a mutex of ours (the pool's own
    // hand-over is not seen by ThreadSanitizer).
    std::mutex m_mutex;
    QRunnable* m_task = nullptr;
    bool m_taskEnded = false;
};
