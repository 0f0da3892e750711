#pragma once
// Host-name lookups for the program's own web requests.
//
// Qt resolves host names on a thread pool that it takes down with the application object, and a
// lookup that starts on that pool while the application object goes blocks for good: the process
// hangs at its end. So a request resolves its host here and is handed to QNetworkAccessManager only
// once the host is known; the manager's own lookup is then answered from Qt's host cache, without the
// pool. Before the application object goes, end() waits for the lookups still running, and so does
// every end of the application's event loop, where Qt deletes its own carriers of their answers.
//
// GUI thread only.

#include <QString>

#include <functional>

class QObject;
class QUrl;

namespace HostLookups {

// Resolves the host a request for url connects to (its proxy's, when it goes through one), then calls
// done in the GUI thread unless context has gone meanwhile: with an empty text when the request may
// go, else with the reason why not.
void resolve(const QUrl& url, QObject* context, std::function<void(const QString& error)> done);

// The program's network work is over: lookups still running answer with an error, and so does every
// later one at once. Returns when none runs any more; events are processed meanwhile.
void end();

} // namespace HostLookups
