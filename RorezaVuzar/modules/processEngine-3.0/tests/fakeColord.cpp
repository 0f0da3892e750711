// A stand-in for colord on a test bus: serves display devices with their profiles, as the test describes them.
//   fakeColord BUS-ADDRESS JSON
// JSON: {"devices": [{"xrandr": "DP-1", "profiles": ["/path/a.icc", ""]}], "silent": false}
// Device n lives at /org/freedesktop/ColorManager/devices/dn, profile m of it at .../profiles/dn_m.
// "silent" answers no call at all. Prints "ready" once it owns the service name, then runs until killed.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <cstdio>

namespace {

using StringMap = QMap<QString, QString>;
// Every object path here starts with this one, and it is also the path of the manager object
// itself.
const QString kRoot = QStringLiteral("/org/freedesktop/ColorManager");

// Answers for the whole object tree from one handler: no object exists per device or profile, and
// paths are compared with those built from the indices in the description. The description is
// fixed at construction, so the answers never change during a run.
class CFakeColord : public QDBusVirtualObject
{
public:
    explicit CFakeColord(const QJsonObject& description)
        : m_devices(description.value(QStringLiteral("devices")).toArray())
        , m_silent(description.value(QStringLiteral("silent")).toBool())
    {
    }

    QString introspect(const QString&) const override { return QString(); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // True tells Qt that the message was handled, so Qt sends no error reply of its own and
        // the caller waits until its timeout.
        if (m_silent)
            return true;
        connection.send(answer(message));
        return true;
    }

private:
    // Indices count from 0: the second profile of the first device is /profiles/d0_1 below the
    // root.
    static QString devicePath(int n) { return kRoot + QStringLiteral("/devices/d%1").arg(n); }
    static QString profilePath(int n, int m) { return kRoot + QStringLiteral("/profiles/d%1_%2").arg(n).arg(m); }

    // The standard Get call returns a D-Bus variant, so the value is wrapped in QDBusVariant. Sent
    // bare, it would have a different signature from the one a property reader expects.
    static QDBusMessage property(const QDBusMessage& message, const QVariant& value)
    {
        return message.createReply(QVariant::fromValue(QDBusVariant(value)));
    }

    // Tries the manager's method first, then the properties of each device and its profiles, and
    // ends in an error reply. An unknown request is therefore answered at once and does not cost
    // the caller its timeout.
    QDBusMessage answer(const QDBusMessage& message) const
    {
        const QVariantList args = message.arguments();
        if (message.path() == kRoot && message.member() == QLatin1String("GetDevicesByKind")) {
            QList<QDBusObjectPath> devices;
            // Another kind, or a call without arguments, gets an empty list and not an error.
            if (args.value(0).toString() == QLatin1String("display"))
                for (int n = 0; n < m_devices.size(); ++n)
                    devices << QDBusObjectPath(devicePath(n));
            return message.createReply(QVariant::fromValue(devices));
        }
        // The arguments are the interface and the property name. Only the name is looked at, so
        // any interface is accepted.
        if (message.member() == QLatin1String("Get") && args.size() == 2) {
            const QString name = args.at(1).toString();
            for (int n = 0; n < m_devices.size(); ++n) {
                const QJsonObject device = m_devices.at(n).toObject();
                const QJsonArray profiles = device.value(QStringLiteral("profiles")).toArray();
                if (message.path() == devicePath(n) && name == QLatin1String("Profiles")) {
                    QList<QDBusObjectPath> paths;
                    for (int m = 0; m < profiles.size(); ++m)
                        paths << QDBusObjectPath(profilePath(n, m));
                    return property(message, QVariant::fromValue(paths));
                }
                if (message.path() == devicePath(n) && name == QLatin1String("Metadata")) {
                    // A device described without "xrandr" reports an empty output name.
                    const StringMap metadata{{QStringLiteral("XRANDR_name"), device.value(QStringLiteral("xrandr")).toString()}};
                    return property(message, QVariant::fromValue(metadata));
                }
                // An empty entry in "profiles" is still a profile with a path of its own; its
                // Filename is then an empty text, which is how a test describes a profile without
                // a file.
                for (int m = 0; m < profiles.size(); ++m)
                    if (message.path() == profilePath(n, m) && name == QLatin1String("Filename"))
                        return property(message, profiles.at(m).toString());
            }
        }
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                        QStringLiteral("No such object or property"));
    }

    QJsonArray m_devices;
    bool m_silent;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: fakeColord BUS-ADDRESS JSON\n");
        return 2;
    }
    // Needed before the first Metadata reply: Qt can only marshal a map type that has been
    // registered.
    qDBusRegisterMetaType<StringMap>();
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("colord"));
    // Text that is not a JSON object gives an empty description: no devices, and not silent.
    CFakeColord colord(QJsonDocument::fromJson(QByteArray(argv[2])).object());
    // The object is registered before the name is claimed, so a client that sees the name appear
    // already finds its objects. SubPath sends every path below the root to the same handler.
    if (!bus.registerVirtualObject(kRoot, &colord, QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.ColorManager"))) {
        std::fprintf(stderr, "fakeColord: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    // As colord does when display devices appear.
    for (int n = 0; n < QJsonDocument::fromJson(QByteArray(argv[2])).object().value(QStringLiteral("devices")).toArray().size(); ++n) {
        // The signals go out before "ready" is printed, so whoever waits for that line starts its
        // own work after they were sent.
        QDBusMessage added = QDBusMessage::createSignal(kRoot, QStringLiteral("org.freedesktop.ColorManager"),
                                                        QStringLiteral("DeviceAdded"));
        added << QVariant::fromValue(QDBusObjectPath(kRoot + QStringLiteral("/devices/d%1").arg(n)));
        bus.send(added);
    }
    std::printf("ready\n");
    // Standard output to a pipe is buffered in blocks; without the flush the starting test would
    // not see the line and would give up.
    std::fflush(stdout);
    return app.exec();
}
