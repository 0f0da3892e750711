// A start of the program without arguments, as a user starts it by hand: the time from starting the
// process to its main window shown. The program takes its running-program name on the session bus
// right after it has shown the window, so the bench hears the moment from the bus. Every run uses
// one fresh data folder, after a first start that is not counted. Prints the median and the range:
//   dbus-run-session -- taskset -c 0,1 bench_programStart [--runs N] [--program PATH]

#include "latencyBench.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Hears the running-program name taken on the bus.
class WindowShownWatcher : public QObject
{
    Q_OBJECT
public:
    bool listen()
    {
        return QDBusConnection::sessionBus().connect(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
            SLOT(onNameOwnerChanged(QString,QString,QString)));
    }

signals:
    void shown();

private slots:
    void onNameOwnerChanged(const QString& name, const QString&, const QString& newOwner)
    {
        if (name.startsWith(QLatin1String("com.zyxlabs.zox2.Program.")) && !newOwner.isEmpty())
            emit shown();
    }
};

// Milliseconds from the process start to the window shown; -1 when the program ended first or took
// more than a minute.
double timeToWindow(const QString& program, const QProcessEnvironment& environment, WindowShownWatcher& watcher)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    double elapsed = -1;
    QElapsedTimer clock;
    const auto connection = QObject::connect(&watcher, &WindowShownWatcher::shown, &loop, [&] {
        elapsed = clock.nsecsElapsed() / 1e6;
        loop.quit();
    });
    QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    clock.start();
    process.start(program, QStringList());
    loop.exec();
    QObject::disconnect(connection);
    process.kill();
    process.waitForFinished();
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const LatencyBenchOptions options = parseLatencyBenchOptions(args);
    const QString program = options.program.isEmpty() ? QStringLiteral(ZYX_PROGRAM) : options.program;
    WindowShownWatcher watcher;
    if (!QDBusConnection::sessionBus().isConnected() || !watcher.listen()) {
        std::fprintf(stderr, "No session bus: run under dbus-run-session\n");
        return 1;
    }
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZOX2_HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir(home.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));

    if (timeToWindow(program, environment, watcher) < 0) {
        std::fprintf(stderr, "%s did not show its window\n", qPrintable(program));
        return 1;
    }
    std::vector<double> times;
    for (int i = 0; i < options.runs; ++i) {
        const double ms = timeToWindow(program, environment, watcher);
        if (ms >= 0)
            times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("start without arguments to the window shown: median %.1f ms (min %.1f, max %.1f, %zu of %d runs)\n",
                median(times), times.empty() ? -1.0 : times.front(), times.empty() ? -1.0 : times.back(), times.size(),
                options.runs);
    return times.size() == std::size_t(options.runs) ? 0 : 1;
}

#include "bench_programStart.moc"
