#pragma once
// What a run may write at a name it was given (the exit-code file, the result XML file, a script's
// report): never the script it runs, never something other than a regular file (a named pipe nobody
// reads would hold the write for ever, a device is no file), never its own report (a file written over it
// would take the report's lines), and never a report another run of the same script is writing. Looking
// never waits: a name is judged by lstat and stat, an opened report by fstat.

#include <QString>

namespace ZYX_zox2 {

// The script the run was started with (a start that runs none sets nothing): output names are judged
// against it. Set once, at the start, before any output is written.
void setScriptOfTheRun(const QString& path);

// Why the run may not write an output at the name; empty when it may (nothing there yet, or a regular
// file, a link to one included, that is neither the script nor its report).
QString outputNameRefusal(const QString& path);

// The report of the script (<name>Report.txt beside it).
QString reportPathOf(const QString& script);

// Whether two names name one file: the same file when it exists, else the same place.
bool sameOutput(const QString& a, const QString& b);

// The report of a script run, opened for writing without waiting: a link at its name is replaced (the
// report is the run's own name), anything else that is no regular file, the script itself and a report
// another run holds are left untouched. The descriptor, held by this run until the process ends, with the
// file emptied; -1 with *why set otherwise.
int openRunReport(const QString& path, QString* why);

} // namespace ZYX_zox2
