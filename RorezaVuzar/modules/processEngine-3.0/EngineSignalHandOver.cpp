#include "EngineSignalHandOver.h"

#include <QMetaObject>
#include <QThread>

#include <mutex>

namespace {
std::mutex g_handOverMutex;
}

CEngineSignalHandOver::CEngineSignalHandOver(QObject* engine, const char* signal, QGenericArgument a0,
                                             QGenericArgument a1, QGenericArgument a2)
    : m_engine(engine), m_signal(signal), m_a0(a0), m_a1(a1), m_a2(a2)
{
}

void CEngineSignalHandOver::emitAndWait(QObject* engine, const char* signal, QGenericArgument a0,
                                        QGenericArgument a1, QGenericArgument a2)
{
    if (QThread::currentThread() == engine->thread()) {
        QMetaObject::invokeMethod(engine, signal, Qt::DirectConnection, a0, a1, a2);
        return;
    }
    CEngineSignalHandOver call(engine, signal, a0, a1, a2);
    call.moveToThread(engine->thread());
    {
        // Publishes the call's data (and the arguments it points to) to the thread that delivers it.
        std::lock_guard<std::mutex> publish(g_handOverMutex);
    }
    QMetaObject::invokeMethod(&call, "deliver", Qt::BlockingQueuedConnection);
    {
        // Takes back what the GUI thread did with the data before this thread reuses its stack.
        std::lock_guard<std::mutex> takeBack(g_handOverMutex);
    }
}

void CEngineSignalHandOver::deliver()
{
    {
        std::lock_guard<std::mutex> receive(g_handOverMutex);
    }
    QMetaObject::invokeMethod(m_engine, m_signal, Qt::DirectConnection, m_a0, m_a1, m_a2);
    {
        std::lock_guard<std::mutex> handBack(g_handOverMutex);
    }
}
