#pragma once
// A thread that cannot be started leaves the work handed to it undone for good: Qt reports the failed
// start as a message and goes on, and whoever waits for that work (the engine's render, a picture's read,
// a pool's end) waits for ever. A thread cannot be started when there is no address space left for its
// stack (an address-space limit, ulimit -v, too small for the program): the process is out of memory,
// and ends as one (endOutOfMemoryAtOnce) in place of hanging.

#include "processExit.h"

class CZoh25ApplicationCrashWatcher;

// Lives in main for the whole run: from it on, Qt's report of a thread that could not be started ends the
// process out of memory. Every message goes to the handler that was in place first.
class CThreadStartFailureEnd
{
public:
    CThreadStartFailureEnd(const ResultFilePaths& requested, CZoh25ApplicationCrashWatcher* crashWatcher);
    ~CThreadStartFailureEnd();
    CThreadStartFailureEnd(const CThreadStartFailureEnd&) = delete;
    CThreadStartFailureEnd& operator=(const CThreadStartFailureEnd&) = delete;
};
