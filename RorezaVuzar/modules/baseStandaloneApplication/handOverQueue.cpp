/*
 * Opens waiting files one per timer shot, oldest first. Even a zero delay goes through the event
 * loop, so no file opens inside the call to append.
 */
#include "handOverQueue.h"

#include "baseMainWindow.h"

#include "utilsDll/logger.h"

#include <QApplication>
#include <QThread>

namespace {
// How often a busy window is looked at again while files wait.
constexpr int kLookAgainMs = 50;
} // namespace

CHandOverQueue::CHandOverQueue(CBaseMainWindow* window)
    : QObject(window)
    , m_window(window)
    , m_idleLoopLevel(QThread::currentThread()->loopLevel())
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kLookAgainMs);
    connect(&m_timer, &QTimer::timeout, this, &CHandOverQueue::openNext);
}

void CHandOverQueue::append(const QStringList& files)
{
    m_files += files;
    if (!m_files.isEmpty())
        m_timer.start(0);
}

void CHandOverQueue::mainLoopStarts()
{
    // Must be called before the loop is entered: outside any loop the level is 0, so idle becomes
    // 1 and a dialog's nested loop at 2 counts as busy.
    m_idleLoopLevel = QThread::currentThread()->loopLevel() + 1;
}

bool CHandOverQueue::isWindowIdle() const
{
    return !m_window->isInFlow() && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()
           && QThread::currentThread()->loopLevel() <= m_idleLoopLevel;
}

void CHandOverQueue::openNext()
{
    if (m_files.isEmpty())
        return;
    if (!isWindowIdle()) {
        // The delay is given again because start(0) has overwritten the timer's interval.
        m_timer.start(kLookAgainMs);
        return;
    }
    // Taken off before opening, so a timer shot during the open cannot find the same file again.
    const QString file = m_files.takeFirst();
    ZYX_LOG('D', QStringLiteral("Second start hands over ") + file);
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
    m_window->saveOldAndOpenNewFile(file);
    if (!m_files.isEmpty())
        m_timer.start(0);
}
