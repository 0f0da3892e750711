#pragma once
// The checking program as this process runs it: one server (MetadataCheckProtocol.h), started on the first
// reading, started again on the next reading after it has gone, stopped when the process ends.

#include <string>

namespace Zyx {
namespace detail {

// The wall clock the server may take to start and say it is ready: far above a start on a loaded machine.
constexpr unsigned kMetadataCheckStartMilliseconds = 30000;

// Hands one request (its text, the reply socket's far end and the memory file of the bytes) to the server,
// starting it first when there is none. The descriptors are the caller's still. False, with the reason,
// when there is no server to take it. server: which start of it took the request.
bool HandToMetadataCheckServer(const std::string& request, int replySocket, int bytes, std::string* reason,
                               unsigned long long* server);

// Whether a server has been started and not found ended since, and no start or stop of one goes on at the
// moment (which may take as long as a start).
bool MetadataCheckServerRunning();

// After a reply socket ended without the server's word on its reading: how the server that took it
// (server, as handed) ended, when it has (so that the next reading starts another), else empty. Every
// reading it had on hand is told the same, whichever asks first. stopIt: it answered nothing in time, so
// it is taken for stuck and stopped first.
std::string MetadataCheckServerEnded(bool stopIt, unsigned long long server);

// fd, or a duplicate of it above 0, 1, 2 and 3 (fd closed): a descriptor no standard stream of this
// process (closed when it started, so taken by the next one opened) and no file action of the server's
// start can be confused with. -1 when there is none.
int DescriptorAboveStandard(int fd);

// Stops the server, if any (a test's choice of program takes effect on the next reading).
void StopMetadataCheckServer();

} // namespace detail
} // namespace Zyx
