#pragma once
// Notifications between processes of one user: a signal on the D-Bus session bus whose member is
// the notification's name and whose one argument is its object text.
#include <QDBusMessage>
#include <QObject>
#include <QString>

#define ZYX_NOTIFICATION_PATH "/com/zyxlabs/zox2/notifications"
#define ZYX_NOTIFICATION_INTERFACE "com.zyxlabs.zox2.DistributedNotification"
// Owned by a host from before it starts the program until it has forwarded the program's arguments:
// a program started without arguments waits for an answer only while this name has an owner.
#define ZYX_ARGUMENTS_HOST_SERVICE "com.zyxlabs.zox2.ArgumentsHost"

class DistributedNotificationCenter : public QObject
{
    Q_OBJECT
public:
    explicit DistributedNotificationCenter(QObject* parent = nullptr);

    // Sends at once; false when there is no session bus.
    static bool post(const QString& name, const QString& object);
    // Starts hearing one notification name, with any object.
    bool observe(const QString& name);
    void stopObserving();

signals:
    void notified(const QString& name, const QString& object);

private slots:
    void onSignal(const QString& object, const QDBusMessage& message);

private:
    QStringList m_names;
};
