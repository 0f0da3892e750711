// zyxMetadataCheck: reads pictures' metadata with the metadata library, as the framework is about to, each
// in a fork of its own under the limits the framework asks for, and says what the library holds
// (src/MetadataCheckProtocol.h). Started once per framework process: the library is loaded and set up
// once, so a reading costs a fork. Single-threaded, so that a fork is a sound copy of it.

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

// A request: its text and the two descriptors it carries. False, with whatever came closed, for
// anything else; *gone when the framework's end has closed.
bool receive(std::string* text, int* reply, int* bytes, bool* gone)
{
    char buffer[kMetadataCheckMessageBytes];
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))];
    iovec io{buffer, sizeof buffer};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(kSocket, &message, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
    if (n <= 0) {
        *gone = n == 0 || (errno != EINTR && errno != EAGAIN);
        return false;
    }
    std::vector<int> fds;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            fds.push_back(fd);
        }
    }
    if (fds.size() != 2 || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) {
        for (int fd : fds)
            ::close(fd);
        return false;
    }
    text->assign(buffer, size_t(n));
    *reply = fds[0];
    *bytes = fds[1];
    return true;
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
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Nothing of the server's but the two descriptors of this reading.
        ::close(kSocket);
        ::close(signals);
        for (const Reader& r : g_readers)
            ::close(r.reply);
        ::signal(SIGCHLD, SIG_DFL);
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        ::_exit(ReadMetadataLimited(reply, bytes, request));
    }
    ::close(bytes);
    if (pid < 0) {
        refuse(reply);
        ::close(reply);
        return;
    }
    Reader r;
    r.pid = pid;
    r.reply = reply;
    r.period = std::chrono::milliseconds(request.guardMilliseconds);
    r.guard = Clock::now() + r.period;
    g_readers.push_back(r);
}

void reap()
{
    int status = 0;
    rusage usage{};
    pid_t pid;
    while ((pid = ::wait4(-1, &status, WNOHANG, &usage)) > 0) {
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
            if (receive(&text, &reply, &bytes, &gone))
                start(text, reply, bytes, signals, before);
            else if (gone)
                break;
        }
    }
    // The framework's process has gone: so do its readings.
    killAll();
    return 0;
}
