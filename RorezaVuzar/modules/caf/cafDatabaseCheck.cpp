#include "cafDatabaseCheck.h"

#include "cafModulesFolder.h"
#include "checkForUpdatesService.h"
#include "downloadManager.h"

#include "utilsDll/logger.h"
#include "utilsDll/ownFiles.h"
#include "utilsDll/settings.h"

#include <ZyxFramework/CalibrationDatabase.h>

#include <QFile>
#include <QRegExp>
#include <QUrl>

#include <cstdio>

const char* const g_cafLastCheckTimeKey = "CafListLastCheckUpdateTime";
const char* const g_cafReplaceRequestKey = "CafRequestToReplaceDb";

int compareVersions(const QString& a, const QString& b)
{
    const QStringList first = a.split(QLatin1Char('.'));
    const QStringList second = b.split(QLatin1Char('.'));
    if (first.size() != second.size())
        return 0;
    for (int i = 0; i < first.size(); ++i) {
        bool firstOk = false;
        bool secondOk = false;
        const uint x = first[i].toUInt(&firstOk, 10);
        const uint y = second[i].toUInt(&secondOk, 10);
        if (!firstOk || !secondOk)
            return 0;
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

bool isWellFormedDatabaseVersion(const QString& version)
{
    return QRegExp(QStringLiteral("^\\d{1,}\\.\\d{1,}\\.\\d{1,}\\.\\d{1,}$"), Qt::CaseSensitive, QRegExp::RegExp)
        .exactMatch(version);
}

QString databaseFileVersion(const QString& path)
{
    Zyx::CAFList list{std::string()};
    list.LoadDB(QFile::encodeName(path).toStdString());
    const QString version = QString::fromStdString(list.GetVersion());
    list.UnloadDB();
    return version;
}

bool isNewerDatabaseFile(const QString& path, const QString& installedVersion)
{
    const QString version = databaseFileVersion(path);
    if (!isWellFormedDatabaseVersion(version))
        return false;
    // The module texts must read too, or the new database would leave the dialog without them.
    Zyx::CalibrationModuleDatabase texts;
    if (!texts.Load(QFile::encodeName(path).toStdString()))
        return false;
    return !isWellFormedDatabaseVersion(installedVersion) || compareVersions(version, installedVersion) == 1;
}

bool replaceDatabaseFile(const QString& temporaryPath, const QString& databasePath)
{
    // Their permissions are changed, through a link too: only files are taken.
    if (!ZYX_zox2::setAsideUnlessRegularFile(temporaryPath) || !ZYX_zox2::setAsideUnlessRegularFile(databasePath))
        return false;
    // The request outlives the start that stored it, the file need not: one removed meanwhile leaves the
    // installed database in place.
    if (!QFile::exists(temporaryPath)) {
        ZYX_LOG('W', QStringLiteral("No downloaded module database to put in place: ") + temporaryPath);
        return false;
    }
    if (!QFile::setPermissions(temporaryPath, QFile::ReadOwner | QFile::WriteOwner)) {
        ZYX_ASSERT_X(false);
        return false;
    }
    const QString installed = databaseFileVersion(databasePath);
    if (!isNewerDatabaseFile(temporaryPath, installed)) {
        // Trying again would fail again on every start: the file goes, a later check fetches anew.
        ZYX_LOG('E', QStringLiteral("Downloaded module database refused (version %1, installed %2)")
                         .arg(databaseFileVersion(temporaryPath), installed));
        QFile::remove(temporaryPath);
        ZYX_zox2::CSettings().remove(QLatin1String(g_cafReplaceRequestKey));
        return false;
    }
    // Built-in databases are read-only; the owner may still read the old one if the move fails.
    if (QFile::exists(databasePath)
        && !QFile::setPermissions(databasePath, QFile::permissions(databasePath) | QFile::ReadOwner | QFile::WriteOwner)) {
        ZYX_ASSERT_X(false);
        return false;
    }
    // rename(2) replaces the installed database in one step: there is always a whole database.
    const bool moved =
        std::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(databasePath).constData()) == 0;
    ZYX_ASSERT_X(moved);
    ZYX_zox2::CSettings().remove(QLatin1String(g_cafReplaceRequestKey));
    return moved;
}

CCafDatabaseCheck::CCafDatabaseCheck(QObject* parent)
    : QObject(parent)
    , m_downloadManager(new CDowloadManager)
{
    connect(&m_transport, &CSoapHttpTransport::responseReady, this, &CCafDatabaseCheck::onResponse);
    connect(m_downloadManager, &CDowloadManager::downloaded, this, &CCafDatabaseCheck::onDownloaded);
}

CCafDatabaseCheck::~CCafDatabaseCheck()
{
    // The check may end inside a signal of the download manager: it goes once that has returned.
    m_downloadManager->disconnect(this);
    m_downloadManager->cancelAll();
    m_downloadManager->deleteLater();
}

bool CCafDatabaseCheck::checkIfDue(const QString& installedVersion, const QDateTime& now)
{
    const QString stored = ZYX_zox2::getSettingsValue(QLatin1String(g_cafLastCheckTimeKey)).toString();
    const QDateTime next = QDateTime::fromString(stored, Qt::ISODate).addDays(1);
    if (next.isValid() && now < next)
        return false;
    ZYX_zox2::setSettingsValue(QLatin1String(g_cafLastCheckTimeKey), now.toString(Qt::ISODate));
    m_installedVersion = installedVersion;
    CheckForUpdatesService::submit(
        m_transport, CheckForUpdatesService::findUpdate(cafDatabaseProductName(), QStringLiteral("Mac"), installedVersion));
    return true;
}

void CCafDatabaseCheck::onResponse()
{
    if (m_transport.wasCancelled())
        return;
    const CSoapResponse& response = m_transport.getResponse();
    // Faults, transport errors and "no update" all end here.
    if (response.isFault() || response.valueText(QStringLiteral("FindUpdateResult")) != QLatin1String("NoError"))
        return;
    const QString newVersion = response.valueText(QStringLiteral("newVersion"));
    if (newVersion.isEmpty() || compareVersions(newVersion, m_installedVersion) != 1)
        return;
    emit newVersionDetected(m_installedVersion, newVersion);
    const QString url = response.valueText(QStringLiteral("downloadURL"));
    if (url.isEmpty())
        return;
    const QString installed = m_installedVersion;
    // No more than a module database may hold: a larger one would be refused once here.
    m_downloadId = m_downloadManager->download(QUrl(url), cafTemporaryDatabaseFilePath(),
                                               [installed](const QString& file) {
                                                   return isNewerDatabaseFile(file, installed);
                                               },
                                               Zyx::CAFList::kMaxFileBytes);
}

void CCafDatabaseCheck::onDownloaded(const QString& id)
{
    if (id != m_downloadId)
        return;
    m_downloadId.clear();
    emit databaseDownloaded(id);
}
