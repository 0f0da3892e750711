// The rail that judges the tests' messages, judged: railPlants, started as a child, plants an undeclared
// warning in each place a message can come and must fail for it, naming the message and where it came,
// without failing a function that did nothing wrong; a declared one passes; and a program whose rail
// lacks a part of Qt it stands on stops at once rather than judge nothing. A sharded entry
// (tools/run-test-shard.sh) keeps the reason its listing of cases failed.

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

class TestTestMessages : public QObject
{
    Q_OBJECT

    struct Run
    {
        int status = -1;
        QByteArray output;
    };

    // railPlants with the plant given, itself or (with `through`) through the program given before it.
    static Run runPlant(const QByteArray& plant, const QByteArray& hidden = QByteArray(),
                        const QStringList& through = QStringList())
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZYX_RAIL_PLANT"), QString::fromLatin1(plant));
        if (!hidden.isEmpty())
            environment.insert(QStringLiteral("ZYX_TEST_RAIL_HIDE"), QString::fromLatin1(hidden));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        const QString railPlants = QCoreApplication::applicationDirPath() + QStringLiteral("/railPlants");
        if (through.isEmpty())
            process.start(railPlants, QStringList());
        else
            process.start(through.front(), through.mid(1) << railPlants);
        Run run;
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
            run.status = process.exitCode();
        run.output = process.readAll();
        return run;
    }

private slots:
    void plantedMessage_data()
    {
        QTest::addColumn<QByteArray>("plant");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::newRow("none") << QByteArray() << false << QByteArrayList{"PASS   : PlantedMessages::declared()"};
        QTest::newRow("in a function")
            << QByteArray("undeclared") << true
            << QByteArrayList{"FAIL!  : PlantedMessages::undeclared() Undeclared warning: planted undeclared warning",
                              "PASS   : PlantedMessages::declared()"};
        // The thread leavesThread() left behind warns while neighbour() runs: neighbour() passes.
        QTest::newRow("from a thread left running")
            << QByteArray("late") << true
            << QByteArrayList{"PASS   : PlantedMessages::leavesThread()", "PASS   : PlantedMessages::neighbour()",
                              "FAIL!  : Undeclared warning from a thread started during "
                              "PlantedMessages::leavesThread(), after PlantedMessages::leavesThread() ended: "
                              "planted late warning"};
        QTest::newRow("before the first function")
            << QByteArray("beforeFirst") << true
            << QByteArrayList{"FAIL!  : Undeclared warning before the first test function: planted warning "
                              "before the tests"};
        QTest::newRow("between two classes")
            << QByteArray("betweenClasses") << true
            << QByteArrayList{"FAIL!  : Undeclared warning after PlantedMessages::neighbour() ended: planted warning "
                              "between two test classes"};
        QTest::newRow("after the last function")
            << QByteArray("afterLast") << true
            << QByteArrayList{"FAIL!  : Undeclared warning after SecondClass::second() ended: planted warning "
                              "after the last test function"};
        QTest::newRow("at exit") << QByteArray("atExit") << true
                                 << QByteArrayList{"FAIL!  : Undeclared warning after SecondClass::second() "
                                                   "ended: planted warning at exit"};
    }

    void plantedMessage()
    {
        QFETCH(QByteArray, plant);
        QFETCH(bool, fails);
        QFETCH(QByteArrayList, lines);
        const Run run = runPlant(plant);
        for (const QByteArray& line : lines) {
            if (!run.output.contains(line))
                QFAIL(qPrintable(QStringLiteral("no line \"%1\" in:\n%2")
                                     .arg(QString::fromUtf8(line), QString::fromUtf8(run.output))));
        }
        if (fails)
            QVERIFY2(run.status > 0, run.output.constData());
        else
            QVERIFY2(run.status == 0, run.output.constData());
    }

    // A sharded entry lists the program's cases first: a message the program did not declare in its set-up
    // fails the listing, and the entry says which message and where, not only that the listing failed.
    void shardedEntry()
    {
        const Run run = runPlant("beforeFirst", QByteArray(),
                                 {QStringLiteral("bash"), QStringLiteral(ZYX_TEST_SHARD_SCRIPT), QStringLiteral("0"),
                                  QStringLiteral("2")});
        const QByteArrayList lines{
            "FAIL!  : Undeclared warning before the first test function: planted warning before the tests",
            "could not list its cases"};
        for (const QByteArray& line : lines) {
            if (!run.output.contains(line))
                QFAIL(qPrintable(QStringLiteral("no line \"%1\" in:\n%2")
                                     .arg(QString::fromUtf8(line), QString::fromUtf8(run.output))));
        }
        QVERIFY2(run.status > 0, run.output.constData());
    }

    // Each part of Qt the rail stands on, missing.
    void unarmableRail_data()
    {
        QTest::addColumn<QByteArray>("symbol");
        QTest::addColumn<QByteArray>("what");
        QTest::newRow("declarations' count") << QByteArray("_ZN8QTestLog23unhandledIgnoreMessagesEv")
                                             << QByteArray("QTestLog::unhandledIgnoreMessages");
        QTest::newRow("handler installation")
            << QByteArray("_Z22qInstallMessageHandlerPFv9QtMsgTypeRK18QMessageLogContextRK7QStringE")
            << QByteArray("qInstallMessageHandler");
        QTest::newRow("method call") << QByteArray("_ZNK11QMetaMethod6invokeEP7QObjectN2Qt14ConnectionTypeE22QGener"
                                                   "icReturnArgument16QGenericArgumentS5_S5_S5_S5_S5_S5_S5_S5_S5_")
                                     << QByteArray("QMetaMethod::invoke");
    }

    void unarmableRail()
    {
        QFETCH(QByteArray, symbol);
        QFETCH(QByteArray, what);
        const Run run = runPlant("undeclared", symbol);
        QVERIFY2(run.status == 2, run.output.constData());
        QVERIFY2(run.output.contains("The test rail cannot judge this program's messages: this Qt lacks " + what),
                 run.output.constData());
        // It stops before any test runs.
        QVERIFY2(!run.output.contains("PlantedMessages::"), run.output.constData());
    }
};

QTEST_GUILESS_MAIN(TestTestMessages)
#include "tst_testMessages.moc"
