#include "utilsDll/COperationCompletionWaiter.h"

#include "utilsDll/logger.h"

namespace ZYX_zox2 {

namespace {
// Only the GUI thread waits this way, so a plain counter does.
int g_waitsUnderWay = 0;
} // namespace

CCompletionWaitScope::CCompletionWaitScope()
{
    ++g_waitsUnderWay;
}

CCompletionWaitScope::~CCompletionWaitScope()
{
    --g_waitsUnderWay;
}

bool CCompletionWaitScope::isAnyUnderWay()
{
    return g_waitsUnderWay > 0;
}

COperationCompletionWaiter::COperationCompletionWaiter(QObject* parent)
    : QObject(parent)
{
}

COperationCompletionWaiter::COperationCompletionWaiter(QObject* sender, const char* signal, QObject* parent)
    : QObject(parent)
{
    ZYX_ASSERT(sender);
    ZYX_ASSERT(signal);
    if (sender && signal)
        connect(sender, signal, this, SLOT(onOperationCompleted()));
}

COperationCompletionWaiter::~COperationCompletionWaiter() = default;

void COperationCompletionWaiter::startWaiting()
{
    if (m_completed)
        return;
    const CCompletionWaitScope waiting;
    m_loop.exec(QEventLoop::AllEvents);
}

void COperationCompletionWaiter::onOperationCompleted()
{
    markCompleted();
}

void COperationCompletionWaiter::markCompleted()
{
    m_completed = true;
    if (m_loop.isRunning())
        m_loop.exit(0);
}

COperationCompletionWaiterWithResult::COperationCompletionWaiterWithResult(QObject* sender, const char* signal,
                                                                           QObject* parent)
    : COperationCompletionWaiter(parent)
{
    ZYX_ASSERT(sender);
    ZYX_ASSERT(signal);
    if (sender && signal)
        connect(sender, signal, this, SLOT(onOperationCompleted(bool)));
}

bool COperationCompletionWaiterWithResult::isOperationSuccess() const
{
    ZYX_ASSERT(isCompleted());
    return isCompleted() && m_result;
}

void COperationCompletionWaiterWithResult::onOperationCompleted(bool ok)
{
    m_result = ok;
    markCompleted();
}

} // namespace ZYX_zox2
