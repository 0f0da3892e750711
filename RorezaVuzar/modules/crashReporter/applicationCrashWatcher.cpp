/*
 * Brackets a run with a crash flag in the settings: construction swaps the value found there for
 * "started", destruction writes "finished", and a run cut short in between leaves "started"
 * behind. The holder claims a pending report first and creates the watcher later, once the launch
 * mode's key is known, so the previous state it hands back already reflects the claim.
 */
#include "applicationCrashWatcher.h"

#include "crashReporter.h"

#include "utilsDll/crashCounters.h"
#include "utilsDll/crashReportFiles.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QProcess>

namespace {

const QString kSecondFlagSuffix = QStringLiteral("PrintManager");

} // namespace

CCrashWatcher::CCrashWatcher(const QString& key, QString* previousState)
    : m_key(key)
{
    ZYX_zox2::CSettings settings;
    writeFlag(&settings, m_key, g_appStarted, previousState);
    if (ZYX_zox2::isCrashReportSent())
        enableCrashReporter(m_key);
    else
        disableCrashReporter();
}

CCrashWatcher::~CCrashWatcher()
{
    ZYX_zox2::CSettings settings;
    writeFlag(&settings, m_key, g_appFinished, nullptr);
}

void CCrashWatcher::writeFlag(ZYX_zox2::CSettings* settings, const QString& key, const QString& value, QString* previous)
{
    if (!settings)
        return;
    if (previous) {
        *previous = settings->value(key).toString();
        ZYX_LOG('D', QStringLiteral("Crash flag %1: %2 -> %3").arg(key, *previous, value));
    }
    settings->setValue(key, value);
    settings->sync();
}

QString CCrashWatcher::readFlag(ZYX_zox2::CSettings* settings, const QString& key)
{
    if (!settings)
        return QString();
    settings->sync();
    return settings->value(key).toString();
}

CApplicationCrashWatcher::CApplicationCrashWatcher(const QString& key, QString* previousState)
    : CCrashWatcher(key, previousState)
{
    // The base constructor has already filled previousState from the main flag. A second flag of
    // "crashed" overrides it, so "finished" and "crashed" give "crashed"; it is then reset so that
    // the crash is told once.
    if (key != g_standaloneCrashFlag)
        return;
    ZYX_zox2::CSettings settings;
    const QString secondKey = key + kSecondFlagSuffix;
    if (readFlag(&settings, secondKey) != g_appCrashed)
        return;
    writeFlag(&settings, secondKey, g_appFinished, nullptr);
    if (previousState)
        *previousState = g_appCrashed;
}

CZoh25ApplicationCrashWatcher::CZoh25ApplicationCrashWatcher()
{
    // A crashed previous run whose report no crash sender took yet: record it now, so that the flags
    // read below tell of the crash, and offer the report.
    if (!ZYX_zox2::claimPendingCrashReport().isEmpty() && ZYX_zox2::isCrashReportSent())
        QProcess::startDetached(ZYX_zox2::crashSenderPath(), QStringList());
    // No key is known yet: the watcher hands it over later, and enableCrashReporter takes it only
    // while the stored key is empty.
    setCrashReporterEnabled(true, QString());
}

CZoh25ApplicationCrashWatcher::~CZoh25ApplicationCrashWatcher() = default;

void CZoh25ApplicationCrashWatcher::createApplicationCrashWatcher(const QString& key)
{
    // A second watcher for the same key would read this run's own "started" as the previous state.
    if (m_watcher)
        return;
    m_watcher = std::make_unique<CApplicationCrashWatcher>(key, &m_previousState);
}
