/*
 * Sends and hears named notifications as D-Bus signals on a fixed path and interface. Observed
 * names all lead to one slot, which reads the name back from the message and passes it on through
 * notified.
 */
#include "ZyxPhotoLibraryHost/DistributedNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>

DistributedNotificationCenter::DistributedNotificationCenter(QObject* parent) : QObject(parent) {}

bool DistributedNotificationCenter::post(const QString& name, const QString& object)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage message =
        QDBusMessage::createSignal(QStringLiteral(ZYX_NOTIFICATION_PATH), QStringLiteral(ZYX_NOTIFICATION_INTERFACE), name);
    message << object;
    // True means the message was queued for sending, not that anyone heard it.
    return bus.send(message);
}

bool DistributedNotificationCenter::observe(const QString& name)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The empty service name accepts any sender. Qt fills the slot's trailing QDBusMessage itself,
    // so the signal still carries one argument.
    if (!bus.isConnected()
        || !bus.connect(QString(), QStringLiteral(ZYX_NOTIFICATION_PATH), QStringLiteral(ZYX_NOTIFICATION_INTERFACE), name,
                        this, SLOT(onSignal(QString,QDBusMessage))))
        return false;
    m_names << name;
    return true;
}

void DistributedNotificationCenter::stopObserving()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Qt drops a connection only when the arguments equal those given to connect.
    for (const QString& name : qAsConst(m_names))
        bus.disconnect(QString(), QStringLiteral(ZYX_NOTIFICATION_PATH), QStringLiteral(ZYX_NOTIFICATION_INTERFACE), name,
                       this, SLOT(onSignal(QString,QDBusMessage)));
    m_names.clear();
}

void DistributedNotificationCenter::onSignal(const QString& object, const QDBusMessage& message)
{
    emit notified(message.member(), object);
}
