#pragma once
// Delivers one analytics event at a time: the event's own properties plus those every event
// carries (identification, time, address, product and platform), written as compact JSON, encoded in
// Base64 and sent as the query of an HTTP GET to "<analytics address>/track/?data=". Nothing goes
// out while the user has not agreed to usage statistics.
//
// The analytics address is the setting "Analytics/BaseAddress" (scheme and host, no trailing slash),
// by default our analytics host over HTTPS.
//
// Nobody waits for an event: send returns at once and the event goes on its own. The server's answer
// is not used; it is read as it comes and dropped, and an answer past the bound of answers
// (answerBound.h) ends the transfer.
//
// The host is resolved before the request goes (see hostLookups.h). The owner calls endNetworkWork
// before the application object goes.

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>


class QNetworkAccessManager;
class QUrl;

using StatisticProperties = QList<QPair<QString, QString>>;

class CMixpanelStatisticSender : public QObject
{
    Q_OBJECT
public:
    // An event's transfer gives up after this long without progress.
    static constexpr int kReplyTimeoutMs = 30000;
    // At the end, events still on their way get this long before they are abandoned: an event sent
    // just before the end (the image editor's save) still goes, and a server that never answers holds
    // the end no longer than this.
    static constexpr int kEndGraceMs = 2000;

    CMixpanelStatisticSender(const QString& instance, const QString& token, QObject* parent);

    // Starts sending the event and returns at once.
    void send(const QString& eventName, const StatisticProperties& properties);
    // Events whose network work has not ended yet.
    int eventsOnTheirWay() const { return m_onTheirWay; }

    // Gives the events on their way the end's grace, then abandons them; afterwards nothing more is
    // sent. Events are processed meanwhile.
    void endNetworkWork();

    // "<analytics address>/track/?data="
    static QString trackAddress();
    // The last IPv4 address that is not 127.0.0.1, in list order; empty when there is none.
    static QString lastExternalIPv4(const QList<QHostAddress>& addresses);

protected:
    virtual void addDefaultProperties(QJsonObject& properties);
    virtual void addSuperProperties(QJsonObject& properties);
    virtual void addProperties(QJsonObject& properties, const StatisticProperties& list);

signals:
    // An event's network work ended: its lookup failed or its reply finished.
    void eventEnded();

private:
    void get(const QUrl& url);
    void endEvent();

    QNetworkAccessManager* m_network = nullptr;
    int m_onTheirWay = 0;
    bool m_ending = false;    // no new event is sent
    bool m_abandoned = false; // the events on their way are dropped
    QString m_token;
    QString m_userId;
    QString m_instance;
};
