#include "utilsDll/dataLocations.h"

#include "utilsDll/logger.h"
#include "utilsDll/sharedConstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

namespace ZYX_zox2 {

namespace {

bool isHomeOverridden()
{
    return !qEnvironmentVariableIsEmpty("ZOX2_HOME");
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback below home.
QString xdgLocation(const char* variable, const QString& fallbackBelowHome)
{
    if (!isHomeOverridden()) {
        const QString value = qEnvironmentVariable(variable);
        if (QDir::isAbsolutePath(value))
            return QDir::cleanPath(value);
    }
    return homeLocation() + QLatin1Char('/') + fallbackBelowHome;
}

QString standardOrBelowHome(QStandardPaths::StandardLocation location, const QString& nameBelowHome)
{
    if (!isHomeOverridden()) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty())
            return path;
    }
    return homeLocation() + QLatin1Char('/') + nameBelowHome;
}

} // namespace

QString homeLocation()
{
    return isHomeOverridden() ? QDir::cleanPath(qEnvironmentVariable("ZOX2_HOME")) : QDir::homePath();
}

QString dataHomeLocation()
{
    return xdgLocation("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString stateHomeLocation()
{
    return xdgLocation("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

QString documentsLocation()
{
    return standardOrBelowHome(QStandardPaths::DocumentsLocation, QStringLiteral("Documents"));
}

QString picturesLocation()
{
    return standardOrBelowHome(QStandardPaths::PicturesLocation, QStringLiteral("Pictures"));
}

QString getZyxDataDir()
{
    return dataHomeLocation() + QStringLiteral("/Zyx Labs/zox2/");
}

QString getUserID()
{
    const QString path = dataHomeLocation() + QStringLiteral("/Zyx Labs/ZyxUserID");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(42);
        const int zero = bytes.indexOf('\0');
        const QUuid stored(QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero)));
        if (!stored.isNull())
            return stored.toString(QUuid::WithoutBraces);
        file.close();
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(id.toLatin1());
    else
        ZYX_LOG('D', QStringLiteral("Error during writing user ID to file ") + file.fileName() + QStringLiteral(" : ")
                         + file.errorString());
    return id;
}

QString getSamplePicturesLocation()
{
    QString pictures = picturesLocation();
    if (pictures.isEmpty())
        return QString();
    if (!pictures.endsWith(QLatin1Char('/')))
        pictures += QLatin1Char('/');
    return pictures + QStringLiteral("Zyx Orthix 2 Samples/");
}

QString recallFilePath()
{
    const QString folder = documentsLocation() + QLatin1Char('/') + g_appStorageDir + QStringLiteral("/recall");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/recall.bin");
}

QString getQtZorozorDir(bool)
{
    ZYX_TRACE();
    return QString();
}

} // namespace ZYX_zox2
