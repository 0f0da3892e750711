#pragma once
// Crash flags per launch mode: "started" while a run is in progress, "finished" after a clean end,
// "crashed" after a crash whose report was claimed. The flag found at start-up tells how the previous
// run of the same mode ended.

#include "utilsDll/settings.h"

#include <QString>

#include <memory>

// Marks one run under one crash-flag key; its destructor records the clean end.
class CCrashWatcher
{
public:
    // Writes "started" under the key; previousState, when given, receives the value found there.
    CCrashWatcher(const QString& key, QString* previousState);
    virtual ~CCrashWatcher();
    CCrashWatcher(const CCrashWatcher&) = delete;
    CCrashWatcher& operator=(const CCrashWatcher&) = delete;

    static void writeFlag(ZYX_zox2::CSettings* settings, const QString& key, const QString& value, QString* previous);
    static QString readFlag(ZYX_zox2::CSettings* settings, const QString& key);

private:
    QString m_key;
};

// The watcher of a launch mode; the standalone mode also answers for its second flag.
class CApplicationCrashWatcher : public CCrashWatcher
{
public:
    CApplicationCrashWatcher(const QString& key, QString* previousState);
};

// Lives on the stack of main, created before anything else: it claims the report of a crashed
// previous run (and starts the crash sender for it) and installs the crash reporter.
class CZoh25ApplicationCrashWatcher
{
public:
    CZoh25ApplicationCrashWatcher();
    ~CZoh25ApplicationCrashWatcher();

    // Once per run: keeps the key's current value as the previous state and writes "started".
    void createApplicationCrashWatcher(const QString& key);
    // "started", "crashed", "finished", or empty when the key was absent.
    QString previousState() const { return m_previousState; }
    // Records the run's clean end now, for a process that ends without returning from main.
    void recordCleanEnd() { m_watcher.reset(); }

private:
    std::unique_ptr<CApplicationCrashWatcher> m_watcher;
    QString m_previousState;
};
