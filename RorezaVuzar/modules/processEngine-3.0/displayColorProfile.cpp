#include "displayColorProfile.h"
#include "HandBack.h"

#include "utilsDll/logger.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QMap>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>

#include <atomic>
#include <mutex>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ColorManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/ColorManager");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.ColorManager.Device");
const QString kProfileInterface = QStringLiteral("org.freedesktop.ColorManager.Profile");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kConnectionName = QStringLiteral("zyx-display-colour-profile");
const QString kSRGB = QStringLiteral("sRGB");

// Each call of a look-up waits at most this long: a hung colord delays the profile, not the program's end.
constexpr int kCallTimeoutMs = 250;

using StringMap = QMap<QString, QString>;

// The first argument of colord's answer to a call, or an invalid variant (with a log line) on any failure.
QVariant callColord(const QDBusConnection& bus, int timeoutMs, const QString& path, const QString& interface,
                    const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        ZYX_LOG('D', QStringLiteral("colord %1 error: %2 %3").arg(method, reply.errorName(), reply.errorMessage()));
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
    ZYX_LOG('I', QStringLiteral("Display colour profile: ") + profile);
    return profile;
}

namespace {

// Whether the look-up connection listens to colord's changes: set and cleared by the look-ups, one at a time.
std::atomic<bool> g_subscribed{false};

// One look-up with the program's own connection, on the look-up pool.
QString lookUpOnSystemBus(const QString& screenName, QObject* watcher)
{
    // A connection of our own rather than the shared system-bus one: when the bus cannot be reached it is
    // dropped, so a later look-up tries again. It is made here, since connecting may wait without limit.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SystemBus, kConnectionName);
    const QString profile = lookUpDisplayColorProfile(bus, screenName, kCallTimeoutMs);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(kConnectionName);
        g_subscribed = false;
    } else if (!g_subscribed) {
        // Any sender: colord may start after the program.
        for (const char* change : {"DeviceAdded", "DeviceRemoved", "DeviceChanged", "ProfileChanged"})
            bus.connect(QString(), kManagerPath, kService, QLatin1String(change), watcher, SLOT(refresh()));
        g_subscribed = true;
    }
    return profile;
}

QPointer<CDisplayColorProfileWatcher> g_watcher;

} // namespace

CDisplayColorProfileWatcher* CDisplayColorProfileWatcher::instance()
{
    static std::mutex creation;
    const std::lock_guard<std::mutex> lock(creation);
    QCoreApplication* application = QCoreApplication::instance();
    if (!g_watcher && application)
        g_watcher = new CDisplayColorProfileWatcher(application);
    return g_watcher.data();
}

CDisplayColorProfileWatcher::CDisplayColorProfileWatcher(QObject* parent)
    : QObject(nullptr)
    , m_profile(kSRGB)
    , m_lookUps(new QThreadPool)
    , m_lookUp(new QFutureWatcher<QString>(this))
{
    // One look-up at a time, on a pool of its own: a bus that does not answer holds no other work.
    m_lookUps->setMaxThreadCount(1);
    connect(m_lookUp, &QFutureWatcherBase::finished, this, &CDisplayColorProfileWatcher::onLookedUp);
    // Made on whichever thread asked first; it belongs with the application object.
    moveToThread(parent->thread());
    if (auto* gui = qobject_cast<QGuiApplication*>(parent)) {
        connect(gui, &QGuiApplication::primaryScreenChanged, this, &CDisplayColorProfileWatcher::refresh);
        connect(gui, &QGuiApplication::screenAdded, this, &CDisplayColorProfileWatcher::refresh);
        connect(gui, &QGuiApplication::screenRemoved, this, &CDisplayColorProfileWatcher::refresh);
    }
    setParent(parent);
    // The first look-up starts on the application's thread, which its watcher belongs to.
    QMetaObject::invokeMethod(this, "refresh", Qt::QueuedConnection);
}

CDisplayColorProfileWatcher::~CDisplayColorProfileWatcher()
{
    // A look-up blocked on a bus that never answers is left to the end of the process.
    if (m_lookUps->waitForDone(5000)) {
        delete m_lookUps;
        QDBusConnection::disconnectFromBus(kConnectionName);
    }
}

QString CDisplayColorProfileWatcher::profile() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_profile;
}

void CDisplayColorProfileWatcher::refresh()
{
    // A look-up asked for while one runs follows it, for what may have changed meanwhile.
    if (m_lookUp->isRunning()) {
        m_lookUpDue = true;
        return;
    }
    m_lookUpDue = false;
    m_lookUp->setFuture(runOffGuiThread<QString>(
        m_lookUps, [screen = mainScreenName(), this] { return lookUpOnSystemBus(screen, this); }));
}

void CDisplayColorProfileWatcher::onLookedUp()
{
    const QString profile = takeResult(m_lookUp->future());
    bool changed = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        changed = profile != m_profile;
        m_profile = profile;
    }
    if (changed)
        emit profileChanged(profile);
    emit lookedUp();
    if (m_lookUpDue)
        refresh();
}

QString displayColorProfile()
{
    CDisplayColorProfileWatcher* watcher = CDisplayColorProfileWatcher::instance();
    return watcher ? watcher->profile() : kSRGB;
}

