#pragma once
// Crash flags per launch mode: "started" while a run is in progress, "finished" after a clean end.
// A flag still at "started" when the next run begins tells that the previous run did not end.

#include <QString>

#include <memory>

// Marks one run under one crash-flag key; its destructor records the clean end.
class CApplicationCrashWatcher
{
public:
    explicit CApplicationCrashWatcher(const QString& key);
    ~CApplicationCrashWatcher();
    CApplicationCrashWatcher(const CApplicationCrashWatcher&) = delete;
    CApplicationCrashWatcher& operator=(const CApplicationCrashWatcher&) = delete;

private:
    QString m_key;
};

// Lives on the stack of main.
class CZoh25ApplicationCrashWatcher
{
public:
    CZoh25ApplicationCrashWatcher();
    ~CZoh25ApplicationCrashWatcher();

    // Once per run: keeps the key's current value as the previous state and writes "started".
    void createApplicationCrashWatcher(const QString& key);
    // "started", "crashed", "finished", or empty when the key was absent.
    QString previousState() const { return m_previousState; }

private:
    std::unique_ptr<CApplicationCrashWatcher> m_watcher;
    QString m_previousState;
};

// Switches the crash reporter off for this run.
void disableCrashReporter();
