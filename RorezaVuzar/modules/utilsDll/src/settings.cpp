#include "utilsDll/settings.h"

#include "propertyListFormat.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"

#include <QFile>

namespace ZYX_zox2 {

namespace {

const QString kTrueText = QStringLiteral("1");
const QString kFalseText = QStringLiteral("0");

bool readFlag(const char* key)
{
    return getSettingsValue(QLatin1String(key), kTrueText).toString() != kFalseText;
}

void writeFlag(const char* key, bool on)
{
    setSettingsValue(QLatin1String(key), on ? kTrueText : kFalseText);
}

// A malformed store reads as empty, and the next write replaces it. Keep the unreadable bytes beside
// it first, so that nothing the user had is lost without a copy.
void keepMalformedCopy(const QString& fileName)
{
    const QString copyName = fileName + QStringLiteral(".malformed");
    QFile original(fileName);
    if (!original.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = original.readAll();
    QFile previous(copyName);
    if (previous.open(QIODevice::ReadOnly) && previous.readAll() == bytes)
        return;
    previous.close();
    QFile::remove(copyName);
    if (QFile::copy(fileName, copyName))
        ZYX_LOG('E', QStringLiteral("Settings file %1 is malformed; kept a copy as %2").arg(fileName, copyName));
}

} // namespace

CSettings::CSettings(QObject* parent)
    : QSettings(dataFilePath(), propertyListFormat(), parent)
{
    if (status() == QSettings::FormatError)
        keepMalformedCopy(fileName());
}

CSettings::CSettings(QSettings::Scope, QObject* parent)
    : CSettings(parent)
{
}

CSettings::CSettings(const QString& fileName, QSettings::Format format, QObject* parent)
    : QSettings(fileName, format, parent)
{
}

QString CSettings::getStringFromPreferencesFile(const QString& key, const QString& defaultValue)
{
    const QString text = QSettings(getPreferencesFilePath(), QSettings::IniFormat).value(key, defaultValue).toString();
    return text.isEmpty() ? defaultValue : text;
}

QString CSettings::dataFilePath()
{
    return getZyxDataDir() + QStringLiteral("Data.plist");
}

QSettings::Format CSettings::propertyListFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("plist"), readPropertyList,
                                                                      writePropertyList, Qt::CaseSensitive);
    return format;
}

QString getPreferencesFilePath()
{
    return QString();
}

QVariant getSettingsValue(const QString& key, const QVariant& defaultValue)
{
    return CSettings().value(key, defaultValue);
}

void setSettingsValue(const QString& key, const QVariant& value)
{
    CSettings().setValue(key, value);
}

bool isFirstLaunch()
{
    return getSettingsValue(QLatin1String(g_appFirstLaunchFlag)).isNull();
}

void setNotFirstLaunch()
{
    setSettingsValue(QLatin1String(g_appFirstLaunchFlag), 1);
}

QString getLastLaunchMode()
{
    return getSettingsValue(QLatin1String(g_applastLaunchMode)).toString();
}

void setLastLaunchMode(const QString& mode)
{
    setSettingsValue(QLatin1String(g_applastLaunchMode), mode);
}

QString getLogLevel()
{
    return getSettingsValue(QLatin1String(g_loggerLevelKey), QStringLiteral("D")).toString();
}

void setLogLevel(const QString& level)
{
    setSettingsValue(QLatin1String(g_loggerLevelKey), level);
}

bool isLoggerEnabled()
{
    return readFlag(g_loggerEnabledKey);
}

void setLoggerEnabled(bool enabled)
{
    writeFlag(g_loggerEnabledKey, enabled);
}

bool isStatisticSent()
{
    return readFlag(g_sendStatisticKey);
}

void setStatisticSent(bool sent)
{
    writeFlag(g_sendStatisticKey, sent);
}

bool isCrashReportSent()
{
    return readFlag(g_sendCrashReportKey);
}

void setCrashReportSent(bool sent)
{
    writeFlag(g_sendCrashReportKey, sent);
}

} // namespace ZYX_zox2
