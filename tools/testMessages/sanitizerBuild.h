#pragma once
// Whether a test program is built with AddressSanitizer or ThreadSanitizer (gcc names them by macros, clang
// by __has_feature): such a build runs every program several times slower, reserves terabytes of address
// space for its shadow memory and cannot be run under valgrind.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZYX_TEST_SANITIZER_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZYX_TEST_SANITIZER_BUILD 1
#endif
#endif

namespace ZyxTest {
// How many times longer a test's work takes in this build than in the shipped one.
#ifdef ZYX_TEST_SANITIZER_BUILD
constexpr int kSanitizerSlowdown = 4;
#else
constexpr int kSanitizerSlowdown = 1;
#endif
} // namespace ZyxTest
