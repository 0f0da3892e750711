/*
 * Downloads web files into a temporary file beside the target and renames it into place once it is
 * complete and, where a verifier was given, accepted. A download passes from a host lookup to a
 * network reply whose data takeData writes as it comes, and ends through onFinished, onError,
 * refuse or a cancellation. The stages share the m_downloads map and find their entry by id; a
 * missing entry means that the download has already ended. Every accepted download must be ended
 * before the manager is destroyed.
 */
#include "downloadManager.h"

#include "HandBack.h"
#include "answerBound.h"
#include "hostLookups.h"
#include "networkMapper.h"

#include "utilsDll/logger.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QUuid>
#include <QThreadPool>

#include <cstdio>

namespace {

qint64 fileSystemFreeSpace(const QString& folder)
{
    const QStorageInfo storage(folder);
    // -1 stands for unknown space; the callers compare it with a minimum, so unknown counts as too
    // little.
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

// One query for the whole process, shared by all managers; the local static is set up on first
// use.
CDowloadManager::FreeSpaceQuery& freeSpaceQuery()
{
    static CDowloadManager::FreeSpaceQuery query = fileSystemFreeSpace;
    return query;
}

QString folderOf(const QString& path)
{
    // The target need not exist yet, so the space is asked of its folder: "/data/maps/a.db" gives
    // "/data/maps".
    return QFileInfo(path).absolutePath();
}

bool isHttpStatusOk(const QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply without an HTTP status passes; otherwise 200 to 299 do, so 204 is accepted and 304
    // or 404 is not.
    return !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
}

} // namespace

CDowloadManager::CDowloadManager(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_checks(new QThreadPool(this))
{
    // With a single thread the checks handed to this pool run one after another.
    m_checks->setMaxThreadCount(1);
    qRegisterMetaType<CDowloadManager::DownloadError>();
}

CDowloadManager::~CDowloadManager()
{
    // Callers have to finish or cancel their downloads first.
    ZYX_ASSERT(m_downloads.isEmpty());
}

void CDowloadManager::setFreeSpaceQuery(const FreeSpaceQuery& query)
{
    // An empty query brings the file system's own one back, so the stored function can be called
    // without a test.
    freeSpaceQuery() = query ? query : FreeSpaceQuery(fileSystemFreeSpace);
}

qint64 CDowloadManager::freeSpace(const QString& path)
{
    return freeSpaceQuery()(folderOf(path));
}

// Checks the address, the target and the free space before anything is recorded. An empty string
// means refusal, and no signal is emitted for it; once an id is returned, failures come through
// the error signal.
QString CDowloadManager::download(const QUrl& url, const QString& path, const Verifier& verify, qint64 maxBytes)
{
    const std::lock_guard<std::mutex> locker(m_lock);
    // Addresses come from settings or from a server's answer: only web addresses are fetched.
    const QString scheme = url.scheme().toLower();
    if (url.isEmpty() || !url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    if (path.isEmpty() || !canCreateFile(path))
        return QString();
    if (freeSpace(path) < minimalFreeSpace)
        return QString();
    // The temporary file lies in the target's folder, and so on the same file system, which the
    // rename in saveToFile needs. Holding it in a shared pointer lets copies of the entry keep it
    // alive.
    auto part = std::make_shared<QTemporaryFile>(path + QStringLiteral(".part-XXXXXX"));
    if (!part->open())
        return QString();

    const QString id = QUuid::createUuid().toString();
    // This goes out before the caller has the id, and with m_lock held: a directly connected
    // receiver must not call a method that takes the lock.
    emit progressChanged(id, 0, 0);
    DowloadInfo info;
    info.fileName = path;
    info.verifier = verify;
    info.maxBytes = maxBytes;
    info.part = std::move(part);
    // The entry must be in the map before the lookup starts, because startRequest takes a missing
    // id for a cancelled download.
    m_downloads.insert(id, info);
    // The request goes once its host is known (see hostLookups.h).
    HostLookups::resolve(url, this, [this, id, url](const QString& error) { startRequest(id, url, error); });
    return id;
}

// Second stage of download, run when the host lookup ends. A lookup error and a reply that failed
// at once take the same way out; otherwise the reply is wired to this manager through a mapper
// that carries the id.
void CDowloadManager::startRequest(const QString& id, const QUrl& url, const QString& lookupError)
{
    const auto it = m_downloads.find(id);
    if (it == m_downloads.end())
        return; // cancelled meanwhile
    QNetworkReply* reply = nullptr;
    if (lookupError.isEmpty()) {
        QNetworkRequest request(url);
        // Each redirection's host is resolved before it is followed.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        reply = m_network->get(request);
    }
    if (!reply || reply->error() != QNetworkReply::NoError) {
        ZYX_LOG('E', QStringLiteral("Download of %1 not started: %2")
                         .arg(url.toString(), reply ? reply->errorString() : lookupError));
        if (reply)
            reply->deleteLater();
        // The entry goes before the signals, so receivers no longer find it and the total leaves
        // it out.
        releaseDownload(id, true);
        emit error(id, NetworkError);
        emit totalProgressChanged(totalPercent());
        return;
    }
    // The reply holds little: its data goes to the file as it comes.
    AnswerBound::limitBuffer(reply, readChunk);
    auto* mapper = new CNetworkMapper(this);
    connect(reply, &QNetworkReply::errorOccurred, mapper, &CNetworkMapper::onError);
    connect(reply, &QNetworkReply::finished, mapper, &CNetworkMapper::onFinished);
    connect(reply, &QNetworkReply::downloadProgress, mapper, &CNetworkMapper::onDownloadProgress);
    connect(reply, &QNetworkReply::readyRead, this, [this, id] { takeData(id); });
    connect(reply, &QNetworkReply::redirected, this, [this, id, reply](const QUrl& target) { redirect(id, reply, target); });
    connect(mapper, &CNetworkMapper::error, this, &CDowloadManager::onError);
    connect(mapper, &CNetworkMapper::finished, this, &CDowloadManager::onFinished);
    connect(mapper, &CNetworkMapper::downloadProgress, this, &CDowloadManager::onDownloadProgress);
    mapper->setId(id);
    it->reply = reply;
    it->mapper = mapper;
}

// Decides on one redirection. The reply waits until redirectAllowed is emitted, and a refusal
// aborts it. HTTP to HTTPS is let through, HTTPS to HTTP is not, nor is any other scheme.
void CDowloadManager::redirect(const QString& id, QNetworkReply* reply, const QUrl& target)
{
    const auto it = m_downloads.constFind(id);
    if (it == m_downloads.constEnd() || it->reply != reply)
        return;
    // No redirection from HTTPS to plain HTTP.
    const QString scheme = target.scheme().toLower();
    const bool lessSafe = reply->url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                          && scheme != QLatin1String("https");
    if (lessSafe || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        refuse(id, NetworkError);
        return;
    }
    HostLookups::resolve(target, reply, [this, id, reply](const QString& error) {
        // The lookup takes time, so the entry is looked up again: it may have gone or hold another
        // reply by now.
        const auto current = m_downloads.constFind(id);
        if (current == m_downloads.constEnd() || current->reply != reply)
            return;
        if (!error.isEmpty())
            refuse(id, NetworkError);
        else
            emit reply->redirectAllowed();
    });
}

int CDowloadManager::progress(const QString& id)
{
    const std::lock_guard<std::mutex> locker(m_lock);
    const auto it = m_downloads.constFind(id);
    if (it == m_downloads.constEnd())
        return -1;
    if (it->bytesReceived <= 0 || it->bytesTotal <= 0)
        return 0;
    // 50 of 200 bytes give 25. An unknown total, which Qt reports as -1, was turned into 0 above,
    // while -1 as a result means an unknown id.
    return int(it->bytesReceived * 100 / it->bytesTotal);
}

int CDowloadManager::totalProgress()
{
    const std::lock_guard<std::mutex> locker(m_lock);
    return totalPercent();
}

// Takes no lock, because callers such as cancel hold m_lock already and a std::mutex cannot be
// locked twice by one thread. Weighs downloads by size: 30 of 100 and 50 of 300 bytes give 80 of
// 400, so 20.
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
    const std::lock_guard<std::mutex> locker(m_lock);
    const auto it = m_downloads.constFind(id);
    if (it == m_downloads.constEnd())
        return false;
    // Abort first, release after: the abort needs the entry's reply, and the handlers it triggers
    // still look the entry up.
    abortDownload(id);
    releaseDownload(id, true);
    emit totalProgressChanged(totalPercent());
    return true;
}

void CDowloadManager::abortDownload(const QString& id)
{
    QNetworkReply* reply = m_downloads.value(id).reply;
    // The abort reports the cancellation through onError and onFinished, which leave the entry to us;
    // a reply that has finished (its data is being checked) reports nothing, and a download still
    // waiting for its host has no reply: those are told here.
    if (!reply || reply->isFinished()) {
        emit error(id, Cancelled);
        return;
    }
    // Set just for the length of the abort, whose signals arrive inside the call. onError and
    // onFinished compare it with their id and then keep the entry, so the caller can release it
    // once. They must not take m_lock, which the caller holds.
    m_cancelledId = id;
    reply->abort();
    m_cancelledId.clear();
}

bool CDowloadManager::cancelAll()
{
    const std::lock_guard<std::mutex> locker(m_lock);
    // The ids are a copy, so the loop does not depend on iterators into the map while signals are
    // being sent.
    const QStringList ids = m_downloads.keys();
    for (const QString& id : ids) {
        const auto it = m_downloads.constFind(id);
        if (it == m_downloads.constEnd())
            continue;
        abortDownload(id);
        // Entries are kept here and cleared together after the loop.
        releaseDownload(id, false);
    }
    m_downloads.clear();
    emit totalProgressChanged(0);
    return true;
}

int CDowloadManager::count()
{
    const std::lock_guard<std::mutex> locker(m_lock);
    return m_downloads.size();
}

// Tests the folder by creating a temporary file there, which is deleted when the probe goes out of
// scope. An existing target is left untouched.
bool CDowloadManager::canCreateFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    // The file itself is written last, by renaming a temporary file of the same folder over it.
    QTemporaryFile probe(path + QStringLiteral(".probe-XXXXXX"));
    return probe.open();
}

// Moves what the reply has buffered into the temporary file; called for each readyRead and once
// more from onFinished for the rest. After false the caller must not use the entry, since refuse
// may have removed it.
bool CDowloadManager::takeData(const QString& id)
{
    const auto it = m_downloads.find(id);
    if (it == m_downloads.end())
        return false;
    QNetworkReply* reply = it->reply;
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // An announced length over the limit ends the download before a byte is read. Without a
    // header, the count in the loop does it.
    if (announced.isValid() && announced.toLongLong() > it->maxBytes) {
        refuse(id, TooLarge);
        return false;
    }
    while (reply->bytesAvailable() > 0) {
        const QByteArray data = reply->read(readChunk);
        const qint64 written = it->part->size();
        // Tested before the write, so the file does not grow past maxBytes.
        if (written + data.size() > it->maxBytes) {
            refuse(id, TooLarge);
            return false;
        }
        // What is still to come, as far as it is known, must leave 20 MiB free.
        const qint64 coming = announced.isValid() ? qMax(announced.toLongLong() - written, qint64(data.size()))
                                                  : qint64(data.size());
        const qint64 available = freeSpace(it->fileName);
        // With 100 MiB announced and 40 written, 60 are still to come, so 80 MiB must be
        // available. An answer longer than announced is counted by the size of the block in hand.
        if (available < 0 || available - coming < minimalFreeSpace) {
            refuse(id, FileError);
            return false;
        }
        if (it->part->write(data) != data.size()) {
            ZYX_LOG('E', QStringLiteral("Cannot write %1: %2").arg(it->part->fileName(), it->part->errorString()));
            refuse(id, FileError);
            return false;
        }
    }
    return true;
}

// Ends a download for a reason of the manager's own. The reason is stored before the abort because
// the reply itself would report a mere cancellation; onError then gives the stored one. The entry
// needs a reply, so this is not for downloads still waiting for their host.
void CDowloadManager::refuse(const QString& id, DownloadError why)
{
    const auto it = m_downloads.find(id);
    if (it == m_downloads.end())
        return;
    if (why == TooLarge)
        ZYX_LOG('E', QStringLiteral("Download of %1 stopped: more than %2 bytes")
                         .arg(it->reply->url().toString(), QString::number(it->maxBytes)));
    it->refused = true;
    it->refusal = why;
    if (!it->reply->isFinished()) {
        // The abort reports through onError, which tells the refusal and lets the download go.
        it->reply->abort();
        return;
    }
    // A finished reply reports nothing more.
    releaseDownload(id, true);
    emit error(id, why);
    emit totalProgressChanged(totalPercent());
}

bool CDowloadManager::saveToFile(const QString& path, QTemporaryFile& part)
{
    // Buffered data must reach the file before it takes the target's name; a full disk may show up
    // only at this point.
    if (!part.flush()) {
        ZYX_LOG('E', QStringLiteral("Cannot write %1: %2").arg(part.fileName(), part.errorString()));
        return false;
    }
    part.close();
    // A QTemporaryFile is readable by its owner alone, so the finished file is opened to other
    // readers before it appears under its final name.
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    // rename(2) replaces the target in one step, so readers see the old file or the whole new one.
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        ZYX_LOG('E', QStringLiteral("Cannot move the download to %1").arg(path));
        return false;
    }
    // Turned off only after the rename: after a failure the temporary file is still removed along
    // with its object.
    part.setAutoRemove(false);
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
    const auto it = m_downloads.constFind(id);
    if (it == m_downloads.constEnd()) {
        ZYX_ASSERT(false);
        return;
    }
    // Worked out before the release, which erases the entry. A refusal comes first, as its abort
    // also arrives as OperationCanceledError.
    const DownloadError reported =
        it->refused ? it->refusal : code == QNetworkReply::OperationCanceledError ? Cancelled : NetworkError;
    if (id != m_cancelledId)
        releaseDownload(id, true);
    emit error(id, reported);
    emit totalProgressChanged(totalPercent());
}

// Closes a download whose reply has ended: fetches the remaining data, checks status and length,
// then saves or hands over to checkThenSave. After an ordinary error onError has already removed
// the entry; during a cancellation it is still there, and the reply's error keeps the saving part
// from running.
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
    if (current->reply->error() == QNetworkReply::NoError && !takeData(id))
        return; // stopped, and reported by onError
    // A copy, because receivers of the signals below may remove the entry; its shared pointer
    // keeps the temporary file until this method returns.
    const DowloadInfo info = m_downloads.value(id);

    if (info.reply->error() == QNetworkReply::NoError) {
        const QVariant announced = info.reply->header(QNetworkRequest::ContentLengthHeader);
        // A connection closed early may end a reply without an error: the announced length tells.
        if (!isHttpStatusOk(info.reply) || (announced.isValid() && announced.toLongLong() != info.part->size()))
            emit error(id, NetworkError);
        else if (!info.part->flush())
            emit error(id, FileError);
        else if (info.verifier) {
            checkThenSave(id);
            return; // the download stays pending until its check has ended
        } else if (saveToFile(info.fileName, *info.part))
            emit downloaded(id);
        else
            emit error(id, FileError);
    }
    if (id != m_cancelledId)
        releaseDownload(id, true);
    emit totalProgressChanged(totalPercent());
}

// Runs the verifier on the pool and saves the file when it accepts. A rejection is reported as
// DamagedData, a failed rename as FileError. Until then the entry stays in the map, so the
// download still counts and can be cancelled.
void CDowloadManager::checkThenSave(const QString& id)
{
    const DowloadInfo info = m_downloads.value(id);
    // The check reads a file from outside (a database may hold much work): never on the GUI thread.
    auto* watcher = new QFutureWatcher<bool>(this);
    // Connected before setFuture, so that a check that ends quickly is not missed.
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, id, watcher] {
        watcher->deleteLater();
        const auto it = m_downloads.constFind(id);
        if (it == m_downloads.constEnd())
            return; // cancelled meanwhile
        const bool accepted = takeResult(watcher->future());
        if (accepted && saveToFile(it->fileName, *it->part))
            emit downloaded(id);
        else
            emit error(id, accepted ? FileError : DamagedData);
        // Looks the id up afresh and does nothing if a receiver of the signal has already removed
        // the entry.
        releaseDownload(id, true);
        emit totalProgressChanged(totalPercent());
    });
    // The job gets copies of the verifier and the file name, not the entry, which may go while the
    // check runs.
    watcher->setFuture(runOffGuiThread<bool>(m_checks,
                                             [verify = info.verifier, file = info.part->fileName()] { return verify(file); }));
}

// Lets go of a download's objects; an unknown id does nothing. With erase false the entry stays
// for cancelAll to clear.
void CDowloadManager::releaseDownload(const QString& id, bool erase)
{
    const auto it = m_downloads.find(id);
    if (it == m_downloads.end())
        return;
    if (it->mapper)
        it->mapper->deleteLater();
    // Deleted later, not at once: this can run inside a signal of the very reply or mapper.
    if (it->reply)
        it->reply->deleteLater();
    it->part.reset(); // an unfinished file goes at once
    if (erase)
        m_downloads.erase(it);
}
