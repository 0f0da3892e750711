#pragma once
// Catches the fatal signals of the process (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) and writes the
// pending crash report. Inside the handler only async-signal-safe calls run: every path, the report's
// header and the sender's argument vector are prepared here beforehand on the main thread.
//
// After writing the report, the handler starts the crash sender (fork and exec, nothing else in the
// crashed process) when sending is on, and then lets the signal end the process as it would have.

#include <QByteArray>
#include <QString>

namespace crashSignalCatcher {

// Installs the handlers once; later calls only report success. False with the reason when a handler
// cannot be installed.
bool install(QString* error);
bool isInstalled();

// Header lines written after the report's first line ("<field>: <value>\n" each).
void setReportHeader(const QByteArray& lines);
// Whether the handler starts the crash sender.
void setSendEnabled(bool enabled);
bool isSendEnabled();

} // namespace crashSignalCatcher
