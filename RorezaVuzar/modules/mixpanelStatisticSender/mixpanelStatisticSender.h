#pragma once
// Delivers one analytics event at a time: the event's own properties plus those every event
// carries (identification, time, address, product and platform), written as compact JSON, encoded in
// Base64 and sent as the query of an HTTP GET to "<analytics address>/track/?data=". Nothing goes
// out while the user has not agreed to usage statistics.
//
// The analytics address is the setting "Analytics/BaseAddress" (scheme and host, no trailing slash),
// by default our analytics host over HTTPS.
//
// The host is resolved before the request goes (see hostLookups.h). The owner calls endNetworkWork
// before the application object goes.

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QUrl;
class ZyxJsonObject;

using StatisticProperties = QList<QPair<QString, QString>>;

class CMixpanelStatisticSender : public QObject
{
    Q_OBJECT
public:
    // A waiting send gives up after this long, so a server that never answers cannot hold a save.
    static constexpr int kReplyTimeoutMs = 30000;

    CMixpanelStatisticSender(const QString& instance, const QString& token, QObject* parent);

    // With waitForReply, returns only once the reply has finished (or timed out, or the host could not
    // be resolved); the reply itself is not read.
    void send(const QString& eventName, const StatisticProperties& properties, bool waitForReply);

    // Abandons the transfers still running; afterwards nothing more is sent.
    void endNetworkWork();

    // "<analytics address>/track/?data="
    static QString trackAddress();
    // The last IPv4 address that is not 127.0.0.1, in list order; empty when there is none.
    static QString lastExternalIPv4(const QList<QHostAddress>& addresses);

protected:
    virtual void addDefaultProperties(ZyxJsonObject& properties);
    virtual void addSuperProperties(ZyxJsonObject& properties);
    virtual void addProperties(ZyxJsonObject& properties, const StatisticProperties& list);

signals:
    // An event's network work ended: its lookup failed or its reply finished.
    void eventEnded();

private:
    void get(const QUrl& url, const std::shared_ptr<bool>& ended);

    QNetworkAccessManager* m_network = nullptr;
    bool m_ending = false;
    QString m_token;
    QString m_userId;
    QString m_url;
    QString m_instance;
};
