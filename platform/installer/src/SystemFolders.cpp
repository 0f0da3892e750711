/*
 * Derives data folders from the environment and Qt's standard paths, and tells by prefix whether a
 * path lies on another volume. The prefixes are one process-wide list, so a replacement counts
 * from the next check.
 */
#include "ZyxInstaller/SystemFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QStringList& otherVolumeRoots()
{
    static QStringList roots{QStringLiteral("/media/"), QStringLiteral("/run/media/"), QStringLiteral("/mnt/")};
    return roots;
}
} // namespace

namespace SystemFolders {

QString localApplicationSupport()
{
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share/:/usr/share/");
    // Empty entries are skipped and the closing slash goes: ":/opt/share/:/usr/share" gives
    // "/opt/share".
    const QString first = dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts).value(0);
    return QDir::cleanPath(first);
}

QString setupData()
{
    // The runtime folder is the user's own (0700), so nobody else can plant or read these files.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without this check the result would be a folder at the file system's root.
    if (runtime.isEmpty())
        return {};
    return runtime + QStringLiteral("/zyx-setup-data/");
}

QString productData()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Zyx Labs/zox2/");
}

bool isOnOtherVolume(const QString& path)
{
    for (const QString& root : otherVolumeRoots()) {
        // The root's closing slash keeps whole folder names apart: "/mnt/disk" matches "/mnt/",
        // "/mnt2/disk" does not.
        if (path.startsWith(root, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void setOtherVolumeRoots(const QStringList& roots)
{
    otherVolumeRoots() = roots;
}

} // namespace SystemFolders
