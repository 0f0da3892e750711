#pragma once

#include <QThreadStorage>

class QObject;

namespace ZYX_zox2 {

class CDelayedInvoker;

// Calls a method of a QObject, named by text, after a delay on the event loop of the thread that asked.
// Asking again for the same object and method restarts the delay, so this is both a debouncer and a
// retry timer. Every operation acts on the calling thread's own invoker.
class CDelayedCall
{
public:
    CDelayedCall();
    ~CDelayedCall();
    CDelayedCall(const CDelayedCall&) = delete;
    CDelayedCall& operator=(const CDelayedCall&) = delete;

    // `member` is a method name without signature; its pointer is kept, so pass a string literal.
    void invoke(int msec, QObject* object, const char* member, bool singleShot);
    // A null member discards every delayed call of the object on this thread.
    void discard(QObject* object, const char* member);
    bool isActive(QObject* object, const char* member) const;

private:
    QThreadStorage<CDelayedInvoker*>* m_invokers;
};

} // namespace ZYX_zox2
