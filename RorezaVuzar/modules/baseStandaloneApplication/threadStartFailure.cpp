#include "threadStartFailure.h"

#include <QtGlobal>

#include <atomic>

namespace {

ResultFilePaths g_threadStartFiles;
CZoh25ApplicationCrashWatcher* g_crashWatcher = nullptr;
std::atomic<bool> g_watching{false};
QtMessageHandler g_handlerBeforeThreadWatch = nullptr;

// Qt's own words for a thread whose start failed ("... Thread creation error (Resource temporarily
// unavailable)", a critical message), whichever QThread or thread pool it was, Qt's own included.
bool isThreadStartFailure(QtMsgType type, const QString& text)
{
    return (type == QtCriticalMsg || type == QtWarningMsg) && text.startsWith(QLatin1String("QThread::start: Thread creation error"));
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_handlerBeforeThreadWatch)
        g_handlerBeforeThreadWatch(type, context, text);
    if (g_watching.load() && isThreadStartFailure(type, text))
        endOutOfMemoryAtOnce(QStringLiteral("a thread could not be started: ") + text, g_threadStartFiles, g_crashWatcher);
}

} // namespace

CThreadStartFailureEnd::CThreadStartFailureEnd(const ResultFilePaths& requested,
                                               CZoh25ApplicationCrashWatcher* crashWatcher)
{
    g_threadStartFiles = requested;
    g_crashWatcher = crashWatcher;
    g_handlerBeforeThreadWatch = qInstallMessageHandler(&onMessage);
    g_watching = true;
}

CThreadStartFailureEnd::~CThreadStartFailureEnd()
{
    g_watching = false;
    qInstallMessageHandler(g_handlerBeforeThreadWatch);
}
