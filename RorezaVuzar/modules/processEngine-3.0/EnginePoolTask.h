#pragma once
// The one task of a process engine that runs on Qt's global thread pool: the engine starts a task only while
// none of its own runs, and learns of the end from the task itself, not from the pool, which also runs other
// work (Qt's smooth image scaling, for one).

#include <QObject>

#include <mutex>

class QRunnable;

class CEnginePoolTask : public QObject
{
    Q_OBJECT
public:
    explicit CEnginePoolTask(QObject* parent);
    // Waits for a running task.
    ~CEnginePoolTask() override;

    // GUI thread: from start until ended() has been emitted.
    bool isRunning() const { return m_running; }
    // GUI thread, while no task runs. The task runs on the global pool and is deleted there when it wants.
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

    bool m_running = false;
    // The task handed to the pool thread, and its end handed back, under a mutex of ours (the pool's own
    // hand-over is not seen by ThreadSanitizer).
    std::mutex m_mutex;
    QRunnable* m_task = nullptr;
    bool m_taskEnded = false;
};
