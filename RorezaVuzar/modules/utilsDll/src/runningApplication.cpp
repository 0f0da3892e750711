/*
 * Finds the version of a running program through /proc: a process is chosen by name, or the
 * caller's own when no name is given, its exe link leads to the executable, and the requested key
 * is read from an Info.plist one folder above the executable's. A lookup that fails returns an
 * empty BinaryVersion and gives no reason.
 */
#include "utilsDll/runningApplication.h"

#include "utilsDll/propertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace UtilsDll {

namespace {

QString readName(const QString& procFolder)
{
    QFile comm(procFolder + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(comm.read(256)).trimmed();
}

// The kernel keeps only the first 15 bytes of a name in "comm": longer names are compared with the
// executable's own file name.
bool hasName(const QString& procFolder, const QString& name)
{
    const QString comm = readName(procFolder);
    if (comm == name)
        return true;
    // For "averylongprocessname" comm holds "averylongproces"; the prefix test comes first, so the
    // exe link is read only for likely matches.
    return comm.size() >= 15 && name.startsWith(comm)
        && QFileInfo(QFile::symLinkTarget(procFolder + QStringLiteral("/exe"))).fileName() == name;
}

} // namespace

QString BinaryVersion::toString()
{
    // The text is built once and kept, so numbers changed afterwards no longer show; four zeros
    // give an empty string.
    if (!versionText.isEmpty())
        return versionText;
    if (major || minor || build || revision)
        versionText = QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(build).arg(revision);
    return versionText;
}

QString currentProcessName()
{
    return readName(QStringLiteral("/proc/self"));
}

BinaryVersion binaryFileVersionByProcessName(const char* key, const char* processName)
{
    if (!key)
        return {};
    const QString proc = QStringLiteral("/proc");
    QString processFolder;
    if (!processName) {
        processFolder = proc + QStringLiteral("/") + QString::number(::getpid());
    } else {
        const QString name = QString::fromUtf8(processName);
        QList<qint64> ids;
        const QStringList entries = QDir(proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            bool number = false;
            const qint64 id = entry.toLongLong(&number);
            if (number)
                ids << id;
        }
        // Numeric order makes the lowest process id win among equal names; sorted as text, 1000
        // would come before 200.
        std::sort(ids.begin(), ids.end());
        for (qint64 id : qAsConst(ids)) {
            const QString folder = proc + QLatin1Char('/') + QString::number(id);
            if (hasName(folder, name)) {
                processFolder = folder;
                break;
            }
        }
        if (processFolder.isEmpty())
            return {};
    }
    const QString executable = QFile::symLinkTarget(processFolder + QStringLiteral("/exe"));
    if (executable.isEmpty())
        return {};
    // An executable /opt/app/bin/tool leads to /opt/app/Info.plist.
    const QString plistPath = QFileInfo(executable).dir().absolutePath() + QStringLiteral("/../Info.plist");
    QFile file(QDir::cleanPath(plistPath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QVariant top;
    if (!ZYX_zox2::parsePropertyList(file.read(4 << 20), top))
        return {};
    // A top value that is no dictionary becomes an empty map, so the key is simply not found.
    const QVariantMap dictionary = top.toMap();
    const auto it = dictionary.constFind(QString::fromUtf8(key));
    if (it == dictionary.constEnd())
        return {};
    BinaryVersion version;
    version.versionText = it.value().toString();
    return version;
}

} // namespace UtilsDll
