#include "mixpanelStatisticSender.h"

#include "hardwareCollector.h"
#include "hostLookups.h"
#include "jsonWriter.h"

#include "languageSupport/languageManager.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"
#include "utilsDll/productVersion.h"
#include "utilsDll/settings.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {
const char* const kBuiltInAddress = "https://analytics.zyxlabs.com";
const char* const kAddressKey = "Analytics/BaseAddress";
} // namespace

CMixpanelStatisticSender::CMixpanelStatisticSender(const QString& instance, const QString& token, QObject* parent)
    : QObject(parent)
    , m_token(token)
    , m_userId(ZYX_zox2::getUserID())
    , m_url(trackAddress())
    , m_instance(instance)
{
}

QString CMixpanelStatisticSender::trackAddress()
{
    QString base = ZYX_zox2::getSettingsValue(QLatin1String(kAddressKey)).toString().trimmed();
    if (base.isEmpty())
        base = QLatin1String(kBuiltInAddress);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/track/?data=");
}

QString CMixpanelStatisticSender::lastExternalIPv4(const QList<QHostAddress>& addresses)
{
    QString ip;
    for (const QHostAddress& address : addresses) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol || address == QHostAddress(QHostAddress::LocalHost))
            continue;
        ip = address.toString();
    }
    return ip;
}

void CMixpanelStatisticSender::send(const QString& eventName, const StatisticProperties& properties, bool waitForReply)
{
    if (m_ending || !ZYX_zox2::isStatisticSent())
        return;
    ZyxJsonObject propertiesObject;
    addDefaultProperties(propertiesObject);
    addSuperProperties(propertiesObject);
    addProperties(propertiesObject, properties);
    ZyxJsonObject event;
    event.insert(QStringLiteral("event"), ZyxJsonValue(eventName));
    event.insert(QStringLiteral("properties"), ZyxJsonValue(&propertiesObject));
    const QByteArray json = ZyxJsonDocument(&event).toJson();

    const QUrl url(m_url + QString::fromLatin1(json.toBase64()));
    auto ended = std::make_shared<bool>(false);
    HostLookups::resolve(url, this, [this, url, ended](const QString& error) {
        if (m_ending || !error.isEmpty()) {
            *ended = true;
            emit eventEnded();
            return;
        }
        get(url, ended);
    });
    if (waitForReply) {
        QEventLoop loop;
        connect(this, &CMixpanelStatisticSender::eventEnded, &loop, [&loop, ended] {
            if (*ended)
                loop.quit();
        });
        loop.exec();
    }
}

void CMixpanelStatisticSender::get(const QUrl& url, const std::shared_ptr<bool>& ended)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(kReplyTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    // Nothing reads the reply; it goes once it is done.
    connect(reply, &QNetworkReply::finished, this, [this, reply, ended] {
        reply->deleteLater();
        *ended = true;
        emit eventEnded();
    });
}

void CMixpanelStatisticSender::endNetworkWork()
{
    m_ending = true;
    if (m_network) {
        for (QNetworkReply* reply : m_network->findChildren<QNetworkReply*>())
            reply->abort();
    }
}

void CMixpanelStatisticSender::addDefaultProperties(ZyxJsonObject& properties)
{
    properties.insert(QStringLiteral("token"), ZyxJsonValue(m_token));
    properties.insert(QStringLiteral("distinct_id"), ZyxJsonValue(m_userId));
    properties.insert(QStringLiteral("time"), ZyxJsonValue(QDateTime::currentMSecsSinceEpoch()));
    const QString ip = lastExternalIPv4(QNetworkInterface::allAddresses());
    if (!ip.isEmpty())
        properties.insert(QStringLiteral("ip"), ZyxJsonValue(ip));
}

void CMixpanelStatisticSender::addSuperProperties(ZyxJsonObject& properties)
{
    if (!HardwareCollector::instance()->isFinished()) {
        ZYX_zox2::logAssertion("ASSERT_X_RETURN", __FILE__, __LINE__);
        return;
    }
    const ComputerData data = HardwareCollector::instance()->computerData();
    properties.insert(QStringLiteral("Build Number"), ZyxJsonValue(qint64(ZYX_zox2::ProductVersion::kBuildNumber)));
    properties.insert(QStringLiteral("Product Language"), ZyxJsonValue(ZYX_zox2::CLanguageManager::instance()->settingsAbbrv()));
    properties.insert(QStringLiteral("Product Version"), ZyxJsonValue(QLatin1String(ZYX_zox2::ProductVersion::kReleaseText)));
    properties.insert(QStringLiteral("Platform"), ZyxJsonValue(data.platform));
    properties.insert(QStringLiteral("OS version"), ZyxJsonValue(data.osVersion));
    properties.insert(QStringLiteral("Instance"), ZyxJsonValue(m_instance));
    properties.insert(QStringLiteral("Zyx User ID"), ZyxJsonValue(m_userId));
}

void CMixpanelStatisticSender::addProperties(ZyxJsonObject& properties, const StatisticProperties& list)
{
    for (const auto& pair : list)
        properties.insert(pair.first, ZyxJsonValue(pair.second));
}
