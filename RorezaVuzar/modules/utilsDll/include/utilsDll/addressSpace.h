#pragma once
// The process's address space against its limit (ulimit -v): what a start asks before it goes on, and
// what a script run watches while the script's objects grow.

#include <QtGlobal>

namespace ZYX_zox2 {

// What the process has mapped now, in bytes; 0 when unknown. Reads without allocating: it is asked when
// little memory may be left.
quint64 mappedAddressSpace();

// The process's address-space limit in bytes; 0 when it has none.
quint64 addressSpaceLimit();

} // namespace ZYX_zox2
