#pragma once
// SOAP 1.1 over HTTP for the maker's web services, on KDSoap. One request at a time: the transport
// is given a base address and a SOAPAction, submits one message to a path and signals
// responseReady() when the answer is in. Everything that goes wrong on the way (no connection, an
// HTTP error, a time-out, an answer that is not SOAP) arrives as a fault whose fault string says
// what happened, so callers handle one kind of failure.

#include <KDSoapClient/KDSoapMessage.h>
#include <KDSoapClient/KDSoapValue.h>

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

class KDSoapClientInterface;
class KDSoapPendingCallWatcher;

// The message to send: a method element in its namespace with its argument elements in order.
// Arguments have no namespace of their own.
class CSoapRequest
{
public:
    CSoapRequest(const QString& method, const QString& methodNamespace);

    const QString& method() const { return m_method; }
    const QString& methodNamespace() const { return m_namespace; }
    const KDSoapValueList& arguments() const { return m_arguments; }

    // A simple argument; its type attribute follows the value's type (text, int, double, bool).
    void addArgument(const QString& name, const QVariant& value);
    void addArgument(const KDSoapValue& value);

private:
    QString m_method;
    QString m_namespace;
    KDSoapValueList m_arguments;
};

// The answer: either a fault with its fault string, or the response's method element.
class CSoapResponse
{
public:
    CSoapResponse() = default;
    explicit CSoapResponse(const KDSoapMessage& message);

    bool isFault() const;
    QString faultString() const;
    // The method element's child of that name exists.
    bool hasValue(const QString& name) const;
    // Its text; empty when it does not exist.
    QString valueText(const QString& name) const;

private:
    KDSoapMessage m_message;
};

class CSoapHttpTransport : public QObject
{
    Q_OBJECT
public:
    // A request that has no answer after this long ends as a fault.
    static constexpr int kDefaultTimeoutMs = 30000;

    explicit CSoapHttpTransport(QObject* parent = nullptr);
    ~CSoapHttpTransport() override;

    // Scheme, host and optional port, for instance "https://updates.example.com" or
    // "http://127.0.0.1:8080"; a bare host name means plain HTTP on the default port.
    void setHost(const QString& baseAddress);
    QString host() const { return m_baseAddress; }
    void setAction(const QString& soapAction) { m_action = soapAction; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    // Sends the request to the path on the host; a request still pending is dropped first.
    void submitRequest(const CSoapRequest& request, const QString& path);
    // A request has been submitted and its answer is not in yet.
    bool isPending() const { return m_watcher != nullptr; }
    // Drops the pending request: responseReady() does not come for it and wasCancelled() turns true.
    void abort();
    bool wasCancelled() const { return m_cancelled; }

    // The answer of the last request that ended.
    const CSoapResponse& getResponse() const { return m_response; }

    // The address a path is sent to.
    static QString endPoint(const QString& baseAddress, const QString& path);

signals:
    void responseReady();

private slots:
    void onFinished(KDSoapPendingCallWatcher* watcher);

private:
    // Retires the pending request; its client is destroyed once control is back in the event loop,
    // never inside one of its own signals. The destructor destroys it at once.
    void dropPending(bool destroyNow = false);

    std::shared_ptr<KDSoapClientInterface> m_client;
    KDSoapPendingCallWatcher* m_watcher = nullptr;
    CSoapResponse m_response;
    QString m_baseAddress;
    QString m_action;
    int m_timeoutMs = kDefaultTimeoutMs;
    bool m_cancelled = false;
};
