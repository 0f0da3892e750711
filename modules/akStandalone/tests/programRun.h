#pragma once
// What the tests that start the built program share: where it is, the files it writes, the time limit
// of the running test function, and a run of an automation script.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

inline QString binaryDir()
{
    return qEnvironmentVariable("ZYX_TEST_BINARY_DIR");
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The time limit of the running test function, as ctest hands it down (the sanitizer builds stretch
// it): a wait inside a test takes its share of it, so that a hang fails in place and says what it
// waited for, in place of the whole test running out of time.
inline int functionLimitMs(int fallback)
{
    return qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT") ? qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT")
                                                               : fallback;
}

// The bound of one scripted run of the program: a tenth of the function's limit, 90 s without one. It only
// guards against a run that never ends, and fails in place; a sanitizer build or a loaded machine slows a
// run that ends to several times its usual time.
inline int scriptRunLimitMs()
{
    return functionLimitMs(900000) / 10;
}

// What this process does while the program runs: wait blocked, or turn its event loop (a local server of
// the test answers the program from it).
enum class EWhileScriptRuns { Block, TurnEventLoop };

// Runs the program with the script (written to <name>.js in the folder) and gives the script's report
// (<name>Report.txt); more arguments follow the script's. A wrapper (a command and its arguments, such as
// prlimit with a file-size limit) starts the program under what it sets. A program that has not ended
// within the limit is killed, and the report then ends with a line that says so.
inline QByteArray runScript(const QTemporaryDir& dir, const QString& name, const QByteArray& script, QProcess& program,
                            int limitMs, EWhileScriptRuns meanwhile = EWhileScriptRuns::Block,
                            const QStringList& more = {}, const QStringList& wrapper = {})
{
    const QString scriptPath = dir.filePath(name + QStringLiteral(".js"));
    QFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        return QByteArray("cannot write the script");
    file.close();
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    const QStringList arguments =
        QStringList{binaryDir() + QStringLiteral("/bin/ZyxOrthix2"), QStringLiteral("--script"), scriptPath} + more;
    if (wrapper.isEmpty())
        program.start(arguments.first(), arguments.mid(1));
    else
        program.start(wrapper.first(), wrapper.mid(1) + arguments);
    const QString report = dir.filePath(name + QStringLiteral("Report.txt"));
    const bool ended = meanwhile == EWhileScriptRuns::Block
                           ? program.waitForFinished(limitMs)
                           : QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, limitMs);
    if (!ended) {
        program.kill();
        program.waitForFinished();
        return readFile(report) + "\n(killed: the program did not end)";
    }
    return readFile(report);
}
