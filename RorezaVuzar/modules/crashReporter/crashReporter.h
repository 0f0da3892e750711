#pragma once
// Switches of the crash reporter. Installed once, it cannot be uninstalled: "disabled" only means that
// a crash does not start the crash sender; the report is still written.

#include <QString>

// Enables the reporter when crash reports are allowed and enabled is true, else disables it.
void setCrashReporterEnabled(bool enabled, const QString& crashFlagKey);
// Installs the reporter on the first call; later calls only hand over the crash-flag key, once.
void enableCrashReporter(const QString& crashFlagKey);
// No crash sender after a crash; the report is still written.
void disableCrashReporter();
// Writes the report as readable text; false when it is no crash report or cannot be written.
bool convertCrashReportToText(const char* reportPath, const char* textPath);
