/*
 * Keeps one crash count per launch mode in the settings and starts the separate crash sender
 * program. The count is written to disk before the process ends itself, as nothing would save it
 * afterwards.
 */
#include "utilsDll/crashCounters.h"

#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace ZYX_zox2 {

namespace {

QString counterKey(const QString& mode)
{
    return QLatin1String(g_crashCounter) + mode;
}

// A missing key counts as 0, so the first crash stores 1.
void addCrash(CSettings& settings, const QString& mode)
{
    const QString key = counterKey(mode);
    settings.setValue(key, settings.value(key, 0).toInt() + 1);
}

} // namespace

void incrementCrashCounter()
{
    CSettings settings;
    addCrash(settings, getLastLaunchMode());
}

int crashCounterForPlugin(const QString& mode)
{
    return getSettingsValue(counterKey(mode), 0).toInt();
}

void crashCounterReset(const QString& mode)
{
    CSettings settings;
    settings.setValue(counterKey(mode), 0);
    settings.remove(counterKey(mode));
}

QString crashSenderPath()
{
    // The executable itself, also before any QCoreApplication exists.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(executable).absolutePath() + QStringLiteral("/CrashSender");
}

void recordCrash(const QString& crashFlagKey, const QString& mode)
{
    if (!crashFlagKey.isEmpty()) {
        CSettings settings;
        settings.setValue(crashFlagKey, g_appCrashed);
        // Flushed at once, since a caller may kill the process right after recordCrash().
        settings.sync();
    }
    CSettings settings;
    addCrash(settings, mode);
    settings.sync();
}

// SIGKILL runs no destructors or exit handlers, so the recording has to be finished first. The
// sender is started detached and outlives this process.
void startCrashSenderAndTerminate(const QString& crashFlagKey)
{
    recordCrash(crashFlagKey, getLastLaunchMode());
    QProcess::startDetached(crashSenderPath(), QStringList());
    ::kill(::getpid(), SIGKILL);
    ::_exit(1);
}

// Unlike the detached start above, execute() blocks until the sender has ended.
void startCrashSender()
{
    QProcess::execute(crashSenderPath(), QStringList());
}

} // namespace ZYX_zox2
