#pragma once
// A real HTTP server on 127.0.0.1 for tests: it answers each path with a prepared response, which it can
// send at once, slowly in chunks (with a pause before each), cut off part-way (closing the connection after a number of body
// bytes while the announced length promises more), or never finish; a hostile one repeats its body up
// to any size, with or without announcing it. Every request is recorded, and the body bytes sent.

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
        QByteArray path;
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
    };

    using Handler = std::function<Response(const Request&)>;

    explicit CTestHttpServer(QObject* parent = nullptr);
    ~CTestHttpServer() override;

    // Listens on 127.0.0.1 on a free port.
    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    // http://127.0.0.1:<port> + path
    QUrl url(const QString& path) const;
    // "127.0.0.1:<port>"
    QString hostAndPort() const;

    void setResponse(const QByteArray& path, const Response& response) { m_responses.insert(path, response); }
    // Answers every request whose path has no prepared response.
    void setHandler(const Handler& handler) { m_handler = handler; }
    const QList<Request>& requests() const { return m_requests; }
    int requestCount(const QByteArray& path) const;
    // Body bytes handed to the connections that asked for path.
    qint64 bytesSent(const QByteArray& path) const { return m_sent.value(path); }
    // Closes every open connection at once.
    void dropConnections();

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
