/*
 * Lets a program started without arguments receive them from a host process over the D-Bus session
 * bus. The controller subscribes to the answer signal, looks for the host and announces its UUID;
 * the answer names a file whose lines are the arguments. The handler stores them behind the
 * program path, as in an ordinary argument list. waitForForwardedArguments() turns a local event
 * loop until the answer arrives, the host leaves or the time is up.
 */
#include "utilsDll/applicationParametersHandler.h"

#include "CParametersNotificationController.h"
#include "utilsDll/logger.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace ZYX_zox2 {

const char* const g_notificationPath = "/com/zyxlabs/zox2/notifications";
const char* const g_notificationInterface = "com.zyxlabs.zox2.DistributedNotification";
const char* const g_argumentsHostService = "com.zyxlabs.zox2.ArgumentsHost";

namespace {
const QString kAnnounce = QStringLiteral("APP_CAN_HANDLE_CMD_LINE_ARGSzox2");
const QString kAnswer = QStringLiteral("CMD_LINE_ARGSzox2");
// An argument file is a handful of lines; anything bigger is not one.
constexpr qint64 kMaxArgumentFileSize = 1024 * 1024;
} // namespace

// The UUID is both the content of the announcement and the file name an answer must carry, which
// ties an answer to this process. Without a session bus nothing is subscribed or announced.
CParametersNotificationController::CParametersNotificationController(CApplicationParametersHandler_Abstract* handler)
    : m_handler(handler)
    , m_handlerUuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The subscription comes before the announcement, or a quick answer could be missed. The empty
    // service name accepts the signal from any sender, so onParametersReceived() has to check the
    // path itself.
    m_listening = bus.connect(QString(), QLatin1String(g_notificationPath), QLatin1String(g_notificationInterface),
                              kAnswer, this, SLOT(onParametersReceived(QString)));
    // The host is watched before the bus is asked, so that it is heard leaving right after the
    // question. The question goes before the announcement: a host gives up its name only after it
    // has answered, so an owner found here hears the announcement and answers it or leaves.
    const QString host = QLatin1String(g_argumentsHostService);
    auto* watcher = new QDBusServiceWatcher(host, bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &CParametersNotificationController::onHostUnregistered);
    m_hostWaiting = bus.interface()->isServiceRegistered(host);
    if (!m_hostWaiting)
        delete watcher;
    QDBusMessage announcement = QDBusMessage::createSignal(QLatin1String(g_notificationPath),
                                                           QLatin1String(g_notificationInterface), kAnnounce);
    announcement << m_handlerUuid;
    bus.send(announcement);
}

CParametersNotificationController::~CParametersNotificationController()
{
    stopListening();
}

// May be called repeatedly. The flag also makes onParametersReceived() drop a signal that is still
// delivered later, and disconnect() has to name the same match values as connect() did.
void CParametersNotificationController::stopListening()
{
    if (!m_listening)
        return;
    m_listening = false;
    QDBusConnection::sessionBus().disconnect(QString(), QLatin1String(g_notificationPath),
                                             QLatin1String(g_notificationInterface), kAnswer, this,
                                             SLOT(onParametersReceived(QString)));
}

// Accepts a file only if it is named after this UUID, lies directly in the runtime or temporary
// folder, belongs to this user and holds at most 1 MiB. A file in a subfolder of the temporary
// folder fails the folder comparison.
bool CParametersNotificationController::isExpectedArgumentFile(const QString& path) const
{
    const QFileInfo info(path);
    if (info.fileName() != m_handlerUuid)
        return false;
    const QString folder = info.absolutePath();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder != QDir::cleanPath(runtime) && folder != QDir::cleanPath(QDir::tempPath()))
        return false;
    struct stat status;
    // lstat() looks at a symbolic link itself instead of its target, so a link fails the S_ISREG
    // test.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
        && status.st_uid == ::getuid() && status.st_size <= kMaxArgumentFileSize;
}

void CParametersNotificationController::onParametersReceived(const QString& path)
{
    if (!m_handler || !m_listening)
        return;
    // An empty path is a valid answer meaning "no arguments": the handler is not called, but the
    // wait still ends.
    if (!path.isEmpty()) {
        if (!isExpectedArgumentFile(path)) {
            // Someone else's file is neither read nor deleted, and our own answer may still come.
            ZYX_LOG('D', QStringLiteral("Ignored arguments file ") + path);
            return;
        }
        {
            QFile file(path);
            const bool readable = file.open(QIODevice::ReadOnly);
            const QByteArray text = readable ? file.readAll() : QByteArray();
            file.close();
            QFile::remove(path);
            std::list<std::string> arguments;
            // One argument per line, blank lines dropped: "-a", an empty line and "file" give two
            // arguments. An empty argument can therefore not be passed on this way.
            for (const QByteArray& line : text.split('\n')) {
                if (!line.isEmpty())
                    arguments.push_back(line.toStdString());
            }
            if (!arguments.empty())
                m_handler->onApplicationCommandLineArgumentsReceived(arguments);
        }
    }
    // One answer is taken, whatever it held.
    m_answered = true;
    stopListening();
    emit answered();
}

// Clearing the flag first makes hostLeft() go out once at most, and a host that was not there at
// the start is ignored.
void CParametersNotificationController::onHostUnregistered()
{
    if (!m_hostWaiting)
        return;
    m_hostWaiting = false;
    emit hostLeft();
}

CApplicationParametersHandler_Abstract::CApplicationParametersHandler_Abstract(int& argc, char**)
{
    // An argc of 1 is the program name alone; with arguments of its own the program asks nobody,
    // and the null controller records that.
    if (argc == 1)
        m_controller.reset(new CParametersNotificationController(this));
}

CApplicationParametersHandler_Abstract::~CApplicationParametersHandler_Abstract() = default;

void CApplicationParametersHandler_Abstract::onApplicationCommandLineArgumentsReceived(
    const std::list<std::string>& arguments)
{
    // The program path takes the first place, where argv[0] would be, so the forwarded arguments
    // begin at index 1.
    QStringList received{QCoreApplication::applicationFilePath()};
    for (const std::string& argument : arguments)
        received << QString::fromUtf8(argument.data(), int(argument.size()));
    m_arguments = received;
}

// From here on a late answer is ignored and can no longer replace the arguments already processed.
void CApplicationParametersHandler_Abstract::onArgumentsProcessed() const
{
    if (m_controller)
        m_controller->stopListening();
}

CApplicationParametersHandler_Abstract::EHostAnswer
CApplicationParametersHandler_Abstract::waitForForwardedArguments(int timeoutMs) const
{
    // A start with arguments asked for none.
    if (!m_controller)
        return eNoHostToWaitFor;
    // Checked before the loop is set up, because a signal that was emitted earlier would not quit
    // it and the wait would run to its timeout.
    if (m_controller->hasAnswered()) {
        ZYX_LOG('D', QStringLiteral("Forwarded arguments: answered before the wait"));
        return eHostAnswered;
    }
    if (!m_controller->isHostWaiting()) {
        ZYX_LOG('D', QStringLiteral("Forwarded arguments: no host to wait for"));
        return eNoHostToWaitFor;
    }
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QObject::connect(m_controller.get(), &CParametersNotificationController::answered, &loop, &QEventLoop::quit);
    QObject::connect(m_controller.get(), &CParametersNotificationController::hostLeft, &loop, &QEventLoop::quit);
    // With the loop as its context the timer call is dropped when the loop is destroyed, so an
    // early answer leaves no call to a dead object.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // The result comes from the state, not from the signal that ended the loop. An answer takes
    // precedence, so a host that answers and then leaves still counts as answered.
    const EHostAnswer result =
        m_controller->hasAnswered() ? eHostAnswered : m_controller->isHostWaiting() ? eHostTimedOut : eHostLeft;
    const char* const outcome = result == eHostAnswered ? "answered" : result == eHostLeft ? "the host left" : "no answer";
    ZYX_LOG('D', QStringLiteral("Forwarded arguments: %1 after %2 ms").arg(QLatin1String(outcome)).arg(clock.elapsed()));
    return result;
}

} // namespace ZYX_zox2
