/*
 * Works out the folders for data, state, documents and pictures. A non-empty ZOX2_HOME replaces
 * the home folder and also switches off the XDG variables and Qt's standard locations, so that
 * everything lands below that one folder. The functions build on homeLocation(), and only
 * recallFilePath() creates a folder.
 */
#include "utilsDll/dataLocations.h"

#include "utilsDll/sharedConstants.h"

#include <QDir>
#include <QStandardPaths>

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
        // A relative or empty value is ignored: "/srv/data/" gives "/srv/data", while "data" leads
        // to the fallback below home.
        if (QDir::isAbsolutePath(value))
            return QDir::cleanPath(value);
    }
    return homeLocation() + QLatin1Char('/') + fallbackBelowHome;
}

QString standardOrBelowHome(QStandardPaths::StandardLocation location, const QString& nameBelowHome)
{
    // Qt's locations follow the real user's settings, so they are asked only without the override;
    // with ZOX2_HOME=/tmp/h the documents are in /tmp/h/Documents.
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

// Ends in a slash, unlike the location functions above, so a file name can be appended directly.
QString getZyxDataDir()
{
    return dataHomeLocation() + QStringLiteral("/Zyx Labs/zox2/");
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
    // Asking for the path also creates its folder; mkpath() accepts one that already exists, so
    // repeated calls do no harm.
    QDir().mkpath(folder);
    return folder + QStringLiteral("/recall.bin");
}

} // namespace ZYX_zox2
