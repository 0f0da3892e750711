#pragma once
// What the process reports when it ends: the exit status of an initialisation result, and the two
// result files a host program may ask for.

#include <QString>
#include <QStringList>

class CBaseApplication;
class CZoh25ApplicationCrashWatcher;

// The exit status for a result of CBaseApplication::initialize; runEventLoop tells that the
// status is instead what the event loop's run returns.
int exitStatusForInitCode(int initCode, bool* runEventLoop);

// The result XML file: the XML declaration and "<root><exitCode>N</exitCode></root>", one line.
QByteArray resultXmlContent(int status);

// Both files are replaced as a whole (temporary file, then rename): a reader never sees a
// half-written file or the tail of an older one. False when the file could not be written.
bool writeResultXmlFile(const QString& path, int status);
bool writeExitCodeFile(const QString& path, int status);

// The result files a host program asked for, read from the command line (without the program path)
// before the application object exists, so that a start which fails early still answers them: the
// exit-code file always, the result XML file in a photo-library start, as the launch modes read them.
struct ResultFilePaths {
    QString exitCode;
    QString resultXml;
};
ResultFilePaths resultFilePathsFromArguments(const QStringList& arguments);

// Both result files with the status: the paths the application read (null: none), else the requested ones.
void writeResultFiles(const CBaseApplication* application, const ResultFilePaths& requested, int status);

// A run ended from outside (a signal), from any thread: both result files with the status -1, the paths
// of the application that runs (its start or its event loop) or else the requested ones.
void answerEndedRun(const ResultFilePaths& requested);

// Ends a start at once, before the application object exists, as a failed start: "ZyxOrthix2 " and the
// message on the error output, the message in the log, the result files the host asked for with the status
// -1. Returns that status, for main to return.
int endStartAtOnce(const QString& message, const ResultFilePaths& requested);

// The path with a leading "~" (alone or before "/") standing for the home folder; any other "~" is
// part of a name and stays.
QString expandHomeFolder(const QString& path);

// Qt's X11 platform ends the process with exit(1) from whatever wait turns events when the display goes
// away (a logout, a stopped X server): the event loop, the start's own open, a message the start shows.
// The statics' destructors would then run under a window, an engine and a render that still live (the
// correction modules take their items out of the window's scenes, which crashed), and main's end, which
// writes the result files, would never come. While the application given here starts (its initialize)
// or runs its event loop (null given once either has returned), an exit called on the application's
// thread ends the process at once instead, as the start's or the loop's end would: the status and the
// image editor's hand-back, the result files a host asked for, the crash flag's clean end, and the
// reason in the log. Exits at any other time (main's own, a test program's listing of its cases) end as
// always.
// Exit runs the handlers registered last first: every call with an application registers the handler
// anew, so that it comes before the destructors of the statics made until then (the window's). Call it
// again once such statics exist (the start, after it made its window).
void endAtOnceOnExitFrom(CBaseApplication* application);

// Ends the process at once as one out of memory, from wherever it is (a failed start of a thread, deep in
// Qt, with locks held): the reason on the error output and in the log, the result files with the status -1
// (the ones the running application read, else the requested ones), the crash flag's clean end when this
// is the application's thread (crashWatcher may be null), then _exit. Nothing is released: with the memory
// gone, nothing more is risked but telling the host.
[[noreturn]] void endOutOfMemoryAtOnce(const QString& reason, const ResultFilePaths& requested,
                                       CZoh25ApplicationCrashWatcher* crashWatcher);
