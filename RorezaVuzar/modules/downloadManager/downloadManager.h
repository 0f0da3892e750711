#pragma once
// Downloads files by HTTP GET, one file per request, each known by an id (a QUuid in text form) that
// every signal about it carries. The data of a download goes into a temporary file beside the target
// as it comes in; a download that passes its bound in bytes is stopped at once. When the reply has
// finished the file is checked, and only a complete, accepted file is renamed over the target. A
// failed, refused or cancelled download leaves the target as it was. At least 20 MiB must stay free on
// the target's file system, before the request and while the data is written.

#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>

class CNetworkMapper;
class QNetworkAccessManager;
class QTemporaryFile;
class QThreadPool;

class CDowloadManager : public QObject
{
    Q_OBJECT
public:
    enum DownloadError {
        Cancelled = 0,    // the download was aborted
        NetworkError = 1, // the server or the connection failed, also part-way
        FileError = 2,    // the data was not written to the target
        DamagedData = 3,  // the check of the complete data refused it
        TooLarge = 4,     // the data passed the download's bound and was stopped while it came in
    };
    Q_ENUM(DownloadError)

    // Says whether a complete downloaded file (not yet in place) is acceptable; runs on a worker thread.
    using Verifier = std::function<bool(const QString& downloadedFile)>;
    // Free bytes for an unprivileged user on the file system of a folder; negative when unknown.
    using FreeSpaceQuery = std::function<qint64(const QString& folder)>;

    struct DowloadInfo
    {
        QNetworkReply* reply = nullptr; // none while the host is looked up
        CNetworkMapper* mapper = nullptr;
        qint64 bytesReceived = 0;
        qint64 bytesTotal = 0;
        QString fileName;
        Verifier verifier;
        qint64 maxBytes = 0;
        std::shared_ptr<QTemporaryFile> part; // the data so far, beside the target
        bool refused = false;                 // stopped by us: refusal says why
        DownloadError refusal = FileError;
    };

    static constexpr qint64 minimalFreeSpace = 20 * 1024 * 1024;
    // The bound of a download that names none: the largest file this program fetches, the module
    // database.
    static constexpr qint64 defaultMaxBytes = 64 * 1024 * 1024;
    // The most a reply holds before its data goes to the file.
    static constexpr qint64 readChunk = 1024 * 1024;

    explicit CDowloadManager(QObject* parent = nullptr);
    ~CDowloadManager() override;

    // Starts downloading an http or https address into path; the id, or empty when the download was
    // not started (bad address or path, a target that cannot be created, too little free space). More
    // than maxBytes of data, or an announced length above it, ends the download with TooLarge.
    QString download(const QUrl& url, const QString& path, const Verifier& verify = Verifier(),
                     qint64 maxBytes = defaultMaxBytes);
    // Percent of one download; -1 for an unknown id, 0 while its size is unknown.
    int progress(const QString& id);
    // Percent over all pending downloads.
    int totalProgress();
    // Aborts one download; false for an unknown id.
    bool cancel(const QString& id);
    // Aborts every download; true.
    bool cancelAll();
    int count();

    // True when a file can be created at path (a folder there answers false). An existing file stays.
    static bool canCreateFile(const QString& path);
    // Puts the complete data of a download, written to part, in place at path; false, with path
    // untouched, when it was not put there.
    static bool saveToFile(const QString& path, QTemporaryFile& part);

    // The free-space query; an empty one brings back the file system's own.
    static void setFreeSpaceQuery(const FreeSpaceQuery& query);
    static qint64 freeSpace(const QString& path);

signals:
    void downloaded(const QString& id);
    void error(const QString& id, CDowloadManager::DownloadError error);
    void progressChanged(const QString& id, qint64 received, qint64 total);
    void totalProgressChanged(int percent);

private slots:
    void onError(const QString& id, QNetworkReply::NetworkError code);
    void onFinished(const QString& id);
    void onDownloadProgress(const QString& id, qint64 received, qint64 total);

private:
    // Sends the request of a download whose host has been looked up, or reports the failed lookup.
    void startRequest(const QString& id, const QUrl& url, const QString& lookupError);
    // Follows a redirection once its host is known; refuses one from HTTPS to HTTP.
    void redirect(const QString& id, QNetworkReply* reply, const QUrl& target);
    // Stops one download and reports it cancelled; its entry stays.
    void abortDownload(const QString& id);
    // Drops the reply and mapper of a download (later, by the event loop); erase removes its entry.
    void releaseDownload(const QString& id, bool erase);
    int totalPercent() const;
    // Writes the data the reply holds to the download's file, or stops the download when it passes
    // its bound or the disk would fill; false when it was stopped.
    bool takeData(const QString& id);
    void refuse(const QString& id, DownloadError why);
    // Runs the download's check on a worker thread, then puts the file in place or reports.
    void checkThenSave(const QString& id);

    QNetworkAccessManager* m_network;
    QMap<QString, DowloadInfo> m_downloads;
    std::mutex m_lock;
    QString m_cancelledId;
    // The checks of complete downloads, one at a time, beside Qt's global pool, which the GUI thread
    // waits for: a long check holds no thread of it.
    QThreadPool* m_checks;
};
