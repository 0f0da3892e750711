#pragma once
// The log is the program's own file at a fixed name, taken only when it is a regular file (or a link
// to one): a named pipe would hold the first log line, and with it the start, for ever, and a write
// through a link onto a device would write into the device. Whatever else stands at the name is moved
// aside as NAME.unusable-<date-time>, as the program does with its other own files (this library links
// nothing of the program's, so it has its own copy of that rule).

#include <string>

namespace ZYX_zox2 {

// Opens the log file for appending (emptied first when truncate is set), created when missing; never
// waits on a pipe, and the descriptor is judged, so that a pipe or device put at the name meanwhile is
// refused too. The descriptor, or -1 when the file cannot be written. *notes gets a line for each
// thing moved aside, to be logged.
int openLogFile(const std::string& path, bool truncate, std::string* notes);

} // namespace ZYX_zox2
