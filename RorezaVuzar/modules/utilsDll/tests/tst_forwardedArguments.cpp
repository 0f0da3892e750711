// Arguments handed over on the session bus to a process started without any: the announcement, the
// argument file's lines, answers that name a file the process did not ask for, and the wait, which
// lasts only while a host that owns its name can still answer.

#include <utilsDll/applicationParametersHandler.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ZYX_zox2;

namespace {

// This test as the host: owns the host's name on the session bus while it lives.
struct HostName {
    HostName() { registered = QDBusConnection::sessionBus().registerService(QLatin1String(g_argumentsHostService)); }
    ~HostName() { leave(); }
    void leave()
    {
        if (registered)
            QDBusConnection::sessionBus().unregisterService(QLatin1String(g_argumentsHostService));
        registered = false;
    }
    bool registered = false;
};

} // namespace

Q_DECLARE_METATYPE(ZYX_zox2::CApplicationParametersHandler_Abstract::EHostAnswer)

class TestForwardedArguments : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_runtime;
    QByteArray m_savedRuntime;
    QString m_announced;

    static void answer(const QString& path)
    {
        QDBusMessage message = QDBusMessage::createSignal(QLatin1String(g_notificationPath),
                                                          QLatin1String(g_notificationInterface),
                                                          QStringLiteral("CMD_LINE_ARGSzox2"));
        message << path;
        QDBusConnection::sessionBus().send(message);
    }

    QString writeArgumentFile(const QString& name, const QByteArray& text)
    {
        const QString path = m_runtime.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return path;
    }

public slots:
    void onAnnouncement(const QString& uuid) { m_announced = uuid; }

private slots:
    void initTestCase()
    {
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        QVERIFY(QDBusConnection::sessionBus().connect(
            QString(), QLatin1String(g_notificationPath), QLatin1String(g_notificationInterface),
            QStringLiteral("APP_CAN_HANDLE_CMD_LINE_ARGSzox2"), this, SLOT(onAnnouncement(QString))));
    }
    void cleanupTestCase() { qputenv("XDG_RUNTIME_DIR", m_savedRuntime); }
    void init() { m_announced.clear(); }

    void answerFileBecomesTheArguments()
    {
        HostName host;
        QVERIFY(host.registered);
        int argc = 1;
        CApplicationParametersHandler_Abstract handler(argc, nullptr);
        QTRY_VERIFY(!m_announced.isEmpty());
        // A blank line is dropped, a carriage return stays part of its argument.
        const QString path =
            writeArgumentFile(m_announced, "--plugin-name\naperture\n\n--process-image\r\n/photos/é.jpg\n");
        answer(path);
        QCOMPARE(handler.waitForForwardedArguments(5000), CApplicationParametersHandler_Abstract::eHostAnswered);
        QCOMPARE(handler.receivedArguments(),
                 (QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--plugin-name"),
                              QStringLiteral("aperture"), QStringLiteral("--process-image\r"),
                              QStringLiteral("/photos/é.jpg")}));
        QVERIFY(!QFile::exists(path));
        // One answer is taken: a second one is not read.
        const QString again = writeArgumentFile(m_announced, "--plugin-name\nlightroom\n");
        answer(again);
        QTest::qWait(200);
        QCOMPARE(handler.receivedArguments().value(2), QStringLiteral("aperture"));
        QVERIFY(QFile::exists(again));
        QFile::remove(again);
    }

    void fileTheProcessDidNotAskForIsNeitherReadNorDeleted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("another name") << QStringLiteral("notes.txt");
        QTest::newRow("the name in another folder") << QStringLiteral("sub/UUID");
    }
    void fileTheProcessDidNotAskForIsNeitherReadNorDeleted()
    {
        QFETCH(QString, name);
        HostName host;
        QVERIFY(host.registered);
        int argc = 1;
        CApplicationParametersHandler_Abstract handler(argc, nullptr);
        QTRY_VERIFY(!m_announced.isEmpty());
        name.replace(QStringLiteral("UUID"), m_announced);
        QDir(m_runtime.path()).mkpath(QStringLiteral("sub"));
        const QString path = writeArgumentFile(name, "--plugin-name\naperture\n");
        answer(path);
        // The foreign answer does not end the wait for the process's own.
        const QString own = writeArgumentFile(m_announced, "--plugin-name\nlightroom\n");
        answer(own);
        QCOMPARE(handler.waitForForwardedArguments(60000), CApplicationParametersHandler_Abstract::eHostAnswered);
        QCOMPARE(handler.receivedArguments(), (QStringList{QCoreApplication::applicationFilePath(),
                                                           QStringLiteral("--plugin-name"), QStringLiteral("lightroom")}));
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(own));
    }

    // What the host does after the process announced itself, and how the wait ends. Every wait that
    // should end on the host's doing has a limit far beyond it.
    void waitLastsWhileTheHostCanAnswer_data()
    {
        using Handler = CApplicationParametersHandler_Abstract;
        QTest::addColumn<bool>("hostThere");   // the host owns its name when the process announces itself
        QTest::addColumn<int>("answerAfterMs"); // -1: no answer
        QTest::addColumn<bool>("hostLeaves");  // the host gives up its name (after its answer, if any)
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<Handler::EHostAnswer>("outcome");
        QTest::newRow("no host") << false << -1 << false << 60000 << Handler::eNoHostToWaitFor;
        QTest::newRow("answer at once") << true << 0 << false << 60000 << Handler::eHostAnswered;
        QTest::newRow("answer later than half a second") << true << 700 << false << 60000 << Handler::eHostAnswered;
        // The answer is sent before the name is given up and arrives first.
        QTest::newRow("answer, then the name given up") << true << 0 << true << 60000 << Handler::eHostAnswered;
        QTest::newRow("name given up without an answer") << true << -1 << true << 60000 << Handler::eHostLeft;
        QTest::newRow("host that never answers") << true << -1 << false << 300 << Handler::eHostTimedOut;
    }
    void waitLastsWhileTheHostCanAnswer()
    {
        QFETCH(bool, hostThere);
        QFETCH(int, answerAfterMs);
        QFETCH(bool, hostLeaves);
        QFETCH(int, limitMs);
        QFETCH(CApplicationParametersHandler_Abstract::EHostAnswer, outcome);
        std::unique_ptr<HostName> host(hostThere ? new HostName : nullptr);
        QVERIFY(!host || host->registered);
        int argc = 1;
        CApplicationParametersHandler_Abstract handler(argc, nullptr);
        QTRY_VERIFY(!m_announced.isEmpty());
        const QString path = writeArgumentFile(m_announced, "--plugin-name\naperture\n");
        if (host) {
            QTimer::singleShot(qMax(answerAfterMs, 0), this, [&] {
                if (answerAfterMs >= 0)
                    answer(path);
                if (hostLeaves)
                    host->leave();
            });
        }
        // Whether the wait ran the event loop at all, seen without a clock.
        bool waited = false;
        QTimer::singleShot(0, this, [&waited] { waited = true; });
        QCOMPARE(handler.waitForForwardedArguments(limitMs), outcome);
        QCOMPARE(waited, outcome != CApplicationParametersHandler_Abstract::eNoHostToWaitFor);
        const QStringList expected = outcome == CApplicationParametersHandler_Abstract::eHostAnswered
            ? QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--plugin-name"), QStringLiteral("aperture")}
            : QStringList();
        QCOMPARE(handler.receivedArguments(), expected);
        handler.onArgumentsProcessed();
        QFile::remove(path);
    }

    void startWithArgumentsAnnouncesNothing()
    {
        HostName host;
        int argc = 2;
        CApplicationParametersHandler_Abstract handler(argc, nullptr);
        QTest::qWait(200);
        QVERIFY(m_announced.isEmpty());
        QCOMPARE(handler.waitForForwardedArguments(60000), CApplicationParametersHandler_Abstract::eNoHostToWaitFor);
        QVERIFY(handler.receivedArguments().isEmpty());
    }
};

QObject* createForwardedArgumentsTest()
{
    return new TestForwardedArguments;
}

#include "tst_forwardedArguments.moc"
