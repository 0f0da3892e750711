#include "displayColorProfile.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMap>
#include <QMutex>
#include <QScreen>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ColorManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/ColorManager");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.ColorManager.Device");
const QString kProfileInterface = QStringLiteral("org.freedesktop.ColorManager.Profile");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kConnectionName = QStringLiteral("zyx-display-colour-profile");
const QString kSRGB = QStringLiteral("sRGB");

// The look-up runs on the GUI thread whenever a task is created: a bus that does not answer must not hold it.
constexpr int kCallTimeoutMs = 250;
// Tasks are created many times a second while a slider moves; one answer serves them for this long, so a
// changed display profile reaches the previews at the latest this much later.
constexpr qint64 kCacheLifetimeMs = 2000;

using StringMap = QMap<QString, QString>;

// The first argument of colord's answer to a call, or an invalid variant (with a debug line) on any failure.
QVariant callColord(const QDBusConnection& bus, int timeoutMs, const QString& path, const QString& interface,
                    const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qDebug() << "colord" << method << "error:" << reply.errorName() << reply.errorMessage();
        return QVariant();
    }
    return reply.arguments().first();
}

QVariant property(const QDBusConnection& bus, int timeoutMs, const QString& path, const QString& interface,
                  const QString& name)
{
    const QVariant answer = callColord(bus, timeoutMs, path, kPropertiesInterface, QStringLiteral("Get"),
                                       {interface, name});
    return answer.isValid() ? qvariant_cast<QDBusVariant>(answer).variant() : QVariant();
}

QList<QDBusObjectPath> toPaths(const QVariant& value)
{
    return value.isValid() ? qdbus_cast<QList<QDBusObjectPath>>(value) : QList<QDBusObjectPath>();
}

QString chooseDevice(const QDBusConnection& bus, const QList<QDBusObjectPath>& devices, const QString& screenName,
                     int timeoutMs)
{
    if (devices.size() > 1 && !screenName.isEmpty()) {
        for (const QDBusObjectPath& device : devices) {
            const QVariant metadata = property(bus, timeoutMs, device.path(), kDeviceInterface,
                                               QStringLiteral("Metadata"));
            if (metadata.isValid() && qdbus_cast<StringMap>(metadata).value(QStringLiteral("XRANDR_name")) == screenName)
                return device.path();
        }
    }
    return devices.first().path();
}

QString mainScreenName()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->name() : QString();
}

} // namespace

QString lookUpDisplayColorProfile(const QDBusConnection& bus, const QString& screenName, int timeoutMs)
{
    if (!bus.isConnected())
        return kSRGB;
    const QList<QDBusObjectPath> devices = toPaths(callColord(bus, timeoutMs, kManagerPath, kService,
                                                              QStringLiteral("GetDevicesByKind"),
                                                              {QStringLiteral("display")}));
    if (devices.isEmpty())
        return kSRGB;
    const QString device = chooseDevice(bus, devices, screenName, timeoutMs);
    // The first of the device's profiles is its default one.
    const QList<QDBusObjectPath> profiles = toPaths(property(bus, timeoutMs, device, kDeviceInterface,
                                                             QStringLiteral("Profiles")));
    if (profiles.isEmpty())
        return kSRGB;
    const QVariant fileName = property(bus, timeoutMs, profiles.first().path(), kProfileInterface,
                                       QStringLiteral("Filename"));
    if (fileName.userType() != QMetaType::QString)
        return kSRGB;
    const QString profile = fileName.toString();
    qDebug() << "ICCProfile:" << profile;
    return profile;
}

QString displayColorProfile()
{
    static QMutex mutex;
    static QElapsedTimer age;
    static QString cached;
    QMutexLocker lock(&mutex);
    if (age.isValid() && age.elapsed() < kCacheLifetimeMs)
        return cached;
    // A connection of our own rather than the shared system-bus one: when the bus cannot be reached it is
    // dropped, so a later look-up tries again.
    const QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SystemBus, kConnectionName);
    cached = lookUpDisplayColorProfile(bus, mainScreenName(), kCallTimeoutMs);
    if (!bus.isConnected())
        QDBusConnection::disconnectFromBus(kConnectionName);
    age.start();
    return cached;
}
