#include "MetadataCheck.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Zyx {
namespace detail {

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_programMutex;
std::string g_programForTests;

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string realPath(const char* path)
{
    char resolved[PATH_MAX];
    return path && ::realpath(path, resolved) ? std::string(resolved) : std::string();
}

bool isProgram(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string foundProgram()
{
    // The binary the framework is linked into: the program, a test, a tool, or a plug-in's library.
    std::vector<std::string> folders;
    Dl_info info;
    if (::dladdr(reinterpret_cast<void*>(&MetadataCheckProgram), &info) != 0 && info.dli_fname)
        folders.push_back(folderOf(realPath(info.dli_fname)));
    folders.push_back(folderOf(realPath("/proc/self/exe")));
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        for (const char* relative : {ZYX_METADATA_CHECK_FROM_BINDIR, ZYX_METADATA_CHECK_FROM_LIBDIR}) {
            const std::string candidate = folder + "/" + relative;
            if (isProgram(candidate))
                return realPath(candidate.c_str());
        }
    }
    return isProgram(ZYX_METADATA_CHECK_INSTALLED) ? std::string(ZYX_METADATA_CHECK_INSTALLED) : std::string();
}

// A descriptor closed when it goes.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void reset(int f = -1)
    {
        if (fd >= 0)
            ::close(fd);
        fd = f;
    }
};

// The bytes to check in a file of memory of their own, the checking program's to map: only the ranges
// are written, the rest is a hole that reads as zero and takes no memory.
int bytesInMemoryFile(const uint8_t* data, size_t size, const std::vector<std::pair<uint64_t, uint64_t>>& ranges,
                      std::string* reason)
{
    Fd file(::memfd_create("zyx-metadata", MFD_CLOEXEC));
    if (file.fd < 0 || ::ftruncate(file.fd, off_t(size)) != 0) {
        *reason = std::string("its bytes cannot be handed over: ") + std::strerror(errno);
        return -1;
    }
    std::vector<std::pair<uint64_t, uint64_t>> parts = ranges;
    if (parts.empty())
        parts.push_back({0, size});
    for (const auto& part : parts) {
        const uint64_t from = std::min<uint64_t>(part.first, size);
        const uint64_t end = std::min<uint64_t>(part.first + part.second, size);
        for (uint64_t at = from; at < end;) {
            const ssize_t n = ::pwrite(file.fd, data + at, size_t(end - at), off_t(at));
            if (n <= 0 && errno != EINTR) {
                *reason = std::string("its bytes cannot be handed over: ") + std::strerror(errno);
                return -1;
            }
            at += n > 0 ? uint64_t(n) : 0;
        }
    }
    const int fd = file.fd;
    file.fd = -1;
    return fd;
}

int millisecondsLeft(Clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return int(std::max<long long>(0, left));
}

// Reads from fd until a line ends, fd ends or the time is up. False when the time ran out.
bool readLine(int fd, Clock::time_point end, std::string* line)
{
    for (;;) {
        const size_t newline = line->find('\n');
        if (newline != std::string::npos) {
            line->resize(newline);
            return true;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, millisecondsLeft(end));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;  // ended without a line: the status tells why
        line->append(buffer, size_t(n));
    }
}

uint64_t addressSpaceOf(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", int(pid));
    FILE* f = std::fopen(path, "re");
    if (!f)
        return 0;
    unsigned long long pages = 0;
    const int n = std::fscanf(f, "%llu", &pages);
    std::fclose(f);
    return n == 1 ? pages * uint64_t(::sysconf(_SC_PAGESIZE)) : 0;
}

std::string megabytes(uint64_t bytes)
{
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

// Values a library reads from the same bytes twice over are not written twice: what it may hold beyond the
// metadata's own bytes (a re-encoded text, a field's padding).
constexpr uint64_t kMetadataCheckSharedBytesSlack = 256 * 1024;

MetadataVerdict check(const uint8_t* data, size_t size, const std::vector<std::pair<uint64_t, uint64_t>>& ranges,
                      Clock::time_point end)
{
    MetadataVerdict verdict;
    const std::string program = MetadataCheckProgram();
    if (program.empty()) {
        verdict.reason = "the program that checks it first (zyxMetadataCheck) is missing from the installation";
        return verdict;
    }
    uint64_t keptBytes = size;
    if (!ranges.empty()) {
        keptBytes = 0;
        for (const auto& r : ranges)
            keptBytes += r.second;
    }
    Fd bytes(bytesInMemoryFile(data, size, ranges, &verdict.reason));
    if (bytes.fd < 0)
        return verdict;
    int go[2], report[2];
    if (::pipe2(go, O_CLOEXEC) != 0) {
        verdict.reason = "it cannot be checked: no pipe";
        return verdict;
    }
    Fd goRead(go[0]), goWrite(go[1]);
    if (::pipe2(report, O_CLOEXEC) != 0) {
        verdict.reason = "it cannot be checked: no pipe";
        return verdict;
    }
    Fd reportRead(report[0]), reportWrite(report[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, goRead.fd, 0);
    posix_spawn_file_actions_adddup2(&actions, reportWrite.fd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, bytes.fd, 3);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    char* const envp[] = {nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        verdict.reason = "its checking program " + program + " cannot be started: " + std::strerror(spawned);
        return verdict;
    }
    goRead.reset();
    reportWrite.reset();
    bytes.reset();

    // The limits are set once the program has started and before it reads a byte: its own libraries
    // loaded, the address space it may add to them is the ceiling's.
    std::string line;
    const bool ready = readLine(reportRead.fd, end, &line) && line == "ready";
    const uint64_t own = ready ? addressSpaceOf(pid) : 0;
    const uint64_t budget = kMetadataCheckBaseBytes + kMetadataCheckBytesFactor * keptBytes + uint64_t(size);
    bool limited = false;
    if (own > 0) {
        const rlimit space{rlim_t(own + budget), rlim_t(own + budget)};
        const rlimit cpu{kMetadataCheckCpuSeconds, kMetadataCheckCpuSeconds + 1};
        const rlimit core{0, 0};
        limited = ::prlimit(pid, RLIMIT_CORE, &core, nullptr) == 0 && ::prlimit(pid, RLIMIT_AS, &space, nullptr) == 0
            && ::prlimit(pid, RLIMIT_CPU, &cpu, nullptr) == 0;
    }
    bool timedOut = false;
    if (limited) {
        // The wall clock of the reading itself: a loaded machine may have been slow to start the program.
        const char byte = 'g';
        const Clock::time_point readEnd = Clock::now() + std::chrono::milliseconds(kMetadataCheckWallMilliseconds);
        if (::write(goWrite.fd, &byte, 1) == 1) {
            line.clear();
            timedOut = !readLine(reportRead.fd, readEnd, &line);
        }
    }
    goWrite.reset();
    if (!limited || timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const long long cpuMilliseconds = (long long)usage.ru_utime.tv_sec * 1000 + usage.ru_utime.tv_usec / 1000
        + (long long)usage.ru_stime.tv_sec * 1000 + usage.ru_stime.tv_usec / 1000;
    if (!ready || !limited) {
        verdict.reason = "its checking program " + program + " did not start as it should";
        return verdict;
    }
    const std::string ceiling = "more than " + megabytes(budget) + ", "
        + (kMetadataCheckCpuSeconds == 1 ? std::string("a second") : std::to_string(kMetadataCheckCpuSeconds) + " seconds")
        + " of processor time or " + std::to_string(kMetadataCheckWallMilliseconds / 1000) + " seconds";
    if (timedOut) {
        verdict.reason = "reading it takes " + ceiling + " (it was stopped after "
            + std::to_string(kMetadataCheckWallMilliseconds / 1000) + " seconds)";
        return verdict;
    }
    const bool held = line.compare(0, 5, "held ") == 0
        && MetadataHoldings::fromText(line.substr(5), &verdict.holdings);
    verdict.cpuMilliseconds = cpuMilliseconds;
    const bool overTime = cpuMilliseconds > kMetadataCheckCpuMilliseconds;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && (held || line.compare(0, 11, "unreadable ") == 0)
        && !overTime) {
        // What the library would write again on a save: values and data areas that share bytes in the file
        // (an entry laid over another's preview, say) are held, and written, once each. (The XMP packet is
        // counted as the library encodes it, which is not the file's bytes: it is bounded on its own.)
        const uint64_t written = verdict.holdings.exifValueBytes + verdict.holdings.dataAreaBytes
            + verdict.holdings.iptcValueBytes + verdict.holdings.iccProfileBytes;
        if (held && written > keptBytes + kMetadataCheckSharedBytesSlack) {
            verdict.reason = "the library would hold " + megabytes(written) + " of values read from "
                + megabytes(keptBytes) + " of metadata (its entries share bytes)";
            return verdict;
        }
        verdict.passed = true;
        return verdict;
    }
    if (overTime || (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL)))
        verdict.reason = "reading it takes " + ceiling + " (it took " + std::to_string(cpuMilliseconds)
            + " ms of processor time)";
    else if (line == "memory" || WIFSIGNALED(status))
        verdict.reason = "reading it takes " + ceiling + " (it ran out of its " + megabytes(budget) + ")";
    else
        verdict.reason = "its checking program ended without a verdict";
    return verdict;
}

} // namespace

std::string MetadataCheckProgram()
{
    std::lock_guard<std::mutex> lock(g_programMutex);
    if (!g_programForTests.empty())
        return isProgram(g_programForTests) ? g_programForTests : std::string();
    static const std::string found = foundProgram();
    return found;
}

#ifdef ZYX_TEST_HOOKS
void SetMetadataCheckProgramForTests(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_programMutex);
    g_programForTests = path;
}
#endif

MetadataCheck::~MetadataCheck()
{
    if (m_verdict.valid())
        m_verdict.wait();
}

void MetadataCheck::start(const uint8_t* data, size_t size, std::vector<std::pair<uint64_t, uint64_t>> ranges)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kMetadataCheckWallMilliseconds);
    m_verdict = std::async(std::launch::async, [data, size, ranges = std::move(ranges), end] {
        return check(data, size, ranges, end);
    });
}

MetadataVerdict MetadataCheck::verdict()
{
    if (!m_verdict.valid()) {
        MetadataVerdict none;
        none.reason = "it was not checked";
        return none;
    }
    return m_verdict.get();
}

} // namespace detail
} // namespace Zyx
