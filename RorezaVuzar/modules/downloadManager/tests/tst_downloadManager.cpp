// The download manager against a real HTTP server on 127.0.0.1: complete downloads, refusals, server
// failures part-way, too little disk space, damaged data and cancellation. A target is never left
// half-written and no temporary file stays behind.

#include "downloadManager.h"
#include "freeSpaceOverride.h"
#include "testHttpServer.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Response = CTestHttpServer::Response;

namespace {

// Builds test data whose letters depend on their position: byte i is 'a' + i % 26, so payload(28)
// ends in "ab". A 40000 byte chunk is no multiple of 26 (the remainder is 12), so two chunks
// written in the wrong order give different bytes and not just the same length.
QByteArray payload(int size)
{
    // The array starts with undefined bytes; the loop below must write each index before the array
    // is returned. A size of 0 gives an empty array.
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char('a' + i % 26);
    return data;
}

// A file that is missing or cannot be opened reads as an empty array, the same as an empty file.
// Tests therefore compare with non-empty content, or ask QFile::exists when the file must be
// absent.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held, since WriteOnly truncates. The data is flushed when the local QFile
// closes on return, so a test may start a download to the same path straight after the call.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // A failing QVERIFY returns from this helper only: the test is marked as failed, but its body
    // goes on after the call.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}


} // namespace

// Qt Test runs the private slots as tests and calls init and cleanup around each row of data. A
// slot ending in _data fills the table for the slot of the same name without the ending, so the
// two must be renamed together and their column names must match the QFETCH names.
class TestDownloadManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void downloadsIntoTargetWithProgress();
    void refusesBadRequests_data();
    void refusesBadRequests();
    void serverFailureKeepsTarget_data();
    void serverFailureKeepsTarget();
    void tooLittleSpaceForData();
    void verifierRefusal();
    void checkRunsBesideQtsGlobalPool();
    void boundOfTheData_data();
    void boundOfTheData();
    void cancelOne();
    void cancelAllPending();
    void cancelBeforeTheRequest();
    void redirection_data();
    void redirection();

private:
    // Names in the folder besides the ones given: leftovers of a download.
    QStringList strayFiles(const QStringList& expected) const;

    // Made anew for each row, so a response set in one row is not served in the next. Owned by the
    // fixture and deleted in cleanup.
    CTestHttpServer* m_server = nullptr;
    // Holds the targets of one row. QTemporaryDir deletes the folder with its contents when it is
    // destroyed, so rows cannot see each other's files.
    QTemporaryDir* m_folder = nullptr;
};

// Qt Test skips the test function when a check in here fails, so the tests use the server and the
// folder without checking them again.
void TestDownloadManager::init()
{
    m_server = new CTestHttpServer;
    QVERIFY(m_server->listen());
    m_folder = new QTemporaryDir;
    QVERIFY(m_folder->isValid());
}

// Runs after the test function has returned. The manager is a local of the test, so it is
// destroyed before the server it talks to and the folder it writes in.
void TestDownloadManager::cleanup()
{
    delete m_server;
    delete m_folder;
}

// An empty answer means no leftovers. It does not prove that the expected files exist, because
// removing a name that is not in the list does nothing; tests check the target itself separately.
QStringList TestDownloadManager::strayFiles(const QStringList& expected) const
{
    // Hidden makes names with a leading dot count too. Folders are not listed, so the one made by
    // refusesBadRequests is no leftover.
    QStringList names = QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

// The body goes out as five chunks of 40000 bytes with pauses of 30 ms, which leaves time to look
// at the target while the transfer is still running.
void TestDownloadManager::downloadsIntoTargetWithProgress()
{
    const QByteArray body = payload(200000);
    Response slow;
    slow.body = body;
    slow.chunkSize = 40000;
    slow.chunkDelayMs = 30;
    m_server->setResponse("/Modules/C100a_001.caf", slow);
    const QString target = m_folder->filePath("C100a_001.caf");
    writeFile(target, "previous module");

    CDowloadManager manager;
    // The spies must be connected before download() is called, because the first progressChanged
    // is emitted inside that call.
    QSignalSpy progress(&manager, &CDowloadManager::progressChanged);
    QSignalSpy total(&manager, &CDowloadManager::totalProgressChanged);
    QSignalSpy done(&manager, &CDowloadManager::downloaded);
    QSignalSpy failed(&manager, &CDowloadManager::error);
    const QString id = manager.download(m_server->url("/Modules/C100a_001.caf"), target);
    QVERIFY(!QUuid(id).isNull());
    QCOMPARE(manager.count(), 1);
    // No event loop has run since download(), so this signal came from the call itself: zero bytes
    // received, and a total of zero because the size is not yet known.
    QCOMPARE(progress.first(), (QVariantList{id, qint64(0), qint64(0)}));

    // While the data comes in, the previous file stays whole.
    QTRY_VERIFY(manager.progress(id) > 0);
    QCOMPARE(readFile(target), QByteArray("previous module"));

    // wait() counts only a signal that arrives after it has started. The slow body makes sure the
    // download is still running here; one already finished would time out.
    QVERIFY(done.wait(10000));
    QCOMPARE(done.first().first().toString(), id);
    QVERIFY(failed.isEmpty());
    QCOMPARE(readFile(target), body);
    // The bound is loose on purpose: besides the first signal there can be one per chunk, but the
    // network layer may report several chunks together.
    QVERIFY(progress.size() > 3); // several steps of a slow transfer
    QCOMPARE(progress.last(), (QVariantList{id, qint64(body.size()), qint64(body.size())}));
    // With no download pending the total falls back to 0 percent, not 100.
    QCOMPARE(total.last().first().toInt(), 0); // nothing pending any more
    QCOMPARE(manager.count(), 0);
    // The finished download's entry is gone, so its id is now as unknown as one never given out.
    QCOMPARE(manager.progress(id), -1);
    QCOMPARE(manager.totalProgress(), 0);
    QCOMPARE(strayFiles({"C100a_001.caf"}), QStringList());
}

// Each row is a request that download() must turn down by itself, with an empty id and before
// anything reaches the server. Apart from the two rows about free space, each has a single defect.
void TestDownloadManager::refusesBadRequests_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<qint64>("freeBytes");

    // 2 to the power of 40 bytes, 1 TiB, so that free space cannot be the reason for the refusal
    // in the rows that use it.
    const qint64 plenty = qint64(1) << 40;
    QTest::newRow("empty address") << QString() << "a.caf" << plenty;
    // The bracket of the IPv6 host is never closed, which makes the QUrl invalid.
    QTest::newRow("invalid address") << "http://[::1" << "a.caf" << plenty;
    QTest::newRow("local file address") << "file:///etc/hostname" << "a.caf" << plenty;
    // SERVER stands for the address of the test server, which is known only once init has run; the
    // test puts it in.
    QTest::newRow("empty path") << "SERVER/a.caf" << QString() << plenty;
    // The test creates "folder" but not "missing", so this row has a directory as its target and
    // the next one a target without a parent.
    QTest::newRow("path is a folder") << "SERVER/a.caf" << "folder" << plenty;
    QTest::newRow("folder missing") << "SERVER/a.caf" << "missing/a.caf" << plenty;
    // 20971519 bytes, one less than minimalFreeSpace, the largest amount that must still be
    // refused.
    QTest::newRow("under 20 MiB free") << "SERVER/a.caf" << "a.caf" << qint64(20 * 1024 * 1024 - 1);
    QTest::newRow("free space unknown") << "SERVER/a.caf" << "a.caf" << qint64(-1);
}

void TestDownloadManager::refusesBadRequests()
{
    QFETCH(QString, address);
    QFETCH(QString, fileName);
    QFETCH(qint64, freeBytes);
    // Stays in force until the end of the function, and its destructor then brings back the real
    // query, also when a check returns early. Declared before the manager, it outlives it.
    const FreeSpaceOverride space(freeBytes);
    Response ok;
    ok.body = "data";
    // The server would answer this request properly, so a download that wrongly got through would
    // show up as a request and a file.
    m_server->setResponse("/a.caf", ok);
    QVERIFY(QDir(m_folder->path()).mkdir("folder"));
    address.replace("SERVER", m_server->url(QString()).toString());
    // An empty name must reach download() as an empty path; filePath() would put the folder in
    // front of it.
    const QString path = fileName.isEmpty() ? QString() : m_folder->filePath(fileName);

    CDowloadManager manager;
    QSignalSpy progress(&manager, &CDowloadManager::progressChanged);
    QCOMPARE(manager.download(QUrl(address), path), QString());
    QCOMPARE(manager.count(), 0);
    // Lets the event loop run, so that a request or signal queued by mistake has time to appear
    // before its absence is checked.
    QTest::qWait(50);
    QVERIFY(progress.isEmpty());
    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(strayFiles({}), QStringList());
}

// closeAfter is the number of body bytes after which the connection drops; -1 leaves it open to
// the end. With chunks of 10000 bytes, 30000 cuts the body of 100000 after the third chunk.
void TestDownloadManager::serverFailureKeepsTarget_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("closeAfter");
    QTest::addColumn<int>("expected");

    QTest::newRow("not found") << 404 << qint64(-1) << int(CDowloadManager::NetworkError);
    QTest::newRow("server error") << 500 << qint64(-1) << int(CDowloadManager::NetworkError);
    QTest::newRow("dies part-way") << 200 << qint64(30000) << int(CDowloadManager::NetworkError);
    QTest::newRow("dies before the data") << 200 << qint64(0) << int(CDowloadManager::NetworkError);
}

void TestDownloadManager::serverFailureKeepsTarget()
{
    QFETCH(int, status);
    QFETCH(qint64, closeAfter);
    QFETCH(int, expected);
    Response response;
    response.status = status;
    // The 404 and 500 answers carry this body as well, so the test also shows that the body of an
    // error page never gets into the target.
    response.body = payload(100000);
    response.chunkSize = 10000;
    response.chunkDelayMs = 5;
    response.closeAfter = closeAfter;
    m_server->setResponse("/db", response);
    const QString target = m_folder->filePath("TmpCAFList.db");
    writeFile(target, "complete older download");

    CDowloadManager manager;
    QSignalSpy done(&manager, &CDowloadManager::downloaded);
    QSignalSpy failed(&manager, &CDowloadManager::error);
    QSignalSpy total(&manager, &CDowloadManager::totalProgressChanged);
    const QString id = manager.download(m_server->url("/db"), target);
    QVERIFY(!id.isEmpty());
    QVERIFY(failed.wait(10000));
    // fromValue keeps the enum's own type in the variant, the type the spied signal argument has,
    // so that the lists compare equal.
    QCOMPARE(failed.first(), (QVariantList{id, QVariant::fromValue(CDowloadManager::DownloadError(expected))}));
    QCOMPARE(manager.count(), 0);
    QCOMPARE(total.last().first().toInt(), 0);
    // The reply's own end afterwards changes nothing.
    QTest::qWait(100);
    QCOMPARE(failed.size(), 1);
    QVERIFY(done.isEmpty());
    QCOMPARE(readFile(target), QByteArray("complete older download"));
    QCOMPARE(strayFiles({"TmpCAFList.db"}), QStringList());
}

void TestDownloadManager::tooLittleSpaceForData()
{
    // Enough room to start, but the data would leave less than 20 MiB.
    const FreeSpaceOverride space(CDowloadManager::minimalFreeSpace + 1000);
    Response response;
    // 5000 bytes against 1000 to spare: the check before the request passes, and the one made
    // while data is written must stop the download.
    response.body = payload(5000);
    m_server->setResponse("/a.caf", response);
    const QString target = m_folder->filePath("a.caf");

    CDowloadManager manager;
    QSignalSpy done(&manager, &CDowloadManager::downloaded);
    QSignalSpy failed(&manager, &CDowloadManager::error);
    const QString id = manager.download(m_server->url("/a.caf"), target);
    QVERIFY(!id.isEmpty());
    QVERIFY(failed.wait(10000));
    QCOMPARE(failed.first(), (QVariantList{id, QVariant::fromValue(CDowloadManager::FileError)}));
    QVERIFY(done.isEmpty());
    // There was no file before, so a failed download must not create one, not even an empty one.
    QVERIFY(!QFile::exists(target));
    QCOMPARE(strayFiles({}), QStringList());
}

void TestDownloadManager::verifierRefusal()
{
    Response garbage;
    garbage.body = "<html>not what was asked for</html>";
    m_server->setResponse("/a.caf", garbage);
    const QString target = m_folder->filePath("a.caf");
    writeFile(target, "installed");

    CDowloadManager manager;
    QSignalSpy failed(&manager, &CDowloadManager::error);
    QString seen;
    // The check runs on a worker thread, so it only records what it saw. The test reads the
    // variable after the error signal, which comes once the check has answered.
    const QString id = manager.download(m_server->url("/a.caf"), target, [&seen](const QString& file) {
        seen = readFile(file);
        return false;
    });
    QVERIFY(failed.wait(10000));
    QCOMPARE(seen, QString(garbage.body)); // the check saw the whole data before it was put in place
    QCOMPARE(failed.first(), (QVariantList{id, QVariant::fromValue(CDowloadManager::DamagedData)}));
    QCOMPARE(readFile(target), QByteArray("installed"));
    QCOMPARE(strayFiles({"a.caf"}), QStringList());
}

// Qt's global pool, which the GUI thread waits for (image conversions), has one thread on a machine of one
// processor: the check of a download neither waits behind Qt's work there nor holds its thread.
void TestDownloadManager::checkRunsBesideQtsGlobalPool()
{
    Response module;
    module.body = "module";
    m_server->setResponse("/a.caf", module);
    QThreadPool* pool = QThreadPool::globalInstance();
    const int poolSize = pool->maxThreadCount();
    // One thread imitates a machine with one processor; the guard below restores the former size
    // for the tests that follow.
    pool->setMaxThreadCount(1);
    QSemaphore otherWork;
    // Also runs when a check returns early. The semaphore must be released before the wait, or the
    // blocked task would use up the whole 10 seconds. Declared after the semaphore, the guard runs
    // while it still exists.
    const auto release = qScopeGuard([&] {
        otherWork.release();
        pool->waitForDone(10000);
        pool->setMaxThreadCount(poolSize);
    });
    // Occupies the pool's only thread until the end of the test. A check queued in the global pool
    // could not start, and the wait for downloaded would time out.
    pool->start([&] { otherWork.acquire(); });

    CDowloadManager manager;
    QSignalSpy done(&manager, &CDowloadManager::downloaded);
    const QString target = m_folder->filePath("a.caf");
    const QString id = manager.download(m_server->url("/a.caf"), target, [](const QString&) { return true; });
    QVERIFY(!id.isEmpty());
    QVERIFY(done.wait(10000));
    QCOMPARE(readFile(target), module.body);
}

// The bound is inclusive: 100000 bytes pass and 100001 do not. Rows without an announced length
// can be decided only by counting the data as it comes in.
void TestDownloadManager::boundOfTheData_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<bool>("accepted");

    // The bound of these downloads is 100000 bytes.
    QTest::newRow("exactly the bound") << qint64(100000) << true << true;
    QTest::newRow("exactly the bound, length not announced") << qint64(100000) << false << true;
    QTest::newRow("one byte more") << qint64(100001) << true << false;
    QTest::newRow("2 GiB announced") << (qint64(2) << 30) << true << false;
    // The cast to qint64 is needed, as 2 shifted by 30 does not fit a 32-bit int. The size is 32
    // times the 64 MiB allowed as sent at the end of the test, which leaves room for data buffered
    // on the way.
    QTest::newRow("2 GiB streamed without a length") << (qint64(2) << 30) << false << false;
}

// A server that sends more than a download can hold is stopped while the data comes in: the target and
// the disk keep what they had, and the error says why.
void TestDownloadManager::boundOfTheData()
{
    QFETCH(qint64, size);
    QFETCH(bool, announced);
    QFETCH(bool, accepted);
    Response hostile;
    // The server repeats this small block up to repeatTo, so the 2 GiB rows need no array of that
    // size.
    hostile.body = payload(4096);
    hostile.repeatTo = size;
    hostile.announceLength = announced;
    m_server->setResponse("/a.caf", hostile);
    const QString target = m_folder->filePath("a.caf");
    writeFile(target, "installed");

    CDowloadManager manager;
    QSignalSpy done(&manager, &CDowloadManager::downloaded);
    QSignalSpy failed(&manager, &CDowloadManager::error);
    const QString id = manager.download(m_server->url("/a.caf"), target, CDowloadManager::Verifier(), 100000);
    QVERIFY(!id.isEmpty());
    // Waits for either outcome, so that a wrong one ends the wait at once and is caught by the
    // checks below.
    QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty() || !failed.isEmpty(), 60000);
    QCOMPARE(manager.count(), 0);
    if (accepted) {
        QVERIFY(failed.isEmpty());
        QCOMPARE(QFileInfo(target).size(), size);
        QCOMPARE(strayFiles({"a.caf"}), QStringList());
        return;
    }
    QVERIFY(done.isEmpty());
    QCOMPARE(failed.first(), (QVariantList{id, QVariant::fromValue(CDowloadManager::TooLarge)}));
    QCOMPARE(readFile(target), QByteArray("installed"));
    QCOMPARE(strayFiles({"a.caf"}), QStringList());
    // Stopped on the way: the server got to send only a little more than the bound.
    QVERIFY2(m_server->bytesSent("/a.caf") < 64 * 1024 * 1024, qPrintable(QString::number(m_server->bytesSent("/a.caf"))));
}

void TestDownloadManager::cancelOne()
{
    Response stalled;
    stalled.body = payload(1000);
    // The server takes the request but sends none of the body, so the download stays pending until
    // it is cancelled.
    stalled.stallAfter = 0;
    m_server->setResponse("/a.caf", stalled);
    const QString target = m_folder->filePath("a.caf");

    CDowloadManager manager;
    QSignalSpy failed(&manager, &CDowloadManager::error);
    QSignalSpy total(&manager, &CDowloadManager::totalProgressChanged);
    QCOMPARE(manager.cancel(QStringLiteral("{unknown}")), false);
    QVERIFY(failed.isEmpty() && total.isEmpty());

    const QString id = manager.download(m_server->url("/a.caf"), target);
    // Waits for the request to arrive, so that cancel() meets a running reply and not the host
    // lookup, which cancelBeforeTheRequest covers.
    QTRY_COMPARE(m_server->requestCount("/a.caf"), 1);
    QVERIFY(manager.cancel(id));
    // The error was emitted inside cancel(), as no event loop has run since. The wait further down
    // gives the aborted reply time to end, which must not report a second error.
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first(), (QVariantList{id, QVariant::fromValue(CDowloadManager::Cancelled)}));
    QCOMPARE(manager.count(), 0);
    QCOMPARE(total.last().first().toInt(), 0);
    QTest::qWait(50);
    QCOMPARE(failed.size(), 1);
    QVERIFY(!QFile::exists(target));
    QCOMPARE(strayFiles({}), QStringList());
}

void TestDownloadManager::cancelAllPending()
{
    Response partial;
    partial.body = payload(4000);
    partial.chunkSize = 1000;
    partial.chunkDelayMs = 200; // after the network layer's first progress report
    partial.stallAfter = 1000;  // the first quarter, then nothing
    m_server->setResponse("/a.caf", partial);
    m_server->setResponse("/b.caf", partial);

    CDowloadManager manager;
    QSignalSpy failed(&manager, &CDowloadManager::error);
    QSignalSpy total(&manager, &CDowloadManager::totalProgressChanged);
    const QString first = manager.download(m_server->url("/a.caf"), m_folder->filePath("a.caf"));
    const QString second = manager.download(m_server->url("/b.caf"), m_folder->filePath("b.caf"));
    QCOMPARE(manager.count(), 2);
    QTRY_VERIFY(manager.progress(first) == 25 && manager.progress(second) == 25);
    // 2000 of 8000 bytes. Both downloads stand at 25 percent, so this does not tell a sum of bytes
    // from an average of percentages.
    QCOMPARE(manager.totalProgress(), 25);

    QVERIFY(manager.cancelAll());
    QCOMPARE(failed.size(), 2);
    // A set, because the order in which cancelAll reports the downloads is not part of what is
    // tested.
    QSet<QString> cancelled;
    for (const QVariantList& signal : failed) {
        QCOMPARE(signal.at(1).value<CDowloadManager::DownloadError>(), CDowloadManager::Cancelled);
        cancelled.insert(signal.at(0).toString());
    }
    QCOMPARE(cancelled, (QSet<QString>{first, second}));
    QCOMPARE(manager.count(), 0);
    QCOMPARE(total.last().first().toInt(), 0);
    QCOMPARE(strayFiles({}), QStringList());
}

// Cancelled at once, while its host is still looked up: no request goes out.
void TestDownloadManager::cancelBeforeTheRequest()
{
    Response data;
    data.body = payload(1000);
    m_server->setResponse("/a.caf", data);
    CDowloadManager manager;
    QSignalSpy failed(&manager, &CDowloadManager::error);
    const QString id = manager.download(QUrl(QStringLiteral("http://localhost:%1/a.caf").arg(m_server->port())),
                                        m_folder->filePath("a.caf"));
    QVERIFY(manager.cancel(id));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first(), (QVariantList{id, QVariant::fromValue(CDowloadManager::Cancelled)}));
    // Time for the lookup to finish; its late answer must neither send the request nor report
    // again.
    QTest::qWait(200);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(m_server->requestCount("/a.caf"), 0);
    QCOMPARE(strayFiles({}), QStringList());
}

void TestDownloadManager::redirection_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("followed");
    // The same server under another name, so the redirection changes the host and can still be
    // served.
    QTest::newRow("to another host name") << "http://localhost:PORT/b.caf" << true;
    // The top-level name "invalid" is reserved and never resolves, so the lookup itself must fail.
    QTest::newRow("to a host that does not exist") << "http://no-such-host.zyx-test.invalid/b.caf" << false;
    QTest::newRow("to a local file") << "file:///etc/hostname" << false;
}

// Each redirection's host is looked up before it is followed.
void TestDownloadManager::redirection()
{
    QFETCH(QString, location);
    QFETCH(bool, followed);
    Response moved;
    moved.status = 302;
    moved.location = location.replace(QLatin1String("PORT"), QString::number(m_server->port())).toUtf8();
    m_server->setResponse("/a.caf", moved);
    Response data;
    data.body = "module data";
    m_server->setResponse("/b.caf", data);
    const QString target = m_folder->filePath("a.caf");
    writeFile(target, "installed");

    CDowloadManager manager;
    QSignalSpy done(&manager, &CDowloadManager::downloaded);
    QSignalSpy failed(&manager, &CDowloadManager::error);
    const QString id = manager.download(m_server->url("/a.caf"), target);
    // A failed lookup can take long, hence 20 seconds. The sum also catches a download that
    // reports both success and failure.
    QTRY_COMPARE_WITH_TIMEOUT(done.size() + failed.size(), 1, 20000);
    if (followed) {
        QCOMPARE(done.first().first().toString(), id);
        QCOMPARE(readFile(target), QByteArray("module data"));
    } else {
        QCOMPARE(failed.first(), (QVariantList{id, QVariant::fromValue(CDowloadManager::NetworkError)}));
        QCOMPARE(readFile(target), QByteArray("installed"));
    }
    QCOMPARE(manager.count(), 0);
    QCOMPARE(strayFiles({"a.caf"}), QStringList());
}

// Starts a QCoreApplication, which gives the network code its event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestDownloadManager)
#include "tst_downloadManager.moc"
