#include "downloadManager.h"

#include "networkMapper.h"

#include "utilsDll/logger.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QUuid>

#include <cstdio>

namespace {

qint64 fileSystemFreeSpace(const QString& folder)
{
    const QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

CDowloadManager::FreeSpaceQuery& freeSpaceQuery()
{
    static CDowloadManager::FreeSpaceQuery query = fileSystemFreeSpace;
    return query;
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

bool isHttpStatusOk(const QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
}

} // namespace

CDowloadManager::CDowloadManager(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    qRegisterMetaType<CDowloadManager::DownloadError>();
}

CDowloadManager::~CDowloadManager()
{
    ZYX_ASSERT(m_downloads.isEmpty());
}

void CDowloadManager::setFreeSpaceQuery(const FreeSpaceQuery& query)
{
    freeSpaceQuery() = query ? query : FreeSpaceQuery(fileSystemFreeSpace);
}

qint64 CDowloadManager::freeSpace(const QString& path)
{
    return freeSpaceQuery()(folderOf(path));
}

QString CDowloadManager::download(const QUrl& url, const QString& path, const Verifier& verify)
{
    QMutexLocker locker(&m_lock);
    // Addresses come from settings or from a server's answer: only web addresses are fetched.
    const QString scheme = url.scheme().toLower();
    if (url.isEmpty() || !url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    if (path.isEmpty() || !canCreateFile(path))
        return QString();
    if (freeSpace(path) < minimalFreeSpace)
        return QString();

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const QString id = QUuid::createUuid().toString();
    emit progressChanged(id, 0, 0);

    QNetworkReply* reply = m_network->get(request);
    if (reply->error() != QNetworkReply::NoError) {
        reply->deleteLater();
        return QString();
    }
    auto* mapper = new CNetworkMapper(this);
    connect(reply, &QNetworkReply::errorOccurred, mapper, &CNetworkMapper::onError);
    connect(reply, &QNetworkReply::finished, mapper, &CNetworkMapper::onFinished);
    connect(reply, &QNetworkReply::downloadProgress, mapper, &CNetworkMapper::onDownloadProgress);
    connect(mapper, &CNetworkMapper::error, this, &CDowloadManager::onError);
    connect(mapper, &CNetworkMapper::finished, this, &CDowloadManager::onFinished);
    connect(mapper, &CNetworkMapper::downloadProgress, this, &CDowloadManager::onDownloadProgress);
    mapper->setId(id);

    DowloadInfo info;
    info.reply = reply;
    info.mapper = mapper;
    info.fileName = path;
    info.verifier = verify;
    m_downloads.insert(id, info);
    return id;
}

int CDowloadManager::progress(const QString& id)
{
    QMutexLocker locker(&m_lock);
    const auto it = m_downloads.constFind(id);
    if (it == m_downloads.constEnd())
        return -1;
    if (it->bytesReceived <= 0 || it->bytesTotal <= 0)
        return 0;
    return int(it->bytesReceived * 100 / it->bytesTotal);
}

int CDowloadManager::totalProgress()
{
    QMutexLocker locker(&m_lock);
    return totalPercent();
}

int CDowloadManager::totalPercent() const
{
    qint64 received = 0;
    qint64 total = 0;
    for (const DowloadInfo& info : m_downloads) {
        received += info.bytesReceived;
        total += info.bytesTotal;
    }
    return total >= 1 ? int(received * 100 / total) : 0;
}

bool CDowloadManager::cancel(const QString& id)
{
    QMutexLocker locker(&m_lock);
    const auto it = m_downloads.constFind(id);
    if (it == m_downloads.constEnd())
        return false;
    m_cancelledId = id;
    QNetworkReply* reply = it->reply;
    // The abort reports the cancellation through onError and onFinished, which leave the entry to us.
    reply->abort();
    releaseDownload(id, true);
    emit totalProgressChanged(totalPercent());
    m_cancelledId.clear();
    return true;
}

bool CDowloadManager::cancelAll()
{
    QMutexLocker locker(&m_lock);
    const QStringList ids = m_downloads.keys();
    for (const QString& id : ids) {
        const auto it = m_downloads.constFind(id);
        if (it == m_downloads.constEnd())
            continue;
        m_cancelledId = id;
        QNetworkReply* reply = it->reply;
        reply->abort();
        releaseDownload(id, false);
        m_cancelledId.clear();
    }
    m_downloads.clear();
    emit totalProgressChanged(0);
    return true;
}

int CDowloadManager::count()
{
    QMutexLocker locker(&m_lock);
    return m_downloads.size();
}

bool CDowloadManager::canCreateFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    // The file itself is written last, by renaming a temporary file of the same folder over it.
    QTemporaryFile probe(path + QStringLiteral(".probe-XXXXXX"));
    return probe.open();
}

bool CDowloadManager::saveToFile(const QString& path, QIODevice* reply, const Verifier& verify, bool* rejected)
{
    if (rejected)
        *rejected = false;
    const qint64 size = reply->bytesAvailable();
    const qint64 available = freeSpace(path);
    if (available < 0 || available - size < minimalFreeSpace)
        return false;

    QTemporaryFile file(path + QStringLiteral(".part-XXXXXX"));
    if (!file.open())
        return false;
    const QByteArray data = reply->readAll();
    if (file.write(data) != data.size() || !file.flush()) {
        ZYX_LOG('E', QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    file.close();
    if (verify && !verify(file.fileName())) {
        if (rejected)
            *rejected = true;
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    // rename(2) replaces the target in one step, so readers see the old file or the whole new one.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        ZYX_LOG('E', QStringLiteral("Cannot move the download to %1").arg(path));
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

void CDowloadManager::onDownloadProgress(const QString& id, qint64 received, qint64 total)
{
    const auto it = m_downloads.find(id);
    if (it == m_downloads.end())
        return;
    it->bytesReceived = received;
    it->bytesTotal = total;
    emit progressChanged(id, received, total);
    emit totalProgressChanged(totalPercent());
}

void CDowloadManager::onError(const QString& id, QNetworkReply::NetworkError code)
{
    if (!m_downloads.contains(id)) {
        ZYX_ASSERT(false);
        return;
    }
    if (id != m_cancelledId)
        releaseDownload(id, true);
    emit error(id, code == QNetworkReply::OperationCanceledError ? Cancelled : NetworkError);
    emit totalProgressChanged(totalPercent());
}

void CDowloadManager::onFinished(const QString& id)
{
    const auto it = m_downloads.constFind(id);
    if (it == m_downloads.constEnd())
        return; // reported by onError already
    emit progressChanged(id, it->bytesReceived, it->bytesTotal);
    // A receiver of the signal may have cancelled the download meanwhile.
    const auto current = m_downloads.constFind(id);
    if (current == m_downloads.constEnd())
        return;
    const DowloadInfo info = *current;

    if (info.reply->error() == QNetworkReply::NoError) {
        const QVariant announced = info.reply->header(QNetworkRequest::ContentLengthHeader);
        bool rejected = false;
        // A connection closed early may end a reply without an error: the announced length tells.
        if (!isHttpStatusOk(info.reply)
            || (announced.isValid() && announced.toLongLong() != info.reply->bytesAvailable()))
            emit error(id, NetworkError);
        else if (saveToFile(info.fileName, info.reply, info.verifier, &rejected))
            emit downloaded(id);
        else
            emit error(id, rejected ? DamagedData : FileError);
    }
    if (id != m_cancelledId)
        releaseDownload(id, true);
    emit totalProgressChanged(totalPercent());
}

void CDowloadManager::releaseDownload(const QString& id, bool erase)
{
    const auto it = m_downloads.find(id);
    if (it == m_downloads.end())
        return;
    it->mapper->deleteLater();
    it->reply->deleteLater();
    if (erase)
        m_downloads.erase(it);
}
