// Arguments handed over on the session bus to a process started without any: the announcement, the
// argument file's lines, and answers that name a file the process did not ask for.

#include <utilsDll/applicationParametersHandler.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ZYX_zox2;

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
        int argc = 1;
        CApplicationParametersHandler_Abstract handler(argc, nullptr);
        QTRY_VERIFY(!m_announced.isEmpty());
        // A blank line is dropped, a carriage return stays part of its argument.
        const QString path =
            writeArgumentFile(m_announced, "--plugin-name\naperture\n\n--process-image\r\n/photos/é.jpg\n");
        answer(path);
        handler.waitForForwardedArguments(5000);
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
        handler.waitForForwardedArguments(60000);
        QCOMPARE(handler.receivedArguments(), (QStringList{QCoreApplication::applicationFilePath(),
                                                           QStringLiteral("--plugin-name"), QStringLiteral("lightroom")}));
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(own));
    }

    void startWithArgumentsAnnouncesNothing()
    {
        int argc = 2;
        CApplicationParametersHandler_Abstract handler(argc, nullptr);
        QTest::qWait(200);
        QVERIFY(m_announced.isEmpty());
        handler.waitForForwardedArguments(5000); // returns at once
        QVERIFY(handler.receivedArguments().isEmpty());
    }
};

QObject* createForwardedArgumentsTest()
{
    return new TestForwardedArguments;
}

#include "tst_forwardedArguments.moc"
