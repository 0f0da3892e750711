// Turns as automation scripts take them in the built program: two Save As commands in a row each save
// to their own name the picture shown at their command; a call that waits for a Save As due, while a
// handler inside its wait (the engine's end of a render) makes a second waiting call: the
// second is refused by name, never nested, the first acts after the save, and the run ends by itself;
// the engine's lock asked for by a script leaves every later render and save working.

#include "programRun.h"
#include "scriptParts.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray kHelpers = kWaitFor + kSettle + kOpenPicture + kAcceptSaveAs + R"(
function turnRight() {
    messageBoxes.setRotateQuestion(true);
    scripting.triggerAction(mainWindow, "actionRotate_Right");
}
)";

QSize savedSize(const QString& path)
{
    return QImageReader(path).size();
}

} // namespace

class TestScriptedFlowTurns : public QObject
{
    Q_OBJECT

private slots:
    // Two Save As commands, the second's name prepared before the first's dialog has come: each saves
    // to the name prepared before its own command, the picture shown at that command (a turn given
    // between them waits for the first and shows in the second only).
    void twoSaveAsCommandsKeepTheirOwnAnswers_data()
    {
        QTest::addColumn<QByteArray>("between");
        QTest::addColumn<QSize>("secondSize");
        QTest::newRow("in a row") << QByteArray() << QSize(600, 800);
        QTest::newRow("a turn between") << QByteArray("turnRight();") << QSize(800, 600);
    }
    void twoSaveAsCommandsKeepTheirOwnAnswers()
    {
        QFETCH(QByteArray, between);
        QFETCH(QSize, secondSize);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = writeGridPicture(dir.filePath(QStringLiteral("grid.jpg")));
        QVERIFY(!picture.isEmpty());
        const QString first = dir.filePath(QStringLiteral("first.jpg"));
        const QString second = dir.filePath(QStringLiteral("second.jpg"));
        const QByteArray script = scriptVariable("picture", picture) + scriptVariable("first", first)
            + scriptVariable("second", second) + kHelpers + R"(
scripting.startTest.connect(function() {
    openPicture(picture, "the picture");
    settle();
    turnRight();
    settle();
    nativeDialogs.setSaveFileName(first);
    scripting.triggerAction(mainWindow, "actionSave_As");
    nativeDialogs.setSaveFileName(second);
    )" + between + R"(
    scripting.triggerAction(mainWindow, "actionSave_As");
    waitFor(function() { return scripting.isFileExist(second); }, 60000, "the second file");
    settle();
    scripting.log("first saved: " + scripting.isFileExist(first));
});
)";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("twoSaveAs"), script, program, functionLimitMs(300000) / 2);
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QVERIFY2(report.contains("first saved: true"), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(savedSize(first), QSize(600, 800));
        QCOMPARE(savedSize(second), secondSize);
    }

    // A call right after a Save As command waits for the Save As; a handler that runs inside that wait
    // (the engine's end of the render the turn before the command started) makes
    // a second call that would wait too. It is refused by name; the Save As saves the turned picture
    // shown at its command, the first call then acts, and the run ends by itself, the window closing.
    void aWaitInsideAWaitIsRefused_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("engine's end of a render") << QByteArray("processEngine.processingFinished");
    }
    void aWaitInsideAWaitIsRefused()
    {
        QFETCH(QByteArray, source);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = writeGridPicture(dir.filePath(QStringLiteral("grid.jpg")));
        QVERIFY(!picture.isEmpty());
        const QString saved = dir.filePath(QStringLiteral("saved.jpg"));
        const QByteArray script = scriptVariable("picture", picture) + scriptVariable("saved", saved) + kHelpers + R"(
var armed = false;
var inner = "not made";
)" + source + R"(.connect(function() {
    if (!armed)
        return;
    armed = false;
    try {
        undoController.undo();
        inner = "acted";
    } catch (error) {
        inner = "failed: " + error;
    }
});
scripting.startTest.connect(function() {
    openPicture(picture, "the picture");
    settle();
    // The render of this turn ends inside the wait below.
    turnRight();
    nativeDialogs.setSaveFileName(saved);
    scripting.triggerAction(mainWindow, "actionSave_As");
    armed = true;
    messageBoxes.setRotateQuestion(true);
    mainWindow.onRotateRight();
    scripting.log("the call acted, the file saved before: " + scripting.isFileExist(saved));
    scripting.log("the call inside its wait " + inner);
    settle();
});
)";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("waitInsideWait"), script, program, functionLimitMs(300000) / 2);
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QVERIFY2(report.contains("the call acted, the file saved before: true"), report.constData());
        QVERIFY2(report.contains("the call inside its wait failed: Error: undoController.undo() refused"),
                 report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(savedSize(saved), QSize(600, 800));
    }

    // The engine's lock asked for by a script, once or twice, outside any flow: the renders after it and
    // a Save As work as ever, and the run ends by itself.
    void theEnginesLockFromAScriptHoldsNothing_data()
    {
        QTest::addColumn<QByteArray>("lock");
        QTest::newRow("once") << QByteArray("processEngine.lockImageProcessing()");
        QTest::newRow("twice") << QByteArray("processEngine.lockImageProcessing(); processEngine.lockImageProcessing()");
    }
    void theEnginesLockFromAScriptHoldsNothing()
    {
        QFETCH(QByteArray, lock);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = writeGridPicture(dir.filePath(QStringLiteral("grid.jpg")));
        QVERIFY(!picture.isEmpty());
        const QString saved = dir.filePath(QStringLiteral("saved.jpg"));
        const QByteArray script = scriptVariable("picture", picture) + scriptVariable("saved", saved) + kHelpers + R"(
scripting.startTest.connect(function() {
    openPicture(picture, "the picture");
    settle();
    try {
        )" + lock + R"(;
        scripting.log("the lock returned");
    } catch (error) {
        scripting.log("the lock failed: " + error);
    }
    turnRight();
    settle();
    nativeDialogs.setSaveFileName(saved);
    scripting.triggerAction(mainWindow, "actionSave_As");
    waitFor(function() { return scripting.isFileExist(saved); }, 60000, "the saved file");
    settle();
});
)";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("engineLock"), script, program, functionLimitMs(300000) / 2);
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(savedSize(saved), QSize(600, 800));
    }
};

QTEST_GUILESS_MAIN(TestScriptedFlowTurns)
#include "tst_scriptedFlowTurns.moc"
