/*
 * Builds the JSON of an event, puts it into the address and follows it through host lookup and
 * transfer. An event is counted from before its lookup until endEvent, which every outcome reaches
 * once, and endNetworkWork relies on that count to know when it may stop waiting. Two flags mark
 * the end: the first refuses new events, the second, set after the grace time, keeps finished
 * lookups from starting a request.
 */
#include "mixpanelStatisticSender.h"

#include "answerBound.h"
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
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {
const char* const kBuiltInAddress = "https://analytics.zyxlabs.com";
const char* const kAddressKey = "Analytics/BaseAddress";
} // namespace

// The user ID is read once, so all events of this sender carry the same one.
CMixpanelStatisticSender::CMixpanelStatisticSender(const QString& instance, const QString& token, QObject* parent)
    : QObject(parent)
    , m_token(token)
    , m_userId(ZYX_zox2::getUserID())
    , m_instance(instance)
{
}

QString CMixpanelStatisticSender::trackAddress()
{
    QString base = ZYX_zox2::getSettingsValue(QLatin1String(kAddressKey)).toString().trimmed();
    if (base.isEmpty())
        base = QLatin1String(kBuiltInAddress);
    // Strips every trailing slash, so a setting that ends in two of them does not double the slash
    // of the path.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/track/?data=");
}

// Each match replaces the one before: for loopback, A, an IPv6 address and B the result is B.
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

void CMixpanelStatisticSender::send(const QString& eventName, const StatisticProperties& properties)
{
    if (m_ending || !ZYX_zox2::isStatisticSent())
        return;
    QJsonObject propertiesObject;
    // A later insert replaces an earlier one of the same name, so the event's own properties win
    // over the common ones.
    addDefaultProperties(propertiesObject);
    addSuperProperties(propertiesObject);
    addProperties(propertiesObject, properties);
    QJsonObject event;
    event.insert(QStringLiteral("event"), eventName);
    event.insert(QStringLiteral("properties"), propertiesObject);
    const QByteArray json = AnalyticsJson::toJson(event);

    // The address as the settings hold it now: a sender made at the session's start still follows a
    // changed address.
    const QUrl url(trackAddress() + QString::fromLatin1(json.toBase64()));
    // Counted before the lookup, so the end also waits for events that have no reply yet.
    ++m_onTheirWay;
    HostLookups::resolve(url, this, [this, url](const QString& error) {
        if (m_abandoned || !error.isEmpty())
            endEvent();
        else
            get(url);
    });
}

void CMixpanelStatisticSender::get(const QUrl& url)
{
    // The replies are children of this manager, which is how endNetworkWork finds them.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(kReplyTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    AnswerBound::limitBuffer(reply);
    // The answer is not used: it is dropped as it comes, and one past the bound ends the transfer.
    auto taken = std::make_shared<qint64>(0);
    // Both connections below copy this lambda; the shared counter makes them add to one total.
    auto drop = [reply, taken] {
        if (!reply->isFinished() && !AnswerBound::take(reply, AnswerBound::kMaxAnswerBytes, *taken, nullptr)) {
            ZYX_LOG('W', QStringLiteral("Analytics answer larger than %1 bytes: transfer ended")
                             .arg(AnswerBound::kMaxAnswerBytes));
            // Aborting also emits finished, so the event is still counted down.
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, drop);
    connect(reply, &QNetworkReply::readyRead, this, drop);
    // Comes after success, error, timeout and abort alike. The reply is emitting at this moment,
    // hence deleteLater.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        endEvent();
    });
}

void CMixpanelStatisticSender::endEvent()
{
    // Lowered before the signal, because the waiting loop tests the count in its slot.
    --m_onTheirWay;
    emit eventEnded();
}

void CMixpanelStatisticSender::endNetworkWork()
{
    if (m_ending)
        return;
    // Set before the loop runs: events handled there may call send or this method again, and both
    // then return at once.
    m_ending = true;
    if (m_onTheirWay > 0) {
        QEventLoop loop;
        QTimer::singleShot(kEndGraceMs, &loop, &QEventLoop::quit);
        connect(this, &CMixpanelStatisticSender::eventEnded, &loop, [this, &loop] {
            if (m_onTheirWay == 0)
                loop.quit();
        });
        loop.exec();
    }
    // Must precede the aborts; a lookup that finishes later then ends its event without a request.
    m_abandoned = true;
    if (m_network) {
        for (QNetworkReply* reply : m_network->findChildren<QNetworkReply*>())
            reply->abort();
    }
}

void CMixpanelStatisticSender::addDefaultProperties(QJsonObject& properties)
{
    properties.insert(QStringLiteral("token"), m_token);
    properties.insert(QStringLiteral("distinct_id"), m_userId);
    properties.insert(QStringLiteral("time"), AnalyticsJson::number(QDateTime::currentMSecsSinceEpoch()));
    const QString ip = lastExternalIPv4(QNetworkInterface::allAddresses());
    if (!ip.isEmpty())
        properties.insert(QStringLiteral("ip"), ip);
}

// If the collector is not finished, the event still goes, without these properties.
void CMixpanelStatisticSender::addSuperProperties(QJsonObject& properties)
{
    if (!HardwareCollector::instance()->isFinished()) {
        ZYX_zox2::logAssertion("ASSERT_X_RETURN", __FILE__, __LINE__);
        return;
    }
    const ComputerData data = HardwareCollector::instance()->computerData();
    properties.insert(QStringLiteral("Build Number"), AnalyticsJson::number(ZYX_zox2::ProductVersion::kBuildNumber));
    properties.insert(QStringLiteral("Product Language"), ZYX_zox2::CLanguageManager::instance()->settingsAbbrv());
    properties.insert(QStringLiteral("Product Version"), QLatin1String(ZYX_zox2::ProductVersion::kReleaseText));
    properties.insert(QStringLiteral("Platform"), data.platform);
    properties.insert(QStringLiteral("OS version"), data.osVersion);
    properties.insert(QStringLiteral("Instance"), m_instance);
    properties.insert(QStringLiteral("Zyx User ID"), m_userId);
}

void CMixpanelStatisticSender::addProperties(QJsonObject& properties, const StatisticProperties& list)
{
    for (const auto& pair : list)
        properties.insert(pair.first, pair.second);
}
