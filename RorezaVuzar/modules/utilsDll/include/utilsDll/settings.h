#pragma once
// The settings store: one XML property list, Data.plist in the product's data folder.
// Never kept open: every reader or writer builds a CSettings on the stack and drops it, so a value
// written by one call is in the file when that call returns. Qt reads and writes a copy of the file
// of this process's own (see settingsCopy.h); a CSettings that changed something saves it to the file
// when it is synced or dropped.

#include <QSettings>
#include <QString>
#include <QVariant>

#include <functional>

namespace ZYX_zox2 {

// Keys owned by the shared library.
static const char* const g_appFirstLaunchFlag = "app_launched";
static const char* const g_applastLaunchMode = "app_launchMode";
static const char* const g_crashCounter = "crashCounter_";
static const char* const g_loggerEnabledKey = "loggerEnabled";
static const char* const g_loggerLevelKey = "loggerLevel";
static const char* const g_sendStatisticKey = "ZyxSendStat";
static const char* const g_sendCrashReportKey = "ZyxSentCrashReport";

class CSettings : public QSettings
{
public:
    // Data.plist in the data folder, in the property-list format.
    explicit CSettings(QObject* parent = nullptr);
    // The same file; the scope is ignored.
    explicit CSettings(QSettings::Scope scope, QObject* parent = nullptr);
    // Any file and format, unchanged.
    CSettings(const QString& fileName, QSettings::Format format, QObject* parent = nullptr);
    ~CSettings() override;

    // Stores the value only when the file would hold something else, so that the file is written
    // once per change and not by every object that sets what is already there. A value the store would
    // not read back as given (one of a type with no stored form, or one too large for the file) is not
    // stored: false, the log and refusal say why, and the file keeps what it had.
    bool setValue(const QString& key, const QVariant& value, QString* refusal = nullptr);
    // The same for a value from outside the program (a script's): refused as well once the file would
    // leave less than the room kept for the program's own entries, so that a value told stored is never
    // dropped later to make room for them.
    bool setOutsideValue(const QString& key, const QVariant& value, QString* refusal = nullptr);
    // The changes of Data.plist go through the copy: these mark that there is something to save.
    void remove(const QString& key);
    void clear();
    void beginWriteArray(const QString& prefix, int size = -1);
    void sync();
    // Writes the changes now: false when they could not be written whole (a full disk, a file-size
    // limit, a folder that may not be written), and *failure (when given) says why. The file then
    // stays as it was, and reads see what it holds.
    bool save(QString* failure = nullptr);

    // Reads the key from the preferences file (INI format); the default when the text is empty.
    static QString getStringFromPreferencesFile(const QString& key, const QString& defaultValue);

    // Full path of Data.plist.
    static QString dataFilePath();
    // The property-list format, registered with QSettings on first use.
    static QSettings::Format propertyListFormat();

private:
    bool setValueWithin(const QString& key, const QVariant& value, qint64 bound, QString* refusal);

    bool m_dataFile = false;
    bool m_changed = false;
};

// The program's own writes of Data.plist that cannot be completed are logged; where a person is there
// they are told as well, through this listener: once per run of failures (the next is told only after a
// write has been completed again), with the logged reason. A failure before the listener is set is told
// to it as it is set. It is called on the thread that wrote, outside the store's lock; an empty one
// tells nobody.
void setSettingsWriteFailureListener(const std::function<void(const QString& failure)>& listener);

// Empty on this platform: getStringFromPreferencesFile then always yields its default.
QString getPreferencesFilePath();

QVariant getSettingsValue(const QString& key, const QVariant& defaultValue = QVariant());
void setSettingsValue(const QString& key, const QVariant& value);

bool isFirstLaunch();
void setNotFirstLaunch();

QString getLastLaunchMode();
void setLastLaunchMode(const QString& mode);

QString getLogLevel();
void setLogLevel(const QString& level);

// A stored choice (on or off) read by its meaning: a property-list boolean, the numbers 1 and 0, or the
// texts "1", "true", "yes" and "0", "false", "no" in any case. A missing value gives whenAbsent; any other
// value reads as off, so that nothing the reader does not understand turns something on.
bool choiceOf(const QVariant& stored, bool whenAbsent);
bool getSettingsChoice(const QString& key, bool whenAbsent);

// Flags are stored as "1" and "0" and read as choices; a missing key reads as true.
bool isLoggerEnabled();
void setLoggerEnabled(bool enabled);
bool isStatisticSent();
void setStatisticSent(bool sent);
bool isCrashReportSent();
void setCrashReportSent(bool sent);

} // namespace ZYX_zox2

// For modules without Qt (the image editor's plug-ins, which load this library by path): true when the
// key of Data.plist holds a choice that is on, read as every other choice is read (off when absent).
extern "C" Q_DECL_EXPORT bool zyxSettingsChoiceIsOn(const char* key);
