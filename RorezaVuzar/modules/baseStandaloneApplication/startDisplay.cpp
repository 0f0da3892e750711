#include "startDisplay.h"

#include "utilsDll/logger.h"

#include <QtGlobal>

#include <atomic>
#include <cstdio>

#include <unistd.h>

namespace {

// The requested files for the handler below, which may run on any thread Qt's start uses.
ResultFilePaths g_platformStartFiles;
std::atomic<bool> g_guarding{false};
QtMessageHandler g_handlerBeforePlatformWatch = nullptr;

// Qt's fatal message when not one of the platforms could be started ("... no Qt platform plugin could be
// initialized", "could not load the Qt platform plugin ...").
bool isPlatformStartFailure(const QString& text)
{
    return text.contains(QLatin1String("Qt platform plugin"), Qt::CaseInsensitive);
}

void onMessageWhileBuilding(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_handlerBeforePlatformWatch)
        g_handlerBeforePlatformWatch(type, context, text);
    if (type != QtFatalMsg || !g_guarding.load() || !isPlatformStartFailure(text))
        return;
    // Right here, before Qt aborts: nothing of the half-built application object may run any more.
    const int status = endStartWithoutDisplay(
        QStringLiteral("the window system could not be started (its display has gone or cannot be reached)"),
        g_platformStartFiles);
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace

int endStartWithoutDisplay(const QString& reason, const ResultFilePaths& requested)
{
    return endStartAtOnce(QStringLiteral("cannot start without a display: ") + reason, requested);
}

CDisplayLossGuard::CDisplayLossGuard(const ResultFilePaths& requested)
{
    g_platformStartFiles = requested;
    g_guarding = true;
    g_handlerBeforePlatformWatch = qInstallMessageHandler(&onMessageWhileBuilding);
}

CDisplayLossGuard::~CDisplayLossGuard()
{
    g_guarding = false;
    qInstallMessageHandler(g_handlerBeforePlatformWatch);
}
