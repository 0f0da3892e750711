#include "scriptKeptOut.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace ZYX_zox2 {

namespace {

struct KeptOut
{
    // The class that declares the method (subclasses included).
    const char* className;
    const char* method;
    const char* reason;
};

// The one list; the README's Automation scripts section names them.
const KeptOut kKeptOut[] = {
    // The window, the engine, the runner and every object below them are used to the program's end.
    {"QObject", "deleteLater", "a script deletes none of the program's objects, which the program goes on using"},
    // The scene's items (the picture, the crop frame, the guides and handles) are the window's and its
    // tools', which hold them and go on drawing and moving them.
    {"QGraphicsScene", "clear", "the scene's items belong to the window, which goes on using them"},
    // The engine's lock is its own save's: taken by a script, the next save waits for it for good.
    {"CProcessEngine", "lockImageProcessing", "the engine's lock belongs to its own saves"},
    {"CProcessEngine", "unLockImageProcessing", "the engine's lock belongs to its own saves"},
    {"ZYX_zox2::CScripting", "run", "the script runs once, and run() would run it again inside itself"},
};

} // namespace

QString scriptKeptOutReason(const QObject* object, const QByteArray& method)
{
    if (!object)
        return QString();
    for (const KeptOut& keptOut : kKeptOut) {
        if (object->inherits(keptOut.className) && method == keptOut.method)
            return QLatin1String(keptOut.reason);
    }
    return QString();
}

} // namespace ZYX_zox2
