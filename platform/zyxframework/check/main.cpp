// zyxMetadataCheck: reads pictures' metadata with the metadata library, as the framework is about to, each
// in a fork of its own under the limits the framework asks for, and says what the library holds
// (src/MetadataCheckProtocol.h). Started once per framework process: the library is loaded and set up
// once, so a reading costs a fork. Single-threaded, so that a fork is a sound copy of it. The fork is made
// ahead of the request: one spare reader waits for the next one, so that a request is handed to a process
// already there, and the fork's cost (the server's page tables copied, the pages the reader's start and a
// first reading write copied again) is paid while the previous reading runs and after, not while the
// framework waits.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <exiv2/exiv2.hpp>
#include <poll.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MetadataCheckProtocol.h"
#include "reading.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace Zyx::detail;

constexpr int kSocket = kMetadataCheckServerSocket;
// Readings at once: more than a photo library's batch runs; a request beyond is refused, not queued.
constexpr size_t kMostReaders = 64;

struct Reader {
    pid_t pid = -1;
    int reply = -1;
    std::chrono::milliseconds period{0};
    Clock::time_point guard;
    long long cpuNanoseconds = 0;  // its processor time at the last guard
    bool polled = true;    // until its reply socket's other end has gone
    bool guarded = false;  // killed at a guard
};

std::vector<Reader> g_readers;

// The reader forked for the next request, and the socket it waits on. It is forked only from the server,
// which reads nothing itself: whatever a reading leaves in the library's state (its XMP namespaces, say)
// dies with the reading's process, and no other reading ever starts from it.
struct Spare {
    pid_t pid = -1;
    int control = -1;
};
Spare g_spare;
// Whether a spare is forked once the loop comes round: not again after one ended before its request
// (killed from outside, say) until a request has come, so that spares never follow each other unasked.
bool g_spareWanted = true;

// The server is held by no reply: a message that does not fit at once is lost, as its socket's end is.
void say(int socket, const std::string& line)
{
    SayOnMetadataCheckSocket(socket, line, false);
}

// The processor time a reader has had so far, or -1 when it cannot be told (it has ended).
long long processorNanoseconds(pid_t pid)
{
    clockid_t clock;
    timespec used{};
    if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &used) != 0)
        return -1;
    return (long long)used.tv_sec * 1000000000LL + used.tv_nsec;
}

// At its guard, a reader that has had processor time since the last one is slow, not hanging: on a busy
// machine the wall clock says nothing of what a reading costs. It goes on for another period, and its
// framework is told so that it waits as long; one that has had none (stopped, or never run) is killed.
void judgeAtGuard(Reader& r, Clock::time_point now)
{
    const long long used = processorNanoseconds(r.pid);
    if (used > r.cpuNanoseconds) {
        r.cpuNanoseconds = used;
        r.guard = now + r.period;
        if (r.polled)
            say(r.reply, kMetadataCheckStillReading);
        return;
    }
    r.guarded = true;
    ::kill(r.pid, SIGKILL);
}

void refuse(int reply)
{
    MetadataCheckEnd end;
    end.refused = true;
    say(reply, EncodeMetadataCheckEnd(end));
}

void dropSpare()
{
    if (g_spare.control >= 0)
        ::close(g_spare.control);
    g_spare = Spare();
}

// A spare forked from the server as it stands, waiting on a socket of its own: of the server's, it keeps
// nothing but that. warm: ahead of its request, it reads a picture of its own first; one forked for a
// request waiting already reads that at once.
bool forkSpare(int signals, const sigset_t& before, bool warm)
{
    dropSpare();
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(kSocket);
        ::close(signals);
        ::close(pair[0]);
        for (const Reader& r : g_readers)
            ::close(r.reply);
        ::signal(SIGCHLD, SIG_DFL);
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        ::_exit(ReadOnRequest(pair[1], warm));
    }
    ::close(pair[1]);
    if (pid < 0) {
        ::close(pair[0]);
        return false;
    }
    g_spare.pid = pid;
    g_spare.control = pair[0];
    return true;
}

// Whether the spare took the request: it may have ended since it was forked (its socket says so), and is
// then replaced by a fork for this request.
bool handToSpare(const std::string& text, int reply, int bytes, int signals, const sigset_t& before)
{
    if (g_spare.pid > 0 && SendMetadataCheckRequest(g_spare.control, text, reply, bytes))
        return true;
    if (g_spare.pid > 0)
        ::kill(g_spare.pid, SIGKILL);  // reaped as no reader's
    return forkSpare(signals, before, false) && SendMetadataCheckRequest(g_spare.control, text, reply, bytes);
}

void start(const std::string& text, int reply, int bytes, int signals, const sigset_t& before)
{
    MetadataCheckRequest request;
    if (!DecodeMetadataCheckRequest(text, &request) || g_readers.size() >= kMostReaders) {
        refuse(reply);
        ::close(reply);
        ::close(bytes);
        return;
    }
    const bool handed = handToSpare(text, reply, bytes, signals, before);
    ::close(bytes);
    if (!handed) {
        if (g_spare.pid > 0)
            ::kill(g_spare.pid, SIGKILL);
        dropSpare();
        refuse(reply);
        ::close(reply);
        return;
    }
    Reader r;
    r.pid = g_spare.pid;
    r.reply = reply;
    r.period = std::chrono::milliseconds(request.guardMilliseconds);
    r.guard = Clock::now() + r.period;
    // What it had before its request (its fork's copying) is no sign of its reading going on.
    r.cpuNanoseconds = std::max(0LL, processorNanoseconds(r.pid));
    g_readers.push_back(r);
    // The request stays queued for it once the socket's end here is closed; no second one can follow.
    dropSpare();
    g_spareWanted = true;
}

void reap()
{
    int status = 0;
    rusage usage{};
    pid_t pid;
    while ((pid = ::wait4(-1, &status, WNOHANG, &usage)) > 0) {
        if (pid == g_spare.pid) {
            dropSpare();
            g_spareWanted = false;
            continue;
        }
        const auto r = std::find_if(g_readers.begin(), g_readers.end(), [pid](const Reader& x) { return x.pid == pid; });
        if (r == g_readers.end())
            continue;
        MetadataCheckEnd end;
        end.signalled = WIFSIGNALED(status);
        end.code = end.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
        end.cpuMilliseconds = (long long)usage.ru_utime.tv_sec * 1000 + usage.ru_utime.tv_usec / 1000
            + (long long)usage.ru_stime.tv_sec * 1000 + usage.ru_stime.tv_usec / 1000;
        end.guard = r->guarded;
        const std::string ended = EncodeMetadataCheckEnd(end);
        say(r->reply, ended);
        ::close(r->reply);
        g_readers.erase(r);
    }
}

void killAll()
{
    for (const Reader& r : g_readers)
        ::kill(r.pid, SIGKILL);
    if (g_spare.pid > 0)
        ::kill(g_spare.pid, SIGKILL);
}

} // namespace

int main()
{
    // Started by anything but the framework, there is no one to serve.
    int type = 0;
    socklen_t length = sizeof type;
    if (::getsockopt(kSocket, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_SEQPACKET)
        return 2;
    // Whatever else the framework's process had open stays out of here.
    ::closefrom(kSocket + 1);
    ::signal(SIGPIPE, SIG_IGN);
    Exiv2::XmpParser::initialize();
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    sigset_t children, before;
    sigemptyset(&children);
    sigaddset(&children, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &children, &before);
    const int signals = ::signalfd(-1, &children, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signals < 0)
        return 2;
    say(kSocket, kMetadataCheckReady);
    for (;;) {
        if (g_spare.pid < 0 && g_spareWanted)
            g_spareWanted = forkSpare(signals, before, true);
        std::vector<pollfd> polled{{kSocket, POLLIN, 0}, {signals, POLLIN, 0}};
        Clock::time_point next = Clock::time_point::max();
        for (const Reader& r : g_readers) {
            if (r.polled)
                polled.push_back({r.reply, POLLIN, 0});
            if (!r.guarded)
                next = std::min(next, r.guard);
        }
        int timeout = -1;
        if (next != Clock::time_point::max()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
            timeout = int(std::max<long long>(0, std::min<long long>(left + 1, 60000)));
        }
        const int ready = ::poll(polled.data(), polled.size(), timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (polled[1].revents) {
            signalfd_siginfo info;
            while (::read(signals, &info, sizeof info) == ssize_t(sizeof info)) {
            }
            reap();
        }
        // A reply socket whose framework end has closed: nobody waits for its reading any more.
        for (size_t i = 2; i < polled.size(); ++i) {
            if (!polled[i].revents)
                continue;
            for (Reader& r : g_readers) {
                if (r.reply == polled[i].fd && r.polled) {
                    r.polled = false;
                    ::kill(r.pid, SIGKILL);
                }
            }
        }
        const Clock::time_point now = Clock::now();
        for (Reader& r : g_readers) {
            if (!r.guarded && now >= r.guard)
                judgeAtGuard(r, now);
        }
        if (polled[0].revents) {
            std::string text;
            int reply = -1, bytes = -1;
            bool gone = false;
            if (ReceiveMetadataCheckRequest(kSocket, false, &text, &reply, &bytes, &gone))
                start(text, reply, bytes, signals, before);
            else if (gone)
                break;
        }
    }
    // The framework's process has gone: so do its readings.
    killAll();
    return 0;
}
