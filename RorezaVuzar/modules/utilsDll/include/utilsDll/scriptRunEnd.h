#pragma once
// A script run's end in a fatal signal's handler. The result files a host reads say -1 from the run's
// start on (main writes them so), so a crash leaves them saying that the run failed; the report gets its
// one verdict here. Async-signal-safe.

#include <cstdint>

namespace ZYX_zox2 {

// Where the script engine writes when an allocation of its own fails (one string or array past what the
// process may map): its deliberate crash, which nothing before the allocation can bound.
constexpr std::uintptr_t kScriptEngineMemoryEnd = 0xbbadbeef;

// When a script run is under way without its verdict: writes the reason and FAIL into its report, and
// tells whether the crash was the script engine's own end for want of memory (no fault of the program's,
// so no crash report: the run ends as one ended by the memory watch). False otherwise.
bool endScriptRunOnFatalSignal(int signal, const void* faultAddress);

} // namespace ZYX_zox2
