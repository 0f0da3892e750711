#include "utilsDll/settings.h"

#include "propertyListFormat.h"
#include "settingsCopy.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"
#include "utilsDll/ownFiles.h"

#include "utilsDll/propertyList.h"
#include "utilsDll/storedNumber.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <cmath>
#include <mutex>

#include <sys/stat.h>

namespace ZYX_zox2 {

namespace {

const QString kTrueText = QStringLiteral("1");
const QString kFalseText = QStringLiteral("0");

bool readFlag(const char* key)
{
    return getSettingsChoice(QLatin1String(key), true);
}

void writeFlag(const char* key, bool on)
{
    setSettingsValue(QLatin1String(key), on ? kTrueText : kFalseText);
}

// A malformed store reads as empty, and the next write replaces it. Its bytes move aside first, so
// that nothing the user had is lost; a move costs nothing whatever the file's size, and without the
// file the store reads as empty, as it did with the malformed one.
void keepMalformedCopy(const QString& fileName)
{
    const QString copyName = fileName + QStringLiteral(".malformed");
    QFile::remove(copyName);
    if (QFile::rename(fileName, copyName))
        logLineOrKeep('E', QStringLiteral("Settings file %1 is malformed; its bytes are kept as %2").arg(fileName, copyName));
}

// Qt shares one parsed copy of a file among the settings objects open on it, and reads the file again
// only when its size or time changes; once the last object closes, a large file falls out of Qt's small
// cache and each new object parses it anew. One object held by the application keeps the parsed copy
// shared; it is made on the application's thread, which makes nearly all settings objects.
void keepParsedCopy(const QString& fileName)
{
    static QPointer<QSettings> keeper;
    QCoreApplication* application = QCoreApplication::instance();
    if (keeper || fileName.isEmpty() || !application || QThread::currentThread() != application->thread())
        return;
    keeper = new QSettings(fileName, CSettings::propertyListFormat(), application);
}

// Whether the entry would go, as one of the largest, from the file with it.
bool largestEntriesGo(const QString& fileName, const QString& key, const QVariant& value)
{
    QSettings::SettingsMap map;
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly))
        readPropertyList(file, map);
    map.insert(key, value);
    return entriesOverTheBound(map, key).contains(key);
}

} // namespace

CSettings::CSettings(QObject* parent)
    : QSettings(refreshedSettingsCopy(), propertyListFormat(), parent)
    , m_dataFile(true)
{
    keepParsedCopy(fileName());
    if (status() == QSettings::FormatError)
        keepMalformedCopy(dataFilePath());
}

CSettings::CSettings(QSettings::Scope, QObject* parent)
    : CSettings(parent)
{
}

CSettings::CSettings(const QString& fileName, QSettings::Format format, QObject* parent)
    : QSettings(fileName, format, parent)
{
}

CSettings::~CSettings()
{
    if (m_changed)
        sync();
}

bool CSettings::setValue(const QString& key, const QVariant& value, QString* refusal)
{
    return setValueWithin(key, value, kMaxSettingsFileBytes, refusal);
}

bool CSettings::setOutsideValue(const QString& key, const QVariant& value, QString* refusal)
{
    return setValueWithin(key, value, kMaxSettingsFileBytes - kOwnSettingsRoomBytes, refusal);
}

bool CSettings::setValueWithin(const QString& key, const QVariant& value, qint64 bound, QString* refusal)
{
    const QString fullKey = group().isEmpty() ? key : group() + QLatin1Char('/') + key;
    qint64 bytes = 0;
    // Only a property list is the store's: another file keeps Qt's own rules.
    const bool store = format() == propertyListFormat();
    QString why = store ? settingsEntryRefusal(fullKey, value, &bytes) : QString();
    if (store && why.isEmpty()) {
        qint64 replaced = 0;
        if (contains(key))
            settingsEntryRefusal(fullKey, QSettings::value(key), &replaced);
        const qint64 fileBytes = QFileInfo(fileName()).size() - replaced + bytes;
        // Over the bound the largest entries go: the value is refused only when it would be one of them,
        // so that the program's own small settings always find room.
        if (fileBytes > kMaxSettingsFileBytes && largestEntriesGo(fileName(), fullKey, value)) {
            why = QStringLiteral("the settings file would take %1 bytes, more than the %2 it may hold, and this "
                                 "would be one of its largest entries")
                      .arg(fileBytes)
                      .arg(kMaxSettingsFileBytes);
        } else if (bound < kMaxSettingsFileBytes && fileBytes > bound) {
            why = QStringLiteral("the settings file would take %1 bytes, more than the %2 its values from outside "
                                 "the program may take: the rest is kept for the program's own settings")
                      .arg(fileBytes)
                      .arg(bound);
        }
    }
    if (!why.isEmpty()) {
        const QString text = QStringLiteral("The setting \"%1\" is not stored: %2").arg(fullKey, why);
        logLineOrKeep('E', text);
        if (refusal)
            *refusal = text;
        return false;
    }
    if (contains(key) && propertyListText(QSettings::value(key)) == propertyListText(value))
        return true;
    QSettings::setValue(key, value);
    m_changed = true;
    return true;
}

void CSettings::remove(const QString& key)
{
    QSettings::remove(key);
    m_changed = true;
}

void CSettings::clear()
{
    QSettings::clear();
    m_changed = true;
}

void CSettings::beginWriteArray(const QString& prefix, int size)
{
    QSettings::beginWriteArray(prefix, size);
    m_changed = true;
}

void CSettings::sync()
{
    save();
}

bool CSettings::save(QString* failure)
{
    if (!m_dataFile) {
        QSettings::sync();
        return status() != QSettings::AccessError;
    }
    const QString why = syncSettingsCopy([this] {
        QSettings::sync();
        return status() != QSettings::AccessError;
    });
    m_changed = false;
    if (failure)
        *failure = why;
    return why.isEmpty();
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

bool choiceOf(const QVariant& stored, bool whenAbsent)
{
    switch (static_cast<QMetaType::Type>(stored.userType())) {
    case QMetaType::UnknownType:
        return whenAbsent;
    case QMetaType::Bool:
        return stored.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return stored.toDouble() == 1;
    case QMetaType::QString: {
        static const QStringList on = {QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("yes")};
        return on.contains(stored.toString().trimmed(), Qt::CaseInsensitive);
    }
    default:
        return false;
    }
}

bool getSettingsChoice(const QString& key, bool whenAbsent)
{
    return choiceOf(getSettingsValue(key), whenAbsent);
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
    // Asked for every log line: the file is read again only when it has changed since the last read.
    static std::mutex mutex;
    static QString readFromPath;
    static FileStamp readFrom;
    static QString level;
    const QString path = CSettings::dataFilePath();
    const FileStamp stamp = FileStamp::of(path);
    const std::lock_guard<std::mutex> lock(mutex);
    if (stamp != readFrom || path != readFromPath) {
        level = getSettingsValue(QLatin1String(g_loggerLevelKey), QStringLiteral("D")).toString();
        readFrom = stamp;
        readFromPath = path;
    }
    return level;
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

int readStoredNumber(const QString& key, int lowest, int highest, int whenAbsent)
{
    const QVariant stored = getSettingsValue(key);
    if (!stored.isValid())
        return whenAbsent;
    bool isNumber = false;
    const double number = stored.toDouble(&isNumber);
    if (!isNumber || std::isnan(number)) {
        ZYX_LOG('W', QStringLiteral("The stored setting \"%1\" (%2) is no number: left out").arg(key, stored.toString()));
        return whenAbsent;
    }
    // As the field takes a typed number: to the nearest whole one, past the range as its nearer end.
    const int held = int(std::round(qBound(double(lowest), number, double(highest))));
    if (held != number) {
        ZYX_LOG('W', QStringLiteral("The stored setting \"%1\" (%2) is held to its field (%3 to %4): %5")
                         .arg(key, stored.toString())
                         .arg(lowest)
                         .arg(highest)
                         .arg(held));
    }
    return held;
}

int readStoredRow(const QString& key, int rows, int whenAbsent)
{
    const QVariant stored = getSettingsValue(key);
    if (!stored.isValid())
        return whenAbsent;
    bool isNumber = false;
    const double row = stored.toDouble(&isNumber);
    if (isNumber && row == std::floor(row) && row >= 0 && row < rows)
        return int(row);
    ZYX_LOG('W', QStringLiteral("The stored setting \"%1\" (%2) is no row of its list of %3: left out")
                     .arg(key, stored.toString())
                     .arg(rows));
    return whenAbsent;
}

int readStoredNumber(const QString& key, const NumberField& field)
{
    return readStoredNumber(key, field.lowest, field.highest, field.whenAbsent);
}

} // namespace ZYX_zox2

extern "C" bool zyxSettingsChoiceIsOn(const char* key)
{
    return ZYX_zox2::getSettingsChoice(QString::fromUtf8(key), false);
}
