#pragma once
// Relays the signals of one network reply with the id of its download put in front, so that the
// download manager knows which download a signal is about without asking for its sender.

#include <QNetworkReply>
#include <QObject>
#include <QString>

class CNetworkMapper : public QObject
{
    Q_OBJECT
public:
    explicit CNetworkMapper(QObject* parent = nullptr) : QObject(parent) {}

    void setId(const QString& id) { m_id = id; }
    QString id() const { return m_id; }

signals:
    void error(const QString& id, QNetworkReply::NetworkError code);
    void finished(const QString& id);
    void downloadProgress(const QString& id, qint64 received, qint64 total);

public slots:
    void onError(QNetworkReply::NetworkError code) { emit error(m_id, code); }
    void onFinished() { emit finished(m_id); }
    void onDownloadProgress(qint64 received, qint64 total) { emit downloadProgress(m_id, received, total); }

private:
    QString m_id;
};
