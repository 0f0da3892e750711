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
    // The application object whose end of the event loop waits for the lookups.
    QPointer<QCoreApplication> watched;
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

// Returns when no lookup runs any more, or after the resolver's own limits; events are processed
// meanwhile. A lookup cannot be stopped once it runs, and at the application's end an answer has been
// seen never to arrive (under load), hence the bound: an answer that comes later finds its receiver gone.
void waitForRunning()
{
    State& current = state();
    if (current.running == 0 || current.waiting)
        return;
    QEventLoop loop;
    current.waiting = &loop;
    QTimer::singleShot(kLongestEndWait, &loop, &QEventLoop::quit);
    loop.exec();
    current.waiting = nullptr;
}

// Qt hands a lookup's answer to the receiver's thread through an object of its own that it deletes
// when the event loop's end is announced (aboutToQuit): an answer being handed over at that moment
// goes to a deleted object, and the process crashes. So the announcement first waits for the lookups
// still running; connected before the first lookup starts, this runs before any of Qt's own.
void waitAtEveryLoopEnd(QCoreApplication* application)
{
    State& current = state();
    if (current.watched == application)
        return;
    current.watched = application;
    QObject::connect(application, &QCoreApplication::aboutToQuit, application, &waitForRunning,
                     Qt::DirectConnection);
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
    waitAtEveryLoopEnd(application);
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
    state().ended = true;
    waitForRunning();
}

} // namespace HostLookups
