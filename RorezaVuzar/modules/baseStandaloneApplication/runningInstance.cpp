#include "runningInstance.h"

#include "baseApplication.h"
#include "baseMainWindow.h"
#include "handOverReceiver.h"

#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QFileInfo>

namespace {
const char* const kObjectPath = "/com/zyxlabs/zox2/RunningProgram";
const char* const kInterface = "com.zyxlabs.zox2.RunningProgram";
const char* const kConnectionName = "zox2-running-program";

// The running program answers on a session-bus connection of its own. Qt's shared connection, made on
// the GUI thread, passes calls to any object only once the GUI thread's event loop has turned; the
// start's load keeps the GUI thread from its loop for as long as the picture takes, longer than a second
// start waits. This connection passes them at once, to the receiver's thread.
QDBusConnection answeringBus()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QLatin1String(kConnectionName));
}
} // namespace

CRunningInstance::CRunningInstance(CBaseApplication* application)
    : QObject(application)
    , m_application(application)
{
    m_thread.setObjectName(QStringLiteral("Second starts"));
}

CRunningInstance::~CRunningInstance()
{
    // Calls that come while the name is given up find a program that opens nothing more.
    if (m_receiver)
        m_receiver->stopTaking();
    QDBusConnection bus = answeringBus();
    bus.unregisterService(serviceName());
    bus.unregisterObject(QLatin1String(kObjectPath));
    QDBusConnection::disconnectFromBus(QLatin1String(kConnectionName));
    m_thread.quit();
    m_thread.wait();
    delete m_receiver;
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
    for (const QString& file : files) {
        absolute << QFileInfo(file).absoluteFilePath();
        // The bus carries names as UTF-8 only: a name of other bytes would reach the running program as
        // another name, so this start opens such files itself.
        if (QString::fromUtf8(absolute.last().toUtf8()) != absolute.last()) {
            ZYX_LOG('D', QStringLiteral("A file name the bus cannot carry: the files open in a window of their own"));
            return false;
        }
    }
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), QLatin1String(kObjectPath),
                                                       QLatin1String(kInterface), QStringLiteral("HandOverFiles"));
    // The moment this start stops waiting goes with the call: a running program that comes to the call
    // later (it was stopped) leaves the files to this start, which then opens them itself.
    const QDeadlineTimer givingUp(kWaitForTheAnswerMs);
    call << absolute << qint64(givingUp.deadline());
    const QDBusMessage reply = bus.call(call, QDBus::Block, kWaitForTheAnswerMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        ZYX_LOG('W', QStringLiteral("The running program did not take the files (%1: %2): they open in a window "
                                    "of their own")
                         .arg(reply.errorName(), reply.errorMessage()));
        return false;
    }
    const bool taken = reply.arguments().value(0).toBool();
    ZYX_LOG('D', QStringLiteral("Files handed to the running program: %1").arg(taken ? "yes" : "no"));
    return taken;
}

CRunningInstance* CRunningInstance::claim(CBaseApplication* application, Claim how)
{
    QDBusConnection bus = answeringBus();
    if (!bus.isConnected())
        return nullptr;
    auto* instance = new CRunningInstance(application);
    instance->m_receiver =
        new CHandOverReceiver([application](const QString& file) { return application->isSupportedImageFileType(file); });
    instance->m_receiver->moveToThread(&instance->m_thread);
    connect(instance->m_receiver, &CHandOverReceiver::filesWaiting, instance, &CRunningInstance::collectFiles);
    instance->m_thread.start();
    // The object is there before the name, so a call that finds the name finds the object.
    const bool registered = bus.registerObject(QLatin1String(kObjectPath), instance->m_receiver,
                                               QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        registered ? bus.interface()->registerService(serviceName(),
                                                      how == Claim::InTurn ? QDBusConnectionInterface::QueueService
                                                                           : QDBusConnectionInterface::DontQueueService,
                                                      QDBusConnectionInterface::DontAllowReplacement)
                   : QDBusReply<QDBusConnectionInterface::RegisterServiceReply>();
    const bool named = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    const bool inLine = how == Claim::InTurn && reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceQueued;
    if (!named && !inLine) {
        delete instance;
        return nullptr;
    }
    // The bus hands the name over by itself; calls come to the receiver from then on.
    if (inLine)
        ZYX_LOG('D', QStringLiteral("Another program answers second starts: this one does once it has ended"));
    return instance;
}

void CRunningInstance::startEnded()
{
    // Files still in the receiver came during the start as well.
    collectFiles();
    m_startEnded = true;
    collectFiles();
}

bool CRunningInstance::stopTakingUnlessFilesWait()
{
    return m_receiver->stopTakingUnlessFilesWait(!m_waitingFiles.isEmpty());
}

void CRunningInstance::stopTaking()
{
    m_receiver->stopTaking();
}

void CRunningInstance::holdAnswers()
{
    m_receiver->holdAnswers();
}

void CRunningInstance::resumeTaking()
{
    m_receiver->resumeTaking();
}

void CRunningInstance::collectFiles()
{
    const QStringList files = m_receiver->takeWaiting();
    auto* window = qobject_cast<CBaseMainWindow*>(m_application->mainWindow());
    if (!m_startEnded || !window) {
        for (const QString& file : files)
            ZYX_LOG('D', QStringLiteral("Image of a second start taken during this start: %1").arg(file));
        m_waitingFiles += files;
        return;
    }
    window->openHandedOverFiles(m_waitingFiles + files);
    m_waitingFiles.clear();
}
