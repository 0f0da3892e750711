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
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MetadataCheckProtocol.h"
#include "MetadataCheckServer.h"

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

// Whether folder is the installation's folder dir (relative to its prefix, or absolute).
bool isInstallFolder(const std::string& folder, const std::string& dir)
{
    if (!dir.empty() && dir[0] == '/')
        return folder == dir;
    const std::string tail = "/" + dir;
    return folder.size() > tail.size() && folder.compare(folder.size() - tail.size(), tail.size(), tail) == 0;
}

std::string foundProgram()
{
    // The binary the framework is linked into: the program, a test, a tool, or a plug-in's library. Only
    // from a folder of the installation (or of the build tree, laid out alike) is the place the
    // installation gives the program looked at, so that the search never leaves the installation.
    std::vector<std::string> folders;
    Dl_info info;
    if (::dladdr(reinterpret_cast<void*>(&MetadataCheckProgram), &info) != 0 && info.dli_fname)
        folders.push_back(folderOf(realPath(info.dli_fname)));
    folders.push_back(folderOf(realPath("/proc/self/exe")));
    const std::pair<const char*, const char*> places[] = {
        {ZYX_METADATA_CHECK_BINDIR, ZYX_METADATA_CHECK_FROM_BINDIR},
        {ZYX_METADATA_CHECK_LIBDIR, ZYX_METADATA_CHECK_FROM_LIBDIR},
    };
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        for (const auto& place : places) {
            if (!isInstallFolder(folder, place.first))
                continue;
            const std::string candidate = folder + "/" + place.second;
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
// Why the bytes could not be handed over: a file-size limit the program runs under counts the memory
// file as any other, and is named as the reason rather than its bare "File too large".
std::string handOverFailure(int error, size_t size)
{
    rlimit limit{};
    if (error == EFBIG && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return "its " + std::to_string(size) + " bytes cannot be handed to its checking program: the program runs "
            "under a file-size limit of " + std::to_string(uint64_t(limit.rlim_cur)) + " bytes";
    return std::string("its bytes cannot be handed over: ") + std::strerror(error);
}

int bytesInMemoryFile(const uint8_t* data, size_t size, const std::vector<std::pair<uint64_t, uint64_t>>& ranges,
                      std::string* reason)
{
    Fd file(DescriptorAboveStandard(::memfd_create("zyx-metadata", MFD_CLOEXEC)));
    if (file.fd < 0 || ::ftruncate(file.fd, off_t(size)) != 0) {
        *reason = handOverFailure(errno, size);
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
                *reason = handOverFailure(errno, size);
                return -1;
            }
            at += n > 0 ? uint64_t(n) : 0;
        }
    }
    const int fd = file.fd;
    file.fd = -1;
    return fd;
}

std::string megabytes(uint64_t bytes)
{
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

std::string seconds(uint64_t milliseconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(milliseconds) / 1000.0);
    return text;
}

// Values a library reads from the same bytes twice over are not written twice: what it may hold beyond the
// metadata's own bytes (a re-encoded text, a field's padding).
constexpr uint64_t kMetadataCheckSharedBytesSlack = 256 * 1024;
// The readings' worth of processor time a save's XMP encoding is given.
constexpr uint64_t kXmpEncodeReadings = 4;
// What the server and the reader may say about one reading: a verdict and its end.
constexpr int kMostMessages = 4;
// The framework's own wait beyond the server's guard, for a server that keeps no guard any more.
constexpr unsigned kMetadataCheckGuardSlackMilliseconds = 10000;

// The reader's verdict and the server's word on its end, or what came instead; waits no longer than end,
// whatever is said meanwhile. A verdict that tells the reading's outcome alone (read or unreadable,
// within cpuMilliseconds) ends the wait: the reader's exit and reaping stay off the caller's path.
struct Answer {
    std::string verdict;
    std::string ended;
    bool late = false;
    MetadataCheckReading reading;
    bool verdictAlone = false;
};

Answer answerOn(int socket, std::chrono::milliseconds wait, uint64_t cpuMilliseconds)
{
    Answer answer;
    char message[kMetadataCheckMessageBytes];
    Clock::time_point end = Clock::now() + wait;
    for (int messages = 0; messages < kMostMessages && answer.ended.empty() && !answer.verdictAlone;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) {
            answer.late = true;
            break;
        }
        pollfd p{socket, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::min<long long>(left, INT_MAX)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        if (ready == 0)
            continue;  // the time left is looked at again above
        const ssize_t n = ::recv(socket, message, sizeof message, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        const std::string text(message, size_t(n));
        // The server found the reader working at its guard: it waits as long again, and so do we.
        if (text == kMetadataCheckStillReading) {
            end = Clock::now() + wait;
            continue;
        }
        ++messages;
        if (IsMetadataCheckEnd(text)) {
            answer.ended = text;
        } else if (answer.verdict.empty()) {
            answer.verdict = text;
            answer.verdictAlone = DecodeMetadataCheckReading(text, &answer.reading)
                && answer.reading.what != MetadataCheckReading::Memory
                && uint64_t(answer.reading.cpuMilliseconds) <= cpuMilliseconds;
        }
    }
    return answer;
}

// The reader's result, written after the size bytes in the memory file file.
bool readResult(int file, size_t size, std::vector<std::string>* texts)
{
    struct stat st;
    if (::fstat(file, &st) != 0 || uint64_t(st.st_size) < size
        || uint64_t(st.st_size) - size > MetadataCheckResultBytes(size))
        return false;
    std::string block(size_t(uint64_t(st.st_size) - size), '\0');
    for (size_t done = 0; done < block.size();) {
        const ssize_t n = ::pread(file, &block[done], block.size() - done, off_t(size + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return DecodeMetadataCheckTexts(block, texts);
}

} // namespace

// A request handed to the checking program, its answer still to come: the memory file of its bytes (where
// the reader's result comes back) and this end of its reply socket, or why it could not be handed.
struct MetadataCheck::Handed {
    Handed() = default;
    Handed(const Handed&) = delete;
    Handed& operator=(const Handed&) = delete;
    ~Handed()
    {
        closeMine();
        if (bytes >= 0)
            ::close(bytes);
    }
    // Closing this end ends the reading if it still runs.
    void closeMine()
    {
        if (mine >= 0)
            ::close(mine);
        mine = -1;
    }
    MetadataVerdict failed;
    int bytes = -1;
    int mine = -1;
    size_t size = 0;
    uint64_t keptBytes = 0;
    uint64_t budget = 0;
    uint64_t cpuMilliseconds = 0;
    MetadataCheckKind kind = MetadataCheckKind::Picture;
    unsigned long long server = 0;
};

namespace {

void handOver(const uint8_t* data, size_t size, const std::vector<std::pair<uint64_t, uint64_t>>& ranges,
              MetadataCheckKind kind, MetadataCheck::Handed* handed)
{
    MetadataVerdict& verdict = handed->failed;
    uint64_t keptBytes = size;
    if (!ranges.empty()) {
        keptBytes = 0;
        for (const auto& r : ranges)
            keptBytes += r.second;
    }
    // The bytes and the report go over descriptors handed to the checking program, never by number: no
    // descriptor this process has open or closed can stand in for them.
    Fd bytes(bytesInMemoryFile(data, size, ranges, &verdict.reason));
    if (bytes.fd < 0)
        return;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        verdict.reason = std::string("it cannot be checked: ") + std::strerror(errno);
        return;
    }
    Fd mine(DescriptorAboveStandard(pair[0])), theirs(DescriptorAboveStandard(pair[1]));
    if (mine.fd < 0 || theirs.fd < 0) {
        verdict.reason = "it cannot be checked: no descriptors left";
        return;
    }
    // The reader maps the whole memory file, its holes too, beside what the library makes of the bytes.
    MetadataCheckRequest request;
    request.kind = kind;
    request.addressSpace = kMetadataCheckBaseBytes + kMetadataCheckBytesFactor * keptBytes + uint64_t(size);
    // A save's encoding parses the packet and encodes it up to a few times over (to fit a JPEG's segment):
    // the program's own work on bytes that passed their reading, given the time of as many readings.
    request.cpuMilliseconds = unsigned(MetadataCheckCpuMilliseconds(keptBytes)
                                       * (kind == MetadataCheckKind::XmpEncode ? kXmpEncodeReadings : 1));
    request.guardMilliseconds = kMetadataCheckGuardMilliseconds;
    if (!HandToMetadataCheckServer(EncodeMetadataCheckRequest(request), theirs.fd, bytes.fd, &verdict.reason,
                                   &handed->server))
        return;
    handed->bytes = bytes.fd;
    bytes.fd = -1;
    handed->mine = mine.fd;
    mine.fd = -1;
    handed->size = size;
    handed->keptBytes = keptBytes;
    handed->budget = request.addressSpace;
    handed->cpuMilliseconds = request.cpuMilliseconds;
    handed->kind = kind;
}

// The verdict on a request handed over, waited for.
MetadataVerdict answered(MetadataCheck::Handed& handed)
{
    if (handed.mine < 0)
        return handed.failed;
    MetadataVerdict verdict;
    const size_t size = handed.size;
    const uint64_t keptBytes = handed.keptBytes;
    const uint64_t budget = handed.budget;
    const uint64_t cpuMilliseconds = handed.cpuMilliseconds;
    const MetadataCheckKind kind = handed.kind;
    const unsigned long long server = handed.server;
    const Answer answer = answerOn(
        handed.mine,
        std::chrono::milliseconds(kMetadataCheckGuardMilliseconds + kMetadataCheckGuardSlackMilliseconds),
        cpuMilliseconds);
    handed.closeMine();
    const std::string ceiling = "more than " + megabytes(budget) + " or " + seconds(cpuMilliseconds)
        + " seconds of processor time";
    if (answer.ended.empty() && !answer.verdictAlone) {
        const std::string ended = MetadataCheckServerEnded(answer.late, server);
        verdict.reason = !ended.empty() ? ended + " while it was read"
                                         : std::string("its checking program ended without a verdict");
        return verdict;
    }
    MetadataCheckEnd end;
    if (answer.verdictAlone) {
        // Said as the reading's last act, within its limits: it ends as the reading ended.
        end.cpuMilliseconds = answer.reading.cpuMilliseconds;
    } else if (!DecodeMetadataCheckEnd(answer.ended, &end) || end.refused) {
        verdict.reason = end.refused ? std::string("its checking program takes no more readings at once")
                                     : std::string("its checking program ended without a verdict");
        return verdict;
    }
    verdict.cpuMilliseconds = end.cpuMilliseconds;
    const bool overTime = uint64_t(end.cpuMilliseconds) > cpuMilliseconds
        || (end.signalled && (end.code == SIGXCPU || end.code == SIGPROF));
    if (end.guard) {
        // A reading that stood still (stopped from outside, never given the processor) says nothing of
        // the bytes: they were not checked.
        verdict.reason = "its reading had no processor time for " + seconds(kMetadataCheckGuardMilliseconds)
            + " seconds and was stopped after " + std::to_string(end.cpuMilliseconds)
            + " ms of processor time: it was not checked";
        return verdict;
    }
    if (overTime) {
        verdict.leftOut = LeftOutReason::MetadataBeyondCeiling;
        verdict.reason = "reading it takes " + ceiling + " (it was stopped after " + std::to_string(end.cpuMilliseconds)
            + " ms of processor time)";
        return verdict;
    }
    MetadataCheckReading reading = answer.reading;
    const bool said = answer.verdictAlone || DecodeMetadataCheckReading(answer.verdict, &reading);
    if (said && reading.what == MetadataCheckReading::Memory) {
        verdict.leftOut = LeftOutReason::MetadataBeyondCeiling;
        verdict.reason = "reading it takes " + ceiling + " (it ran out of its " + megabytes(budget) + ")";
        return verdict;
    }
    if (end.signalled) {
        // Not a limit of the reading: a crash of the library, or a signal from outside.
        verdict.reason = "its checking program was ended by " + MetadataCheckSignalText(end.code) + " while it was read";
        return verdict;
    }
    if (end.code != 0 || !said) {
        verdict.reason = "its checking program ended without a verdict (exit " + std::to_string(end.code) + ")";
        return verdict;
    }
    const bool held = reading.what == MetadataCheckReading::Held;
    if (held)
        verdict.holdings = reading.holdings;
    verdict.unreadable = reading.what == MetadataCheckReading::Unreadable;
    // Why an encoding could not be written goes into the log of the save's question.
    if (verdict.unreadable && kind == MetadataCheckKind::XmpEncode)
        verdict.reason = reading.why;
    // What the library would write again on a save: values and data areas that share bytes in the file
    // (an entry laid over another's preview, say) are held, and written, once each. (The XMP packet is
    // counted as the library encodes it, which is not the file's bytes: it is bounded on its own.)
    const uint64_t written = verdict.holdings.exifValueBytes + verdict.holdings.dataAreaBytes
        + verdict.holdings.iptcValueBytes + verdict.holdings.iccProfileBytes;
    if (held && written > keptBytes + kMetadataCheckSharedBytesSlack) {
        verdict.leftOut = LeftOutReason::MetadataBeyondCeiling;
        verdict.reason = "the library would hold " + megabytes(written) + " of values read from "
            + megabytes(keptBytes) + " of metadata (its entries share bytes)";
        return verdict;
    }
    if (held && kind != MetadataCheckKind::Picture && !readResult(handed.bytes, size, &verdict.result)) {
        verdict.reason = "its checking program gave back no result that can be read";
        return verdict;
    }
    verdict.passed = true;
    return verdict;
}

MetadataVerdict check(const uint8_t* data, size_t size, const std::vector<std::pair<uint64_t, uint64_t>>& ranges,
                      MetadataCheckKind kind)
{
    MetadataCheck::Handed handed;
    handOver(data, size, ranges, kind, &handed);
    return answered(handed);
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
    {
        std::lock_guard<std::mutex> lock(g_programMutex);
        g_programForTests = path;
    }
    StopMetadataCheckServer();
}
#endif

MetadataCheck::MetadataCheck() = default;

MetadataCheck::~MetadataCheck()
{
    if (m_verdict.valid())
        m_verdict.wait();
}

void MetadataCheck::start(const uint8_t* data, size_t size, std::vector<std::pair<uint64_t, uint64_t>> ranges,
                          MetadataCheckKind kind)
{
    // With the server running, the hand-over is a few system calls: made here, it costs the caller no
    // thread's start, and the verdict no thread's wake-up. A server still to start takes far longer, which
    // goes on beside the caller's own work.
    if (MetadataCheckServerRunning()) {
        m_handed = std::make_unique<Handed>();
        handOver(data, size, ranges, kind, m_handed.get());
        return;
    }
    m_verdict = std::async(std::launch::async, [data, size, ranges = std::move(ranges), kind] {
        return check(data, size, ranges, kind);
    });
}

MetadataVerdict MetadataCheck::verdict()
{
    if (m_handed) {
        const std::unique_ptr<Handed> handed = std::move(m_handed);
        return answered(*handed);
    }
    if (!m_verdict.valid()) {
        MetadataVerdict none;
        none.reason = "it was not checked";
        return none;
    }
    return m_verdict.get();
}

} // namespace detail
} // namespace Zyx
