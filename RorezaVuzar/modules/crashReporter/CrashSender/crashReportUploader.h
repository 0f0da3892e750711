#pragma once
// Sends one crash report to the crash-report server: an HTTP POST of the report as UTF-8 text. The
// server's address is the setting "crashReportUrl", with our own server as its default.

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

static const char* const g_crashReportUrlKey = "crashReportUrl";
static const char* const g_defaultCrashReportUrl = "https://crashreports.zyxlabs.com/submit";

class CCrashReportUploader : public QObject
{
    Q_OBJECT

public:
    explicit CCrashReportUploader(QObject* parent = nullptr);

    // The server from the settings; only http and https addresses are used.
    static QUrl serverUrl();
    void send(const QByteArray& body);

signals:
    // error is empty on success.
    void finished(bool ok, const QString& error);

private:
    QNetworkAccessManager m_network;
};
