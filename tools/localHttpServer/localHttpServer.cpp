/*
 * Answers HTTP requests on the loopback address from inside the test's own thread, driven by Qt's
 * event loop. Bytes from each socket gather in a buffer of its own until a whole request is there;
 * it is then recorded, passed to the handler, and answered or left waiting. Nothing arrives unless
 * events are processed, which the waiting method does itself. The static helpers only build SOAP
 * reply bodies for handlers to return.
 */
#include "localHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

CLocalHttpServer::CLocalHttpServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &CLocalHttpServer::onNewConnection);
}

bool CLocalHttpServer::start()
{
    // Port 0 lets the system pick a free port, so the address can be built only after this has
    // succeeded.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString CLocalHttpServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

bool CLocalHttpServer::waitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The count covers all requests kept since the last clearing, not just those that come during
    // the wait.
    while (m_requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return m_requests.size() >= count;
}

QByteArray CLocalHttpServer::soapEnvelope(const QByteArray& bodyXml)
{
    // The body goes in unescaped, so callers must pass well-formed XML.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>"
        + bodyXml + "</soap:Body></soap:Envelope>";
}

SHttpReply CLocalHttpServer::soapFault(const QString& faultString)
{
    SHttpReply reply;
    reply.status = 500;
    reply.body = soapEnvelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>"
                              + faultString.toHtmlEscaped().toUtf8() + "</faultstring></soap:Fault>");
    return reply;
}

QByteArray CLocalHttpServer::findUpdateAnswer(const QByteArray& result, const QString& version, const QString& url)
{
    // Only the address is escaped: "?a=1&b=2" becomes "?a=1&amp;b=2". The result and version must
    // hold no markup characters.
    return soapEnvelope("<FindUpdateResponse xmlns=\"http://updates.zyxlabs.com/CheckForUpdates\">"
                        "<FindUpdateResult>" + result + "</FindUpdateResult>"
                        "<newVersion>" + version.toUtf8() + "</newVersion>"
                        "<downloadURL>" + url.toHtmlEscaped().toUtf8() + "</downloadURL>"
                        "</FindUpdateResponse>");
}

QByteArray CLocalHttpServer::findUpdateWithNotesAnswer(const QByteArray& result, const QString& version,
                                                       const QString& url, const QString& notes)
{
    // Base64 lets the notes hold markup and line breaks without escaping.
    return soapEnvelope("<FindUpdateWithNotesResponse xmlns=\"http://updates.zyxlabs.com/CheckForUpdates\">"
                        "<FindUpdateWithNotesResult>" + result + "</FindUpdateWithNotesResult>"
                        "<newVersion>" + version.toUtf8() + "</newVersion>"
                        "<downloadURL>" + url.toHtmlEscaped().toUtf8() + "</downloadURL>"
                        "<releaseNotesB64>" + notes.toUtf8().toBase64() + "</releaseNotesB64>"
                        "</FindUpdateWithNotesResponse>");
}

void CLocalHttpServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            m_buffers.remove(socket);
            // Deletion is deferred because the socket is still emitting this signal.
            socket->deleteLater();
        });
    }
}

void CLocalHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        // For "GET /a HTTP/1.1", "Host: x" and the blank line this gives 24, so the body starts at
        // 28.
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        SHttpRequest request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
        }
        // A missing header counts as 0, an empty body.
        const int length = request.headers.value("content-length").toInt();
        // The buffer stays untouched, so the headers are parsed again when more bytes come.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        // Recorded before the handler runs and the signal goes out, so both can already find it in
        // the list.
        m_requests.append(request);

        const SHttpReply reply = m_handler ? m_handler(request) : SHttpReply();
        emit requestReceived();
        // The socket stays open, and the loop looks for a further request in the buffer.
        if (reply.silent)
            continue;
        if (!reply.raw.isEmpty()) {
            socket->write(reply.raw);
        } else {
            socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status < 400 ? " OK" : " Error")
                          + "\r\nContent-Type: " + reply.contentType
                          + "\r\nContent-Length: " + QByteArray::number(reply.body.size())
                          + "\r\nConnection: close\r\n\r\n" + reply.body);
        }
        // Qt sends the pending bytes before it closes the connection.
        socket->disconnectFromHost();
        return;
    }
}
