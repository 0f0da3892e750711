// LoggerDllzox2: level-filtered log lines in a rotating file of the log folder.

#include <ZyxLogger/ILoggerInterface.h>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace {

using ZYX_zox2::ILoggerInterface;
using ZYX_zox2::TraceHandle;

// Level letters as the application's settings spell them (the same scale as the correction engine's
// log levels: A all, D, I, W, then E and F alike); anything unknown lets every line through.
spdlog::level::level_enum levelFromLetter(char letter)
{
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'D': return spdlog::level::debug;
    case 'I': return spdlog::level::info;
    case 'W': return spdlog::level::warn;
    case 'E':
    case 'F': return spdlog::level::err;
    default: return spdlog::level::trace;
    }
}

constexpr std::size_t kMaxFileSize = 5 * 1024 * 1024;
constexpr std::size_t kMaxFiles = 3;

class CFileLogger final : public ILoggerInterface
{
public:
    void init(const std::string& folder, const std::string& name, char level) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_logger)
            return;
        const std::string fileName = folder + "/" + (name.empty() ? std::string("log") : name) + ".log";
        try {
            auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(fileName, kMaxFileSize, kMaxFiles);
            auto logger = std::make_shared<spdlog::logger>(name, std::move(sink));
            logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%t] %L %v");
            logger->set_level(levelFromLetter(level));
            // Every line reaches the file at once: the last lines before a crash matter most.
            logger->flush_on(spdlog::level::trace);
            m_logger = std::move(logger);
        } catch (const spdlog::spdlog_ex&) {
            // A log folder that cannot be written leaves the logger silent; the program runs the same.
        }
    }

    void log(char level, const char* text) override
    {
        if (auto logger = current())
            logger->log(levelFromLetter(level), "{}", text ? text : "");
    }

    TraceHandle trace(const char* signature, const char* file, int line) override
    {
        auto logger = current();
        if (!logger || !logger->should_log(spdlog::level::debug))
            return TraceHandle();
        const std::string where = std::string(signature ? signature : "") + " (" + (file ? file : "") + ":"
            + std::to_string(line) + ")";
        logger->debug("-> {}", where);
        // The guard owns nothing: its deleter marks the end of the traced scope.
        return TraceHandle(static_cast<void*>(nullptr), [logger, where](void*) { logger->debug("<- {}", where); });
    }

private:
    std::shared_ptr<spdlog::logger> current()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_logger;
    }

    std::mutex m_mutex;
    std::shared_ptr<spdlog::logger> m_logger;
};

} // namespace

extern "C" __attribute__((visibility("default"))) ILoggerInterface* loggerInstance()
{
    // Lives until the process ends: the modules keep plain pointers to it.
    static CFileLogger* instance = new CFileLogger;
    return instance;
}
