// The daily database check against a local check-for-updates service and download server: when it
// asks, what it sends, which answers lead to a download, and that only a whole, newer database ever
// waits in the temporary file or replaces the installed one.

#include "cafDatabaseCheck.h"
#include "cafModulesManager.h"
#include "cafModulesFolder.h"
#include "cafTestData.h"
#include "testHttpServer.h"

#include "utilsDll/settings.h"
#include "zyxsamplegen/sampleImages.h"

#include <ZyxFramework/Image.h>

#include <opencv2/core.hpp>

#include <QDir>
#include <QFile>
#include <QDomDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The handler in init() compares the path of each request with this one to tell a question to the
// service from a download.
const QByteArray kServicePath = "/CheckForUpdates/WSCheckForUpdates.asmx";

// A file that cannot be opened reads as empty, the same as an empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A database of the version; "endless" stands for a newer one whose version hides behind an endless
// query.
QByteArray databaseBytes(const QString& version)
{
    // The database is written to a file because the writer works on a path; the bytes are then
    // read back and the file removed, so it never lies in the module folder that the tests count.
    const QString path = QDir::temp().filePath("zyx-test-served.db");
    const bool endless = version == QLatin1String("endless");
    writeCafTestDatabase(path, endless ? QStringLiteral("10.0.0.10") : version,
                         {{"C100a_001", "Zyx", "Test Camera", "Lens"}});
    if (endless)
        makeCafTestDatabaseEndless(path, QStringLiteral("10.0.0.10"));
    const QByteArray bytes = readFile(path);
    QFile::remove(path);
    return bytes;
}

} // namespace

// Each row gets its own local server, an empty record of the last check and a module folder, all
// set up by init() and taken down by cleanup(). A test fills m_answer and m_databaseFile and then
// lets the check run against the server.
class TestCafDatabaseCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void versionsCompare_data();
    void versionsCompare();
    void checkRunsOnceADay_data();
    void checkRunsOnceADay();
    void answers_data();
    void answers();
    void replacement_data();
    void replacement();
    void managerPutsDownloadInPlace_data();
    void managerPutsDownloadInPlace();

private:
    CTestHttpServer* m_server = nullptr;
    QByteArray m_answer;        // the service's answer
    QByteArray m_databaseFile;  // what the download server hands out
    QTemporaryDir m_dir;
};

void TestCafDatabaseCheck::init()
{
    m_server = new CTestHttpServer;
    QVERIFY(m_server->listen());
    // The handler reads m_answer and m_databaseFile when a request arrives, not when it is
    // installed, so a test may set them after init() as long as it does so before the check
    // starts.
    m_server->setHandler([this](const CTestHttpServer::Request& request) {
        CTestHttpServer::Response reply;
        if (request.path == kServicePath) {
            reply.body = m_answer;
        } else if (request.path == "/db/CAFList100.db") {
            reply.contentType = "application/octet-stream";
            reply.body = m_databaseFile;
        } else {
            reply.status = 404;
        }
        return reply;
    });
    // The check finds the service by this setting; the base address of the local server keeps its
    // requests on this machine.
    ZYX_zox2::setSettingsValue("CheckForUpdate/ServiceAddress", m_server->baseAddress());
    // With no time recorded the check counts as due, which answers() and
    // managerPutsDownloadInPlace() rely on.
    ZYX_zox2::CSettings().remove(g_cafLastCheckTimeKey);
    QVERIFY(QDir().mkpath(cafModulesFolder()));
}

// Qt Test calls this after each row, also after a failed one, so no database or waiting download
// reaches the next row.
void TestCafDatabaseCheck::cleanup()
{
    delete m_server;
    QDir(cafModulesFolder()).removeRecursively();
}

// A result of 0 means equal or not comparable. Callers that replace a database only for a newer
// one thus leave it alone when a version has an unexpected form.
void TestCafDatabaseCheck::versionsCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("result");
    QTest::newRow("same") << "10.0.0.1" << "10.0.0.1" << 0;
    // As text, "10" would sort before "9"; as numbers, the last part 10 is greater than 9, hence
    // 1.
    QTest::newRow("parts as numbers") << "10.0.0.10" << "10.0.0.9" << 1;
    QTest::newRow("older") << "10.0.0.9" << "10.0.0.10" << -1;
    QTest::newRow("other number of parts") << "10.1" << "10.0.0.1" << 0;
    QTest::newRow("part no number") << "10.0.0.2b" << "10.0.0.1" << 0;
    QTest::newRow("empty part") << "10..0.2" << "10.0.0.1" << 0;
}

void TestCafDatabaseCheck::versionsCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, result);
    QCOMPARE(compareVersions(a, b), result);
}

void TestCafDatabaseCheck::checkRunsOnceADay_data()
{
    // Since -1 is taken as the mark for no record, a last check one hour in the future cannot be a
    // row; the future row uses -5.
    QTest::addColumn<int>("hoursSinceLastCheck"); // -1: none recorded
    QTest::addColumn<bool>("asks");
    QTest::newRow("first start") << -1 << true;
    QTest::newRow("23 hours ago") << 23 << false;
    QTest::newRow("24 hours ago") << 24 << true;
    QTest::newRow("in the future (clock set back)") << -5 << false;
}

void TestCafDatabaseCheck::checkRunsOnceADay()
{
    QFETCH(int, hoursSinceLastCheck);
    QFETCH(bool, asks);
    // One moment serves the stored time, the check and the comparison below, so the 23 and 24 hour
    // rows sit exactly on their side of the limit however long the test takes.
    const QDateTime now = QDateTime::currentDateTime();
    // For 23 this is 82800 seconds back, and for -5 it is 18000 seconds ahead. For -1 the text is
    // built as well but not stored, and the row expects a check, so it is not compared either.
    const QString stored = now.addSecs(-3600 * hoursSinceLastCheck).toString(Qt::ISODate);
    if (hoursSinceLastCheck != -1)
        ZYX_zox2::setSettingsValue(g_cafLastCheckTimeKey, stored);
    // With this answer the check ends after its one request and fetches no file.
    m_answer = CTestHttpServer::findUpdateAnswer("NoUpdateFound", QString(), QString());

    CCafDatabaseCheck check;
    QCOMPARE(check.checkIfDue("10.0.0.1", now), asks);
    // When a request is expected the wait may be long, as it ends with the request. When none is
    // expected it has to run out in full, so it is kept to 200 ms.
    QCOMPARE(m_server->waitForRequests(1, asks ? 5000 : 200), asks);
    const QString recorded = ZYX_zox2::getSettingsValue(g_cafLastCheckTimeKey).toString();
    // Only a check that really ran moves the recorded time; one that was not due leaves the old
    // text as it was.
    QCOMPARE(recorded, asks ? now.toString(Qt::ISODate) : stored);
    if (!asks)
        return;
    // What the service is asked.
    const CTestHttpServer::Request& request = m_server->requests().first();
    // The value of a SOAPAction header is normally sent in quotes; they are dropped so that only
    // the action is compared.
    QCOMPARE(QByteArray(request.headers.value("soapaction")).replace("\"", ""),
             QByteArray("http://updates.zyxlabs.com/CheckForUpdates/FindUpdate"));
    // The second argument turns on namespace processing, without which localName() below would be
    // empty.
    QDomDocument document;
    QVERIFY(document.setContent(request.body, true));
    // From the envelope to its first child and on to that one's first child: the request is
    // expected to hold the body first and the method first in the body.
    const QDomElement method = document.documentElement().firstChildElement().firstChildElement();
    QCOMPARE(method.localName(), QString("FindUpdate"));
    QCOMPARE(method.firstChildElement("product").text(), QString("CAFList100"));
    QCOMPARE(method.firstChildElement("platform").text(), QString("Mac"));
    QCOMPARE(method.firstChildElement("version").text(), QString("10.0.0.1"));
}

void TestCafDatabaseCheck::answers_data()
{
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("withAddress");
    QTest::addColumn<QString>("servedVersion"); // empty: garbage is served
    QTest::addColumn<bool>("detected");
    QTest::addColumn<bool>("downloaded");

    QTest::newRow("newer database") << QByteArray("NoError") << "10.0.0.10" << true << "10.0.0.10" << true << true;
    QTest::newRow("no update") << QByteArray("NoUpdateFound") << "10.0.0.10" << true << "10.0.0.10" << false << false;
    QTest::newRow("same version") << QByteArray("NoError") << "10.0.0.9" << true << "10.0.0.9" << false << false;
    QTest::newRow("version of another form") << QByteArray("NoError") << "10.1" << true << "10.1.0.0" << false << false;
    // The newer version is still reported, but there is nothing to fetch.
    QTest::newRow("no address") << QByteArray("NoError") << "10.0.0.10" << false << "10.0.0.10" << true << false;
    QTest::newRow("damaged download") << QByteArray("NoError") << "10.0.0.10" << true << QString() << true << false;
    QTest::newRow("older database served") << QByteArray("NoError") << "10.0.0.10" << true << "10.0.0.2" << true << false;
    QTest::newRow("endless query in the database") << QByteArray("NoError") << "10.0.0.10" << true << "endless" << true
                                                   << false;
}

void TestCafDatabaseCheck::answers()
{
    QFETCH(QByteArray, result);
    QFETCH(QString, offered);
    QFETCH(bool, withAddress);
    QFETCH(QString, servedVersion);
    QFETCH(bool, detected);
    QFETCH(bool, downloaded);
    const QString address = withAddress ? m_server->baseAddress() + "/db/CAFList100.db" : QString();
    m_answer = CTestHttpServer::findUpdateAnswer(result, offered, address);
    // The garbage is a web page, as a server in trouble might send with a good status.
    m_databaseFile = servedVersion.isEmpty() ? QByteArray("<html>Service unavailable</html>") : databaseBytes(servedVersion);

    CCafDatabaseCheck check;
    QSignalSpy detections(&check, &CCafDatabaseCheck::newVersionDetected);
    QSignalSpy downloads(&check, &CCafDatabaseCheck::databaseDownloaded);
    QVERIFY(check.checkIfDue("10.0.0.9"));
    QVERIFY(m_server->waitForRequests(1));
    QTRY_COMPARE(detections.size(), detected ? 1 : 0);
    if (detected)
        QCOMPARE(detections.first(), (QVariantList{"10.0.0.9", offered}));
    if (downloaded) {
        QTRY_COMPARE(downloads.size(), 1);
        // The waiting file has to hold the served bytes unchanged.
        QCOMPARE(readFile(cafTemporaryDatabaseFilePath()), m_databaseFile);
        QCOMPARE(check.downloadId(), QString());
    } else {
        // A signal that must not come cannot be waited for, so the event loop gets 300 ms in which
        // a wrong one could arrive.
        QTest::qWait(300);
        QVERIFY(downloads.isEmpty());
    }
    // Only a whole, newer database waits in the temporary file (the check of a download ends on a
    // worker thread).
    QTRY_COMPARE(QDir(cafModulesFolder()).entryList(QDir::Files | QDir::Hidden).size(), downloaded ? 1 : 0);
    // Together with the count above this shows that the one file in the folder is the waiting
    // database and not some partial download under another name.
    QCOMPARE(QFile::exists(cafTemporaryDatabaseFilePath()), downloaded);
}

void TestCafDatabaseCheck::replacement_data()
{
    QTest::addColumn<QString>("waitingVersion"); // empty: no waiting file; "garbage": not a database
    QTest::addColumn<bool>("replaced");
    QTest::newRow("newer") << "10.0.0.10" << true;
    // Three parts against four do not compare, so the result is 0 and the file is refused.
    QTest::newRow("three parts") << "10.0.0" << false;
    QTest::newRow("letter in a part") << "10.0.0.1b" << false;
    QTest::newRow("older than installed") << "10.0.0.8" << false;
    QTest::newRow("not a database") << "garbage" << false;
    QTest::newRow("nothing waiting") << QString() << false;
}

void TestCafDatabaseCheck::replacement()
{
    QFETCH(QString, waitingVersion);
    QFETCH(bool, replaced);
    const QString installed = cafDatabaseFilePath();
    const QString waiting = cafTemporaryDatabaseFilePath();
    QVERIFY(writeCafTestDatabase(installed, "10.0.0.9", {{"C100a_000", "Zyx", "Test Camera", "Lens"}}));
    // The replacement has to work over an installed file without write permission.
    QFile::setPermissions(installed, QFile::ReadOwner | QFile::ReadGroup); // as copied from the resources
    if (waitingVersion == "garbage") {
        QFile file(waiting);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the text holds a null byte: 15 characters, the null and 10
        // more make 26. Without it the write would stop after the first 15.
        file.write("SQLite format 3\0 cut short", 26);
    } else if (!waitingVersion.isEmpty()) {
        QVERIFY(writeCafTestDatabase(waiting, waitingVersion, {{"C100a_001", "Zyx", "Test Camera", "Lens"}}));
    }
    // The request is set as if a download were waiting for its turn, so that the test can see
    // whether it is withdrawn.
    ZYX_zox2::setSettingsValue(g_cafReplaceRequestKey, "true");

    QCOMPARE(replaceDatabaseFile(waiting, installed), replaced);
    QCOMPARE(databaseFileVersion(installed), replaced ? waitingVersion : QString("10.0.0.9"));
    // Holds for each row: an accepted file has moved into place, a refused one was deleted, and in
    // the last row there was none.
    QVERIFY(!QFile::exists(waiting));
    // A refused file is gone and asks for nothing more; with nothing waiting the request stays.
    QCOMPARE(ZYX_zox2::getSettingsValue(g_cafReplaceRequestKey).isValid(), waitingVersion.isEmpty());
    // The row with nothing waiting leaves the request set, and cleanup() does not touch this
    // setting.
    ZYX_zox2::CSettings().remove(g_cafReplaceRequestKey);
}

// A database in use by an open image is not exchanged under it: the replacement then waits for the
// next image or the next start. The damaged row must leave the old database in place and no
// request behind.
void TestCafDatabaseCheck::managerPutsDownloadInPlace_data()
{
    QTest::addColumn<QString>("when"); // "at once", "next image", "next start"
    QTest::addColumn<bool>("damaged");
    QTest::newRow("no image open: at once") << "at once" << false;
    QTest::newRow("image open: before the next image") << "next image" << false;
    QTest::newRow("image open: at the next start") << "next start" << false;
    QTest::newRow("damaged download changes nothing") << "at once" << true;
}

void TestCafDatabaseCheck::managerPutsDownloadInPlace()
{
    QFETCH(QString, when);
    QFETCH(bool, damaged);
    // The old database has to be in place before initialize(), which reads the version compared
    // below and starts the check with it.
    QVERIFY(writeCafTestDatabase(cafDatabaseFilePath(), "10.0.0.1", {{"C100a_000", "Zyx", "Test Camera", "Lens"}}));
    m_answer = CTestHttpServer::findUpdateAnswer("NoError", "10.0.0.2", m_server->baseAddress() + "/db/CAFList100.db");
    // The damaged file is only the 15 characters with which an SQLite file begins, so a look at
    // the start of the text is not enough to accept it.
    m_databaseFile = damaged ? QByteArray("SQLite format 3") : databaseBytes("10.0.0.2");
    ZYX_zox2::CSettings().remove(g_cafReplaceRequestKey);

    CAFModulesManager* manager = CAFModulesManager::instance();
    QVERIFY(CAFModulesManager::initialize());
    QCOMPARE(manager->databaseVersion(), QString("10.0.0.1"));
    // An open image is what makes the replacement wait, so one is opened before the service's
    // answer is awaited.
    if (when != "at once") {
        const QString photo = m_dir.filePath("photo.jpg");
        std::string error;
        QVERIFY(zyxsamplegen::writeJpegWithExif(photo.toStdString(), cv::Mat(32, 48, CV_8UC3, cv::Scalar(90, 90, 90)),
                                                zyxsamplegen::ExifFields(), 90, &error));
        Zyx::ImageStatus status;
        Zyx::Dictionary options;
        options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
        manager->onImageOpened(ZyxImagePtr(
            new CZyxImageProxy(Zyx::LoadInfoImage(photo.toStdString(), -1, options, &status), true, false, QString())));
    }
    QSignalSpy detected(manager, &CAFModulesManager::detectedNewCafListVersion);
    QTRY_COMPARE(detected.size(), 1); // the check ran at start-up
    QCOMPARE(detected.first(), (QVariantList{"10.0.0.1", "10.0.0.2"}));
    // One request for the question to the service and one for the file.
    QTRY_COMPARE(m_server->requests().size(), 2); // and fetched the file
    // True only for a good download that met an open image. Then the new file stays beside the old
    // one and the request setting is what carries the replacement over to the next image or start.
    const bool waits = !damaged && when != "at once";
    // The replacement follows the download's own signal by a queued call: wait for it, however busy
    // the machine.
    if (!damaged && !waits)
        QTRY_COMPARE(databaseFileVersion(cafDatabaseFilePath()), QString("10.0.0.2"));
    // A replacement that has to wait is asked for once the fetched file is written, which a busy machine
    // may do well after the request was seen.
    if (waits)
        QTRY_COMPARE(ZYX_zox2::getSettingsValue(g_cafReplaceRequestKey).toString(), QString("true"));
    // Leaves time for a change that should not happen, such as an early replacement or a late
    // request, to show before the state is compared.
    QTest::qWait(200);

    // The three comparisons describe one state. While the replacement waits, the request is set,
    // the temporary file exists and the old version is installed; otherwise there is neither
    // request nor file.
    QCOMPARE(ZYX_zox2::getSettingsValue(g_cafReplaceRequestKey).toString(), waits ? QString("true") : QString());
    QCOMPARE(QFile::exists(cafTemporaryDatabaseFilePath()), waits);
    QCOMPARE(databaseFileVersion(cafDatabaseFilePath()), QString(!damaged && !waits ? "10.0.0.2" : "10.0.0.1"));
    if (when == "next image")
        manager->reset(); // the engine resets the manager before it opens the next image
    else if (when == "next start")
        QVERIFY(CAFModulesManager::release() && CAFModulesManager::initialize());
    // By now the good download is in place whichever way it got there, and in the damaged row the
    // first version is still the one in use.
    const QString expected = damaged ? "10.0.0.1" : "10.0.0.2";
    QCOMPARE(databaseFileVersion(cafDatabaseFilePath()), expected);
    QCOMPARE(manager->databaseVersion(), expected); // the module list was reloaded
    QVERIFY(!QFile::exists(cafTemporaryDatabaseFilePath()));
    QVERIFY(!ZYX_zox2::getSettingsValue(g_cafReplaceRequestKey).isValid());
    CAFModulesManager::release();
}

// The test class is known only in this source, so main() runs it through this function. The moc
// output is included below because the class is declared in a source file and not in a header.
int runCafDatabaseCheckTests(int argc, char** argv)
{
    TestCafDatabaseCheck test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cafDatabaseCheck.moc"
