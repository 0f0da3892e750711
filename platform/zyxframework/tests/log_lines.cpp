/*
 * Gathers the framework's log messages in one process-wide list, which the query methods read
 * under a mutex. The constructor empties the list and installs the collecting callback; the
 * destructor removes it. Instances share this state, so a second one alive at the same time would
 * clear the first one's lines.
 */
#include "log_lines.h"

#include <QStringList>

#include <atomic>
#include <mutex>
#include <vector>

namespace testlog {

namespace {

// The framework takes a plain function: the lines are kept where it reaches them.
std::mutex s_mutex;
std::vector<std::string> s_lines;
// Atomic because collect reads it without holding s_mutex.
std::atomic<void (*)(const std::string&)> s_onLine{nullptr};

void collect(const char*, Zyx::LogLevel, const char* message)
{
    void (*onLine)(const std::string&) = s_onLine;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_lines.push_back(message);
    }
    // Runs after the lock is released: s_mutex is not recursive, so a callback that queried the
    // lines would otherwise deadlock.
    if (onLine)
        onLine(message);
}

} // namespace

LogLines::LogLines(Zyx::LogLevel minimum, void (*onLine)(const std::string&))
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_lines.clear();
    s_onLine = onLine;
    Zyx::SetLoggingToUseCallback(&collect);
    Zyx::SetDefaultLoggerMinimumLevel(minimum);
}

LogLines::~LogLines()
{
    Zyx::SetLoggingToUseCallback(nullptr);
    Zyx::SetDefaultLoggerMinimumLevel(Zyx::kLogLevelError);
    s_onLine = nullptr;
}

QString LogLines::text() const
{
    std::lock_guard<std::mutex> lock(s_mutex);
    QStringList all;
    for (const std::string& line : s_lines)
        all << QString::fromStdString(line);
    return all.join('\n');
}

int LogLines::count(const QString& text) const
{
    std::lock_guard<std::mutex> lock(s_mutex);
    int n = 0;
    // A line containing the text twice still adds 1.
    for (const std::string& line : s_lines)
        n += QString::fromStdString(line).contains(text) ? 1 : 0;
    return n;
}

} // namespace testlog
