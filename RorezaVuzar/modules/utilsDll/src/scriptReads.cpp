#include "utilsDll/scriptRead.h"

#include <QByteArray>
#include <QList>
#include <QMetaMethod>

namespace ZYX_zox2 {

bool isScriptRead(const QMetaMethod& method)
{
    // moc keeps the words written before the return type as the method's tag, separated by spaces.
    return method.isValid() && QByteArray(method.tag()).split(' ').contains(QByteArrayLiteral("ZYX_SCRIPT_READ"));
}

} // namespace ZYX_zox2
