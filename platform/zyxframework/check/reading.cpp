#include "reading.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include <exiv2/exiv2.hpp>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "MetadataCheckProtocol.h"
#include "MetadataHoldings.h"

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

// The framework parses a TIFF's packet once more when the library kept none of its properties.
void parseUnkeptPacket(Exiv2::Image& image)
{
    if (!image.xmpData().empty())
        return;
    std::string packet = image.xmpPacket();
    const auto tag = image.exifData().findKey(Exiv2::ExifKey("Exif.Image.XMLPacket"));
    if (packet.empty() && tag != image.exifData().end() && tag->size() > 0) {
        packet.resize(size_t(tag->size()));
        tag->copy(reinterpret_cast<Exiv2::byte*>(&packet[0]), Exiv2::littleEndian);
    }
    Exiv2::XmpData parsed;
    if (!packet.empty())
        Exiv2::XmpParser::decode(parsed, packet);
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

// The holdings of the bytes read as the framework reads them.
MetadataHoldings read(const Exiv2::byte* data, size_t size, MetadataCheckKind kind)
{
    if (kind == MetadataCheckKind::XmpPacket) {
        // As a side file: its bytes parsed as one packet.
        const std::string packet(reinterpret_cast<const char*>(data), size);
        Exiv2::XmpData xmp;
        if (!packet.empty() && Exiv2::XmpParser::decode(xmp, packet) != 0)
            throw Exiv2::Error(Exiv2::kerErrorMessage, "its XMP cannot be parsed");
        return CountHoldings(Exiv2::ExifData(), Exiv2::IptcData(), xmp, packet.size(), 0);
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(data, long(size));
#pragma GCC diagnostic pop
    image->readMetadata();
    parseUnkeptPacket(*image);
    return CountHoldings(*image);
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
bool limitSelf(uint64_t own, uint64_t addressSpace, unsigned cpuMilliseconds)
{
    const rlimit space{rlim_t(own + addressSpace), rlim_t(own + addressSpace)};
    const rlim_t seconds = rlim_t(cpuMilliseconds / 1000 + 1);
    const rlimit cpu{seconds, seconds + 1};
    itimerval timer{};
    timer.it_value.tv_sec = time_t(cpuMilliseconds / 1000);
    timer.it_value.tv_usec = suseconds_t(cpuMilliseconds % 1000) * 1000;
    return ::setrlimit(RLIMIT_AS, &space) == 0 && ::setrlimit(RLIMIT_CPU, &cpu) == 0
        && ::setitimer(ITIMER_PROF, &timer, nullptr) == 0;
}

int readLimited(int reply, int bytes, const MetadataCheckRequest& request, uint64_t own)
{
    ::prctl(PR_SET_NAME, "zyxMetadataRead");
    if (own == 0 || !limitSelf(own, request.addressSpace, request.cpuMilliseconds))
        return 4;
    struct stat st;
    if (::fstat(bytes, &st) != 0 || st.st_size < 0)
        return 2;
    const size_t size = size_t(st.st_size);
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
    std::set_new_handler(outOfMemory);
    try {
        reading.holdings = read(data, size, request.kind);
        reading.what = MetadataCheckReading::Held;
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
    say(reply, reading);
    return 0;
}

} // namespace

int ReadOnRequest(int control)
{
    // The reader ends with the server, whatever kills it; had the server gone before this, control's other
    // end is closed and the wait below ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // What does not depend on the request is set before it comes.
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
