// Every file the program writes goes through its one writer. Each place the source scan found writing
// through it (foundWriters.h, written by cmake/check-file-writers.sh at build time) is driven here under
// each of the writer's faults (a full disk, a file-size limit, a failed rename): through the real program
// where a script reaches it; where none does, through the module's own entry point, here or in the
// module's own test program (its writerFailsWhole case, run from here), which drives it with real input
// where a user reaches it. The file stays as it was (an answer file for the host goes), no copy is left
// beside it, and the failure is told. Then the same through real limits (prlimit) and folders that
// cannot be written, as a user meets them.

#include "programRun.h"
#include "scriptParts.h"

#include "utilsDll/dataLocations.h"
#include "utilsDll/fileManagement.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"

#include "foundWriters.h"
#include "loggedLines.h"
#include "testArchive.h"
#include "writeFault.h"

#include <functional>

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using ZYX_zox2::CSettings;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), qPrintable(path));
}

QByteArray logText()
{
    return readFile(ZYX_zox2::logFolderPath() + QStringLiteral("/ZyxLogger.log"));
}

// What a fault leaves at the file: the old bytes, or no file (an answer the host would read as this
// run's, or a copy onto a free name).
enum class Left { OldFile, NoFile };

// How the program is made to write through one place of the writer.
struct Drive
{
    QByteArray script;      // the script's lines, after its helpers
    QString target;         // the file the fault is put on
    QString pattern;        // the fault switch's pattern for it
    QByteArray old;         // planted at the target first, unless empty
    Left left = Left::OldFile;
    QStringList arguments;  // after the script's
    QByteArray toldInReport;
    QByteArray toldInLog;
    // Where no script reaches the place: its entry point called here, under the fault, answering what it
    // told (the return value, the log lines it wrote)...
    std::function<QByteArray()> call;
    // ...or the module's own test program, whose writerFailsWhole case for the call and fault drives it.
    QString testProgram;
};

// The calibration modules' folder, as the program names it.
QString modulesFolder()
{
    return ZYX_zox2::dataHomeLocation() + QStringLiteral("/Zyx Orthix 2/Modules/");
}

// A Save As of the opened picture, every dialog of it accepted, waited for until the engine has ended it.
const QByteArray kSaveAs = kAcceptSaveAs + R"(
var saveEnded = false;
var saveSucceeded = false;
processEngine.fileSaveCompleated.connect(function(succeeded) {
    saveEnded = true;
    saveSucceeded = succeeded;
});
function saveAs(path) {
    saveEnded = false;
    nativeDialogs.setSaveFileName(path);
    scripting.triggerAction(mainWindow, "actionSave_As");
    waitFor(function() { return saveEnded; }, 60000, "the end of the save to " + path);
    settle();
    scripting.log("saved: " + saveSucceeded);
}
)";

const QByteArray kHelpers = kWaitFor + kSettle + kOpenPicture + kSaveAs;

// The sample photograph (with its camera data: a picture without it asks before it is saved).
QString copySample(const QString& path)
{
    QFile::remove(path);
    return QFile::copy(binaryDir() + QStringLiteral("/samples/facade.jpg"), path) ? path : QString();
}

// The program's own settings at the start, so that Data.plist and its working copy exist.
QByteArray plantStore()
{
    {
        CSettings settings;
        settings.setValue(QStringLiteral("plantedBefore"), QStringLiteral("kept"));
        settings.save();
    }
    return readFile(CSettings::dataFilePath());
}

// The way that drives the place (the writer's file and call as the scan names them): none for a new place
// fails its rows.
Drive driveFor(const QString& file, const QString& call, const QTemporaryDir& dir)
{
    Drive drive;
    const QString picture = dir.filePath(QStringLiteral("picture.jpg"));
    if (file.endsWith(QLatin1String("processExit.cpp"))) {
        drive.target = dir.filePath(QStringLiteral("exit-code.txt"));
        drive.old = "0";
        drive.left = Left::NoFile;
        drive.arguments = QStringList{QStringLiteral("--exit-code-file"), drive.target};
        drive.script = "scripting.startTest.connect(function() { scripting.fail('a run that fails'); });\n";
        drive.toldInLog = "Could not write " + drive.target.toUtf8();
    } else if (file.endsWith(QLatin1String("performanceLogger.cpp"))) {
        drive.target = dir.filePath(QStringLiteral("performance.xml"));
        drive.old = "<old report/>";
        drive.script = scriptVariable("target", drive.target) + R"(
scripting.startTest.connect(function() {
    performanceLogger.addUserAction("an action", 5);
    try {
        performanceLogger.saveReport(target);
        scripting.log("report saved");
    } catch (error) {
        scripting.log("report refused: " + error);
    }
});
)";
        drive.toldInReport = "report refused: Error: saveReport() could not write " + drive.target.toUtf8();
    } else if (file.endsWith(QLatin1String("utilsDll/src/scripting.cpp"))) {
        const QString source = dir.filePath(QStringLiteral("source.txt"));
        writeFile(source, "the source's bytes");
        drive.target = dir.filePath(QStringLiteral("copy.txt"));
        drive.left = Left::NoFile;
        drive.script = scriptVariable("source", source) + scriptVariable("target", drive.target)
            + "scripting.startTest.connect(function() { scripting.log('copied: ' + scripting.copyFile(source, target)); });\n";
        drive.toldInReport = "copied: false";
    } else if (file.endsWith(QLatin1String("settingsCopy.cpp"))) {
        drive.old = plantStore();
        drive.target = CSettings::dataFilePath();
        // The store itself, or its working copy in the process's private folder, which Qt writes beside.
        drive.pattern = call == QLatin1String("saveOwnFile")
            ? QStringLiteral("*/zox2/Data.plist")
            : QFileInfo(QDir::tempPath()).canonicalFilePath() + QStringLiteral("/*/Data.plist");
        drive.script = R"(
scripting.startTest.connect(function() {
    try {
        scripting.setSettingValue("writtenByTheScript", "a value");
        scripting.log("setting stored");
    } catch (error) {
        scripting.log("setting refused: " + error);
    }
});
)";
        drive.toldInReport = "setting refused: Error: setSettingValue() refused";
    } else if (file.endsWith(QLatin1String("snapshotFile.cpp"))) {
        drive.target = ZYX_zox2::recallFilePath();
        drive.old = "an older snapshot";
        drive.script = scriptVariable("picture", picture) + R"(
scripting.startTest.connect(function() {
    openPicture(picture, "the picture");
    settle();
    scripting.triggerAction(mainWindow, "actionTake_Snapshot");
    scripting.log("recall offered: " + scripting.isItemEnabled(mainWindow, "actionRestore_Snapshot"));
});
)";
        drive.toldInReport = "recall offered: false";
        drive.toldInLog = "The snapshot could not be taken";
    } else if (file.endsWith(QLatin1String("ImageSave.cpp"))) {
        drive.target = dir.filePath(QStringLiteral("saved.jpg"));
        drive.old = "an older file";
        drive.script = scriptVariable("picture", picture) + scriptVariable("target", drive.target) + R"(
scripting.startTest.connect(function() {
    openPicture(picture, "the picture");
    settle();
    saveAs(target);
});
)";
        drive.toldInReport = "saved: false";
        drive.toldInLog = "Message box: The file could not be saved.";
    } else if (file.endsWith(QLatin1String("cafModuleFiles.cpp"))) {
        // A module file a script adds, onto a free name.
        const QString source = dir.filePath(QStringLiteral("source.caf"));
        writeFile(source, "a module's bytes");
        drive.target = modulesFolder() + QStringLiteral("C200a_000.caf");
        drive.pattern = QStringLiteral("*/Modules/C200a_000.caf");
        drive.left = Left::NoFile;
        drive.script = scriptVariable("source", source) + R"(
scripting.startTest.connect(function() {
    scripting.log("added: " + cafManager.addCafModule(source, "C200a_000.caf"));
});
)";
        drive.toldInReport = "added: false";
    } else if (file.endsWith(QLatin1String("cafModulesManager.cpp"))) {
        // The built-in modules, installed at the first start (the home is fresh).
        drive.target = modulesFolder() + QStringLiteral("C1576a_000.caf");
        drive.pattern = QStringLiteral("*/Modules/C1576a_000.caf");
        drive.left = Left::NoFile;
        drive.script = "scripting.startTest.connect(function() { scripting.log('started'); });\n";
        drive.toldInReport = "started";
        drive.toldInLog = "The built-in module C1576a_000.caf cannot be installed in " + modulesFolder().toUtf8();
    } else if (file.endsWith(QLatin1String("userIdentity.cpp"))) {
        // Read only where analytics are sent, with the user's consent, to a server: its own entry here.
        drive.target = ZYX_zox2::dataHomeLocation() + QStringLiteral("/Zyx Labs/ZyxUserID");
        drive.pattern = QStringLiteral("*/Zyx Labs/ZyxUserID");
        drive.left = Left::NoFile;
        drive.call = [] { return ZYX_zox2::getUserID().toUtf8(); };
        drive.toldInLog = "D Error during writing user ID to file " + drive.target.toUtf8();
    } else if (file.endsWith(QLatin1String("fileManagement.cpp"))) {
        // An archive unpacked over an earlier file: the library's export for the plug-ins, no caller here.
        const QString archive = dir.filePath(QStringLiteral("archive.zip"));
        if (!writeArchive(archive, {ArchiveEntry{QStringLiteral("entry.txt"), "the archive's bytes"}}))
            return drive;
        const QString folder = dir.filePath(QStringLiteral("unpacked"));
        drive.target = folder + QStringLiteral("/entry.txt");
        drive.pattern = QStringLiteral("*/unpacked/entry.txt");
        drive.old = "an earlier file";
        drive.call = [archive, folder] {
            return QByteArray("unpacked: ") + (ZYX_zox2::DecompressFiles(archive, folder) ? "true" : "false");
        };
        drive.toldInReport = "unpacked: false";
    } else if (file.endsWith(QLatin1String("crashReporter.cpp"))) {
        drive.testProgram = QStringLiteral(ZYX_TST_CRASH_REPORTER);
    } else if (file.endsWith(QLatin1String("cafBackuper.cpp"))) {
        drive.testProgram = QStringLiteral(ZYX_TST_CAF);
    } else if (file.endsWith(QLatin1String("CustomUndoCommands.cpp"))) {
        drive.testProgram = QStringLiteral(ZYX_TST_DISTORTION_AUTOMATIC);
    } else if (file.startsWith(QLatin1String("installer/installer-pane/"))) {
        drive.testProgram = QStringLiteral(ZYX_TST_INSTALLER_PANE);
    } else if (file.startsWith(QLatin1String("zorozor/aperture/"))) {
        drive.testProgram = QStringLiteral(ZYX_TST_APERTURE_PLUGIN);
    }
    if (drive.pattern.isEmpty() && !drive.target.isEmpty())
        drive.pattern = QFileInfo(QFileInfo(drive.target).absolutePath()).canonicalFilePath() + QLatin1Char('/')
            + QFileInfo(drive.target).fileName();
    return drive;
}

QStringList prlimit(const QString& limit)
{
    const QString command = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    return command.isEmpty() ? QStringList() : QStringList{command, limit, QStringLiteral("--")};
}

// The module's own test program runs its writerFailsWhole case of the tag ("CALL, FAULT"), which must pass;
// a program that works on the session bus gets one of its own.
void runModuleTest(const QString& program, const QString& tag)
{
    QProcess test;
    test.setProcessChannelMode(QProcess::MergedChannels);
    const QString testCase = QStringLiteral("writerFailsWhole:") + tag;
    if (program.endsWith(QLatin1String("tst_aperturePlugin"))) {
        const QString bus = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        if (bus.isEmpty())
            QSKIP("dbus-run-session is missing");
        test.start(bus, {QStringLiteral("--"), program, testCase});
    } else {
        test.start(program, {testCase});
    }
    // Its start and set-up take their share: a third of the function's limit.
    QVERIFY2(test.waitForFinished(functionLimitMs(900000) / 3), qPrintable(program));
    const QByteArray output = test.readAll();
    // Judged by its lines, not its status: a program of several test classes runs each with the case
    // named, and those without it say so. A failure, the test rail's included, is a line "FAIL!".
    const QByteArray passed = "PASS   : ";
    const int line = output.indexOf("::writerFailsWhole(" + tag.toUtf8() + ")\n");
    QVERIFY2(test.exitStatus() == QProcess::NormalExit && !output.contains("FAIL!") && line > 0
                 && output.lastIndexOf(passed, line) > output.lastIndexOf('\n', line - 1)
                 && output.indexOf(", 0 failed, 0 skipped", line) > line,
             output.constData());
}

} // namespace

class TestWriteFaults : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(ZYX_zox2::homeLocation()).removeRecursively();
    }

    void everyWriterFailsWhole_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("fault");
        for (const FoundWriter& writer : kFoundWriters) {
            for (const char* fault : kWriteFaults) {
                QTest::addRow("%s %s, %s", writer.file, writer.call, fault)
                    << QString::fromLatin1(writer.file) << QString::fromLatin1(writer.call) << QString::fromLatin1(fault);
            }
        }
    }

    void everyWriterFailsWhole()
    {
        QFETCH(QString, file);
        QFETCH(QString, call);
        QFETCH(QString, fault);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(!copySample(dir.filePath(QStringLiteral("picture.jpg"))).isEmpty());
        const Drive drive = driveFor(file, call, dir);
        if (!drive.testProgram.isEmpty()) {
            runModuleTest(drive.testProgram, call + QStringLiteral(", ") + fault);
            return;
        }
        QVERIFY2(!drive.target.isEmpty(), qPrintable(QStringLiteral("Nothing drives the writer in ") + file
                                                     + QStringLiteral(": give it a way in driveFor")));
        if (!drive.old.isEmpty() && readFile(drive.target) != drive.old)
            writeFile(drive.target, drive.old);
        QByteArray report;
        QVERIFY(loggedLines());
        loggedLines()->take();
        if (drive.call) {
            const WriteFault faulted(fault, drive.pattern);
            report = drive.call();
        } else {
            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("ZOX2_TEST_WRITE_FAULT"), fault + QStringLiteral(":0:") + drive.pattern);
            program.setProcessEnvironment(environment);
            report = runScript(dir, QStringLiteral("writer"), kHelpers + drive.script, program, scriptRunLimitMs(),
                               EWhileScriptRuns::Block, drive.arguments);
            QVERIFY2(!report.contains("(killed"), report.constData());
        }
        if (drive.left == Left::OldFile)
            QCOMPARE(readFile(drive.target), drive.old);
        else
            QVERIFY2(!QFileInfo::exists(drive.target), readFile(drive.target).constData());
        const QStringList leftBeside = QDir(QFileInfo(drive.target).absolutePath())
                                           .entryList({QStringLiteral("*.zyxtmp-*")}, QDir::Files | QDir::Hidden);
        QVERIFY2(leftBeside.isEmpty(), qPrintable(leftBeside.join(QLatin1Char(' '))));
        QVERIFY2(report.contains(drive.toldInReport), report.constData());
        const QByteArray log = drive.call ? loggedLines()->take().join(QLatin1Char('\n')).toUtf8() : logText();
        QVERIFY2(log.contains(drive.toldInLog), log.right(3000).constData());
    }

    // Faults as a user meets them, each through the real program: a file-size limit (prlimit), a folder
    // that cannot be written, a name as long as the file system takes.
    void aFailedWriteIsToldAndHarmsNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a performance report under a file-size limit keeps the old one") << QStringLiteral("performance");
        QTest::newRow("a stale exit-code file goes when the run's cannot be written") << QStringLiteral("exitCode");
        QTest::newRow("a report cut by a file-size limit names it") << QStringLiteral("reportLimit");
        QTest::newRow("a snapshot over the file-size limit is told not taken") << QStringLiteral("snapshotLimit");
        QTest::newRow("a picture opened under a file-size limit keeps its camera data") << QStringLiteral("openUnderLimit");
        QTest::newRow("a setting refused under a file-size limit is not read back") << QStringLiteral("settingLimit");
        QTest::newRow("a picture of a 250-byte name is saved over itself") << QStringLiteral("longName");
        QTest::newRow("a save onto a folder's name names the folder") << QStringLiteral("ontoFolder");
        QTest::newRow("a report that cannot be written is told on the error output") << QStringLiteral("reportFolder");
        QTest::newRow("a setting not written for the lock another program holds is told") << QStringLiteral("lockHeld");
        QTest::newRow("a store filled by a script keeps every accepted setting at the next start") << QStringLiteral("storeBound");
    }

    void aFailedWriteIsToldAndHarmsNothing()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess program;
        QByteArray report;
        if (kind == QLatin1String("performance")) {
            // A complete report of 40 KB, written over under a limit of 20,000 bytes.
            const QString target = dir.filePath(QStringLiteral("performance.xml"));
            const QByteArray old = "<complete>" + QByteArray(40000, 'x') + "</complete>";
            writeFile(target, old);
            const QStringList wrapper = prlimit(QStringLiteral("--fsize=20000"));
            if (wrapper.isEmpty())
                QSKIP("prlimit is missing");
            report = runScript(dir, QStringLiteral("performance"), scriptVariable("target", target) + R"(
scripting.startTest.connect(function() {
    for (var i = 0; i < 400; ++i)
        performanceLogger.addUserAction("an action of a long name that makes the report large " + i, i);
    performanceLogger.saveReport(target);
    scripting.log("report saved");
});
)", program, scriptRunLimitMs(), EWhileScriptRuns::Block, {}, wrapper);
            QCOMPARE(readFile(target), old);
            QVERIFY2(!report.contains("report saved"), report.constData());
            QVERIFY2(report.contains("saveReport() could not write " + target.toUtf8() + ": cannot write the file: File too large"),
                     report.constData());
            QVERIFY2(report.trimmed().endsWith("FAIL"), report.constData());
        } else if (kind == QLatin1String("exitCode")) {
            // An earlier run's "0" stands; this run fails and can write nothing. The limit of zero bytes is
            // put on the running program once its script runs, as prlimit puts it on a process: put on it
            // before its start, it would meet the file a sanitizer's runtime writes before the program's
            // own start, which that runtime does not survive.
            const QString exitCode = dir.filePath(QStringLiteral("exit-code.txt"));
            writeFile(exitCode, "0");
            const QString command = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
            if (command.isEmpty())
                QSKIP("prlimit is missing");
            const QString source = dir.filePath(QStringLiteral("source.txt"));
            writeFile(source, "running");
            const QString running = dir.filePath(QStringLiteral("running.txt"));
            const QString limited = dir.filePath(QStringLiteral("limited.txt"));
            QTimer watch;
            int limitStatus = -1;
            connect(&watch, &QTimer::timeout, this, [&] {
                if (limitStatus >= 0 || !QFileInfo::exists(running))
                    return;
                limitStatus = QProcess::execute(command, {QStringLiteral("--pid"), QString::number(program.processId()),
                                                          QStringLiteral("--fsize=0")});
                writeFile(limited, "");
            });
            watch.start(20);
            report = runScript(dir, QStringLiteral("failing"), kWaitFor + scriptVariable("source", source)
                                   + scriptVariable("running", running) + scriptVariable("limited", limited) + R"(
scripting.startTest.connect(function() {
    scripting.copyFile(source, running);
    waitFor(function() { return scripting.isFileExist(limited); }, 60000, "the file-size limit");
    scripting.fail('failed');
});
)", program, scriptRunLimitMs(), EWhileScriptRuns::TurnEventLoop, {QStringLiteral("--exit-code-file"), exitCode});
            QCOMPARE(limitStatus, 0);
            QVERIFY(program.exitCode() != 0);
            QVERIFY2(!QFileInfo::exists(exitCode), readFile(exitCode).constData());
        } else if (kind == QLatin1String("reportLimit")) {
            const QStringList wrapper = prlimit(QStringLiteral("--fsize=8192"));
            if (wrapper.isEmpty())
                QSKIP("prlimit is missing");
            const QString script = dir.filePath(QStringLiteral("long.js"));
            writeFile(script, "scripting.startTest.connect(function() {\n"
                              "    for (var i = 0; i < 200; ++i)\n"
                              "        scripting.log('a line of the report that takes room ' + i + new Array(60).join('.'));\n"
                              "});\n");
            program.setProcessChannelMode(QProcess::SeparateChannels);
            program.start(wrapper.first(), wrapper.mid(1) + QStringList{binaryDir() + QStringLiteral("/bin/ZyxOrthix2"),
                                                                         QStringLiteral("--script"), script});
            QVERIFY(program.waitForFinished(scriptRunLimitMs()));
            const QByteArray errors = program.readAllStandardError();
            QVERIFY2(errors.contains("longReport.txt cannot be written on (File too large)"), errors.left(3000).constData());
            QVERIFY2(!errors.contains("Unknown error"), errors.left(3000).constData());
        } else if (kind == QLatin1String("snapshotLimit")) {
            // A snapshot takes some 16 KiB; the report stays below the limit.
            const QString picture = copySample(dir.filePath(QStringLiteral("picture.jpg")));
            const QStringList wrapper = prlimit(QStringLiteral("--fsize=8192"));
            if (wrapper.isEmpty())
                QSKIP("prlimit is missing");
            report = runScript(dir, QStringLiteral("snapshot"), kHelpers + scriptVariable("picture", picture) + R"(
scripting.startTest.connect(function() {
    openPicture(picture, "the picture");
    settle();
    scripting.triggerAction(mainWindow, "actionTake_Snapshot");
    scripting.log("not taken told: " + scripting.isMessageBoxShown("The snapshot could not be taken."));
    scripting.log("recall offered: " + scripting.isItemEnabled(mainWindow, "actionRestore_Snapshot"));
});
)", program, scriptRunLimitMs(), EWhileScriptRuns::Block, {}, wrapper);
            QVERIFY2(report.contains("not taken told: true") && report.contains("recall offered: false"), report.constData());
        } else if (kind == QLatin1String("openUnderLimit")) {
            // The limit is far above the picture's metadata: its check, in a program of its own, is given
            // no write the limit counts beyond the bytes it reads.
            const QString picture = copySample(dir.filePath(QStringLiteral("picture.jpg")));
            const QStringList wrapper = prlimit(QStringLiteral("--fsize=1000000"));
            if (wrapper.isEmpty())
                QSKIP("prlimit is missing");
            report = runScript(dir, QStringLiteral("openLimited"), kHelpers + scriptVariable("picture", picture) + R"(
scripting.startTest.connect(function() {
    openPicture(picture, "the picture");
    settle();
    scripting.log("opened");
});
)", program, scriptRunLimitMs(), EWhileScriptRuns::Block, {}, wrapper);
            QVERIFY2(report.contains("opened"), report.constData());
            QVERIFY2(!logText().contains("The metadata of the file is left out"), logText().right(3000).constData());
        } else if (kind == QLatin1String("settingLimit")) {
            // A value of 20,000 bytes, far within the store's bound, past the limit of its file.
            plantStore();
            const QStringList wrapper = prlimit(QStringLiteral("--fsize=8192"));
            if (wrapper.isEmpty())
                QSKIP("prlimit is missing");
            report = runScript(dir, QStringLiteral("settingLimit"), R"(
scripting.startTest.connect(function() {
    try {
        scripting.setSettingValue("pastTheLimit", new Array(20001).join("v"));
        scripting.log("setting stored");
    } catch (error) {
        scripting.log("setting refused: " + error);
    }
    scripting.log("read back: " + scripting.hasSettingKey("pastTheLimit"));
});
)", program, scriptRunLimitMs(), EWhileScriptRuns::Block, {}, wrapper);
            QVERIFY2(report.contains("setting refused") && report.contains("read back: false"), report.constData());
            // The refusal names the limit, as the system says it.
            QVERIFY2(report.contains("Settings file " + CSettings::dataFilePath().toUtf8() + " cannot be written")
                         && report.contains("(File too large)") && !report.contains("Unknown error"),
                     report.constData());
            QVERIFY(!CSettings().contains(QStringLiteral("pastTheLimit")));
        } else if (kind == QLatin1String("longName")) {
            // 83 three-byte characters and ".jpg": 253 bytes, a name the file system takes.
            const QString picture = copySample(dir.filePath(QStringLiteral("picture.jpg")));
            const QString target = dir.filePath(QString(83, QChar(0x5199)) + QStringLiteral(".jpg"));
            QCOMPARE(QFile::encodeName(QFileInfo(target).fileName()).size(), 253);
            report = runScript(dir, QStringLiteral("longName"), kHelpers + scriptVariable("picture", picture)
                                   + scriptVariable("target", target) + R"(
scripting.startTest.connect(function() {
    openPicture(picture, "the picture");
    settle();
    saveAs(target);
    scripting.log("too long told: " + scripting.isMessageBoxShown("The file could not be saved.\n\nThe file name is too long."));
});
)", program, scriptRunLimitMs());
            QVERIFY2(report.contains("saved: true") && report.contains("too long told: false"), report.constData());
            QVERIFY(!QImage(target).isNull());
        } else if (kind == QLatin1String("ontoFolder")) {
            const QString picture = copySample(dir.filePath(QStringLiteral("picture.jpg")));
            const QString folder = dir.filePath(QStringLiteral("folder.jpg"));
            QVERIFY(QDir().mkpath(folder));
            report = runScript(dir, QStringLiteral("ontoFolder"), kHelpers + scriptVariable("picture", picture)
                                   + scriptVariable("folder", folder) + R"(
scripting.startTest.connect(function() {
    openPicture(picture, "the picture");
    settle();
    saveAs(folder);
    scripting.log("folder told: " + scripting.isMessageBoxShown(
        "The file could not be saved.\n\nThe path names no file but a folder, pipe or device."));
});
)", program, scriptRunLimitMs());
            QVERIFY2(report.contains("folder told: true"), report.constData());
            QVERIFY(QFileInfo(folder).isDir());
        } else if (kind == QLatin1String("storeBound")) {
            report = runScript(dir, QStringLiteral("fill"), R"(
scripting.startTest.connect(function() {
    var accepted = [];
    var refused = 0;
    for (var i = 0; i < 270; ++i) {
        try {
            scripting.setSettingValue("filled/" + i, new Array(1025).join("f"));
            accepted.push(i);
        } catch (error) {
            ++refused;
        }
    }
    scripting.log("refused " + refused);
    scripting.log("accepted " + accepted.join(","));
});
)", program, scriptRunLimitMs());
            QVERIFY2(report.contains("accepted 0,1,2"), report.constData());
            QVERIFY2(!report.contains("refused 0\n"), report.constData());
            QByteArray accepted = report.mid(report.indexOf("accepted ") + 9);
            accepted = accepted.left(accepted.indexOf('\n'));
            // The next start writes the program's own entries.
            QProcess next;
            runScript(dir, QStringLiteral("next"), "scripting.startTest.connect(function() { scripting.log('next'); });\n",
                      next, scriptRunLimitMs());
            CSettings settings;
            QStringList lost;
            for (const QByteArray& number : accepted.split(','))
                if (!settings.contains(QStringLiteral("filled/") + QString::fromLatin1(number)))
                    lost << QString::fromLatin1(number);
            QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lost: ") + lost.join(QLatin1Char(','))));
        } else if (kind == QLatin1String("lockHeld")) {
            const QByteArray before = plantStore();
            const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
            if (flock.isEmpty())
                QSKIP("flock is missing");
            // One process from the lock to the sleep (no fork), so that ending it lets the lock go.
            QProcess holder;
            holder.start(flock, {QStringLiteral("--no-fork"), QStringLiteral("--exclusive"),
                                 CSettings::dataFilePath() + QStringLiteral(".lock"), QStringLiteral("--command"),
                                 QStringLiteral("echo held; exec sleep 3600")});
            QByteArray said;
            QTRY_VERIFY_WITH_TIMEOUT((said += holder.readAllStandardOutput()).contains("held")
                                         || holder.state() == QProcess::NotRunning,
                                     60000);
            report = runScript(dir, QStringLiteral("locked"), R"(
scripting.startTest.connect(function() {
    try {
        scripting.setSettingValue("storedWhileLocked", "a value");
        scripting.log("setting stored");
    } catch (error) {
        scripting.log("setting refused: " + error);
    }
});
)", program, scriptRunLimitMs());
            holder.kill();
            holder.waitForFinished();
            QVERIFY2(report.contains("setting refused: Error: setSettingValue() refused: Settings file "
                                     + CSettings::dataFilePath().toUtf8() + " is not written: its lock is held by another program"),
                     report.constData());
            QCOMPARE(readFile(CSettings::dataFilePath()), before);
        } else {
            // The script's folder may be read but not written, for an unprivileged user (root keeps its
            // right to override the mode unless it is dropped).
            const QString folder = dir.filePath(QStringLiteral("closed"));
            QVERIFY(QDir().mkpath(folder));
            const QString script = folder + QStringLiteral("/closed.js");
            writeFile(script, "scripting.startTest.connect(function() { scripting.log('ran'); });\n");
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (setpriv.isEmpty())
                QSKIP("setpriv is missing");
            program.setProcessChannelMode(QProcess::SeparateChannels);
            program.start(setpriv, {QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                                    QStringLiteral("--inh-caps=-dac_override,-dac_read_search"),
                                    binaryDir() + QStringLiteral("/bin/ZyxOrthix2"), QStringLiteral("--script"), script});
            QVERIFY(program.waitForFinished(scriptRunLimitMs()));
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            const QByteArray errors = program.readAllStandardError();
            QVERIFY2(errors.contains("The script's report " + folder.toUtf8() + "/closedReport.txt cannot be written"),
                     errors.constData());
            QVERIFY2(logText().contains("The script's report " + folder.toUtf8() + "/closedReport.txt cannot be written"),
                     logText().right(2000).constData());
        }
    }
};

QTEST_MAIN(TestWriteFaults)
#include "tst_writeFaults.moc"
