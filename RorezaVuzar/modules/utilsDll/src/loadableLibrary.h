#pragma once
// Judging a library file before anything of it runs. The loader maps a library's segments from its file
// without checking that the file holds them (a library cut short kills the process at the first touch of
// a page past the file's end), and a whole file of the right size may still hold zeros or another
// library: a copy in a folder other programs write is used only when it holds the shipped bytes.

#include <QString>

namespace ZYX_zox2 {

// Whether the open file (a descriptor, read with pread, its offset untouched) is an ELF shared object
// of this process's class and byte order whose header tables and loadable segments all lie within it.
// *why says what is wrong when it is not.
bool holdsItsLoadableSegments(int fd, QString* why);

// Whether two open files (descriptors, read with pread, their offsets untouched) hold the same bytes.
bool holdSameBytes(int fd, int otherFd);

} // namespace ZYX_zox2
