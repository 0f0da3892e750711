#pragma once
// Downloads files by HTTP GET, one file per request, each known by an id (a QUuid in text form) that
// every signal about it carries. The data of a download is held in memory until the reply has
// finished; it then goes into a temporary file beside the target, is checked, and only a complete,
// accepted file is renamed over the target. A failed, refused or cancelled download leaves the target
// as it was. At least 20 MiB must stay free on the target's file system, before the request and after
// the data is written.

#include <QMap>
#include <QMutex>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class CNetworkMapper;
class QNetworkAccessManager;

class CDowloadManager : public QObject
{
    Q_OBJECT
public:
    enum DownloadError {
        Cancelled = 0,    // the download was aborted
        NetworkError = 1, // the server or the connection failed, also part-way
        FileError = 2,    // the data was not written to the target
        DamagedData = 3,  // the check of the complete data refused it
    };
    Q_ENUM(DownloadError)

    // Says whether a complete downloaded file (not yet in place) is acceptable.
    using Verifier = std::function<bool(const QString& downloadedFile)>;
    // Free bytes for an unprivileged user on the file system of a folder; negative when unknown.
    using FreeSpaceQuery = std::function<qint64(const QString& folder)>;

    struct DowloadInfo
    {
        QNetworkReply* reply = nullptr;
        CNetworkMapper* mapper = nullptr;
        qint64 bytesReceived = 0;
        qint64 bytesTotal = 0;
        QString fileName;
        Verifier verifier;
    };

    static constexpr qint64 minimalFreeSpace = 20 * 1024 * 1024;

    explicit CDowloadManager(QObject* parent = nullptr);
    ~CDowloadManager() override;

    // Starts downloading an http or https address into path; the id, or empty when the download was
    // not started (bad address or path, a target that cannot be created, too little free space).
    QString download(const QUrl& url, const QString& path, const Verifier& verify = Verifier());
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
    // Writes the whole data of a finished reply to path through a temporary file checked by verify;
    // false, with path untouched and no temporary file left, when it was not written. rejected tells
    // whether verify refused the data.
    static bool saveToFile(const QString& path, QIODevice* reply, const Verifier& verify = Verifier(),
                           bool* rejected = nullptr);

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
    // Drops the reply and mapper of a download (later, by the event loop); erase removes its entry.
    void releaseDownload(const QString& id, bool erase);
    int totalPercent() const;

    QNetworkAccessManager* m_network;
    QMap<QString, DowloadInfo> m_downloads;
    QMutex m_lock;
    QString m_cancelledId;
};
