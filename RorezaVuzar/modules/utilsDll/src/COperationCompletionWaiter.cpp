#include "utilsDll/COperationCompletionWaiter.h"

#include "utilsDll/logger.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace ZYX_zox2 {

namespace {
// Only the GUI thread waits this way, so a plain counter does.
int g_waitsUnderWay = 0;

// A wait that lasts shows the busy cursor until it ends: the user's input is held back meanwhile, and
// the pointer says so. Short waits (most of the engine's) leave the cursor alone.
constexpr int kBusyCursorAfterMs = 200;
bool g_busyCursorShown = false;

QTimer* busyCursorTimer()
{
    // The application's child: a later application (in a test) makes its own.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(kBusyCursorAfterMs);
        QObject::connect(timer, &QTimer::timeout, [] {
            if (g_waitsUnderWay > 0 && !g_busyCursorShown) {
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                g_busyCursorShown = true;
            }
        });
    }
    return timer;
}

// Whether the wait shows on a screen: the GUI thread of a program with windows.
bool isWaitOnScreen()
{
    QCoreApplication* application = QCoreApplication::instance();
    return qobject_cast<QGuiApplication*>(application) && QThread::currentThread() == application->thread();
}
} // namespace

void waitForWork(QEventLoop& loop, const std::function<bool()>& done)
{
    if (done())
        return;
    loop.exec(QEventLoop::AllEvents);
    if (done())
        return;
    ZYX_LOG('D', QStringLiteral("The program is ending: waiting for the work under way"));
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

CCompletionWaitScope::CCompletionWaitScope()
{
    if (++g_waitsUnderWay == 1 && isWaitOnScreen())
        busyCursorTimer()->start();
}

CCompletionWaitScope::~CCompletionWaitScope()
{
    if (--g_waitsUnderWay > 0 || !isWaitOnScreen())
        return;
    busyCursorTimer()->stop();
    if (g_busyCursorShown) {
        QGuiApplication::restoreOverrideCursor();
        g_busyCursorShown = false;
    }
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
    waitForWork(m_loop, [this] { return m_completed; });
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
