#pragma once
// SOAP 1.1 over HTTP for our web services; arguments are KDSoap values. One request at a
// time: the transport is given a base address and a SOAPAction, submits one message to a path and
// signals responseReady() when the answer is in. Everything that goes wrong on the way (no
// connection, an HTTP error, a time-out, an answer that is not SOAP or larger than its bound) arrives
// as a fault whose fault string says what happened, so callers handle one kind of failure. An answer
// is read as it comes and refused as soon as it passes its bound.

#include "answerBound.h"

#include <KDSoapClient/KDSoapValue.h>

#include <QByteArray>
#include <QHash>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>

class QNetworkAccessManager;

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

    // The SOAP 1.1 envelope of the request, encoded use.
    QByteArray toXml() const;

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
    // A fault made on this side: a failed transport or a refused answer.
    static CSoapResponse fault(const QString& faultString);
    // Reads a SOAP answer; bytes that are not one become a fault saying why. ok tells which.
    static CSoapResponse fromXml(const QByteArray& xml, bool* ok = nullptr);

    bool isFault() const { return m_fault; }
    QString faultString() const;
    // The method element's child of that name exists.
    bool hasValue(const QString& name) const { return m_values.contains(name); }
    // Its text; empty when it does not exist.
    QString valueText(const QString& name) const { return m_values.value(name); }

private:
    bool m_fault = false;
    QHash<QString, QString> m_values; // the first child of each name
};

class CSoapHttpTransport : public QObject
{
    Q_OBJECT
public:
    // A request that has no answer after this long ends as a fault.
    static constexpr int kDefaultTimeoutMs = 30000;
    // The largest answer read: the services answer a few short texts (release notes among them).
    static constexpr qint64 kDefaultMaxAnswerBytes = AnswerBound::kMaxAnswerBytes;

    explicit CSoapHttpTransport(QObject* parent = nullptr);
    ~CSoapHttpTransport() override;

    // Scheme, host and optional port, for instance "https://updates.example.com" or
    // "http://127.0.0.1:8080"; a bare host name means plain HTTP on the default port.
    void setHost(const QString& baseAddress);
    QString host() const { return m_baseAddress; }
    void setAction(const QString& soapAction) { m_action = soapAction; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }

    // Sends the request to the path on the host; a request still pending is dropped first.
    void submitRequest(const CSoapRequest& request, const QString& path);
    // A request has been submitted and its answer is not in yet.
    bool isPending() const { return m_resolving || m_reply != nullptr; }
    // Drops the pending request: responseReady() does not come for it and wasCancelled() turns true.
    void abort();
    bool wasCancelled() const { return m_cancelled; }

    // The answer of the last request that ended.
    const CSoapResponse& getResponse() const { return m_response; }

    // The address a path is sent to.
    static QString endPoint(const QString& baseAddress, const QString& path);

signals:
    void responseReady();

private:
    // Takes what has come in; false when the answer passed its bound and was refused.
    bool takeAnswer();
    void onFinished();
    // Ends the pending request with the response and tells the caller.
    void finish(const CSoapResponse& response);
    // Lets the pending reply go; it is deleted once control is back in the event loop.
    void dropPending();

    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_answer;
    QTimer m_timer;
    CSoapResponse m_response;
    QString m_baseAddress;
    QString m_action;
    int m_timeoutMs = kDefaultTimeoutMs;
    qint64 m_maxAnswerBytes = kDefaultMaxAnswerBytes;
    bool m_cancelled = false;
    bool m_resolving = false; // the request waits for its host's lookup
    quint64 m_submission = 0; // tells a lookup's answer for a dropped request from the current one
};
