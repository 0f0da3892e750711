#pragma once
// A small HTTP server on 127.0.0.1 for tests of the web services. It keeps every request it gets
// (method, path with query, headers and body) and answers each with the reply its handler gives;
// a reply may also be raw bytes (to answer garbage) or nothing at all (to let a client wait).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

struct SHttpRequest
{
    QByteArray method;
    QByteArray target; // path and query as sent
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct SHttpReply
{
    int status = 200;
    QByteArray contentType = "text/xml; charset=utf-8";
    QByteArray body;
    // Sent as they stand instead of a proper reply when not empty.
    QByteArray raw;
    // No answer at all: the connection stays open until the client gives up.
    bool silent = false;
};

class CLocalHttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<SHttpReply(const SHttpRequest&)>;

    explicit CLocalHttpServer(QObject* parent = nullptr);

    // Listens on 127.0.0.1 on a free port.
    bool start();
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>"
    QString baseAddress() const;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QList<SHttpRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Waits (running the event loop) until at least count requests have come in.
    bool waitForRequests(int count, int timeoutMs = 5000);

    // A SOAP 1.1 envelope whose body holds the given XML.
    static QByteArray soapEnvelope(const QByteArray& bodyXml);
    // A SOAP fault with the fault string.
    static SHttpReply soapFault(const QString& faultString);
    // Answers of the check-for-updates service: FindUpdate's (the module database's check) and
    // FindUpdateWithNotes's (the program's update check, the release notes in Base64).
    static QByteArray findUpdateAnswer(const QByteArray& result, const QString& version, const QString& url);
    static QByteArray findUpdateWithNotesAnswer(const QByteArray& result, const QString& version, const QString& url,
                                                const QString& notes);

signals:
    void requestReceived();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);

    QTcpServer m_server;
    Handler m_handler;
    QList<SHttpRequest> m_requests;
    QMap<QTcpSocket*, QByteArray> m_buffers;
};
