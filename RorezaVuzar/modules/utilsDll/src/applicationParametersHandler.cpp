#include "utilsDll/applicationParametersHandler.h"

#include "CParametersNotificationController.h"
#include "utilsDll/logger.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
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

namespace {
const QString kAnnounce = QStringLiteral("APP_CAN_HANDLE_CMD_LINE_ARGSzox2");
const QString kAnswer = QStringLiteral("CMD_LINE_ARGSzox2");
// An argument file is a handful of lines; anything bigger is not one.
constexpr qint64 kMaxArgumentFileSize = 1024 * 1024;
} // namespace

CParametersNotificationController::CParametersNotificationController(CApplicationParametersHandler_Abstract* handler)
    : m_handler(handler)
    , m_handlerUuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    m_listening = bus.connect(QString(), QLatin1String(g_notificationPath), QLatin1String(g_notificationInterface),
                              kAnswer, this, SLOT(onParametersReceived(QString)));
    QDBusMessage announcement = QDBusMessage::createSignal(QLatin1String(g_notificationPath),
                                                           QLatin1String(g_notificationInterface), kAnnounce);
    announcement << m_handlerUuid;
    bus.send(announcement);
}

CParametersNotificationController::~CParametersNotificationController()
{
    stopListening();
}

void CParametersNotificationController::stopListening()
{
    if (!m_listening)
        return;
    m_listening = false;
    QDBusConnection::sessionBus().disconnect(QString(), QLatin1String(g_notificationPath),
                                             QLatin1String(g_notificationInterface), kAnswer, this,
                                             SLOT(onParametersReceived(QString)));
}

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
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
        && status.st_uid == ::getuid() && status.st_size <= kMaxArgumentFileSize;
}

void CParametersNotificationController::onParametersReceived(const QString& path)
{
    if (!m_handler || !m_listening)
        return;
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
            for (const QByteArray& line : text.split('\n')) {
                if (!line.isEmpty())
                    arguments.push_back(line.toStdString());
            }
            if (!arguments.empty())
                m_handler->onApplicationCommandLineArgumentsReceived(arguments);
        }
    }
    // One answer is taken, whatever it held.
    stopListening();
    emit answered();
}

CApplicationParametersHandler_Abstract::CApplicationParametersHandler_Abstract(int& argc, char**)
{
    if (argc == 1)
        m_controller.reset(new CParametersNotificationController(this));
}

CApplicationParametersHandler_Abstract::~CApplicationParametersHandler_Abstract() = default;

void CApplicationParametersHandler_Abstract::onApplicationCommandLineArgumentsReceived(
    const std::list<std::string>& arguments)
{
    QStringList received{QCoreApplication::applicationFilePath()};
    for (const std::string& argument : arguments)
        received << QString::fromUtf8(argument.data(), int(argument.size()));
    m_arguments = received;
}

void CApplicationParametersHandler_Abstract::onArgumentsProcessed() const
{
    if (m_controller)
        m_controller->stopListening();
}

void CApplicationParametersHandler_Abstract::waitForForwardedArguments(int timeoutMs) const
{
    if (!m_controller || !m_controller->isListening())
        return;
    QEventLoop loop;
    QObject::connect(m_controller.get(), &CParametersNotificationController::answered, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace ZYX_zox2
