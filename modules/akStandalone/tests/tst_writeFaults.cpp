// Every file the program writes goes through its one writer. Each place the source scan found writing
// through it (foundWriters.h, written by cmake/check-file-writers.sh at build time) is driven here
// through the real program under each of the writer's faults (a full disk, a file-size limit, a failed
// rename): the file stays as it was (an answer file for the host goes), and the failure is told. Then
// the same through real limits (prlimit) and folders that cannot be written, as a user meets them.

#include "programRun.h"
#include "scriptParts.h"

#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"

#include "foundWriters.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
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
};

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

// The run that drives the place (the writer's file and call as the scan names them), or a script of
// nothing for a place no run of the program reaches: *why then says why.
Drive driveFor(const QString& file, const QString& call, const QTemporaryDir& dir, QString* why)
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
    } else if (file.endsWith(QLatin1String("crashReporter.cpp"))) {
        *why = QStringLiteral("the text of a crash's report, written at the start after a crash");
    } else if (file.contains(QLatin1String("/caf/")) || file.endsWith(QLatin1String("CustomUndoCommands.cpp"))
               || file.endsWith(QLatin1String("fileManagement.cpp"))) {
        *why = QStringLiteral("calibration module files, written where modules are installed, removed and brought back");
    } else if (file.endsWith(QLatin1String("userIdentity.cpp"))) {
        *why = QStringLiteral("the anonymous user identifier, written where analytics are sent");
    } else if (file.startsWith(QLatin1String("installer/")) || file.startsWith(QLatin1String("zorozor/"))) {
        *why = QStringLiteral("a program of its own (the installer, a host's plug-in)");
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
            for (const char* fault : {"full", "limit", "rename"}) {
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
        QString why;
        const Drive drive = driveFor(file, call, dir, &why);
        if (!why.isEmpty())
            QSKIP(qPrintable(QStringLiteral("not driven through the script runner: ") + why));
        QVERIFY2(!drive.target.isEmpty(), qPrintable(QStringLiteral("No run of the program drives the writer in ") + file
                                                     + QStringLiteral(": give it one in driveFor")));
        if (!drive.old.isEmpty() && readFile(drive.target) != drive.old)
            writeFile(drive.target, drive.old);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZOX2_TEST_WRITE_FAULT"), fault + QStringLiteral(":0:") + drive.pattern);
        program.setProcessEnvironment(environment);
        const QByteArray report =
            runScript(dir, QStringLiteral("writer"), kHelpers + drive.script, program, scriptRunLimitMs(),
                      EWhileScriptRuns::Block, drive.arguments);
        QVERIFY2(!report.contains("(killed"), report.constData());
        if (drive.left == Left::OldFile)
            QCOMPARE(readFile(drive.target), drive.old);
        else
            QVERIFY2(!QFileInfo::exists(drive.target), readFile(drive.target).constData());
        const QStringList leftBeside = QDir(QFileInfo(drive.target).absolutePath())
                                           .entryList({QStringLiteral("*.zyxtmp-*")}, QDir::Files | QDir::Hidden);
        QVERIFY2(leftBeside.isEmpty(), qPrintable(leftBeside.join(QLatin1Char(' '))));
        QVERIFY2(report.contains(drive.toldInReport), report.constData());
        QVERIFY2(logText().contains(drive.toldInLog), logText().right(3000).constData());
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
            // An earlier run's "0" stands; this run fails and can write nothing.
            const QString exitCode = dir.filePath(QStringLiteral("exit-code.txt"));
            writeFile(exitCode, "0");
            const QStringList wrapper = prlimit(QStringLiteral("--fsize=0"));
            if (wrapper.isEmpty())
                QSKIP("prlimit is missing");
            runScript(dir, QStringLiteral("failing"), "scripting.startTest.connect(function() { scripting.fail('failed'); });\n",
                      program, scriptRunLimitMs(), EWhileScriptRuns::Block,
                      {QStringLiteral("--exit-code-file"), exitCode}, wrapper);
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
        scripting.log("setting refused");
    }
    scripting.log("read back: " + scripting.hasSettingKey("pastTheLimit"));
});
)", program, scriptRunLimitMs(), EWhileScriptRuns::Block, {}, wrapper);
            QVERIFY2(report.contains("setting refused") && report.contains("read back: false"), report.constData());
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
