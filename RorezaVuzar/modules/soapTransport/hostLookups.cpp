#include "hostLookups.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostInfo>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace HostLookups {

namespace {

// The resolver's own limit for a lookup (two tries of five seconds each), and a little more.
constexpr int kLongestEndWait = 12000;

struct State
{
    int running = 0;
    bool ended = false;
    QEventLoop* waiting = nullptr;
};

State& state()
{
    static State value;
    return value;
}

QString endedError()
{
    return QCoreApplication::translate("HostLookups", "The program is closing.");
}

// The manager connects to the proxy when one is set, and then looks up the proxy's name only.
QString connectionHost(const QUrl& url)
{
    for (const QNetworkProxy& proxy : QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url))) {
        if (proxy.type() == QNetworkProxy::NoProxy || proxy.type() == QNetworkProxy::DefaultProxy)
            break;
        if (!proxy.hostName().isEmpty())
            return proxy.hostName();
    }
    return url.host();
}

} // namespace

void resolve(const QUrl& url, QObject* context, std::function<void(const QString& error)> done)
{
    QPointer<QObject> receiver(context);
    auto answer = [receiver, done = std::move(done)](const QString& error) {
        if (receiver)
            done(error);
    };
    QCoreApplication* application = QCoreApplication::instance();
    if (state().ended || !application) {
        // Still asynchronous, as a lookup is: callers finish their own setup first.
        QTimer::singleShot(0, context, [answer] { answer(endedError()); });
        return;
    }
    const QString host = connectionHost(url);
    ++state().running;
    // The application object is the lookup's context, so that the count goes down even when the
    // caller's context has gone.
    QHostInfo::lookupHost(host, application, [answer](const QHostInfo& info) {
        State& current = state();
        --current.running;
        if (current.waiting && current.running == 0)
            current.waiting->quit();
        if (current.ended)
            answer(endedError());
        else
            answer(info.error() == QHostInfo::NoError ? QString() : info.errorString());
    });
}

void end()
{
    State& current = state();
    current.ended = true;
    if (current.running == 0)
        return;
    // A lookup cannot be stopped once it runs; it answers within the resolver's own time limits. At the
    // application's end an answer has been seen never to arrive (under load), so the wait has a bound: an
    // answer that comes later finds its receiver gone with the application object.
    QEventLoop loop;
    current.waiting = &loop;
    QTimer::singleShot(kLongestEndWait, &loop, &QEventLoop::quit);
    loop.exec();
    current.waiting = nullptr;
}

} // namespace HostLookups
