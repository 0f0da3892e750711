// The program as a host sees it: exit status, result files, settings and log lines.

#include "analyticsRequests.h"
#include "ownXServer.h"
#include "programRun.h"
#include "scriptParts.h"

#include "cafTestData.h"

#include <utilsDll/crashReportFiles.h>
#include <utilsDll/dataLocations.h>
#include <utilsDll/logger.h>
#include <utilsDll/settings.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QScopeGuard>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// A sanitizer build reserves terabytes of address space for its shadow memory: it cannot run under an
// address-space limit at all.
#include "sanitizerBuild.h"

using namespace ZYX_zox2;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void startProgram(QProcess& process, const QStringList& arguments,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(binaryDir() + QStringLiteral("/bin/ZyxOrthix2"), arguments);
}

// Waits for a started program's end and returns its exit status as the system reports it (0 to 255),
// -2000 for a crash. A program still running when the wait's time is up is killed and gets -1000: the
// wait fails in place, and says so, in place of the whole test running out of time.
int programStatus(QProcess& process, int limitMs)
{
    if (!process.waitForFinished(limitMs)) {
        qWarning("%s %s did not end within %d s: killed", qPrintable(process.program()),
                 qPrintable(process.arguments().join(QLatin1Char(' '))), limitMs / 1000);
        process.kill();
        process.waitForFinished(-1);
        return -1000;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2000;
}

// A single start's share of the test function's limit: a loaded machine or a sanitizer build makes a
// start slow, a hang is what the limit is for.
int singleStartLimitMs()
{
    return functionLimitMs(300000) / 3;
}

int runProgram(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    startProgram(process, arguments, environment);
    return programStatus(process, singleStartLimitMs());
}

// Rounds of starts at a time, more than there are processors, so that some of them end in the middle of
// what they started and others start it late. Every start must end within its round's share of the test
// function's limit, with status 255 and -1 in its exit code file; a line per round says how long it took.
// start(program, index, folder) starts one program of the round; the folder is the round's own.
void startRoundsAtATime(int rounds, const std::function<void(QProcess&, int, const QTemporaryDir&)>& start)
{
    const int together = qBound(4, 3 * QThread::idealThreadCount(), 48);
    const int roundLimitMs = functionLimitMs(300000) / (rounds + 2);
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const QDeadlineTimer deadline(roundLimitMs);
        QTemporaryDir dir;
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < together; ++i) {
            programs.emplace_back(new QProcess);
            start(*programs.back(), i, dir);
        }
        int failed = 0;
        for (int i = 0; i < together; ++i) {
            const int status = programStatus(*programs.at(i), int(qMax<qint64>(1, deadline.remainingTime())));
            const QByteArray code = readFile(dir.filePath(QString::number(i)));
            if (status != 255 || code != "-1") {
                qWarning("start %d of round %d: status %d, exit code file \"%s\"", i + 1, round + 1, status,
                         code.constData());
                ++failed;
            }
        }
        qInfo("round %d of %d: %d starts at a time ended in %lld ms, %d of them wrong", round + 1, rounds, together,
              clock.elapsed(), failed);
        QCOMPARE(failed, 0);
    }
}

QString logFile()
{
    return logFolderPath() + QStringLiteral("/ZyxLogger.log");
}

// Something that is no file at one of the program's own names: a named pipe ("pipe"), a folder
// ("folder"), or a link to a twin of the null device ("device link") or to a named pipe ("pipe link")
// in a scratch folder, never the machine's own. What must stay as it was: the thing at the name, or
// what the link names.
class CPlantedNoFile
{
public:
    enum Result { Planted, Failed, NoDevices };

    Result plant(const QString& path, const QString& kind)
    {
        m_path = path;
        m_kept = path;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return Failed;
        bool ok = true;
        if (kind == QLatin1String("pipe")) {
            ok = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        } else if (kind == QLatin1String("folder")) {
            ok = QDir().mkpath(path) && QFile(path + QStringLiteral("/inside.txt")).open(QIODevice::WriteOnly);
        } else if (kind == QLatin1String("device link")) {
            m_kept = m_scratch.filePath(QStringLiteral("zero"));
            if (::mknod(QFile::encodeName(m_kept).constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
                return NoDevices;
            ok = QFile::link(m_kept, path);
        } else {
            m_kept = m_scratch.filePath(QStringLiteral("pipe"));
            ok = ::mkfifo(QFile::encodeName(m_kept).constData(), 0600) == 0 && QFile::link(m_kept, path);
        }
        return ok && ::lstat(QFile::encodeName(m_kept).constData(), &m_before) == 0 ? Planted : Failed;
    }

    // Moved aside once, untouched, with the reason in the log.
    void verifySetAside(const QByteArray& reason) const
    {
        const QString name = QFileInfo(m_path).fileName();
        const QFileInfoList aside = QFileInfo(m_path).absoluteDir().entryInfoList(
            {name + QStringLiteral(".unusable-*")}, QDir::AllEntries | QDir::System | QDir::Hidden);
        QCOMPARE(aside.size(), 1);
        QString kept = m_kept;
        if (kept == m_path)
            kept = aside.first().filePath();
        else
            QVERIFY(aside.first().isSymLink());
        struct stat after = {};
        QCOMPARE(::lstat(QFile::encodeName(kept).constData(), &after), 0);
        QCOMPARE(after.st_ino, m_before.st_ino);
        QCOMPARE(after.st_mode, m_before.st_mode);
        QCOMPARE(after.st_rdev, m_before.st_rdev);
        const QByteArray log = readFile(logFile());
        QVERIFY2(log.contains(QFile::encodeName(m_path) + ' ' + reason + ": moved aside to "), log.right(2000).constData());
    }

private:
    QTemporaryDir m_scratch;
    QString m_path;
    QString m_kept;
    struct stat m_before = {};
};


// An X display on 127.0.0.1 that takes the first connection, as an X server would, and then closes every
// later one: the server gone between a start's look at its display and Qt's own connection. A silent one
// takes every connection and never answers: a stopped server, or something else listening at its port.
class CDisplayGoneAfterOneConnection : public QObject
{
public:
    void setSilent() { m_silent = true; }
    // The display's name for DISPLAY, empty when no port of a display was free.
    QString listen()
    {
        for (int number = 150; number < 900; ++number) {
            if (m_server.listen(QHostAddress::LocalHost, quint16(6000 + number))) {
                connect(&m_server, &QTcpServer::newConnection, this, &CDisplayGoneAfterOneConnection::take);
                return QStringLiteral("127.0.0.1:%1").arg(number);
            }
        }
        return QString();
    }
    void close() { m_server.close(); }
    int connections() const { return m_connections; }

private:
    void take()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            if (m_silent) {
                ++m_connections;
                continue;
            }
            if (m_connections++ > 0) {
                socket->abort();
                continue;
            }
            // The client's set-up request comes first; the answer does not depend on it.
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                if (socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                socket->write(setupSuccess());
            });
        }
    }

    // A successful set-up in the order of a little-endian client: the fixed part and one screen without
    // depths, no vendor and no pixmap formats.
    static QByteArray setupSuccess()
    {
        QByteArray fixed(40, '\0');
        auto put16 = [](QByteArray& bytes, int at, quint16 value) {
            bytes[at] = char(value & 0xff);
            bytes[at + 1] = char(value >> 8);
        };
        auto put32 = [&](QByteArray& bytes, int at, quint32 value) {
            put16(bytes, at, quint16(value & 0xffff));
            put16(bytes, at + 2, quint16(value >> 16));
        };
        fixed[0] = 1;               // success
        put16(fixed, 2, 11);        // protocol 11.0
        put16(fixed, 6, (40 + 40 - 8) / 4);
        put32(fixed, 16, 0x00200000);     // resource id base
        put32(fixed, 20, 0x001fffff);     // resource id mask
        put16(fixed, 26, 0xffff);   // maximum request length
        fixed[28] = 1;              // one screen
        fixed[30] = 0;              // least significant byte first
        fixed[32] = 32;
        fixed[33] = 32;
        fixed[34] = 8;
        fixed[35] = char(255);
        QByteArray screen(40, '\0');
        put32(screen, 0, 0x100);    // root window
        put16(screen, 20, 1280);
        put16(screen, 22, 1024);
        screen[38] = 24;            // root depth
        return fixed + screen;
    }

    QTcpServer m_server;
    int m_connections = 0;
    bool m_silent = false;
};

// A program started under an address-space limit (ulimit -v), as on shared and batch machines.
class CLimitedProcess : public QProcess
{
public:
    explicit CLimitedProcess(rlim_t kib)
        : m_bytes(kib * 1024)
    {
    }

protected:
    void setupChildProcess() override
    {
        const struct rlimit limit = {m_bytes, m_bytes};
        ::setrlimit(RLIMIT_AS, &limit);
    }

private:
    rlim_t m_bytes;
};

// An X server of the test's own for one start, killed with this object; the environment a program shows
// its windows there with.
class COwnDisplay
{
public:
    explicit COwnDisplay(const QString& xvfb)
        : m_display(startOwnXServer(m_server, xvfb, singleStartLimitMs()))
    {
    }
    ~COwnDisplay()
    {
        m_server.kill();
        m_server.waitForFinished();
    }
    const QString& display() const { return m_display; }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

private:
    QProcess m_server;
    QString m_display;
};

// Asks every shown top-level window of the process on the display to close, as a window manager does when
// the user clicks a window's close button. The number of windows asked (with close false, only counted).
int askWindowsToClose(const QString& display, qint64 pid, bool close = true)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    int asked = 0;
    if (!xcb_connection_has_error(connection)) {
        auto atom = [connection](const char* name) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
            const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
            return found;
        };
        const xcb_atom_t protocols = atom("WM_PROTOCOLS");
        const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
        const xcb_atom_t windowPid = atom("_NET_WM_PID");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
        const int count = tree ? xcb_query_tree_children_length(tree) : 0;
        const xcb_window_t* windows = tree ? xcb_query_tree_children(tree) : nullptr;
        for (int i = 0; i < count; ++i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, windows[i]), nullptr);
            const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, windows[i], windowPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            const bool owned = property && xcb_get_property_value_length(property) == 4
                && *static_cast<const uint32_t*>(xcb_get_property_value(property)) == uint32_t(pid);
            std::free(property);
            if (!shown || !owned)
                continue;
            ++asked;
            if (!close)
                continue;
            xcb_client_message_event_t event = {};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = windows[i];
            event.type = protocols;
            event.data.data32[0] = deleteWindow;
            event.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(connection, 0, windows[i], XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        }
        std::free(tree);
        xcb_flush(connection);
    }
    xcb_disconnect(connection);
    return asked;
}

// The lines the script's report holds from its start on, after a run of the program with the script (the
// body of its start handler), started behind the wrapper when one is given; the run's exit status in status.
QList<QByteArray> scriptReport(const QByteArray& script, int* status, const QStringList& wrapper = {},
                               int limitMs = scriptRunLimitMs())
{
    QTemporaryDir dir;
    QProcess program;
    const QByteArray report = runScript(dir, QStringLiteral("settings"),
                                        "scripting.startTest.connect(function() {\n" + script + "\n});\n", program,
                                        limitMs, EWhileScriptRuns::Block, {}, wrapper);
    *status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2000;
    return report.split('\n').mid(2);
}

// Settings written by this process, as a run of the program would have written them: count entries
// "stored/<i>" of the given length. The keys, in order.
QStringList storeSettings(int count, int length)
{
    QStringList keys;
    CSettings settings;
    for (int i = 0; i < count; ++i) {
        keys << QStringLiteral("stored/%1").arg(i, 4, 10, QLatin1Char('0'));
        settings.setValue(keys.last(), QString(length, QLatin1Char('a' + i % 26)));
    }
    return keys;
}

// Whether every setting of storeSettings is read as it was written.
bool allSettingsRead(const QStringList& keys, int length)
{
    CSettings settings;
    for (int i = 0; i < keys.size(); ++i) {
        if (settings.value(keys.at(i)).toString() != QString(length, QLatin1Char('a' + i % 26))) {
            qWarning("%s reads as \"%s\"", qPrintable(keys.at(i)), qPrintable(settings.value(keys.at(i)).toString().left(40)));
            return false;
        }
    }
    return true;
}

// A command that starts the program under a fault, or empty when the command is missing here.
QStringList faultWrapper(const QString& fault)
{
    if (fault.startsWith(QLatin1String("fsize="))) {
        const QString command = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
        return command.isEmpty() ? QStringList() : QStringList{command, QStringLiteral("--") + fault, QStringLiteral("--")};
    }
    // A folder's mode binds root only without its right to override it.
    const QString command = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (command.isEmpty())
        return QStringList();
    return QStringList{command, QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                       QStringLiteral("--inh-caps=-dac_override,-dac_read_search")};
}

// A Data.plist written by hand (or by a property-list editor): the entries, as XML, in a dictionary.
void plantSettings(const QByteArray& entries)
{
    writeFile(CSettings::dataFilePath(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                                             + entries + "\n</dict>\n</plist>\n");
}

} // namespace

class TestZyxOrthix2 : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(homeLocation()).removeRecursively();
    }

    // The script option runs an automation script against the main window; a passing script
    // closes the window and the run ends normally.
    void scriptOptionDrivesTheMainWindow()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("window.js"));
        writeFile(script, "scripting.startTest.connect(function() {\n"
                          "  scripting.log(mainWindow.visible ? 'window shown' : 'window hidden');\n"
                          "  scripting.log(messageBoxes ? 'answers ready' : 'no answers');\n"
                          "});\n");
        QCOMPARE(runProgram({QStringLiteral("--script"), script}), 3);
        const QList<QByteArray> lines = readFile(dir.filePath(QStringLiteral("windowReport.txt"))).split('\n');
        QCOMPARE(lines.mid(2, 5), (QList<QByteArray>{"[startTest] start of execute", "window shown", "answers ready",
                                                     "[startTest] finish of execute", "PASS"}));
    }

    // An end told at once still answers the files the host asked for: the result XML file in a photo-library
    // start, the exit-code file in every one.
    void terminateAppEndsAtOnceWithItsResultFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("photoLibrary");
        QTest::newRow("separate value") << QStringList{"--terminate-app", "true"} << false;
        QTest::newRow("equals sign") << QStringList{"--terminate-app=true"} << false;
        QTest::newRow("after the result keys")
            << QStringList{"--plugin-name", "lightroom", "--terminate-app", "true"} << true;
    }

    void terminateAppEndsAtOnceWithItsResultFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, photoLibrary);
        QTemporaryDir dir;
        const QString exitCodeFile = dir.filePath("code");
        const QString resultXml = dir.filePath("result.xml");
        arguments << "--exit-code-file" << exitCodeFile << "--app-result-xml-file-path" << resultXml;
        QCOMPARE(runProgram(arguments), 5);
        QCOMPARE(readFile(exitCodeFile), QByteArray("5"));
        if (photoLibrary)
            QCOMPARE(readFile(resultXml),
                     QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><exitCode>5</exitCode></root>"));
        else
            QVERIFY(!QFile::exists(resultXml));
        // Nothing of a launch mode happened.
        QCOMPARE(getLastLaunchMode(), QString());
    }

    void failedStartsReportMinusOne_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("lastLaunchMode");
        QTest::addColumn<QString>("crashFlagKey");
        QTest::newRow("photo-library image missing")
            << QStringList{"--plugin-name", "lightroom", "--process-image", "/no/such/picture.jpg"} << "LR"
            << "appLRCrashFlag";
        QTest::newRow("photo-library without image") << QStringList{"--plugin-name=aperture"} << "AP"
                                                     << "appAPCrashFlag";
        QTest::newRow("several images refused")
            << QStringList{"--plugin-name", "lightroom", "/a.jpg", "/b.jpg"} << "LR" << "appLRCrashFlag";
        QTest::newRow("batch refused") << QStringList{"--plugin-name", "lightroom", "--batch-mode", "TRUE", "/a.jpg"}
                                       << "LR" << "appLRCrashFlag";
        QTest::newRow("image editor without exchange record")
            << QStringList{"--plugin-name", "photoshop", "--process-image", "/tmp/none"} << "PS" << "appPSCrashFlag";
        QTest::newRow("standalone with only unsupported files") << QStringList{"/b.png", "/d.gif"} << "Standalone"
                                                                << "appStandaloneCrashFlag";
    }

    void failedStartsReportMinusOne()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, lastLaunchMode);
        QFETCH(QString, crashFlagKey);
        QTemporaryDir dir;
        const QString exitCodeFile = dir.filePath("code");
        // "~" stands for the home folder.
        const QString resultXml = homeLocation() + QStringLiteral("/result.xml");
        // Older, longer content must not survive behind the new one.
        writeFile(exitCodeFile, QByteArray(300, '9'));
        writeFile(resultXml, QByteArray(300, ' '));
        arguments << "--exit-code-file" << exitCodeFile << "--app-result-xml-file-path" << "~/result.xml";
        QCOMPARE(runProgram(arguments), 255);
        QCOMPARE(readFile(exitCodeFile), QByteArray("-1"));
        if (lastLaunchMode == QLatin1String("LR") || lastLaunchMode == QLatin1String("AP"))
            QCOMPARE(readFile(resultXml),
                     QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><exitCode>-1</exitCode></root>"));
        else
            QCOMPARE(readFile(resultXml), QByteArray(300, ' '));
        QCOMPARE(getLastLaunchMode(), lastLaunchMode);
        QCOMPARE(getSettingsValue(crashFlagKey).toString(), QStringLiteral("finished"));
    }

    // The display goes away (a logout, the X server stopped) while the window's engine renders, while the
    // start reads its photograph, or while the start shows why it fails (the reads and the render held):
    // the program ends as its run or its start would, without a crash. Its status and exit code file say
    // that nothing was saved or that the start failed, the crash flag tells of a clean end, and no crash
    // report waits for the next start. The program runs under an X server of its own, which is killed.
    void theDisplayGoneEndsWithoutACrash_data()
    {
        QTest::addColumn<QString>("holdVariable");
        QTest::addColumn<bool>("photograph");
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<QByteArray>("expectedCode");
        QTest::newRow("during a render") << "ZOX2_TEST_HOLD_RENDER" << true << 3 << QByteArray("3");
        QTest::newRow("during the start's read") << "ZOX2_TEST_HOLD_READ" << true << 3 << QByteArray("3");
        // The message that only unsupported files were named, which waits for its answer.
        QTest::newRow("during a start-up message") << QString() << false << 255 << QByteArray("-1");
    }

    void theDisplayGoneEndsWithoutACrash()
    {
        QFETCH(QString, holdVariable);
        QFETCH(bool, photograph);
        QFETCH(int, expectedStatus);
        QFETCH(QByteArray, expectedCode);
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed");
        QTemporaryDir dir;
        QProcess server;
        const auto stopServer = qScopeGuard([&server] {
            server.kill();
            server.waitForFinished();
        });
        const QString display = startOwnXServer(server, xvfb, singleStartLimitMs());
        QVERIFY2(!display.isEmpty(), "Xvfb named no display");
        const QString hold = dir.filePath(QStringLiteral("hold"));
        writeFile(hold, QByteArray());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (!holdVariable.isEmpty())
            environment.insert(holdVariable, hold);
        const QString exitCodeFile = dir.filePath(QStringLiteral("code"));
        QString picture = dir.filePath(QStringLiteral("picture.png"));
        if (photograph) {
            picture = dir.filePath(QStringLiteral("picture.jpg"));
            QImage grey(640, 480, QImage::Format_RGB888);
            grey.fill(Qt::gray);
            QVERIFY(grey.save(picture, "JPG"));
        }
        const qint64 logBefore = QFileInfo(logFile()).size();
        // Recorded by the start right before its message.
        setLastLaunchMode(QString());
        QProcess program;
        startProgram(program, {picture, "--exit-code-file", exitCodeFile}, environment);
        QVERIFY(QTest::qWaitFor([&] {
            const bool reached = holdVariable.isEmpty() ? getLastLaunchMode() == QLatin1String("Standalone")
                                                        : QFile::exists(hold + QStringLiteral(".held"));
            return reached || program.state() == QProcess::NotRunning;
        }, singleStartLimitMs()));
        QVERIFY2(program.state() == QProcess::Running, "the program ended before its display went away");
        server.kill();
        QVERIFY(server.waitForFinished());
        const int status = programStatus(program, singleStartLimitMs());
        QFile::remove(hold);
        QCOMPARE(status, expectedStatus);
        QCOMPARE(readFile(exitCodeFile), expectedCode);
        QVERIFY2(!QFile::exists(pendingCrashReportPath()), readFile(pendingCrashReportPath()).left(3000).constData());
        QCOMPARE(getSettingsValue(QStringLiteral("appStandaloneCrashFlag")).toString(), QStringLiteral("finished"));
        QVERIFY(readFile(logFile()).mid(logBefore).contains("(its display has gone)"));
    }

    // A start that cannot reach its display ends as a start that cannot go on: status 255, -1 in the
    // files the host asked for, the reason on the error output, and no crash: no report waits for the
    // next start. The display is named by DISPLAY: one where no server listens, none at all, one whose
    // server takes the start's first connection and closes every later one (gone in the moment between
    // the start's look at its display and Qt's own connection), or one that takes the connection and never
    // answers, which the start waits for a bounded time. The program runs on Qt's X11 platform.
    void aStartWithoutItsDisplayEndsAsAFailedStart_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("no server at DISPLAY") << "none";
        QTest::newRow("DISPLAY not set") << "unset";
        QTest::newRow("display gone after the first connection") << "once";
        QTest::newRow("display that never answers") << "silent";
    }

    void aStartWithoutItsDisplayEndsAsAFailedStart()
    {
        QFETCH(QString, server);
        CDisplayGoneAfterOneConnection display;
        if (server == QLatin1String("silent"))
            display.setSilent();
        QString displayName = display.listen();
        QVERIFY2(!displayName.isEmpty(), "no port of a display was free");
        if (server == QLatin1String("none"))
            display.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (server == QLatin1String("unset"))
            environment.remove(QStringLiteral("DISPLAY"));
        else
            environment.insert(QStringLiteral("DISPLAY"), displayName);
        QTemporaryDir dir;
        const QString exitCodeFile = dir.filePath(QStringLiteral("code"));
        const QString resultXml = dir.filePath(QStringLiteral("result.xml"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(binaryDir() + QStringLiteral("/bin/ZyxOrthix2"),
                      {"--plugin-name", "lightroom", "--process-image", dir.filePath(QStringLiteral("picture.jpg")),
                       "--exit-code-file", exitCodeFile, "--app-result-xml-file-path", resultXml});
        // The display of this process answers while the program starts.
        if (!QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, singleStartLimitMs())) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end");
        }
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, errors.constData());
        QCOMPARE(program.exitCode(), 255);
        QVERIFY2(errors.contains("ZyxOrthix2 cannot start without a display: "), errors.constData());
        if (server == QLatin1String("once"))
            QCOMPARE(display.connections(), 2);
        if (server == QLatin1String("silent"))
            QVERIFY2(errors.contains("does not answer"), errors.constData());
        QCOMPARE(readFile(exitCodeFile), QByteArray("-1"));
        QCOMPARE(readFile(resultXml),
                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><exitCode>-1</exitCode></root>"));
        QVERIFY2(!QFile::exists(pendingCrashReportPath()), readFile(pendingCrashReportPath()).left(3000).constData());
        QVERIFY(QDir(QFileInfo(pendingCrashReportPath()).absolutePath()).entryList(QDir::Files).isEmpty());
    }

    // A start under an address-space limit (ulimit -v), from far too small to room enough: one with room for
    // its window runs as any other: it opens, with or without a picture (a small photograph or one of 24
    // megapixels), and ends when its window is closed (on an X server of its own, as a window manager closes
    // it: nothing was saved). One without room for its start ends at once as a failed start, before it shows
    // any window: status 255, -1 in the files the host asked for, the reason on the error output and no
    // crash report. A script run needs room for its script engine besides; one without it ends so too, and,
    // unattended, never waits on a box (an X server is there to show one).
    void aStartUnderAnAddressSpaceLimit_data()
    {
        QTest::addColumn<int>("limitKiB");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("expectedStatus");
        QTest::newRow("150 MB, a photo library's picture") << 150000 << "photo library" << 255;
        QTest::newRow("200 MB, a picture") << 200000 << "picture" << 255;
        QTest::newRow("250 MB, a picture") << 250000 << "picture" << 255;
        QTest::newRow("300 MB, no picture") << 300000 << "plain" << 255;
        QTest::newRow("350 MB, a picture") << 350000 << "picture" << 255;
        QTest::newRow("400 MB, a 24-megapixel picture") << 400000 << "large picture" << 255;
        QTest::newRow("500 MB, a picture") << 500000 << "picture" << 255;
        QTest::newRow("300 MB, a script") << 300000 << "script" << 255;
        QTest::newRow("1 GB, no picture") << 1000000 << "plain" << 3;
        QTest::newRow("1 GB, a 24-megapixel picture") << 1000000 << "large picture" << 3;
        QTest::newRow("1.1 GB, a photo library's picture") << 1100000 << "photo library" << 3;
        QTest::newRow("2 GB, a picture") << 2000000 << "picture" << 3;
        QTest::newRow("2 GB, a script") << 2000000 << "script" << 255;
        QTest::newRow("2.5 GB, a script") << 2500000 << "script" << 255;
        QTest::newRow("2.5 GB, a 24-megapixel picture") << 2500000 << "large picture" << 3;
        QTest::newRow("3.2 GB, a script") << 3200000 << "script" << 3;
    }

    void aStartUnderAnAddressSpaceLimit()
    {
#ifdef ZYX_TEST_SANITIZER_BUILD
        QSKIP("a sanitizer build reserves more address space than any limit leaves (its shadow memory)");
#endif
        QFETCH(int, limitKiB);
        QFETCH(QString, start);
        QFETCH(int, expectedStatus);
        const bool runs = expectedStatus != 255;
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed");
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("picture.jpg"));
        QImage grey(start == QLatin1String("large picture") ? QSize(6000, 4000) : QSize(1600, 1200), QImage::Format_RGB888);
        grey.fill(Qt::gray);
        QVERIFY(grey.save(picture, "JPG"));
        const QString exitCodeFile = dir.filePath(QStringLiteral("code"));
        const QString resultXml = dir.filePath(QStringLiteral("result.xml"));
        QStringList arguments{"--exit-code-file", exitCodeFile};
        if (start == QLatin1String("picture") || start == QLatin1String("large picture"))
            arguments << picture;
        if (start == QLatin1String("photo library"))
            arguments << "--plugin-name" << "lightroom" << "--process-image" << picture << "--app-result-xml-file-path"
                      << resultXml;
        if (start == QLatin1String("script")) {
            const QString script = dir.filePath(QStringLiteral("limited.js"));
            writeFile(script, "scripting.startTest.connect(function() { scripting.log('ran'); });\n");
            arguments << "--script" << script;
        }
        // Every start has an X server of the test's own: a window that runs is closed there, and a start
        // that cannot go on ends on its own, without showing anything there that could wait for an answer.
        const COwnDisplay own(xvfb);
        QVERIFY2(!own.display().isEmpty(), "Xvfb named no display");
        const QString display = own.display();
        const QProcessEnvironment environment = own.environment();
        CLimitedProcess program{rlim_t(limitKiB)};
        program.setProcessEnvironment(environment);
        program.start(binaryDir() + QStringLiteral("/bin/ZyxOrthix2"), arguments);
        QVERIFY(program.waitForStarted());
        // Asked again and again: a window shown while the start still opens its picture closes once the
        // start is done. A start that cannot go on is only watched: none of its windows may show.
        QDeadlineTimer deadline(singleStartLimitMs() / 2);
        int shown = 0;
        while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            shown += askWindowsToClose(display, program.processId(), runs);
            program.waitForFinished(runs ? 500 : 50);
        }
        // A program that ended is not waited for again (a finished QProcess's wait says false).
        const int status = program.state() == QProcess::NotRunning
            ? (program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2000)
            : programStatus(program, 1);
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(status == expectedStatus, qPrintable(QStringLiteral("status %1: %2").arg(status).arg(QString::fromLocal8Bit(errors.right(3000)))));
        if (runs) {
            QVERIFY(shown > 0);
        } else {
            QCOMPARE(shown, 0);
            QVERIFY2(errors.contains("not enough memory"), errors.constData());
        }
        const QByteArray code = QByteArray::number(expectedStatus == 255 ? -1 : expectedStatus);
        QCOMPARE(readFile(exitCodeFile), code);
        if (start == QLatin1String("photo library"))
            QCOMPARE(readFile(resultXml), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><exitCode>" + code
                                              + "</exitCode></root>");
        QVERIFY2(!QFile::exists(pendingCrashReportPath()), readFile(pendingCrashReportPath()).left(3000).constData());
    }

    // A script run has one end, whatever the script does: its verdict written once, then nothing of the
    // script runs; the run's watch out of the script's reach, and out of its thread (a call held inside the
    // program, a wait that never ends); a wait that ends when the user closes the window (as a window
    // manager asks it to close, on an X server of the test's own) or when a signal ends the program; the
    // script's objects filling the memory under an address-space limit; values too large for the program
    // refused with a script error; files that are no script refused at the start. Every run ends by itself
    // with the status its verdict says, the exit-code file (and the result XML file in a photo-library
    // start) saying it, and no crash report. "$DIR" stands for the run's folder, which holds the picture,
    // a named pipe nobody writes to ("fifo") and the files that are no script; a script path of "-" is a run
    // without a script, ended by its signal once its window shows.
    void aScriptRunEndsOnceWithItsFiles_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("scriptPath");
        QTest::addColumn<int>("limitKiB");
        QTest::addColumn<QByteArray>("closeAfter");
        QTest::addColumn<int>("endSignal"); // sent in place of the close, 0: the close
        QTest::addColumn<bool>("photoLibrary");
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<QByteArray>("expected");
        const int killed = -2000;
        // The lines run as the test's start.
        const auto started = [](const QByteArray& lines) -> QByteArray {
            return "scripting.startTest.connect(function() {\n" + lines + "});\n";
        };
        const QByteArray connectValue = R"(
var handler = function() {};
var connected = processEngine.processingFinished.connect(handler);
var disconnected = processEngine.processingFinished.disconnect(handler);
scripting.log("connect gave " + typeof connected + ", disconnect gave " + typeof disconnected);
)";
        for (const bool photoLibrary : {false, true}) {
            const QByteArray mode = photoLibrary ? ", photo library" : "";
            QTest::newRow("connect's value" + mode) << started(connectValue) << QString() << 0 << QByteArray() << 0 << photoLibrary
                                                    << 3 << QByteArray("connect gave undefined, disconnect gave undefined");
            QTest::newRow("the runner's timers stopped and stretched, then a loop" + mode) << started(R"(
scripting.setModalDialogLimit(2000);
var owned = scripting.findChildren();
for (var i = 0; i < owned.length; ++i) {
    if (String(owned[i]).indexOf("QTimer") == 0) {
        owned[i].interval = 2147483647;
        owned[i].stop();
        scripting.log("stopped a timer of the runner");
    }
}
for (;;) {}
)") << QString() << 0 << QByteArray() << 0 << photoLibrary << killed
            << QByteArray("fail reason: the script ran for 2000 ms without coming back to the program, and was ended");
            // The memory watch, not the call's limit, is what these rows are about: on a busy machine the
            // memory fills slower than a call's 60 s, so the call gets all the time the row may take.
            QTest::newRow("objects until the memory is gone, 3.2 GB" + mode) << started(R"(
scripting.setModalDialogLimit(600000);
var objects = [];
try {
    for (;;)
        objects.push({number: objects.length, name: "object " + objects.length});
} catch (error) {
    scripting.log("caught " + error);
}
)") << QString() << 3200000 << QByteArray() << 0 << photoLibrary << killed
            << QByteArray("fail reason: the script's objects took the memory the program has");
        }
        QTest::newRow("objects until the memory is gone, 4.5 GB") << started(R"(
scripting.setModalDialogLimit(600000);
var objects = [];
for (;;)
    objects.push({number: objects.length, name: "object " + objects.length});
)") << QString() << 4500000 << QByteArray() << 0 << false << killed
            << QByteArray("fail reason: the script's objects took the memory the program has");
        QTest::newRow("the window closed in a long wait") << started(R"(
scripting.log("waiting");
scripting.wait(600000);
scripting.log("the wait ended");
)") << QString() << 0 << QByteArray("waiting") << 0 << false << killed
            << QByteArray("fail reason: the window was closed while the script waited");
        QTest::newRow("the window closed while waiting for a file, photo library") << started(R"(
scripting.log("waiting");
while (!scripting.isFileExist("/no/such/file"))
    scripting.wait(100);
)") << QString() << 0 << QByteArray("waiting") << 0 << true << killed
            << QByteArray("fail reason: the window was closed while the script waited");
        QTest::newRow("the window closed in a loop of its own") << started(R"(
scripting.setModalDialogLimit(600000);
scripting.log("looping");
for (;;) {}
)") << QString() << 0 << QByteArray("looping") << 0 << false << killed
            << QByteArray("fail reason: the window was closed while the script ran on its own");
        QTest::newRow("a sparse array of 2^32 - 1 elements as a setting") << started(R"(
var sparse = [];
sparse.length = 4294967295;
try {
    scripting.setSettingValue("sparse", sparse);
    scripting.log("stored");
} catch (error) {
    scripting.log("refused: " + error);
}
)") << QString() << 3200000 << QByteArray() << 0 << false << 3
            << QByteArray("refused: TypeError: scripting.setSettingValue(): argument 2 holds more than the 1048576 "
                          "values the program takes");
        QTest::newRow("a text of 2^28 characters to the report") << started(R"(
var text = "x";
for (var i = 0; i < 28; ++i)
    text += text;
try {
    scripting.log(text);
} catch (error) {
    scripting.log("refused: " + error);
}
)") << QString() << 4500000 << QByteArray() << 0 << false << 3
            << QByteArray("refused: TypeError: scripting.log(): argument 1 is a text longer than the 16777216 "
                          "characters the program takes");
        QTest::newRow("a handler that throws after the verdict") << started(R"(
scripting.cleanupTest.connect(function() { scripting.log("cleaned up"); });
scripting.testFinished.connect(function() { throw new Error("after the verdict"); });
)") << QString() << 0 << QByteArray() << 0 << false << 3 << QByteArray("cleaned up");
        QTest::newRow("a handler that shows the window after the verdict, photo library") << started(R"(
scripting.testFinished.connect(function() {
    mainWindow.show();
    scripting.log("shown after the verdict");
});
)") << QString() << 0 << QByteArray() << 0 << true << 3 << QByteArray("[startTest] finish of execute");
        // At the script's top level, where the engine's frames are the evaluation's own.
        QTest::newRow("connect after a caught stack overflow") << QByteArray(R"(
function deeper() { deeper(); }
try {
    deeper();
} catch (error) {
    scripting.log("caught " + error);
}
processEngine.processingFinished.connect(function() {});
scripting.log("connected");
)") << QString() << 0 << QByteArray() << 0 << false << 3 << QByteArray("connected");
        QTest::newRow("a script that is no regular file") << QByteArray() << QStringLiteral("/dev/null") << 0
                                                          << QByteArray() << 0 << false << 255
                                                          << QByteArray("cannot run the script /dev/null: it is not a regular file");
        const struct
        {
            const char* name;
            const char* path;
            const char* reason;
        } noScripts[] = {
            {"a missing script", "$DIR/missing.js", "there is no such file"},
            {"an empty script", "$DIR/empty.js", "it holds no script"},
            {"a link to nothing as the script", "$DIR/dangling.js", "there is no such file"},
            {"a loop of links as the script", "$DIR/loop.js", "it is not a regular file"},
            {"a script that starts with a NUL byte", "$DIR/nul.js", "it holds no script"},
        };
        for (const auto& noScript : noScripts) {
            QTest::newRow(noScript.name) << QByteArray() << QString::fromLatin1(noScript.path) << 0 << QByteArray() << 0
                                         << false << 255
                                         << QByteArray("cannot run the script ") + noScript.path + ": " + noScript.reason;
        }
        // Calls that would read a named pipe nobody writes to refuse it at once.
        for (const char* call : {"scripting.copyFile(\"$DIR/fifo\", \"$DIR/copy\")",
                                 "scripting.isEqualFiles(\"$DIR/fifo\", \"$DIR/picture.jpg\")",
                                 "scripting.isEqualImages(\"$DIR/fifo\", \"$DIR/picture.jpg\")"}) {
            QTest::newRow(QByteArray("a named pipe to ") + call)
                << started("scripting.setModalDialogLimit(3000);\nscripting.log(\"gave \" + " + QByteArray(call) + ");\n")
                << QString() << 0 << QByteArray() << 0 << false << 3 << QByteArray("gave false");
        }
        QTest::newRow("a looping setter of Object.prototype and the program's answer") << started(R"(
scripting.setModalDialogLimit(3000);
Object.defineProperty(Object.prototype, "width", {set: function(value) { for (;;) {} }, configurable: true});
var size = mainWindow.size;
delete Object.prototype.width;
scripting.log("the size came back: " + (size.width > 0));
)") << QString() << 0 << QByteArray() << 0 << false << 3 << QByteArray("the size came back: true");
        QTest::newRow("a wait that never ends") << started(R"(
scripting.setModalDialogLimit(3000);
scripting.wait(600000);
)") << QString() << 0 << QByteArray() << 0 << false << killed
            << QByteArray("fail reason: the script's call scripting.wait() did not come back within 3000 ms, and was ended");
        for (const bool photoLibrary : {false, true}) {
            const QByteArray mode = photoLibrary ? ", photo library" : "";
            // The settings' lock held for the test (as a slow disk holds it): the GUI thread turns no event.
            QTest::newRow("a call held inside the program" + mode) << started(R"(
scripting.setModalDialogLimit(3000);
scripting.copyFile("$DIR/picture.jpg", "$DIR/hold");
scripting.log("holding");
scripting.setSettingValue("held", 1);
scripting.log("the call came back");
)") << QString() << 0 << QByteArray() << 0 << photoLibrary << killed
                << QByteArray("fail reason: the script's call scripting.setSettingValue() did not come back within 3000 "
                              "ms, and was ended");
            QTest::newRow("the application kept after its last window" + mode) << started(R"(
application.quitOnLastWindowClosed = false;
scripting.log("kept");
)") << QString() << 0 << QByteArray() << 0 << photoLibrary << 3 << QByteArray("kept");
            for (const int signal : {SIGTERM, SIGHUP}) {
                const QByteArray name = signal == SIGTERM ? "SIGTERM" : "SIGHUP";
                QTest::newRow(name + " without a script" + mode)
                    << QByteArray() << QStringLiteral("-") << 0 << QByteArray() << signal << photoLibrary << killed
                    << QByteArray();
            }
        }
        QTest::newRow("SIGTERM in a long wait, photo library") << started(R"(
scripting.log("waiting");
scripting.wait(600000);
)") << QString() << 0 << QByteArray("waiting") << int(SIGTERM) << true << killed
            << QByteArray("fail reason: the program was ended by SIGTERM while the script ran");
        QTest::newRow("a picture turned and not saved, photo library") << kWaitFor + kSettle + started(R"(
waitFor(function() { return processEngine.isPictureLoaded(); }, 60000, "the picture");
settle();
messageBoxes.setRotateQuestion(true);
mainWindow.onRotateRight();
settle();
scripting.log("turned: " + processEngine.isPictureChanged());
)") << QString() << 0 << QByteArray() << 0 << true << 3 << QByteArray("turned: true");
        QTest::newRow("a map key of 2^26 characters as a setting, 3.2 GB") << started(R"(
var key = "x";
for (var i = 0; i < 26; ++i)
    key += key;
var map = {};
map[key] = 1;
try {
    scripting.setSettingValue("map", map);
    scripting.log("stored");
} catch (error) {
    scripting.log("refused: " + error);
}
)") << QString() << 3200000 << QByteArray() << 0 << false << 3
            << QByteArray("refused: TypeError: scripting.setSettingValue(): argument 2 holds keys longer than the "
                          "16777216 characters the program takes");
        QTest::newRow("one text joined past the memory, 3.2 GB") << started(R"(
scripting.setModalDialogLimit(600000);
var text = new Array(5e8).join("x");
scripting.log("joined " + text.length);
)") << QString() << 3200000 << QByteArray() << 0 << false << killed
            << QByteArray("fail reason: the script engine could not have the memory the script asked for");
    }

    void aScriptRunEndsOnceWithItsFiles()
    {
#ifdef ZYX_TEST_SANITIZER_BUILD
        QSKIP("a sanitizer build reserves more address space than any limit leaves (its shadow memory)");
#endif
        QFETCH(QByteArray, script);
        QFETCH(QString, scriptPath);
        QFETCH(int, limitKiB);
        QFETCH(QByteArray, closeAfter);
        QFETCH(int, endSignal);
        QFETCH(bool, photoLibrary);
        QFETCH(int, expectedStatus);
        QFETCH(QByteArray, expected);
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed");
        QTemporaryDir dir;
        const QString exitCodeFile = dir.filePath(QStringLiteral("code"));
        const QString resultXml = dir.filePath(QStringLiteral("result.xml"));
        const QString picture = dir.filePath(QStringLiteral("picture.jpg"));
        QImage grey(QSize(640, 480), QImage::Format_RGB888);
        grey.fill(Qt::gray);
        QVERIFY(grey.save(picture, "JPG"));
        // What is no script, and a pipe nobody writes to.
        writeFile(dir.filePath(QStringLiteral("empty.js")), QByteArray());
        const char nulFirst[] = "\0scripting.log(\"after a NUL byte\");\n";
        writeFile(dir.filePath(QStringLiteral("nul.js")), QByteArray(nulFirst, sizeof nulFirst - 1));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), dir.filePath(QStringLiteral("dangling.js"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("loop.js")), dir.filePath(QStringLiteral("loop.js"))));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
        script.replace("$DIR", QFile::encodeName(dir.path()));
        expected.replace("$DIR", QFile::encodeName(dir.path()));
        scriptPath.replace(QStringLiteral("$DIR"), dir.path());
        const bool scripted = scriptPath != QLatin1String("-");
        if (scriptPath.isEmpty()) {
            scriptPath = dir.filePath(QStringLiteral("run.js"));
            writeFile(scriptPath, script);
        }
        const QString reportPath = dir.filePath(QStringLiteral("runReport.txt"));
        QStringList arguments{"--exit-code-file", exitCodeFile};
        if (scripted)
            arguments << "--script" << scriptPath;
        if (photoLibrary)
            arguments << "--plugin-name" << "lightroom" << "--process-image" << picture << "--app-result-xml-file-path"
                      << resultXml;
        const COwnDisplay own(xvfb);
        QVERIFY2(!own.display().isEmpty(), "Xvfb named no display");
        const QString display = own.display();
        QProcessEnvironment environment = own.environment();
        // A call into the settings is held while the script's file "hold" exists.
        environment.insert(QStringLiteral("ZOX2_TEST_HOLD_SETTINGS_LOCK"), dir.filePath(QStringLiteral("hold")));
        const std::unique_ptr<QProcess> limited(limitKiB > 0 ? new CLimitedProcess(rlim_t(limitKiB)) : new QProcess);
        QProcess& program = *limited;
        program.setProcessEnvironment(environment);
        program.start(binaryDir() + QStringLiteral("/bin/ZyxOrthix2"), arguments);
        QVERIFY(program.waitForStarted());
        // The user closes the window (or the signal comes) once the script has come to the line; without a
        // script, once the window shows.
        QDeadlineTimer deadline(singleStartLimitMs());
        bool ended = false;
        while ((!closeAfter.isEmpty() || !scripted) && !ended && program.state() != QProcess::NotRunning
               && !deadline.hasExpired()) {
            const bool come = scripted ? readFile(reportPath).contains(closeAfter)
                                       : askWindowsToClose(display, program.processId(), false) > 0;
            if (come && endSignal != 0) {
                ::kill(pid_t(program.processId()), endSignal);
                ended = true;
            } else if (come) {
                askWindowsToClose(display, program.processId());
            }
            program.waitForFinished(200);
        }
        const int status = program.state() == QProcess::NotRunning
            ? (program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2000)
            : programStatus(program, int(qMax<qint64>(1, deadline.remainingTime())));
        const QByteArray report = readFile(reportPath);
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(status == expectedStatus,
                 qPrintable(QStringLiteral("status %1, report:\n%2\n%3")
                                .arg(status)
                                .arg(QString::fromUtf8(report), QString::fromLocal8Bit(errors.right(3000)))));
        if (expectedStatus == 255) {
            QVERIFY2(errors.contains(expected), errors.constData());
        } else if (scripted) {
            QVERIFY2(report.contains(expected), report.constData());
            // One verdict, the last line.
            const QByteArray verdict = expectedStatus == 3 ? "PASS" : "FAIL";
            QVERIFY2(report.trimmed().endsWith("\n" + verdict), report.constData());
            QCOMPARE(report.count("PASS") + report.count("FAIL"), 1);
            QVERIFY2(!report.contains("after the verdict") || verdict != "PASS", report.constData());
        }
        const QByteArray code = QByteArray::number(expectedStatus == 3 ? 3 : -1);
        QCOMPARE(readFile(exitCodeFile), code);
        if (photoLibrary)
            QCOMPARE(readFile(resultXml), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><exitCode>" + code
                                              + "</exitCode></root>");
        QVERIFY2(!QFile::exists(pendingCrashReportPath()), readFile(pendingCrashReportPath()).left(3000).constData());
    }

    // Every call a script can reach on the program's main objects, found as the script finds them (the
    // members of their views: every method by its signature, signals left out), each given a blocking or
    // looping argument where one fits (a named pipe nobody writes to for a text or a value, the longest
    // wait for a number, the window for an object), under a limit of 3 s: each call comes back, or ends
    // the run, within the limit and the watch's period (and what the end itself writes). The calls run one
    // after the other in one start; a call that ends the run has the next start go on after it.
    void everyCallEndsWithinTheLimit_data()
    {
        QTest::addColumn<QByteArray>("object");
        for (const char* object : {"mainWindow", "processEngine", "scripting", "application"})
            QTest::newRow(object) << QByteArray(object);
    }

    void everyCallEndsWithinTheLimit()
    {
        QFETCH(QByteArray, object);
        const int limitMs = 3000;
        const int watchMs = 100;
        // The end's own work after its verdict line: the report written, the result files, a loaded machine.
        const int endMs = 500;
        QTemporaryDir dir;
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        const QString scriptPath = dir.filePath(QStringLiteral("calls.js"));
        const QString reportPath = dir.filePath(QStringLiteral("callsReport.txt"));
        const auto run = [&](const QByteArray& script, QProcess& program) {
            writeFile(scriptPath, "var fifo = \"" + fifo + "\";\n" + script);
            // The program's own lines (an assertion of a call made with no picture) stay its own.
            program.start(binaryDir() + QStringLiteral("/bin/ZyxOrthix2"),
                          {"--exit-code-file", dir.filePath(QStringLiteral("code")), "--script", scriptPath});
            return programStatus(program, singleStartLimitMs());
        };
        QProcess lister;
        QVERIFY(run("scripting.startTest.connect(function() {\n"
                    "    var names = Object.getOwnPropertyNames(" + object + ");\n"
                    "    for (var i = 0; i < names.length; ++i) {\n"
                    "        var member = " + object + "[names[i]];\n"
                    "        if (names[i].indexOf('(') > 0 && !Object.prototype.hasOwnProperty.call(member, 'connect'))\n"
                    "            scripting.log('member ' + names[i]);\n"
                    "    }\n"
                    "});\n", lister) == 3);
        QByteArray calls;
        QList<QByteArray> names;
        for (const QByteArray& line : readFile(reportPath).split('\n')) {
            if (!line.startsWith("member "))
                continue;
            const QByteArray signature = line.mid(7);
            const QByteArray parameters = signature.mid(signature.indexOf('(') + 1).chopped(1);
            QByteArrayList arguments;
            for (const QByteArray& type : parameters.isEmpty() ? QByteArrayList() : parameters.split(',')) {
                if (type.endsWith('*'))
                    arguments << "mainWindow";
                else if (type == "QString" || type == "QVariant")
                    arguments << "fifo";
                else if (type == "QStringList")
                    arguments << "[fifo]";
                else if (type == "bool")
                    arguments << "true";
                else if (type == "QChar")
                    arguments << "'a'";
                else if (QByteArrayList{"int", "uint", "long", "qlonglong", "qint64", "double", "float", "short"}.contains(type))
                    arguments << "2147483647";
                else
                    arguments << "undefined";
            }
            names << object + "." + signature;
            calls += "    function() { return " + object + "['" + signature + "'](" + arguments.join(", ") + "); },\n";
        }
        QVERIFY2(names.size() > 3, qPrintable(readFile(reportPath)));
        int next = 0;
        int starts = 0;
        QByteArrayList ends;
        while (next < names.size()) {
            QProcess program;
            const int status = run("var calls = [\n" + calls + "];\n"
                                   "scripting.startTest.connect(function() {\n"
                                   "    for (var i = " + QByteArray::number(next) + "; i < calls.length; ++i) {\n"
                                   "        scripting.setModalDialogLimit(" + QByteArray::number(limitMs) + ");\n"
                                   "        scripting.log('begin ' + i + ' ' + Date.now());\n"
                                   "        try { calls[i](); } catch (error) {}\n"
                                   "        scripting.log('done ' + i + ' ' + Date.now());\n"
                                   "    }\n"
                                   "});\n", program);
            ++starts;
            const QByteArray report = readFile(reportPath);
            const qint64 ended = QFileInfo(reportPath).lastModified().toMSecsSinceEpoch();
            QVERIFY2(status != -1000, report.right(2000).constData());
            int last = -1;
            int lastDone = next - 1;
            qint64 begun = 0;
            for (const QByteArray& line : report.split('\n')) {
                const QByteArrayList words = line.split(' ');
                if (words.size() != 3 || (words.at(0) != "begin" && words.at(0) != "done"))
                    continue;
                const int index = words.at(1).toInt();
                const qint64 at = words.at(2).toLongLong();
                if (words.at(0) == "begin") {
                    last = index;
                    begun = at;
                    continue;
                }
                QVERIFY2(at - begun <= limitMs + watchMs, qPrintable(QStringLiteral("%1 came back after %2 ms")
                                                                        .arg(QString::fromLatin1(names.at(index)))
                                                                        .arg(at - begun)));
                last = -1;
                lastDone = index;
            }
            QCOMPARE(readFile(dir.filePath(QStringLiteral("code"))), QByteArray::number(status == 3 ? 3 : -1));
            QVERIFY2(!QFile::exists(pendingCrashReportPath()),
                     (last >= 0 ? names.at(last) : QByteArray()) + " crashed:\n" + readFile(pendingCrashReportPath()).left(3000));
            if (status == 3)
                break;
            if (last < 0) {
                // The call before ended the run at the watch's next look (a window it closed).
                QVERIFY(lastDone + 1 > next);
                next = lastDone + 1;
                continue;
            }
            // The call that ended the run: its verdict came within the limit and the watch's period.
            QVERIFY2(ended - begun <= limitMs + watchMs + endMs,
                     qPrintable(QStringLiteral("%1 ended the run after %2 ms:\n%3")
                                    .arg(QString::fromLatin1(names.at(last)))
                                    .arg(ended - begun)
                                    .arg(QString::fromUtf8(report.right(1000)))));
            ends << names.at(last) + " " + QByteArray::number(ended - begun) + " ms";
            next = last + 1;
        }
        qInfo("%lld calls of %s in %d starts; ended the run: %s", qint64(names.size()), object.constData(), starts,
              ends.join(", ").constData());
    }

    // A refused start of the photo library's multiple selection sends its analytics event and ends at
    // once: the event's host-name lookup may still run then. Many starts at a time, so that some end
    // in the middle of it; every one ends and reports its failure.
    void refusedStartsEndWhileTheirEventIsSent()
    {
        setStatisticSent(true);
        setSettingsValue(QStringLiteral("Analytics/BaseAddress"), QStringLiteral("http://analytics.zyx-test.invalid"));
        startRoundsAtATime(5, [](QProcess& program, int i, const QTemporaryDir& dir) {
            startProgram(program, {"--plugin-name", "lightroom", "--exit-code-file", dir.filePath(QString::number(i)),
                                   "/a.jpg", "/b.jpg"});
        });
    }

    // Starts that end at once while the module database check, due at the first start of a day, looks up
    // its server. Each has a home of its own, so that every one checks, and many run at a time, more than
    // there are processors, so that some lookups start late, while their program ends. Every one ends and
    // reports its failure.
    void startsEndWhileTheirDatabaseCheckLooksUpItsServer()
    {
        // A name, not an address, so that it is looked up; nothing listens on that port.
        setSettingsValue(QStringLiteral("CheckForUpdate/ServiceAddress"), QStringLiteral("http://localhost:9"));
        const QByteArray settings = readFile(CSettings::dataFilePath());
        QVERIFY(!settings.isEmpty());
        const QString settingsBelowHome = QDir(homeLocation()).relativeFilePath(CSettings::dataFilePath());
        startRoundsAtATime(6, [&](QProcess& program, int i, const QTemporaryDir& dir) {
            const QString home = dir.filePath(QStringLiteral("home%1").arg(i));
            writeFile(home + QLatin1Char('/') + settingsBelowHome, settings);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("ZOX2_HOME"), home);
            startProgram(program, {"/b.png", "/d.gif", "--exit-code-file", dir.filePath(QString::number(i))},
                         environment);
        });
    }

    // The program's own files are taken only when they are files: whatever else stands at the name of
    // the settings, of their lock or of a crash report waiting to be claimed (a named pipe would hold
    // every start for ever, a write through a link to a device would replace the device) is moved aside
    // with the reason in the log, untouched, and the start goes on as without it.
    void ownFilesThatAreNoFilesAreSetAside_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("reason");
        const QString settings = CSettings::dataFilePath();
        QTest::newRow("settings as a named pipe") << settings << "pipe" << QByteArray("was a named pipe, not a file");
        QTest::newRow("settings as a folder") << settings << "folder" << QByteArray("was a folder, not a file");
        QTest::newRow("settings linked to a device") << settings << "device link"
                                                     << QByteArray("was a link to a device, not a file");
        QTest::newRow("settings linked to a named pipe") << settings << "pipe link"
                                                         << QByteArray("was a link to a named pipe, not a file");
        QTest::newRow("settings lock as a named pipe") << settings + QStringLiteral(".lock") << "pipe"
                                                       << QByteArray("was a named pipe, not a file");
        QTest::newRow("crash report as a named pipe")
            << pendingCrashReportPath() << "pipe" << QByteArray("was a named pipe, not a file");
        QTest::newRow("logger library as a named pipe") << getZyxDataDir() + QStringLiteral("libLoggerDllzox2.so")
                                                       << "pipe" << QByteArray("was a named pipe, not a file");
    }

    void ownFilesThatAreNoFilesAreSetAside()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        QFETCH(QByteArray, reason);
        CPlantedNoFile planted;
        const CPlantedNoFile::Result result = planted.plant(path, kind);
        if (result == CPlantedNoFile::NoDevices)
            QSKIP("device nodes cannot be made here");
        QCOMPARE(result, CPlantedNoFile::Planted);

        // A start that reads and writes the settings and claims any crash report: a refused standalone start.
        QTemporaryDir dir;
        const QString exitCodeFile = dir.filePath(QStringLiteral("code"));
        QProcess process;
        startProgram(process, {"/b.png", "/d.gif", "--exit-code-file", exitCodeFile});
        QCOMPARE(programStatus(process, 60000), 255);
        QCOMPARE(readFile(exitCodeFile), QByteArray("-1"));

        planted.verifySetAside(reason);
        // The start went on with the settings of a first start and wrote them to a file of its own.
        const QFileInfo settings(CSettings::dataFilePath());
        QVERIFY(settings.isFile() && !settings.isSymLink());
        QCOMPARE(getLastLaunchMode(), QStringLiteral("Standalone"));
    }

    // The settings and their lock are judged on the descriptor that is read or locked: a named pipe put
    // at either name after the look at the name (the tests' hold keeps the program there) is moved aside
    // as well, and the start goes on and writes its settings.
    void settingsSwappedForAPipeAfterTheLookAreSetAside_data()
    {
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("path");
        const QString settings = CSettings::dataFilePath();
        QTest::newRow("settings at a read") << "ZOX2_TEST_HOLD_SETTINGS_READ" << settings;
        QTest::newRow("lock at a write") << "ZOX2_TEST_HOLD_SETTINGS_LOCK" << settings + QStringLiteral(".lock");
    }

    void settingsSwappedForAPipeAfterTheLookAreSetAside()
    {
        QFETCH(QString, hold);
        QFETCH(QString, path);
        setLastLaunchMode(QStringLiteral("Earlier"));
        QTemporaryDir dir;
        const QString holdFile = dir.filePath(QStringLiteral("hold"));
        writeFile(holdFile, "hold");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(hold, holdFile);
        const QString exitCodeFile = dir.filePath(QStringLiteral("code"));
        QProcess process;
        startProgram(process, {"/b.png", "/d.gif", "--exit-code-file", exitCodeFile}, environment);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(holdFile + QStringLiteral(".held")) || process.state() == QProcess::NotRunning,
                                 60000);
        QVERIFY(QFile::exists(holdFile + QStringLiteral(".held")));
        // The swap: whatever stands at the name goes, a pipe takes the name.
        QFile::rename(path, path + QStringLiteral(".swapped"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QVERIFY(QFile::remove(holdFile));
        QCOMPARE(programStatus(process, singleStartLimitMs()), 255);
        QCOMPARE(readFile(exitCodeFile), QByteArray("-1"));

        const QFileInfo at(path);
        QVERIFY(!at.exists() || (at.isFile() && !at.isSymLink()));
        const QString name = QFileInfo(path).fileName();
        const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                      .entryList({name + QStringLiteral(".unusable-*")}, QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(getLastLaunchMode(), QStringLiteral("Standalone"));
        const QByteArray log = readFile(logFile());
        QVERIFY2(log.contains(QFile::encodeName(path) + " was a named pipe, not a file: moved aside to "),
                 log.right(2000).constData());
    }

    // The program's other own files at their fixed names: the log and the module database, taken at the
    // start, the user identifier, taken for the first analytics event, and the snapshot file, read at the
    // first preview and written by Take Snapshot. A named pipe at any of them held the start or the
    // preview for ever; a link to a device was written through. Whatever is no file is moved aside,
    // untouched, and a file of the program's own takes its name; the start and the preview end.
    void otherOwnFilesThatAreNoFilesAreSetAside_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        const QStringList paths{logFile(), dataHomeLocation() + QStringLiteral("/Zyx Labs/ZyxUserID"),
                                dataHomeLocation() + QStringLiteral("/Zyx Orthix 2/Modules/CAFList100.db"),
                                recallFilePath()};
        for (const QString& path : paths) {
            const QString name = QFileInfo(path).fileName();
            QTest::newRow(qPrintable(name + QStringLiteral(" as a named pipe"))) << path << "pipe";
            QTest::newRow(qPrintable(name + QStringLiteral(" linked to a device"))) << path << "device link";
        }
    }

    void otherOwnFilesThatAreNoFilesAreSetAside()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        // The analytics events go nowhere.
        setSettingsValue(QStringLiteral("Analytics/BaseAddress"), QStringLiteral("http://analytics.zyx-test.invalid"));
        CPlantedNoFile planted;
        const CPlantedNoFile::Result result = planted.plant(path, kind);
        if (result == CPlantedNoFile::NoDevices)
            QSKIP("device nodes cannot be made here");
        QCOMPARE(result, CPlantedNoFile::Planted);
        QTemporaryDir scratch;
        const QString folder = QFileInfo(path).absolutePath();

        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 200));
        const QString photograph = scratch.filePath(QStringLiteral("photograph.jpg"));
        QVERIFY(picture.save(photograph, "JPEG"));
        const QString word = scratch.filePath(QStringLiteral("go on"));
        // The picture opened and previewed, turned and its snapshot taken; then, at the test's word, closed.
        const QByteArray script = "var photograph = " + QJsonDocument(QJsonArray{photograph}).toJson(QJsonDocument::Compact)
            + "[0];\nvar word = " + QJsonDocument(QJsonArray{word}).toJson(QJsonDocument::Compact) + "[0];\n" + R"(
function waitFor(condition, ms, what) {
    for (var waited = 0; waited < ms; waited += 50) {
        if (condition())
            return;
        scripting.wait(50);
    }
    scripting.fail("timed out waiting for " + what);
}
function settle() {
    waitFor(function() {
        return !processEngine.isProcessingActive() && scripting.isItemEnabled(mainWindow, "settingsWidget");
    }, 60000, "the engine and the controls");
}
scripting.startTest.connect(function() {
    nativeDialogs.setOpenFileName(photograph);
    scripting.triggerAction(mainWindow, "action_Open");
    waitFor(function() { return processEngine.isPictureLoaded(); }, 60000, "the picture");
    settle();
    scripting.log("previewed");
    messageBoxes.setRotateQuestion(true);
    scripting.triggerAction(mainWindow, "actionRotate_Right");
    settle();
    scripting.triggerAction(mainWindow, "actionTake_Snapshot");
    waitFor(function() { return scripting.isFileExist(word); }, 120000, "the test's word");
    messageBoxes.setSaveDiscardCancelMessage(1); // Discard
});
)";
        QTemporaryDir dir;
        const QString scriptPath = dir.filePath(QStringLiteral("ownFiles.js"));
        writeFile(scriptPath, script);
        QProcess process;
        startProgram(process, {QStringLiteral("--script"), scriptPath});
        // Set aside, and a file of the program's own at the name.
        const QString name = QFileInfo(path).fileName();
        auto setAside = [&] {
            const QFileInfo now(path);
            return now.isFile() && !now.isSymLink()
                && QDir(folder)
                           .entryList({name + QStringLiteral(".unusable-*")}, QDir::AllEntries | QDir::System | QDir::Hidden)
                           .size()
                    == 1;
        };
        const QDeadlineTimer deadline(singleStartLimitMs());
        while (!setAside() && process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(50);
        const bool wasSetAside = setAside();
        writeFile(word, "go on");
        programStatus(process, singleStartLimitMs());
        const QByteArray report = readFile(dir.filePath(QStringLiteral("ownFilesReport.txt")));
        QVERIFY2(report.contains("previewed") && report.trimmed().endsWith("PASS"), report.constData());
        QVERIFY(wasSetAside);
        planted.verifySetAside(kind == QLatin1String("pipe") ? "was a named pipe, not a file"
                                                             : "was a link to a device, not a file");
    }

    // Another program that takes the settings' lock and keeps it (stopped, or hung) holds no start: the
    // lock is waited for a bounded time, then the start goes on without writing its settings, and the
    // user's file stays as it was. Once the lock is free, starts write again.
    void aLockKeptByAnotherProgramHoldsNoStart()
    {
        const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
        if (flock.isEmpty())
            QSKIP("no flock program here");
        setLastLaunchMode(QStringLiteral("Earlier"));
        const QByteArray before = readFile(CSettings::dataFilePath());
        // One process from the lock to the sleep (no fork), so that ending it lets the lock go.
        QProcess holder;
        holder.start(flock, {QStringLiteral("--no-fork"), QStringLiteral("--exclusive"),
                             CSettings::dataFilePath() + QStringLiteral(".lock"), QStringLiteral("--command"),
                             QStringLiteral("echo held; exec sleep 3600")});
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += holder.readAllStandardOutput()).contains("held")
                                     || holder.state() == QProcess::NotRunning,
                                 60000);
        QCOMPARE(holder.state(), QProcess::Running);

        QTemporaryDir dir;
        const QString exitCodeFile = dir.filePath(QStringLiteral("code"));
        QCOMPARE(runProgram({"/b.png", "/d.gif", "--exit-code-file", exitCodeFile}), 255);
        QCOMPARE(readFile(exitCodeFile), QByteArray("-1"));
        QCOMPARE(readFile(CSettings::dataFilePath()), before);
        const QByteArray log = readFile(logFile());
        QVERIFY2(log.contains("Data.plist is held by another program: this run's settings are not written"),
                 log.right(2000).constData());

        holder.kill();
        holder.waitForFinished();
        QCOMPARE(runProgram({"/b.png", "/d.gif", "--exit-code-file", exitCodeFile}), 255);
        QCOMPARE(getLastLaunchMode(), QStringLiteral("Standalone"));
    }

    // The data folder is written by the user's other programs: a logger library there that is not the
    // one shipped with the program killed every start (cut short, or of full size with zeros for its tail:
    // a copy stopped in a file made at its full size) or, when another library, ran its code and turned
    // logging off. It is set aside as any unusable own file, none of its code runs, and the start goes on
    // with the library shipped beside the program.
    void aLoggerLibraryOtherThanTheShippedOneIsSetAside_data()
    {
        QTest::addColumn<QString>("source");  // "logger" (the shipped library), "other" (another library), "text"
        QTest::addColumn<int>("keptBytes");   // of the source; negative: all but that many; 0: all
        QTest::addColumn<bool>("zeroTail");   // the rest of the source's size as zeros
        QTest::addColumn<QByteArray>("reason");
        const QByteArray notWhole("is no whole library (");
        const QByteArray notShipped("is not the logger library shipped with the program (");
        QTest::newRow("first 100,000 bytes") << "logger" << 100000 << false
                                             << notWhole + "a loadable segment ends at byte";
        QTest::newRow("program headers cut") << "logger" << 200 << false
                                             << notWhole + "its program headers lie outside the file";
        QTest::newRow("section headers cut") << "logger" << -64 << false
                                             << notWhole + "its section headers lie outside the file";
        QTest::newRow("no library at all") << "text" << 0 << false << notWhole + "it is no ELF file";
        QTest::newRow("full size, zeros after 100,000 bytes") << "logger" << 100000 << true << notShipped;
        QTest::newRow("full size, last page zeros") << "logger" << -4096 << true << notShipped;
        QTest::newRow("another library") << "other" << 0 << false << notShipped;
    }

    void aLoggerLibraryOtherThanTheShippedOneIsSetAside()
    {
        QFETCH(QString, source);
        QFETCH(int, keptBytes);
        QFETCH(bool, zeroTail);
        QFETCH(QByteArray, reason);
        const QByteArray whole = source == QLatin1String("text") ? QByteArray("not a library\n")
                               : source == QLatin1String("other")
                                   ? readFile(QStringLiteral(ZYX_PLANTED_LIBRARY))
                                   : readFile(binaryDir() + QStringLiteral("/lib/libLoggerDllzox2.so"));
        QVERIFY(whole.size() > 0 && (source != QLatin1String("logger") || whole.size() > 100000));
        QByteArray planted = whole.left(keptBytes > 0 ? keptBytes : whole.size() + keptBytes);
        if (zeroTail)
            planted.append(QByteArray(whole.size() - planted.size(), '\0'));
        const QString path = getZyxDataDir() + QStringLiteral("libLoggerDllzox2.so");
        writeFile(path, planted);

        QTemporaryDir dir;
        const QString mark = dir.filePath(QStringLiteral("mark"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZYX_TEST_PLANTED_MARK"), mark);
        QCOMPARE(runProgram({"--terminate-app", "true"}, environment), 5);
        QVERIFY(!QFile::exists(mark));
        QVERIFY(!QFile::exists(path));
        const QFileInfoList aside = QDir(getZyxDataDir()).entryInfoList({QStringLiteral("libLoggerDllzox2.so.unusable-*")});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(aside.first().filePath()), planted);
        const QByteArray log = readFile(logFile());
        QVERIFY2(log.contains(QFile::encodeName(path) + ' ' + reason), log.constData());
        QVERIFY(log.contains(": moved aside to "));
        // The library beside the program logged the start.
        QVERIFY(log.contains("D Zyx Orthix 2 Version: "));
    }

    // A snapshot file larger than any snapshot (a sparse 1.5 GB file whose count names every byte after
    // it) was read whole on the GUI thread at every change of the controls: the start took 43 s and the
    // window stood still for seconds at a time. It is judged by its size and count alone and not offered
    // for recall; a snapshot taken replaces it. The script measures how late its own short waits come
    // back, which is how long the GUI thread was busy elsewhere.
    void aSnapshotFileLargerThanASnapshotHoldsNoWindow()
    {
        setSettingsValue(QStringLiteral("Analytics/BaseAddress"), QStringLiteral("http://analytics.zyx-test.invalid"));
        const qint64 size = qint64(1536) << 20;
        {
            QFile file(recallFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QDataStream(&file) << quint32(size - 4);
            QVERIFY(file.resize(size));
        }
        QTemporaryDir scratch;
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 200));
        const QString photograph = scratch.filePath(QStringLiteral("photograph.jpg"));
        QVERIFY(picture.save(photograph, "JPEG"));
        const QByteArray script = "var photograph = " + QJsonDocument(QJsonArray{photograph}).toJson(QJsonDocument::Compact)
            + "[0];\n" + R"(
var longest = 0;
function pause(ms) {
    var before = Date.now();
    scripting.wait(ms);
    longest = Math.max(longest, Date.now() - before - ms);
}
function waitFor(condition, ms, what) {
    for (var waited = 0; waited < ms; waited += 20) {
        if (condition())
            return;
        pause(20);
    }
    scripting.fail("timed out waiting for " + what);
}
scripting.startTest.connect(function() {
    nativeDialogs.setOpenFileName(photograph);
    scripting.triggerAction(mainWindow, "action_Open");
    waitFor(function() {
        return processEngine.isPictureLoaded() && !processEngine.isProcessingActive()
            && scripting.isItemEnabled(mainWindow, "actionTake_Snapshot");
    }, 60000, "the picture and the controls");
    // Past the half second after which the window gives its controls back.
    for (var i = 0; i < 50; ++i)
        pause(20);
    scripting.log("recall " + (scripting.isItemEnabled(mainWindow, "actionRestore_Snapshot") ? "offered" : "not offered"));
    scripting.log("longest wait " + longest + " ms");
    scripting.triggerAction(mainWindow, "actionTake_Snapshot");
    waitFor(function() { return scripting.isItemEnabled(mainWindow, "actionRestore_Snapshot"); }, 60000, "the recall");
    messageBoxes.setSaveDiscardCancelMessage(1); // Discard
});
)";
        QTemporaryDir dir;
        const QString scriptPath = dir.filePath(QStringLiteral("largeSnapshot.js"));
        writeFile(scriptPath, script);
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        startProgram(process, {QStringLiteral("--script"), scriptPath});
        QCOMPARE(programStatus(process, singleStartLimitMs()), 3);
        const qint64 ranMs = clock.elapsed();
        const QByteArray report = readFile(dir.filePath(QStringLiteral("largeSnapshotReport.txt")));
        QVERIFY2(report.contains("recall not offered") && report.trimmed().endsWith("PASS"), report.constData());
        // The goals of a start and of the window's answers, stretched where the test's limit is (a
        // sanitizer build).
        const double stretch = functionLimitMs(300000) / 300000.0;
        const int at = report.indexOf("longest wait ");
        QVERIFY2(at >= 0, report.constData());
        const int longestMs = report.mid(at + 13).split(' ').first().toInt();
        qInfo("the GUI thread answered within %d ms; the program ran %lld ms", longestMs, ranMs);
        QVERIFY2(longestMs < 200 * stretch, report.constData());
        QVERIFY2(ranMs < 15000 * stretch, qPrintable(QStringLiteral("the program ran %1 ms").arg(ranMs)));
        // The snapshot taken replaced the file.
        QVERIFY(QFileInfo(recallFilePath()).size() < (1 << 20));
    }

    // The module database is read whole into memory and its records kept there: one of the most the
    // module server can plausibly deliver (8 MiB of real records) is read and the start goes on; a
    // larger one, or one whose tiny records would take tens of times its size in memory, is no module
    // database, and the start goes on as without one.
    void moduleDatabaseIsBoundedBySizeAndMemory_data()
    {
        QTest::addColumn<bool>("tinyRecords");
        QTest::addColumn<qint64>("fileBytes");
        QTest::addColumn<QByteArray>("refusal"); // empty: read
        QTest::newRow("real records up to the bound") << false << qint64(0) << QByteArray();
        QTest::newRow("229 MB") << false << qint64(229000000) << QByteArray("its size is out of bounds");
        QTest::newRow("tiny records") << true << qint64(0) << QByteArray("its records take more than");
    }

    void moduleDatabaseIsBoundedBySizeAndMemory()
    {
        QFETCH(bool, tinyRecords);
        QFETCH(qint64, fileBytes);
        QFETCH(QByteArray, refusal);
        const QString database = dataHomeLocation() + QStringLiteral("/Zyx Orthix 2/Modules/CAFList100.db");
        QVERIFY(QDir().mkpath(QFileInfo(database).absolutePath()));
        QVERIFY(writeCafTestDatabase(database, QStringLiteral("10.0.0.1"), {{"C100a_000", "Zyx", "Test Camera", "Lens"}}));
        // Records up to the bound, less what the last thousand of them may add past the size asked for.
        QVERIFY(growCafTestDatabase(database, (qint64(8) << 20) - (256 << 10), tinyRecords));
        QVERIFY(QFileInfo(database).size() <= qint64(8) << 20);
        if (fileBytes > 0)
            QVERIFY(QFile(database).resize(fileBytes));

        QTemporaryDir dir;
        const QString exitCodeFile = dir.filePath(QStringLiteral("code"));
        QCOMPARE(runProgram({"/b.png", "/d.gif", "--exit-code-file", exitCodeFile}), 255);
        QCOMPARE(readFile(exitCodeFile), QByteArray("-1"));
        const QByteArray log = readFile(logFile());
        if (refusal.isEmpty()) {
            QVERIFY2(!log.contains("is no module database") && !log.contains("The module database cannot be read"),
                     log.right(3000).constData());
        } else {
            QVERIFY2(log.contains("CAFList100.db is no module database: " + refusal), log.right(3000).constData());
        }
        QVERIFY(QFile::exists(database));
    }

    // What a script stores is there at the next start, every setting of it; a value the store could not
    // read back is refused at once with a script error, and costs nothing else.
    void scriptWrittenSettingsAllReadBackAtTheNextStart()
    {
        struct Row
        {
            const char* key;
            const char* value;
            // As the second start reads it, in JSON; null for a value that is refused.
            const char* readBack;
        };
        const std::vector<Row> rows{
            {"script/text", "'Zyx Orthix <2> & co'", "\"Zyx Orthix <2> & co\""},
            {"script/number", "42.5", "42.5"},
            {"script/off", "false", "false"},
            {"script/list", "[1, 'two', true]", "[1,\"two\",true]"},
            {"script/map", "({a: 1, b: 'x'})", "{\"a\":1,\"b\":\"x\"}"},
            {"script/date", "new Date(Date.UTC(2026, 11, 15, 8, 44, 52, 531))", "\"2026-12-15T08:44:52.531Z\""},
            {"script/wholeSecondDate", "new Date(Date.UTC(2026, 11, 15, 8, 44, 52))", "\"2026-12-15T08:44:52.000Z\""},
            {"script/long", "new Array(270001).join('x')", nullptr},
            {"script/window", "mainWindow", nullptr},
            {"script/windowInAList", "[1, mainWindow]", nullptr},
            {"script/afterTheRefusals", "'still stored'", "\"still stored\""},
        };
        setStatisticSent(false);
        setSettingsValue(QStringLiteral("mw.recentFolder"), QStringLiteral("/photos/2026"));
        QByteArray first;
        QByteArray second;
        QList<QByteArray> expected;
        QList<QByteArray> expectedSecond;
        for (const Row& row : rows) {
            first += QByteArray("try { scripting.setSettingValue('") + row.key + "', " + row.value
                + "); scripting.log('stored'); } catch (error) { scripting.log(String(error).indexOf('refused') >= 0 ? "
                  "'refused' : String(error)); }\n";
            second += QByteArray("scripting.log(scripting.hasSettingKey('") + row.key + "') ? JSON.stringify(scripting.getSettingValue('"
                + row.key + "')) : 'absent');\n";
            expected << (row.readBack ? "stored" : "refused");
            expectedSecond << (row.readBack ? QByteArray(row.readBack) : QByteArray("absent"));
        }
        int status = -1;
        QCOMPARE(scriptReport(first, &status).mid(1, rows.size()), expected);
        QCOMPARE(status, 3);
        QCOMPARE(scriptReport(second, &status).mid(1, rows.size()), expectedSecond);
        QCOMPARE(status, 3);
        QVERIFY(!isStatisticSent());
        QCOMPARE(getSettingsValue(QStringLiteral("mw.recentFolder")).toString(), QStringLiteral("/photos/2026"));
        QVERIFY(!QFile::exists(CSettings::dataFilePath() + QStringLiteral(".malformed")));
        const QByteArray log = readFile(logFile());
        QVERIFY2(log.contains("The setting \"script/window\" is not stored: "), log.right(3000).constData());
    }

    // A Data.plist with one entry the store cannot read (written by hand, or by an earlier version) keeps
    // every other setting; the log names the entry, and the file's bytes are kept aside.
    void aPlantedBadEntryCostsThatEntryAlone_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("number that is none") << QByteArray("<integer>twelve</integer>");
        QTest::newRow("program object") << QByteArray("<string>@Variant:AAAAJwA=</string>");
        QTest::newRow("270,000 characters") << "<string>" + QByteArray(270000, 'x') + "</string>";
    }

    void aPlantedBadEntryCostsThatEntryAlone()
    {
        QFETCH(QByteArray, entry);
        plantSettings("<key>ZyxSendStat</key><string>0</string>\n"
                      "<key>gridOverlay.size</key><integer>120</integer>\n"
                      "<key>pictures/bad</key>" + entry + "\n"
                      "<key>mw.recentFolder</key><string>/photos/2026</string>");
        const QByteArray planted = readFile(CSettings::dataFilePath());
        int status = -1;
        const QList<QByteArray> lines = scriptReport(
            "['ZyxSendStat', 'gridOverlay.size', 'mw.recentFolder', 'pictures/bad'].forEach(function(key) {\n"
            "  scripting.log(key + ' ' + (scripting.hasSettingKey(key) ? scripting.getSettingValue(key) : 'absent'));\n"
            "});",
            &status);
        QCOMPARE(status, 3);
        QCOMPARE(lines.mid(1, 4), (QList<QByteArray>{"ZyxSendStat 0", "gridOverlay.size 120",
                                                     "mw.recentFolder /photos/2026", "pictures/bad absent"}));
        QCOMPARE(readFile(CSettings::dataFilePath() + QStringLiteral(".malformed")), planted);
        const QByteArray log = readFile(logFile());
        QVERIFY2(log.contains("its entry \"pictures/bad\" "), log.right(3000).constData());
    }

    // A store over its bound, made of many small entries, costs its largest entries alone, and the bound
    // holds on the bytes written, also after the program's own writes of the start that read it. Each of
    // those writes and each of the 3,003 reads goes through the whole store: the run has a start's limit,
    // which a sanitizer build on a loaded machine needs.
    void aStoreOverItsBoundCostsItsLargestEntriesAlone()
    {
        QByteArray entries;
        for (int i = 0; i < 3003; ++i)
            entries += "<key>small/" + QByteArray::number(i) + "</key><string>" + QByteArray(60 + i % 7, 'v') + "</string>\n";
        plantSettings(entries);
        QVERIFY(QFileInfo(CSettings::dataFilePath()).size() > 256 << 10);
        int status = -1;
        const QList<QByteArray> lines = scriptReport("var read = 0;\n"
                                                     "for (var i = 0; i < 3003; ++i)\n"
                                                     "  if (scripting.hasSettingKey('small/' + i))\n"
                                                     "    ++read;\n"
                                                     "scripting.log(read);",
                                                     &status, {}, singleStartLimitMs());
        QCOMPARE(status, 3);
        const int read = lines.value(1).toInt();
        QVERIFY2(read > 2000 && read < 3003, lines.value(1).constData());
        QVERIFY(QFileInfo(CSettings::dataFilePath()).size() <= 256 << 10);
        for (int i = 0; i < 3003; i += 7)
            QCOMPARE(getSettingsValue(QStringLiteral("small/%1").arg(i)).toString(), QString(60, QLatin1Char('v')));
        const QByteArray log = readFile(logFile());
        QVERIFY2(log.contains("is one of the largest of a file over 262144 bytes"), log.right(3000).constData());
    }

    // A write of the store that cannot be completed (a file-size limit, a data folder the program may not
    // write) leaves the last complete one and is told: the script's call fails with the reason, and the
    // next start reads every setting written before. A start with no script keeps the store as well, and
    // a limit below the first bytes a start writes does not end it.
    void aStoreWriteThatCannotBeCompletedLeavesTheLastOne_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("script");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("file-size limit, script") << "fsize=16384" << true << QByteArray("File too large");
        QTest::newRow("file-size limit, plain start") << "fsize=16384" << false << QByteArray();
        QTest::newRow("file-size limit of 1 KiB, script") << "fsize=1024" << true << QByteArray();
        QTest::newRow("read-only data folder, script") << "read-only" << true << QByteArray("Permission denied");
        QTest::newRow("read-only data folder, plain start") << "read-only" << false << QByteArray();
    }

    void aStoreWriteThatCannotBeCompletedLeavesTheLastOne()
    {
        QFETCH(QString, fault);
        QFETCH(bool, script);
        QFETCH(QByteArray, reason);
        const QStringList wrapper = faultWrapper(fault);
        if (wrapper.isEmpty())
            QSKIP("no command here starts a program under the fault");
        // 63 settings, some 13 KiB: a store that fits under the 16 KiB limit, not twice.
        const QStringList keys = storeSettings(63, 150);
        const QString folder = QFileInfo(CSettings::dataFilePath()).absolutePath();
        const bool readOnly = fault == QLatin1String("read-only");
        if (readOnly)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const auto writable = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        int status = -1;
        if (script) {
            // Twelve values of 2,000 characters: past the limit from the third on.
            const QList<QByteArray> lines = scriptReport(
                "var told = '';\n"
                "for (var i = 0; i < 12; ++i) {\n"
                "  try { scripting.setSettingValue('script/' + i, new Array(2001).join('s')); scripting.log('stored'); }\n"
                "  catch (error) { scripting.log('refused'); if (!told) told = String(error); }\n"
                "}\n"
                "scripting.log(told);",
                &status, wrapper);
            QCOMPARE(status, 3);
            const QList<QByteArray> answers = lines.mid(1, 12);
            QVERIFY2(answers.contains("refused"), lines.join('\n').constData());
            // What answered "stored" is stored; what was refused is not.
            for (int i = 0; i < answers.size(); ++i)
                QCOMPARE(getSettingsValue(QStringLiteral("script/%1").arg(i)).isValid(), answers.at(i) == "stored");
            QVERIFY2(lines.value(13).contains("Settings file " + QFile::encodeName(CSettings::dataFilePath())
                                              + " cannot be written")
                         && lines.value(13).contains(reason),
                     lines.value(13).constData());
        } else {
            QTemporaryDir dir;
            const QString exitCodeFile = dir.filePath(QStringLiteral("code"));
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(wrapper.first(), wrapper.mid(1)
                                               + QStringList{binaryDir() + QStringLiteral("/bin/ZyxOrthix2"), "/b.png",
                                                             "/d.gif", "--exit-code-file", exitCodeFile});
            QCOMPARE(programStatus(process, singleStartLimitMs()), 255);
            QCOMPARE(readFile(exitCodeFile), QByteArray("-1"));
        }
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(allSettingsRead(keys, 150));
        QVERIFY(!QFile::exists(CSettings::dataFilePath() + QStringLiteral(".malformed")));
        // No temporary copy is left behind.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("Data.plist.*")}, QDir::Files),
                 (QStringList{"Data.plist.good", "Data.plist.lock"}));
    }

    // Under a file-size limit the script's report keeps whole lines up to it; the lines past it and the
    // verdict go to the error output, and the run ends as it would have.
    void aReportPastAFileSizeLimitTellsItsVerdict()
    {
        const QStringList wrapper = faultWrapper(QStringLiteral("fsize=16384"));
        if (wrapper.isEmpty())
            QSKIP("no command here starts a program under a file-size limit");
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("long.js"));
        writeFile(script, "scripting.startTest.connect(function() {\n"
                          "  for (var i = 0; i < 400; ++i)\n"
                          "    scripting.log('line ' + i + ' ' + new Array(60).join('x'));\n"
                          "});\n");
        QProcess process;
        process.start(wrapper.first(),
                      wrapper.mid(1) + QStringList{binaryDir() + QStringLiteral("/bin/ZyxOrthix2"), "--script", script});
        QCOMPARE(programStatus(process, scriptRunLimitMs()), 3);
        const QByteArray report = readFile(dir.filePath(QStringLiteral("longReport.txt")));
        const QByteArray told = process.readAllStandardError();
        QVERIFY2(report.size() <= 16384 && report.endsWith("xxx\n"), report.right(200).constData());
        QVERIFY2(told.contains("longReport.txt cannot be written on (") && told.contains("\nPASS\n"), told.constData());
        const QByteArray lines = report + told;
        for (int i = 0; i < 400; ++i)
            QVERIFY2(lines.contains("\nline " + QByteArray::number(i) + " x"), qPrintable(QString::number(i)));
    }

    // A kill at any step of a store write (at the read, at the lock, with the new store written and not
    // yet named, before its last good copy is written) leaves a store from which the next start reads
    // every setting of the last complete write.
    void aKillAtAnyStepOfAStoreWriteLeavesTheLastCompleteOne_data()
    {
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("written"); // the file whose complete copy is held before it takes its name
        QTest::newRow("at the read") << "ZOX2_TEST_HOLD_SETTINGS_READ" << QString();
        QTest::newRow("at the lock") << "ZOX2_TEST_HOLD_SETTINGS_LOCK" << QString();
        QTest::newRow("written, not yet named") << "ZOX2_TEST_HOLD_WHOLE_FILE" << CSettings::dataFilePath();
        QTest::newRow("named, before its good copy")
            << "ZOX2_TEST_HOLD_WHOLE_FILE" << CSettings::dataFilePath() + QStringLiteral(".good");
    }

    void aKillAtAnyStepOfAStoreWriteLeavesTheLastCompleteOne()
    {
        QFETCH(QString, hold);
        QFETCH(QString, written);
        const QStringList keys = storeSettings(63, 150);
        QTemporaryDir dir;
        const QString holdFile = written.isEmpty() ? dir.filePath(QStringLiteral("hold")) : written + QStringLiteral(".hold");
        writeFile(holdFile, "hold");
        const auto released = qScopeGuard([&] {
            QFile::remove(holdFile);
            QFile::remove(holdFile + QStringLiteral(".held"));
        });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(hold, holdFile);
        QProcess process;
        startProgram(process, {"/b.png", "/d.gif"}, environment);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(holdFile + QStringLiteral(".held")) || process.state() == QProcess::NotRunning,
                                 60000);
        QVERIFY(QFile::exists(holdFile + QStringLiteral(".held")));
        process.kill();
        QCOMPARE(programStatus(process, singleStartLimitMs()), -2000);
        QVERIFY(allSettingsRead(keys, 150));
        QVERIFY(!QFile::exists(CSettings::dataFilePath() + QStringLiteral(".malformed")));
        // The next start reads it as well, and writes it again.
        QCOMPARE(runProgram({"/b.png", "/d.gif"}), 255);
        QCOMPARE(getLastLaunchMode(), QStringLiteral("Standalone"));
        QVERIFY(allSettingsRead(keys, 150));
    }

    // A Data.plist that breaks the XML in one entry (or is cut off) is read from its last good copy, the
    // store of the last complete write: no setting is lost but for what came after it, and the log says so.
    void aStoreThatCannotBeReadFallsBackToItsLastGoodCopy_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("unescaped ampersand") << QByteArray("Zyx & co");
        QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9");
        QTest::newRow("stray <") << QByteArray("a < b");
        QTest::newRow("control-character reference") << QByteArray("&#1;");
        QTest::newRow("cut off") << QByteArray();
    }

    void aStoreThatCannotBeReadFallsBackToItsLastGoodCopy()
    {
        QFETCH(QByteArray, damage);
        const QStringList keys = storeSettings(63, 150);
        QByteArray damaged = readFile(CSettings::dataFilePath());
        if (damage.isEmpty())
            damaged.chop(damaged.size() / 2);
        else
            damaged.replace(QByteArray(150, 'c'), damage);
        writeFile(CSettings::dataFilePath(), damaged);
        int status = -1;
        const QList<QByteArray> lines = scriptReport(
            "var read = 0;\n"
            "for (var i = 0; i < 63; ++i)\n"
            "  if (scripting.getSettingValue('stored/' + ('000' + i).slice(-4)) == new Array(151).join(String.fromCharCode(97 + i % 26)))\n"
            "    ++read;\n"
            "scripting.log(read + ' read');",
            &status);
        QCOMPARE(status, 3);
        QCOMPARE(lines.value(1), QByteArray("63 read"));
        QCOMPARE(readFile(CSettings::dataFilePath() + QStringLiteral(".malformed")), damaged);
        const QByteArray log = readFile(logFile());
        QVERIFY2(log.contains("cannot be read; its last good copy " + QFile::encodeName(CSettings::dataFilePath())
                              + ".good is read in its place"),
                 log.right(3000).constData());
        QVERIFY(allSettingsRead(keys, 150));
    }

    // A statistics opt-out written as a property-list editor writes it, or as any value the program does
    // not understand, sends nothing to the analytics server; only a consent sends the session's start.
    void aStoredOptOutSendsNothing_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("sessions");
        QTest::newRow("property-list false") << QByteArray("<false/>") << 0;
        QTest::newRow("word false") << QByteArray("<string>false</string>") << 0;
        QTest::newRow("number 0") << QByteArray("<integer>0</integer>") << 0;
        QTest::newRow("not understood") << QByteArray("<string>maybe</string>") << 0;
        QTest::newRow("property-list true") << QByteArray("<true/>") << 1;
    }

    void aStoredOptOutSendsNothing()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, sessions);
        QTcpServer analytics;
        QVERIFY(analytics.listen(QHostAddress::LocalHost));
        QByteArray received;
        QTemporaryDir dir;
        const QString sent = dir.filePath(QStringLiteral("sent"));
        connect(&analytics, &QTcpServer::newConnection, &analytics, [&] {
            while (QTcpSocket* socket = analytics.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, &analytics, [&, socket] {
                    received += socket->readAll();
                    if (analyticsEvents(received, "Session Started") > 0)
                        writeFile(sent, "sent");
                });
            }
        });
        plantSettings("<key>ZyxSendStat</key>" + stored + "\n<key>Analytics/BaseAddress</key><string>http://127.0.0.1:"
                      + QByteArray::number(analytics.serverPort()) + "</string>");
        QProcess program;
        runScript(dir, QStringLiteral("statistics"),
                  "scripting.startTest.connect(function() {\n"
                  "  for (var waited = 0; waited < 5000 && !scripting.isFileExist('" + sent.toUtf8() + "'); waited += 100)\n"
                  "    scripting.wait(100);\n"
                  "});\n",
                  program, scriptRunLimitMs(), EWhileScriptRuns::TurnEventLoop);
        QCOMPARE(program.exitCode(), 3);
        QCOMPARE(analyticsEvents(received, "Session Started"), sessions);
        if (sessions == 0)
            QCOMPARE(received, QByteArray());
    }

    void logLinesReachTheLogFile()
    {
        // A copy of the shipped library in the data folder stays, and the start logs.
        const QString library = binaryDir() + QStringLiteral("/lib/libLoggerDllzox2.so");
        QVERIFY(QDir().mkpath(getZyxDataDir()));
        QVERIFY(QFile::copy(library, getZyxDataDir() + QStringLiteral("libLoggerDllzox2.so")));
        QCOMPARE(runProgram({"--terminate-app", "true"}), 5);
        const QByteArray log = readFile(logFile());
        QVERIFY2(log.contains("D Zyx Orthix 2 Version: 2.5.74.0"), log.constData());
        QVERIFY(log.contains("D Current time (UTC): "));
        QVERIFY(log.contains("I CApplication::AppInitCode=8"));
        QVERIFY(log.contains("D Exit with result code: 5"));
        // main's entry, as the compiler spells its signature ("char**" or "char **").
        QVERIFY(log.contains("-> int main(int, char"));
        QVERIFY(QFile::exists(getZyxDataDir() + QStringLiteral("libLoggerDllzox2.so")));
        QVERIFY(!log.contains("moved aside"));
    }

    void levelFiltersLogLines()
    {
        setLogLevel(QStringLiteral("I"));
        QCOMPARE(runProgram({"--terminate-app", "true"}), 5);
        const QByteArray log = readFile(logFile());
        QVERIFY(log.contains("I CApplication::AppInitCode=8"));
        QVERIFY(!log.contains("Exit with result code"));
    }

    void disabledLoggingWritesNoLog()
    {
        setLoggerEnabled(false);
        QCOMPARE(runProgram({"--terminate-app", "true"}), 5);
        QVERIFY(!QFileInfo::exists(logFolderPath()));
    }

    void runsTheSameWithoutTheLoggerLibrary()
    {
        // The shared library from a folder without the logger library beside it.
        QTemporaryDir libraries;
        QVERIFY(QFile::copy(binaryDir() + QStringLiteral("/lib/libUtilsDllzox2.so"),
                            libraries.filePath("libUtilsDllzox2.so")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_LIBRARY_PATH", libraries.path());
        QTemporaryDir dir;
        const QString exitCodeFile = dir.filePath("code");
        QCOMPARE(runProgram({"--plugin-name", "lightroom", "--exit-code-file", exitCodeFile}, environment), 255);
        QCOMPARE(readFile(exitCodeFile), QByteArray("-1"));
        QVERIFY(!QFileInfo::exists(logFolderPath()));
    }
};

QTEST_GUILESS_MAIN(TestZyxOrthix2)
#include "tst_zyxOrthix2.moc"
