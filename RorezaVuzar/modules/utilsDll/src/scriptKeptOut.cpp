#include "scriptKeptOut.h"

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
    // The scene's items (the picture, the crop frame, the guides and handles) are the window's and its
    // tools', which hold them and go on drawing and moving them.
    {"QGraphicsScene", "clear", "the scene's items belong to the window, which goes on using them"},
};

} // namespace

QString scriptKeptOutReason(const QObject* object, const QString& method)
{
    if (!object)
        return QString();
    for (const KeptOut& keptOut : kKeptOut) {
        if (object->inherits(keptOut.className) && method == QLatin1String(keptOut.method))
            return QLatin1String(keptOut.reason);
    }
    return QString();
}

} // namespace ZYX_zox2
