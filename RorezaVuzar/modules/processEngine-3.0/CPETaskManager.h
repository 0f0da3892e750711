#pragma once

#include <QList>
#include <mutex>
#include <QObject>

class CBaseProcessEngineTask;
class CProcessEngine;
class QRunnable;

// The engine's waiting tasks: at most one per task id, most urgent (smallest priority number) first, except
// that a task waits for more urgent ones only so far (kLongestTaskWaitMs).
// Owns every task it holds; a task handed out by getTaskToProcessAndRemoveIt belongs to the engine's own task
// thread (CEnginePoolTask), which runs it and then deletes it (unless the task has auto-deletion off).
class CPETaskManager : public QObject
{
    Q_OBJECT
public:
    CPETaskManager(CProcessEngine& engine, QObject* parent);
    ~CPETaskManager() override;

    // Takes ownership; a waiting task with the same id is dropped in its favour.
    void addProcessEngineTask(CBaseProcessEngineTask* task);
    // The most urgent waiting task (or the one waiting longest past kLongestTaskWaitMs), or null; `more` tells whether others still wait. With coarsePixels
    // (the opened image's full pixels are still being decoded) tasks that need the full pixels wait.
    // The task's inputs are taken on the calling (GUI) thread before it is handed out; the waiting tasks
    // it supersedes are dropped.
    QRunnable* getTaskToProcessAndRemoveIt(bool& more, bool coarsePixels = false);
    // Waits, handling events, until the engine's running task has ended, then drops every waiting task.
    void clear();
    // The first half of clear: waits, handling events, until the engine's running task has ended.
    void waitForRunningTask();

    int count() const;
    QList<QString> waitingTaskIds() const;

    // Requests of more urgent tasks that come again and again (a view pressed over and over asks for its
    // tiles at each press) keep a task from its turn only this long from its first request: then it goes
    // before them, so that it ends within a bound whatever the input (the previews of a picture's full
    // pixels, which replace its coarse first ones, while the view is pressed).
    static constexpr qint64 kLongestTaskWaitMs = 1000;

private:
    CProcessEngine& m_engine;
    mutable std::mutex m_mutex;
    QList<CBaseProcessEngineTask*> m_tasks;
};
