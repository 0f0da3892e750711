/*
 * Runs a call on the object's thread while the calling thread blocks. runAndWait queues a record
 * from its own stack and posts one runWaiting, which takes the oldest record, runs its call and
 * marks it done. The object's thread must turn an event loop, or the caller waits for ever.
 */
#include "HandBack.h"

#include <QMetaObject>
#include <QThread>

#if defined(__SANITIZE_THREAD__)
#define ZYX_TSAN_MARKS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZYX_TSAN_MARKS 1
#endif
#endif

#ifdef ZYX_TSAN_MARKS
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);

void markHandedOver(const void* tag)
{
    __tsan_release(const_cast<void*>(tag));
}

void markTakenOver(const void* tag)
{
    __tsan_acquire(const_cast<void*>(tag));
}
#else
void markHandedOver(const void*) {}
void markTakenOver(const void*) {}
#endif

CHandBack::CHandBack(QObject* parent)
    : QObject(parent)
{
}

void CHandBack::runAndWait(const std::function<void()>& call)
{
    // Waiting here would block the very thread that has to run the call.
    if (QThread::currentThread() == thread()) {
        call();
        return;
    }
    SWaiting waiting{&call, false};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting.push_back(&waiting);
    }
    QMetaObject::invokeMethod(this, "runWaiting", Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_ran.wait(lock, [&waiting] { return waiting.done; });
}

void CHandBack::runWaiting()
{
    // One posted call per waiting caller; a call that runs a nested event loop lets the later ones run in it.
    SWaiting* waiting = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_waiting.empty())
            return;
        waiting = m_waiting.front();
        m_waiting.pop_front();
    }
    (*waiting->call)();
    {
        // The caller may return as soon as this lock is released, so the record is not touched
        // afterwards.
        std::lock_guard<std::mutex> lock(m_mutex);
        waiting->done = true;
    }
    m_ran.notify_all();
}
