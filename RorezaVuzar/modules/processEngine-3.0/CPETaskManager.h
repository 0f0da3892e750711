#pragma once

#include <QList>
#include <mutex>
#include <QObject>

class CBaseProcessEngineTask;
class CProcessEngine;
class QRunnable;

// The engine's waiting tasks: at most one per task id, most urgent (smallest priority number) first.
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
    // The most urgent waiting task, or null; `more` tells whether others still wait. With coarsePixels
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

private:
    CProcessEngine& m_engine;
    mutable std::mutex m_mutex;
    QList<CBaseProcessEngineTask*> m_tasks;
};
