#pragma once
// The tests' fault switch of the one writer (test builds alone): ZOX2_TEST_WRITE_FAULT=KIND:N:PATTERN
// makes the Nth write (every one for 0) in the process of a file whose path (links resolved) matches
// PATTERN (a shell pattern, its * taking slashes too) fail as KIND does: "full" (no space left, ENOSPC),
// "limit" (the file-size limit, EFBIG), each after half of the first write's bytes, or at the flush
// when nothing is written through the writer; "rename" (the copy is not renamed over the file).

#include <string>

namespace Zyx {
namespace detail {

enum class WriteFault { None, Full, Limit, Rename };

// The fault picked for this write of the file at target (counted), None without the switch.
WriteFault pickWriteFault(const std::string& target);

} // namespace detail
} // namespace Zyx
