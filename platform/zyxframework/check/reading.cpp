#include "reading.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include <exiv2/exiv2.hpp>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "MetadataCheckProtocol.h"
#include "MetadataHoldings.h"
#include "XmpEncoding.h"
#include "warmPicture.h"

namespace {

using namespace Zyx::detail;

// One message: the framework reads no more than kMetadataCheckMessageBytes of it.
void say(int socket, const MetadataCheckReading& reading)
{
    SayOnMetadataCheckSocket(socket, EncodeMetadataCheckReading(reading), true);
}

void sayOutOfMemory(int socket)
{
    say(socket, MetadataCheckReading());
}

// Whether an allocation of the reading failed: the library and the XMP toolkit take some such failures for a
// packet they cannot parse and go on, which the framework's reading, not so bounded, would parse at any
// cost.
bool g_outOfMemory = false;

void outOfMemory()
{
    g_outOfMemory = true;
    throw std::bad_alloc();
}

// The holdings of the bytes read as the request says; result gets what the framework is given beyond them.
MetadataHoldings read(const Exiv2::byte* data, size_t size, MetadataCheckKind kind, std::vector<std::string>* result)
{
    const std::string bytes(reinterpret_cast<const char*>(data), kind == MetadataCheckKind::Picture ? 0 : size);
    if (kind == MetadataCheckKind::XmpPacket) {
        // A picture's packet or a side file: its properties, as keys and values.
        if (!ReadXmpProperties(bytes, result))
            throw Exiv2::Error(Exiv2::kerErrorMessage, "its XMP cannot be parsed");
        return CountHoldings(Exiv2::ExifData(), Exiv2::IptcData(), result->size() / 2, bytes.size(), 0);
    }
    if (kind == MetadataCheckKind::XmpEncode) {
        XmpEncodeRequest request;
        std::string packet, note, why;
        std::vector<std::string> properties;
        if (!DecodeXmpEncodeRequest(bytes, &request))
            throw Exiv2::Error(Exiv2::kerErrorMessage, "the request cannot be read");
        if (!EncodeXmpForSave(request, &packet, &note, &why, &properties))
            throw Exiv2::Error(Exiv2::kerErrorMessage, why);
        // The packet, the note, then its properties' keys and values.
        *result = {packet, note};
        result->insert(result->end(), properties.begin(), properties.end());
        return CountHoldings(Exiv2::ExifData(), Exiv2::IptcData(), properties.size() / 2, packet.size(), 0);
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(data, long(size));
#pragma GCC diagnostic pop
    image->readMetadata();
    return CountHoldings(*image);
}

// The result written after the request's bytes in its memory file, where the framework reads it.
bool writeResult(int file, size_t at, const std::vector<std::string>& texts)
{
    const std::string block = EncodeMetadataCheckTexts(texts);
    for (size_t done = 0; done < block.size();) {
        const ssize_t n = ::pwrite(file, block.data() + done, block.size() - done, off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// The processor time this process has had since its fork, in milliseconds, as the server reads it from the
// reader's end.
long long ownProcessorMilliseconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return (long long)usage.ru_utime.tv_sec * 1000 + usage.ru_utime.tv_usec / 1000
        + (long long)usage.ru_stime.tv_sec * 1000 + usage.ru_stime.tv_usec / 1000;
}

uint64_t ownAddressSpace()
{
    FILE* f = std::fopen("/proc/self/statm", "re");
    if (!f)
        return 0;
    unsigned long long pages = 0;
    const int n = std::fscanf(f, "%llu", &pages);
    std::fclose(f);
    return n == 1 ? pages * uint64_t(::sysconf(_SC_PAGESIZE)) : 0;
}

// The limits of this reading alone, set before a byte is read: processor time counts from this
// process's start (its fork, ahead of the request: what it had then is its own too), to the millisecond
// by the profiling timer (SIGPROF ends the process) and to the second after by the kernel's limit;
// address space on top of what the server had loaded (own, as the reader found itself when forked).
bool limitSelf(uint64_t own, uint64_t addressSpace, unsigned cpuMilliseconds, uint64_t fileBytes)
{
    // The memory file grows by no more than its result may take: a write past it fails (no signal). A
    // limit the program was started under is kept (a process cannot raise its hard limit): a reading
    // that writes nothing needs no more than the bytes the file already holds.
    rlimit given{};
    if (::getrlimit(RLIMIT_FSIZE, &given) == 0 && given.rlim_max != RLIM_INFINITY)
        fileBytes = std::min<uint64_t>(fileBytes, uint64_t(given.rlim_max));
    const rlimit file{rlim_t(fileBytes), rlim_t(fileBytes)};
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit space{rlim_t(own + addressSpace), rlim_t(own + addressSpace)};
    const rlim_t seconds = rlim_t(cpuMilliseconds / 1000 + 1);
    const rlimit cpu{seconds, seconds + 1};
    itimerval timer{};
    timer.it_value.tv_sec = time_t(cpuMilliseconds / 1000);
    timer.it_value.tv_usec = suseconds_t(cpuMilliseconds % 1000) * 1000;
    return ::setrlimit(RLIMIT_AS, &space) == 0 && ::setrlimit(RLIMIT_CPU, &cpu) == 0
        && ::setitimer(ITIMER_PROF, &timer, nullptr) == 0 && ::setrlimit(RLIMIT_FSIZE, &file) == 0;
}

int readLimited(int reply, int bytes, const MetadataCheckRequest& request, uint64_t own)
{
    // Named for what it reads, so that one can be told from another from outside.
    ::prctl(PR_SET_NAME, request.kind == MetadataCheckKind::XmpPacket  ? "zyxMetadataXmp"
                         : request.kind == MetadataCheckKind::XmpEncode ? "zyxMetadataEnc"
                                                                         : "zyxMetadataRead");
    struct stat st;
    if (::fstat(bytes, &st) != 0 || st.st_size < 0)
        return 2;
    const size_t size = size_t(st.st_size);
    if (own == 0 || !limitSelf(own, request.addressSpace, request.cpuMilliseconds, size + MetadataCheckResultBytes(size)))
        return 4;
    static const Exiv2::byte kNothing = 0;
    const Exiv2::byte* data = &kNothing;
    if (size > 0) {
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, bytes, 0);
        if (mapped == MAP_FAILED) {
            sayOutOfMemory(reply);
            return 3;
        }
        data = static_cast<const Exiv2::byte*>(mapped);
    }
    MetadataCheckReading reading;
    std::vector<std::string> result;
    std::set_new_handler(outOfMemory);
    try {
        reading.holdings = read(data, size, request.kind, &result);
        reading.what = MetadataCheckReading::Held;
        if (!result.empty() && !writeResult(bytes, size, result)) {
            sayOutOfMemory(reply);
            return 3;
        }
    } catch (const std::bad_alloc&) {
        sayOutOfMemory(reply);
        return 3;
    } catch (const std::exception& e) {
        if (g_outOfMemory) {
            sayOutOfMemory(reply);
            return 3;
        }
        // The framework's own reading fails the same way, at the same cost.
        reading.what = MetadataCheckReading::Unreadable;
        reading.why = e.what();
    }
    if (g_outOfMemory) {
        sayOutOfMemory(reply);
        return 3;
    }
    reading.cpuMilliseconds = ownProcessorMilliseconds();
    say(reply, reading);
    return 0;
}

// How long a spare forked ahead waits for its request before it reads its own picture: longer than a
// reading and its framework's own work after the verdict take on a loaded machine.
constexpr int kWarmUpAfterMilliseconds = 20;

// A whole reading of the picture of our own, its outcome dropped. The address space it leaves is counted as
// the reader's own, as the server's is.
void warmUp()
{
    try {
        std::vector<std::string> result;
        read(kWarmPicture, kWarmPictureBytes, MetadataCheckKind::Picture, &result);
    } catch (const std::exception&) {
    }
}

} // namespace

int ReadOnRequest(int control, bool warm)
{
    // The reader ends with the server, whatever kills it; had the server gone before this, control's other
    // end is closed and the wait below ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // What does not depend on the request is done before it comes: a reading of our own picture, so that
    // what the fork left shared and a first reading writes is copied then, not while the request waits.
    // Not at once: the reading that was handed over as this spare was forked, and the framework it answers,
    // have the processor first. A request that comes meanwhile is read at once, copying those pages itself.
    pollfd waiting{control, POLLIN, 0};
    if (warm && ::poll(&waiting, 1, kWarmUpAfterMilliseconds) == 0)
        warmUp();
    const rlimit core{0, 0};
    const uint64_t own = ::setrlimit(RLIMIT_CORE, &core) == 0 ? ownAddressSpace() : 0;
    std::string text;
    int reply = -1, bytes = -1;
    bool gone = false;
    MetadataCheckRequest request;
    if (!ReceiveMetadataCheckRequest(control, true, &text, &reply, &bytes, &gone))
        return 0;
    ::close(control);
    if (!DecodeMetadataCheckRequest(text, &request))
        return 2;
    return readLimited(reply, bytes, request, own);
}
