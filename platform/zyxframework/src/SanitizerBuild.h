#pragma once
// Whether this build runs under AddressSanitizer or ThreadSanitizer: gcc names them by macros, clang by
// __has_feature. Such a build runs every program several times slower and keeps memory of its own.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZYX_SANITIZER_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZYX_SANITIZER_BUILD 1
#endif
#endif

namespace Zyx {
// How much longer work takes in this build than in the shipped one, as the tests' own time limits stretch.
#ifdef ZYX_SANITIZER_BUILD
constexpr unsigned kSanitizerSlowdown = 4;
#else
constexpr unsigned kSanitizerSlowdown = 1;
#endif
} // namespace Zyx
