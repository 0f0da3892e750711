#include "soapHttpTransport.h"

#include <KDSoapClient/KDSoapClientInterface.h>
#include <KDSoapClient/KDSoapPendingCall.h>
#include <KDSoapClient/KDSoapPendingCallWatcher.h>

#include <QTimer>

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

CSoapResponse::CSoapResponse(const KDSoapMessage& message)
    : m_message(message)
{
}

bool CSoapResponse::isFault() const
{
    return m_message.isFault();
}

QString CSoapResponse::faultString() const
{
    return valueText(QStringLiteral("faultstring"));
}

bool CSoapResponse::hasValue(const QString& name) const
{
    return !m_message.childValues().child(name).isNull();
}

QString CSoapResponse::valueText(const QString& name) const
{
    return m_message.childValues().child(name).value().toString();
}

CSoapHttpTransport::CSoapHttpTransport(QObject* parent)
    : QObject(parent)
{
}

CSoapHttpTransport::~CSoapHttpTransport()
{
    dropPending(true);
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
    dropPending();
    m_cancelled = false;
    // One client per request: dropping a request destroys its client, and with it its network reply.
    m_client = std::make_shared<KDSoapClientInterface>(endPoint(m_baseAddress, path), request.methodNamespace());
    m_client->setTimeout(m_timeoutMs);
    KDSoapMessage message;
    message.setUse(KDSoapMessage::EncodedUse);
    message.childValues() = request.arguments();
    m_watcher = new KDSoapPendingCallWatcher(m_client->asyncCall(request.method(), message, m_action), this);
    connect(m_watcher, &KDSoapPendingCallWatcher::finished, this, &CSoapHttpTransport::onFinished);
}

void CSoapHttpTransport::abort()
{
    if (!isPending())
        return;
    dropPending();
    m_cancelled = true;
}

void CSoapHttpTransport::dropPending(bool destroyNow)
{
    if (m_watcher) {
        m_watcher->disconnect(this);
        m_watcher->deleteLater();
        m_watcher = nullptr;
    }
    std::shared_ptr<KDSoapClientInterface> retired = std::move(m_client);
    if (retired && !destroyNow)
        QTimer::singleShot(0, [retired]() {});
}

void CSoapHttpTransport::onFinished(KDSoapPendingCallWatcher* watcher)
{
    if (watcher != m_watcher)
        return;
    m_response = CSoapResponse(watcher->returnMessage());
    m_watcher = nullptr;
    watcher->deleteLater();
    // The client stays until the next request: its reply may still be delivering this signal.
    emit responseReady();
}
