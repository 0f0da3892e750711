#pragma once
// What the framework and its checking program (zyxMetadataCheck) say to each other. The program runs as a
// small server, started once per process with its end of a socket pair at descriptor 3 (0, 1 and 2 are
// /dev/null); it says "ready" there once the metadata library is loaded and initialised. Each reading is
// one request on that socket: the text below and two descriptors (SCM_RIGHTS), the reply socket of this
// reading and a memory file holding its bytes. Each request is read by a process of its own, forked from
// the server (ahead of the request, and never again given one), which sets its own limits before it
// touches the bytes and says its verdict on the reply socket; the server then says how the reader ended
// there and closes its end. A reply socket whose other end closes ends its reader.
// Every text either side says is made and read here, by one pair of functions each.

#include <cstdint>
#include <string>
#include <vector>

#include "MetadataHoldings.h"

namespace Zyx {
namespace detail {

// No message is longer: longer ones are cut and taken for what they are, not a verdict.
constexpr unsigned kMetadataCheckMessageBytes = 1024;
// The descriptor the server's socket has in the server.
constexpr int kMetadataCheckServerSocket = 3;
// The server's first word, once it can take requests.
constexpr const char kMetadataCheckReady[] = "ready";
// The server's word on a reply socket at a guard its reader passed by working: the reading goes on.
constexpr const char kMetadataCheckStillReading[] = "reading";

// What the bytes are and what the reader makes of them: a picture's metadata (a file, or its bounded
// metadata block, its XMP packet taken out) as the framework opens it; an XMP packet alone (a picture's,
// or a side file), whose properties the reader gives back; or the XMP a save writes (XmpEncodeRequest),
// which the reader encodes. The metadata library's XMP keeps process-wide namespace registries that one
// packet can put in a state no later one reads through, so the framework's process never parses or
// encodes XMP: only readers, which end after their one packet, do.
enum class MetadataCheckKind { Picture, XmpPacket, XmpEncode };

// The reader's result beyond its verdict (an XMP packet's properties, an encoded packet) is written into
// the request's memory file after its bytes, as a list of texts (EncodeMetadataCheckTexts), and read there
// by the framework once the verdict says it was held. It may take no more than this many bytes.
constexpr uint64_t MetadataCheckResultBytes(uint64_t bytes)
{
    return 4 * bytes + (1u << 20);
}
// Texts as one block: each its length (8 bytes, least significant first) and its bytes.
std::string EncodeMetadataCheckTexts(const std::vector<std::string>& texts);
// False when block is not such a list, whole.
bool DecodeMetadataCheckTexts(const std::string& block, std::vector<std::string>* texts);

// The XMP a save writes: the picture's own packet with the side file's properties over its own, the
// values a save changes set (only where the packet has them), encoded as a JPEG's or a TIFF's.
struct XmpEncodeRequest {
    std::string packet;
    std::string sidePacket;
    unsigned width = 0;   // 0: the pixel size is left as it stands
    unsigned height = 0;
    int orientation = -1;  // -1: left as it stands; 0: taken out; else set
    bool jpeg = false;     // fitted to a JPEG segment, the largest properties left out first
    bool wrapper = true;   // the packet wrapper around it
    // Whether the pointer to extended XMP stays: a file written without the extended packet holds none.
    bool extendedPointer = true;
};
std::string EncodeXmpEncodeRequest(const XmpEncodeRequest& request);
bool DecodeXmpEncodeRequest(const std::string& block, XmpEncodeRequest* request);

// "read <address space bytes> <processor milliseconds> <guard milliseconds>" ("read-xmp ..." for a
// packet, "encode-xmp ..." for a save's XMP): the address space the reader may add to the server's own, its processor time and the wall clock
// after which it is killed as hanging when it has had no processor time in it. A reader that had some is
// only slow (a busy machine shares its processors out): the server says "reading" on its reply socket and
// gives it the guard again; its processor time is bounded by its own limit.
struct MetadataCheckRequest {
    MetadataCheckKind kind = MetadataCheckKind::Picture;
    uint64_t addressSpace = 0;
    unsigned cpuMilliseconds = 0;
    unsigned guardMilliseconds = 0;
};
std::string EncodeMetadataCheckRequest(const MetadataCheckRequest& request);
// False for anything but a request with limits.
bool DecodeMetadataCheckRequest(const std::string& text, MetadataCheckRequest* request);

// The reader's verdict: "held <processor ms> <MetadataHoldings>", "unreadable <processor ms> <why>" (the
// library throws on the bytes, as it will in the framework) or "memory" (it ran out of its address space).
// The processor time is the reader's whole, from its fork to the verdict, counted as its end counts it: a
// verdict within its limit is the reading's outcome, and the framework need not wait for the reader's end
// (its exit and the server's reaping, a millisecond or more on a virtual machine) to take it.
struct MetadataCheckReading {
    enum What { Held, Unreadable, Memory } what = Memory;
    MetadataHoldings holdings;  // Held
    std::string why;            // Unreadable
    long long cpuMilliseconds = 0;  // Held, Unreadable
};
std::string EncodeMetadataCheckReading(const MetadataCheckReading& reading);
bool DecodeMetadataCheckReading(const std::string& text, MetadataCheckReading* reading);

// How the reader ended, said by the server: "ended exit <code> <processor ms>" or "ended signal <number>
// <processor ms>", with " guard" after either when the server killed it at a guard in which it had no
// processor time; "ended refused" when
// it took no reading (too many at once, a request it does not know, no fork).
struct MetadataCheckEnd {
    bool refused = false;
    bool signalled = false;
    int code = 0;  // exit code or signal
    long long cpuMilliseconds = 0;
    bool guard = false;
};
std::string EncodeMetadataCheckEnd(const MetadataCheckEnd& end);
// Whether text is the server's word on the end (and not the reader's verdict).
bool IsMetadataCheckEnd(const std::string& text);
// False when text is no end, or one without its fields.
bool DecodeMetadataCheckEnd(const std::string& text, MetadataCheckEnd* end);

// "signal <number> (<name>)", as the log and the reasons tell a signal.
std::string MetadataCheckSignalText(int signal);

// Says text as one message on socket; wait: block while the socket's buffer is full (a reader, whose
// socket is its own), else give up (the server, which may not be held by one reply).
void SayOnMetadataCheckSocket(int socket, const std::string& text, bool wait);

// A request goes as one message: its text and the two descriptors it carries, the reading's reply socket
// and the memory file of its bytes (the framework's to the server, the server's to the reader). Sending
// never waits: true when the whole of it went.
bool SendMetadataCheckRequest(int socket, const std::string& text, int reply, int bytes);
// Takes one such message, waiting for it when wait is set. False, with whatever came closed, for anything
// else; *gone when the other end has closed (or the socket failed).
bool ReceiveMetadataCheckRequest(int socket, bool wait, std::string* text, int* reply, int* bytes, bool* gone);

} // namespace detail
} // namespace Zyx
