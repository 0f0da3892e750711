#pragma once
// The script run's watch from outside: a thread of its own that needs nothing of the thread the script
// runs on. The runner's look on that thread (its timer, which turns while the script runs on its own,
// waits or shows a dialog) tells the watchdog it still looks; a thread that stops turning its events (a
// program call blocked in a read, a loop inside the program's own code) stops telling it, and once that
// silence outlasts the limit the watchdog ends the run itself. So does a run that outlasts its own limit,
// counted from the watchdog's start, whatever its thread does.

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ZYX_zox2 {

class CScriptWatchdog
{
public:
    // silent(ms, runOver) runs on the watchdog's thread, once, when the watched thread has not looked in for
    // the limit, or (runOver) when the run has lasted its limit; it is expected to end the process.
    CScriptWatchdog(int periodMs, std::function<void(qint64 silentMs, bool runOver)> silent);
    ~CScriptWatchdog();
    CScriptWatchdog(const CScriptWatchdog&) = delete;
    CScriptWatchdog& operator=(const CScriptWatchdog&) = delete;

    // The watched thread still turns its events.
    void lookedIn();
    void setLimitMs(int ms) { m_limitMs = ms; }
    void setRunLimitMs(int ms) { m_runLimitMs = ms; }

private:
    void watch();

    const int m_periodMs;
    std::function<void(qint64, bool)> m_silent;
    const qint64 m_startMs;
    std::atomic<qint64> m_lastLookMs;
    std::atomic<int> m_limitMs{60000};
    std::atomic<int> m_runLimitMs{30 * 60 * 1000};
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopped = false;
    std::thread m_thread;
};

} // namespace ZYX_zox2
