// Automation scripts run against the built program: a flow a script starts while another one is under
// way takes its turn (the Save As saves the picture it was asked for), and what comes after the script's
// verdict (the update service announcing a new version; a local server stands in for it) is closed
// unanswered, so that the program ends with the script's status.

#include "programRun.h"
#include "testHttpServer.h"

#include "utilsDll/settings.h"

#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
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

// A line for the script's top: var name = "value";
QByteArray scriptVariable(const char* name, const QString& value)
{
    return QByteArray("var ") + name + " = \"" + value.toUtf8() + "\";\n";
}

const QByteArray kWaitFor = R"(
function waitFor(condition, ms, what) {
    for (var waited = 0; waited < ms; waited += 100) {
        if (condition())
            return;
        scripting.wait(100);
    }
    scripting.fail("timed out waiting for " + what);
}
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
            + scriptVariable("saved", saved) + kWaitFor + R"(
scripting.resendSignal.connect(function(dialog) {
    if (dialog.objectName == "FileSaveDialog")
        dialog.accept();
});
scripting.startTest.connect(function() {
    nativeDialogs.setOpenFileName(first);
    scripting.triggerAction(mainWindow, "action_Open");
    waitFor(function() { return processEngine.isPictureLoaded(); }, 60000, "the first picture");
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
        const QByteArray report = runScript(m_dir, QStringLiteral("passAtOnce"), script, program, 60000, EWhileScriptRuns::TurnEventLoop);
        qInfo("the program ended %lld ms after its start", clock.elapsed());
        QVERIFY2(report.trimmed().endsWith("PASS"), report.constData());
        // Ended by itself, as after any run: the report says how the script went.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // The announcement was made: the check ran while the run ended.
        QVERIFY(m_server.requestCount(kUpdateService) >= 1);
    }
};

QTEST_GUILESS_MAIN(TestScriptedFlows)
#include "tst_scriptedFlows.moc"
