#include "utilsDll/fileManagement.h"
#include "utilsDll/wholeFile.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/JlCompress.h>

#include <QFile>

namespace ZYX_zox2 {

namespace {

const int kLongestNamePart = 256;

// Empties one folder of the tree; a folder with nothing in it is already done.
bool removeContent(const QDir& folder, bool emptyIsDone)
{
    const QFileInfoList entries = folder.entryInfoList(
        QDir::Files | QDir::AllDirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    bool result = emptyIsDone;
    for (const QFileInfo& entry : entries) {
        // A link to a folder is removed like a file: what it points to is not part of this tree.
        if (entry.isDir() && !entry.isSymLink())
            result = removeContent(QDir(entry.absoluteFilePath()), true);
        else
            result = QFile::remove(entry.absoluteFilePath());
        if (!result)
            break;
    }
    return result;
}

// Where an entry would land, or an empty text for an entry that must not be written: an absolute
// name, a drive name, a ".." step, or a place outside the target folder.
QString entryDestination(const QDir& target, const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || (name.size() > 1 && name.at(0).isLetter() && name.at(1) == QLatin1Char(':')))
        return QString();
    const QStringList steps = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (steps.contains(QStringLiteral("..")))
        return QString();
    const QString root = QDir::cleanPath(target.absolutePath());
    const QString destination = QDir::cleanPath(target.absoluteFilePath(name));
    if (!destination.startsWith(root + QLatin1Char('/')))
        return QString();
    return destination + (name.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString());
}

// True when no folder between the target and the destination is a symbolic link, so that writing
// the destination cannot leave the target folder.
bool staysInside(const QDir& target, const QString& destination)
{
    const QString root = QDir::cleanPath(target.absolutePath());
    QString folder = QFileInfo(QDir::cleanPath(destination)).absolutePath();
    while (folder.length() > root.length()) {
        if (QFileInfo(folder).isSymLink())
            return false;
        folder = QFileInfo(folder).absolutePath();
    }
    return true;
}

// Bounds of an archive from outside: a small archive must not unpack into a flood of files or bytes.
constexpr qint64 kMaxArchiveEntries = 10000;
constexpr qint64 kMaxArchiveBytes = qint64(256) * 1024 * 1024; // unpacked, all entries together
constexpr qint64 kMaxPackingRatio = 100;                       // unpacked bytes per packed byte

bool isRefused(QuaZip& zip, const QDir& target)
{
    if (zip.getEntriesCount() > kMaxArchiveEntries)
        return true;
    qint64 total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info) || info.isSymbolicLink()
            || entryDestination(target, info.name).isEmpty())
            return true;
        const qint64 size = qint64(info.uncompressedSize);
        total += size;
        if (size < 0 || total > kMaxArchiveBytes || size > kMaxPackingRatio * qMax<qint64>(1, info.compressedSize))
            return true;
    }
    return zip.getZipError() != UNZ_OK;
}

// What is left of the archive's bound while it is extracted: the sizes an archive declares may lie.
struct ExtractionBudget {
    qint64 bytesLeft = kMaxArchiveBytes;
};

const QFileDevice::Permissions kReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
    | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
const QFileDevice::Permissions kExecute =
    QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// The mode an extracted file gets, whatever the archive stored: 0644, or 0755 where the archive marks
// it executable; never set-id, never world-writable. Folders get 0755.
QFileDevice::Permissions safeFilePermissions(QFileDevice::Permissions stored)
{
    return (stored & kExecute) ? kReadWrite | kExecute : kReadWrite;
}

bool extractEntry(QuaZip& zip, const QDir& target, ExtractionBudget& budget)
{
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info))
        return false;
    const QString destination = entryDestination(target, info.name);
    if (destination.isEmpty() || !staysInside(target, destination))
        return false;
    if (destination.endsWith(QLatin1Char('/'))) {
        // A folder entry is extracted once the folder exists.
        return QDir().mkpath(destination) && QFile::setPermissions(destination, kReadWrite | kExecute);
    }
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::ReadOnly) || entry.getZipError() != UNZ_OK)
        return false;
    if (!QDir().mkpath(QFileInfo(destination).absolutePath()))
        return false;
    // Never more than the entry says it holds, nor than the archive's bound leaves; the file is written
    // once the entry is read whole.
    qint64 entryLeft = qMin(qint64(info.uncompressedSize), budget.bytesLeft);
    QByteArray bytes;
    char block[4096];
    while (!entry.atEnd()) {
        const qint64 read = entry.read(block, sizeof block);
        entryLeft -= read;
        if (read <= 0 || entryLeft < 0 || entry.getZipError() != UNZ_OK) {
            if (entryLeft < 0)
                budget.bytesLeft = 0;
            return false;
        }
        bytes.append(block, int(read));
        budget.bytesLeft -= read;
    }
    entry.close();
    if (entry.getZipError() != UNZ_OK || !writeWholeFile(destination, bytes))
        return false;
    return QFile::setPermissions(destination, safeFilePermissions(info.getPermissions()));
}

// Every entry in turn; a failed entry does not stop the later ones.
bool extractArchive(const QString& archivePath, const QString& folder)
{
    QuaZip zip(archivePath);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    const QDir target(folder);
    if (zip.getEntriesCount() <= 0 || isRefused(zip, target))
        return false;
    bool all = true;
    ExtractionBudget budget;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile())
        all = extractEntry(zip, target, budget) && all;
    return all && zip.getZipError() == UNZ_OK;
}

} // namespace

bool removeDirectoryContent(const QDir& folder)
{
    if (!folder.exists())
        return false;
    return removeContent(folder, false);
}

bool isEqualFileOrDirNames(const QFileInfo& first, const QFileInfo& second, FileManagement::CompareCondition condition)
{
    QString a;
    QString b;
    switch (condition) {
    case FileManagement::CompareFullPath:
        a = QDir::cleanPath(QDir::toNativeSeparators(first.filePath()));
        b = QDir::cleanPath(QDir::toNativeSeparators(second.filePath()));
        break;
    case FileManagement::CompareFileName:
        a = first.fileName();
        b = second.fileName();
        break;
    case FileManagement::CompareBaseName:
        a = first.baseName();
        b = second.baseName();
        break;
    }
    return compareFileNames(a, b);
}

bool compareFileNames(const QString& first, const QString& second)
{
    return QString::compare(first, second, Qt::CaseInsensitive) == 0;
}

bool validateFileName(const QString& name, bool isPath)
{
    const QString normalised = QDir::toNativeSeparators(QDir::cleanPath(name));
    if (normalised.isEmpty())
        return false;
    const QStringList parts = normalised.split(QDir::separator(), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part.length() > kLongestNamePart)
            return false;
    }
    const QString refused = isPath ? QStringLiteral("<>\"|?*") : QStringLiteral("<>\"|?*:/\\");
    for (const QChar c : normalised) {
        if (refused.contains(c))
            return false;
    }
    return !normalised.contains(QLatin1String(".."));
}

int moveFileToTrash(const QString& path)
{
    if (!QFileInfo(path).absoluteDir().exists())
        return 1;
    QFile file(path);
    return file.moveToTrash() ? 0 : 2;
}

bool CompressFiles(const QStringList& files, const QString& archivePath)
{
    return JlCompress::compressFiles(archivePath, files);
}

bool DecompressFiles(const QString& archivePath, const QString& folder)
{
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        return false;
    return extractArchive(archivePath, folder);
}

} // namespace ZYX_zox2

bool DecompressFiles(std::wstring& archivePath, std::wstring& folder)
{
    return ZYX_zox2::extractArchive(QString::fromStdWString(archivePath), QString::fromStdWString(folder));
}
