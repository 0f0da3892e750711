/*
 * Posts the bytes of a crash report over HTTP and reports the outcome through the finished signal,
 * which arrives later, so the caller needs a running event loop.
 */
#include "crashReportUploader.h"

#include "utilsDll/settings.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
const int kTransferTimeoutMs = 30000;
} // namespace

CCrashReportUploader::CCrashReportUploader(QObject* parent)
    : QObject(parent)
{
}

// A setting that is empty, malformed or has another scheme, such as ftp, gives way to the default
// address.
QUrl CCrashReportUploader::serverUrl()
{
    const QUrl url(ZYX_zox2::getSettingsValue(QLatin1String(g_crashReportUrlKey), QLatin1String(g_defaultCrashReportUrl))
                       .toString());
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        return url;
    return QUrl(QLatin1String(g_defaultCrashReportUrl));
}

void CCrashReportUploader::send(const QByteArray& body)
{
    QNetworkRequest request(serverUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=utf-8"));
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = m_network.post(request, body);
    connect(reply, &QNetworkReply::finished, this, [this, reply]() {
        // The reply is still emitting its signal here, so it must not be deleted at once.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Without an HTTP answer the attribute is missing and status is 0, which counts as a
        // failure.
        if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
            emit finished(true, QString());
        else
            emit finished(false, reply->errorString());
    });
}
