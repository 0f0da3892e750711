#pragma once
// Whether a start has a display to show its windows on. Qt's window system integration ends the process
// with an abort when it cannot connect to its display (no X server at DISPLAY, a server stopped during the
// start), which the crash reporter takes for a crash and offers to send on the next start. A start without
// a display is no crash: it cannot go on, and it ends so, with the status -1 and the result files the host
// asked for.

#include "processExit.h"

#include <QString>

// Why this start has no display, empty when it has one. Asks as Qt will: the platforms of "-platform" or
// QT_QPA_PLATFORM (a list separated by ";" is tried in order) or Qt's default; an X11 platform connects to
// the display of "-display" or DISPLAY. A platform other than X11 is taken to have its display: Qt's own
// start tells (see CDisplayLossGuard).
QString missingDisplayReason(int argc, char** argv);

// Ends a start that has no display: the reason on the error output and in the log, the result files the
// host asked for with the status -1. Returns that status, for main to return.
int endStartWithoutDisplay(const QString& reason, const ResultFilePaths& requested);

// Lives while the application object is built. The display may still go away between the question above
// and Qt's own connection (the X server stopped in that moment), or the platform may be one the question
// does not know: Qt then reports that no platform could be started as a fatal message, and the process
// ends right there, before Qt's abort, as a start without a display ends (endStartWithoutDisplay, exit with
// -1). Every other message goes to the handler that was in place.
class CDisplayLossGuard
{
public:
    explicit CDisplayLossGuard(const ResultFilePaths& requested);
    ~CDisplayLossGuard();
    CDisplayLossGuard(const CDisplayLossGuard&) = delete;
    CDisplayLossGuard& operator=(const CDisplayLossGuard&) = delete;
};
