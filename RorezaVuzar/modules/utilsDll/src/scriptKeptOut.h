#pragma once
// The calls into the program a script never makes, inside a flow or outside any: each would take from
// under the window what the window goes on using, hold it for good, or run the script again inside itself.
// A user has no command that does the same. They are left out of what scripts may call.

class QByteArray;
class QObject;
class QString;

namespace ZYX_zox2 {

// Why the method of that name on the object is kept out of scripts; empty when it is not.
QString scriptKeptOutReason(const QObject* object, const QByteArray& method);

} // namespace ZYX_zox2
