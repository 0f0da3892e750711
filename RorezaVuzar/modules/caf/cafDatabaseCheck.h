#pragma once
// The daily check for a newer calibration-module database and its download. At most once a day the
// check-for-updates service is asked (operation FindUpdate, product "CAFList100") whether a newer
// database than the installed one exists; when one does, it is downloaded into the temporary
// database file. The download is only kept when it is a readable database of a newer, well-formed
// version, so a damaged or older file never waits to replace the installed one.

#include "soapHttpTransport.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class CDowloadManager;

// Settings of the check.
extern const char* const g_cafLastCheckTimeKey;     // "CafListLastCheckUpdateTime": ISO local time
extern const char* const g_cafReplaceRequestKey;    // "CafRequestToReplaceDb": "true" while a download waits

// 1 when version a is newer than b, -1 when older, 0 otherwise (also for texts with a different
// number of parts or a part that is no number): "10.0.0.10" is newer than "10.0.0.9".
int compareVersions(const QString& a, const QString& b);
// Four groups of decimal digits separated by dots.
bool isWellFormedDatabaseVersion(const QString& version);
// The "Version" value of the database at path; empty when it cannot be read.
QString databaseFileVersion(const QString& path);
// True when the database at path reads as a whole and its version is well formed and newer than
// installedVersion (any well-formed version when that is not).
bool isNewerDatabaseFile(const QString& path, const QString& installedVersion);

// Puts the downloaded database in place of the installed one in one step and clears the replacement
// request. A temporary file that is damaged or older than the installed database is removed instead
// (the request is cleared too); false then, and when no temporary file exists or it cannot be moved.
bool replaceDatabaseFile(const QString& temporaryPath, const QString& databasePath);

class CCafDatabaseCheck : public QObject
{
    Q_OBJECT
public:
    explicit CCafDatabaseCheck(QObject* parent = nullptr);
    ~CCafDatabaseCheck() override;

    // Asks the service when a day has passed since the last check (or none is recorded); the time is
    // stored before the request goes, so a failing check is not repeated the same day. False when
    // no check was due.
    bool checkIfDue(const QString& installedVersion, const QDateTime& now = QDateTime::currentDateTime());
    // The running database download; empty when there is none.
    QString downloadId() const { return m_downloadId; }
    CSoapHttpTransport& transport() { return m_transport; }
    CDowloadManager* downloadManager() const { return m_downloadManager; }

signals:
    void newVersionDetected(const QString& installedVersion, const QString& newVersion);
    // The newer database of the download id is complete in the temporary database file.
    void databaseDownloaded(const QString& id);

private slots:
    void onResponse();
    void onDownloaded(const QString& id);

private:
    CSoapHttpTransport m_transport;
    CDowloadManager* m_downloadManager;
    QString m_installedVersion;
    QString m_downloadId;
};
