#include "utilsDll/CDelayedCall.h"

#include "CDelayedInvoker.h"

namespace ZYX_zox2 {

CDelayedCall::CDelayedCall()
    : m_invokers(new QThreadStorage<CDelayedInvoker*>)
{
}

CDelayedCall::~CDelayedCall()
{
    // QThreadStorage deletes the data of other threads when they end; the calling thread's invoker
    // would leak with the storage, so drop it here (setLocalData deletes the old pointer).
    if (m_invokers->hasLocalData())
        m_invokers->setLocalData(nullptr);
    delete m_invokers;
}

void CDelayedCall::invoke(int msec, QObject* object, const char* member, bool singleShot)
{
    if (!object || !member)
        return;
    if (!m_invokers->hasLocalData())
        m_invokers->setLocalData(new CDelayedInvoker);
    CDelayedInvoker* invoker = m_invokers->localData();
    invoker->discard(object, member);
    invoker->startNewTimer(msec, object, member, singleShot);
}

void CDelayedCall::discard(QObject* object, const char* member)
{
    if (!object || !m_invokers->hasLocalData())
        return;
    m_invokers->localData()->discard(object, member);
}

bool CDelayedCall::isActive(QObject* object, const char* member) const
{
    if (!object || !member || !m_invokers->hasLocalData())
        return false;
    return m_invokers->localData()->isActive(object, member);
}

} // namespace ZYX_zox2
