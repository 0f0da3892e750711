#include "scriptWatchdog.h"

#include <chrono>
#include <utility>

namespace ZYX_zox2 {

namespace {

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

CScriptWatchdog::CScriptWatchdog(int periodMs, std::function<void(qint64, bool)> silent)
    : m_periodMs(periodMs)
    , m_silent(std::move(silent))
    , m_startMs(nowMs())
    , m_lastLookMs(m_startMs)
    , m_thread([this] { watch(); })
{
}

CScriptWatchdog::~CScriptWatchdog()
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stopped = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CScriptWatchdog::lookedIn()
{
    m_lastLookMs = nowMs();
}

void CScriptWatchdog::watch()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        if (m_wake.wait_for(lock, std::chrono::milliseconds(m_periodMs), [this] { return m_stopped; }))
            return;
        const qint64 now = nowMs();
        const qint64 silentMs = now - m_lastLookMs;
        // The run's own limit is the watched thread's to end while it turns its events: this one comes
        // a period later, for a thread that holds the run past it.
        const bool runOver = now - m_startMs >= qint64(m_runLimitMs) + m_periodMs;
        if (silentMs < m_limitMs && !runOver)
            continue;
        // Once: whatever the answer does, the watched thread is not looked at again.
        lock.unlock();
        m_silent(silentMs, runOver && silentMs < m_limitMs);
        return;
    }
}

} // namespace ZYX_zox2
