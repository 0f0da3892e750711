// The program as a host program's filter, started as a child process: this test stands in for the
// image editor's plug-in side (exchange record, local server) and for the photo-library plug-in
// (arguments, exit-code file, result XML), and drives the program with automation scripts.

#include "utilsDll/applicationParametersHandler.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"
#include "utilsDll/pluginDataStructure.h"
#include "utilsDll/settings.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QImage>
#include <QSaveFile>
#include <QScopeGuard>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtTest>

#include <limits>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZYX_zox2;

namespace {

QString program()
{
    return qEnvironmentVariable("ZYX_TEST_BINARY_DIR") + QStringLiteral("/bin/ZyxOrthix2");
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A smooth picture, so that an unchanged correction hands back what it got.
QByteArray gradient(int width, int height, int depth)
{
    const int channels = 3;
    QByteArray bytes(int(exchangePictureSize(width, height, depth)), Qt::Uninitialized);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int values[channels] = {x * 255 / width, y * 255 / height, 128};
            for (int c = 0; c < channels; ++c) {
                const int index = (y * width + x) * channels + c;
                if (depth == 8)
                    bytes[index] = char(values[c]);
                else
                    reinterpret_cast<quint16*>(bytes.data())[index] = quint16(values[c] * 257);
            }
        }
    }
    return bytes;
}

// Largest difference of two pictures in samples of the depth.
int largestDifference(const QByteArray& a, const QByteArray& b, int depth)
{
    int largest = 0;
    const int samples = a.size() / (depth / 8);
    for (int i = 0; i < samples; ++i) {
        const int va = depth == 8 ? quint8(a[i]) : reinterpret_cast<const quint16*>(a.constData())[i];
        const int vb = depth == 8 ? quint8(b[i]) : reinterpret_cast<const quint16*>(b.constData())[i];
        largest = qMax(largest, qAbs(va - vb));
    }
    return largest;
}

QByteArray readLog()
{
    QFile file(ZYX_zox2::logFolderPath() + QStringLiteral("/ZyxLogger.log"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Logging on, with the logger library in the data folder.
bool prepareLogging()
{
    ZYX_zox2::setLoggerEnabled(true);
    const QString target = ZYX_zox2::getZyxDataDir() + QStringLiteral("libLoggerDllzox2.so");
    QDir().mkpath(ZYX_zox2::getZyxDataDir());
    return QFileInfo::exists(target)
        || QFile::copy(qEnvironmentVariable("ZYX_TEST_BINARY_DIR") + QStringLiteral("/lib/libLoggerDllzox2.so"), target);
}

// The name under which a standalone program of this test's data folder answers second starts.
QString runningProgramName()
{
    const QByteArray folder = QFileInfo(ZYX_zox2::getZyxDataDir()).absoluteFilePath().toUtf8();
    return QStringLiteral("com.zyxlabs.zox2.Program.d")
        + QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
}

// Whether the log, from the byte at `from`, holds the lines in this order.
bool logHoldsInOrder(int from, const QList<QByteArray>& lines)
{
    const QByteArray log = readLog();
    int at = from;
    for (const QByteArray& line : lines) {
        at = log.indexOf(line, at);
        if (at < 0)
            return false;
        at += line.size();
    }
    return true;
}

// What the log, from the byte at `from`, says the running program did with handed-over files, in order:
// "hands over <path>" when it began to open one, "opened <size>" when an open ended with a picture of a
// file of that size.
QStringList handOversInLog(int from)
{
    QStringList events;
    const QByteArray handsOver = "Second start hands over ";
    const QByteArray opened = "Opened image file size: ";
    for (const QByteArray& line : readLog().mid(from).split('\n')) {
        int at = line.indexOf(handsOver);
        if (at >= 0)
            events << QStringLiteral("hands over ") + QString::fromUtf8(line.mid(at + handsOver.size())).trimmed();
        at = line.indexOf(opened);
        if (at >= 0)
            events << QStringLiteral("opened ") + QString::fromUtf8(line.mid(at + opened.size())).trimmed();
    }
    return events;
}

// handOversInLog's account of the files opened one after another, each to its end.
QStringList openedOneAfterAnother(const QStringList& files)
{
    QStringList events;
    for (const QString& file : files)
        events << QStringLiteral("hands over ") + file << QStringLiteral("opened %1").arg(QFileInfo(file).size());
    return events;
}

} // namespace

class tst_HostModes : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;

    QString writeScript(const QString& name, const QString& body)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(body.toUtf8());
        return path;
    }

    // Starts the program with the file and lets it run until its log, from the byte at `from`, holds the
    // line; true when it got there and still runs.
    bool startUntilLogged(QProcess& process, const QStringList& arguments, int from, const QByteArray& line)
    {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program(), arguments);
        if (!process.waitForStarted())
            return false;
        // Once it waited for either, a program still running is one whose log holds the line.
        return QTest::qWaitFor([&] { return logHoldsInOrder(from, {line}) || process.state() != QProcess::Running; },
                               120000)
               && process.state() == QProcess::Running;
    }

    // A picture the program reads and then refuses: under 32 pixels wide.
    QString tooSmallPicture(const QString& name) { return writeJpeg(name, 16); }

    QString holdFile() const { return m_dir.filePath(QStringLiteral("hold-the-read")); }

    // Starts the program on the picture and returns once its open is under way, its read held (as a slow
    // disk holds it) until releaseRead().
    bool startHeldInItsRead(QProcess& process, const QString& picture, int from)
    {
        QFile hold(holdFile());
        if (!hold.open(QIODevice::WriteOnly))
            return false;
        hold.close();
        qputenv("ZOX2_TEST_HOLD_READ", QFile::encodeName(holdFile()));
        const bool started = startUntilLogged(process, {picture}, from, "CBaseMainWindow::openFile");
        qunsetenv("ZOX2_TEST_HOLD_READ");
        return started;
    }

    void releaseRead() { QFile::remove(holdFile()); }

    // Runs the program to its end; its exit status, or -1000 when it did not end normally.
    int runProgram(const QStringList& arguments, int timeoutMs = 90000)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program(), arguments);
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            return -1000;
        }
        return process.exitStatus() == QProcess::NormalExit ? qint8(process.exitCode()) : -1000;
    }

    // The image editor's side of one run: writes the record, listens, runs the program with the
    // script and reads the record back into `host`.
    int runImageEditor(PSDataStructure& host, QByteArray& picture, int width, int height, int depth,
                       const QString& script)
    {
        picture = gradient(width, height, depth);
        host.clear();
        host.setInputPicture(picture.data(), picture.size(), width, height, depth);
        host.setImageFileName(std::string());
        host.setShowUI(true);
        host.setHostAppName(QStringLiteral("Adobe Photoshop CC 2015"));
        host.setHostAppVersion(QStringLiteral("16.0.0"));
        host.setExitCode(ZYX_QTAPP_EXIT_CODE_CANCELED);
        if (!host.serializeMap())
            return -2000;
        QLocalServer server;
        QLocalServer::removeServer(exchangeServerName(host.fileName()));
        if (!server.listen(exchangeServerName(host.fileName())))
            return -3000;
        return runProgram({QStringLiteral("--plugin-name"), QStringLiteral("photoshop"), QStringLiteral("--process-image"),
                           host.fileName(), QStringLiteral("--script"), script});
    }

    // The photo-library host's answer to the announcement of a program started without arguments.
    QStringList m_pendingArguments;
    QString m_argumentFile;

    // A picture of the given width; pictures of different widths make files of different sizes.
    QString writeJpeg(const QString& name, int width = 160)
    {
        QImage image(width, 120, QImage::Format_RGB888);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x, y, 100));
        const QString path = m_dir.filePath(name);
        return image.save(path, "JPG") ? path : QString();
    }

    QString readText(const QString& path) { return QString::fromUtf8(fileBytes(path)); }

    int m_answerAfterMs = 0;

    // Answers as the photo-library plug-in does, then gives up the host's name.
    void answerWithArgumentFile(const QString& uuid)
    {
        m_argumentFile = m_runtime.filePath(uuid);
        QSaveFile file(m_argumentFile);
        file.open(QIODevice::WriteOnly);
        file.write((m_pendingArguments.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        file.commit();
        m_pendingArguments.clear();
        QDBusMessage answer = QDBusMessage::createSignal(QLatin1String(ZYX_zox2::g_notificationPath),
                                                         QLatin1String(ZYX_zox2::g_notificationInterface),
                                                         QStringLiteral("CMD_LINE_ARGSzox2"));
        answer << m_argumentFile;
        QDBusConnection::sessionBus().send(answer);
        QDBusConnection::sessionBus().unregisterService(QLatin1String(ZYX_zox2::g_argumentsHostService));
    }

public slots:
    void onAnnouncement(const QString& uuid)
    {
        if (m_pendingArguments.isEmpty())
            return;
        QTimer::singleShot(m_answerAfterMs, this, [this, uuid] { answerWithArgumentFile(uuid); });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(prepareLogging());
        // The hand-shake's server lives in a runtime folder of this test.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }
    // Cases read the log from an offset; the test's folder outlives runs, and a log that rotates in the
    // middle of a case would hide what the case looks for. Every case starts with a log of its own.
    void init()
    {
        const QDir logs(ZYX_zox2::logFolderPath());
        for (const QString& name : logs.entryList({QStringLiteral("ZyxLogger*.log")}, QDir::Files))
            QVERIFY(QFile::remove(logs.filePath(name)));
    }
    // A host's name never outlives its case.
    void cleanup() { QDBusConnection::sessionBus().unregisterService(QLatin1String(ZYX_zox2::g_argumentsHostService)); }

    void imageEditorGetsTheCorrectedPicture_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("8-bit") << 8;
        QTest::newRow("16-bit") << 16;
    }
    void imageEditorGetsTheCorrectedPicture()
    {
        QFETCH(int, depth);
        const QString script = writeScript(QStringLiteral("handBack.js"), QStringLiteral(R"(
function start() {
    scripting.wait(500);
    mainWindow.saveOpenedFile();
}
scripting.startTest.connect(start);
)"));
        const QString path = m_dir.filePath(QUuid::createUuid().toString());
        PSDataStructure host(path);
        QByteArray picture;
        const int width = 120, height = 90;
        QCOMPARE(runImageEditor(host, picture, width, height, depth, script), 0);
        QVERIFY(host.deserializeMap());
        QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_SUCCESS));
        QCOMPARE(host.pictureWidth(), width);
        QCOMPARE(host.pictureHeight(), height);
        QCOMPARE(host.pictureSize(), qint64(picture.size()));
        const QByteArray result(host.inputPicture(), int(host.pictureSize()));
        QVERIFY2(largestDifference(result, picture, depth) <= (depth == 8 ? 3 : 3 * 257),
                 qPrintable(QString::number(largestDifference(result, picture, depth))));
        // The window state went back for the next run.
        QVERIFY(!host.pluginData().isEmpty());
        // Hand-shake closed: the program's own pixel file is gone, the result waits for the host.
        QVERIFY(!QFile::exists(path + QStringLiteral("-image-tmp")));
        host.clear();
        QVERIFY(!QFile::exists(path + QStringLiteral("-image")));
    }

    void cancellingLeavesTheHostPictureUntouched()
    {
        const QString script = writeScript(QStringLiteral("cancel.js"), QStringLiteral(R"(
function start() {
    scripting.wait(300);
    mainWindow.close();
}
scripting.startTest.connect(start);
)"));
        const QString path = m_dir.filePath(QUuid::createUuid().toString());
        PSDataStructure host(path);
        QByteArray picture;
        QCOMPARE(runImageEditor(host, picture, 64, 48, 8, script), int(ZYX_QTAPP_EXIT_CODE_CANCELED));
        QVERIFY(host.deserializeMap());
        QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_CANCELED));
        QVERIFY(!QFile::exists(path + QStringLiteral("-image")));
        QVERIFY(!QFile::exists(path + QStringLiteral("-image-tmp")));
        QCOMPARE(picture, gradient(64, 48, 8));
    }

    void damagedRecordEndsTheProgramWithoutTouchingIt()
    {
        // The record promises twice the pixels its file holds: the program refuses it and exits -1.
        const QString path = m_dir.filePath(QUuid::createUuid().toString());
        {
            QFile map(path);
            QVERIFY(map.open(QIODevice::WriteOnly));
            QDataStream stream(&map);
            stream.setVersion(QDataStream::Qt_4_8);
            stream << QVariantMap{{QStringLiteral("width"), 128}, {QStringLiteral("height"), 64},
                                  {QStringLiteral("depth"), 8}, {QStringLiteral("pictureSize"), 64 * 64 * 3},
                                  {QStringLiteral("exitCode"), 3}, {QStringLiteral("showUI"), true}};
        }
        const QByteArray pixels = gradient(64, 64, 8);
        {
            QFile image(path + QStringLiteral("-image"));
            QVERIFY(image.open(QIODevice::WriteOnly));
            image.write(pixels);
        }
        const QByteArray before = fileBytes(path);
        QLocalServer server;
        QLocalServer::removeServer(exchangeServerName(path));
        QVERIFY(server.listen(exchangeServerName(path)));
        QCOMPARE(runProgram({QStringLiteral("--plugin-name"), QStringLiteral("photoshop"),
                             QStringLiteral("--process-image"), path}),
                 -1);
        QCOMPARE(fileBytes(path), before);
        PSDataStructure host(path);
        QVERIFY(host.deserializeMap());
        QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_CANCELED));
    }

    // A named pipe given as the record is refused at once: reading it would wait for a writer for ever.
    void recordThatIsANamedPipeEndsTheProgram()
    {
        const QString path = m_dir.filePath(QUuid::createUuid().toString());
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QLocalServer server;
        QLocalServer::removeServer(exchangeServerName(path));
        QVERIFY(server.listen(exchangeServerName(path)));
        QCOMPARE(runProgram({QStringLiteral("--plugin-name"), QStringLiteral("photoshop"),
                             QStringLiteral("--process-image"), path},
                            60000),
                 -1);
        QFile::remove(path);
    }

    void photoLibraryRunGetsItsArgumentsFromTheHost_data()
    {
        QTest::addColumn<int>("answerAfterMs");
        QTest::newRow("answer at once") << 0;
        // Later than half a second, which the program once waited for any host.
        QTest::newRow("late answer") << 1500;
    }
    void photoLibraryRunGetsItsArgumentsFromTheHost()
    {
        // Started without arguments, the program asks on the session bus and the host, which owns
        // its name from before the start, answers with the photo-library run's arguments in a file.
        QFETCH(int, answerAfterMs);
        m_answerAfterMs = answerAfterMs;
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        QVERIFY(bus.registerService(QLatin1String(ZYX_zox2::g_argumentsHostService)));
        const int logStart = readLog().size();
        QVERIFY(bus.connect(QString(), QLatin1String(ZYX_zox2::g_notificationPath),
                            QLatin1String(ZYX_zox2::g_notificationInterface),
                            QStringLiteral("APP_CAN_HANDLE_CMD_LINE_ARGSzox2"), this, SLOT(onAnnouncement(QString))));
        const QString image = writeJpeg(QStringLiteral("library.jpg"));
        const QString exitCodeFile = m_dir.filePath(QStringLiteral("zox2-exit-code-for-aperture"));
        const QString resultXml = m_dir.filePath(QStringLiteral("result.xml"));
        const QString script = writeScript(QStringLiteral("close.js"), QStringLiteral(R"(
function start() {
    scripting.wait(300);
    mainWindow.close();
}
scripting.startTest.connect(start);
)"));
        m_pendingArguments = QStringList{QStringLiteral("--plugin-name"), QStringLiteral("aperture"),
                                         QStringLiteral("--exit-code-file"), exitCodeFile,
                                         QStringLiteral("--app-result-xml-file-path"), resultXml,
                                         QStringLiteral("--process-image"), image, QStringLiteral("--script"), script};
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program(), QStringList());
        QVERIFY(process.waitForStarted());
        // The announcement is answered from this test's event loop while the program waits.
        QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 60000);
        bus.disconnect(QString(), QLatin1String(ZYX_zox2::g_notificationPath),
                       QLatin1String(ZYX_zox2::g_notificationInterface),
                       QStringLiteral("APP_CAN_HANDLE_CMD_LINE_ARGSzox2"), this, SLOT(onAnnouncement(QString)));
        QVERIFY(m_pendingArguments.isEmpty());
        QVERIFY(!QFile::exists(m_argumentFile)); // read and deleted
        QVERIFY(readLog().mid(logStart).contains("Forwarded arguments: answered"));
        // Opened, closed without saving: nothing for the host.
        QCOMPARE(qint8(process.exitCode()), qint8(3));
        QCOMPARE(readText(exitCodeFile), QStringLiteral("3"));
        QVERIFY(readText(resultXml).contains(QStringLiteral("<exitCode>3</exitCode>")));
    }

    // Started by hand with no host on the bus: the program does not wait for an answer that nobody
    // would send.
    void startWithoutHostGoesOnAtOnce()
    {
        const int logStart = readLog().size();
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program(), QStringList());
        QVERIFY(process.waitForStarted());
        // The arguments are logged once the wait, if any, is over.
        auto argumentsTaken = [logStart] { return readLog().mid(logStart).contains("arg1: "); };
        while (!argumentsTaken() && process.state() == QProcess::Running)
            QTest::qWait(50);
        const QByteArray log = readLog().mid(logStart);
        process.kill();
        process.waitForFinished();
        QVERIFY2(log.contains("Forwarded arguments: no host to wait for"), log.constData());
    }

    void photoLibraryRequestsForMoreThanOneImageAreRefused_data()
    {
        QTest::addColumn<QStringList>("request");
        QTest::newRow("preset selection") << QStringList{QStringLiteral("--batch-mode=true"), QStringLiteral("--session"),
                                                         QStringLiteral("S1"), QStringLiteral("--select-preset=true")};
        QTest::newRow("batch in capitals") << QStringList{QStringLiteral("--batch-mode=TRUE"), QStringLiteral("--session"),
                                                          QStringLiteral("S1"), QStringLiteral("--process-image"),
                                                          QStringLiteral("library.jpg")};
        QTest::newRow("two images") << QStringList{QStringLiteral("library.jpg"), QStringLiteral("library.jpg")};
        QTest::newRow("no image") << QStringList();
        QTest::newRow("image that is not there") << QStringList{QStringLiteral("--process-image"), QStringLiteral("gone.jpg")};
    }
    void photoLibraryRequestsForMoreThanOneImageAreRefused()
    {
        QFETCH(QStringList, request);
        QVERIFY(!writeJpeg(QStringLiteral("library.jpg")).isEmpty());
        const QString exitCodeFile = m_dir.filePath(QStringLiteral("refused-exit-code"));
        const QString resultXml = m_dir.filePath(QStringLiteral("refused.xml"));
        QFile::remove(exitCodeFile);
        QFile::remove(resultXml);
        for (QString& argument : request) {
            if (argument.endsWith(QLatin1String(".jpg")))
                argument = m_dir.filePath(argument);
        }
        QCOMPARE(runProgram(QStringList{QStringLiteral("--plugin-name"), QStringLiteral("lightroom"),
                                        QStringLiteral("--exit-code-file"), exitCodeFile,
                                        QStringLiteral("--app-result-xml-file-path"), resultXml}
                            + request),
                 -1);
        QCOMPARE(readText(exitCodeFile), QStringLiteral("-1"));
        QVERIFY(readText(resultXml).contains(QStringLiteral("<exitCode>-1</exitCode>")));
    }

    void secondStartHandsItsImageToTheRunningProgram()
    {
        const QString first = writeJpeg(QStringLiteral("first.jpg"));
        const QString second = writeJpeg(QStringLiteral("second.jpg"));
        QProcess running;
        running.setProcessChannelMode(QProcess::ForwardedChannels);
        running.start(program(), {first});
        QVERIFY(running.waitForStarted());
        // Every wait below is for the thing itself, however loaded the machine: it ends only when the
        // running program has done it, or has ended.
        QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface();
        while (!names->isServiceRegistered(runningProgramName()) && running.state() == QProcess::Running)
            QTest::qWait(50);
        QVERIFY(running.state() == QProcess::Running);
        // The second start ends with status 0, which its exit-code file tells too; the running program
        // opens its image.
        const QString exitCodeFile = m_dir.filePath(QStringLiteral("second-start-code"));
        QCOMPARE(runProgram(QStringList{second, QStringLiteral("--exit-code-file"), exitCodeFile}, -1), 0);
        QCOMPARE(readText(exitCodeFile), QStringLiteral("0"));
        const QByteArray marker = "Second start hands over " + second.toUtf8();
        // The open after the hand-over, not the first one.
        auto openedAfterHandOver = [&marker] {
            const QByteArray log = readLog();
            const int at = log.indexOf(marker);
            return at >= 0 && log.indexOf("Opened image file size", at) > at;
        };
        while (!openedAfterHandOver() && running.state() == QProcess::Running)
            QTest::qWait(100);
        const bool opened = openedAfterHandOver();
        const bool stillRunning = running.state() == QProcess::Running;
        running.kill();
        running.waitForFinished();
        QVERIFY2(opened, readLog().right(1500).constData());
        QVERIFY(stillRunning);
    }
    // The running program is stopped: the second start waits a bounded time, then opens its image in
    // a window of its own and says why in the log. Once the running program goes on, it drops the call
    // its sender gave up on and does not open that image as well.
    void secondStartOpensItsImageItselfWhenTheRunningProgramDoesNotAnswer()
    {
        const QString first = writeJpeg(QStringLiteral("stopped-first.jpg"));
        const QString second = writeJpeg(QStringLiteral("stopped-second.jpg"));
        const int from = readLog().size();
        QProcess running;
        QVERIFY(startUntilLogged(running, {first}, from, "CApplication::AppInitCode="));
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(runningProgramName()));
        ::kill(pid_t(running.processId()), SIGSTOP);
        const int handOverFrom = readLog().size();

        QProcess secondStart;
        secondStart.setProcessChannelMode(QProcess::ForwardedChannels);
        secondStart.start(program(), {second});
        QVERIFY(secondStart.waitForStarted());
        const bool ownWindow = QTest::qWaitFor(
            [&] {
                return logHoldsInOrder(handOverFrom, {"did not take the files", "Opened image file size"})
                       || secondStart.state() != QProcess::Running;
            },
            120000);
        const bool secondRuns = secondStart.state() == QProcess::Running;
        secondStart.kill();
        secondStart.waitForFinished();
        ::kill(pid_t(running.processId()), SIGCONT);
        const QByteArray dropped = "Files of a second start that no longer waits, not taken: " + second.toUtf8();
        const QByteArray opened = "Second start hands over " + second.toUtf8();
        (void)QTest::qWaitFor(
            [&] {
                return logHoldsInOrder(handOverFrom, {dropped}) || logHoldsInOrder(handOverFrom, {opened})
                       || running.state() != QProcess::Running;
            },
            60000);
        // A call taken would open at once: the window is idle.
        QTest::qWait(1000);
        const QByteArray log = readLog().mid(handOverFrom);
        running.kill();
        running.waitForFinished();
        QVERIFY2(ownWindow && secondRuns, log.right(1500).constData());
        QVERIFY2(log.contains(dropped) && !log.contains(opened), log.right(1500).constData());
    }

    // The first start is held in its load for as long as the test wants (its read waits, as on a slow
    // disk): a second start still gets its answer and ends, and the first start takes its image once its
    // GUI thread goes on.
    void secondStartWhileTheFirstStartIsHeldInItsLoadHandsItsImageOver()
    {
        const QString held = tooSmallPicture(QStringLiteral("held-first.jpg"));
        const QString second = writeJpeg(QStringLiteral("held-second.jpg"));
        const int from = readLog().size();
        QProcess running;
        QVERIFY(startHeldInItsRead(running, held, from));

        const int status = runProgram(QStringList{second}, 60000);
        // The read goes on (and refuses the small picture), the GUI thread turns again and takes the image.
        releaseRead();
        const QByteArray taken = "Image of a second start taken during this start: " + second.toUtf8();
        const bool imageTaken = status == 0 && QTest::qWaitFor([&] {
            return logHoldsInOrder(from, {taken}) || running.state() != QProcess::Running;
        }, 60000) && logHoldsInOrder(from, {taken});
        running.kill();
        running.waitForFinished();
        QCOMPARE(status, 0);
        QVERIFY2(imageTaken, readLog().mid(from).right(1500).constData());
    }

    // A second start while the first one still loads a large picture: the first start has already
    // taken the name, takes the image at once and opens it after its own.
    void secondStartDuringTheFirstStartsLoadHandsItsImageOver()
    {
        QImage large(8000, 6250, QImage::Format_RGB888);
        large.fill(QColor(120, 140, 160));
        const QString first = m_dir.filePath(QStringLiteral("large-first.tif"));
        QVERIFY(large.save(first, "TIF"));
        large = QImage();
        const QString second = writeJpeg(QStringLiteral("during-load-second.jpg"));
        const int from = readLog().size();
        QProcess running;
        QVERIFY(startUntilLogged(running, {first}, from, "CBaseMainWindow::openFile"));

        const int status = runProgram(QStringList{second});
        const QByteArray marker = "Second start hands over " + second.toUtf8();
        const bool opened = status == 0
                            && QTest::qWaitFor(
                                [&] {
                                    return logHoldsInOrder(from, {marker, "Opened image file size"})
                                           || running.state() != QProcess::Running;
                                },
                                120000);
        const bool stillRunning = running.state() == QProcess::Running;
        running.kill();
        running.waitForFinished();
        QCOMPARE(status, 0);
        QVERIFY2(opened && logHoldsInOrder(from, {marker, "Opened image file size"}),
                 readLog().mid(from).right(1500).constData());
        QVERIFY(stillRunning);
    }

    // Second starts while the first start is held in its load, whose picture then cannot be opened (it is
    // too small): every file handed over was answered "taken", so the program goes on with its
    // window and opens each one after another in the order they came.
    void handOversDuringAStartThatFailsAllOpenInTheirOrder()
    {
        const QString held = tooSmallPicture(QStringLiteral("failing-held.jpg"));
        QStringList files;
        for (int i = 0; i < 4; ++i)
            files << writeJpeg(QStringLiteral("during-start-%1.jpg").arg(i), 160 + 40 * i);
        const int from = readLog().size();
        QProcess running;
        QVERIFY(startHeldInItsRead(running, held, from));
        const int handOverFrom = readLog().size();
        QList<int> statuses;
        for (const QString& file : files)
            statuses << runProgram(QStringList{file}, 60000);
        releaseRead();
        const QStringList expected = openedOneAfterAnother(files);
        (void)QTest::qWaitFor(
            [&] { return handOversInLog(handOverFrom).size() >= expected.size() || running.state() != QProcess::Running; },
            120000);
        const QStringList events = handOversInLog(handOverFrom);
        const bool stillRunning = running.state() == QProcess::Running;
        running.kill();
        running.waitForFinished();
        QCOMPARE(statuses, QList<int>({0, 0, 0, 0}));
        QCOMPARE(events, expected);
        QVERIFY(stillRunning);
    }

    // A picture handed over, then another while the first one's read is held (as a slow disk holds it):
    // the second opens after the first, so the window ends on the file asked for last.
    void laterHandOverOpensAfterTheOpenBeforeIt()
    {
        const QString first = writeJpeg(QStringLiteral("handed-first.jpg"), 160);
        const QString second = writeJpeg(QStringLiteral("handed-second.jpg"), 200);
        const int from = readLog().size();
        // The running program holds an open's read while the hold file exists: none exists at its start.
        releaseRead();
        qputenv("ZOX2_TEST_HOLD_READ", QFile::encodeName(holdFile()));
        QProcess running;
        const bool started = startUntilLogged(running, {}, from, "CApplication::AppInitCode=");
        qunsetenv("ZOX2_TEST_HOLD_READ");
        QVERIFY(started);
        const int handOverFrom = readLog().size();
        // From here the next read waits, and goes on however the case ends.
        const auto release = qScopeGuard([this] { releaseRead(); });
        QFile hold(holdFile());
        QVERIFY(hold.open(QIODevice::WriteOnly));
        hold.close();
        const int firstStatus = runProgram(QStringList{first}, 60000);
        const QByteArray firstOpens = "Second start hands over " + first.toUtf8();
        const bool firstHeld = firstStatus == 0 && QTest::qWaitFor([&] {
            return logHoldsInOrder(handOverFrom, {firstOpens, "CBaseMainWindow::openFile"})
                   || running.state() != QProcess::Running;
        }, 60000) && logHoldsInOrder(handOverFrom, {firstOpens, "CBaseMainWindow::openFile"});
        const int secondStatus = firstHeld ? runProgram(QStringList{second}, 60000) : -1;
        const QStringList whileHeld = handOversInLog(handOverFrom);
        releaseRead();
        const QStringList expected = openedOneAfterAnother({first, second});
        (void)QTest::qWaitFor(
            [&] { return handOversInLog(handOverFrom).size() >= expected.size() || running.state() != QProcess::Running; },
            120000);
        const QStringList events = handOversInLog(handOverFrom);
        running.kill();
        running.waitForFinished();
        QCOMPARE(firstStatus, 0);
        QVERIFY2(firstHeld, readLog().mid(handOverFrom).right(1500).constData());
        QCOMPARE(secondStatus, 0);
        // The second hand-over came while the first file was still being read.
        QCOMPARE(whileHeld, QStringList{QStringLiteral("hands over ") + first});
        QCOMPARE(events, expected);
    }

    // The moment a caller stops waiting comes from the bus as any number: one far in the past is a caller
    // that no longer waits, however the arithmetic on it would wrap, and the program goes on taking the
    // calls of callers that do wait.
    void handOverCallsFromThePastAreNotTaken()
    {
        const QString file = writeJpeg(QStringLiteral("from-the-past.jpg"));
        const int from = readLog().size();
        QProcess running;
        QVERIFY(startUntilLogged(running, {}, from, "CApplication::AppInitCode="));
        const auto handOver = [&](qint64 senderGivesUpAt) {
            QDBusMessage call = QDBusMessage::createMethodCall(runningProgramName(),
                                                               QStringLiteral("/com/zyxlabs/zox2/RunningProgram"),
                                                               QStringLiteral("com.zyxlabs.zox2.RunningProgram"),
                                                               QStringLiteral("HandOverFiles"));
            call << QStringList{file} << senderGivesUpAt;
            const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
            return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString()
                                                              : reply.errorName();
        };
        const qint64 now = QDeadlineTimer::current().deadline();
        QStringList answers;
        for (const qint64 givesUpAt : {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min() + 1,
                                       -now, qint64(-1), now})
            answers << handOver(givesUpAt);
        const QByteArray notTaken = "Files of a second start that no longer waits, not taken: " + file.toUtf8();
        const bool handedOverBeforeTheLastCall = logHoldsInOrder(from, {"Second start hands over"});
        answers << handOver(QDeadlineTimer::current().deadline() + 30000);
        const QByteArray marker = "Second start hands over " + file.toUtf8();
        const bool opened = QTest::qWaitFor(
            [&] { return logHoldsInOrder(from, {marker, "Opened image file size"}) || running.state() != QProcess::Running; },
            60000) && logHoldsInOrder(from, {marker, "Opened image file size"});
        const QByteArray log = readLog().mid(from);
        running.kill();
        running.waitForFinished();
        QCOMPARE(answers, (QStringList{"false", "false", "false", "false", "false", "true"}));
        QCOMPARE(log.count(notTaken), 5);
        QVERIFY(!handedOverBeforeTheLastCall);
        QVERIFY2(opened, log.right(1500).constData());
    }

    // A name whose bytes are no UTF-8 cannot travel on the bus, which carries UTF-8 only: the second start
    // keeps the file and opens it in a window of its own, and the running program is not asked for it.
    void secondStartWithANameOfOtherBytesOpensItItself()
    {
        const QString source = writeJpeg(QStringLiteral("other-bytes-source.jpg"));
        const QByteArray path = QFile::encodeName(m_dir.path()) + "/other-bytes-\xFF\xFE.jpg";
        QVERIFY(QFile::copy(source, m_dir.filePath(QStringLiteral("other-bytes-copy.jpg"))));
        QCOMPARE(::rename(QFile::encodeName(m_dir.filePath(QStringLiteral("other-bytes-copy.jpg"))).constData(),
                          path.constData()),
                 0);
        const int from = readLog().size();
        QProcess running;
        QVERIFY(startUntilLogged(running, {}, from, "CApplication::AppInitCode="));
        const int handOverFrom = readLog().size();
        QProcess secondStart;
        secondStart.setProcessChannelMode(QProcess::ForwardedChannels);
        secondStart.setWorkingDirectory(m_dir.path());
        secondStart.start(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf 'other-bytes-\\377\\376.jpg')\""),
                           program()});
        QVERIFY(secondStart.waitForStarted());
        const QList<QByteArray> ownWindow = {"A file name the bus cannot carry", "Opened image file size",
                                             "CApplication::AppInitCode=1"};
        const bool opened = QTest::qWaitFor(
            [&] { return logHoldsInOrder(handOverFrom, ownWindow) || secondStart.state() != QProcess::Running; },
            60000) && logHoldsInOrder(handOverFrom, ownWindow);
        const QByteArray log = readLog().mid(handOverFrom);
        secondStart.kill();
        secondStart.waitForFinished();
        running.kill();
        running.waitForFinished();
        ::unlink(path.constData());
        QVERIFY2(opened, log.right(1500).constData());
        QVERIFY(!log.contains("Second start hands over"));
    }

    // A file the running program would not open is not taken: the second start learns so and goes on as
    // a first start, which tells the user why (or, for a pipe, waits for it itself).
    void unopenableFilesAreNotTaken_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << QStringLiteral("pipe");
        QTest::newRow("missing file") << QStringLiteral("missing");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void unopenableFilesAreNotTaken()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(QStringLiteral("unopenable-%1.jpg").arg(kind));
        QFile::remove(path);
        QDir(path).removeRecursively();
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        const int from = readLog().size();
        QProcess running;
        QVERIFY(startUntilLogged(running, {}, from, "CApplication::AppInitCode="));
        const int handOverFrom = readLog().size();
        QProcess secondStart;
        secondStart.setProcessChannelMode(QProcess::ForwardedChannels);
        secondStart.start(program(), {path});
        QVERIFY(secondStart.waitForStarted());
        const QByteArray answer = "Files handed to the running program: ";
        (void)QTest::qWaitFor(
            [&] { return logHoldsInOrder(handOverFrom, {answer}) || secondStart.state() != QProcess::Running; },
            60000);
        const QByteArray log = readLog().mid(handOverFrom);
        secondStart.kill();
        secondStart.waitForFinished();
        running.kill();
        running.waitForFinished();
        QVERIFY2(log.contains(answer + "no"), log.right(1500).constData());
        QVERIFY(!log.contains("Second start hands over"));
    }

    // A start whose files the running program does not take (one of them is missing) opens a window of its
    // own. Once the running program has ended, the next start hands its file to that window instead of
    // opening a third one.
    void aWindowOpenedBesideTheRunningProgramTakesLaterStartsOnceItHasEnded()
    {
        const QString first = writeJpeg(QStringLiteral("beside-first.jpg"));
        const QString own = writeJpeg(QStringLiteral("beside-own.jpg"), 200);
        const QString missing = m_dir.filePath(QStringLiteral("beside-missing.jpg"));
        QFile::remove(missing);
        const QString later = writeJpeg(QStringLiteral("beside-later.jpg"), 240);
        const int from = readLog().size();
        QProcess running;
        QVERIFY(startUntilLogged(running, {first}, from, "CApplication::AppInitCode="));
        const int besideFrom = readLog().size();
        QProcess beside;
        QVERIFY(startUntilLogged(beside, {own, missing}, besideFrom, "CApplication::AppInitCode="));
        QVERIFY2(logHoldsInOrder(besideFrom, {"Files handed to the running program: no"}),
                 readLog().mid(besideFrom).right(1500).constData());
        // The first program ends; its name goes with its connection to the bus, as when it quits.
        running.kill();
        running.waitForFinished();
        (void)QTest::qWaitFor(
            [] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(runningProgramName()).value(); },
            10000);

        const int laterFrom = readLog().size();
        const int status = runProgram(QStringList{later}, 60000);
        const QByteArray marker = "Second start hands over " + later.toUtf8();
        const bool opened = status == 0
                            && QTest::qWaitFor(
                                [&] {
                                    return logHoldsInOrder(laterFrom, {marker, "Opened image file size"})
                                           || beside.state() != QProcess::Running;
                                },
                                120000)
                            && logHoldsInOrder(laterFrom, {marker, "Opened image file size"});
        const bool besideRuns = beside.state() == QProcess::Running;
        beside.kill();
        beside.waitForFinished();
        QCOMPARE(status, 0);
        QVERIFY2(opened, readLog().mid(laterFrom).right(1500).constData());
        QVERIFY(besideRuns);
    }
};

QTEST_MAIN(tst_HostModes)
#include "tst_hostModes.moc"
