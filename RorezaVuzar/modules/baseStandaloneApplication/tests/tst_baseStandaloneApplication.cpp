// Command line, exit status, result files and the application object.

#include "application.h"
#include "applicationCrashWatcher.h"
#include "commandLine.h"
#include "expectedMessages.h"
#include "processExit.h"

#include "utilsDll/dataLocations.h"
#include "utilsDll/settings.h"

#include <QFileOpenEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

namespace {

// Set by main before the application object is built and only read by the slot below: every slot
// runs with an application in place, so none could see that state for itself.
bool g_engineWasNullBeforeTheApplication = false;

QByteArray readFile(const QString& path)
{
    // A file that is missing or cannot be opened reads as empty, the same as an empty file, so a
    // comparison with expected content fails for it too.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

CApplication* application()
{
    // The cast is unchecked. It holds because main builds a CApplication before it runs the tests,
    // and a process has one application object.
    return static_cast<CApplication*>(QCoreApplication::instance());
}

} // namespace

// QTest runs the slots in the order they are declared, each after its _data slot, and all share
// one application object and one settings store. What a case leaves there is seen by the cases
// after it, so a new case must not go behind the last one without a look at the mode that one
// leaves set.
class TestBaseStandaloneApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Settings outlive the process. Without this, the crash watcher case would find the state
        // an earlier run stored under its second key, where it expects none.
        QFile::remove(ZYX_zox2::CSettings::dataFilePath());
    }

    void parsesTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<StringsMap>("values");
        QTest::addColumn<QStringList>("freeArguments");

        QTest::newRow("photo-library start")
            << QStringList{"--plugin-name", "lightroom", "--exit-code-file", "/tmp/e", "--process-image", "/p.jpg"}
            << StringsMap{{"plugin-name", "lightroom"}, {"exit-code-file", "/tmp/e"}, {"process-image", "/p.jpg"}}
            << QStringList();
        QTest::newRow("equals forms")
            << QStringList{"--plugin-name=photoshop", "--process-image=/p.jpg"}
            << StringsMap{{"plugin-name", "photoshop"}, {"process-image", "/p.jpg"}} << QStringList();
        // The value ends at the second equals sign: of "a=b" only "a" is kept, and the rest does
        // not turn up among the free arguments.
        QTest::newRow("value with equals sign") << QStringList{"--session=a=b"} << StringsMap{{"session", "a"}}
                                                << QStringList();
        QTest::newRow("empty value after equals sign") << QStringList{"--session="} << StringsMap{{"session", ""}}
                                                       << QStringList();
        // The argument after --batch-mode is itself a known name, so it is not taken as the value.
        // The name left without one gets no entry at all, unlike "--session=" above, which gets an
        // entry with an empty value.
        QTest::newRow("value never came")
            << QStringList{"--batch-mode", "--session", "S"} << StringsMap{{"session", "S"}} << QStringList();
        QTest::newRow("trailing name without value") << QStringList{"--script"} << StringsMap() << QStringList();
        // A name that is not recognised does not claim the argument behind it: both come out as
        // free arguments, in their order.
        QTest::newRow("names are case-sensitive")
            << QStringList{"--Plugin-Name", "lightroom"} << StringsMap() << QStringList{"--Plugin-Name", "lightroom"};
        // An unknown name is not split at its equals sign; the argument stays whole.
        QTest::newRow("unknown name with equals sign")
            << QStringList{"--colour=red"} << StringsMap() << QStringList{"--colour=red"};
        // The named pair is taken out from between the two paths, and the paths keep their order.
        QTest::newRow("image paths are free arguments")
            << QStringList{"/a/one.jpg", "--terminate-app", "true", "/b/two.tif"}
            << StringsMap{{"terminate-app", "true"}} << QStringList{"/a/one.jpg", "/b/two.tif"};
        QTest::newRow("last value wins")
            << QStringList{"--session", "1", "--session=2"} << StringsMap{{"session", "2"}} << QStringList();
    }

    void parsesTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(StringsMap, values);
        QFETCH(QStringList, freeArguments);
        StringsMap parsedValues;
        QStringList parsedFree;
        // True is expected for each row, also where a name has no value or is unknown: such
        // command lines are no error to the parser.
        QVERIFY(application()->parseCmdParams(parsedValues, arguments, parsedFree));
        QCOMPARE(parsedValues, values);
        QCOMPARE(parsedFree, freeArguments);
    }

    // Every name of the command line, in both forms: a name missing from the parser's list would make
    // its value a free argument (an image path, for a standalone start).
    void everyKnownNameTakesItsValueInBothForms_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"batch-mode", "select-preset", "session", "process-image", "touch-image", "save-image",
                                 "no-save-dialog", "plugin-name", "mkcrm", "app-result-xml-file-path", "script", "",
                                 "exit-code-file", "terminate-app"})
            QTest::newRow(*name ? name : "empty name") << QString::fromLatin1(name);
    }

    void everyKnownNameTakesItsValueInBothForms()
    {
        QFETCH(QString, name);
        const StringsMap expected{{name, QStringLiteral("v w")}};
        // The space in the value shows that one argument is taken as one value and is not split
        // again.
        for (const QStringList& arguments : {QStringList{"--" + name, "v w"}, QStringList{"--" + name + "=v w"}}) {
            // Declared inside the loop, so that an entry left by the first form cannot make the
            // second one pass.
            StringsMap values;
            QStringList freeArguments;
            application()->parseCmdParams(values, arguments, freeArguments);
            QCOMPARE(values, expected);
            QVERIFY(freeArguments.isEmpty());
        }
    }

    void mapsInitCodesToExitStatus_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("eventLoop");
        QTest::newRow("image opened") << 1 << 0 << true;
        // In this row and the next two the status is the code less two: 2 gives 0, 3 gives 1 and 4
        // gives 2. The later codes do not follow that pattern.
        QTest::newRow("quit 0") << 2 << 0 << false;
        QTest::newRow("quit 1") << 3 << 1 << false;
        QTest::newRow("quit 2") << 4 << 2 << false;
        QTest::newRow("ready") << 5 << 0 << true;
        QTest::newRow("refused") << 6 << 4 << false;
        QTest::newRow("failed") << 7 << -1 << false;
        QTest::newRow("terminate") << 8 << 5 << false;
        // A code outside the list starts the event loop and does not end the program, as zero
        // does.
        QTest::newRow("unknown") << 42 << 0 << true;
        QTest::newRow("zero") << 0 << 0 << true;
    }

    void mapsInitCodesToExitStatus()
    {
        QFETCH(int, code);
        QFETCH(int, status);
        QFETCH(bool, eventLoop);
        // Starts as the opposite of what is expected, so a mapping that never writes the flag
        // fails. For "quit 0" it starts true and has to come back false.
        bool runEventLoop = !eventLoop;
        const int mapped = exitStatusForInitCode(code, &runEventLoop);
        QCOMPARE(runEventLoop, eventLoop);
        // When the event loop runs, the status returned here is not compared; the last case checks
        // what run() returns after the loop.
        if (!eventLoop)
            QCOMPARE(mapped, status);
    }

    // The result files are known from the command line alone, before the application exists; only a
    // leading "~" is the home folder.
    void resultFilePathsFromTheCommandLine_data()
    {
        // Asked for at run time, so the expected paths follow whoever runs the test.
        const QString home = ZYX_zox2::homeLocation();
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("exitCode");
        QTest::addColumn<QString>("resultXml");
        // One path comes in the equals form and the other as a separate argument; both have to be
        // found.
        QTest::newRow("photo library, home folder")
            << QStringList{"--plugin-name", "lightroom", "--exit-code-file=/t/code", "--app-result-xml-file-path",
                           "~/r.xml"}
            << "/t/code" << home + "/r.xml";
        QTest::newRow("tilde inside a name") << QStringList{"--plugin-name=aperture", "--app-result-xml-file-path",
                                                            "results/r~x.xml"}
                                             << "" << "results/r~x.xml";
        // A tilde followed by a user name is not looked up: the path stays as it was given.
        QTest::newRow("tilde of another user") << QStringList{"--plugin-name", "lightroom",
                                                              "--app-result-xml-file-path", "~other/r.xml"}
                                               << "" << "~other/r.xml";
        // Without a plug-in name the result XML path is ignored although it was given, while the
        // exit-code path still counts.
        QTest::newRow("standalone has no result XML")
            << QStringList{"--exit-code-file", "c", "--app-result-xml-file-path", "/r.xml", "/a.jpg"} << "c" << "";
        QTest::newRow("nothing asked") << QStringList{"/a.jpg"} << "" << "";
    }
    void resultFilePathsFromTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, exitCode);
        QFETCH(QString, resultXml);
        const ResultFilePaths paths = resultFilePathsFromArguments(arguments);
        QCOMPARE(paths.exitCode, exitCode);
        QCOMPARE(paths.resultXml, resultXml);
    }

    void resultFilesReplaceOlderContent()
    {
        QTemporaryDir dir;
        const QString xml = dir.filePath("result.xml");
        const QString code = dir.filePath("exit-code");
        for (const QString& path : {xml, code}) {
            // The file closes at the end of each turn of the loop, so its bytes are on disk before
            // the writers below open the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Longer than either result, so a writer that did not truncate would leave a tail of x
            // behind its own text and fail the comparisons.
            file.write(QByteArray(500, 'x'));
        }
        QVERIFY(writeResultXmlFile(xml, -1));
        QVERIFY(writeExitCodeFile(code, -1));
        QCOMPARE(readFile(xml),
                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><exitCode>-1</exitCode></root>"));
        // The bytes are compared exactly: the number stands alone, with no line break after it.
        QCOMPARE(readFile(code), QByteArray("-1"));
        QVERIFY(writeExitCodeFile(code, 0));
        QCOMPARE(readFile(code), QByteArray("0"));
        // The missing folders are not created for the file; the failure comes back as the return
        // value.
        QVERIFY(!writeExitCodeFile(dir.filePath("missing/folder/code"), 0));
    }

    void crashWatcherKeepsThePreviousStateAndMarksTheRun()
    {
        const QString key = QStringLiteral("appLRCrashFlag");
        // Stands for an earlier run that began and never reached its end.
        ZYX_zox2::setSettingsValue(key, QStringLiteral("started"));
        {
            // The inner block ends this holder's life before the check behind it, since the end of
            // the holder is what marks the run as finished.
            CZoh25ApplicationCrashWatcher holder;
            holder.createApplicationCrashWatcher(key);
            QCOMPARE(holder.previousState(), QStringLiteral("started"));
            QCOMPARE(ZYX_zox2::getSettingsValue(key).toString(), QStringLiteral("started"));
            // Once per run: a second call changes nothing.
            ZYX_zox2::setSettingsValue(key, QStringLiteral("crashed"));
            // The stored state was changed just before, so a call that read it again would report
            // "crashed" as the previous state.
            holder.createApplicationCrashWatcher(key);
            QCOMPARE(holder.previousState(), QStringLiteral("started"));
        }
        // The holder's end overwrites whatever is stored by then, here "crashed".
        QCOMPARE(ZYX_zox2::getSettingsValue(key).toString(), QStringLiteral("finished"));
        CZoh25ApplicationCrashWatcher holder;
        holder.createApplicationCrashWatcher(QStringLiteral("appAPCrashFlag"));
        QCOMPARE(holder.previousState(), QString());
    }

    void getProcessEngineNeedsTheApplication()
    {
        QVERIFY(g_engineWasNullBeforeTheApplication);
    }

    void supportsJpegAndTiffNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("supported");
        QTest::newRow("upper-case jpg") << "/a/PHOTO.JPG" << true;
        QTest::newRow("jpeg") << "b.jpeg" << true;
        QTest::newRow("tif") << "c.Tif" << true;
        QTest::newRow("tiff") << "d.tiff" << true;
        QTest::newRow("png") << "e.png" << false;
        // Only the last suffix decides, so ".tiff" in the middle of the name does not count.
        QTest::newRow("tiff inside the name") << "f.tiff.txt" << false;
    }

    void supportsJpegAndTiffNames()
    {
        QFETCH(QString, path);
        QFETCH(bool, supported);
        QCOMPARE(application()->isSupportedImageFileType(path), supported);
    }

    void resultXmlPathExpandsOnlyALeadingTilde()
    {
        application()->setResultXmlFilePath(QStringLiteral("~/r~.xml"));
        QCOMPARE(application()->resultXmlFilePath(), ZYX_zox2::homeLocation() + QStringLiteral("/r~.xml"));
        application()->setResultXmlFilePath(QStringLiteral("results/r~x.xml"));
        QCOMPARE(application()->resultXmlFilePath(), QStringLiteral("results/r~x.xml"));
    }

    // Runs last: initialize fixes the launch mode once per process.
    void initializeTakesEarlyFileOpenEventsAsArguments()
    {
        try {
            application()->applicationMode();
            QFAIL("the mode is undefined before initialize");
        } catch (const char* message) {
            QCOMPARE(QString::fromLatin1(message), QStringLiteral("application mode must be defined at that point"));
        }
        // Posted, not sent: the event lies in the queue until initialize lets events through. The
        // queue owns the event and deletes it, so nothing here does.
        QCoreApplication::postEvent(application(), new QFileOpenEvent(QStringLiteral("/pictures/b.png")));
        // One unsupported file: a warning (answered at once without a display) and a failed start.
        QCOMPARE(application()->initialize(nullptr), CBaseApplication::eInitFailed);
        // The file came by the event alone, yet it counts as a start with files. The failed start
        // has still settled the mode, which the next checks read.
        QVERIFY(application()->isStartedWithFiles());
        QCOMPARE(application()->applicationMode(), CBaseApplication::eStandaloneMode);
        QCOMPARE(application()->crashFlagKey(), QStringLiteral("appStandaloneCrashFlag"));
        QCOMPARE(application()->hostApplicationName(), QStringLiteral("Standalone"));
        QCOMPARE(ZYX_zox2::getLastLaunchMode(), QStringLiteral("Standalone"));
        QVERIFY(!application()->mainWindow());

        // The event loop's run: 3 when no image was saved, 0 after a save.
        QTimer::singleShot(0, application(), &QCoreApplication::quit);
        // The loop itself ends with 0 after quit(), so the 3 is put in its place by run().
        QCOMPARE(application()->run(), 3);
        setImageSaved(true);
        // Queued for the loop's first turn, because a quit() before the loop runs has no effect
        // and run() would then not return.
        QTimer::singleShot(0, application(), &QCoreApplication::quit);
        QCOMPARE(application()->run(), 0);
        // The flag belongs to the process, not to this case, so it is put back.
        setImageSaved(false);

        application()->setApplicationMode(CBaseApplication::eApertureMode);
        QCOMPARE(application()->crashFlagKey(), QStringLiteral("appAPCrashFlag"));
        QCOMPARE(ZYX_zox2::getLastLaunchMode(), QStringLiteral("AP"));
        // A value that is none of the enumerators. The launch mode has a name for it, so this
        // comparison stands before the expected assertions.
        application()->setApplicationMode(static_cast<CBaseApplication::EApplicationMode>(6));
        QCOMPARE(ZYX_zox2::getLastLaunchMode(), QStringLiteral("Unknown"));
        // No start sets a mode outside the four: the checks report the mistake and answer empty.
        ZyxTest::expectAssertion("baseApplication.cpp", 2);
        QCOMPARE(application()->crashFlagKey(), QString());
        QCOMPARE(application()->hostApplicationName(), QString());
    }
};

int main(int argc, char** argv)
{
    // Has to stay above the construction of the application; below it the recorded value would no
    // longer be the state before it.
    g_engineWasNullBeforeTheApplication = getProcessEngine() == nullptr;
    CApplication app(argc, argv);
    TestBaseStandaloneApplication test;
    const int result = QTest::qExec(&test, argc, argv);
    // Work that comes while the application object ends (its end still delivers events) finds no engine,
    // rather than the engine's getter of a derived part that has gone.
    QMetaObject::invokeMethod(
        &app,
        [] {
            if (getProcessEngine()) {
                std::fputs("FAIL: an engine was handed out while the application ended\n", stderr);
                // The test result is already settled at this point, so only ending the process
                // here can still turn it into a failure.
                std::_Exit(1);
            }
        },
        Qt::QueuedConnection);
    // The call above is queued and no event loop runs after it, so it is delivered while app is
    // destroyed, after this value has been taken. A direct call would have run with the
    // application still whole and shown nothing.
    return result;
}

#include "tst_baseStandaloneApplication.moc"
