#include "endSignals.h"

#include "utilsDll/logger.h"
#include "utilsDll/scripting.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Every signal whose default action ends the process, the crash signals (crashSignalCatcher.h) left out.
std::vector<int> endSignals()
{
    std::vector<int> caught{SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU,
                             SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT, SIGTRAP, SIGSYS};
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        caught.push_back(signal);
    return caught;
}
// The signals answered here: those whose action was still the default one.
std::vector<int> g_answered;
// The pipe from the handler to the answering thread; a zero byte stops the thread.
int g_pipe[2] = {-1, -1};

void onEndSignal(int signal)
{
    const int savedErrno = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void restoreDefaults()
{
    for (const int signal : g_answered)
        std::signal(signal, SIG_DFL);
}

QString signalName(int signal)
{
    if (signal >= SIGRTMIN && signal <= SIGRTMAX)
        return signal == SIGRTMIN ? QStringLiteral("RTMIN") : QStringLiteral("RTMIN+%1").arg(signal - SIGRTMIN);
    const char* name = ::sigabbrev_np(signal);
    return name ? QString::fromLatin1(name) : QString::number(signal);
}

} // namespace

CEndSignalAnswer::CEndSignalAnswer(const ResultFilePaths& requested)
    : m_requested(requested)
{
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) {
        ZYX_LOG('W', QStringLiteral("No answer to an end by a signal: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    m_thread = std::thread([this] { answer(); });
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    g_answered.clear();
    for (const int signal : endSignals()) {
        struct sigaction before = {};
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler != SIG_DFL
            || (before.sa_flags & SA_SIGINFO))
            continue;
        if (::sigaction(signal, &action, nullptr) == 0)
            g_answered.push_back(signal);
    }
}

CEndSignalAnswer::~CEndSignalAnswer()
{
    if (!m_thread.joinable())
        return;
    restoreDefaults();
    const char stop = 0;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &stop, 1);
    m_thread.join();
}

void CEndSignalAnswer::answer()
{
    char byte = 0;
    for (;;) {
        const ssize_t got = ::read(g_pipe[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || byte == 0)
            return;
        break;
    }
    const int signal = byte;
    const QString name = signalName(signal);
    ZYX_LOG('W', QStringLiteral("Ended by SIG%1: the host is answered -1").arg(name));
    // A script run answers through its runner (its report's verdict and the files); any other run, or
    // one past its verdict, through the files alone.
    if (!ZYX_zox2::CScripting::endRunByProgramEnd(QStringLiteral("the program was ended by SIG%1").arg(name)))
        answerEndedRun(m_requested);
    restoreDefaults();
    ::raise(signal);
}
