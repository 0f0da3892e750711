#include "endSignals.h"

#include "utilsDll/logger.h"
#include "utilsDll/scripting.h"

#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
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
// After a script's PASS the program's own end answers; how long a signal waits for it (its settling is
// cut short, what is left is the release of the modules and the files' write).
constexpr int kOwnEndAfterPassMs = 30000;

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
    // A script run answers through its runner (its report's verdict and the files); any other run, or
    // one past a verdict of FAIL, through the files alone. A run whose verdict is PASS has answered: the
    // verdict is looked at after the runner's refusal, which only a verdict already taken gives.
    if (ZYX_zox2::CScripting::endRunByProgramEnd(QStringLiteral("the program was ended by SIG%1").arg(name))) {
        ZYX_LOG('W', QStringLiteral("Ended by SIG%1: the host is answered -1").arg(name));
    } else if (ZYX_zox2::CScripting::passed()) {
        if (awaitOwnEnd(name))
            return;
    } else {
        ZYX_LOG('W', QStringLiteral("Ended by SIG%1: the host is answered -1").arg(name));
        answerEndedRun(m_requested);
    }
    restoreDefaults();
    ::raise(signal);
}

bool CEndSignalAnswer::awaitOwnEnd(const QString& name)
{
    // The verdict is one answer: the exit status and the files follow it, so the program's own end (which
    // alone knows the run's status: a save, the picture handed back) answers, asked to come now.
    ZYX_LOG('W', QStringLiteral("Ended by SIG%1 after the script's verdict PASS: the run ends at once, and "
                                "answers by its verdict")
                     .arg(name));
    ZYX_zox2::CScripting::endAfterPass();
    QElapsedTimer waited;
    waited.start();
    for (qint64 left = kOwnEndAfterPassMs; left > 0; left = kOwnEndAfterPassMs - waited.elapsed()) {
        struct pollfd readable = {g_pipe[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(left));
        if (ready < 0 && errno != EINTR)
            break;
        char byte = 1;
        // Further signals change nothing; the stop byte is the end itself.
        if (ready > 0 && (::read(g_pipe[0], &byte, 1) != 1 || byte == 0))
            return true;
    }
    ZYX_LOG('E', QStringLiteral("The program did not end within %1 ms of SIG%2 after the script's verdict PASS: "
                                "the signal ends it, its files as they were last written")
                     .arg(kOwnEndAfterPassMs)
                     .arg(name));
    return false;
}
