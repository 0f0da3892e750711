/*
 * Holds a session bus name from hold() until release() or destruction, with m_held making repeated
 * calls of either harmless.
 */
#include "ZyxPhotoLibraryHost/SessionBusName.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

SessionBusName::SessionBusName(const QString& name) : m_name(name) {}

SessionBusName::~SessionBusName()
{
    release();
}

bool SessionBusName::hold()
{
    if (m_held)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(m_name, QDBusConnectionInterface::QueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    // A queued place counts as held: the bus passes the name on when the owner leaves, and
    // release() must then give up the place too.
    m_held = reply.isValid()
        && (reply.value() == QDBusConnectionInterface::ServiceRegistered
            || reply.value() == QDBusConnectionInterface::ServiceQueued);
    return m_held;
}

void SessionBusName::release()
{
    if (!m_held)
        return;
    m_held = false;
    QDBusConnection::sessionBus().interface()->unregisterService(m_name);
}
