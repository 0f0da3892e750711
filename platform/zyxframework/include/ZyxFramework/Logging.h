#pragma once
// Framework logging. Lines go to the current logger when one is set (SetCurrentLogger), else to the
// callback when one is set (SetLoggingToUseCallback), else to stderr. Lines below the minimum level
// (SetDefaultLoggerMinimumLevel, default kLogLevelWarning) are dropped before formatting.
// Levels: 0 all, 1 debug, 2 info, 3 warning, 4 error.

#include <cstdarg>
#include <memory>

namespace Zyx {

enum LogLevel {
    kLogLevelAll = 0,
    kLogLevelDebug = 1,
    kLogLevelInfo = 2,
    kLogLevelWarning = 3,
    kLogLevelError = 4
};

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual LogLevel minimumLevel() = 0;
    virtual void log(const char* category, LogLevel level, const char* format, va_list arguments) = 0;
};

// Callback form: receives the formatted line.
typedef void (*LogCallback)(const char* category, LogLevel level, const char* message);

void SetLoggingToUseCallback(LogCallback callback);  // null: no callback
void SetDefaultLoggerMinimumLevel(LogLevel level);
LogLevel GetDefaultLoggerMinimumLevel();
// The logger is not owned; it must outlive its use or be replaced by null first.
void SetCurrentLogger(ILogger* logger);
void SetCurrentLogger(const std::shared_ptr<ILogger>& logger);  // keeps a reference
ILogger* GetCurrentLogger();

// Writes one line through the above.
void Log(const char* category, LogLevel level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
void LogV(const char* category, LogLevel level, const char* format, va_list arguments);

} // namespace Zyx
