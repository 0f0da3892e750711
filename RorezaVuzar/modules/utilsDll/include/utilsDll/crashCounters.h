#pragma once
// Crash counters per launch mode and the start of the crash sender. A counter lives in the settings
// store under "crashCounter_" followed by the mode name; the statistics code reads and resets it.

#include <QString>

namespace ZYX_zox2 {

// One more crash for the last launch mode.
void incrementCrashCounter();
// Crashes counted for the launch mode ("Standalone", "PS", "LR" or "AP"); 0 when none.
int crashCounterForPlugin(const QString& mode);
// Forgets the launch mode's counter: writes 0, then removes the key.
void crashCounterReset(const QString& mode);

// The crash sender: the program "CrashSender" in the folder of the running executable.
QString crashSenderPath();
// The settings half of a crash: "crashed" under the crash-flag key (skipped for an empty key) and one
// more crash for the mode; both are on disk when this returns.
void recordCrash(const QString& crashFlagKey, const QString& mode);
// For a fatal error seen outside a signal handler: records the crash for the last launch mode, starts
// the crash sender on its own and ends the process at once (no destructor runs). It does not return.
// A crash caught by a signal handler takes the crash reporter's way instead.
[[noreturn]] void startCrashSenderAndTerminate(const QString& crashFlagKey);
// Runs the crash sender and waits for it to end.
void startCrashSender();

} // namespace ZYX_zox2
