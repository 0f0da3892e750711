// The user identifier and the Qt plug-in folder, declared with the other data locations.

#include "utilsDll/dataLocations.h"

#include "utilsDll/logger.h"
#include "utilsDll/ownFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace ZYX_zox2 {

QString getUserID()
{
    const QString path = dataHomeLocation() + QStringLiteral("/Zyx Labs/ZyxUserID");
    QFile file;
    if (openOwnFile(path, file)) {
        // An identifier without braces takes 36 characters, so a bounded read is enough whatever
        // the file's size.
        const QByteArray bytes = file.read(42);
        const int zero = bytes.indexOf('\0');
        // Text after a zero byte is cut off; anything that does not parse gives a null QUuid, and
        // a new identifier then replaces the file's content.
        const QUuid stored(QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero)));
        if (!stored.isNull())
            return stored.toString(QUuid::WithoutBraces);
        file.close();
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A failed save is only logged: the caller still gets an identifier, but the next call finds
    // none stored and makes another.
    if (!saveOwnFile(path, id.toLatin1()))
        ZYX_LOG('D', QStringLiteral("Error during writing user ID to file ") + path);
    return id;
}

QString getQtZorozorDir(bool)
{
    ZYX_TRACE();
    return QString();
}

} // namespace ZYX_zox2
