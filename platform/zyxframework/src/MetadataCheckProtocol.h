#pragma once
// What the framework and its checking program (zyxMetadataCheck) say to each other. The program runs as a
// small server, started once per process with its end of a socket pair at descriptor 3 (0, 1 and 2 are
// /dev/null); it says "ready" there once the metadata library is loaded and initialised. Each reading is
// one request on that socket: the text below and two descriptors (SCM_RIGHTS), the reply socket of this
// reading and a memory file holding its bytes. The server forks a reader per request, which sets its own
// limits before it touches the bytes and says its verdict on the reply socket; the server then says how
// the reader ended there and closes its end. A reply socket whose other end closes ends its reader.

#include <cstdint>

namespace Zyx {
namespace detail {

// "read <address space bytes> <processor milliseconds> <guard milliseconds>": the address space the
// reader may add to the server's own, its processor time and the wall clock after which it is killed as
// hanging.
constexpr const char kMetadataCheckRequest[] = "read";
// The reader's verdict: "held <MetadataHoldings>", "unreadable <why>" or "memory".
// How it ended: "ended exit <code> <processor ms>", "ended signal <number> <processor ms>", and with
// " guard" after either when the server killed it at the guard.
constexpr const char kMetadataCheckEnded[] = "ended";
// No message is longer: longer ones are cut and taken for what they are, not a verdict.
constexpr unsigned kMetadataCheckMessageBytes = 1024;
// The descriptor the server's socket has in the server.
constexpr int kMetadataCheckServerSocket = 3;

} // namespace detail
} // namespace Zyx
