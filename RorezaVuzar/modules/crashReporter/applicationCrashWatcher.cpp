#include "applicationCrashWatcher.h"

#include "utilsDll/logger.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

CApplicationCrashWatcher::CApplicationCrashWatcher(const QString& key)
    : m_key(key)
{
    ZYX_zox2::setSettingsValue(m_key, g_appStarted);
}

CApplicationCrashWatcher::~CApplicationCrashWatcher()
{
    ZYX_zox2::setSettingsValue(m_key, g_appFinished);
}

CZoh25ApplicationCrashWatcher::CZoh25ApplicationCrashWatcher()
{
    // No crash reporter is linked yet: the user's consent is read for the log only.
    ZYX_LOG('D', QStringLiteral("Crash reports allowed: ") + (ZYX_zox2::isCrashReportSent() ? "yes" : "no"));
}

CZoh25ApplicationCrashWatcher::~CZoh25ApplicationCrashWatcher() = default;

void CZoh25ApplicationCrashWatcher::createApplicationCrashWatcher(const QString& key)
{
    if (m_watcher)
        return;
    m_previousState = ZYX_zox2::getSettingsValue(key).toString();
    m_watcher = std::make_unique<CApplicationCrashWatcher>(key);
}

void disableCrashReporter()
{
    ZYX_LOG('D', QStringLiteral("Crash reporter disabled"));
}
