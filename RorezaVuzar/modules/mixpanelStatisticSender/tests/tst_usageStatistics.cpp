// Usage statistics against a real SOAP server on 127.0.0.1: the exact request, the user's consent,
// the once-a-day rule and the counters.

#include "hardwareCollector.h"
#include "statisticSender.h"
#include "testHttpServer.h"

#include "languageSupport/languageManager.h"
#include "utilsDll/crashCounters.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/settings.h"

#include <QtTest>

class tst_UsageStatistics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exactRequest();
    void consentAndDailyRule();
    void counters();
    void answerBound();

private:
    void resetGroup()
    {
        // Removes every key of the group, including lastSendDate, so the daily rule cannot hold
        // back the next send. The crash counters and the INSTALLED markers lie outside the group
        // and survive.
        ZYX_zox2::CSettings().remove(QStringLiteral("UsageStatistic"));
        // waitForRequests() is given a total, so requests of an earlier test must not be counted.
        m_server.clearRequests();
    }
    CTestHttpServer m_server;
};

void tst_UsageStatistics::initTestCase()
{
    QVERIFY(m_server.listen());
    // This normal answer holds until consentAndDailyRule() replaces it with a fault; the handler
    // is not put back afterwards.
    m_server.setHandler([](const CTestHttpServer::Request&) {
        CTestHttpServer::Response reply;
        reply.body = CTestHttpServer::soapEnvelope("<SendPluginUserInfoResponse xmlns=\"http://stat.zyxlabs.com/Stat\"/>");
        return reply;
    });
    // The variable names a host, not an address.
    qputenv("ZYX_ORTHIX2_STATISTIC_URL", QStringLiteral("127.0.0.1:%1").arg(m_server.port()).toUtf8());
    // Consent is a precondition for sending; consentAndDailyRule() takes it away for a moment and
    // gives it back.
    ZYX_zox2::setStatisticSent(true);
    // The request carries the current language's abbreviation, so the languages are loaded before
    // the first send.
    ZYX_zox2::CLanguageManager::instance()->loadLanguages();
    // The hardware data goes into the request, so it is collected before the first test runs.
    HardwareCollector::instance()->start();
}

void tst_UsageStatistics::exactRequest()
{
    resetGroup();
    // The counters get different values, so that two swapped fields would show. The totals follow
    // from them: 3 + 5 = 8 launches, and 2 crashes.
    ZYX_zox2::setSettingsValue(QStringLiteral("UsageStatistic/statistic.lr_launch_count"), 3);
    ZYX_zox2::setSettingsValue(QStringLiteral("UsageStatistic/statistic.single_launch_count"), 5);
    ZYX_zox2::setSettingsValue(QStringLiteral("UsageStatistic/statistic.single_image_count"), 7);
    ZYX_zox2::setSettingsValue(QStringLiteral("crashCounter_Standalone"), 2);
    // Each of the two markers must come back as a ZKT_HostInfo entry, in the order Photoshop, PSE.
    ZYX_zox2::setSettingsValue(QStringLiteral("ZYXCS664INSTALLED"), QStringLiteral("1"));
    ZYX_zox2::setSettingsValue(QStringLiteral("ZYXEL1232FOR64INSTALLED"), QStringLiteral("1"));

    CStatisticSender sender;
    sender.sendStatistic();
    QVERIFY(m_server.waitForRequests(1));
    const CTestHttpServer::Request& request = m_server.requests().first();
    QCOMPARE(request.path, QByteArray("/Information/WSStat.asmx"));
    // The quotes belong to the header's value and are compared too.
    QCOMPARE(request.headers.value("soapaction"), QByteArray("\"http://stat.zyxlabs.com/Stat/SendPluginUserInfo\""));

    const ComputerData d = HardwareCollector::instance()->computerData();
    // The name stands in both tags, and one arg() replaces both places. Passing name and value
    // together fills them in a single pass, so a percent sign followed by a digit inside a value
    // is not mistaken for a placeholder.
    const QString s = QStringLiteral("<%1 xsi:type=\"xsd:string\">%2</%1>");
    const QString i = QStringLiteral("<%1 xsi:type=\"xsd:int\">%2</%1>");
    // The order of the elements is part of the comparison, and counters that were never set are
    // expected as 0, not left out. The CPU speed goes through six significant digits, which turns
    // the float 2.6 (2.5999999 as a double) into "2.6".
    QString expected = QStringLiteral("<soap:Body><n1:SendPluginUserInfo xmlns:n1=\"http://stat.zyxlabs.com/Stat\">")
        + s.arg("userID", ZYX_zox2::getUserID())
        + "<productInfo>" + i.arg("revision").arg(2) + s.arg("ZYX_Product_Name", "Zyx Orthix 2")
        + s.arg("ZYX_Product_Version", "2.5.74.0") + "<ZYX_Feedback_Enabled xsi:type=\"xsd:boolean\">true</ZYX_Feedback_Enabled>"
        + "</productInfo><systemInfo>" + i.arg("revision").arg(0) + s.arg("SYS_Platform", d.platform)
        + s.arg("SYS_Version", d.osVersion) + s.arg("SYS_Architecture", d.architecture) + s.arg("SYS_Language", d.language)
        + s.arg("SYS_CPU_Model", d.cpuModel) + s.arg("SYS_CPU_Speed", QString::number(double(d.cpuSpeed), 'g', 6))
        + i.arg("SYS_CPU_Count").arg(d.cpuCount) + i.arg("SYS_Memory_Size").arg(d.memorySize)
        + i.arg("SYS_Swap_Size").arg(d.swapSize) + "<SYS_OpenCL_Available xsi:type=\"xsd:boolean\">false</SYS_OpenCL_Available>"
        + "</systemInfo><pluginInfo>" + i.arg("revision").arg(0)
        + s.arg("ZKT_App_Language", ZYX_zox2::CLanguageManager::instance()->currentLanguageAbbrv())
        + i.arg("ZKT_Lightroom_Launches").arg(3) + i.arg("ZKT_Photoshop_Launches").arg(0)
        + i.arg("ZKT_Aperture_Launches").arg(0) + i.arg("ZKT_Standalone_Launches").arg(5) + i.arg("ZKT_Total_Launches").arg(8)
        + i.arg("ZKT_Lightroom_Crashes").arg(0) + i.arg("ZKT_Photoshop_Crashes").arg(0) + i.arg("ZKT_Aperture_Crashes").arg(0)
        + i.arg("ZKT_Standalone_Crashes").arg(2) + i.arg("ZKT_Total_Crashes").arg(2) + i.arg("ZKT_32bits_Launches").arg(0)
        + i.arg("ZKT_64bits_Launches").arg(0) + i.arg("ZKT_Lightroom_Processed").arg(0) + i.arg("ZKT_Photoshop_Processed").arg(0)
        + i.arg("ZKT_Aperture_Processed").arg(0) + i.arg("ZKT_Standalone_Processed").arg(7)
        + "<ZKT_Host_Version_List><ZKT_HostInfo>" + s.arg("name", "Photoshop") + s.arg("version", "CS6 64 bit")
        + "</ZKT_HostInfo><ZKT_HostInfo>" + s.arg("name", "PSE") + s.arg("version", "PSE12")
        + "</ZKT_HostInfo></ZKT_Host_Version_List></pluginInfo></n1:SendPluginUserInfo></soap:Body>";
    const QByteArray body = request.body;
    const int start = body.indexOf("<soap:Body>");
    // The end tag's length is added so that the slice includes the tag. Only the body element is
    // compared, not the envelope around it.
    const int end = body.indexOf("</soap:Body>") + int(strlen("</soap:Body>"));
    const QString actual = QString::fromUtf8(body.mid(start, end - start));
    // The text is one very long line, so the first differing position and 160 characters of both
    // sides are printed before the comparison fails.
    if (actual != expected) {
        int at = 0;
        // Both lengths are checked, because one text may be just the beginning of the other.
        while (at < actual.size() && at < expected.size() && actual.at(at) == expected.at(at))
            ++at;
        qWarning() << "differs at" << at << actual.mid(at, 160) << expected.mid(at, 160);
    }
    QCOMPARE(actual, expected);

    // The reply records the day; the same day sends nothing more.
    QTRY_VERIFY(!ZYX_zox2::getSettingsValue(QStringLiteral("UsageStatistic/lastSendDate")).toString().isEmpty());
    sender.sendStatistic();
    // Here running out of time is the success: no second request arrived within the 300 allowed.
    QVERIFY(!m_server.waitForRequests(2, 300));
}

void tst_UsageStatistics::consentAndDailyRule()
{
    // Without consent nothing is sent, whatever "sendDisabledStat" says.
    resetGroup();
    // The group was just cleared, so no recorded day exists and only the missing consent can stop
    // this send.
    ZYX_zox2::setStatisticSent(false);
    CStatisticSender sender;
    sender.sendStatistic();
    QVERIFY(!m_server.waitForRequests(1, 300));
    ZYX_zox2::setStatisticSent(true);

    // A reply more than a day ago: sends again; a fault still records the day.
    ZYX_zox2::setSettingsValue(QStringLiteral("UsageStatistic/lastSendDate"),
                               QDateTime::currentDateTime().addDays(-1).addSecs(-10).toString(Qt::ISODate));
    // The server answers with a SOAP fault from here on; the request itself still arrives and is
    // counted.
    m_server.setHandler([](const CTestHttpServer::Request&) { return CTestHttpServer::soapFault(QStringLiteral("busy")); });
    sender.sendStatistic();
    QVERIFY(m_server.waitForRequests(1));
    // The value stored before was 86410 seconds old, so an age under 60 can only come from a new
    // entry. It is polled because the reply is handled after the request has already been seen.
    QTRY_VERIFY(QDateTime::fromString(ZYX_zox2::getSettingsValue(QStringLiteral("UsageStatistic/lastSendDate")).toString(),
                                      Qt::ISODate)
                    .secsTo(QDateTime::currentDateTime())
                < 60);
    // resetGroup() removed this key with the group, so the true must have been written since.
    QCOMPARE(ZYX_zox2::getSettingsValue(QStringLiteral("UsageStatistic/sendDisabledStat")).toBool(), true);
}

// An endless answer is refused on the way as a fault; the day is still recorded.
void tst_UsageStatistics::answerBound()
{
    resetGroup();
    // A separate server, so that the endless answer and its byte count do not mix with the shared
    // one.
    CTestHttpServer server;
    QVERIFY(server.listen());
    CTestHttpServer::Response endless;
    endless.contentType = "text/xml; charset=utf-8";
    endless.body = QByteArray(4096, ' ');
    // The 4096 blanks are repeated up to 2 GiB. The cast comes before the shift because 2 << 30
    // does not fit a 32-bit int.
    endless.repeatTo = qint64(2) << 30;
    // With no length announced, the sender cannot refuse on the header alone and has to stop while
    // it is reading.
    endless.announceLength = false;
    server.setResponse("/Information/WSStat.asmx", endless);
    // The address is kept and put back below, so that later senders reach the shared server again.
    const QByteArray previous = qgetenv("ZYX_ORTHIX2_STATISTIC_URL");
    qputenv("ZYX_ORTHIX2_STATISTIC_URL", server.hostAndPort().toUtf8());
    CStatisticSender sender;
    sender.sendStatistic();
    QTRY_VERIFY_WITH_TIMEOUT(!ZYX_zox2::getSettingsValue(QStringLiteral("UsageStatistic/lastSendDate")).toString().isEmpty(),
                             60000);
    qputenv("ZYX_ORTHIX2_STATISTIC_URL", previous);
    // The refused answer must not lead to another attempt.
    QCOMPARE(server.requestCount("/Information/WSStat.asmx"), 1);
    // 64 MiB is a generous ceiling, far below the 2 GiB on offer: it proves that the transfer was
    // cut off, not where exactly.
    QVERIFY(server.bytesSent("/Information/WSStat.asmx") < 64 * 1024 * 1024);
}

void tst_UsageStatistics::counters()
{
    resetGroup();
    ZYX_zox2::setSettingsValue(QStringLiteral("UsageStatistic/version_of_product"), QStringLiteral("2.4.0.0"));
    ZYX_zox2::setSettingsValue(QStringLiteral("UsageStatistic/statistic.ps_launch_count"), 9);
    ZYX_zox2::setSettingsValue(QStringLiteral("UsageStatistic/statistic.ps_image_count"), 4);
    ZYX_zox2::setSettingsValue(QStringLiteral("crashCounter_PS"), 3);
    CStatisticSender sender;
    // Another version first resets launches and crashes, keeps processed images; mode 7 is standalone.
    sender.incrementLaunchCount(7);
    QCOMPARE(CStatisticSender::launchCount(2), 0);
    // The reset comes before the counting. In the other order the launch that triggered it would
    // be lost and this would be 0.
    QCOMPARE(CStatisticSender::launchCount(1), 1);
    // This counter lies outside the UsageStatistic group, so the reset has to reach it separately.
    QCOMPARE(ZYX_zox2::crashCounterForPlugin(QStringLiteral("PS")), 0);
    QCOMPARE(ZYX_zox2::getSettingsValue(QStringLiteral("UsageStatistic/statistic.ps_image_count")).toInt(), 4);
    // One launch raises two counters: that of its mode and that of the 64-bit builds.
    QCOMPARE(ZYX_zox2::getSettingsValue(QStringLiteral("UsageStatistic/statistic.64_launch_count")).toInt(), 1);
    // The new version is stored, so the next launch finds it unchanged and resets nothing.
    QCOMPARE(ZYX_zox2::getSettingsValue(QStringLiteral("UsageStatistic/version_of_product")).toString(),
             QStringLiteral("2.5.74.0"));
    // Launches and processed images are counted separately, and mode 3 raises the lr counter of
    // each.
    sender.incrementLaunchCount(3);
    CStatisticSender::incrementProcessedCount(3);
    QCOMPARE(CStatisticSender::launchCount(3), 1);
    QCOMPARE(ZYX_zox2::getSettingsValue(QStringLiteral("UsageStatistic/statistic.lr_image_count")).toInt(), 1);
    // Pins the number of keys: adding or removing a counter has to be matched here.
    QCOMPARE(CStatisticSender::counterKeys().size(), 10);
}

QObject* createUsageStatisticsTest()
{
    // Returned without a parent, so the object belongs to whoever asks for it.
    return new tst_UsageStatistics;
}

#include "tst_usageStatistics.moc"
