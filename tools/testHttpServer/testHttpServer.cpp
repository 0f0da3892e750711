/*
 * Plays prepared HTTP replies from the event loop of the thread it lives in, so nothing moves
 * unless that loop runs. Each accepted socket gets its own state in m_connections, where arriving
 * bytes gather until a whole request is in; that request is recorded and matched to a reply. The
 * head is written at once, and the body follows in steps started by timers. listen() has to
 * succeed before the addresses mean anything.
 */
#include "testHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

struct CTestHttpServer::Connection
{
    QByteArray input;
    QByteArray pending; // body bytes still to send
    Response response;
    QByteArray path;
    qint64 sent = 0;
};

CTestHttpServer::CTestHttpServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &CTestHttpServer::onNewConnection);
}

CTestHttpServer::~CTestHttpServer()
{
    // The map holds plain pointers that no Qt parent owns, so the Connection objects have to be
    // freed here.
    dropConnections();
}

bool CTestHttpServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString CTestHttpServer::baseAddress() const
{
    return QStringLiteral("http://") + hostAndPort();
}

QUrl CTestHttpServer::url(const QString& path) const
{
    return QUrl(baseAddress() + path);
}

QString CTestHttpServer::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

// Compares the path as recorded, query included: a request for /a?x=1 is not counted under /a,
// though prepared responses and bytesSent() go by /a.
int CTestHttpServer::requestCount(const QByteArray& path) const
{
    int count = 0;
    for (const Request& request : m_requests)
        count += request.path == path ? 1 : 0;
    return count;
}

// Counts what was recorded since the last clearRequests(), earlier requests included: with two
// recorded, waiting for 2 returns true without running the event loop.
bool CTestHttpServer::waitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return m_requests.size() >= count;
}

QByteArray CTestHttpServer::soapEnvelope(const QByteArray& bodyXml)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>"
        + bodyXml + "</soap:Body></soap:Envelope>";
}

CTestHttpServer::Response CTestHttpServer::soapFault(const QString& faultString)
{
    Response response;
    response.status = 500;
    response.contentType = "text/xml; charset=utf-8";
    response.body = soapEnvelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>"
                                 + faultString.toHtmlEscaped().toUtf8() + "</faultstring></soap:Fault>");
    return response;
}

// The result and version go in as they stand and must already be valid XML text; the address is
// escaped, since its query may hold an ampersand.
QByteArray CTestHttpServer::findUpdateAnswer(const QByteArray& result, const QString& version, const QString& url)
{
    return soapEnvelope("<FindUpdateResponse xmlns=\"http://updates.zyxlabs.com/CheckForUpdates\">"
                        "<FindUpdateResult>" + result + "</FindUpdateResult>"
                        "<newVersion>" + version.toUtf8() + "</newVersion>"
                        "<downloadURL>" + url.toHtmlEscaped().toUtf8() + "</downloadURL>"
                        "</FindUpdateResponse>");
}

QByteArray CTestHttpServer::findUpdateWithNotesAnswer(const QByteArray& result, const QString& version,
                                                      const QString& url, const QString& notes)
{
    return soapEnvelope("<FindUpdateWithNotesResponse xmlns=\"http://updates.zyxlabs.com/CheckForUpdates\">"
                        "<FindUpdateWithNotesResult>" + result + "</FindUpdateWithNotesResult>"
                        "<newVersion>" + version.toUtf8() + "</newVersion>"
                        "<downloadURL>" + url.toHtmlEscaped().toUtf8() + "</downloadURL>"
                        "<releaseNotesB64>" + notes.toUtf8().toBase64() + "</releaseNotesB64>"
                        "</FindUpdateWithNotesResponse>");
}

void CTestHttpServer::dropConnections()
{
    const auto sockets = m_connections.keys();
    for (QTcpSocket* socket : sockets) {
        // Taken out of the map before abort(), which can emit disconnected at once: the handler
        // then finds nothing and deletes a null pointer, not the same Connection twice.
        delete m_connections.take(socket);
        socket->abort();
        socket->deleteLater();
    }
}

void CTestHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_connections.insert(socket, new Connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            delete m_connections.take(socket);
            socket->deleteLater();
        });
    }
}

// TCP may deliver a request in pieces, so each call adds to input and parses again from the start
// until all is there. With the blank line found at 35 and a Content-Length of 5, it waits for 35 +
// 4 + 5 = 44 bytes. Without that header the length counts as 0.
void CTestHttpServer::onReadyRead(QTcpSocket* socket)
{
    Connection* connection = m_connections.value(socket);
    if (!connection)
        return;
    connection->input += socket->readAll();
    const int headerEnd = connection->input.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    Request request;
    const QList<QByteArray> lines = connection->input.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const int length = request.headers.value("content-length").toInt();
    if (connection->input.size() < headerEnd + 4 + length)
        return;
    request.body = connection->input.mid(headerEnd + 4, length);
    connection->input.clear();
    m_requests.append(request);
    respond(socket, request);
    emit requestReceived(request.path);
}

void CTestHttpServer::respond(QTcpSocket* socket, const Request& request)
{
    Connection* connection = m_connections.value(socket);
    const QByteArray path = request.path.left(request.path.indexOf('?') < 0 ? request.path.size()
                                                                             : request.path.indexOf('?'));
    // A prepared response wins over the handler; with neither, the reply is a 404 with an empty
    // body.
    Response response;
    if (m_responses.contains(path))
        response = m_responses.value(path);
    else if (m_handler)
        response = m_handler(request);
    else
        response.status = 404;
    if (response.silent)
        return;
    if (!response.raw.isEmpty()) {
        socket->write(response.raw);
        socket->disconnectFromHost();
        return;
    }

    const QByteArray reason = response.status == 200 ? "OK" : response.status == 404 ? "Not Found" : "Status";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    // The announced length takes no notice of closeAfter and stallAfter, which is how a cut-off
    // body falls short of what was promised.
    const qint64 length = response.repeatTo >= 0 ? response.repeatTo : response.body.size();
    if (response.announceLength)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (!response.location.isEmpty())
        head += "Location: " + response.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    connection->response = response;
    connection->path = path;
    connection->pending = response.body;
    connection->sent = 0;
    scheduleNextChunk(socket, response.chunkDelayMs);
}

// Even a delay of 0 goes through the event loop, so one chunk does not call the next directly. The
// guard turns null if the socket is deleted before the timer fires.
void CTestHttpServer::scheduleNextChunk(QTcpSocket* socket, int delayMs)
{
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(delayMs, this, [this, guard] {
        if (guard)
            sendNextChunk(guard);
    });
}

void CTestHttpServer::sendNextChunk(QTcpSocket* socket)
{
    Connection* connection = m_connections.value(socket);
    // Covers a socket that has disconnected but whose deleteLater() has not run yet, which the
    // guard alone would let through.
    if (!connection)
        return;
    const Response& response = connection->response;
    if (response.repeatTo >= 0) {
        sendRepeated(socket, connection);
        return;
    }
    // The smallest limit wins: a 10-byte body with chunkSize 4 and closeAfter 6 goes out as 4
    // bytes, then 2, and the connection closes with 4 left.
    qint64 size = response.chunkSize > 0 ? response.chunkSize : connection->pending.size();
    if (response.closeAfter >= 0)
        size = qMin(size, response.closeAfter - connection->sent);
    if (response.stallAfter >= 0)
        size = qMin(size, response.stallAfter - connection->sent);
    socket->write(connection->pending.left(int(size)));
    connection->pending.remove(0, int(size));
    connection->sent += size;
    m_sent[connection->path] += size;
    if (response.closeAfter >= 0 && connection->sent >= response.closeAfter) {
        socket->flush();
        // This may end the connection at once and free it, together with the response referred to
        // here, so neither may be touched afterwards.
        socket->disconnectFromHost();
        return;
    }
    if (connection->pending.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    if (response.stallAfter >= 0 && connection->sent >= response.stallAfter)
        return;
    scheduleNextChunk(socket, response.chunkDelayMs);
}

void CTestHttpServer::sendRepeated(QTcpSocket* socket, Connection* connection)
{
    const Response& response = connection->response;
    // Only as fast as the client reads: the server's own memory stays small whatever the size.
    const qint64 chunk = response.chunkSize > 0 ? response.chunkSize : 256 * 1024;
    // With the default chunk this means a backlog above 1 MiB (4 * 256 KiB); the socket is looked
    // at again after 1 ms.
    if (socket->bytesToWrite() > 4 * chunk) {
        scheduleNextChunk(socket, 1);
        return;
    }
    const QByteArray unit = response.body.isEmpty() ? QByteArray("x") : response.body;
    const qint64 size = qMin(chunk, response.repeatTo - connection->sent);
    QByteArray data;
    data.reserve(int(size));
    // Here at is the position in the whole repeated body, and each pass copies up to the end of
    // the current repetition. With abc as the body, chunkSize 4 and repeatTo 10, the chunks are
    // abca, bcab and ca: the second starts at 4, so at 4 % 3 = 1 within the unit.
    for (qint64 at = connection->sent; data.size() < size; at += unit.size() - at % unit.size())
        data += unit.mid(int(at % unit.size()), int(qMin<qint64>(unit.size() - at % unit.size(), size - data.size())));
    socket->write(data);
    connection->sent += size;
    m_sent[connection->path] += size;
    if (connection->sent >= response.repeatTo) {
        socket->disconnectFromHost();
        return;
    }
    scheduleNextChunk(socket, response.chunkDelayMs);
}
