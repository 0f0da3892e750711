// LoggerDllzox2: level-filtered log lines in a rotating file of the log folder.

#include <ZyxLogger/ILoggerInterface.h>

#include "logFileSink.h"

#include <spdlog/logger.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace {

using ZYX_zox2::CLogFileSink;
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
        // A log folder or file that cannot be written leaves the logger silent; the program runs the same.
        auto sink = std::make_shared<CLogFileSink>(fileName, kMaxFileSize, kMaxFiles);
        if (!sink->isOpen())
            return;
        auto logger = std::make_shared<spdlog::logger>(name, sink);
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%t] %L %v");
        logger->set_level(levelFromLetter(level));
        m_sink = std::move(sink);
        m_logger = std::move(logger);
        logNotes(*m_logger, *m_sink);
    }

    void log(char level, const char* text) override
    {
        std::shared_ptr<spdlog::logger> logger;
        std::shared_ptr<CLogFileSink> sink;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            logger = m_logger;
            sink = m_sink;
        }
        if (!logger)
            return;
        logger->log(levelFromLetter(level), "{}", text ? text : "");
        logNotes(*logger, *sink);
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
    // What the sink moved aside on its way to the file (at the start, or at a rotation).
    static void logNotes(spdlog::logger& logger, CLogFileSink& sink)
    {
        const std::string notes = sink.takeNotes();
        std::size_t from = 0;
        for (std::size_t end = notes.find('\n'); end != std::string::npos; from = end + 1, end = notes.find('\n', from))
            logger.warn("{}", notes.substr(from, end - from));
    }

    std::shared_ptr<spdlog::logger> current()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_logger;
    }

    std::mutex m_mutex;
    std::shared_ptr<spdlog::logger> m_logger;
    std::shared_ptr<CLogFileSink> m_sink;
};

} // namespace

extern "C" __attribute__((visibility("default"))) ILoggerInterface* loggerInstance()
{
    // Lives until the process ends: the modules keep plain pointers to it.
    static CFileLogger* instance = new CFileLogger;
    return instance;
}
