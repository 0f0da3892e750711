// A script run's ends as its host sees them: every way a run can end (its verdict, a signal at any moment,
// its display gone, its own limits) gives one answer, the same in the exit status, the exit-code file, the
// result XML file of a photo-library start and the report's last line, and nothing of the script follows
// it. What the run writes is its own: never the script, never a special file, never another run's report.

#include "ownXServer.h"
#include "programRun.h"
#include "scriptParts.h"

#include <utilsDll/crashReportFiles.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A program that leaves no core file behind, whichever signal ends it.
class CNoCoreProcess : public QProcess
{
protected:
    void setupChildProcess() override
    {
        const struct rlimit none = {0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
    }
};

const int kKilled = -2000;

int endedStatus(const QProcess& program)
{
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : kKilled;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray lastLine(const QByteArray& text)
{
    const QByteArray trimmed = text.trimmed();
    return trimmed.mid(trimmed.lastIndexOf('\n') + 1);
}

QByteArray resultXml(int code)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><exitCode>" + QByteArray::number(code)
           + "</exitCode></root>";
}

int signalNumber(const QByteArray& name)
{
    static const QHash<QByteArray, int> numbers{
        {"SIGTERM", SIGTERM}, {"SIGQUIT", SIGQUIT}, {"SIGUSR1", SIGUSR1},     {"SIGUSR2", SIGUSR2},
        {"SIGALRM", SIGALRM}, {"SIGPIPE", SIGPIPE}, {"SIGXCPU", SIGXCPU},     {"SIGVTALRM", SIGVTALRM},
        {"SIGPROF", SIGPROF}, {"SIGTRAP", SIGTRAP}, {"SIGRTMIN+3", SIGRTMIN + 3},
    };
    return numbers.value(name);
}

// The lines run as the test's start.
QByteArray started(const QByteArray& lines)
{
    return "scripting.startTest.connect(function() {\n" + lines + "});\n";
}

// A command that keeps the program from writing a folder whose mode forbids it, also as root; empty when
// the command is missing here.
QStringList withoutOverride()
{
    const QString command = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (command.isEmpty())
        return QStringList();
    return QStringList{command, QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                       QStringLiteral("--inh-caps=-dac_override,-dac_read_search")};
}

} // namespace

class TestScriptRunEnds : public QObject
{
    Q_OBJECT

private slots:
    // Each row a start of the program with a script, in a photo-library start where it says so, ended as
    // the row says once the report shows the line `after`: by a signal, by the loss of its display (its own
    // X server killed), or by the run itself. The status, the exit-code file, the result XML file and the
    // report's last line say the one verdict: PASS with the run's own status 3, anything else FAIL with -1
    // and nothing of the script after it. `hold` holds the end's write of the exit-code file, as a slow disk
    // does, while the script goes on writing lines; after PASS, the signal comes while the run's own end is
    // held in that write, which then goes on. A script padded to `scriptBytes` (a sparse file) is refused at
    // the start, with the reason on the error output.
    void aRunEndsOnceWithOneAnswer_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("photoLibrary");
        QTest::addColumn<bool>("hold");
        QTest::addColumn<qint64>("scriptBytes");
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray waiting = started("scripting.log(\"waiting\");\nscripting.wait(600000);\n");
        const QByteArray looping = started("scripting.setModalDialogLimit(600000);\nscripting.log(\"looping\");\nfor (;;) {}\n");
        // Every signal whose own action ends the process, at the two moments a run spends its time in.
        const char* const endSignals[] = {"SIGQUIT", "SIGUSR1", "SIGUSR2", "SIGALRM",   "SIGPIPE",
                                       "SIGXCPU", "SIGVTALRM", "SIGPROF", "SIGTRAP", "SIGRTMIN+3"};
        bool photoLibrary = false;
        bool inAWait = true;
        for (const char* signal : endSignals) {
            const QByteArray name(signal);
            QTest::newRow(name + (inAWait ? " in a wait" : " in a loop of its own") + (photoLibrary ? ", photo library" : ""))
                << (inAWait ? waiting : looping) << name << QByteArray(inAWait ? "waiting" : "looping") << photoLibrary
                << false << qint64(0) << kKilled
                << "fail reason: the program was ended by " + name + " while the script ran";
            photoLibrary = !photoLibrary;
            inAWait = photoLibrary ? inAWait : !inAWait;
        }
        // Before the script's first line: the start holds in its read of the photograph.
        for (const char* signal : {"SIGTERM", "SIGUSR1"}) {
            QTest::newRow(QByteArray(signal) + " during the start, photo library")
                << waiting << QByteArray(signal) << QByteArray("start") << true << false << qint64(0) << kKilled
                << "fail reason: the program was ended by " + QByteArray(signal) + " before the script ran";
        }
        QTest::newRow("SIGTERM while the script writes lines and the answer takes its time, photo library")
            << started("scripting.log(\"writing\");\nfor (var i = 0;; ++i)\n    scripting.log(\"line \" + i);\n")
            << QByteArray("SIGTERM") << QByteArray("writing") << true << true << qint64(0) << kKilled
            << QByteArray("fail reason: the program was ended by SIGTERM while the script ran");
        // The verdict given, the run is one answer: a signal while it ends changes none of it.
        QTest::newRow("SIGTERM after PASS while the end writes its answer, photo library")
            << started("scripting.log(\"passing\");\n") << QByteArray("SIGTERM") << QByteArray("PASS") << true << true
            << qint64(0) << 3 << QByteArray("passing");
        for (const bool library : {false, true}) {
            const QByteArray mode = library ? ", photo library" : "";
            QTest::newRow("the display gone in a wait" + mode) << waiting << QByteArray("display") << QByteArray("waiting")
                                                              << library << false << qint64(0) << 255
                                                              << QByteArray("(its display has gone) while the script ran");
        }
        // The exception's text is the script's own code, made after the code that threw has returned.
        const QByteArray loopingText = "{toString: function() { for (;;) {} }}";
        QTest::newRow("an exception whose text loops, at the top level")
            << "scripting.setModalDialogLimit(2000);\nthrow " + loopingText + ";\n" << QByteArray() << QByteArray() << false
            << false << qint64(0) << kKilled
            << QByteArray("fail reason: the script ran for 2000 ms without coming back to the program, and was ended");
        QTest::newRow("an exception whose text loops, in a handler, photo library")
            << started("scripting.setModalDialogLimit(2000);\nthrow " + loopingText + ";\n") << QByteArray() << QByteArray()
            << true << false << qint64(0) << kKilled
            << QByteArray("fail reason: the script ran for 2000 ms without coming back to the program, and was ended");
        QTest::newRow("a library's Error.prototype.toString that loops") << started(R"(
scripting.setModalDialogLimit(2000);
Error.prototype.toString = function() { for (;;) {} };
null.member;
)") << QByteArray() << QByteArray() << false << false << qint64(0) << kKilled
            << QByteArray("fail reason: the script ran for 2000 ms without coming back to the program, and was ended");
        // One clock for the whole run, whatever each call's limit says.
        const QByteArray runOver = "fail reason: the script's run lasted its limit of 3000 ms, and was ended";
        QTest::newRow("reads in a loop past the run's limit") << started(R"(
scripting.setRunLimit(3000);
for (;;)
    processEngine.isPictureLoaded();
)") << QByteArray() << QByteArray() << false << false << qint64(0) << kKilled << runOver;
        QTest::newRow("lines in a loop past the run's limit, photo library") << started(R"(
scripting.setRunLimit(3000);
for (var i = 0;; ++i)
    scripting.log("line " + i);
)") << QByteArray() << QByteArray() << true << false << qint64(0) << kKilled << runOver;
        QTest::newRow("a loop of its own under the longest call limit") << started(R"(
scripting.setRunLimit(3000);
scripting.setModalDialogLimit(2147483647);
for (;;) {}
)") << QByteArray() << QByteArray() << false << false << qint64(0) << kKilled << runOver;
        QTest::newRow("a call held inside the program under the longest call limit") << started(R"(
scripting.setRunLimit(3000);
scripting.setModalDialogLimit(2147483647);
scripting.copyFile("$DIR/run.js", "$DIR/hold");
scripting.setSettingValue("held", 1);
)") << QByteArray() << QByteArray() << false << false << qint64(0) << kKilled << runOver;
        // Arguments read whole before the call acts, or the call does not act.
        QTest::newRow("a map whose getter throws as a setting") << started(R"(
var map = {a: 1};
Object.defineProperty(map, "b", {get: function() { throw new Error("no b"); }, enumerable: true});
try { scripting.setSettingValue("thrown", map); } catch (error) { scripting.log("refused: " + error); }
scripting.log("stored: " + JSON.stringify(scripting.getSettingValue("thrown")));
)") << QByteArray() << QByteArray() << false << false << qint64(0) << 3 << QByteArray("stored: undefined");
        QTest::newRow("a list whose element getter throws as a setting, photo library") << started(R"(
var list = [1, 2, 3];
Object.defineProperty(list, 1, {get: function() { throw "no element"; }});
try { scripting.setSettingValue("thrown", list); } catch (error) { scripting.log("refused: " + error); }
scripting.log("stored: " + JSON.stringify(scripting.getSettingValue("thrown")));
)") << QByteArray() << QByteArray() << true << false << qint64(0) << 3 << QByteArray("stored: undefined");
        QTest::newRow("a wait of 1e12 ms") << started(R"(
try { scripting.wait(1e12); scripting.log("waited"); } catch (error) { scripting.log("refused: " + error); }
)") << QByteArray() << QByteArray() << false << false << qint64(0) << 3
            << QByteArray("refused: TypeError: scripting.wait(): argument 1 is 1e+12, a number out of the range of int");
        QTest::newRow("a modal-dialog limit of -1") << started(R"(
try { scripting.setModalDialogLimit(-1); scripting.log("taken"); } catch (error) { scripting.log("refused: " + error); }
)") << QByteArray() << QByteArray() << false << false << qint64(0) << 3
            << QByteArray("refused: Error: setModalDialogLimit() refused: the limit is a number of milliseconds from 1 "
                          "on, not -1");
        QTest::newRow("a script of more than 2 GiB") << QByteArray("scripting.log(\"ran\");\n") << QByteArray()
                                                     << QByteArray() << false << false << (qint64(2) << 30) + 1 << 255
                                                     << QByteArray("more than the 2146435072 a script may have");
    }

    void aRunEndsOnceWithOneAnswer()
    {
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, end);
        QFETCH(QByteArray, after);
        QFETCH(bool, photoLibrary);
        QFETCH(bool, hold);
        QFETCH(qint64, scriptBytes);
        QFETCH(int, expectedStatus);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString scriptPath = dir.filePath(QStringLiteral("run.js"));
        const QString reportPath = dir.filePath(QStringLiteral("runReport.txt"));
        const QString exitCodeFile = dir.filePath(QStringLiteral("code"));
        const QString xmlFile = dir.filePath(QStringLiteral("result.xml"));
        const QString picture = dir.filePath(QStringLiteral("picture.jpg"));
        QImage grey(QSize(64, 48), QImage::Format_RGB888);
        grey.fill(Qt::gray);
        QVERIFY(grey.save(picture, "JPG"));
        script.replace("$DIR", QFile::encodeName(dir.path()));
        writeFile(scriptPath, script);
        if (scriptBytes > 0)
            QCOMPARE(::truncate(QFile::encodeName(scriptPath).constData(), off_t(scriptBytes)), 0);
        QStringList arguments{"--exit-code-file", exitCodeFile, "--script", scriptPath};
        if (photoLibrary)
            arguments << "--plugin-name" << "lightroom" << "--process-image" << picture << "--app-result-xml-file-path" << xmlFile;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A call into the settings is held while the script's file "hold" exists.
        environment.insert(QStringLiteral("ZOX2_TEST_HOLD_SETTINGS_LOCK"), dir.filePath(QStringLiteral("hold")));
        // The start's read of the photograph is held while "read" exists.
        const QString heldRead = dir.filePath(QStringLiteral("read"));
        if (after == "start") {
            writeFile(heldRead, QByteArray());
            environment.insert(QStringLiteral("ZOX2_TEST_HOLD_READ"), heldRead);
        }
        const QString heldWrite = exitCodeFile + QStringLiteral(".hold");
        environment.insert(QStringLiteral("ZOX2_TEST_HOLD_WHOLE_FILE"), heldWrite);
        QProcess server;
        if (end == "display") {
            const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
            if (xvfb.isEmpty())
                QSKIP("Xvfb is not installed");
            const QString display = startOwnXServer(server, xvfb, scriptRunLimitMs());
            QVERIFY2(!display.isEmpty(), "Xvfb named no display");
            environment.insert(QStringLiteral("DISPLAY"), display);
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        }
        CNoCoreProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(binaryDir() + QStringLiteral("/bin/ZyxOrthix2"), arguments);
        QVERIFY(program.waitForStarted());
        const QDeadlineTimer deadline(scriptRunLimitMs());
        // From the end's cause on: how long the program had to answer it.
        QElapsedTimer sinceEnd;
        if (!end.isEmpty()) {
            const auto come = [&] {
                return after == "start" ? QFile::exists(heldRead + QStringLiteral(".held"))
                                        : readFile(reportPath).contains("\n" + after + "\n");
            };
            QVERIFY2(QTest::qWaitFor([&] { return come() || program.state() == QProcess::NotRunning; },
                                     int(deadline.remainingTime())),
                     readFile(reportPath).right(2000).constData());
            QVERIFY2(program.state() == QProcess::Running, readFile(reportPath).right(2000).constData());
            if (hold)
                writeFile(heldWrite, QByteArray());
            const bool afterVerdict = after == "PASS";
            if (afterVerdict) {
                const QString held = heldWrite + QStringLiteral(".held");
                QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(held) || program.state() == QProcess::NotRunning; },
                                         int(deadline.remainingTime()))
                             && QFile::exists(held),
                         "the end's write of the exit-code file was never held");
            }
            if (end == "display") {
                server.kill();
                server.waitForFinished();
            } else {
                ::kill(pid_t(program.processId()), signalNumber(end));
            }
            sinceEnd.start();
            if (afterVerdict)
                QFile::remove(heldWrite);
        }
        const bool ended = program.waitForFinished(int(qMax<qint64>(1, deadline.remainingTime())));
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        server.kill();
        server.waitForFinished();
        QFile::remove(heldRead);
        const QByteArray report = readFile(reportPath);
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(ended, qPrintable(QStringLiteral("not ended %1 ms after its end came; report:\n%2")
                                       .arg(sinceEnd.isValid() ? sinceEnd.elapsed() : -1)
                                       .arg(QString::fromUtf8(report.right(2000)))));
        const int status = endedStatus(program);
        QVERIFY2(status == expectedStatus, qPrintable(QStringLiteral("status %1, report:\n%2\n%3")
                                                         .arg(status)
                                                         .arg(QString::fromUtf8(report.right(2000)),
                                                              QString::fromLocal8Bit(errors.right(2000)))));
        const int code = expectedStatus == 3 ? 3 : -1;
        QCOMPARE(readFile(exitCodeFile), QByteArray::number(code));
        if (photoLibrary)
            QCOMPARE(readFile(xmlFile), resultXml(code));
        if (expectedStatus == 255 && !QFile::exists(reportPath)) {
            // Refused at the start, before any report.
            QVERIFY2(errors.contains(expected), errors.right(2000).constData());
        } else {
            QVERIFY2(report.contains(expected), report.right(2000).constData());
            // One verdict, the last line: nothing of the script after it.
            QCOMPARE(lastLine(report), QByteArray(code == 3 ? "PASS" : "FAIL"));
            QCOMPARE(report.count("\nPASS\n") + report.count("\nFAIL\n"), 1);
        }
        QVERIFY2(!QFile::exists(ZYX_zox2::pendingCrashReportPath()), readFile(ZYX_zox2::pendingCrashReportPath()).left(3000).constData());
    }

    // What a run writes is its own. An exit-code file or result XML file that is the script, a named pipe
    // in a folder the run may not write (the place where the file would be written in place) or a device
    // ends the start at once, the reason on the error output, leaving what stands at the name as it was; a
    // report's name that holds a named pipe leaves the pipe alone, and the report's lines, its verdict
    // among them, go to the error output. No start waits for a reader.
    void whatARunWritesIsItsOwn_data()
    {
        QTest::addColumn<QString>("output"); // "exit-code", "xml" or "report"
        QTest::addColumn<QString>("kind");   // "script", "fifo", "device", or the run's "report" or "xml"
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("the exit-code file is the script") << "exit-code" << "script" << 255
                                                         << QByteArray("its exit-code file $SCRIPT is the script itself");
        QTest::newRow("the result XML file is the script") << "xml" << "script" << 255
                                                          << QByteArray("its result XML file $SCRIPT is the script itself");
        QTest::newRow("a named pipe at the exit-code file") << "exit-code" << "fifo" << 255
                                                           << QByteArray("is not a regular file");
        QTest::newRow("a named pipe at the result XML file") << "xml" << "fifo" << 255
                                                            << QByteArray("is not a regular file");
        QTest::newRow("a device at the exit-code file") << "exit-code" << "device" << 255
                                                       << QByteArray("is not a regular file");
        QTest::newRow("the exit-code file is the script's report") << "exit-code" << "report" << 255
                                                                  << QByteArray("runReport.txt is the script's report");
        QTest::newRow("the exit-code file is the result XML file") << "exit-code" << "xml" << 255
                                                                  << QByteArray("are one file");
        QTest::newRow("a named pipe at the report") << "report" << "fifo" << 3
                                                   << QByteArray("runReport.txt is not a regular file");
    }

    void whatARunWritesIsItsOwn()
    {
        QFETCH(QString, output);
        QFETCH(QString, kind);
        QFETCH(int, expectedStatus);
        QFETCH(QByteArray, expected);
        const QStringList wrapper = withoutOverride();
        if (wrapper.isEmpty())
            QSKIP("setpriv is not installed");
        QTemporaryDir dir;
        // The run's folder may not be written: a file there is written in place, or not at all.
        const QString folder = dir.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(folder));
        const QString scriptPath = folder + QStringLiteral("/run.js");
        const QByteArray script = started("scripting.log(\"ran\");\n");
        writeFile(scriptPath, script);
        const QString picture = dir.filePath(QStringLiteral("picture.jpg"));
        QImage grey(QSize(64, 48), QImage::Format_RGB888);
        grey.fill(Qt::gray);
        QVERIFY(grey.save(picture, "JPG"));
        QString exitCodeFile = dir.filePath(QStringLiteral("code"));
        QString xmlFile = dir.filePath(QStringLiteral("result.xml"));
        const QString reportPath = folder + QStringLiteral("/runReport.txt");
        QString special;
        if (kind == QLatin1String("fifo")) {
            special = output == QLatin1String("report") ? reportPath : folder + QStringLiteral("/") + output;
            QCOMPARE(::mkfifo(QFile::encodeName(special).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            // A null device of the test's own: a run that replaced it or wrote into it harms nothing else.
            special = folder + QStringLiteral("/") + output;
            if (::mknod(QFile::encodeName(special).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("no device can be made here");
        } else if (kind == QLatin1String("report")) {
            special = reportPath;
        } else if (kind == QLatin1String("xml")) {
            special = xmlFile;
        } else {
            special = scriptPath;
        }
        if (output == QLatin1String("exit-code"))
            exitCodeFile = special;
        else if (output == QLatin1String("xml"))
            xmlFile = special;
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        struct stat before = {};
        const bool was = ::stat(QFile::encodeName(special).constData(), &before) == 0;
        CNoCoreProcess program;
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(wrapper.first(), wrapper.mid(1) + QStringList{binaryDir() + QStringLiteral("/bin/ZyxOrthix2"),
                                                                    "--exit-code-file", exitCodeFile, "--script", scriptPath,
                                                                    "--plugin-name", "lightroom", "--process-image", picture,
                                                                    "--app-result-xml-file-path", xmlFile});
        QVERIFY(program.waitForStarted());
        const bool ended = program.waitForFinished(scriptRunLimitMs());
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(ended, "the start waited");
        QVERIFY2(endedStatus(program) == expectedStatus,
                 qPrintable(QStringLiteral("status %1:\n%2").arg(endedStatus(program)).arg(QString::fromLocal8Bit(errors.right(3000)))));
        expected.replace("$SCRIPT", QFile::encodeName(scriptPath));
        QVERIFY2(errors.contains(expected), errors.right(3000).constData());
        // The script and the special file stay what they were.
        QCOMPARE(readFile(scriptPath), script);
        if (was) {
            struct stat after = {};
            QCOMPARE(::stat(QFile::encodeName(special).constData(), &after), 0);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        }
        // The files at names of their own say the run's answer.
        const int code = expectedStatus == 3 ? 3 : -1;
        if (exitCodeFile != special)
            QCOMPARE(readFile(exitCodeFile), QByteArray::number(code));
        if (xmlFile != special)
            QCOMPARE(readFile(xmlFile), resultXml(code));
        // A report the run could not have: its verdict is the error output's last line.
        if (output == QLatin1String("report"))
            QCOMPARE(lastLine(errors), QByteArray("PASS"));
    }

    // Two runs of one script, the second started while the first still runs: the first keeps its report to
    // its verdict, and the second writes its lines to the error output, its verdict last.
    void twoRunsOfOneScriptKeepTheirAnswers()
    {
        QTemporaryDir dir;
        const QString scriptPath = dir.filePath(QStringLiteral("run.js"));
        const QString reportPath = dir.filePath(QStringLiteral("runReport.txt"));
        const QString go = dir.filePath(QStringLiteral("go"));
        writeFile(scriptPath, kWaitFor + scriptVariable("go", go) + started(R"(
scripting.log("waiting for the go");
waitFor(function() { return scripting.isFileExist(go); }, 120000, "the go");
scripting.log("gone on");
)"));
        CNoCoreProcess first;
        CNoCoreProcess second;
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        second.setProcessChannelMode(QProcess::SeparateChannels);
        first.start(binaryDir() + QStringLiteral("/bin/ZyxOrthix2"),
                    {"--exit-code-file", dir.filePath(QStringLiteral("first")), "--script", scriptPath});
        QVERIFY(QTest::qWaitFor([&] { return readFile(reportPath).contains("waiting for the go"); }, scriptRunLimitMs()));
        second.start(binaryDir() + QStringLiteral("/bin/ZyxOrthix2"),
                     {"--exit-code-file", dir.filePath(QStringLiteral("second")), "--script", scriptPath});
        QByteArray errors;
        QVERIFY(QTest::qWaitFor([&] {
            errors += second.readAllStandardError();
            return errors.contains("waiting for the go") || second.state() == QProcess::NotRunning;
        }, scriptRunLimitMs()));
        writeFile(go, QByteArray());
        QVERIFY(first.waitForFinished(scriptRunLimitMs()));
        QVERIFY(second.waitForFinished(scriptRunLimitMs()));
        errors += second.readAllStandardError();
        const QByteArray report = readFile(reportPath);
        QCOMPARE(endedStatus(first), 3);
        QCOMPARE(endedStatus(second), 3);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("first"))), QByteArray("3"));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("second"))), QByteArray("3"));
        QVERIFY2(report.startsWith("Build number: ") && report.count("waiting for the go") == 1, report.constData());
        QCOMPARE(lastLine(report), QByteArray("PASS"));
        QVERIFY2(errors.contains("is written by another run of the script"), errors.right(3000).constData());
        QCOMPARE(lastLine(errors), QByteArray("PASS"));
    }
};

QTEST_GUILESS_MAIN(TestScriptRunEnds)
#include "tst_scriptRunEnds.moc"
