// Analytics against a real HTTP server on 127.0.0.1: the exact request of an event (JSON text and
// Base64), the user's consent, the address property, the correction facts of "Image saved", the image
// facts of an image-editor run and "New module installed".

#include "CEutils.h"
#include "hardwareCollector.h"
#include "mixpanelStatisticHandler.h"
#include "mixpanelStatisticSender.h"
#include "testHttpServer.h"

#include "languageSupport/languageManager.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/pluginDataStructure.h"
#include "utilsDll/settings.h"
#include "zyxsamplegen/sampleImages.h"

#include <opencv2/core.hpp>

#include <ZyxCorrectionEngine/ParameterKeys.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The tests share one server, one address setting and one consent setting. A test that sends
// therefore clears the recorded requests first, then waits for its own request before it looks at
// the text.
class tst_Analytics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exactRequest();
    // Qt Test pairs a slot ending in "_data" with the test of the same name and runs that test
    // once per row.
    void photographTextStaysInItsValue_data();
    void photographTextStaysInItsValue();
    void nothingWithoutConsent();
    void addressProperty();
    void imageSavedWithoutEngine();
    void correctionFacts();
    void imageEditorImageFacts();
    void newModuleInstalled();

private:
    // Keeps its recorded requests from one test to the next until clearRequests() is called.
    CTestHttpServer m_server;
};

// Qt Test runs this once, before the other slots. If the server cannot listen, the failure here
// keeps the tests from running.
void tst_Analytics::initTestCase()
{
    QVERIFY(m_server.listen());
    // Every event is answered with an empty success.
    m_server.setHandler([](const CTestHttpServer::Request&) { return CTestHttpServer::Response(); });
    // Must be set before the first event, since the tests look for their requests on the local
    // server only.
    ZYX_zox2::setSettingsValue(QStringLiteral("Analytics/BaseAddress"), m_server.baseAddress() + QLatin1Char('/'));
    // Consent on is the state the sending tests start from; nothingWithoutConsent() switches it
    // off and puts it back.
    ZYX_zox2::setStatisticSent(true);
    // The inventory the super properties read (a fake one when the inventory test ran first).
    HardwareCollector::instance()->start();
}

// Pins the request byte for byte. The properties are passed as time, Lens, Output format but
// expected in key order, with capitals before small letters, so "Zyx User ID" comes before
// "distinct_id".
void tst_Analytics::exactRequest()
{
    m_server.clearRequests();
    CMixpanelStatisticSender sender(QStringLiteral("Standalone"), QStringLiteral("0123456789abcdef0123456789abcdef"), nullptr);
    // An event property named "time" replaces the clock, which makes the whole text known.
    sender.send(QStringLiteral("Image saved"),
                {{QStringLiteral("time"), QStringLiteral("1700000000000")},
                 {QStringLiteral("Lens"), QString::fromUtf8("24.0-70.0 mm f/2.8")},
                 {QStringLiteral("Output format"), QStringLiteral("JPG")}});
    QVERIFY(m_server.waitForRequests(1, 30000));
    // Exactly one request: an event sent twice would pass the wait above but fail here.
    QCOMPARE(m_server.requests().size(), 1);

    // The parts that differ between machines are read from the same sources the event uses, so the
    // expected text holds on whichever machine runs the test.
    const ComputerData data = HardwareCollector::instance()->computerData();
    const QString userId = ZYX_zox2::getUserID();
    const QString ip = CMixpanelStatisticSender::lastExternalIPv4(QNetworkInterface::allAddresses());
    // %4 fills both user properties. %5 is either nothing or the whole address property with its
    // trailing comma, so a machine without a suitable address still gives well-formed JSON. The
    // single arg() call fills all places in one pass, so a percent sign inside a value is not
    // taken for a place.
    const QString expected =
        QStringLiteral("{\"event\":\"Image saved\",\"properties\":{\"Build Number\":\"74\",\"Instance\":\"Standalone\","
                       "\"Lens\":\"24.0-70.0 mm f/2.8\",\"OS version\":\"%1\",\"Output format\":\"JPG\","
                       "\"Platform\":\"%2\",\"Product Language\":\"%3\",\"Product Version\":\"2.5.11\","
                       "\"Zyx User ID\":\"%4\",\"distinct_id\":\"%4\",%5\"time\":\"1700000000000\","
                       "\"token\":\"0123456789abcdef0123456789abcdef\"}}")
            .arg(data.osVersion, data.platform, ZYX_zox2::CLanguageManager::instance()->settingsAbbrv(), userId,
                 ip.isEmpty() ? QString() : QStringLiteral("\"ip\":\"%1\",").arg(ip));
    const CTestHttpServer::Request& request = m_server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    // The whole event travels in the query as standard Base64 with padding, not in the URL-safe
    // alphabet; the body below is empty for that reason.
    QCOMPARE(request.path, "/track/?data=" + expected.toUtf8().toBase64());
    QVERIFY(request.body.isEmpty());
}

void tst_Analytics::photographTextStaysInItsValue_data()
{
    QTest::addColumn<QString>("model");
    // Written without escaping, this would end the model's value and add a property "Injected" of
    // its own.
    QTest::newRow("quotes closing the value") << QStringLiteral("EOS 70D\",\"Injected\":\"yes");
    // Unescaped, the final backslash would turn the closing quote into part of the text, and the
    // JSON would no longer parse.
    QTest::newRow("backslash before the closing quote") << QStringLiteral("EOS 70D\\");
    QTest::newRow("control characters") << QStringLiteral("EOS\n70D\t\x01");
}

// The camera's model, as a photograph's EXIF data may hold it, is one value of "Image saved".
void tst_Analytics::photographTextStaysInItsValue()
{
    QFETCH(QString, model);
    m_server.clearRequests();
    CMixpanelStatisticSender sender(QStringLiteral("Standalone"), QStringLiteral("t"), nullptr);
    sender.send(QStringLiteral("Image saved"),
                {{QStringLiteral("Body model"), model}, {QStringLiteral("Output format"), QStringLiteral("JPG")}});
    QVERIFY(m_server.waitForRequests(1, 30000));
    // fromBase64() skips characters it does not know instead of failing, so a damaged text shows
    // up only in the JSON parse below.
    const QByteArray json = QByteArray::fromBase64(m_server.requests().first().path.mid(int(strlen("/track/?data="))));
    QJsonParseError error;
    const QJsonObject event = QJsonDocument::fromJson(json, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, json);
    // keys() is sorted. Exactly these two names prove that the model's text did not break out into
    // the outer object.
    QCOMPARE(event.keys(), (QStringList{QStringLiteral("event"), QStringLiteral("properties")}));
    const QJsonObject properties = event.value(QStringLiteral("properties")).toObject();
    QCOMPARE(properties.value(QStringLiteral("Body model")).toString(), model);
    QVERIFY2(!properties.contains(QStringLiteral("Injected")), json);
    // The property after the model must survive too, which shows that its value ended where it
    // should.
    QCOMPARE(properties.value(QStringLiteral("Output format")).toString(), QStringLiteral("JPG"));
}

// Covers both ways out: the handler's three events and a sender used directly.
void tst_Analytics::nothingWithoutConsent()
{
    m_server.clearRequests();
    ZYX_zox2::setStatisticSent(false);
    MixpanelStatisticHandler handler(nullptr);
    handler.sendImageSavedStatistics(QStringLiteral("JPG"));
    handler.sendSessionStartedStatistics();
    DownloadedModuleData module;
    // A method that is sent when consent is given, as newModuleInstalled() shows, so silence here
    // can only come from the consent.
    module.method = DownloadedModuleData::AutoDownload;
    handler.sendNewModuleInstalledStatistics(module);
    CMixpanelStatisticSender sender(QStringLiteral("Standalone"), QStringLiteral("t"), nullptr);
    sender.send(QStringLiteral("Session Started"), {});
    // Absence can only be shown by waiting, so a passing run spends the full half second here.
    QVERIFY(!m_server.waitForRequests(1, 500));
    ZYX_zox2::setStatisticSent(true);
}

void tst_Analytics::addressProperty()
{
    const QHostAddress loopback(QStringLiteral("127.0.0.1"));
    const QHostAddress v6(QStringLiteral("fe80::1"));
    // Loopback and IPv6 addresses do not count; with nothing else in the list the result is empty
    // and the event carries no "ip".
    QCOMPARE(CMixpanelStatisticSender::lastExternalIPv4({loopback, v6, QHostAddress(QStringLiteral("::1"))}), QString());
    QCOMPARE(CMixpanelStatisticSender::lastExternalIPv4(
                 {QHostAddress(QStringLiteral("192.168.1.5")), loopback, QHostAddress(QStringLiteral("10.0.0.7")), v6}),
             QStringLiteral("10.0.0.7"));
}

void tst_Analytics::imageSavedWithoutEngine()
{
    // Without a process engine the event carries only the output format and the module.
    m_server.clearRequests();
    MixpanelStatisticHandler handler(nullptr);
    handler.sendImageSavedStatistics(QStringLiteral("TIFF"));
    QVERIFY(m_server.waitForRequests(1, 30000));
    const QByteArray json = QByteArray::fromBase64(m_server.requests().first().path.mid(int(strlen("/track/?data="))));
    // Keys are sorted, so "Build Number" in first place also proves that "Body maker" and "Body
    // model" are absent. "CAF ID" is sent even though it is empty.
    QVERIFY2(json.startsWith("{\"event\":\"Image saved\",\"properties\":{\"Build Number\":\"74\",\"CAF ID\":\"\","), json);
    QVERIFY(json.contains("\"Output format\":\"TIFF\""));
    QVERIFY(!json.contains("Input format"));
}

// Checks how the handler words the corrections, using hand-made dictionaries and no image or
// engine.
void tst_Analytics::correctionFacts()
{
    using H = MixpanelStatisticHandler;
    Zyx::Dictionary d;
    // An empty dictionary has no active key, which reads as a correction switched off.
    QCOMPARE(H::distortionCorrection(d, false), QStringLiteral("None"));
    d.SetValueForKey(Zyx::Keys::kDistortionActive, Zyx::Value(true));
    d.SetValueForKey(Zyx::Keys::kDistortionType, Zyx::Value("auto"));
    QCOMPARE(H::distortionCorrection(d, false), QStringLiteral("Auto"));
    QCOMPARE(H::distortionCorrection(d, true), QStringLiteral("Auto with EXIF import"));
    // The flag that turned "Auto" into "Auto with EXIF import" has no effect on a manual type:
    // with true, "Barrel" still gives "Manual".
    d.SetValueForKey(Zyx::Keys::kDistortionType, Zyx::Value("Barrel"));
    QCOMPARE(H::distortionCorrection(d, true), QStringLiteral("Manual"));

    d.SetValueForKey(Zyx::Keys::kAnamorphosisActive, Zyx::Value(true));
    d.SetValueForKey(Zyx::Keys::kAnamorphosisType, Zyx::Value("Spherical"));
    QCOMPARE(H::deformationCorrection(d), QStringLiteral("Spherical"));

    // Perspective: mode, points and who changed them.
    struct Case
    {
        const char* mode;
        Zyx::ValueArray points;
        // Chooses which one of the two "changed by" keys is set; the other stays absent.
        bool byTool;
        const char* expected;
    };
    // These points only have to differ from the defaults. With "Parallel" and a change by the
    // tool, they give "Parallel" where the default points give "Manual"; the same points changed
    // by the slider give "Manual" again.
    const Zyx::ValueArray moved{Zyx::Value(0.1), Zyx::Value(0.2), Zyx::Value(0.3), Zyx::Value(0.4)};
    const Case cases[] = {
        {"Rectangle", defaultParallelKeystoningPoints(), true, "Manual"},
        {"Parallel", defaultParallelKeystoningPoints(), true, "Manual"},
        {"Parallel", moved, true, "Parallel"},
        {"Rectangle", moved, true, "Rectangle"},
        {"FourLines", moved, true, "8 points"},
        {"Parallel", moved, false, "Manual"},
    };
    for (const Case& c : cases) {
        Zyx::Dictionary k;
        k.SetValueForKey(Zyx::Keys::kKeystoningActive, Zyx::Value(true));
        k.SetValueForKey(Zyx::Keys::kKeystoningMode, Zyx::Value(c.mode));
        k.SetValueForKey(Zyx::Keys::kKeystoningPoints, Zyx::Value(c.points));
        k.SetValueForKey(c.byTool ? Zyx::Keys::kKeystoningChangedByTool : Zyx::Keys::kKeystoningChangedBySlider,
                         Zyx::Value(true));
        // The function takes the full dictionary and the copy stripped of default values, so each
        // case also depends on removeDefaultPropertiesFromDictionary().
        QCOMPARE(H::perspectiveCorrection(k, removeDefaultPropertiesFromDictionary(k)), QString::fromLatin1(c.expected));
    }
    Zyx::Dictionary off;
    QCOMPARE(H::perspectiveCorrection(off, off), QStringLiteral("None"));
    QCOMPARE(H::horizonCorrection(off, off), QStringLiteral("None"));
}

// Plays both sides of an image-editor run: the host writes a record to a file, and a second object
// reads it back from the same path.
void tst_Analytics::imageEditorImageFacts()
{
    // The record carries the picture; the camera comes from the EXIF data in force, read from the file the
    // record names when the picture was opened.
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("host image.jpg"));
    zyxsamplegen::ExifFields exif;
    exif.make = "Zyx Labs";
    exif.model = "Sample Camera 24";
    std::string error;
    // The file is 40 x 30 pixels, unlike the 600 x 500 picture in the record, so the two sources
    // can be told apart. Only make and model are set, which is why an empty "Lens" is expected.
    QVERIFY2(zyxsamplegen::writeJpegWithExif(jpeg.toStdString(), cv::Mat(30, 40, CV_8UC3, cv::Scalar(40, 90, 160)),
                                             exif, 90, &error),
             error.c_str());
    const QString recordPath = dir.filePath(QStringLiteral("record"));

    struct Case
    {
        QString imageFile;
        const char* maker;
        const char* model;
    };
    const Case cases[] = {
        {jpeg, "Zyx Labs", "Sample Camera 24"},
        {dir.filePath(QStringLiteral("gone.jpg")), "", ""}, // nothing readable: empty texts
    };
    for (const Case& c : cases) {
        // Three channels of 8 bits for 600 x 500 pixels, 900,000 bytes in all.
        QByteArray picture(600 * 500 * 3, '\x40');
        ZYX_zox2::PSDataStructure host(recordPath);
        host.clear();
        host.setInputPicture(picture.data(), picture.size(), 600, 500, 8);
        host.setImageFileName(c.imageFile.toStdString());
        host.setHostAppVersion(QStringLiteral("16.0.0"));
        QVERIFY(host.serializeMap());
        ZYX_zox2::PluginDataStructure record(recordPath);
        QVERIFY(record.deserializeMap());

        Zyx::Exif opened;
        Zyx::Dictionary options;
        options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
        Zyx::ImageStatus status;
        const bool read = opened.Load(c.imageFile.toStdString(), Zyx::kFileFormatUnknown, options, &status);
        // A failed read is passed on as null, not as an empty Exif object; the facts must then
        // keep all five entries, with empty camera texts.
        const StatisticProperties facts =
            MixpanelStatisticHandler::imageEditorImageFacts(record, read ? &opened : nullptr, QStringLiteral("Buffer"));
        // The order counts, as the lists are compared entry by entry. 600 x 500 is 300,000 pixels,
        // hence "0.3"; the size of the JPEG would give about 0.001.
        const StatisticProperties expected{{QStringLiteral("Input format"), QStringLiteral("Buffer")},
                                           {QStringLiteral("Input megapixels"), QStringLiteral("0.3")},
                                           {QStringLiteral("Body maker"), QString::fromLatin1(c.maker)},
                                           {QStringLiteral("Body model"), QString::fromLatin1(c.model)},
                                           {QStringLiteral("Lens"), QString()}};
        // Comes before the loop because QCOMPARE leaves the test on a mismatch, so at() cannot run
        // past the end of the shorter list.
        QCOMPARE(facts.size(), expected.size());
        for (int i = 0; i < facts.size(); ++i) {
            QCOMPARE(facts.at(i).first, expected.at(i).first);
            QCOMPARE(facts.at(i).second.toUtf8(), expected.at(i).second.toUtf8());
        }
        QCOMPARE(record.hostAppVersion(), QStringLiteral("16.0.0"));
        // Both cases use the same record path, so the record is cleared before the next one writes
        // to it.
        record.clear();
    }
}

// Two of the four download methods send an event; the other two must stay silent.
void tst_Analytics::newModuleInstalled()
{
    struct Case
    {
        DownloadedModuleData::DownloadingMethod method;
        const char* methodText; // null: nothing is sent
    };
    const Case cases[] = {
        {DownloadedModuleData::AutoDownload, "Auto download"},
        {DownloadedModuleData::WithAmbiguity, "With ambiguity"},
        {DownloadedModuleData::Unknown, nullptr},
        {DownloadedModuleData::Upgrade, nullptr},
    };
    const ComputerData data = HardwareCollector::instance()->computerData();
    const QString userId = ZYX_zox2::getUserID();
    const QString ip = CMixpanelStatisticSender::lastExternalIPv4(QNetworkInterface::allAddresses());
    for (const Case& c : cases) {
        m_server.clearRequests();
        // Made afresh for each case. Unlike in exactRequest(), no instance or token is passed in,
        // so the expected text holds the handler's own: an empty instance and a fixed token.
        MixpanelStatisticHandler handler(nullptr);
        DownloadedModuleData module;
        module.cafId = QStringLiteral("ZyxLabs_SampleCamera24_24-70");
        module.bodyMaker = QStringLiteral("Zyx Labs");
        module.bodyModel = QStringLiteral("Sample Camera 24");
        module.lens = QString::fromUtf8("24.0-70.0 mm f/2.8");
        module.method = c.method;
        handler.sendNewModuleInstalledStatistics(module);
        if (!c.methodText) {
            // Shorter than the wait for an expected request, because this one runs to its end
            // whenever the test passes.
            QVERIFY(!m_server.waitForRequests(1, 300));
            continue;
        }
        QVERIFY(m_server.waitForRequests(1, 30000));
        const QByteArray json =
            QByteArray::fromBase64(m_server.requests().first().path.mid(int(strlen("/track/?data="))));
        // The clock is the one part of the text not known in advance.
        const QString time = QRegularExpression(QStringLiteral("\"time\":\"(\\d+)\",")).match(QString::fromUtf8(json)).captured(1);
        // Empty when the event has no "time" made of digits alone. The value is then put into the
        // expected text, so its form is checked but not its closeness to the real clock.
        QVERIFY2(!time.isEmpty(), json);
        const QString expected =
            QStringLiteral("{\"event\":\"New module installed\",\"properties\":{\"Body maker\":\"Zyx Labs\","
                           "\"Body model\":\"Sample Camera 24\",\"Build Number\":\"74\","
                           "\"CAF ID\":\"ZyxLabs_SampleCamera24_24-70\",\"Instance\":\"\","
                           "\"Lens\":\"24.0-70.0 mm f/2.8\",\"Method\":\"%1\",\"OS version\":\"%2\","
                           "\"Platform\":\"%3\",\"Product Language\":\"%4\",\"Product Version\":\"2.5.11\","
                           "\"Zyx User ID\":\"%5\",\"distinct_id\":\"%5\",%6\"time\":\"%7\","
                           "\"token\":\"3f9c2a7d51e84b06a2c4e8f17d93b5c0\"}}")
                .arg(QLatin1String(c.methodText), data.osVersion, data.platform,
                     ZYX_zox2::CLanguageManager::instance()->settingsAbbrv(), userId,
                     ip.isEmpty() ? QString() : QStringLiteral("\"ip\":\"%1\",").arg(ip), time);
        QCOMPARE(json, expected.toUtf8());
    }
}

// The caller owns the object; main() holds it in a scoped pointer while its tests run.
QObject* createAnalyticsTest()
{
    return new tst_Analytics;
}

#include "tst_analytics.moc"
