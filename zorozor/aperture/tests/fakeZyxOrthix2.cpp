// Stands in for the program in the photo-library plug-in's tests: logs its arguments (one run per
// line) and whether the host's name was on the session bus when it started, waits a little if asked,
// and writes the next exit code of ZYX_FAKE_APP_CODES into the file that --exit-code-file names; then it
// lingers for ZYX_FAKE_APP_LINGER_MS before it ends.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QStringList>
#include <QThread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    QFile log(qEnvironmentVariable("ZYX_FAKE_APP_LOG"));
    int run = 0;
    if (log.open(QIODevice::ReadOnly))
        run = log.readAll().count('\n');
    log.close();
    if (log.open(QIODevice::Append))
        log.write(arguments.join(QLatin1Char(' ')).toUtf8() + '\n');
    log.close();
    QFile hosts(qEnvironmentVariable("ZYX_FAKE_APP_HOST_LOG"));
    if (hosts.open(QIODevice::Append)) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        const bool there = bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("com.zyxlabs.zox2.ArgumentsHost"));
        hosts.write(there ? "host\n" : "no host\n");
    }
    hosts.close();
    QThread::msleep(qEnvironmentVariableIntValue("ZYX_FAKE_APP_DELAY_MS"));
    const QStringList codes = qEnvironmentVariable("ZYX_FAKE_APP_CODES").split(QLatin1Char(','));
    const int index = arguments.indexOf(QStringLiteral("--exit-code-file"));
    const QString code = codes.value(run);
    if (index >= 0 && index + 1 < arguments.size() && code != QLatin1String("none")) {
        QFile file(arguments.at(index + 1));
        if (file.open(QIODevice::WriteOnly))
            file.write(code.toLatin1());
    }
    QThread::msleep(qEnvironmentVariableIntValue("ZYX_FAKE_APP_LINGER_MS"));
    return 0;
}
