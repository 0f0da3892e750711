#pragma once
// Usage statistics for the maker's statistics service: at most one SOAP request
// "SendPluginUserInfo" a day, with the user's ID, the product, the hardware inventory and, per host
// program, launch, crash and processed-image counters with the versions of the hosts found
// installed. Only with the user's consent to usage statistics: without it nothing is sent.
//
// The counters live in the settings group "UsageStatistic" and start afresh for every product
// version. The service is contacted at the host in the environment variable
// "ZYX_ORTHIX2_STATISTIC_URL" when set, else at the setting "Statistics/HostName", else at our
// application-data host; the SOAP namespace always names the statistics host.

#include "soapHttpTransport.h"

#include <QObject>
#include <QStringList>

class QSettings;
namespace ZYX_zox2 {
struct SInstalledComponents;
}

class CStatisticSender : public QObject
{
    Q_OBJECT
public:
    using HostList = QList<QPair<QString, QString>>;

    CStatisticSender();

    virtual void resetCounters();
    virtual QString soapAction();
    virtual QString soapMethod();
    virtual QString soapNamespace();

    void checkProductVersion();
    void incrementLaunchCount(int launchMode);
    static void incrementProcessedCount(int launchMode);
    static int launchCount(int launchMode);
    static QString launchCounterKey(int launchMode);
    static QStringList counterKeys();
    static int readCounter(QSettings& settings, const QString& key);
    // The product version the counters belong to: the build text of the product's version.
    static QString productVersion();
    // Where the request goes: scheme (or none for plain HTTP), host and optional port.
    static QString hostAddress();

    static void appendPhotoshopHosts(HostList& hosts, const ZYX_zox2::SInstalledComponents& components);
    static void appendLightroomHost(HostList& hosts, const ZYX_zox2::SInstalledComponents& components);
    static void appendElementsHosts(HostList& hosts, const ZYX_zox2::SInstalledComponents& components);
    static void appendApertureHost(HostList& hosts, const ZYX_zox2::SInstalledComponents& components);

    // The request as it would go out now.
    CSoapRequest buildRequest(bool feedback);

public slots:
    void sendStatistic();

protected:
    virtual void addProductInfo(CSoapRequest& message, const QString& version, bool feedback);
    virtual void addSystemInfo(CSoapRequest& message, int revision, bool feedback);
    virtual void addExtraInfo(CSoapRequest& message, int revision, bool feedback);
    virtual void addPluginInfo(CSoapRequest& message, int revision, bool feedback);

    // One named item of a struct; "empty" sends 0, false or no value instead.
    void addSoapValue(KDSoapValueList& items, const QString& name, int value, bool empty);
    void addSoapValue(KDSoapValueList& items, const QString& name, double value, bool empty);
    void addSoapValue(KDSoapValueList& items, const QString& name, const QString& value, bool empty);
    void addSoapValue(KDSoapValueList& items, const QString& name, bool value, bool empty);

private slots:
    void responseSuccess();

private:
    void sendRequest();

    CSoapHttpTransport transport;
};
