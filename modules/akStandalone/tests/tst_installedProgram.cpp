// The program as `cmake --install` leaves it: the build installed into a folder of the test's own holds every
// piece the program starts or loads at run time, each where the program looks for it and with its libraries
// found inside the installation, and a crash of the installed program brings up the installed crash
// sender's window (on an X server of the test's own).

#include "ownXServer.h"
#include "programRun.h"

#include <utilsDll/crashReportFiles.h>
#include <utilsDll/settings.h>
#include <utilsDll/sharedConstants.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

using namespace ZYX_zox2;

namespace {

QString installed(const QString& prefix, const char* relative)
{
    return QDir(prefix).filePath(QString::fromUtf8(relative));
}

// A property of a window as text (8-bit formats only), empty when the window has none.
QByteArray textProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    QByteArray text;
    if (reply && reply->format == 8)
        text = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                          xcb_get_property_value_length(reply));
    std::free(reply);
    return text;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// The mapped window below `window` whose title begins with `title`, 0 when there is none.
xcb_window_t findShownWindow(xcb_connection_t* connection, xcb_window_t window, const QByteArray& title,
                             xcb_atom_t netWmName)
{
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    if (shown && (textProperty(connection, window, XCB_ATOM_WM_NAME).startsWith(title)
                  || textProperty(connection, window, netWmName).startsWith(title)))
        return window;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    xcb_window_t found = 0;
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
            found = findShownWindow(connection, children[i], title, netWmName);
    }
    std::free(tree);
    return found;
}

// The process that shows a window, as Qt records it on its windows; 0 when the window does not say.
qint64 windowProcess(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, atom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr);
    qint64 pid = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        pid = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return pid;
}

} // namespace

class TestInstalledProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(ZYX_CMAKE_COMMAND), {"--install", binaryDir(), "--prefix", m_prefix.path()});
        QVERIFY(install.waitForFinished(functionLimitMs(300000) / 2));
        const QByteArray output = install.readAll();
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, output.right(3000).constData());
    }

    // What the program starts or loads, at the place it looks for it: the crash sender and the metadata
    // check are programs, the logger library is loaded beside the shared library, the modules lie in the
    // data folder found from the program's own folder.
    void everyRunTimePieceIsInstalled_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("program");
        QTest::newRow("program") << installed(m_prefix.path(), ZYX_INSTALL_BINDIR "/ZyxOrthix2") << true;
        QTest::newRow("crash sender beside the program")
            << installed(m_prefix.path(), ZYX_INSTALL_BINDIR "/CrashSender") << true;
        QTest::newRow("metadata check") << installed(m_prefix.path(), ZYX_METADATA_CHECK_DIR "/zyxMetadataCheck")
                                        << true;
        QTest::newRow("shared library") << installed(m_prefix.path(), ZYX_LIBRARY_DIR "/libUtilsDllzox2.so") << false;
        QTest::newRow("logger library") << installed(m_prefix.path(), ZYX_LIBRARY_DIR "/libLoggerDllzox2.so") << false;
        QTest::newRow("desktop entry")
            << installed(m_prefix.path(), ZYX_INSTALL_DATADIR "/applications/zyxorthix2.desktop") << false;
    }

    void everyRunTimePieceIsInstalled()
    {
        QFETCH(QString, path);
        QFETCH(bool, program);
        const QFileInfo file(path);
        QVERIFY2(file.isFile(), qPrintable(path));
        QCOMPARE(file.isExecutable(), program);
        if (!program && !path.endsWith(QLatin1String(".so")))
            return;
        // Every library it needs is found, ours inside the installation and not in the build.
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {path});
        QVERIFY(ldd.waitForFinished());
        const QByteArray libraries = ldd.readAllStandardOutput();
        QVERIFY2(ldd.exitCode() == 0 && !libraries.contains("not found"), libraries.constData());
        QVERIFY2(!libraries.contains(QFile::encodeName(binaryDir())), libraries.constData());
        const QString shared = installed(m_prefix.path(), ZYX_LIBRARY_DIR "/libUtilsDllzox2.so");
        for (const QByteArray& line : libraries.split('\n')) {
            const int arrow = line.indexOf("libUtilsDllzox2.so => ");
            if (arrow < 0)
                continue;
            const QByteArray found = line.mid(arrow).split(' ').value(2);
            QCOMPARE(QFileInfo(QFile::decodeName(found)).canonicalFilePath(), QFileInfo(shared).canonicalFilePath());
        }
    }

    void everyCalibrationModuleIsInstalled()
    {
        const QStringList filter{QStringLiteral("*.caf")};
        const QStringList built =
            QDir(binaryDir() + QStringLiteral("/bin/" ZYX_BUNDLED_MODULES)).entryList(filter, QDir::Files);
        const QStringList shipped =
            QDir(installed(m_prefix.path(), ZYX_INSTALL_BINDIR "/" ZYX_BUNDLED_MODULES)).entryList(filter, QDir::Files);
        QVERIFY(!built.isEmpty());
        QCOMPARE(shipped, built);
    }

    // The installed program, crashed while its window is up, starts the installed crash sender, which
    // takes the report and shows its window.
    void aCrashShowsTheSendersWindow()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed");
        setCrashReportSent(true);
        setStatisticSent(false);
        QProcess server;
        const QByteArray display = startOwnXServer(server, xvfb, functionLimitMs(300000) / 4).toLatin1();
        QVERIFY2(!display.isEmpty(), "Xvfb named no display");
        std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
            xcb_connect(display.constData(), nullptr), xcb_disconnect);
        QVERIFY(!xcb_connection_has_error(connection.get()));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
        const xcb_atom_t netWmName = atom(connection.get(), "_NET_WM_NAME");

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(installed(m_prefix.path(), ZYX_INSTALL_BINDIR "/ZyxOrthix2"), QStringList());
        QVERIFY(QTest::qWaitFor([&] {
            return findShownWindow(connection.get(), root, g_appTitle.toUtf8(), netWmName)
                || program.state() == QProcess::NotRunning;
        }, functionLimitMs(300000) / 4));
        QVERIFY2(program.state() == QProcess::Running, "the installed program ended by itself");
        QCOMPARE(getSettingsValue(g_standaloneCrashFlag).toString(), g_appStarted);

        ::kill(pid_t(program.processId()), SIGSEGV);
        QVERIFY(program.waitForFinished(functionLimitMs(300000) / 4));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        const QByteArray title = (g_appTitle + QStringLiteral(" Crash Report")).toUtf8();
        xcb_window_t sender = 0;
        const bool senderShown = QTest::qWaitFor(
            [&] { return (sender = findShownWindow(connection.get(), root, title, netWmName)) != 0; },
            functionLimitMs(300000) / 4);
        const qint64 senderProcess = sender ? windowProcess(connection.get(), sender) : 0;
        if (senderProcess > 0)
            ::kill(pid_t(senderProcess), SIGTERM);
        server.kill();
        server.waitForFinished();
        QVERIFY2(senderShown, "no crash sender window");
        // The sender took the report out of the crashed run's place.
        QVERIFY(!QFile::exists(pendingCrashReportPath()));
        QCOMPARE(waitingCrashReports().size(), 1);
    }

private:
    QTemporaryDir m_prefix;
};

QTEST_GUILESS_MAIN(TestInstalledProgram)
#include "tst_installedProgram.moc"
