#include "runningInstance.h"

#include "baseApplication.h"
#include "baseMainWindow.h"

#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QTimer>

#include <limits>

namespace {
const char* const kObjectPath = "/com/zyxlabs/zox2/RunningProgram";
const char* const kInterface = "com.zyxlabs.zox2.RunningProgram";
// The hand-over waits for the running program's own answer, however busy it is: the bus answers at
// once for a program that has gone, and a time limit would let a slow answer start a second program.
constexpr int kWaitForTheAnswer = std::numeric_limits<int>::max();
} // namespace

CRunningInstance::CRunningInstance(CBaseApplication* application)
    : QObject(application)
    , m_application(application)
{
}

QString CRunningInstance::serviceName()
{
    const QByteArray folder = QFileInfo(ZYX_zox2::getZyxDataDir()).absoluteFilePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("com.zyxlabs.zox2.Program.d") + QString::fromLatin1(hash);
}

bool CRunningInstance::handOver(const QStringList& files)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(serviceName()))
        return false;
    QStringList absolute;
    for (const QString& file : files)
        absolute << QFileInfo(file).absoluteFilePath();
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), QLatin1String(kObjectPath),
                                                       QLatin1String(kInterface), QStringLiteral("HandOverFiles"));
    call << absolute;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kWaitForTheAnswer);
    const bool taken = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
    ZYX_LOG('D', QStringLiteral("Files handed to the running program: %1").arg(taken ? "yes" : "no"));
    return taken;
}

bool CRunningInstance::listen(CBaseApplication* application)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    auto* instance = new CRunningInstance(application);
    if (!bus.registerObject(QLatin1String(kObjectPath), instance, QDBusConnection::ExportScriptableSlots)
        || !bus.registerService(serviceName())) {
        bus.unregisterObject(QLatin1String(kObjectPath));
        delete instance;
        return false;
    }
    return true;
}

bool CRunningInstance::HandOverFiles(const QStringList& files)
{
    QString image;
    for (const QString& file : files) {
        if (m_application->isSupportedImageFileType(file)) {
            image = file;
            break;
        }
    }
    auto* window = qobject_cast<CBaseMainWindow*>(m_application->mainWindow());
    if (image.isEmpty() || !window)
        return false;
    ZYX_LOG('D', QStringLiteral("Second start hands over ") + image);
    // The open flow may ask questions and waits for the engine: not inside the bus call.
    QTimer::singleShot(0, window, [window, image] {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
        window->saveOldAndOpenNewFile(image);
    });
    return true;
}
