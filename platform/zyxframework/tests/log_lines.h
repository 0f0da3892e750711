#pragma once
// The framework's log lines, collected while a test looks at what a load said.

#include <QString>

#include <string>

#include "ZyxFramework/Logging.h"

namespace testlog {

// The framework's log lines from `minimum` up while it lives; `onLine`, when given, is called with each
// line as it comes (on the logging thread), after it is kept.
class LogLines {
public:
    explicit LogLines(Zyx::LogLevel minimum, void (*onLine)(const std::string&) = nullptr);
    ~LogLines();
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // All lines, one a line.
    QString text() const;
    bool holds(const QString& text) const { return count(text) > 0; }
    // The lines that hold `text`.
    int count(const QString& text) const;
};

} // namespace testlog
