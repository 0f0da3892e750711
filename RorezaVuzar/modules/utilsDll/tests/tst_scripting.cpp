// Automation scripts run against a test window in a child process: the report file line by line and
// how the process ends.

#include <languageSupport/languageManager.h>
#include <utilsDll/settings.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs automation scripts in a separate host process and judges them by how it ends and by the
// report it leaves, because a failing script kills the process it runs in. runScript writes the
// script into a temporary folder, starts the host, waits and reads the report back into a Run,
// which the slots compare with expected lines. Reports are named after their scripts, so runs
// under one script name share a report file. The language test also passes a stored setting to the
// host, which cleanupTestCase removes at the end.
const QString g_host = QStringLiteral("scriptTestHost");

struct Run
{
    QStringList report;
    QProcess::ExitStatus status = QProcess::NormalExit;
    // Stays -1 when the script file could not be written and no process was started, so a
    // comparison with 0 fails.
    int exitCode = -1;
    // Kept apart from the lines, because a missing report and an empty one both read as no lines.
    bool reportExists = false;
};

// Gives the lines without their ends, or an empty list if the file cannot be opened.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The line end after the last line makes split() add an empty string: "PASS\n" gives "PASS"
    // and "". Just that one is dropped, so blank lines the report really holds still count. An
    // empty file splits into one empty string and so ends up as no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestScripting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The folder and what lies in it are deleted together with the test object.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Blocks until the host has ended or a minute is over. The script keeps the given file name,
    // since the report's name and the script's testName() are made from it.
    Run runScript(const QString& fileName, const QByteArray& script)
    {
        QFile file(path(fileName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(script);
        // Closing writes out what is still buffered; the host must find the complete script when
        // it starts.
        file.close();
        QProcess process;
        // The host's own output goes straight to the test's output, where it helps to explain a
        // failure.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        // The host is expected beside the test program. The arguments go as a list, so a path with
        // blanks remains one argument.
        process.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + g_host,
                      {QStringLiteral("--script"), path(fileName)});
        process.waitForFinished(60000);
        Run run;
        run.status = process.exitStatus();
        run.exitCode = process.exitCode();
        // completeBaseName() removes the last suffix only: drive.js gives driveReport.txt,
        // smoke.part.js gives smoke.partReport.txt.
        const QString report = path(QFileInfo(fileName).completeBaseName() + QStringLiteral("Report.txt"));
        run.reportExists = QFile::exists(report);
        run.report = readLines(report);
        return run;
    }

    // Compares report lines; "Test time: *" stands for any elapsed time.
    static void compareReport(const QStringList& actual, const QStringList& expected)
    {
        // Guards the indexing below. A failed check leaves just this helper, not the calling slot,
        // though the test still counts as failed.
        QCOMPARE(actual.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            // Must come before the general star rule, which would match this line too and then
            // accept anything after the colon. The pattern takes forms such as 0.052 and 1e-05.
            if (expected[i] == QLatin1String("Test time: *"))
                QVERIFY2(QRegularExpression(QStringLiteral("^Test time: [0-9.e+-]+$")).match(actual[i]).hasMatch(),
                         qPrintable(actual[i]));
            else if (expected[i].endsWith(QLatin1Char('*')))
                QVERIFY2(actual[i].startsWith(expected[i].chopped(1)), qPrintable(actual[i]));
            else
                QCOMPARE(actual[i], expected[i]);
        }
    }

private slots:
    // Makes the pictures that the scripts name by path. PNG keeps pixels exactly, so a.png and
    // b.png read back as equal.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 40));
        QVERIFY(image.save(path(QStringLiteral("a.png"))));
        QVERIFY(image.save(path(QStringLiteral("b.png"))));
        // One row lower than a.png, 40 by 29 against 40 by 30, for the script that compares
        // pictures of two sizes.
        QVERIFY(image.copy(0, 0, 40, 29).save(path(QStringLiteral("short.png"))));
    }

    // Covers a passing script from end to end: clicks, typing, prepared dialog answers, picture
    // comparison and cleanup. The script's top level just connects handlers; the work happens when
    // the host emits startTest.
    void scriptDrivesTheWindowAndPasses()
    {
        // Prepared answers are used up in the order they were set, so the first question gets yes
        // and the second no. The counter reads 2 after three clicks, the third being on the
        // disabled button. Both paths are filled in by one arg() call, which replaces each
        // repeated %1 and does not search the inserted paths for further place markers.
        const QByteArray script = QStringLiteral(R"(
var w = testWindow;
function start() {
    scripting.clickButton(w, "countButton");
    scripting.clickButton(w, "countButton");
    scripting.clickButton(w, "disabledButton");
    scripting.compare(scripting.getSubObject(w, "counterLabel").text, "2");
    scripting.setLineEditText(w, "nameEdit", "Zyx");
    var edit = scripting.getSubObject(w, "nameEdit");
    edit.setFocus();
    scripting.shortcut(edit, "!", 0);
    scripting.shortcut(edit, "2", 0);
    scripting.compare(scripting.getLineEditText(w, "nameEdit"), "Zyx!2");
    scripting.setItemChecked(w, "optionButton", true);
    scripting.compare(scripting.isItemChecked(w, "optionButton"), true);
    scripting.triggerAction(w, "markAction");
    scripting.compare(scripting.isItemChecked(w, "markAction"), true);
    scripting.compare(scripting.isItemEnabled(w, "disabledButton"), false);
    scripting.compare(scripting.isItemVisible(w, "countButton"), true);
    messageBoxes.setYesNoMessage(true);
    messageBoxes.setYesNoMessage(false);
    scripting.clickButton(w, "askButton");
    scripting.compare(scripting.getSubObject(w, "answerLabel").text, "yes");
    scripting.clickButton(w, "askButton");
    scripting.compare(scripting.getSubObject(w, "answerLabel").text, "no");
    scripting.clickButton(w, "warnButton");
    scripting.compare(scripting.isMessageBoxShown("Disk is full"), true);
    scripting.compare(scripting.isMessageBoxShown("Disk is full", 1), false);
    nativeDialogs.setOpenFileName("%1");
    scripting.clickButton(w, "openButton");
    scripting.compare(scripting.getSubObject(w, "answerLabel").text, "%1");
    scripting.setSlider(w, "amountSlider", 42);
    scripting.compare(scripting.getSliderValue(w, "amountSlider"), 42);
    scripting.wait(50);
    if (!scripting.isEqualImages("%1", "%2"))
        scripting.fail("the pictures differ");
    scripting.log(scripting.testName());
}
scripting.startTest.connect(start);
scripting.cleanupTest.connect(function() { scripting.log("cleaning up"); });
)").arg(path(QStringLiteral("a.png")), path(QStringLiteral("b.png"))).toUtf8();
        const Run run = runScript(QStringLiteral("drive.js"), script);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        // The whole report is compared, so an extra line fails as well. Moving the slider leaves
        // its own undo line, and drive is the script's testName(). The elapsed time follows the
        // cleanup handler; scripts here that connect no such handler have no time line.
        compareReport(run.report, {QStringLiteral("Build number: 2.5.74.0"), QStringLiteral("Product name: Zyx Orthix 2"),
                                   QStringLiteral("[startTest] start of execute"),
                                   QStringLiteral("undo step for amountSlider"),
                                   QStringLiteral("The difference of the two pictures is 0 !"), QStringLiteral("drive"),
                                   QStringLiteral("[startTest] finish of execute"),
                                   QStringLiteral("[cleanupTest] start of execute"), QStringLiteral("cleaning up"),
                                   QStringLiteral("[cleanupTest] finish of execute"), QStringLiteral("Test time: *"),
                                   QStringLiteral("PASS")});
    }

    // A row's tail is the end of the report from the start of startTest on. The missing "finish of
    // execute" line shows that the handler was cut off.
    void failingScriptEndsTheProcess_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("tail");
        const QString start = QStringLiteral("[startTest] start of execute");
        // The script is stopped inside compare(), so the log call right after it leaves no line.
        QTest::newRow("compare") << QByteArray("scripting.startTest.connect(function() {\n"
                                               "  scripting.compare(1, 2); scripting.log('not reached'); });")
                                 << QStringList{start, "fail reason: compare actual (1) != expected (2)", "FAIL"};
        // A connected cleanup handler still runs after fail(), and the reason is written after it,
        // directly before FAIL.
        QTest::newRow("fail with cleanup")
            << QByteArray("scripting.cleanupTest.connect(function() { scripting.log('cleaning up'); });\n"
                          "scripting.startTest.connect(function() { scripting.fail('gave up'); });")
            << QStringList{start, "[cleanupTest] start of execute", "cleaning up", "[cleanupTest] finish of execute",
                           "Test time: *", "gave up", "FAIL"};
        // The handler connected before the throw still runs to its finish; the exception is
        // reported afterwards. Lines are counted from 1 in the script text, and the throw stands
        // on the second.
        QTest::newRow("throw at top level")
            << QByteArray("scripting.startTest.connect(function() { scripting.log('handler ran'); });\n"
                          "throw new Error('boom');")
            << QStringList{start, "handler ran", "[startTest] finish of execute",
                           "uncaught exception at line 2 ( Error: boom )", "FAIL"};
        QTest::newRow("handler throws")
            << QByteArray("scripting.exceptionInTest.connect(function() { scripting.log('saw it'); });\n"
                          "scripting.startTest.connect(function() {\n  undefinedThing.go(); });")
            << QStringList{start, "[exceptionInTest] start of execute", "saw it", "[exceptionInTest] finish of execute",
                           "uncaught exception at line 3 ( ReferenceError: Can't find variable: undefinedThing )",
                           "FAIL"};
        // Without a prepared answer the question ends the run at once, where a real dialog would
        // wait for a user until the time limit. The reason is compared letter by letter, spelling
        // included.
        QTest::newRow("question without answer")
            << QByteArray("scripting.startTest.connect(function() { scripting.clickButton(testWindow, 'askButton'); });")
            << QStringList{start, "yesNoMessage have't got predefined value", "FAIL"};
        QTest::newRow("file dialog without answer")
            << QByteArray("scripting.startTest.connect(function() {\n"
                          "  nativeDialogs.setOpenFileName(''); scripting.clickButton(testWindow, 'openButton'); });")
            << QStringList{start, "getOpenFileName have't got predefined value", "FAIL"};
        // The value is rejected when it is set, before a message box is asked for.
        QTest::newRow("wrong prepared answer")
            << QByteArray("scripting.startTest.connect(function() { messageBoxes.setSaveDiscardCancelMessage(3); });")
            << QStringList{start, "setSaveDiscardCancelMessage wrong predefined value", "FAIL"};
        // Keys outside Qt's key table once stopped the program in an assertion, with no report line.
        const QString keyReason =
            QStringLiteral("fail reason: shortcut takes a printable ASCII character or backspace, tab, return or "
                           "escape, not U+%1");
        // The doubled backslash leaves the escape to the script engine, so the script file itself
        // stays plain ASCII. The reason names the character by four hexadecimal digits.
        QTest::newRow("key beyond ASCII")
            << QByteArray("scripting.startTest.connect(function() {\n"
                          "  scripting.shortcut(testWindow, '\\u00e9', 0); scripting.log('not reached'); });")
            << QStringList{start, keyReason.arg("00E9"), "FAIL"};
        // Written as an escape, because a real zero byte in the file would end the script text
        // there.
        QTest::newRow("zero key")
            << QByteArray("scripting.startTest.connect(function() {\n"
                          "  scripting.shortcut(testWindow, '\\u0000', 0); scripting.log('not reached'); });")
            << QStringList{start, keyReason.arg("0000"), "FAIL"};
        // U+0001 is ASCII, but neither printable nor one of the four control keys that are
        // accepted.
        QTest::newRow("control key without a key")
            << QByteArray("scripting.startTest.connect(function() {\n"
                          "  scripting.shortcut(testWindow, '\\u0001', 0); scripting.log('not reached'); });")
            << QStringList{start, keyReason.arg("0001"), "FAIL"};
        // The sizes differ by one row of pixels, and the report names the dimensions instead of a
        // difference.
        QTest::newRow("pictures of two sizes")
            << QStringLiteral("scripting.startTest.connect(function() {\n"
                              "  if (!scripting.isEqualImages('%1', '%2')) scripting.fail(); });")
                   .arg(path(QStringLiteral("a.png")), path(QStringLiteral("short.png")))
                   .toUtf8()
            << QStringList{start, "Error, pictures must have identical dimensions!", "FAIL"};
    }

    void failingScriptEndsTheProcess()
    {
        QFETCH(QByteArray, script);
        QFETCH(QStringList, tail);
        // The rows share one file name, so this relies on the host replacing the report of the row
        // before.
        const Run run = runScript(QStringLiteral("failing.js"), script);
        // The process kills itself: no normal exit, nothing after FAIL.
        QCOMPARE(run.status, QProcess::CrashExit);
        // Two header lines plus the tail is the least a report can hold. The compare row has a
        // tail of 3, so at least 5 lines are needed; with fewer, the start position computed below
        // would reach into the header.
        QVERIFY(run.report.size() >= tail.size() + 2);
        QCOMPARE(run.report.mid(0, 2),
                 (QStringList{QStringLiteral("Build number: 2.5.74.0"), QStringLiteral("Product name: Zyx Orthix 2")}));
        compareReport(run.report.mid(run.report.size() - tail.size()), tail);
    }

    void reportNamesAndEmptyScripts_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("afterHeader");
        // Start and finish lines are written for signals that have a handler, so PASS follows the
        // header directly.
        QTest::newRow("nothing connected") << QStringLiteral("test1.js") << QByteArray("var x = 1;")
                                           << QStringList{QStringLiteral("PASS")};
        // An empty script leaves scripting mode off: the report is opened but nothing runs.
        QTest::newRow("empty script") << QStringLiteral("empty.js") << QByteArray() << QStringList();
        // The length is given because the constructor would otherwise stop at the zero byte: 1 for
        // it and 17 for the call make 18. If the call were run, the script would fail.
        QTest::newRow("text after a zero byte is ignored")
            << QStringLiteral("zero.js") << QByteArray("\0scripting.fail();", 18) << QStringList();
        // The name keeps its inner dot both in testName() and in the report's file name.
        QTest::newRow("two dots in the name")
            << QStringLiteral("smoke.part.js")
            << QByteArray("scripting.initializeTest.connect(function() { scripting.log(scripting.testName()); });")
            << QStringList{QStringLiteral("[initializeTest] start of execute"), QStringLiteral("smoke.part"),
                           QStringLiteral("[initializeTest] finish of execute"), QStringLiteral("PASS")};
    }

    void reportNamesAndEmptyScripts()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, script);
        QFETCH(QStringList, afterHeader);
        // An older report of the same name is replaced.
        const QString report = path(QFileInfo(fileName).completeBaseName() + QStringLiteral("Report.txt"));
        // Planted before the run. Since the complete report is compared below, a line left over or
        // appended to would change the count.
        QFile stale(report);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale line\nFAIL\n");
        stale.close();
        const Run run = runScript(fileName, script);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.reportExists);
        compareReport(run.report, QStringList{QStringLiteral("Build number: 2.5.74.0"),
                                              QStringLiteral("Product name: Zyx Orthix 2")} +
                                      afterHeader);
    }

    // The language chosen in one run speaks from the next start on: the program's texts and Qt's own.
    void languageTakesEffectAtTheNextStart_data()
    {
        // The four texts stand in the order of the four log calls in the script that reads them.
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("English") << "en" << QStringList{"Processing", "Cancel", "About Zyx Orthix 2", "Close"};
        QTest::newRow("German") << "de" << QStringList{"Verarbeitung läuft", "Abbrechen", "Über Zyx Orthix 2", "Schließen"};
        QTest::newRow("French") << "fr"
                                << QStringList{"Traitement en cours", "Annuler", "À propos de Zyx Orthix 2", "Fermer"};
        QTest::newRow("Japanese") << "ja" << QStringList{"処理中", "キャンセル", "Zyx Orthix 2 について", "閉じる"};
    }

    void languageTakesEffectAtTheNextStart()
    {
        QFETCH(QString, abbreviation);
        QFETCH(QStringList, texts);
        ZYX_zox2::CLanguageManager* languages = ZYX_zox2::CLanguageManager::instance();
        languages->loadLanguages();
        // Column 3 of the language model holds the abbreviation. match() stops at its first hit by
        // default, so a size of 1 means found, not unique. The languages must be loaded before
        // this, or there is no row to find.
        const QModelIndexList rows =
            languages->model()->match(languages->model()->index(0, 3), Qt::DisplayRole, abbreviation);
        QCOMPARE(rows.size(), 1);
        // The choice is made in this process and stored; the host is given no language argument
        // and learns it from the settings when it starts.
        languages->changeLanguage(rows.first().row());
        QCOMPARE(languages->settingsAbbrv(), abbreviation);
        const QByteArray script =
            "scripting.startTest.connect(function() {\n"
            "  scripting.log(scripting.getSubObject(testWindow, 'processLabel').text);\n"
            "  scripting.log(scripting.getSubObject(testWindow, 'standardCancelButton').text);\n"
            "  scripting.log(aboutDlg.windowTitle);\n"
            "  scripting.log(scripting.getSubObject(aboutDlg, 'buttonClose').text);\n"
            "});\n";
        const Run run = runScript(QStringLiteral("language.js"), script);
        QCOMPARE(run.exitCode, 0);
        // Skips two header lines and the start line, then takes the four logged texts.
        QCOMPARE(run.report.mid(3, 4), texts);
    }

    // Program objects held in what a call hands back or a signal brings (lists, maps, variants, object
    // lists) are the gate's views: inside a flow's wait their calls are refused by name and act not; a
    // read goes through; a script's emission of a program signal is refused, also outside any wait; a
    // handler disconnected is not called, one connected with its object is called on it.
    void objectsHeldInValuesTakeTheGate()
    {
        // The click on flowButton brings flowWaits while that flow is under way, and the handler
        // then tries click() on each held object. signal is stored last, inside the handler, so
        // the loop reaches it after the other four. The final emission is tried after the click
        // has returned, outside the flow.
        const QByteArray script = R"(
var held = {};
var count = 0;
function counted() { ++count; }
holder.flowWaits.connect(function(objects) {
    held.signal = objects[0];
    for (var kind in held) {
        try {
            held[kind].click();
            scripting.log(kind + " acted");
        } catch (error) {
            scripting.log(kind + ": " + error);
        }
    }
    scripting.log("read: " + scripting.isItemEnabled(testWindow, "countButton"));
});
holder.flowWaits.connect(counted);
holder.flowWaits.disconnect(counted);
var receiver = { name: "the receiver", seen: function() { scripting.log("called on " + this.name); } };
holder.flowWaits.connect(receiver, "seen");
scripting.startTest.connect(function() {
    held.list = holder.objectsInAList()[0];
    held.map = holder.objectsInAMap().held;
    held.variant = holder.objectInAVariant();
    held.objectList = holder.objectsInAnObjectList()[0];
    scripting.clickButton(testWindow, "flowButton");
    scripting.log("clicks: " + scripting.getSubObject(testWindow, "counterLabel").text);
    scripting.log("disconnected handler calls: " + count);
    try {
        holder.flowWaits([]);
        scripting.log("emission acted");
    } catch (error) {
        scripting.log("emission: " + error);
    }
});
)";
        const Run run = runScript(QStringLiteral("held.js"), script);
        // The script catches the refusals itself; an uncaught one would have ended the process
        // with FAIL.
        QCOMPARE(run.exitCode, 0);
        // The same ending for all five ways of holding the object, as they lead to the same
        // button.
        const QString refused = QStringLiteral(": Error: countButton.click() refused: another flow is under way, and "
                                               "inside it only its own dialog takes answers");
        // The receiver was connected after the logging handler, so its line follows the read. The
        // click count of 0 confirms that the refused calls had no effect on the window.
        compareReport(run.report,
                      {QStringLiteral("Build number: 2.5.74.0"), QStringLiteral("Product name: Zyx Orthix 2"),
                       QStringLiteral("[startTest] start of execute"), QStringLiteral("list") + refused,
                       QStringLiteral("map") + refused, QStringLiteral("variant") + refused,
                       QStringLiteral("objectList") + refused, QStringLiteral("signal") + refused,
                       QStringLiteral("read: true"), QStringLiteral("called on the receiver"),
                       QStringLiteral("clicks: 0"),
                       QStringLiteral("disconnected handler calls: 0"),
                       QStringLiteral("emission: Error: holder.flowWaits() refused: a script connects handlers to "
                                      "the program's signals but does not emit them"),
                       QStringLiteral("[startTest] finish of execute"), QStringLiteral("PASS")});
    }

    // Qt Test runs this after the last test slot, wherever it is declared. The language stored by
    // the language test would otherwise stay in the settings for later runs.
    void cleanupTestCase()
    {
        ZYX_zox2::CSettings().remove(QStringLiteral("ZyxAppLanguage"));
    }

    void missingScriptWritesNoReport()
    {
        QProcess process;
        // Starts the host directly, because runScript would create the script file. It also uses
        // the joined form --script=path, where runScript passes two arguments.
        process.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + g_host,
                      {QStringLiteral("--script=") + path(QStringLiteral("absent.js"))});
        // The host has to end by itself when it finds no script, not stay open with its window.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY(!QFile::exists(path(QStringLiteral("absentReport.txt"))));
    }
};

QObject* createScriptingTest()
{
    // Has no parent, so it belongs to the caller; deleting it also removes the temporary folder.
    return new TestScripting;
}

#include "tst_scripting.moc"
