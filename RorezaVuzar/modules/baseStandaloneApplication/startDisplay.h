#pragma once
// The end of a start that has no display to show its windows on (utilsDll/displayReach.h): a start without
// a display is no crash: it cannot go on, and it ends so, with the status -1 and the result files the host
// asked for.

#include "processExit.h"

#include <QString>

// Ends a start that has no display: the reason on the error output and in the log, the result files the
// host asked for with the status -1. Returns that status, for main to return.
int endStartWithoutDisplay(const QString& reason, const ResultFilePaths& requested);

// Lives while the application object is built. The display may still go away between missingDisplayReason
// and Qt's own connection (the X server stopped in that moment), or the platform may be one that question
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
