/*
 * Sends SOAP calls over HTTP and turns each answer into a set of named texts or a fault. A request
 * is serialised, its host resolved and the post made; the bytes gather as they arrive, are parsed
 * once the reply has finished, and the result is stored before responseReady is emitted. A
 * timeout, a failed lookup, an oversized answer and unreadable XML all end the same way, as a
 * fault response. One request is in flight at a time: a new submission, an ending and the
 * destructor clear the shared reply, timer and buffer through dropPending().
 */
#include "soapHttpTransport.h"

#include "answerBound.h"
#include "hostLookups.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kEnvelope12Ns = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
const QString kEncodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString kXsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kXsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// The XML Schema type a simple value is sent as; empty for none.
QString schemaType(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QString: return QStringLiteral("string");
    case QMetaType::Int: return QStringLiteral("int");
    case QMetaType::UInt: return QStringLiteral("unsignedInt");
    case QMetaType::LongLong: return QStringLiteral("long");
    case QMetaType::ULongLong: return QStringLiteral("unsignedLong");
    case QMetaType::Double: return QStringLiteral("double");
    case QMetaType::Float: return QStringLiteral("float");
    case QMetaType::Bool: return QStringLiteral("boolean");
    default: return QString();
    }
}

QString schemaText(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Seventeen significant digits bring a double back unchanged, and nine a float: 0.1 goes out
    // as 0.10000000000000001 from a double and as 0.100000001 from a float.
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 9);
    default: return value.toString();
    }
}

void writeValue(QXmlStreamWriter& writer, const KDSoapValue& value)
{
    if (value.namespaceUri().isEmpty())
        writer.writeStartElement(value.name());
    else
        writer.writeStartElement(value.namespaceUri(), value.name());
    // A value with children is written as a plain container: neither its own value nor an xsi:type
    // goes out.
    const KDSoapValueList& children = value.childValues();
    if (children.isEmpty()) {
        const QString type = schemaType(value.value());
        if (!type.isEmpty())
            writer.writeAttribute(kXsiNs, QStringLiteral("type"), QStringLiteral("xsd:") + type);
        // A value, even an empty text, is written out in full: <name></name>.
        if (value.value().isValid())
            writer.writeCharacters(schemaText(value.value()));
    }
    for (const KDSoapValue& child : children)
        writeValue(writer, child);
    writer.writeEndElement();
}

} // namespace

CSoapRequest::CSoapRequest(const QString& method, const QString& methodNamespace)
    : m_method(method)
    , m_namespace(methodNamespace)
{
}

void CSoapRequest::addArgument(const QString& name, const QVariant& value)
{
    m_arguments.append(KDSoapValue(name, value));
}

void CSoapRequest::addArgument(const KDSoapValue& value)
{
    m_arguments.append(value);
}

QByteArray CSoapRequest::toXml() const
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    // Declared before the envelope, they are declared on it.
    writer.writeNamespace(kEnvelopeNs, QStringLiteral("soap"));
    writer.writeNamespace(kEncodingNs, QStringLiteral("soap-enc"));
    writer.writeNamespace(kXsdNs, QStringLiteral("xsd"));
    writer.writeNamespace(kXsiNs, QStringLiteral("xsi"));
    writer.writeStartElement(kEnvelopeNs, QStringLiteral("Envelope"));
    writer.writeStartElement(kEnvelopeNs, QStringLiteral("Body"));
    writer.writeStartElement(m_namespace, m_method);
    for (const KDSoapValue& argument : m_arguments)
        writeValue(writer, argument);
    // Closes the method element, the Body and the Envelope, all still open here.
    writer.writeEndDocument();
    return xml;
}

CSoapResponse CSoapResponse::fault(const QString& faultString)
{
    CSoapResponse response;
    response.m_fault = true;
    response.m_values.insert(QStringLiteral("faultstring"), faultString);
    return response;
}

CSoapResponse CSoapResponse::fromXml(const QByteArray& xml, bool* ok)
{
    // Envelope, Body, then the method element (or the fault) and its children: the first child of
    // each name counts; headers and anything after the first body element are passed over.
    CSoapResponse response;
    bool found = false;
    QXmlStreamReader reader(xml);
    // The nesting level of the element being read. skipCurrentElement() and readElementText()
    // consume the end tag themselves, so the loop does not see it and each such call needs its own
    // --depth; without that, later elements would be judged a level too deep.
    int depth = 0;
    QString envelopeNs;
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // SOAP forbids a DTD in a message, and stopping here keeps entities it declares from being
        // expanded in the texts below.
        if (token == QXmlStreamReader::DTD) {
            reader.raiseError(QStringLiteral("a document type declaration is not accepted"));
            break;
        }
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QString ns = reader.namespaceUri().toString();
        const QStringRef name = reader.name();
        if (depth == 1) {
            if (name != QLatin1String("Envelope") || (ns != kEnvelopeNs && ns != kEnvelope12Ns)) {
                reader.raiseError(QStringLiteral("no SOAP envelope"));
                break;
            }
            envelopeNs = ns;
        } else if (depth == 2) {
            if (name != QLatin1String("Body") || ns != envelopeNs || found) {
                reader.skipCurrentElement();
                --depth;
            }
        } else if (depth == 3) {
            if (found) {
                reader.skipCurrentElement();
                --depth;
                continue;
            }
            found = true;
            // A Fault element in a namespace other than the envelope's counts as an ordinary
            // method answer.
            response.m_fault = name == QLatin1String("Fault") && ns == envelopeNs;
        } else if (depth == 4) {
            const QString child = name.toString();
            // The text of nested elements is joined in, so a SOAP 1.2 Reason whose Text child says
            // "Busy" is stored as Reason with the text "Busy".
            const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!response.m_values.contains(child))
                response.m_values.insert(child, text);
            --depth;
        }
    }
    // An empty Body becomes an error here, while a method element without children is a valid
    // answer with no values.
    if (!reader.hasError() && !found)
        reader.raiseError(QStringLiteral("no SOAP body"));
    if (ok)
        *ok = !reader.hasError();
    if (reader.hasError())
        return fault(QCoreApplication::translate("CSoapHttpTransport", "The server’s answer is not a SOAP message: %1")
                         .arg(reader.errorString()));
    return response;
}

QString CSoapResponse::faultString() const
{
    const QString text = m_values.value(QStringLiteral("faultstring"));
    // SOAP 1.2 says it in Reason.
    return text.isEmpty() ? m_values.value(QStringLiteral("Reason")).trimmed() : text;
}

CSoapHttpTransport::CSoapHttpTransport(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { finish(CSoapResponse::fault(tr("The server did not answer in time."))); });
}

CSoapHttpTransport::~CSoapHttpTransport()
{
    dropPending();
}

void CSoapHttpTransport::setHost(const QString& baseAddress)
{
    m_baseAddress = baseAddress;
}

QString CSoapHttpTransport::endPoint(const QString& baseAddress, const QString& path)
{
    QString base = baseAddress.trimmed();
    if (!base.contains(QLatin1String("://")))
        base.prepend(QLatin1String("http://"));
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}

void CSoapHttpTransport::submitRequest(const CSoapRequest& request, const QString& path)
{
    // A request still in flight is replaced silently: no responseReady comes for it.
    dropPending();
    m_cancelled = false;
    QNetworkRequest post(QUrl(endPoint(m_baseAddress, path)));
    post.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml;charset=utf-8"));
    post.setRawHeader("SoapAction", '"' + m_action.toUtf8() + '"');
    // A lookup cannot be called back, so its answer may come after its request was dropped. The
    // number tells an older submission's answer from the current one's; m_resolving catches the
    // case where the number still matches but a timeout or abort() has ended the request.
    const quint64 submission = ++m_submission;
    m_resolving = true;
    // The time limit covers the host's lookup too.
    m_timer.start(m_timeoutMs);
    // The body is serialised now and captured by value, so the caller's request need not outlive
    // this call.
    HostLookups::resolve(post.url(), this, [this, post, body = request.toXml(), submission](const QString& error) {
        if (submission != m_submission || !m_resolving)
            return; // dropped or replaced meanwhile
        m_resolving = false;
        if (!error.isEmpty()) {
            finish(CSoapResponse::fault(error));
            return;
        }
        m_reply = m_network->post(post, body);
        AnswerBound::limitBuffer(m_reply, m_maxAnswerBytes);
        // The announced length is looked at before any of the answer comes.
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &CSoapHttpTransport::takeAnswer);
        connect(m_reply, &QNetworkReply::readyRead, this, &CSoapHttpTransport::takeAnswer);
        connect(m_reply, &QNetworkReply::finished, this, &CSoapHttpTransport::onFinished);
    });
}

void CSoapHttpTransport::abort()
{
    // With nothing in flight, m_cancelled stays as it was. A cancelled request ends without
    // responseReady.
    if (!isPending())
        return;
    dropPending();
    m_cancelled = true;
}

// False means there is no reply to go on with: either none was there, or the answer was refused
// and finish() has already run. Receivers may have destroyed this object by then, so a caller must
// return without touching a member.
bool CSoapHttpTransport::takeAnswer()
{
    if (!m_reply)
        return false;
    // Each byte taken is kept in m_answer, so its size is the total so far and no separate counter
    // has to be reset.
    qint64 taken = m_answer.size();
    if (!AnswerBound::take(m_reply, m_maxAnswerBytes, taken, &m_answer)) {
        finish(CSoapResponse::fault(tr("The server’s answer is larger than %1 bytes and was refused.")
                                        .arg(m_maxAnswerBytes)));
        return false;
    }
    return true;
}

void CSoapHttpTransport::onFinished()
{
    // Takes the bytes still in the reply before parsing, since the answer is complete only with
    // them.
    if (!m_reply || !takeAnswer())
        return;
    bool ok = false;
    // Parsed into a local, because finish() clears m_answer and lets go of the reply before it
    // stores the response.
    const CSoapResponse answer = CSoapResponse::fromXml(m_answer, &ok);
    // An HTTP error may still carry a SOAP fault; without one the transport's own error says it.
    if (!ok && m_reply->error() != QNetworkReply::NoError)
        finish(CSoapResponse::fault(m_reply->errorString()));
    else
        finish(answer);
}

void CSoapHttpTransport::finish(const CSoapResponse& response)
{
    // Clearing comes first, so that a receiver can submit the next request from within
    // responseReady without having it dropped here. The signal comes last, after the response is
    // stored, because a receiver may also destroy this object.
    dropPending();
    m_response = response;
    emit responseReady();
}

void CSoapHttpTransport::dropPending()
{
    m_resolving = false;
    m_timer.stop();
    // Bytes left here would be put in front of the next answer and counted against its limit.
    m_answer.clear();
    QNetworkReply* reply = m_reply;
    // Cleared and disconnected before abort(), which emits finished at once: otherwise
    // onFinished() would run in the middle of the clean-up and report a result for a dropped
    // request.
    m_reply = nullptr;
    if (!reply)
        return;
    reply->disconnect(this);
    reply->abort();
    // A receiver of responseReady may destroy this transport, and its network manager with it, while
    // the reply is still delivering its own signal: the reply leaves the manager and goes later.
    reply->setParent(nullptr);
    reply->deleteLater();
}
