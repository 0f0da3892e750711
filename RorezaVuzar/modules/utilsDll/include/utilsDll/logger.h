#pragma once
// Logger client: loads the logger library, installs its logger object and offers the scoped trace,
// the log line and the three assertion forms. While no logger is installed every call site does
// nothing beyond one pointer test.

#include <ZyxLogger/ILoggerInterface.h>

#include <QString>
#include <QtGlobal>

namespace ZYX_zox2 {

// Null until a logger is installed; set at most once, never reset.
extern ILoggerInterface* g_logger;

// Installs a logger and returns the installed one (possibly null). With a logger already installed
// nothing changes; a given logger is installed as it is; otherwise, when the setting "loggerEnabled"
// allows it, the library shipped beside this shared library is loaded (a copy in the data folder that
// differs from it is set aside) and initialised with logFolderPath(), name and the level letter of
// "loggerLevel".
ILoggerInterface* initLogger(ILoggerInterface* logger, const QString& name);
// The shared library's entry for the same; the application calls it with the result of initLogger.
ILoggerInterface* initLoggerForUtilsDll(ILoggerInterface* logger, const QString& name);

// Where log files go; nothing here creates the folder.
QString logFolderPath();

// With a logger installed: its trace guard for one scope; otherwise an empty handle.
TraceHandle logTrace(const char* signature, const char* file, int line);

// One line at the given level letter ('D', 'I', 'E', ...), when a logger is installed.
void logLine(char level, const QString& text);
// As logLine; while no logger is installed yet the line is kept (a few at most) and written once one
// is, so that what a start did before its log existed still has its reason in the log.
void logLineOrKeep(char level, const QString& text);
// The assertion line "<form> in <file> <line>" at level 'E'.
void logAssertion(const char* form, const char* file, int line);

} // namespace ZYX_zox2

#define ZYX_LOG_CONCAT_INNER(a, b) a##b
#define ZYX_LOG_CONCAT(a, b) ZYX_LOG_CONCAT_INNER(a, b)

// Opens a scoped trace of the enclosing function; its end is logged when the scope ends.
#define ZYX_TRACE()                                                                                                \
    const ::ZYX_zox2::TraceHandle ZYX_LOG_CONCAT(zyxTrace_, __LINE__) =                                           \
        ::ZYX_zox2::logTrace(Q_FUNC_INFO, __FILE__, __LINE__)

// Logs one line; the text is only built when a logger is installed.
#define ZYX_LOG(level, text)                                                                                       \
    do {                                                                                                           \
        if (::ZYX_zox2::g_logger)                                                                                  \
            ::ZYX_zox2::logLine((level), (text));                                                                  \
    } while (false)

// Assertions are logged at level 'E' and execution goes on.
#define ZYX_ASSERT(condition)                                                                                      \
    do {                                                                                                           \
        if (!(condition))                                                                                          \
            ::ZYX_zox2::logAssertion("ASSERT", __FILE__, __LINE__);                                               \
    } while (false)

#define ZYX_ASSERT_X(condition)                                                                                    \
    do {                                                                                                           \
        if (!(condition))                                                                                          \
            ::ZYX_zox2::logAssertion("ASSERT_X", __FILE__, __LINE__);                                             \
    } while (false)

// For functions that assert on their result: logs and returns the given (empty) value.
#define ZYX_ASSERT_X_RETURN_VALUE(condition, value)                                                                \
    do {                                                                                                           \
        if (!(condition)) {                                                                                        \
            ::ZYX_zox2::logAssertion("ASSERT_X_RETURN_VALUE", __FILE__, __LINE__);                                \
            return value;                                                                                          \
        }                                                                                                          \
    } while (false)
