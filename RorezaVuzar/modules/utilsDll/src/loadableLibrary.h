#pragma once
// The loader maps a library's segments from its file without checking that the file holds them: a
// library cut short (a copy or download that stopped) kills the process with SIGBUS at the first touch
// of a page past the file's end. A library of the program's own folders is checked first.

#include <QString>

namespace ZYX_zox2 {

// Whether the open file (a descriptor, read with pread, its offset untouched) is an ELF shared object
// of this process's class and byte order whose header tables and loadable segments all lie within it.
// *why says what is wrong when it is not.
bool holdsItsLoadableSegments(int fd, QString* why);

} // namespace ZYX_zox2
