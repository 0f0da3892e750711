// Automation scripts run against the built program: a flow a script starts while another one is under
// way takes its turn (the Save As saves the picture it was asked for), a call a script makes inside
// another flow's wait is refused unless it answers that flow's dialog, a wait for a render ends after the
// program was told to quit, and what comes after the script's verdict (the update service announcing a
// new version; a local server stands in for it) is closed unanswered, so that the program ends with the
// script's status.

#include "programRun.h"
#include "scriptParts.h"
#include "testHttpServer.h"

#include "utilsDll/settings.h"

#include <zyxsamplegen/costlyMetadata.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray kUpdateService = "/CheckForUpdates/WSCheckForUpdates.asmx";

QString writePicture(const QString& path, const QSize& size, Qt::GlobalColor colour)
{
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(colour);
    return picture.save(path, "JPG") ? path : QString();
}

// The mean difference of two pictures of one size, in levels of 255.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage first = a.convertToFormat(QImage::Format_RGB888);
    const QImage second = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int y = 0; y < first.height(); ++y) {
        const uchar* p = first.constScanLine(y);
        const uchar* q = second.constScanLine(y);
        for (int x = 0; x < first.width() * 3; ++x)
            sum += std::abs(int(p[x]) - int(q[x]));
    }
    return sum / (double(first.width()) * first.height() * 3);
}

// Why the saved file is not the picture shown at its Save As (turned to 600 × 800), or nothing when it is.
QString savedUnlikeShown(const QString& shown, const QString& saved)
{
    const QImage asShown(shown);
    const QImage asSaved(saved);
    if (asShown.size() != QSize(600, 800))
        return QStringLiteral("the picture shown is %1 × %2, not the turned 600 × 800")
            .arg(asShown.width())
            .arg(asShown.height());
    if (asSaved.size() != asShown.size())
        return QStringLiteral("the saved file is %1 × %2, the picture shown 600 × 800")
            .arg(asSaved.width())
            .arg(asSaved.height());
    const double difference = meanDifference(asShown, asSaved);
    if (difference >= 1.0)
        return QStringLiteral("the saved file differs from the picture shown by %1 levels on average").arg(difference);
    return {};
}

// Objects found in the arrays findChildren() hands back.
const QByteArray kFindInArrays = R"(
function childNamed(parent, name) {
    var children = parent.findChildren();
    for (var i = 0; i < children.length; ++i) {
        if (children[i].objectName == name)
            return children[i];
    }
    scripting.fail("no child named " + name);
}
function sceneOf(parent) {
    var children = parent.findChildren();
    for (var i = 0; i < children.length; ++i) {
        if (String(children[i]).indexOf("GraphicsScene") >= 0)
            return children[i];
    }
    scripting.fail("no scene");
}
)";

// A function and a getter every object inherits, which keep the object they were called on in `kept`.
const QByteArray kKeepThis = R"(
var kept = null;
Object.prototype.keep = function() { kept = this; };
Object.prototype.__defineGetter__("kept", function() { kept = this; return 0; });
)";

// The grid photograph opened and turned, so that a turn, a reset, an undo and a distortion each change it.
const QByteArray kOpenAndTurn = R"(
    openPicture(first, "the picture");
    settle();
    messageBoxes.setRotateQuestion(true);
    scripting.triggerAction(mainWindow, "actionRotate_Right");
    settle();
)";

} // namespace

class TestScriptedFlows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CTestHttpServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.listen());
        ZYX_zox2::CSettings settings;
        settings.setValue(QStringLiteral("CheckForUpdate/ServiceAddress"), m_server.baseAddress());
        settings.setValue(QStringLiteral("CheckForUpdate/isAutoCheck"), false);
    }

    // The script asks for Save As and, at once, for an Open of another file: the open waits until the
    // Save As has run, and the Save As saves the first picture, not the one the open brings.
    void aScriptsOpenWaitsForItsSaveAs()
    {
        const QString first = writePicture(m_dir.filePath(QStringLiteral("first.jpg")), QSize(800, 600), Qt::blue);
        const QString second = writePicture(m_dir.filePath(QStringLiteral("second.jpg")), QSize(640, 480), Qt::red);
        const QString saved = m_dir.filePath(QStringLiteral("saved.jpg"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        const QByteArray script = scriptVariable("first", first) + scriptVariable("second", second)
            + scriptVariable("saved", saved) + kWaitFor + kOpenPicture + kAcceptSaveAs + R"(
scripting.startTest.connect(function() {
    openPicture(first, "the first picture");
    nativeDialogs.setSaveFileName(saved);
    mainWindow.saveOpenedFileAsSlot();
    scripting.log("the open returned " + mainWindow.saveOldAndOpenNewFile(second));
    waitFor(function() { return scripting.isFileExist(saved); }, 60000, "the saved file");
    waitFor(function() { return !processEngine.isProcessingActive(); }, 60000, "the engine");
});
)";
        QProcess program;
        const QByteArray report = runScript(m_dir, QStringLiteral("saveAsThenOpen"), script, program, functionLimitMs(240000) / 2,
                                             EWhileScriptRuns::TurnEventLoop);
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QVERIFY2(report.contains("the open returned true"), report.constData());
        QCOMPARE(QImageReader(saved).size(), QSize(800, 600));
    }

    // The user's picture, turned, is saved twice: once as shown and once with a call made from the handler
    // of the Save As options, inside the Save As's wait. The call is refused with a script error that names
    // it (a read goes through); the second file is the picture shown at Save As, as the first is; the run
    // ends by itself. The object called may have been reached through a function or a getter the script
    // gave every object, before the Save As (`before` runs at the script's top) or inside its wait.
    void aCallInsideTheSaveAsIsRefused_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("turn") << QByteArray("mainWindow.onRotateRight()") << QByteArray("mainWindow.onRotateRight()")
                              << QByteArray();
        QTest::newRow("reset all") << QByteArray("mainWindow.onResetAll()") << QByteArray("mainWindow.onResetAll()")
                                   << QByteArray();
        QTest::newRow("undo") << QByteArray("undoController.undo()") << QByteArray("undoController.undo()")
                              << QByteArray();
        QTest::newRow("palette's slot") << QByteArray("AnamorphosisSettings.onFisheye(true)")
                                        << QByteArray("AnamorphosisSettings.onFisheye()") << QByteArray();
        QTest::newRow("click on a palette") << QByteArray("scripting.clickButton(AnamorphosisSettings, 'fisheyeTool')")
                                            << QByteArray("scripting.clickButton()") << QByteArray();
        QTest::newRow("engine's open") << QByteArray("processEngine.openFile(second)")
                                       << QByteArray("processEngine.openFile()") << QByteArray();
        QTest::newRow("engine's reset") << QByteArray("processEngine.resetBeforeOpen()")
                                        << QByteArray("processEngine.resetBeforeOpen()") << QByteArray();
        QTest::newRow("quit") << QByteArray("application.quit()") << QByteArray("application.quit()") << QByteArray();
        // Objects a script finds in an array are shown through the same gate as those it is handed singly.
        QTest::newRow("palette's button in an array")
            << QByteArray("childNamed(AnamorphosisSettings, 'fisheyeTool').click()")
            << QByteArray("fisheyeTool.click()") << QByteArray();
        QTest::newRow("dock's button in an array")
            << QByteArray("childNamed(mainWindow, 'resetAllCorrections').click()")
            << QByteArray("resetAllCorrections.click()") << QByteArray();
        QTest::newRow("scene in an array") << QByteArray("sceneOf(mainWindow).clear()")
                                           << QByteArray("CBaseGraphicsScene.clear()") << QByteArray();
        // Reads change nothing: they go through (no name to refuse).
        QTest::newRow("engine's read") << QByteArray("processEngine.getAfterDictionary()") << QByteArray()
                                       << QByteArray();
        QTest::newRow("runner's look at a control")
            << QByteArray("scripting.isItemEnabled(mainWindow, 'settingsWidget')") << QByteArray() << QByteArray();
        // The engine's own wrapper of an object is nowhere to be had: what a function every object inherits
        // is called on is the gate's view, whenever it was taken.
        QTest::newRow("undo on what a prototype's function kept, inside")
            << QByteArray("(undoController.keep(), kept.undo())") << QByteArray("undoController.undo()")
            << kKeepThis;
        QTest::newRow("undo on what a prototype's function kept before")
            << QByteArray("kept.undo()") << QByteArray("undoController.undo()")
            << kKeepThis + "undoController.keep();\n";
        QTest::newRow("turn on what a prototype's getter kept before")
            << QByteArray("kept.onRotateRight()") << QByteArray("mainWindow.onRotateRight()")
            << kKeepThis + "mainWindow.kept;\n";
        QTest::newRow("engine's lock on what a prototype's function kept")
            << QByteArray("(processEngine.keep(), kept.lockImageProcessing())")
            << QByteArray("processEngine.lockImageProcessing()") << kKeepThis;
        QTest::newRow("engine's reset on what a prototype's function kept before")
            << QByteArray("kept.resetBeforeOpen()") << QByteArray("processEngine.resetBeforeOpen()")
            << kKeepThis + "processEngine.keep();\n";
    }
    void aCallInsideTheSaveAsIsRefused()
    {
        QFETCH(QByteArray, call);
        QFETCH(QByteArray, named);
        QFETCH(QByteArray, before);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString first = writeGridPicture(dir.filePath(QStringLiteral("grid.jpg")));
        const QString second = writePicture(dir.filePath(QStringLiteral("other.jpg")), QSize(640, 480), Qt::red);
        const QString shown = dir.filePath(QStringLiteral("shown.jpg"));
        const QString saved = dir.filePath(QStringLiteral("saved.jpg"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        const QByteArray script = scriptVariable("first", first) + scriptVariable("second", second)
            + scriptVariable("shown", shown) + scriptVariable("saved", saved) + kWaitFor + kSettle + kOpenPicture
            + kFindInArrays + before + R"(
var callInside = false;
scripting.resendSignal.connect(function(dialog) {
    if (dialog.objectName != "FileSaveDialog")
        return;
    if (callInside) {
        callInside = false;
        try {
            var result = )" + call + R"(;
            scripting.log("the call acted: " + (typeof result));
        } catch (error) {
            scripting.log("the call failed: " + error);
        }
    }
    dialog.accept();
});
function saveAs(path) {
    nativeDialogs.setSaveFileName(path);
    scripting.triggerAction(mainWindow, "actionSave_As");
    waitFor(function() { return scripting.isFileExist(path); }, 60000, "the saved file " + path);
    settle();
}
scripting.startTest.connect(function() {
)" + kOpenAndTurn + R"(
    saveAs(shown);
    callInside = true;
    saveAs(saved);
    scripting.log("save failure told: " + scripting.isMessageBoxShown(
        "The file could not be saved. Please check that you have the required permissions."));
});
)";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("callInsideSaveAs"), script, program, scriptRunLimitMs());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        if (named.isEmpty())
            QVERIFY2(report.contains("the call acted"), report.constData());
        else
            QVERIFY2(report.contains("the call failed: Error: " + named + " refused"), report.constData());
        QVERIFY2(report.contains("save failure told: false"), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QString unlike = savedUnlikeShown(shown, saved);
        QVERIFY2(unlike.isEmpty(), qPrintable(unlike));
    }

    // A script emits the engine's save completion while the engine saves (from a handler of its start of
    // work, inside the Save As's wait), telling the opposite of what the save does, on the engine it was
    // handed or on what a function every object inherits was called on. The emission is refused with a
    // script error that names it, and the window tells the truth: a save into a folder that is gone is
    // reported as failed (the picture stays unsaved, status 3), one that worked is not (status 0).
    void anEmittedSaveCompletionIsRefused_data()
    {
        QTest::addColumn<bool>("emitted");
        QTest::addColumn<bool>("intoAGoneFolder");
        QTest::addColumn<QByteArray>("emitter");
        QTest::newRow("success told of a failing save") << true << true << QByteArray("processEngine");
        QTest::newRow("failure told of a working save") << false << false << QByteArray("processEngine");
        QTest::newRow("success told of a failing save, on what a prototype's function kept")
            << true << true << QByteArray("(processEngine.keep(), kept)");
    }
    void anEmittedSaveCompletionIsRefused()
    {
        QFETCH(bool, emitted);
        QFETCH(bool, intoAGoneFolder);
        QFETCH(QByteArray, emitter);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString first = writeGridPicture(dir.filePath(QStringLiteral("grid.jpg")));
        QVERIFY(!first.isEmpty());
        // The folder of the answer to the file dialog does not exist.
        const QString saved =
            dir.filePath(intoAGoneFolder ? QStringLiteral("gone/saved.jpg") : QStringLiteral("saved.jpg"));
        const QByteArray script = scriptVariable("first", first) + scriptVariable("saved", saved)
            + "var emitted = " + (emitted ? "true" : "false") + ";\n" + kWaitFor + kSettle + kOpenPicture + kKeepThis
            + R"(
var emitOnStart = false;
var attempted = false;
scripting.resendSignal.connect(function(dialog) {
    if (dialog.objectName != "FileSaveDialog")
        return;
    emitOnStart = true;
    dialog.accept();
});
processEngine.processingStarted.connect(function() {
    if (!emitOnStart)
        return;
    emitOnStart = false;
    attempted = true;
    try {
        )" + emitter + R"(.fileSaveCompleated(emitted);
        scripting.log("the emission acted");
    } catch (error) {
        scripting.log("the emission failed: " + error);
    }
});
function failureTold() {
    var texts = ["The file could not be saved.",
                 "The file could not be saved. Please check that you have the required permissions.",
                 "The file could not be saved.\n\nThe folder no longer exists."];
    for (var i = 0; i < texts.length; ++i) {
        if (scripting.isMessageBoxShown(texts[i]))
            return true;
    }
    return false;
}
scripting.startTest.connect(function() {
)" + kOpenAndTurn + R"(
    nativeDialogs.setSaveFileName(saved);
    scripting.triggerAction(mainWindow, "actionSave_As");
    waitFor(function() { return attempted; }, 60000, "the start of the save");
    settle();
    scripting.log("save failure told: " + failureTold());
    scripting.log("caption: " + mainWindow.windowTitle);
});
)";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("emitSaveCompletion"), script, program, scriptRunLimitMs());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QVERIFY2(report.contains("the emission failed: Error: processEngine.fileSaveCompleated() refused"),
                 report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        if (intoAGoneFolder) {
            QVERIFY2(report.contains("save failure told: true"), report.constData());
            QVERIFY2(!report.contains("saved.jpg"), report.constData());
            QVERIFY(!QFile::exists(saved));
            QCOMPARE(program.exitCode(), 3);
        } else {
            QVERIFY2(report.contains("save failure told: false"), report.constData());
            QVERIFY2(report.contains(" - saved.jpg\n"), report.constData());
            QCOMPARE(QImageReader(saved).size(), QSize(600, 800));
            QCOMPARE(program.exitCode(), 0);
        }
    }

    // A Save As is under way from its command on: a call the script makes right after the command, before
    // the dialog comes 700 ms later, waits until the Save As has saved (the script's handler answers its
    // dialog meanwhile), then acts. The file is the picture shown at the command.
    void aCallRightAfterASaveAsWaitsForIt_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::newRow("undo") << QByteArray("undoController.undo()");
        QTest::newRow("turn") << QByteArray("mainWindow.onRotateRight()");
        QTest::newRow("slider") << QByteArray("scripting.setSlider(DistortionSettings, "
                                              "'manualDistorsionIntensity_Slider', 40)");
        QTest::newRow("runner's trigger") << QByteArray("scripting.triggerAction(mainWindow, 'actionRotate_Right')");
        QTest::newRow("undo on what a prototype's function kept")
            << QByteArray("(undoController.keep(), kept.undo())");
    }
    void aCallRightAfterASaveAsWaitsForIt()
    {
        QFETCH(QByteArray, call);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString first = writeGridPicture(dir.filePath(QStringLiteral("grid.jpg")));
        const QString shown = dir.filePath(QStringLiteral("shown.jpg"));
        const QString saved = dir.filePath(QStringLiteral("saved.jpg"));
        QVERIFY(!first.isEmpty());
        const QByteArray script = scriptVariable("first", first) + scriptVariable("shown", shown)
            + scriptVariable("saved", saved) + kWaitFor + kSettle + kOpenPicture + kAcceptSaveAs + kKeepThis + R"(
function saveAs(path) {
    nativeDialogs.setSaveFileName(path);
    scripting.triggerAction(mainWindow, "actionSave_As");
}
scripting.startTest.connect(function() {
)" + kOpenAndTurn + R"(
    saveAs(shown);
    waitFor(function() { return scripting.isFileExist(shown); }, 60000, "the file as shown");
    settle();
    messageBoxes.setRotateQuestion(true);
    saveAs(saved);
    try {
        )" + call + R"(;
        scripting.log("the call acted, the file saved before: " + scripting.isFileExist(saved));
    } catch (error) {
        scripting.log("the call failed: " + error);
    }
    waitFor(function() { return scripting.isFileExist(saved); }, 60000, "the saved file");
    settle();
});
)";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("callAfterSaveAs"), script, program, scriptRunLimitMs());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QVERIFY2(report.contains("the call acted, the file saved before: true"), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QString unlike = savedUnlikeShown(shown, saved);
        QVERIFY2(unlike.isEmpty(), qPrintable(unlike));
    }

    // What an open's own code sets off (the window's new title, the Save action enabled for the new
    // picture) runs inside that open: a Save As the script's handler asks for there is refused by name,
    // and nothing is saved of either picture.
    void aCallFromAnOpensOwnSignalIsRefused_data()
    {
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QByteArray>("call");
        QTest::newRow("title, Save As") << QByteArray("mainWindow.windowTitleChanged")
                                        << QByteArray("mainWindow.saveOpenedFileAs()");
        QTest::newRow("title, Save As command") << QByteArray("mainWindow.windowTitleChanged")
                                                << QByteArray("mainWindow.saveOpenedFileAsSlot()");
        QTest::newRow("action's change, Save As") << QByteArray("childNamed(mainWindow, 'actionSave_As').changed")
                                                  << QByteArray("mainWindow.saveOpenedFileAs()");
    }
    void aCallFromAnOpensOwnSignalIsRefused()
    {
        QFETCH(QByteArray, signal);
        QFETCH(QByteArray, call);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString first = writePicture(dir.filePath(QStringLiteral("first.jpg")), QSize(800, 600), Qt::blue);
        const QString second = writePicture(dir.filePath(QStringLiteral("second.jpg")), QSize(640, 480), Qt::red);
        const QString saved = dir.filePath(QStringLiteral("saved.jpg"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        const QByteArray script = scriptVariable("first", first) + scriptVariable("second", second)
            + scriptVariable("saved", saved) + kWaitFor + kSettle + kOpenPicture + kAcceptSaveAs + kFindInArrays
            + R"(
var asked = false;
scripting.startTest.connect(function() {
    openPicture(first, "the first picture");
    settle();
    nativeDialogs.setSaveFileName(saved);
    )" + signal + R"(.connect(function() {
        if (asked)
            return;
        asked = true;
        try {
            )" + call + R"(;
            scripting.log("the call acted");
        } catch (error) {
            scripting.log("the call failed: " + error);
        }
    });
    nativeDialogs.setOpenFileName(second);
    scripting.triggerAction(mainWindow, "action_Open");
    waitFor(function() { return asked; }, 60000, "the signal of the open");
    settle();
    scripting.wait(1500);
    settle();
    scripting.log("saved: " + scripting.isFileExist(saved));
});
)";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("callInsideOpen"), script, program, scriptRunLimitMs());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        const int parenthesis = call.indexOf("(");
        QVERIFY2(report.contains("the call failed: Error: " + call.left(parenthesis) + "() refused"),
                 report.constData());
        QVERIFY2(report.contains("saved: false"), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    }

    // The runner's own objects take their own commands and nothing of QObject's, and a program scene is not
    // cleared from under the window, outside any flow as inside one: each call is refused by name, and a
    // Save As after it saves the picture; the run ends with its status.
    void callsAScriptNeverMakes_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<QByteArray>("named");
        QTest::newRow("message boxes' deleteLater")
            << QByteArray("messageBoxes.deleteLater()") << QByteArray("messageBoxes.deleteLater()");
        QTest::newRow("file dialogs' deleteLater")
            << QByteArray("nativeDialogs.deleteLater()") << QByteArray("nativeDialogs.deleteLater()");
        QTest::newRow("file dialogs' name") << QByteArray("nativeDialogs.objectName = 'other'")
                                            << QByteArray("nativeDialogs.objectName =");
        QTest::newRow("runner's deleteLater") << QByteArray("scripting.deleteLater()")
                                              << QByteArray("scripting.deleteLater()");
        QTest::newRow("scene's clear") << QByteArray("sceneOf(mainWindow).clear()")
                                       << QByteArray("CBaseGraphicsScene.clear()");
    }
    void callsAScriptNeverMakes()
    {
        QFETCH(QByteArray, call);
        QFETCH(QByteArray, named);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString first = writeGridPicture(dir.filePath(QStringLiteral("grid.jpg")));
        const QString saved = dir.filePath(QStringLiteral("saved.jpg"));
        QVERIFY(!first.isEmpty());
        const QByteArray script = scriptVariable("first", first) + scriptVariable("saved", saved) + kWaitFor
            + kSettle + kOpenPicture + kAcceptSaveAs + kFindInArrays + R"(
scripting.startTest.connect(function() {
)" + kOpenAndTurn + R"(
    try {
        )" + call + R"(;
        scripting.log("the call acted");
    } catch (error) {
        scripting.log("the call failed: " + error);
    }
    scripting.wait(500);
    nativeDialogs.setSaveFileName(saved);
    scripting.triggerAction(mainWindow, "actionSave_As");
    waitFor(function() { return scripting.isFileExist(saved); }, 60000, "the saved file");
    settle();
});
)";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("neverMade"), script, program, scriptRunLimitMs());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QVERIFY2(report.contains("the call failed: Error: " + named + " refused"), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QImageReader(saved).size(), QSize(600, 800));
    }

    // The Before and After panes show one place whenever the zoom to 100 % came: also as the script's first
    // call, while the initial image's scene still waits for its picture, and with the pair shown before or
    // after the zoom.
    void bothPanesShowOnePlaceAfterAZoomAtTheStart_data()
    {
        QTest::addColumn<QByteArray>("steps");
        QTest::newRow("zoom, then the pair")
            << QByteArray("scripting.triggerAction(mainWindow, 'actionZoom_Default');\n"
                          "scripting.triggerAction(mainWindow, 'actionViewDouble');\n");
        QTest::newRow("the pair, then zoom")
            << QByteArray("scripting.triggerAction(mainWindow, 'actionViewDouble');\n"
                          "scripting.triggerAction(mainWindow, 'actionZoom_Default');\n");
    }

    void bothPanesShowOnePlaceAfterAZoomAtTheStart()
    {
        QFETCH(QByteArray, steps);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = writePicture(dir.filePath(QStringLiteral("wide.jpg")), QSize(4000, 3000), Qt::darkCyan);
        QVERIFY(!picture.isEmpty());
        const QByteArray script = kWaitFor + kSettle + R"(
function place(name) {
    var kids = mainWindow.findChild(name).findChildren();
    var values = [];
    for (var i = 0; i < kids.length; ++i) {
        if (kids[i].toString().indexOf("QScrollBar") == 0)
            values.push(kids[i].orientation + ":" + kids[i].value);
    }
    return values.sort().join(" ");
}
scripting.startTest.connect(function() {
)" + steps + R"(
    settle();
    scripting.log("before " + place("graphicsViewDBefore") + ", after " + place("graphicsViewDAfter"));
    scripting.compare(place("graphicsViewDBefore"), place("graphicsViewDAfter"));
});
)";
        QProcess program;
        const QByteArray report =
            runScript(dir, QStringLiteral("zoomAtStart"), script, program, scriptRunLimitMs(), EWhileScriptRuns::Block, {picture});
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
    }

    // A view shows a script nothing of its object by enumeration: no key, no property read by a for-in or
    // a JSON text, whether the view came by name, from a call or from an array; its members are there all
    // the same when named.
    void viewsEnumerateAndStringifyAsEmptyObjects()
    {
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray script = kFindInArrays + R"(
scripting.startTest.connect(function() {
    var views = [["mainWindow", mainWindow], ["processEngine", processEngine],
                 ["a child by name", mainWindow.findChild("settingsWidget")],
                 ["a child from an array", childNamed(mainWindow, "settingsWidget")]];
    for (var i = 0; i < views.length; ++i) {
        var view = views[i][1];
        var walked = 0;
        for (var key in view)
            ++walked;
        scripting.log(views[i][0] + ": " + Object.keys(view).length + " keys, " + walked + " walked, "
                      + JSON.stringify(view) + ", named " + (typeof view.objectName) + " " + (typeof view.findChild));
    }
    scripting.log("style sheet read by name: " + (typeof mainWindow.styleSheet));
});
)";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("enumerated"), script, program, scriptRunLimitMs());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        for (const char* name : {"mainWindow", "processEngine", "a child by name", "a child from an array"})
            QVERIFY2(report.contains(QByteArray(name) + ": 0 keys, 0 walked, {}, named string function"),
                     report.constData());
        QVERIFY2(report.contains("style sheet read by name: string"), report.constData());
    }

    // The program is told to quit; a command that then waits for a render (held by the test for two
    // seconds) ends once the render has, and the run ends by itself.
    void aWaitForARenderEndsAfterAQuit_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::newRow("turn") << QByteArray("mainWindow.onRotateRight()");
        QTest::newRow("undo") << QByteArray("undoController.undo()");
        QTest::newRow("reset all") << QByteArray("mainWindow.onResetAll()");
    }
    void aWaitForARenderEndsAfterAQuit()
    {
        QFETCH(QByteArray, call);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString first = writeGridPicture(dir.filePath(QStringLiteral("grid.jpg")));
        QVERIFY(!first.isEmpty());
        const QString hold = dir.filePath(QStringLiteral("render.hold"));
        const QByteArray script = scriptVariable("first", first) + scriptVariable("hold", hold) + kWaitFor + kSettle
            + kOpenPicture + R"(
scripting.startTest.connect(function() {
)" + kOpenAndTurn + R"(
    // The next render is held until the test lets it go.
    scripting.copyFile(first, hold);
    AnamorphosisSettings.onFisheye(true);
    waitFor(function() { return scripting.isFileExist(hold + ".held"); }, 30000, "the held render");
    application.quit();
    messageBoxes.setRotateQuestion(true);
    )" + call + R"(;
    scripting.log("the call returned");
});
)";
        QElapsedTimer heldFor;
        QTimer release;
        QObject::connect(&release, &QTimer::timeout, [&] {
            if (!QFile::exists(hold + QStringLiteral(".held")))
                return;
            if (!heldFor.isValid())
                heldFor.start();
            else if (heldFor.elapsed() > 2000)
                QFile::remove(hold);
        });
        release.start(50);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZOX2_TEST_HOLD_RENDER"), hold);
        program.setProcessEnvironment(environment);
        const QByteArray report =
            runScript(dir, QStringLiteral("quitThenWait"), script, program, scriptRunLimitMs(), EWhileScriptRuns::TurnEventLoop);
        QVERIFY2(report.contains("the call returned"), report.constData());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    }

    // A photograph whose metadata the checking program refuses (1 MiB of IPTC data sets, far more to the
    // library) opens, its message not stopping the script; Save As asks first: the script's No writes
    // nothing, its Yes writes the picture without that metadata.
    void aSaveOfAPictureWithoutItsMetadataAsksFirst()
    {
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString grid = writeGridPicture(dir.filePath(QStringLiteral("grid.jpg")));
        QVERIFY(!grid.isEmpty());
        const QByteArray plain = readFile(grid);
        const std::vector<unsigned char> costly = zyxsamplegen::jpegWithIptc(
            std::vector<unsigned char>(plain.begin(), plain.end()), (1u << 20) / 5);
        const QString first = dir.filePath(QStringLiteral("costly.jpg"));
        {
            QFile file(first);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(reinterpret_cast<const char*>(costly.data()), qint64(costly.size())), qint64(costly.size()));
        }
        const QString refused = dir.filePath(QStringLiteral("refused.jpg"));
        const QString saved = dir.filePath(QStringLiteral("saved.jpg"));
        const QByteArray script = scriptVariable("first", first) + scriptVariable("refused", refused)
            + scriptVariable("saved", saved) + kWaitFor + kSettle + kOpenPicture + kAcceptSaveAs + R"(
scripting.startTest.connect(function() {
    openPicture(first, "the picture");
    settle();
    messageBoxes.setYesNoMessage(false);
    nativeDialogs.setSaveFileName(refused);
    scripting.log("kept: " + !mainWindow.saveOpenedFileAs());
    settle();
    messageBoxes.setYesNoMessage(true);
    nativeDialogs.setSaveFileName(saved);
    scripting.log("saved: " + mainWindow.saveOpenedFileAs());
    settle();
});
)";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("leftOutMetadata"), script, program, scriptRunLimitMs());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QVERIFY2(report.contains("kept: true") && report.contains("saved: true"), report.constData());
        QVERIFY(!QFile::exists(refused));
        QCOMPARE(QImageReader(saved).size(), QSize(800, 600));
        // The picture, without the megabyte of data sets the open left out.
        QVERIFY2(QFileInfo(saved).size() < qint64(costly.size()) / 2,
                 qPrintable(QStringLiteral("%1 bytes saved").arg(QFileInfo(saved).size())));
    }

    // A Save As to a name longer than the file system allows is told as such, not as a question of rights.
    void aSaveToANameTooLongSaysWhy()
    {
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString first = writePicture(dir.filePath(QStringLiteral("first.jpg")), QSize(800, 600), Qt::blue);
        QVERIFY(!first.isEmpty());
        const QString saved = dir.filePath(QString(300, 'n') + QStringLiteral(".jpg"));
        const QByteArray script = scriptVariable("first", first) + scriptVariable("saved", saved) + kWaitFor
            + kSettle + kOpenPicture + kAcceptSaveAs + R"(
scripting.startTest.connect(function() {
    openPicture(first, "the picture");
    settle();
    nativeDialogs.setSaveFileName(saved);
    scripting.log("saved: " + mainWindow.saveOpenedFileAs());
    settle();
    scripting.log("name told: " + scripting.isMessageBoxShown(
        "The file could not be saved.\n\nThe file name is too long."));
});
)";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("nameTooLong"), script, program, scriptRunLimitMs());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QVERIFY2(report.contains("saved: false") && report.contains("name told: true"), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    }

    // A script that passes at once while the update service announces a new version, about two seconds
    // after the window shows: the "new version" dialog that comes after the verdict is closed unanswered
    // and the program ends with the script's status.
    void aPassingScriptEndsWhileAnUpdateIsAnnounced()
    {
        CTestHttpServer::Response announcement;
        announcement.contentType = "text/xml; charset=utf-8";
        announcement.body = CTestHttpServer::findUpdateWithNotesAnswer(
            "NoError", QStringLiteral("2.6.0.0"), QStringLiteral("https://www.zyxlabs.example/download"),
            QStringLiteral("Faster previews."));
        m_server.setResponse(kUpdateService, announcement);
        m_server.clearRequests();
        {
            ZYX_zox2::CSettings settings;
            settings.remove(QStringLiteral("CheckForUpdate/lastCheckDate"));
            settings.setValue(QStringLiteral("CheckForUpdate/isAutoCheck"), true);
        }
        auto noAutomaticCheck = qScopeGuard(
            [] { ZYX_zox2::CSettings().setValue(QStringLiteral("CheckForUpdate/isAutoCheck"), false); });
        const QByteArray script = R"(
scripting.startTest.connect(function() {
    scripting.log("nothing to do");
});
)";
        QProcess program;
        QElapsedTimer clock;
        clock.start();
        const QByteArray report = runScript(m_dir, QStringLiteral("passAtOnce"), script, program, scriptRunLimitMs(), EWhileScriptRuns::TurnEventLoop);
        qInfo("the program ended %lld ms after its start", clock.elapsed());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        // Ended by itself, as after any run: the report says how the script went.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // The announcement was made: the check ran while the run ended.
        QVERIFY(m_server.requestCount(kUpdateService) >= 1);
    }

    // Every way a script might reach into the program goes through one route: the function's own data, a
    // signature written with spaces, a property's getter taken from its descriptor, code that runs in an
    // argument's conversion, a call that waits while a handler (of the engine's end of work) makes another
    // waiting call or write, the engine's lock, deleting an object, running the script
    // again. Each is made outside any flow, inside the Save As's options, right after the Save As command
    // or with the Save As asked for by the call's own argument; each is refused by name (or finds nothing
    // to call) or acts in its turn. The file saved is the picture shown at the command, the run ends by
    // itself with its status, and the exit-code file says it.
    void everyRouteIntoTheProgram_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("phase");
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray acted = "the call acted, the file saved before: true";
        const QByteArray nothingToCall = "the call failed: TypeError";
        QTest::newRow("undo through the function's data")
            << QByteArray() << QByteArray("inside") << QByteArray("undoController.undo.__qt_data__.target.undo()")
            << nothingToCall;
        QTest::newRow("emission through the signal's data")
            << QByteArray() << QByteArray("inside")
            << QByteArray("processEngine.fileSaveCompleated.__qt_data__['function'](false)") << nothingToCall;
        QTest::newRow("undo( )") << QByteArray() << QByteArray("inside") << QByteArray("undoController['undo( )']()")
                                 << nothingToCall;
        QTest::newRow("undo() by its signature")
            << QByteArray() << QByteArray("inside") << QByteArray("undoController['undo()']()")
            << QByteArray("the call failed: Error: undoController.undo() refused");
        QTest::newRow("onRotateRight( )") << QByteArray() << QByteArray("inside")
                                          << QByteArray("mainWindow['onRotateRight( )']()") << nothingToCall;
        QTest::newRow("fileSaveCompleated( bool)")
            << QByteArray() << QByteArray("inside") << QByteArray("processEngine['fileSaveCompleated( bool)'](true)")
            << nothingToCall;
        QTest::newRow("fileSaveCompleated(bool) by its signature")
            << QByteArray() << QByteArray("inside") << QByteArray("processEngine['fileSaveCompleated(bool)'](true)")
            << QByteArray("the call failed: Error: processEngine.fileSaveCompleated() refused");
        QTest::newRow("scene clear( )") << QByteArray() << QByteArray("outside")
                                        << QByteArray("sceneOf(mainWindow)['clear( )']()") << nothingToCall;
        QTest::newRow("scene clear() by its signature")
            << QByteArray() << QByteArray("outside") << QByteArray("sceneOf(mainWindow)['clear()']()")
            << QByteArray("the call failed: Error: CBaseGraphicsScene.clear() refused");
        QTest::newRow("scripting deleteLater( )") << QByteArray() << QByteArray("outside")
                                                  << QByteArray("scripting['deleteLater( )']()") << nothingToCall;
        QTest::newRow("title's getter from its descriptor")
            << QByteArray() << QByteArray("inside")
            << QByteArray("(function() { var get = Object.getOwnPropertyDescriptor(mainWindow, 'windowTitle').get; "
                          "return get(); })()")
            << nothingToCall;
        QTest::newRow("title's getter from its descriptor, on the window")
            << QByteArray() << QByteArray("outside")
            << QByteArray("Object.getOwnPropertyDescriptor(mainWindow, 'windowTitle').get.call(mainWindow)")
            << QByteArray("the call acted, the file saved before: false");
        QTest::newRow("Save As in an argument's conversion")
            << QByteArray() << QByteArray("converted")
            << QByteArray("scripting.setSlider(DistortionSettings, { toString: function() { saveAs(saved); "
                          "return 'manualDistorsionIntensity_Slider'; } }, 40)")
            << acted;
        QTest::newRow("a waiting write from the engine's end of work inside a wait")
            << QByteArray("processEngine.processingFinished.connect(handlersCall(function() { "
                          "mainWindow.windowTitle = \"changed\"; }));\n")
            << QByteArray("after") << QByteArray("undoController.undo()")
            << QByteArray("the handler's call failed: Error: mainWindow.windowTitle = refused");
        QTest::newRow("a waiting call from the engine's end of work inside a wait")
            << QByteArray("processEngine.processingFinished.connect(handlersCall(function() { "
                          "mainWindow.onRotateRight(); }));\n")
            << QByteArray("after") << QByteArray("undoController.undo()")
            << QByteArray("the handler's call failed: Error: mainWindow.onRotateRight() refused");
        QTest::newRow("engine's lock") << QByteArray() << QByteArray("outside")
                                       << QByteArray("processEngine.lockImageProcessing()")
                                       << QByteArray("the call failed: Error: processEngine.lockImageProcessing() refused");
        QTest::newRow("the script run again") << QByteArray() << QByteArray("outside") << QByteArray("scripting.run()")
                                              << QByteArray("the call failed: Error: scripting.run() refused");
        for (const char* object : {"mainWindow", "processEngine", "undoController", "performanceLogger", "cafManager",
                                   "application", "messageBoxes", "nativeDialogs"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1.deleteLater()").arg(QLatin1String(object))))
                << QByteArray() << QByteArray("outside") << QByteArray(object) + ".deleteLater()"
                << QByteArray("the call failed: Error: ") + object + ".deleteLater() refused";
        }
    }
    void everyRouteIntoTheProgram()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, phase);
        QFETCH(QByteArray, call);
        QFETCH(QByteArray, expected);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString first = writeGridPicture(dir.filePath(QStringLiteral("grid.jpg")));
        const QString shown = dir.filePath(QStringLiteral("shown.jpg"));
        const QString saved = dir.filePath(QStringLiteral("saved.jpg"));
        const QString exitCode = dir.filePath(QStringLiteral("exit-code"));
        QVERIFY(!first.isEmpty());
        const QByteArray script = scriptVariable("first", first) + scriptVariable("shown", shown)
            + scriptVariable("saved", saved) + "var phase = \"" + phase + "\";\n" + kWaitFor + kSettle + kOpenPicture
            + kFindInArrays + R"(
var armed = false;
var callInside = false;
// A handler that, once armed, makes its call and says how it went.
function handlersCall(call) {
    return function() {
        if (!armed)
            return;
        armed = false;
        try {
            call();
            scripting.log("the handler's call acted");
        } catch (error) {
            scripting.log("the handler's call failed: " + error);
        }
    };
}
function attempt() {
    try {
        var result = )" + call + R"(;
        scripting.log("the call acted, the file saved before: " + scripting.isFileExist(saved));
    } catch (error) {
        scripting.log("the call failed: " + error);
    }
}
scripting.resendSignal.connect(function(dialog) {
    if (dialog.objectName != "FileSaveDialog")
        return;
    if (callInside) {
        callInside = false;
        attempt();
    }
    dialog.accept();
});
function saveAs(path) {
    nativeDialogs.setSaveFileName(path);
    scripting.triggerAction(mainWindow, "actionSave_As");
}
function savedAs(path) {
    waitFor(function() { return scripting.isFileExist(path); }, 60000, "the saved file " + path);
    settle();
}
)" + before + R"(
scripting.startTest.connect(function() {
)" + kOpenAndTurn + R"(
    saveAs(shown);
    savedAs(shown);
    messageBoxes.setRotateQuestion(true);
    if (phase == "outside") {
        attempt();
        scripting.wait(500);
        saveAs(saved);
    } else if (phase == "inside") {
        callInside = true;
        saveAs(saved);
    } else if (phase == "after") {
        saveAs(saved);
        armed = true;
        attempt();
        armed = false;
    } else {
        attempt();
    }
    savedAs(saved);
});
)";
        QProcess program;
        const QByteArray report =
            runScript(dir, QStringLiteral("route"), script, program, scriptRunLimitMs(), EWhileScriptRuns::Block,
                      {QStringLiteral("--exit-code-file"), exitCode});
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        QVERIFY2(report.contains(expected), report.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(readFile(exitCode), QByteArray("0"));
        const QString unlike = savedUnlikeShown(shown, saved);
        QVERIFY2(unlike.isEmpty(), qPrintable(unlike));
    }

    // A script that never comes back to the program (an endless loop of its own) is ended once it has run
    // on its own for the run's limit, or once the window is closed meanwhile (the window takes events while
    // the script runs: here a handler of the engine's end of a render, which comes inside the loop, closes
    // it), and told in the report.
    void aScriptThatNeverComesBackIsEnded_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("the limit") << QByteArray()
                                   << QByteArray("fail reason: the script ran for 2000 ms without coming back to "
                                                 "the program, and was ended");
        // The engine's end of the render the turn started calls a handler of the script meanwhile; it reads
        // from the program, which does not bring back the loop it came inside.
        QTest::newRow("the limit, a handler meanwhile") << QByteArray(R"(
processEngine.processingFinished.connect(function() {
    if (!looping)
        return;
    var title = mainWindow.windowTitle;
    scripting.log("the handler ran");
});
)") << QByteArray("fail reason: the script ran for 2000 ms without coming back to the program, and was ended");
        QTest::newRow("the window closed") << QByteArray(R"(
processEngine.processingFinished.connect(function() {
    if (!looping)
        return;
    scripting.log("the handler ran");
    // The turned picture is let go unsaved.
    messageBoxes.setSaveDiscardCancelMessage(1);
    mainWindow.close();
});
loopLimit = 30000;
scripting.setModalDialogLimit(loopLimit);
)") << QByteArray("fail reason: the window was closed while the script ran on its own");
    }
    void aScriptThatNeverComesBackIsEnded()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, reason);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = writeGridPicture(dir.filePath(QStringLiteral("grid.jpg")));
        QVERIFY(!picture.isEmpty());
        // With a handler, the picture is opened and turned first: the turn's render ends inside the loop. The
        // open and the turn have a call's whole limit (a sanitizer build on a loaded machine takes seconds
        // for them); the loop has the row's.
        const QByteArray turn = before.isEmpty() ? QByteArray() : QByteArray(R"(
    scripting.setModalDialogLimit(120000);
    openPicture(picture, "the picture");
    settle();
    messageBoxes.setRotateQuestion(true);
    scripting.triggerAction(mainWindow, "actionRotate_Right");
    scripting.setModalDialogLimit(loopLimit);
)");
        const QByteArray script = scriptVariable("picture", picture) + kWaitFor + kSettle + kOpenPicture + R"(
var loopLimit = 2000;
scripting.setModalDialogLimit(loopLimit);
var looping = false;
)" + before + R"(
scripting.startTest.connect(function() {
)" + turn + R"(
    scripting.log("looping");
    looping = true;
    for (;;) {}
});
)";
        // An exit-code file left by an earlier run that passed: the failed run must not leave it saying so.
        const QString exitCode = dir.filePath(QStringLiteral("exit-code"));
        QFile earlier(exitCode);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("0") == 1);
        earlier.close();
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("endless"), script, program, scriptRunLimitMs(),
                                            EWhileScriptRuns::Block, {QStringLiteral("--exit-code-file"), exitCode});
        QVERIFY2(report.contains("looping"), report.constData());
        QVERIFY2(before.isEmpty() || report.contains("the handler ran"), report.constData());
        QVERIFY2(report.contains(reason), report.constData());
        QVERIFY2(report.trimmed().endsWith("FAIL"), report.constData());
        QVERIFY(program.exitStatus() == QProcess::CrashExit || program.exitCode() != 0);
        QCOMPARE(readFile(exitCode), QByteArray("-1"));
    }

    // A run ended while its Save As writes a large photograph (the script loops past its limit meanwhile)
    // leaves nothing beside the file it was saving: neither the file nor the save's temporary copy.
    void aSaveEndedWithTheRunLeavesNoCopy()
    {
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QImage large(QSize(9000, 6000), QImage::Format_RGB888);
        for (int y = 0; y < large.height(); ++y) {
            uchar* row = large.scanLine(y);
            for (int x = 0; x < large.width() * 3; ++x)
                row[x] = uchar((x * 7 + y * 13 + (x * y) % 251) & 0xff);
        }
        const QString picture = dir.filePath(QStringLiteral("large.jpg"));
        QVERIFY(large.save(picture, "JPG", 95));
        const QString folder = dir.filePath(QStringLiteral("saved"));
        QVERIFY(QDir().mkpath(folder));
        const QString saved = folder + QStringLiteral("/out.jpg");
        const QByteArray script = scriptVariable("picture", picture) + scriptVariable("saved", saved) + kWaitFor
            + kSettle + kOpenPicture + kAcceptSaveAs + R"(
scripting.startTest.connect(function() {
    openPicture(picture, "the picture");
    settle();
    scripting.setModalDialogLimit(1500);
    nativeDialogs.setSaveFileName(saved);
    scripting.triggerAction(mainWindow, "actionSave_As");
    scripting.log("looping");
    for (;;) {}
});
)";
        QProcess program;
        const QByteArray report = runScript(dir, QStringLiteral("saveEnded"), script, program, scriptRunLimitMs());
        QVERIFY2(report.contains("fail reason: the script ran for 1500 ms"), report.constData());
        QVERIFY2(report.trimmed().endsWith("FAIL"), report.constData());
        // The run ended before the save had put its file in place, and took the save's copy with it.
        const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }
};

QTEST_GUILESS_MAIN(TestScriptedFlows)
#include "tst_scriptedFlows.moc"
