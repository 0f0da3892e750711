#include "crashSignalCatcher.h"

#include "utilsDll/crashCounters.h"
#include "utilsDll/crashReportFiles.h"
#include "utilsDll/scriptRunEnd.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace crashSignalCatcher {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kPathSize = 4096;
constexpr size_t kHeaderSize = 2048;
constexpr int kMaxFrames = 64;

std::atomic<bool> g_installed{false};
std::atomic<bool> g_sendEnabled{false};

char g_reportPath[kPathSize];
char g_partPath[kPathSize];
char g_senderPath[kPathSize];
char* g_senderArgv[2] = {g_senderPath, nullptr};

// Two header buffers: the main thread fills the one not in use and then publishes it, so a crash on
// another thread never reads a half-written header.
char g_headers[2][kHeaderSize];
std::atomic<int> g_currentHeader{-1};

// The thread that is writing the report; a second crashing thread waits for the end it brings.
std::atomic<long> g_crashingThread{0};

void copyPath(char* target, const QByteArray& path)
{
    const size_t length = std::min(size_t(path.size()), kPathSize - 1);
    std::memcpy(target, path.constData(), length);
    target[length] = '\0';
}

// --- Async-signal-safe helpers from here on. ---

void writeAll(int fd, const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= size_t(written);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, std::strlen(text));
}

void writeNumber(int fd, unsigned long long value, unsigned base)
{
    char digits[32];
    size_t at = sizeof digits;
    do {
        digits[--at] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && at > 0);
    writeAll(fd, digits + at, sizeof digits - at);
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// mkdir -p on the report's folder, one level at a time.
void makeReportFolder()
{
    char folder[kPathSize];
    std::memcpy(folder, g_reportPath, kPathSize);
    char* lastSlash = std::strrchr(folder, '/');
    if (!lastSlash)
        return;
    *lastSlash = '\0';
    for (char* at = folder + 1; *at; ++at) {
        if (*at != '/')
            continue;
        *at = '\0';
        ::mkdir(folder, 0700);
        *at = '/';
    }
    ::mkdir(folder, 0700);
}

void writeReport(int signal, const siginfo_t* info)
{
    makeReportFolder();
    // The report is always a new file: whatever stood at the name (a named pipe would hold the dying
    // process for ever, a link would be written through) goes first, and the name must then be free.
    ::unlink(g_partPath);
    const int fd = ::open(g_partPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    writeText(fd, ZYX_zox2::g_crashReportFirstLine);
    writeText(fd, "\n");
    const int header = g_currentHeader.load();
    if (header >= 0)
        writeText(fd, g_headers[header]);
    writeText(fd, ZYX_zox2::g_crashReportSendField);
    writeText(fd, g_sendEnabled.load() ? ": yes\n" : ": no\n");
    writeText(fd, "Signal: ");
    writeNumber(fd, unsigned(signal), 10);
    writeText(fd, " ");
    writeText(fd, signalName(signal));
    if (info && info->si_code <= 0) {
        // Sent by kill() or raise(): there is no faulting address, only a sender.
        writeText(fd, "\nSent by process: ");
        writeNumber(fd, unsigned(info->si_pid), 10);
    } else {
        writeText(fd, "\nFault address: 0x");
        writeNumber(fd, info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0, 16);
    }
    writeText(fd, "\nProcess: ");
    writeNumber(fd, unsigned(::getpid()), 10);
    writeText(fd, "\nTime: ");
    writeNumber(fd, (unsigned long long)::time(nullptr), 10);
    writeText(fd, "\n");
    writeText(fd, ZYX_zox2::g_crashReportBacktraceLine);
    writeText(fd, "\n");
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    ::fsync(fd);
    ::close(fd);
    // The readers see the report complete or not at all.
    ::rename(g_partPath, g_reportPath);
}

// fork and exec only: the child runs nothing of the crashed program before the sender's image. The
// sender gets a session of its own and none of the crashed program's standard streams, so a terminal
// or a pipe reader of the crashed program does not wait for the dialog.
void launchSender()
{
    const pid_t child = ::_Fork();
    if (child != 0)
        return;
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    ::execv(g_senderPath, g_senderArgv);
    ::_exit(127);
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    const long self = ::syscall(SYS_gettid);
    long expected = 0;
    if (!g_crashingThread.compare_exchange_strong(expected, self) && expected != self) {
        // Another thread is writing its report and will end the process.
        for (;;)
            ::pause();
    }
    if (expected != self) {
        // A script run under way gets its verdict first. The script engine's own end for want of memory
        // ends the run as the memory watch does: killed, with no report of a crash.
        if (ZYX_zox2::endScriptRunOnFatalSignal(signal, info ? info->si_addr : nullptr)) {
            ::kill(::getpid(), SIGKILL);
            ::_exit(EXIT_FAILURE);
        }
        writeReport(signal, info);
        if (g_sendEnabled.load())
            launchSender();
    }
    // A fault inside the handler itself ends here too. With the default action back, the signal
    // (pending again or raised once more) ends the process as it would have without us.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
    errno = savedErrno;
}

} // namespace

bool install(QString* error)
{
    if (g_installed.load())
        return true;
    copyPath(g_reportPath, QFile::encodeName(ZYX_zox2::pendingCrashReportPath()));
    copyPath(g_partPath, QFile::encodeName(ZYX_zox2::pendingCrashReportPath() + QStringLiteral(".part")));
    copyPath(g_senderPath, QFile::encodeName(ZYX_zox2::crashSenderPath()));
    // backtrace() loads its unwinder on the first call; done here, the handler never allocates.
    void* frame[1];
    ::backtrace(frame, 1);

    // A stack overflow leaves no stack for the handler: the main thread gets one of its own.
    static char* alternateStack = nullptr;
    if (!alternateStack) {
        const size_t size = 64 * 1024;
        alternateStack = static_cast<char*>(std::malloc(size));
        stack_t stack = {};
        stack.ss_sp = alternateStack;
        stack.ss_size = size;
        ::sigaltstack(&stack, nullptr);
    }
    struct sigaction action = {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals) {
        if (::sigaction(signal, &action, nullptr) != 0) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    g_installed = true;
    return true;
}

bool isInstalled()
{
    return g_installed.load();
}

void setReportHeader(const QByteArray& lines)
{
    const int next = g_currentHeader.load() == 0 ? 1 : 0;
    const size_t length = std::min(size_t(lines.size()), kHeaderSize - 1);
    std::memcpy(g_headers[next], lines.constData(), length);
    g_headers[next][length] = '\0';
    g_currentHeader = next;
}

void setSendEnabled(bool enabled)
{
    g_sendEnabled = enabled;
}

bool isSendEnabled()
{
    return g_sendEnabled.load();
}

} // namespace crashSignalCatcher
