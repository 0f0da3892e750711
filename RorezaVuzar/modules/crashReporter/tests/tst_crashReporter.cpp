// Crash watching end to end: a helper program crashes for real, leaves its report, starts the crash
// sender; the next start claims the report, counts the crash and tells of it; the crash sender's
// dialog sends the report to a local server only after the user clicks "Send Report".

#include "applicationCrashWatcher.h"
#include "crashReporter.h"
#include "crashSenderDialog.h"
#include "writeFault.h"

#include "utilsDll/crashCounters.h"
#include "utilsDll/crashReportFiles.h"
#include "utilsDll/settings.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>

using namespace ZYX_zox2;

namespace {

// A real HTTP server on 127.0.0.1 that keeps every request and answers with the status it is given.
class CLocalReportServer : public QObject
{
public:
    // Port 0 lets the system pick a free port, which url() then reads back; the server therefore
    // has to listen before a test stores its address in the settings.
    CLocalReportServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/submit").arg(m_server.serverPort()); }

    // Read at the moment of answering, so a test can change it between two requests to the same
    // server.
    int status = 200;
    QList<QByteArray> requests;

private:
    // A request may arrive in several pieces, so each socket has its own buffer and nothing is
    // answered until the header and the announced body are complete. Without a Content-Length line
    // the body counts as empty.
    void onReadyRead(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        int length = 0;
        for (const QByteArray& line : buffer.left(headerEnd).split('\n')) {
            // The field name with its colon is 15 characters long, so mid(15) leaves the number,
            // with the blanks that trimmed() removes.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        }
        // The 4 is the blank line that ends the header: with headerEnd at 120 and a length of 80,
        // the request is complete at 204 bytes.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        // Stored before the entry is removed, because buffer is a reference into the hash and is
        // invalid after that.
        requests << buffer;
        m_buffers.remove(socket);
        const QByteArray reason = status == 200 ? "OK" : "Internal Server Error";
        socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
                      + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        // Closes only after the pending answer is written; the disconnected signal then deletes
        // the socket.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// A fresh copy of Data.plist under a new name: this process has never cached it, so reading it shows
// what the helper programs left on disk.
QVariant storedValue(const QString& key)
{
    static int counter = 0;
    const QString copy = CSettings::dataFilePath() + QStringLiteral(".copy%1").arg(++counter);
    // QFile::copy refuses to overwrite, so a copy left by an earlier run under the same number has
    // to go first.
    QFile::remove(copy);
    QFile::copy(CSettings::dataFilePath(), copy);
    const QVariant value = CSettings(copy, CSettings::propertyListFormat()).value(key);
    QFile::remove(copy);
    return value;
}

// A missing file counts as 0 lines, which lets a test poll for the sender's file before the sender
// has created it.
int lineCount(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
}

// A missing file and an empty one both give an empty array; a test that compares two reads has to
// check first that there is something to compare.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The defaults describe a helper that did not start or did not finish in time: a normal exit with
// code -1 and no output, which matches none of the signal numbers or "previous:" lines the tests
// expect.
struct HelperRun
{
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QByteArray output;
};

} // namespace

// The tests and the helper processes share one settings file and one reports folder. A test
// usually crashes one helper, looks at what it left on disk, then runs a second, clean helper to
// see what the next start makes of it.
class TestCrashReporter : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files written here outlast a single test; init() clears
    // only the sender's run count.
    QTemporaryDir m_programFolder;

    // The helper runs from a folder of its own, beside a stand-in crash sender that only counts its runs.
    QString senderRuns() const { return m_programFolder.filePath(QStringLiteral("sender-runs")); }

    // Blocks until the helper ends, at most 60 seconds. The first argument chooses how the helper
    // ends, the second the launch mode and with it the crash flag's key.
    HelperRun runHelper(const QString& how, const QString& mode)
    {
        QProcess process;
        // The helper's faults are for our handler: the sanitizers' own handlers of the fatal signals
        // stay out of the way (in an ordinary build these options mean nothing).
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString noDeadlySignals =
            QStringLiteral("handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0");
        for (const char* variable : {"ASAN_OPTIONS", "TSAN_OPTIONS"}) {
            const QString name = QLatin1String(variable);
            const QString options = environment.value(name);
            // Appended rather than replaced: options already in the environment stay in force, and
            // where one is named twice the later setting wins.
            environment.insert(name, options.isEmpty() ? noDeadlySignals : options + QLatin1Char(':') + noDeadlySignals);
        }
        process.setProcessEnvironment(environment);
        // Its error output goes to the test's own, where a broken check of the helper fails the test entry
        // (cmake/ZyxTesting.cmake) and the log shows what it said.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(m_programFolder.filePath(QStringLiteral("crashHelper")), {how, mode});
        HelperRun run;
        if (!process.waitForFinished(60000))
            return run;
        run.exitStatus = process.exitStatus();
        // After a crash this is the number of the signal that ended the helper, which is why the
        // tests compare it with SIGSEGV, SIGKILL and so on.
        run.exitCode = process.exitCode();
        run.output = process.readAllStandardOutput();
        return run;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_programFolder.isValid());
        const QString helper = m_programFolder.filePath(QStringLiteral("crashHelper"));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/crashHelper"), helper));
        const QString sender = m_programFolder.filePath(QStringLiteral("CrashSender"));
        QFile script(sender);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Each start appends one line, so the line count of sender-runs is the number of starts.
        // The file's place is taken from the script's own path, not from the working directory,
        // which the sender inherits from whoever starts it.
        script.write("#!/bin/sh\necho run >> \"$(dirname \"$0\")/sender-runs\"\n");
        script.close();
        // The crash handler starts the sender with execv, which needs the execute bit; a newly
        // written file does not have it.
        QVERIFY(QFile::setPermissions(sender, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Runs before every test and every data row. With the settings file gone there are no flags
    // and no counters, and crash reports are allowed, as the tests that expect a report rely on;
    // with the folder gone, a count of waiting reports starts from 0.
    void init()
    {
        QFile::remove(CSettings::dataFilePath());
        QDir(crashReportsFolder()).removeRecursively();
        QFile::remove(senderRuns());
    }

    void fatalSignalLeavesAReportThatTheNextStartClaims_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");
        // The signal's number is checked both as the helper's exit code and in the report, its
        // name only in the report.
        QTest::newRow("invalid memory access") << "segv" << SIGSEGV << "SIGSEGV";
        QTest::newRow("bus error") << "bus" << SIGBUS << "SIGBUS";
        QTest::newRow("illegal instruction") << "ill" << SIGILL << "SIGILL";
        QTest::newRow("division by zero") << "fpe" << SIGFPE << "SIGFPE";
        QTest::newRow("abort") << "abort" << SIGABRT << "SIGABRT";
    }

    void fatalSignalLeavesAReportThatTheNextStartClaims()
    {
        QFETCH(QString, how);
        QFETCH(int, signal);
        QFETCH(QString, name);

        const HelperRun crashed = runHelper(how, QStringLiteral("PS"));
        // The handler restores the default action and raises the signal again, so the parent still
        // sees a death by that signal and not an ordinary exit.
        QCOMPARE(crashed.exitStatus, QProcess::CrashExit);
        QCOMPARE(crashed.exitCode, signal);
        // init() removed the settings, so the first run finds no flag and prints an empty state.
        QCOMPARE(crashed.output, QByteArray("previous: \n"));

        // The crashed process wrote its report and started the sender, and did nothing else.
        const QString pending = pendingCrashReportPath();
        CrashReportInfo info;
        // The handler renames the finished report into place before it starts the sender or lets
        // the process die, so it can be read here without waiting.
        QVERIFY(readCrashReportInfo(pending, &info));
        QCOMPARE(info.crashFlagKey, QStringLiteral("appPSCrashFlag"));
        QCOMPARE(info.launchMode, QStringLiteral("PS"));
        QVERIFY(info.sendEnabled);
        const QByteArray report = readFile(pending);
        QVERIFY(report.contains("Signal: " + QByteArray::number(signal) + ' ' + name.toLatin1() + '\n'));
        // Skips the 11 characters of "Backtrace:" and its line end, so that the helper's name has
        // to be found among the frames and not in the lines above them.
        const QByteArray frames = report.mid(report.indexOf("Backtrace:\n") + 11);
        QVERIFY2(frames.contains("crashHelper"), frames.constData());
        // The sender is a separate process in a session of its own and may still be starting when
        // the helper is already dead, hence the polling.
        QTRY_COMPARE(lineCount(senderRuns()), 1);
        // Death by a signal runs no destructors, so the flag stays at "started". The flag turns to
        // "crashed" and the counter grows only when the report is claimed.
        QCOMPARE(storedValue(QStringLiteral("appPSCrashFlag")).toString(), QStringLiteral("started"));
        QVERIFY(!storedValue(QStringLiteral("crashCounter_PS")).isValid());

        // The sender stand-in took nothing: the next start claims the report, counts the crash, tells
        // of it and offers the report to the sender once more.
        const HelperRun next = runHelper(QStringLiteral("clean"), QStringLiteral("PS"));
        QCOMPARE(next.exitStatus, QProcess::NormalExit);
        // The claim in the holder's constructor records the crash before the watcher reads the
        // flag; in the other order this would print "started".
        QCOMPARE(next.output, QByteArray("previous: crashed\n"));
        QVERIFY(!QFile::exists(pending));
        QCOMPARE(waitingCrashReports().size(), 1);
        QCOMPARE(readFile(waitingCrashReports().first()), report);
        QCOMPARE(storedValue(QStringLiteral("crashCounter_PS")).toInt(), 1);
        QCOMPARE(storedValue(QStringLiteral("appPSCrashFlag")).toString(), QStringLiteral("finished"));
        // One start came from the crash handler and one from the clean run's claim, which makes 2.
        QTRY_COMPARE(lineCount(senderRuns()), 2);

        const QString text = m_programFolder.filePath(QStringLiteral("report.txt"));
        QVERIFY(convertCrashReportToText(QFile::encodeName(waitingCrashReports().first()), QFile::encodeName(text)));
        QCOMPARE(readFile(text), report);
        // A file that is no report: the tool tells its user so.
        QTest::ignoreMessage(QtWarningMsg, "Could not convert readed data to crash reports");
        // The sender's run list is readable but is no crash report, so the conversion fails at the
        // check of the content and not at opening the file.
        QVERIFY(!convertCrashReportToText(QFile::encodeName(senderRuns()), QFile::encodeName(text + "2")));
    }

    // The text of a real crash's report written over an earlier one under each of the one writer's faults:
    // the earlier text stays, no copy is left beside it, and the conversion says it failed.
    void writerFailsWhole_data()
    {
        addWriteFaultRows("writeWholeFile");
    }

    // The report is converted straight from its pending place, without a claim, since the
    // conversion only reads its source.
    void writerFailsWhole()
    {
        QFETCH(QString, fault);
        const HelperRun crashed = runHelper(QStringLiteral("segv"), QStringLiteral("PS"));
        QCOMPARE(crashed.exitCode, SIGSEGV);
        // Waits for the sender's line so that a slow sender cannot write it after the next init()
        // and be counted in another test.
        QTRY_COMPARE(lineCount(senderRuns()), 1);
        const QString text = m_programFolder.filePath(QStringLiteral("crash.txt"));
        QFile earlier(text);
        QVERIFY(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        earlier.write("an earlier crash's text\n");
        earlier.close();
        {
            const WriteFault faulted(fault, QStringLiteral("*/crash.txt"));
            // The pattern asks for a second quoted text of at least one character after the path:
            // the warning has to carry the writer's reason and not just the file name.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                "^Failed to write crash report to file: \".*/crash.txt\" \".+\"$")));
            QVERIFY(!convertCrashReportToText(QFile::encodeName(pendingCrashReportPath()), QFile::encodeName(text)));
        }
        QCOMPARE(readFile(text), QByteArray("an earlier crash's text\n"));
        QCOMPARE(copiesLeftIn(m_programFolder.path()), QStringList());
    }

    // The report is written as a new file whatever stands at its working name: a named pipe there would
    // hold the crashed process for ever, a link would be written through.
    void reportIsWrittenWhateverStandsAtItsName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("link to a file of the user's") << "link";
    }

    void reportIsWrittenWhateverStandsAtItsName()
    {
        QFETCH(QString, kind);
        const QString part = pendingCrashReportPath() + QStringLiteral(".part");
        // init() removed the reports folder, so it has to be made again before anything can be
        // planted in it.
        QVERIFY(QDir().mkpath(QFileInfo(part).absolutePath()));
        const QString usersFile = m_programFolder.filePath(QStringLiteral("users-file.txt"));
        QFile::remove(usersFile);
        if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(part).constData(), 0600), 0);
        } else {
            QFile file(usersFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the user's own text\n");
            file.close();
            // The working name becomes a symbolic link to the user's file; opening it for writing
            // without unlinking it first would reach that file's text.
            QVERIFY(QFile::link(usersFile, part));
        }
        const HelperRun crashed = runHelper(QStringLiteral("segv"), QStringLiteral("PS"));
        QCOMPARE(crashed.exitStatus, QProcess::CrashExit);
        QCOMPARE(crashed.exitCode, SIGSEGV);
        CrashReportInfo info;
        QVERIFY(readCrashReportInfo(pendingCrashReportPath(), &info));
        QCOMPARE(info.crashFlagKey, QStringLiteral("appPSCrashFlag"));
        // rename() moves a link itself and not its target, so a link kept at the working name
        // would turn up here under the report's final name.
        QVERIFY(!QFileInfo(pendingCrashReportPath()).isSymLink());
        if (kind == QLatin1String("link"))
            QCOMPARE(readFile(usersFile), QByteArray("the user's own text\n"));
        // The crashed process started the sender, which runs on after it: the next case starts without it.
        QTRY_COMPARE(lineCount(senderRuns()), 1);
    }

    // The crash sender started where no display answers (none named, or no X server at the name) asks
    // nobody and does not crash itself: it says why on its error output and leaves the report where the
    // crash left it, for the next start, which claims it and starts the sender again.
    void senderWithoutADisplayLeavesTheReportForTheNextStart_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("DISPLAY not set") << QString();
        // An X display on a named host is reached over TCP at port 6000 plus the display number,
        // here 6987.
        QTest::newRow("no X server at DISPLAY") << "127.0.0.1:987";
    }

    void senderWithoutADisplayLeavesTheReportForTheNextStart()
    {
        QFETCH(QString, display);
        const HelperRun crashed = runHelper(QStringLiteral("segv"), QStringLiteral("PS"));
        QCOMPARE(crashed.exitCode, SIGSEGV);
        QTRY_COMPARE(lineCount(senderRuns()), 1);
        const QString pending = pendingCrashReportPath();
        const QByteArray report = readFile(pending);
        // Guards the later comparison: if the report were missing, both reads would be empty and
        // would agree.
        QVERIFY(!report.isEmpty());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The test's own environment may name a platform or a display, and the sender would then
        // not find itself without one.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("DISPLAY"));
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), display);
        QProcess sender;
        sender.setProcessEnvironment(environment);
        // This is the real crash sender from the build folder, not the counting script, so its run
        // adds no line to sender-runs.
        sender.start(qEnvironmentVariable("ZYX_TEST_BINARY_DIR") + QStringLiteral("/bin/CrashSender"), QStringList());
        QVERIFY(sender.waitForFinished(60000));
        const QByteArray errors = sender.readAllStandardError();
        QVERIFY2(sender.exitStatus() == QProcess::NormalExit, errors.constData());
        // main returns 1 before it creates the QApplication and before it claims anything, which
        // the next checks confirm: the report is unchanged, none is waiting and no crash is
        // counted.
        QCOMPARE(sender.exitCode(), 1);
        QVERIFY2(errors.startsWith("CrashSender cannot ask about the crash report without a display: "),
                 errors.constData());
        QCOMPARE(readFile(pending), report);
        QVERIFY(waitingCrashReports().isEmpty());
        QVERIFY(!storedValue(QStringLiteral("crashCounter_PS")).isValid());

        const HelperRun next = runHelper(QStringLiteral("clean"), QStringLiteral("PS"));
        QCOMPARE(next.output, QByteArray("previous: crashed\n"));
        QCOMPARE(waitingCrashReports().size(), 1);
        QCOMPARE(readFile(waitingCrashReports().first()), report);
        // The crash started the script once and the next start once more.
        QTRY_COMPARE(lineCount(senderRuns()), 2);
    }

    // The helper switches the reporter off after the handlers are installed, so the crash still
    // writes a report, but one marked as not to be sent. The next start then leaves it unclaimed
    // and counts no crash.
    void scriptedRunKeepsItsReportAndStartsNoSender()
    {
        const HelperRun crashed = runHelper(QStringLiteral("scripted-segv"), QStringLiteral("AP"));
        QCOMPARE(crashed.exitCode, SIGSEGV);
        CrashReportInfo info;
        QVERIFY(readCrashReportInfo(pendingCrashReportPath(), &info));
        QVERIFY(!info.sendEnabled);

        const HelperRun next = runHelper(QStringLiteral("clean"), QStringLiteral("AP"));
        // Without a claim nothing changes the flag to "crashed", so the next run finds what the
        // crashed one wrote at its start.
        QCOMPARE(next.output, QByteArray("previous: started\n"));
        QVERIFY(QFile::exists(pendingCrashReportPath()));
        QVERIFY(waitingCrashReports().isEmpty());
        QVERIFY(!storedValue(QStringLiteral("crashCounter_AP")).isValid());
        // Checked after both runs, so it covers the crash handler as well as the next start.
        QVERIFY(!QFile::exists(senderRuns()));
    }

    void withoutConsentNoReporterIsInstalledAndFlagsStillTell()
    {
        // Stored in the settings the helper reads. Its start then takes the disabling path, no
        // handler is installed, and the signal ends the process by its default action.
        setCrashReportSent(false);
        const HelperRun crashed = runHelper(QStringLiteral("segv"), QStringLiteral("Standalone"));
        QCOMPARE(crashed.exitCode, SIGSEGV);
        QVERIFY(!QFile::exists(pendingCrashReportPath()));

        const HelperRun next = runHelper(QStringLiteral("clean"), QStringLiteral("Standalone"));
        // With no report to claim, a flag still at "started" is the only trace that the previous
        // run did not end cleanly.
        QCOMPARE(next.output, QByteArray("previous: started\n"));
        QVERIFY(waitingCrashReports().isEmpty());
        QVERIFY(!storedValue(QStringLiteral("crashCounter_Standalone")).isValid());
        QVERIFY(!QFile::exists(senderRuns()));
    }

    // Here the process records its own end: the flag, the counter and the sender's start are all
    // there after one run, with no next start to claim a report. The helper ends by SIGKILL, which
    // no handler can catch.
    void fatalErrorOutsideAHandlerRecordsBeforeItEnds()
    {
        const HelperRun ended = runHelper(QStringLiteral("terminate"), QStringLiteral("LR"));
        QCOMPARE(ended.exitStatus, QProcess::CrashExit);
        QCOMPARE(ended.exitCode, SIGKILL);
        QCOMPARE(storedValue(QStringLiteral("appLRCrashFlag")).toString(), QStringLiteral("crashed"));
        QCOMPARE(storedValue(QStringLiteral("crashCounter_LR")).toInt(), 1);
        QTRY_COMPARE(lineCount(senderRuns()), 1);
        // The call names no mode and counts for the last launch mode, which the helper stored as
        // LR, so the counter goes from 1 to 2.
        incrementCrashCounter();
        QCOMPARE(crashCounterForPlugin(QStringLiteral("LR")), 2);
        crashCounterReset(QStringLiteral("LR"));
        QCOMPARE(crashCounterForPlugin(QStringLiteral("LR")), 0);
        // The reset removes the key instead of storing 0; a missing counter reads as 0.
        QVERIFY(!CSettings().contains(QStringLiteral("crashCounter_LR")));
    }

    void standaloneStartAnswersForItsSecondFlag()
    {
        // The main flag says "finished", so a previous state of "crashed" can come only from the
        // second flag.
        setSettingsValue(QStringLiteral("appStandaloneCrashFlag"), QStringLiteral("finished"));
        setSettingsValue(QStringLiteral("appStandaloneCrashFlagPrintManager"), QStringLiteral("crashed"));
        {
            // Where crash reports are allowed, the holder's constructor also installs the fatal
            // signal handlers in the test process itself, and they stay for the rest of the run.
            // The block ends this first holder before the standalone one is created.
            CZoh25ApplicationCrashWatcher holder;
            holder.createApplicationCrashWatcher(QStringLiteral("appPSCrashFlag"));
            QCOMPARE(holder.previousState(), QString());
        }
        // A start in another mode must leave the second flag alone, or the standalone mode would
        // never learn of that crash.
        QCOMPARE(getSettingsValue(QStringLiteral("appStandaloneCrashFlagPrintManager")).toString(),
                 QStringLiteral("crashed"));
        CZoh25ApplicationCrashWatcher holder;
        holder.createApplicationCrashWatcher(QStringLiteral("appStandaloneCrashFlag"));
        QCOMPARE(holder.previousState(), QStringLiteral("crashed"));
        QCOMPARE(getSettingsValue(QStringLiteral("appStandaloneCrashFlagPrintManager")).toString(),
                 QStringLiteral("finished"));
    }

    void senderSendsOnlyAfterTheUserAgrees()
    {
        CLocalReportServer server;
        setSettingsValue(QStringLiteral("crashReportUrl"), server.url());
        QDir().mkpath(crashReportsFolder());
        const QString reportPath = crashReportsFolder() + QStringLiteral("/Zyx Orthix 2 test.crash");
        const QByteArray report = "Zyx Orthix 2 crash report\nSignal: 11 SIGSEGV\nBacktrace:\nframe one\n";
        QFile file(reportPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(report);
        file.close();

        CCrashSenderDialog dialog(reportPath);
        dialog.show();
        // The clicks below need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* send = dialog.findChild<QPushButton*>(QStringLiteral("sendButton"));
        auto* dontSend = dialog.findChild<QPushButton*>(QStringLiteral("dontSendButton"));
        auto* details = dialog.findChild<QPushButton*>(QStringLiteral("detailsButton"));
        auto* comment = dialog.findChild<QPlainTextEdit*>(QStringLiteral("commentEdit"));
        auto* reportView = dialog.findChild<QPlainTextEdit*>(QStringLiteral("reportView"));
        auto* status = dialog.findChild<QLabel*>(QStringLiteral("statusLabel"));
        // findChild gives null when no child has the name and type, so the widgets are checked
        // together before the first use.
        QVERIFY(send && dontSend && details && comment && reportView && status);

        // Shown, but nothing leaves the machine before the click.
        QTest::qWait(200);
        QVERIFY(server.requests.isEmpty());
        QVERIFY(!reportView->isVisible());
        QTest::mouseClick(details, Qt::LeftButton);
        QVERIFY(reportView->isVisible());
        QCOMPARE(reportView->toPlainText().toUtf8(), report);
        comment->setFocus();
        QTest::keyClicks(comment, QStringLiteral("Straightening a facade"));

        // A failing server keeps the report and lets the user try again.
        server.status = 500;
        QTest::mouseClick(send, Qt::LeftButton);
        // The button being enabled again is taken as the end of the failed attempt, whose results
        // the next lines check.
        QTRY_VERIFY(send->isEnabled());
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(status->text().contains(QStringLiteral("could not be sent")));
        QVERIFY(QFile::exists(reportPath));

        server.status = 200;
        QTest::mouseClick(send, Qt::LeftButton);
        // After a success the button is hidden instead of enabled, which tells this end from the
        // failed one.
        QTRY_VERIFY(!send->isVisible());
        // One request was answered with 500 and one with 200.
        QCOMPARE(server.requests.size(), 2);
        const QByteArray request = server.requests.last();
        QVERIFY(request.startsWith("POST /submit HTTP/1.1\r\n"));
        // The report already ends with a line break, so the added one leaves an empty line between
        // its last frame and the comment's heading.
        QVERIFY(request.endsWith(report + "\nUser comment:\nStraightening a facade\n"));
        QVERIFY(!QFile::exists(reportPath));
        // Once the report is sent, the same button only closes the dialog, and the result is
        // Accepted; without a sending it gives Rejected, as the next test shows.
        QTest::mouseClick(dontSend, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Declining is final: the report's file goes at once and is not offered again.
    void declinedReportIsDeletedAndNotSent()
    {
        CLocalReportServer server;
        setSettingsValue(QStringLiteral("crashReportUrl"), server.url());
        QDir().mkpath(crashReportsFolder());
        const QString reportPath = crashReportsFolder() + QStringLiteral("/Zyx Orthix 2 declined.crash");
        QFile file(reportPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Zyx Orthix 2 crash report\nBacktrace:\n");
        file.close();

        CCrashSenderDialog dialog(reportPath);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("dontSendButton")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(reportPath));
        // Keeps the event loop running for a moment, so that a request sent by mistake would reach
        // the server and be seen.
        QTest::qWait(100);
        QVERIFY(server.requests.isEmpty());
    }
};

// Supplies a main with the application object and event loop that the dialogs and the local server
// need. The Q_OBJECT class is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestCrashReporter)
#include "tst_crashReporter.moc"
