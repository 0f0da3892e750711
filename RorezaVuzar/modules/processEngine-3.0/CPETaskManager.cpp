#include "CPETaskManager.h"

#include "CBaseProcessEngineTask.h"
#include "CProcessEngine.h"
#include "utilsDll/logger.h"

#include <algorithm>

namespace {

// Dropped tasks are told so and deleted outside the list's lock: their reply may reach code that queues
// new tasks.
void discardTasks(const QList<CBaseProcessEngineTask*>& tasks)
{
    for (CBaseProcessEngineTask* task : tasks) {
        task->onDiscarded();
        delete task;
    }
}

} // namespace

CPETaskManager::CPETaskManager(CProcessEngine& engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
{
}

CPETaskManager::~CPETaskManager()
{
    clear();
}

void CPETaskManager::addProcessEngineTask(CBaseProcessEngineTask* task)
{
    ZYX_TRACE();
    if (!task)
        return;
    QList<CBaseProcessEngineTask*> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A repeated request takes the place of the one it replaces: among tasks of one priority the one
        // first asked for goes first, so that requests coming again and again (a view pressed over and over
        // asks for the picture before and after correction in turn) cannot keep another from its turn.
        bool replaced = false;
        for (int i = 0; i < m_tasks.size() && !replaced; ++i) {
            if (m_tasks.at(i)->isSameTask(task)) {
                task->takeOverWaitOf(*m_tasks.at(i));
                dropped.append(m_tasks.at(i));
                m_tasks[i] = task;
                replaced = true;
            }
        }
        if (!replaced)
            m_tasks.append(task);
        std::stable_sort(m_tasks.begin(), m_tasks.end(), taskPriorityLessThan);
    }
    discardTasks(dropped);
}

QRunnable* CPETaskManager::getTaskToProcessAndRemoveIt(bool& more, bool coarsePixels)
{
    ZYX_TRACE();
    CBaseProcessEngineTask* task = nullptr;
    QList<CBaseProcessEngineTask*> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The most urgent task that can run, unless one that can has waited past the bound: of those the
        // one waiting longest.
        int chosen = -1;
        for (int i = 0; i < m_tasks.size(); ++i) {
            const CBaseProcessEngineTask* candidate = m_tasks.at(i);
            if (coarsePixels && candidate->needsFullPixels())
                continue;
            const qint64 waited = candidate->waitedMs();
            if (chosen < 0 || (waited >= kLongestTaskWaitMs && waited > m_tasks.at(chosen)->waitedMs()))
                chosen = i;
        }
        if (chosen >= 0)
            task = m_tasks.takeAt(chosen);
        if (task) {
            const QStringList superseded = task->supersededTaskIds();
            for (int i = m_tasks.size() - 1; i >= 0; --i) {
                if (superseded.contains(m_tasks.at(i)->taskId()))
                    dropped.append(m_tasks.takeAt(i));
            }
        }
        more = !m_tasks.isEmpty();
    }
    discardTasks(dropped);
    if (!task)
        return nullptr;
    // The pool thread must not read what the GUI thread keeps changing: the task copies its inputs here.
    task->captureInputs();
    return task;
}

void CPETaskManager::waitForRunningTask()
{
    m_engine.waitForRunningTask();
}

void CPETaskManager::clear()
{
    ZYX_TRACE();
    waitForRunningTask();
    QList<CBaseProcessEngineTask*> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_tasks);
    }
    discardTasks(dropped);
}

int CPETaskManager::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.size();
}

QList<QString> CPETaskManager::waitingTaskIds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<QString> ids;
    for (const CBaseProcessEngineTask* task : m_tasks)
        ids.append(task->taskId());
    return ids;
}
