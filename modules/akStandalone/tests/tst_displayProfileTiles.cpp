// A new display colour profile reaches every picture on screen: the previews and the tiles over them, in
// the single view and in the before/after pair. The program learns the profile from colord on the system
// bus; the test points the system bus at a dbus-daemon of its own, started before the program connects,
// and serves colord from the fakeColord helper.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "BaseGraphicsScene.h"
#include "BaseGraphicsView.h"
#include "BeforeAfterView.h"
#include "displayColorProfile.h"
#include "displayProfileTesting.h"
#include "mainWindow.h"

#include <QDir>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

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

// The system bus of the test: a dbus-daemon started before the program makes its first connection, which
// it keeps. Stopped at the end of the run.
class CTestSystemBus
{
public:
    CTestSystemBus()
    {
        if (!busFolder().isValid())
            return;
        const QString config = busFolder().filePath(QStringLiteral("bus.conf"));
        if (!writeTestBusConfig(config, busAddress()))
            return;
        const QByteArray option = "--config-file=" + QFile::encodeName(config);
        char program[] = "dbus-daemon";
        char nofork[] = "--nofork";
        char* arguments[] = {program, const_cast<char*>(option.constData()), nofork, nullptr};
        if (::posix_spawnp(&m_daemon, program, nullptr, nullptr, arguments, environ) != 0) {
            m_daemon = 0;
            return;
        }
        const QString socket = busFolder().filePath(QStringLiteral("system_bus_socket"));
        for (int i = 0; i < 200 && !QFile::exists(socket); ++i)
            ::usleep(50000);
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", busAddress().toUtf8());
    }
    ~CTestSystemBus()
    {
        if (m_daemon <= 0)
            return;
        ::kill(m_daemon, SIGTERM);
        ::waitpid(m_daemon, nullptr, 0);
    }
    bool isUp() const { return m_daemon > 0 && QFile::exists(busFolder().filePath(QStringLiteral("system_bus_socket"))); }

private:
    pid_t m_daemon = 0;
};

// The tile a scene shows over its preview; null when it shows none.
QImage tileOf(QGraphicsScene* scene)
{
    for (QGraphicsItem* item : scene->items()) {
        auto* pixmap = dynamic_cast<QGraphicsPixmapItem*>(item);
        if (pixmap && pixmap->zValue() >= 200)
            return pixmap->pixmap().toImage();
    }
    return QImage();
}

} // namespace

class TestDisplayProfileTiles : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
    void initTestCase() { CDocumentWindowCase::initTestCase(); }

    void cleanup()
    {
        m_colord.kill();
        m_colord.waitForFinished();
    }

    void everyTileOnScreenFollowsTheProfile_data()
    {
        QTest::addColumn<QString>("view"); // the tool-bar action of the view shown
        // The display's new profile: each case's own, since the program keeps the one it learnt last.
        QTest::addColumn<double>("gamma");
        QTest::newRow("single view") << QStringLiteral("actionViewSingle") << 1.0;
        QTest::newRow("before and after") << QStringLiteral("actionViewDouble") << 1.5;
    }

    void everyTileOnScreenFollowsTheProfile()
    {
        QFETCH(QString, view);
        QFETCH(double, gamma);
        const QString profile = busFolder().filePath(QStringLiteral("display gamma %1.icc").arg(gamma));
        QVERIFY(writeDisplayProfile(profile, gamma));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        CMainWindow* window = mainWindow();
        auto* action = window->findChild<QAction*>(view);
        QVERIFY(action);
        if (!action->isChecked())
            QVERIFY(clickToolBar(action));
        QVERIFY(waitForIdleWindow());
        const Ui_MainWindow& form = window->form();
        QList<CBaseGraphicsView*> shown;
        for (CBaseGraphicsView* each : std::initializer_list<CBaseGraphicsView*>{
                 form.graphicsViewSingle, form.graphicsViewDBefore, form.graphicsViewDAfter})
            if (each->isVisible())
                shown << each;
        QCOMPARE(shown.size(), view == QLatin1String("actionViewSingle") ? 1 : 2);
        QList<QImage> before;
        for (CBaseGraphicsView* each : shown) {
            QTRY_VERIFY(!tileOf(each->scene()).isNull());
            before << tileOf(each->scene());
        }

        // colord comes with the display's own profile.
        const QByteArray service = "{\"devices\": [{\"xrandr\": \"DP-1\", \"profiles\": [\""
            + profile.toUtf8() + "\"]}], \"silent\": false}";
        QVERIFY(startFakeColord(m_colord, busAddress(), service));
        QTRY_COMPARE_WITH_TIMEOUT(displayColorProfile(), profile, 10000);
        QVERIFY(waitForIdleWindow());
        for (int i = 0; i < shown.size(); ++i) {
            QGraphicsScene* scene = shown[i]->scene();
            QTRY_VERIFY2_WITH_TIMEOUT(!tileOf(scene).isNull() && tileOf(scene) != before[i],
                                      qPrintable(shown[i]->objectName()), 30000);
        }

        QVERIFY(discardPicture(answers));
    }

private:
    QProcess m_colord;
};

int main(int argc, char** argv)
{
    // Before the program's first connection to the system bus.
    CTestSystemBus bus;
    if (!bus.isUp()) {
        qWarning("dbus-daemon is needed (package dbus)");
        return 1;
    }
    return runWindowTest(argc, argv, [](int testArgc, char** testArgv) {
        TestDisplayProfileTiles test;
        return QTest::qExec(&test, testArgc, testArgv);
    });
}

#include "tst_displayProfileTiles.moc"
