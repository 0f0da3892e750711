/*
 * Runs one QRunnable at a time on a private one-thread pool and reports its end on the owner's
 * thread. start stores the task under the mutex, runStarted takes and runs it, and a queued
 * onEnded clears the running flag before emitting ended().
 */
#include "EnginePoolTask.h"

#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/logger.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QRunnable>
#include <QThreadPool>

CEnginePoolTask::CEnginePoolTask(QObject* parent)
    : QObject(parent)
    , m_thread(new QThreadPool(this))
{
    m_thread->setMaxThreadCount(1);
}

CEnginePoolTask::~CEnginePoolTask()
{
    // The pool thread uses the mutex and members of this object, so they must outlive the task.
    waitForEnd();
}

void CEnginePoolTask::start(QRunnable* task)
{
    ZYX_ASSERT(!m_running);
    if (!task || m_running)
        return;
    m_running = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_task = task;
        m_taskEnded = false;
    }
    m_thread->start([this] { runStarted(); });
}

void CEnginePoolTask::runStarted()
{
    QRunnable* task = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        task = m_task;
        m_task = nullptr;
    }
    task->run();
    // The pool runs a lambda, not the task itself, so the task's autoDelete wish has to be
    // honoured here.
    if (task->autoDelete())
        delete task;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_taskEnded = true;
    }
    // Nothing of this object is touched after the post: the GUI thread may go on to destroy it.
    QMetaObject::invokeMethod(this, "onEnded", Qt::QueuedConnection);
}

void CEnginePoolTask::onEnded()
{
    {
        // Everything the task did is seen from here on.
        std::lock_guard<std::mutex> lock(m_mutex);
        ZYX_ASSERT(m_taskEnded);
        m_taskEnded = false;
    }
    // Cleared before the signal, so a handler of ended() can start the next task at once.
    m_running = false;
    emit ended();
}

void CEnginePoolTask::waitForEnd()
{
    // Checked again after each end, because a handler may have started another task.
    while (m_running) {
        const ZYX_zox2::CCompletionWaitScope waiting;
        QEventLoop loop;
        bool ended = false;
        connect(this, &CEnginePoolTask::ended, &loop, [&loop, &ended] {
            ended = true;
            loop.quit();
        });
        ZYX_zox2::waitForWork(loop, [&ended] { return ended; });
    }
}
