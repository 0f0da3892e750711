#include "MetadataCheckServer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MetadataCheck.h"
#include "MetadataCheckProtocol.h"
#include "SanitizerBuild.h"

namespace Zyx {
namespace detail {

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_mutex;
pid_t g_pid = -1;
int g_socket = -1;
// Each start of the server counts one; the last one's end is kept for every reading it had on hand.
unsigned long long g_started = 0;
std::string g_lastEnd;
unsigned long long g_lastEnded = 0;  // which start g_lastEnd tells of

// How the server ended when it has (reaped, waiting for its end as long as waitMilliseconds), else empty.
std::string endedLocked(int waitMilliseconds)
{
    if (g_pid < 0)
        return std::string();
    int status = 0;
    pid_t done;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(0, waitMilliseconds));
    for (;;) {
        done = ::waitpid(g_pid, &status, WNOHANG);
        if (done < 0 && errno == EINTR)
            continue;
        if (done != 0 || Clock::now() >= end)
            break;
        ::usleep(2000);
    }
    if (done == 0)
        return std::string();
    g_pid = -1;
    if (g_socket >= 0)
        ::close(g_socket);
    g_socket = -1;
    g_lastEnded = g_started;
    if (done < 0)
        g_lastEnd = "its checking program is gone";  // not this process's child (a fork of it)
    else if (WIFSIGNALED(status))
        g_lastEnd = "its checking program was ended by " + MetadataCheckSignalText(WTERMSIG(status));
    else
        g_lastEnd = "its checking program ended (exit " + std::to_string(WEXITSTATUS(status)) + ")";
    return g_lastEnd;
}

void stopLocked()
{
    if (g_pid < 0)
        return;
    ::kill(g_pid, SIGKILL);
    endedLocked(kMetadataCheckStartMilliseconds);
}

} // namespace

int DescriptorAboveStandard(int fd)
{
    if (fd < 0 || fd > kMetadataCheckServerSocket)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kMetadataCheckServerSocket + 1);
    ::close(fd);
    return moved;
}

namespace {

bool startLocked(std::string* reason)
{
    const std::string program = MetadataCheckProgram();
    if (program.empty()) {
        *reason = "the program that checks it first (zyxMetadataCheck) is missing from the installation";
        return false;
    }
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        *reason = std::string("its checking program cannot be started: ") + std::strerror(errno);
        return false;
    }
    const int mine = DescriptorAboveStandard(pair[0]);
    const int theirs = DescriptorAboveStandard(pair[1]);
    if (mine < 0 || theirs < 0) {
        if (mine >= 0)
            ::close(mine);
        if (theirs >= 0)
            ::close(theirs);
        *reason = "its checking program cannot be started: no descriptors left";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, theirs, kMetadataCheckServerSocket);
    // Signals this process ignores or blocks are the server's own again.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    // Nothing of this process's environment but one word to the dynamic linker: every function is bound
    // once, as the server starts, and never again in a reading. A binding made in a reading's fork is lost
    // with it, and costs it the pages it writes and the libraries' symbol tables it searches, each of
    // which a fork has to fault in anew.
    char bindNow[] = "LD_BIND_NOW=1";
    char* const envp[] = {bindNow, nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(theirs);
    if (spawned != 0) {
        ::close(mine);
        *reason = "its checking program " + program + " cannot be started: " + std::strerror(spawned);
        return false;
    }
    g_pid = pid;
    g_socket = mine;
    ++g_started;
    // Its first word, within the start's time whatever it writes meanwhile.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kMetadataCheckStartMilliseconds * kSanitizerSlowdown);
    char word[kMetadataCheckMessageBytes];
    ssize_t n = -1;
    while (Clock::now() < end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd p{mine, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::max<long long>(1, left)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        n = ::recv(mine, word, sizeof word, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        break;
    }
    if (n == ssize_t(sizeof kMetadataCheckReady - 1) && std::memcmp(word, kMetadataCheckReady, size_t(n)) == 0)
        return true;
    const bool late = n < 0 && Clock::now() >= end;
    stopLocked();
    *reason = "its checking program " + program
        + (late ? " did not start within " + std::to_string(kMetadataCheckStartMilliseconds * kSanitizerSlowdown / 1000) + " seconds"
                : " did not start as it should");
    return false;
}

bool sendLocked(const std::string& request, int replySocket, int bytes)
{
    return SendMetadataCheckRequest(g_socket, request, replySocket, bytes);
}

// The server goes with the process: its socket closes, and it ends its readings and itself.
struct Stopper {
    ~Stopper()
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_socket >= 0)
            ::close(g_socket);
        g_socket = -1;
    }
} g_stopper;

} // namespace

bool HandToMetadataCheckServer(const std::string& request, int replySocket, int bytes, std::string* reason,
                               unsigned long long* server)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // One more start when the server there has gone since: a request it cannot take is the sign.
    for (int attempt = 0; attempt < 2; ++attempt) {
        endedLocked(0);
        if (g_pid < 0 && !startLocked(reason))
            return false;
        *server = g_started;
        if (sendLocked(request, replySocket, bytes))
            return true;
        stopLocked();
    }
    *reason = "its checking program takes no readings";
    return false;
}

bool MetadataCheckServerRunning()
{
    // A start going on elsewhere holds the lock as long as the server takes to start: not waited for here.
    std::unique_lock<std::mutex> lock(g_mutex, std::try_to_lock);
    return lock.owns_lock() && g_pid >= 0;
}

std::string MetadataCheckServerEnded(bool stopIt, unsigned long long server)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Reaped already, for another reading it had on hand or for a later start.
    if (server != g_started || g_pid < 0)
        return server == g_lastEnded ? g_lastEnd : std::string();
    if (stopIt) {
        stopLocked();
        g_lastEnd = "its checking program answered nothing and was stopped";
        return g_lastEnd;
    }
    // Its end closes the socket a moment before it can be reaped.
    return endedLocked(1000);
}

void StopMetadataCheckServer()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    stopLocked();
}

} // namespace detail
} // namespace Zyx
