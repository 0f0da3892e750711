#pragma once
// A process ended by a signal (SIGTERM from a logout or a host that gives up, SIGHUP from a terminal
// that closes, SIGINT from Ctrl+C, and every other signal whose own action ends the process and that can
// be caught: SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, a CPU-time limit's SIGXCPU, the real-time signals, ...)
// still answers its host: the result files say -1, and a script run under way gets its verdict FAIL with
// the signal named. Then the signal ends the process as it would have without us. After a script's verdict
// PASS the answer is given: the signal ends the run's settling, and the program's own end answers by the
// verdict (the files and the exit status). A signal something
// else already handles or ignores (SIGXFSZ, ignored so that a write past a file-size limit fails and is
// told) stays as it is; the crash signals have a handler of their own. The answer is written on a thread of its own, woken by the handler through a pipe,
// so it needs nothing of the GUI thread, which may be anywhere.

#include "processExit.h"

#include <thread>

class CEndSignalAnswer
{
public:
    explicit CEndSignalAnswer(const ResultFilePaths& requested);
    // The signals' default actions come back first: nothing is left to answer them.
    ~CEndSignalAnswer();
    CEndSignalAnswer(const CEndSignalAnswer&) = delete;
    CEndSignalAnswer& operator=(const CEndSignalAnswer&) = delete;

private:
    void answer();
    // After a script's verdict PASS: waits for the program's own end, which answers by that verdict; false
    // when it did not come in time.
    bool awaitOwnEnd(const QString& name);

    const ResultFilePaths m_requested;
    std::thread m_thread;
};
