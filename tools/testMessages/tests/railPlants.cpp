// A test program for the rail's own tests: it plants the message, home or form ZYX_RAIL_PLANT names, and
// the test that starts it reads its verdict. It runs two test classes, as some of our programs do.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTest>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

QByteArray plant()
{
    return qgetenv("ZYX_RAIL_PLANT");
}

// Warns from a destructor that runs as the program ends.
struct WarnsAtExit
{
    ~WarnsAtExit() { qWarning("planted warning at exit"); }
};

} // namespace

class PlantedMessages : public QObject
{
    Q_OBJECT

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_neighbourRuns = false;

private slots:
    void undeclared()
    {
        if (plant() == "undeclared")
            qWarning("planted undeclared warning");
    }

    void declared()
    {
        QTest::ignoreMessage(QtWarningMsg, "planted declared warning");
        qWarning("planted declared warning");
    }

    // Leaves a thread running that warns only once the next function runs.
    void leavesThread()
    {
        if (plant() != "late")
            return;
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_neighbourRuns; });
            qWarning("planted late warning");
        });
    }

    void neighbour()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_neighbourRuns = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
};

class SecondClass : public QObject
{
    Q_OBJECT

private slots:
    void second() {}
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (plant() == "home") {
        // Where it runs, and a file there, as a test that writes its home would.
        std::printf("root=%s\nhome=%s\n", qgetenv("ZYX_TEST_HOME").constData(), qgetenv("HOME").constData());
        std::fflush(stdout);
        QFile written(QDir::home().filePath(QStringLiteral("written-by-a-test")));
        return written.open(QIODevice::WriteOnly) ? 0 : 1;
    }
    if (plant() == "assertLine") {
        // A broken check's line as a program a test starts prints it.
        QMessageLogger(__FILE__, __LINE__, nullptr, "zyx.assert").critical("ASSERT in %s %d", __FILE__, __LINE__);
        return 0;
    }
    if (plant() == "beforeFirst")
        qWarning("planted warning before the tests");
    PlantedMessages first;
    int status = QTest::qExec(&first, argc, argv);
    if (plant() == "betweenClasses")
        qWarning("planted warning between two test classes");
    SecondClass second;
    status |= QTest::qExec(&second, argc, argv);
    if (plant() == "afterLast")
        qWarning("planted warning after the last test function");
    if (plant() == "atExit") {
        static WarnsAtExit warns;
    }
    return status;
}

#include "railPlants.moc"
