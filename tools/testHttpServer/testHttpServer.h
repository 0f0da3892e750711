#pragma once
// A real HTTP server on 127.0.0.1 for tests of the web services: it answers each path with a prepared
// response or its handler's, which it can send at once, slowly in chunks (with a pause before each), cut
// off part-way (closing the connection after a number of body bytes while the announced length promises
// more), or never finish; a hostile one repeats its body up to any size, with or without announcing it,
// or answers raw bytes, or nothing at all. Every request is recorded (method, path with query, headers
// and body), and the body bytes sent.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

class CTestHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray path; // path and query as sent
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/octet-stream";
        int chunkSize = 0;        // 0: the whole body at once
        int chunkDelayMs = 0;     // pause before each chunk
        qint64 closeAfter = -1;   // >= 0: close the connection after that many body bytes
        qint64 stallAfter = -1;   // >= 0: send that many body bytes, then nothing more
        qint64 repeatTo = -1;     // >= 0: the body over and over, that many bytes in all
        bool announceLength = true; // false: no Content-Length; the body ends with the connection
        QByteArray location;        // sent as the Location header when not empty
        QByteArray raw;             // sent as it stands instead of a proper reply when not empty
        bool silent = false;        // no answer at all: the connection stays open until the client gives up
    };

    using Handler = std::function<Response(const Request&)>;

    explicit CTestHttpServer(QObject* parent = nullptr);
    ~CTestHttpServer() override;

    // Listens on 127.0.0.1 on a free port.
    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>"
    QString baseAddress() const;
    // The base address + path
    QUrl url(const QString& path) const;
    // "127.0.0.1:<port>"
    QString hostAndPort() const;

    void setResponse(const QByteArray& path, const Response& response) { m_responses.insert(path, response); }
    // Answers every request whose path has no prepared response.
    void setHandler(const Handler& handler) { m_handler = handler; }
    const QList<Request>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Waits (running the event loop) until at least count requests have come in.
    bool waitForRequests(int count, int timeoutMs = 5000);
    int requestCount(const QByteArray& path) const;
    // Body bytes handed to the connections that asked for path.
    qint64 bytesSent(const QByteArray& path) const { return m_sent.value(path); }
    // Closes every open connection at once.
    void dropConnections();

    // A SOAP 1.1 envelope whose body holds the given XML.
    static QByteArray soapEnvelope(const QByteArray& bodyXml);
    // A SOAP fault with the fault string, status 500.
    static Response soapFault(const QString& faultString);
    // Answers of the check-for-updates service: FindUpdate's (the module database's check) and
    // FindUpdateWithNotes's (the program's update check, the release notes in Base64).
    static QByteArray findUpdateAnswer(const QByteArray& result, const QString& version, const QString& url);
    static QByteArray findUpdateWithNotesAnswer(const QByteArray& result, const QString& version, const QString& url,
                                                const QString& notes);

signals:
    void requestReceived(const QByteArray& path);

private:
    struct Connection;

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Request& request);
    void scheduleNextChunk(QTcpSocket* socket, int delayMs);
    void sendNextChunk(QTcpSocket* socket);
    void sendRepeated(QTcpSocket* socket, Connection* connection);

    QTcpServer m_server;
    QHash<QByteArray, Response> m_responses;
    Handler m_handler;
    QList<Request> m_requests;
    QHash<QTcpSocket*, Connection*> m_connections;
    QHash<QByteArray, qint64> m_sent;
};
