#pragma once
// Crash report files. The crash reporter writes the report of a crash as text to one pending file;
// the crash sender, or the next start when no sender ran, claims it: the crash is recorded (crash flag
// and counter) and the report moves beside the others that wait for the user's decision.
//
// A report is plain text: a first line, header lines "<field>: <value>", then the line "Backtrace:"
// and the frames.

#include <QString>
#include <QStringList>

namespace ZYX_zox2 {

// The first line of every report and the header fields, shared by the writer and the readers.
static const char* const g_crashReportFirstLine = "Zyx Orthix 2 crash report";
static const char* const g_crashReportKeyField = "Crash flag key";
static const char* const g_crashReportModeField = "Launch mode";
static const char* const g_crashReportSendField = "Send";
static const char* const g_crashReportBacktraceLine = "Backtrace:";

// "<documents>/Zyx Orthix 2/CrashReports": the reports waiting for the user's decision.
QString crashReportsFolder();
// "<crashReportsFolder>/temp/Zyx Orthix 2.crash": the one report the crash reporter writes.
QString pendingCrashReportPath();

struct CrashReportInfo
{
    QString crashFlagKey;
    QString launchMode;
    // Whether the crashed run allowed the crash sender.
    bool sendEnabled = false;
};

// Reads the header of a report; false when the file is no crash report.
bool readCrashReportInfo(const QString& path, CrashReportInfo* info);

// Claims the pending report when the crashed run allowed sending: records the crash and moves the
// report into crashReportsFolder(). Returns the report's new path, or an empty text when there was
// nothing to claim (no report, another process was first, or sending was off).
QString claimPendingCrashReport();

// Reports in crashReportsFolder(), oldest first.
QStringList waitingCrashReports();

} // namespace ZYX_zox2
