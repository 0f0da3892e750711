/*
 * Filters log messages and hands those that pass to one destination: the current logger if there
 * is one, else the callback, else stderr. The setters change a mutex-guarded state that LogV
 * copies before it delivers; the minimum level is atomic, so dropping a message takes no lock.
 * QuietLogging objects silence the thread that creates them.
 */
#include "ZyxFramework/Logging.h"
#include "QuietLogging.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace Zyx {

namespace {

struct LogState {
    std::mutex mutex;
    LogCallback callback = nullptr;
    ILogger* logger = nullptr;
    std::shared_ptr<ILogger> keptLogger;
    std::atomic<int> minimumLevel{kLogLevelWarning};
};

// Built on the first call, so a message logged during another file's static initialization finds
// it ready.
LogState& state()
{
    static LogState s;
    return s;
}

thread_local int t_quiet = 0;

} // namespace

void SetLoggingToUseCallback(LogCallback callback)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().callback = callback;
}

void SetDefaultLoggerMinimumLevel(LogLevel level)
{
    state().minimumLevel.store(level);
}

LogLevel GetDefaultLoggerMinimumLevel()
{
    return static_cast<LogLevel>(state().minimumLevel.load());
}

void SetCurrentLogger(ILogger* logger)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().logger = logger;
    // A raw pointer to the logger already held shared keeps that ownership; another pointer, or
    // null, gives it up.
    if (!state().keptLogger || state().keptLogger.get() != logger)
        state().keptLogger.reset();
}

void SetCurrentLogger(const std::shared_ptr<ILogger>& logger)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().keptLogger = logger;
    state().logger = logger.get();
}

ILogger* GetCurrentLogger()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().logger;
}

detail::QuietLogging::QuietLogging()
{
    // A count, not a flag: with nested objects the thread stays quiet until the last one is gone.
    ++t_quiet;
}

detail::QuietLogging::~QuietLogging()
{
    --t_quiet;
}

void LogV(const char* category, LogLevel level, const char* format, va_list arguments)
{
    if (!format || t_quiet > 0 || level < state().minimumLevel.load())
        return;
    LogState& s = state();
    ILogger* logger;
    std::shared_ptr<ILogger> kept;
    LogCallback callback;
    {
        // Called outside the lock so that a logger may log itself.
        std::lock_guard<std::mutex> lock(s.mutex);
        logger = s.logger;
        // Keeps a shared logger alive through the call below, even if another thread replaces it
        // meanwhile.
        kept = s.keptLogger;
        callback = s.callback;
    }
    if (logger) {
        logger->log(category, level, format, arguments);
        return;
    }
    va_list copy;
    // Measuring uses up an argument list, so it runs on a copy and leaves the original for the
    // real formatting.
    va_copy(copy, arguments);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
    if (n > 0)
        std::vsnprintf(text.data(), text.size(), format, arguments);
    if (callback) {
        callback(category, level, text.data());
        return;
    }
    std::fprintf(stderr, "[Zyx %s] %s\n", category ? category : "", text.data());
}

void Log(const char* category, LogLevel level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    LogV(category, level, format, arguments);
    va_end(arguments);
}

} // namespace Zyx
