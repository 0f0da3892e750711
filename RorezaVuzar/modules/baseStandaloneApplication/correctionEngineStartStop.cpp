/*
 * Starts the correction engine with memory pools sized from the settings, stops it again, and
 * routes the framework's log lines to the application's log. One unguarded flag pairs start with
 * stop: a second start, or a stop without a start, returns at once. The log level setting supplies
 * both the framework's minimum level and the letter each forwarded line carries.
 */
#include "correctionEngineStartStop.h"

#include "baseApplication.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"

#include <ZyxCorrectionEngine/Engine.h>

#include <QCoreApplication>
#include <QDebug>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

bool g_engineInitialized = false;
std::shared_ptr<CELogger> g_engineLogger;

// The framework's callback lines are dropped: they reach the application through CELogger.
void discardEngineLogLine(const char*, Zyx::LogLevel, const char*) {}

QString poolLogLine(const char* lead, quint64 titlePool, quint64 algoPool)
{
    return QStringLiteral("%1 LibCorrectionClientInitialize(2U,%2 << 20,%3 << 20, stdGrainDataPath, false);")
        .arg(QString::fromLatin1(lead))
        .arg(titlePool)
        .arg(algoPool);
}

// Upper-cases the first letter, so "warning" gives 'W'. An empty setting gives '\0', which
// logLevelFromLetter maps to all levels.
char logLevelLetter()
{
    const QString level = ZYX_zox2::getLogLevel();
    return level.isEmpty() ? '\0' : level.at(0).toUpper().toLatin1();
}

} // namespace

void CBaseApplication::initializeEngine()
{
    if (g_engineInitialized)
        return;
    // Set first: a failed start still counts, and the stop finalises.
    g_engineInitialized = true;

    // Both sizes are megabytes and become bytes through << 20: the default 2048 gives 2147483648,
    // one more than a signed 32-bit integer holds, hence quint64. Text that is no number converts
    // to 0.
    const quint64 titlePool = ZYX_zox2::getSettingsValue("ZyxTitlePoolMaxRAM64", 2048).toULongLong();
    const quint64 algoPool = ZYX_zox2::getSettingsValue("ZyxAlgoPoolMaxRAM64", 2048).toULongLong();
    ZYX_LOG('D', poolLogLine("Enter", titlePool, algoPool));

    Zyx::Engine::Configuration configuration;
    configuration.apiVersion = 0;
    configuration.maximumThreads = 10;
    configuration.useGPU = false;
    configuration.titlePoolMaxBytes = titlePool << 20;
    configuration.titlePoolMinBytes = 0;
    configuration.algoPoolMaxBytes = algoPool << 20;
    configuration.algoPoolPolicy = 0;
    configuration.algoPoolMinBytes = 0;
    configuration.reserved1 = 0;
    configuration.reserved2 = 0;
    configuration.cacheLevel = -1;
    configuration.multithreaded = true;
    configuration.verbose = false;
    configuration.profiling = false;

    Zyx::SetLoggingToUseCallback(discardEngineLogLine);
    if (!Zyx::Engine::Initialize(configuration)) {
        ZYX_zox2::CMessageBox::warning(nullptr, QCoreApplication::translate("CBaseApplication", "Warning"),
                                       QStringLiteral("Initializing CE"), QMessageBox::Ok);
    }
    Zyx::Engine::RegisterCorrection(new Zyx::DistortionCorrection);
    Zyx::Engine::RegisterCorrection(new Zyx::Keystoning);
    ZYX_LOG('D', poolLogLine("Exit", titlePool, algoPool));
}

void CBaseApplication::releaseEngine()
{
    if (!g_engineInitialized)
        return;
    Zyx::Engine::Finalize();
    // Cleared so that a later initializeEngine starts the engine again, with the sizes the
    // settings then hold.
    g_engineInitialized = false;
}

// Expects an upper-case letter: 'd' would fall through to the default and let every level pass.
Zyx::LogLevel logLevelFromLetter(char letter)
{
    switch (letter) {
    case 'D': return Zyx::kLogLevelDebug;
    case 'I': return Zyx::kLogLevelInfo;
    case 'W': return Zyx::kLogLevelWarning;
    case 'E':
    case 'F': return Zyx::kLogLevelError;
    default: return Zyx::kLogLevelAll;
    }
}

Zyx::LogLevel CELogger::minimumLevel()
{
    return logLevelFromLetter(logLevelLetter());
}

void CELogger::log(const char* category, Zyx::LogLevel, const char* format, va_list arguments)
{
    char* message = nullptr;
    // vasprintf leaves the pointer undefined when it fails, so it is reset: the text is then empty
    // and the free below does nothing.
    if (vasprintf(&message, format ? format : "", arguments) < 0)
        message = nullptr;
    const char level = logLevelLetter();
    const QString text = category ? QStringLiteral("\n\tCELog %1 %2").arg(QString::fromUtf8(category),
                                                                           QString::fromUtf8(message ? message : ""))
                                  : QStringLiteral("\n\tCELog ");
    ZYX_LOG(level, text);
    qDebug() << QString(QChar::fromLatin1(level)) << "\n\tCELog" << (category ? category : "")
             << (message ? message : "");
    std::free(message);
}

void installEngineLogger()
{
    if (!ZYX_zox2::isLoggerEnabled())
        return;
    if (!g_engineLogger)
        g_engineLogger = std::make_shared<CELogger>();
    Zyx::SetDefaultLoggerMinimumLevel(g_engineLogger->minimumLevel());
    // The framework gets a bare pointer, so g_engineLogger must keep the object alive while lines
    // can still arrive. A repeated call reuses that object and only refreshes the minimum level.
    Zyx::SetCurrentLogger(g_engineLogger.get());
}
