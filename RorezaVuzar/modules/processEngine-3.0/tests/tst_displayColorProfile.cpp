// The main display's colour profile, learnt from a stand-in colord on a bus of the test's own.
// The program looks the profile up on the system bus; this test points the system bus at its own dbus-daemon
// (DBUS_SYSTEM_BUS_ADDRESS, set before the first connection) and serves colord from the fakeColord helper.
#include "CEutils.h"
#include "CProcessEngine.h"
#include "displayColorProfile.h"
#include "displayProfileTesting.h"
#include "testSupport.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ColorManager");

// A folder with a short path: a unix socket path may hold at most 107 bytes.
QTemporaryDir& busFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zyxbus-XXXXXX"));
    return folder;
}

QString busAddress()
{
    return QStringLiteral("unix:path=") + busFolder().filePath(QStringLiteral("system_bus_socket"));
}

QJsonObject colord(const QJsonArray& devices, bool silent = false)
{
    return QJsonObject{{"devices", devices}, {"silent", silent}};
}

QJsonObject device(const QString& xrandr, const QStringList& profiles)
{
    return QJsonObject{{"xrandr", xrandr}, {"profiles", QJsonArray::fromStringList(profiles)}};
}

} // namespace

class TestDisplayColorProfile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(busFolder().isValid());
        m_profilePath = busFolder().filePath(QStringLiteral("display linear.icc"));
        QVERIFY(writeDisplayProfile(m_profilePath, 1.0));

        const QString config = busFolder().filePath(QStringLiteral("bus.conf"));
        QVERIFY(writeTestBusConfig(config, busAddress()));
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                               QStringLiteral("--print-address")});
        m_daemon.start();
        QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon is needed (package dbus)");
        QVERIFY(m_daemon.waitForReadyRead(10000));
        m_bus.reset(new QDBusConnection(QDBusConnection::connectToBus(busAddress(), QStringLiteral("lookups"))));
        QVERIFY2(m_bus->isConnected(), qPrintable(m_bus->lastError().message()));
        QVERIFY(writeTestJpeg(busFolder().filePath(QStringLiteral("ramps.jpg")), QSize(64, 48)));
        QVERIFY(cv::imwrite(busFolder().filePath(QStringLiteral("grey.jpg")).toStdString(),
                            cv::Mat(48, 64, CV_8UC3, cv::Scalar(128, 128, 128))));
    }

    void cleanup() { stopColord(); }

    void cleanupTestCase()
    {
        m_bus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("lookups"));
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    // The program's own look-up (on the system bus) runs on a thread of its own: previews start for sRGB and
    // are rendered again when colord appears with the display's profile.
    void previewFollowsTheDisplayProfile()
    {
        CRecordingLogger* logger = CRecordingLogger::install();
        QSignalSpy lookUps(CDisplayColorProfileWatcher::instance(), &CDisplayColorProfileWatcher::lookedUp);
        CProcessEngine engine;
        QImage preview;
        connect(&engine, &CProcessEngine::loResResultImageProcessed, this,
                [&preview](PixelDataPtr pixels, QSize) { preview = pixelDataToQImage(pixels).copy(); });
        QVERIFY(openAsMainWindowDoes(engine, busFolder().filePath(QStringLiteral("grey.jpg"))));
        QVERIFY(waitForIdle(engine));
        QTRY_VERIFY(lookUps.count() > 0);
        QCOMPARE(displayColorProfile(), QStringLiteral("sRGB"));
        auto centreGrey = [&preview] { return qGray(preview.pixel(preview.width() / 2, preview.height() / 2)); };
        QVERIFY(!preview.isNull());
        QVERIFY2(qAbs(centreGrey() - 128) <= 4, qPrintable(QString::number(centreGrey())));

        startColord(colord({device(QStringLiteral("DP-1"), {m_profilePath})}));
        // The look-up runs on its own thread through the bus: a busy machine may take long over it.
        QTRY_COMPARE_WITH_TIMEOUT(displayColorProfile(), m_profilePath, 60000);
        QVERIFY(waitForIdle(engine));
        QCOMPARE(QString::fromUtf8(engine.getLastTransformInParams().GetValueForKey("OutputICCProfile").AsCStr()),
                 m_profilePath);
        QVERIFY(logger->contains(m_profilePath));
        // sRGB's mid grey 128 is about 55 in linear light.
        QVERIFY2(qAbs(centreGrey() - 55) <= 10, qPrintable(QString::number(centreGrey())));

        // A saved file keeps the photograph's own colours, whatever the display.
        const QString saved = busFolder().filePath(QStringLiteral("saved.jpg"));
        QVERIFY(engine.saveOpenedFileSync(saved, 95, false, true, -1));
        const cv::Mat written = cv::imread(saved.toStdString(), cv::IMREAD_GRAYSCALE);
        QVERIFY(!written.empty());
        QVERIFY2(qAbs(cv::mean(written)[0] - 128) <= 4, qPrintable(QString::number(cv::mean(written)[0])));
    }

    // colord names whatever file its store holds, a named pipe too: the previews come all the same, in the
    // picture's own colours, and the engine ends. Reading such a profile once held a render thread for ever.
    void previewComesForADisplayProfileThatIsAPipe()
    {
        const QString pipe = busFolder().filePath(QStringLiteral("display pipe.icc"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        startColord(colord({device(QStringLiteral("DP-1"), {pipe})}));
        QTRY_COMPARE_WITH_TIMEOUT(displayColorProfile(), pipe, 10000);
        {
            CProcessEngine engine;
            QImage preview;
            connect(&engine, &CProcessEngine::loResResultImageProcessed, this,
                    [&preview](PixelDataPtr pixels, QSize) { preview = pixelDataToQImage(pixels).copy(); });
            // Should a render wait on the pipe, a writer that comes and goes lets it go before the engine ends.
            struct PipeWriter {
                QByteArray name;
                ~PipeWriter()
                {
                    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
            } writer{QFile::encodeName(pipe)};
            QVERIFY(openAsMainWindowDoes(engine, busFolder().filePath(QStringLiteral("grey.jpg"))));
            QTRY_VERIFY_WITH_TIMEOUT(!preview.isNull(), 15000);
            QVERIFY(waitForIdle(engine));
            const int grey = qGray(preview.pixel(preview.width() / 2, preview.height() / 2));
            QVERIFY2(qAbs(grey - 128) <= 4, qPrintable(QString::number(grey)));
        }
        QCOMPARE(::unlink(QFile::encodeName(pipe).constData()), 0);
    }

    void lookUp_data()
    {
        QTest::addColumn<bool>("busUp");
        QTest::addColumn<QJsonObject>("service"); // empty: no colord on the bus
        QTest::addColumn<QString>("expected");    // %1 stands for the written profile's path
        const QString path = QStringLiteral("%1");
        const QString srgb = QStringLiteral("sRGB");
        QTest::newRow("no bus") << false << QJsonObject() << srgb;
        QTest::newRow("bus without colord") << true << QJsonObject() << srgb;
        QTest::newRow("colord not answering") << true << colord({device("DP-1", {path})}, true) << srgb;
        QTest::newRow("no display device") << true << colord({}) << srgb;
        QTest::newRow("device without profile") << true << colord({device("DP-1", {})}) << srgb;
        QTest::newRow("profile without file") << true << colord({device("DP-1", {QString(), path})}) << QString("");
        QTest::newRow("profile file") << true << colord({device("DP-1", {path, "/other.icc"})}) << path;
        QTest::newRow("the main screen's device") << true
                                                  << colord({device("HDMI-2", {"/other.icc"}), device("DP-1", {path})})
                                                  << path;
        QTest::newRow("first device when none is the main screen")
            << true << colord({device("HDMI-2", {path}), device("HDMI-3", {"/other.icc"})}) << path;
    }
    void lookUp()
    {
        QFETCH(bool, busUp);
        QFETCH(QJsonObject, service);
        QFETCH(QString, expected);
        if (!service.isEmpty())
            startColord(QJsonDocument(service).toJson(QJsonDocument::Compact).replace("%1", m_profilePath.toUtf8()));
        const QString noBus = QStringLiteral("unix:path=") + busFolder().filePath(QStringLiteral("no_bus_socket"));
        const QDBusConnection bus = busUp ? *m_bus : QDBusConnection::connectToBus(noBus, QStringLiteral("no bus"));
        QCOMPARE(lookUpDisplayColorProfile(bus, QStringLiteral("DP-1"), 250), expected.replace("%1", m_profilePath));
        QDBusConnection::disconnectFromBus(QStringLiteral("no bus"));
    }

private:
    void startColord(const QJsonObject& service) { startColord(QJsonDocument(service).toJson(QJsonDocument::Compact)); }
    void startColord(const QByteArray& service) { QVERIFY(startFakeColord(m_colord, busAddress(), service)); }
    void stopColord()
    {
        if (m_colord.state() == QProcess::NotRunning)
            return;
        m_colord.kill();
        m_colord.waitForFinished();
        // The next case's colord must not meet this one's name on the bus.
        QTRY_VERIFY(!m_bus->interface()->isServiceRegistered(kService).value());
    }

    QProcess m_daemon;
    QProcess m_colord;
    QScopedPointer<QDBusConnection> m_bus;
    QString m_profilePath;
};

int main(int argc, char** argv)
{
    // Before anything connects to the system bus.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", busAddress().toUtf8());
    QApplication app(argc, argv);
    TestDisplayColorProfile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_displayColorProfile.moc"
