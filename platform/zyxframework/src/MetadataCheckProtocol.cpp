/*
 * Turns the requests, verdicts and ends of a metadata check into short texts and back, and carries
 * a request over a Unix socket together with two descriptors, the reply socket and the memory
 * file. A request is encoded, sent, received and decoded at the other end; verdict and end then
 * come back on the reply socket, where the leading word tells them apart. Longer results and the
 * XMP encode request are packed as length-prefixed blocks instead. No state is kept between calls,
 * but each encoder and its decoder share one format and must change together.
 */
#include "MetadataCheckProtocol.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace Zyx {
namespace detail {

namespace {

// The request words must hold no space and at most 15 characters, since the decoder reads them
// with %15s.
constexpr const char kRequestPicture[] = "read";
constexpr const char kRequestXmp[] = "read-xmp";
constexpr const char kRequestXmpEncode[] = "encode-xmp";
// DecodeMetadataCheckEnd spells this word again in its sscanf pattern, so both change together,
// and no verdict may begin with it.
constexpr const char kEnded[] = "ended";
// The trailing space belongs to the prefix: the decoder expects the first digit of the processor
// time right after it.
constexpr const char kHeld[] = "held ";
constexpr const char kUnreadable[] = "unreadable ";
constexpr const char kMemory[] = "memory";

bool startsWith(const std::string& text, const char* start)
{
    // compare() stops at the end of a shorter text, which then simply differs, so no length check
    // is needed.
    return text.compare(0, std::strlen(start), start) == 0;
}

} // namespace

// With a kSanitizerSlowdown of 1, a picture of 1 MB checked whole gives "read 72351744 1250
// 30000": 69 MB of address space, then the processor and guard times in milliseconds.
std::string EncodeMetadataCheckRequest(const MetadataCheckRequest& request)
{
    const char* kind = request.kind == MetadataCheckKind::XmpPacket ? kRequestXmp
        : request.kind == MetadataCheckKind::XmpEncode              ? kRequestXmpEncode
                                                                    : kRequestPicture;
    return std::string(kind) + " "
        + std::to_string(request.addressSpace) + " " + std::to_string(request.cpuMilliseconds) + " "
        + std::to_string(request.guardMilliseconds);
}

bool DecodeMetadataCheckRequest(const std::string& text, MetadataCheckRequest* request)
{
    char kind[16] = {};
    unsigned long long addressSpace = 0;
    unsigned cpuMilliseconds = 0, guardMilliseconds = 0;
    // %n stores how many characters were consumed and is not counted in sscanf's result. Comparing
    // it with the text's size refuses anything after the fourth field.
    int used = 0;
    if (std::sscanf(text.c_str(), "%15s %llu %u %u%n", kind, &addressSpace, &cpuMilliseconds, &guardMilliseconds, &used) != 4
        || size_t(used) != text.size() || cpuMilliseconds == 0 || guardMilliseconds == 0)
        return false;
    if (std::strcmp(kind, kRequestPicture) == 0)
        request->kind = MetadataCheckKind::Picture;
    else if (std::strcmp(kind, kRequestXmp) == 0)
        request->kind = MetadataCheckKind::XmpPacket;
    else if (std::strcmp(kind, kRequestXmpEncode) == 0)
        request->kind = MetadataCheckKind::XmpEncode;
    else
        return false;
    // Written only once the whole text has been accepted, so a refused request leaves the caller's
    // struct as it was.
    request->addressSpace = addressSpace;
    request->cpuMilliseconds = cpuMilliseconds;
    request->guardMilliseconds = guardMilliseconds;
    return true;
}

// Each text follows its size in eight bytes, so it may hold any byte, zeros included: "ab" takes
// ten bytes, 2 and seven zeros before the letters. No texts give an empty block, which decodes as
// none.
std::string EncodeMetadataCheckTexts(const std::vector<std::string>& texts)
{
    std::string block;
    for (const std::string& text : texts) {
        uint64_t size = text.size();
        // Lowest byte first, whatever the machine's own byte order; the decoder rebuilds the size
        // from the highest down.
        for (int i = 0; i < 8; ++i, size >>= 8)
            block += char(size & 0xff);
        block += text;
    }
    return block;
}

bool DecodeMetadataCheckTexts(const std::string& block, std::vector<std::string>* texts)
{
    texts->clear();
    for (size_t at = 0; at < block.size();) {
        if (block.size() - at < 8)
            return false;
        uint64_t size = 0;
        for (int i = 7; i >= 0; --i)
            size = size << 8 | uint8_t(block[at + size_t(i)]);
        at += 8;
        // Compared with what is left rather than by adding to at, because a huge size could wrap
        // the sum around and pass.
        if (size > block.size() - at)
            return false;
        texts->push_back(block.substr(at, size_t(size)));
        at += size_t(size);
    }
    return true;
}

std::string EncodeXmpEncodeRequest(const XmpEncodeRequest& request)
{
    // The decoder finds these eight texts by position alone, so their order and count are the
    // format.
    return EncodeMetadataCheckTexts({request.packet, request.sidePacket, std::to_string(request.width),
                                     std::to_string(request.height), std::to_string(request.orientation),
                                     request.jpeg ? "jpeg" : "tiff", request.wrapper ? "wrapper" : "bare",
                                     request.extendedPointer ? "extended" : "main"});
}

bool DecodeXmpEncodeRequest(const std::string& block, XmpEncodeRequest* request)
{
    std::vector<std::string> texts;
    if (!DecodeMetadataCheckTexts(block, &texts) || texts.size() != 8)
        return false;
    char* end = nullptr;
    const unsigned long width = std::strtoul(texts[2].c_str(), &end, 10);
    const unsigned long height = std::strtoul(texts[3].c_str(), &end, 10);
    const long orientation = std::strtol(texts[4].c_str(), &end, 10);
    request->packet = texts[0];
    request->sidePacket = texts[1];
    // Clamped before the cast: where unsigned long has 64 bits, 4294967296 becomes 4294967295
    // instead of wrapping to 0.
    request->width = unsigned(std::min<unsigned long>(width, 0xffffffffu));
    request->height = unsigned(std::min<unsigned long>(height, 0xffffffffu));
    request->orientation = int(std::max(-1L, std::min(orientation, 65535L)));
    request->jpeg = texts[5] == "jpeg";
    request->wrapper = texts[6] == "wrapper";
    request->extendedPointer = texts[7] == "extended";
    return true;
}

std::string EncodeMetadataCheckReading(const MetadataCheckReading& reading)
{
    const std::string cpu = std::to_string(reading.cpuMilliseconds) + " ";
    switch (reading.what) {
    case MetadataCheckReading::Held:
        return kHeld + cpu + reading.holdings.text();
    case MetadataCheckReading::Unreadable:
        return kUnreadable + cpu + reading.why;
    case MetadataCheckReading::Memory:
        break;
    }
    // Running out of memory is told by the bare word, with no processor time after it.
    return kMemory;
}

namespace {

// The processor time that leads a verdict's text, and where the rest begins; false without one.
bool takeCpuMilliseconds(const std::string& text, size_t from, long long* cpu, size_t* rest)
{
    // At least one digit and at most 18 are taken, which keeps the value below 10^18 and the
    // multiplication below within a long long.
    const size_t space = text.find(' ', from);
    if (space == std::string::npos || space == from || space - from > 18)
        return false;
    long long value = 0;
    for (size_t i = from; i < space; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    *cpu = value;
    *rest = space + 1;
    return true;
}

} // namespace

// what is set before the rest is parsed, so the reading counts only when this returns true.
bool DecodeMetadataCheckReading(const std::string& text, MetadataCheckReading* reading)
{
    size_t rest = 0;
    if (startsWith(text, kHeld)) {
        reading->what = MetadataCheckReading::Held;
        return takeCpuMilliseconds(text, std::strlen(kHeld), &reading->cpuMilliseconds, &rest)
            && MetadataHoldings::fromText(text.substr(rest), &reading->holdings);
    }
    if (startsWith(text, kUnreadable)) {
        reading->what = MetadataCheckReading::Unreadable;
        if (!takeCpuMilliseconds(text, std::strlen(kUnreadable), &reading->cpuMilliseconds, &rest))
            return false;
        reading->why = text.substr(rest);
        return true;
    }
    if (text == kMemory) {
        reading->what = MetadataCheckReading::Memory;
        return true;
    }
    return false;
}

// Gives for example "ended exit 0 12", or "ended signal 9 40 guard" when the guard stopped the
// reading; a refusal carries no code or time.
std::string EncodeMetadataCheckEnd(const MetadataCheckEnd& end)
{
    if (end.refused)
        return std::string(kEnded) + " refused";
    return std::string(kEnded) + (end.signalled ? " signal " : " exit ") + std::to_string(end.code) + " "
        + std::to_string(end.cpuMilliseconds) + (end.guard ? " guard" : "");
}

// Looks at the leading word only; whether the rest is well formed is for DecodeMetadataCheckEnd to
// say.
bool IsMetadataCheckEnd(const std::string& text)
{
    return startsWith(text, kEnded);
}

bool DecodeMetadataCheckEnd(const std::string& text, MetadataCheckEnd* end)
{
    if (text == std::string(kEnded) + " refused") {
        *end = MetadataCheckEnd();
        end->refused = true;
        return true;
    }
    // Zeroed so that the comparisons below see an empty string when sscanf converts nothing.
    char how[16] = {};
    char guard[8] = {};
    int code = 0;
    long long took = 0;
    // Three fields make a complete end; the fourth is there only when the guard struck.
    const int fields = std::sscanf(text.c_str(), "ended %15s %d %lld %7s", how, &code, &took, guard);
    const bool signalled = std::strcmp(how, "signal") == 0;
    if (!IsMetadataCheckEnd(text) || fields < 3 || (!signalled && std::strcmp(how, "exit") != 0))
        return false;
    end->refused = false;
    end->signalled = signalled;
    end->code = code;
    end->cpuMilliseconds = took;
    end->guard = fields == 4 && std::strcmp(guard, "guard") == 0;
    return true;
}

std::string MetadataCheckSignalText(int signal)
{
    const char* name = ::strsignal(signal);
    return "signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : std::string());
}

void SayOnMetadataCheckSocket(int socket, const std::string& text, bool wait)
{
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the
    // process. Without wait, a message that finds the queue full is dropped, and the caller is not
    // told.
    const int flags = MSG_NOSIGNAL | (wait ? 0 : MSG_DONTWAIT);
    while (::send(socket, text.data(), text.size(), flags) < 0 && errno == EINTR) {
    }
}

// The kernel gives the receiver duplicates of both descriptors, so the caller still owns and
// closes its own. A full queue returns false at once rather than blocking.
bool SendMetadataCheckRequest(int socket, const std::string& text, int reply, int bytes)
{
    iovec io{const_cast<char*>(text.data()), text.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(2 * sizeof(int));
    // The receiver takes them in this order: reply socket first, memory file second.
    const int fds[2] = {reply, bytes};
    std::memcpy(CMSG_DATA(c), fds, sizeof fds);
    ssize_t n;
    while ((n = ::sendmsg(socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT)) < 0 && errno == EINTR) {
    }
    return n == ssize_t(text.size());
}

// On true the caller owns both descriptors. On false, gone tells a closed or failed socket from
// one with nothing to read yet; a malformed message leaves it untouched, so it needs a value
// beforehand.
bool ReceiveMetadataCheckRequest(int socket, bool wait, std::string* text, int* reply, int* bytes, bool* gone)
{
    char buffer[kMetadataCheckMessageBytes];
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))];
    iovec io{buffer, sizeof buffer};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t n;
    // MSG_CMSG_CLOEXEC marks the descriptors as they arrive, leaving no moment in which a program
    // started by another thread could inherit them. An interrupted call is repeated only when
    // waiting.
    while ((n = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC | (wait ? 0 : MSG_DONTWAIT))) < 0 && wait
           && errno == EINTR) {
    }
    if (n <= 0) {
        *gone = n == 0 || (errno != EINTR && errno != EAGAIN);
        return false;
    }
    std::vector<int> fds;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        // The payload's length without its header, in ints: two descriptors give 8 / 4 = 2.
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            fds.push_back(fd);
        }
    }
    // Received descriptors are already open in this process, so a refused message must close them
    // or they would leak. The flags tell of text or descriptors cut off for lack of room.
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

} // namespace detail
} // namespace Zyx
