#pragma once
// The framework's log stays quiet under the fuzzer: a line per refused input would drown its own output
// and cost most of each run.

#include "ZyxFramework/ZyxFramework.h"

inline void quietFrameworkLog()
{
    static const bool quiet = [] {
        Zyx::SetDefaultLoggerMinimumLevel(Zyx::kLogLevelError);
        Zyx::SetLoggingToUseCallback([](const char*, Zyx::LogLevel, const char*) {});
        return true;
    }();
    (void)quiet;
}
