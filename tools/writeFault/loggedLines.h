#pragma once
// The program's log lines (ZYX_LOG) as a test in its own process reads them: loggedLines() installs a
// logger that keeps them in memory, once for the process (a logger, once installed, stays).

#include "utilsDll/logger.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

class LoggedLines : public ZYX_zox2::ILoggerInterface
{
public:
    void init(const std::string&, const std::string&, char) override {}
    void log(char level, const char* text) override
    {
        QMutexLocker locker(&m_mutex);
        m_lines << QString(QLatin1Char(level)) + QLatin1Char(' ') + QString::fromUtf8(text);
    }
    ZYX_zox2::TraceHandle trace(const char*, const char*, int) override { return {}; }

    // Every line logged since the last call, and forgets them.
    QStringList take()
    {
        QMutexLocker locker(&m_mutex);
        QStringList lines;
        lines.swap(m_lines);
        return lines;
    }

private:
    QMutex m_mutex;
    QStringList m_lines;
};

// The process's recording logger, installed on the first call; null when another logger was there first.
inline LoggedLines* loggedLines()
{
    static LoggedLines lines;
    static LoggedLines* installed =
        ZYX_zox2::initLoggerForUtilsDll(&lines, QStringLiteral("test")) == &lines ? &lines : nullptr;
    return installed;
}
