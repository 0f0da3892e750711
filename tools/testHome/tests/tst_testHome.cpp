// A test program started by hand runs in a home the launcher made and in no other: given a name of a home
// that is not one (empty, a plain folder, a folder with a home inside, a mark with another token, folders
// that lead out of it, by name or through a link), it starts itself again in a fresh home of its own, says
// so, and leaves the named folder and the folder a link leads to as they were. A program between the
// launcher and the test (a debugger, a shell, valgrind) changes nothing. Whatever form of message the caller
// chose, a broken check's line in a test's output keeps the form the test entries' failure expression knows.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "sanitizerBuild.h"

namespace {

const QString kToken = QStringLiteral("0123456789abcdef0123456789abcdef");

QString railPlants()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/railPlants");
}

// Every file and folder below `root`, with its size, to see that nothing changed.
QStringList contents(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size());
    }
    entries.sort();
    return entries;
}

struct Run
{
    int status = -1;
    QByteArray output;
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    result.output = process.readAll();
    return result;
}

// The value of a "name=value" line the plant printed.
QString printed(const QByteArray& output, const char* name)
{
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QLatin1String(name)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromLocal8Bit(output)).captured(1);
}

} // namespace

class TestTestHome : public QObject
{
    Q_OBJECT

private slots:
    // What the home named stands on: where its folder lies, its mark, the token given, and where HOME and the
    // other folders point.
    void refusedHome_data()
    {
        QTest::addColumn<bool>("inTemporaryFolder"); // directly in /tmp, where the launcher makes its homes
        QTest::addColumn<QString>("mark");           // the token in the folder's mark, none if empty
        QTest::addColumn<QString>("token");          // ZYX_TEST_HOME_TOKEN, unset if null
        QTest::addColumn<QString>("name");           // ZYX_TEST_HOME if not the folder's path
        QTest::addColumn<QString>("outside");        // a variable pointing out of the folder
        QTest::addColumn<bool>("othersWrite");
        QTest::addColumn<QString>("link");           // a path in the folder made a link to the outside one
        QTest::addColumn<QString>("linked");         // a variable set to that link, if not one already there
        const QString none;
        QTest::newRow("empty name") << true << kToken << kToken << QStringLiteral("") << none << false << none << none;
        QTest::newRow("plain folder") << false << none << kToken << none << none << false << none << none;
        QTest::newRow("plain folder in /tmp") << true << none << kToken << none << none << false << none << none;
        QTest::newRow("marked, not in /tmp") << false << kToken << kToken << none << none << false << none << none;
        QTest::newRow("marked, no token") << true << kToken << none << none << none << false << none << none;
        const QString otherToken = QString(kToken).replace(QLatin1Char('0'), QLatin1Char('1'));
        QTest::newRow("marked, other token") << true << kToken << otherToken << none << none << false << none << none;
        QTest::newRow("marked, short token") << true << QStringLiteral("1234") << QStringLiteral("1234") << none << none
                                             << false << none << none;
        QTest::newRow("name with ..") << true << kToken << kToken << QStringLiteral("/tmp/../tmp/%1") << none << false
                                      << none << none;
        QTest::newRow("HOME outside") << true << kToken << kToken << none << QStringLiteral("HOME") << false << none
                                      << none;
        QTest::newRow("data folder outside") << true << kToken << kToken << none << QStringLiteral("XDG_DATA_HOME")
                                             << false << none << none;
        QTest::newRow("TMPDIR outside") << true << kToken << kToken << none << QStringLiteral("TMPDIR") << false << none
                                        << none;
        QTest::newRow("writable by others") << true << kToken << kToken << none << none << true << none << none;
        // Marked and named as the launcher's, but leading out of it through a link: the home folder itself,
        // HOME set to a link inside it, the temporary folder.
        QTest::newRow("home folder a link out") << true << kToken << kToken << none << none << false
                                                << QStringLiteral("home") << none;
        QTest::newRow("HOME a link inside") << true << kToken << kToken << none << none << false
                                            << QStringLiteral("home/away") << QStringLiteral("HOME");
        QTest::newRow("TMPDIR a link inside") << true << kToken << kToken << none << none << false
                                              << QStringLiteral("tmp") << none;
    }

    void refusedHome()
    {
        QFETCH(bool, inTemporaryFolder);
        QFETCH(QString, mark);
        QFETCH(QString, token);
        QFETCH(QString, name);
        QFETCH(QString, outside);
        QFETCH(bool, othersWrite);
        QFETCH(QString, link);
        QFETCH(QString, linked);
        QTemporaryDir folder(inTemporaryFolder ? QStringLiteral("/tmp/zyx-fake.XXXXXX") : QString());
        QTemporaryDir elsewhere;
        QVERIFY(folder.isValid() && elsewhere.isValid());
        const QString root = folder.path();
        // The outside folder stands for a user's home, with the program's settings in it.
        QFile settings(elsewhere.filePath(QStringLiteral("Data.plist")));
        QVERIFY(settings.open(QIODevice::WriteOnly) && settings.write("<plist/>\n") > 0);
        settings.close();
        if (!link.isEmpty()) {
            QVERIFY(QDir(root).mkpath(QFileInfo(link).path()));
            QVERIFY(QFile::link(elsewhere.path(), root + QLatin1Char('/') + link));
        }
        QVERIFY(QDir(root).mkpath(QStringLiteral("home/.local/share")));
        if (!mark.isEmpty()) {
            QFile file(root + QStringLiteral("/.zyx-test-home"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(mark.toLatin1() + '\n');
        }
        if (othersWrite)
            QVERIFY(QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                    | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                    | QFileDevice::ExeOther));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString named = name.contains(QLatin1String("%1")) ? name.arg(QFileInfo(root).fileName()) : name;
        environment.insert(QStringLiteral("ZYX_TEST_HOME"), name.isNull() ? root : named);
        if (token.isNull())
            environment.remove(QStringLiteral("ZYX_TEST_HOME_TOKEN"));
        else
            environment.insert(QStringLiteral("ZYX_TEST_HOME_TOKEN"), token);
        const QString home = root + QStringLiteral("/home");
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("ZOX2_HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
        environment.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
        if (!outside.isEmpty())
            environment.insert(outside, elsewhere.path());
        if (!linked.isEmpty())
            environment.insert(linked, root + QLatin1Char('/') + link);
        environment.insert(QStringLiteral("ZYX_RAIL_PLANT"), QStringLiteral("home"));
        const QStringList before = contents(root);
        const QStringList elsewhereBefore = contents(elsewhere.path());

        const Run result = run(railPlants(), {}, environment);
        QVERIFY2(result.status == 0, result.output.constData());
        const QString ranIn = printed(result.output, "home");
        QVERIFY2(ranIn.startsWith(QLatin1String("/tmp/zyx.")) && !ranIn.startsWith(root), result.output.constData());
        QVERIFY2(result.output.contains("This test program is not in a home of its own"), result.output.constData());
        QCOMPARE(contents(root), before);
        QCOMPARE(contents(elsewhere.path()), elsewhereBefore);
        // The fresh home went with the program.
        QVERIFY(!QFileInfo::exists(ranIn));
    }

    // The launcher's home holds for the test it starts, and for one a debugger or a shell starts in turn.
    void launchersHome()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZYX_RAIL_PLANT"), QStringLiteral("home"));
        const Run direct = run(railPlants(), {}, environment);
        QVERIFY2(direct.status == 0, direct.output.constData());
        QCOMPARE(printed(direct.output, "home"), QDir::homePath());

        const Run between = run(QStringLiteral("bash"),
                                {QStringLiteral(ZYX_TEST_HOME_LAUNCHER), QStringLiteral("bash"), QStringLiteral("-c"),
                                 QStringLiteral("echo launcher=$ZYX_TEST_HOME; exec \"$0\""), railPlants()},
                                environment);
        QVERIFY2(between.status == 0, between.output.constData());
        const QString launcher = printed(between.output, "launcher");
        QVERIFY2(launcher.startsWith(QLatin1String("/tmp/zyx.")), between.output.constData());
        QCOMPARE(printed(between.output, "root"), launcher);
    }

    // valgrind started on the program itself follows only its restart, which says so and how to start it;
    // started through the launcher, valgrind runs the program and reports its summary.
    void underValgrind()
    {
#ifdef ZYX_TEST_SANITIZER_BUILD
        QSKIP("valgrind does not run a sanitizer build's programs");
#endif
        const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
        if (valgrind.isEmpty())
            QSKIP("valgrind is not installed");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZYX_RAIL_PLANT"), QStringLiteral("home"));
        environment.remove(QStringLiteral("ZYX_TEST_HOME"));
        const Run direct = run(valgrind, {QStringLiteral("-q"), railPlants()}, environment);
        QVERIFY2(direct.output.contains("This test program is not in a home of its own (ZYX_TEST_HOME is not set): "
                                        "it starts again inside one"),
                 direct.output.constData());
        QVERIFY2(direct.output.contains(" valgrind "), direct.output.constData());

        const Run through =
            run(QStringLiteral("bash"), {QStringLiteral(ZYX_TEST_HOME_LAUNCHER), valgrind, railPlants()}, environment);
        QVERIFY2(through.status == 0, through.output.constData());
        QVERIFY2(through.output.contains("ERROR SUMMARY: "), through.output.constData());
        QVERIFY2(!through.output.contains("not in a home of its own"), through.output.constData());
        QVERIFY2(printed(through.output, "home").startsWith(QLatin1String("/tmp/zyx.")), through.output.constData());
    }

    // A broken check's line in a program a test starts, whatever form of message the caller set.
    void messageForm_data()
    {
        QTest::addColumn<bool>("throughLauncher");
        QTest::newRow("through the launcher") << true;
        QTest::newRow("started by hand") << false;
    }

    void messageForm()
    {
        QFETCH(bool, throughLauncher);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("[%{type}] %{message}"));
        environment.insert(QStringLiteral("ZYX_RAIL_PLANT"), QStringLiteral("assertLine"));
        if (!throughLauncher)
            environment.remove(QStringLiteral("ZYX_TEST_HOME"));
        const Run result = throughLauncher
            ? run(QStringLiteral("bash"), {QStringLiteral(ZYX_TEST_HOME_LAUNCHER), railPlants()}, environment)
            : run(railPlants(), {}, environment);
        QVERIFY2(result.output.contains("ASSERT in "), result.output.constData());
        QVERIFY2(QRegularExpression(QStringLiteral(ZYX_TEST_FAILURE_EXPRESSION))
                     .match(QString::fromUtf8(result.output))
                     .hasMatch(),
                 result.output.constData());
    }
};

QTEST_GUILESS_MAIN(TestTestHome)
#include "tst_testHome.moc"
