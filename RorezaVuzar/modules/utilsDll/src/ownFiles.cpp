/*
 * Opens and saves the program's own files in places where something else may stand at their name.
 * Before use, a name is checked without opening it, and anything that is not a regular file or a
 * link to one is renamed out of the way with a log line. Opening then repeats the check on the
 * descriptor, since the name can change in between. File stamps serve to tell whether a file is
 * still the same.
 */
#include "utilsDll/ownFiles.h"

#include "utilsDll/logger.h"
#include "utilsDll/wholeFile.h"

#include <QDateTime>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZYX_zox2 {

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("no regular file");
}

} // namespace

FileStamp::FileStamp(const struct stat& info)
    : exists(true)
    , device(info.st_dev)
    , inode(info.st_ino)
    , size(info.st_size)
    , modified(info.st_mtim)
{
}

// Follows links, so the stamp is that of the target. If stat fails, for whatever reason, a default
// stamp is returned.
FileStamp FileStamp::of(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? FileStamp(info) : FileStamp();
}

// Describes the file behind the descriptor even after its name was given to another one; comparing
// it with of(path) reveals such a replacement.
FileStamp FileStamp::ofOpen(int fd)
{
    struct stat info;
    return ::fstat(fd, &info) == 0 ? FileStamp(info) : FileStamp();
}

bool FileStamp::operator==(const FileStamp& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size
        && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

// Succeeds only with a regular file, directly or through links. notAFile, if given, separates
// "something else stands there" from plain failures such as a missing file or no permission.
bool openRegularFile(const QString& path, QFile& file, bool* notAFile)
{
    bool other = false;
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    int fd = -1;
    // A device is not even opened: opening some has effects of its own.
    if (::stat(name.constData(), &info) != 0) {
        other = errno == ELOOP;
    } else if (!S_ISREG(info.st_mode)) {
        other = true;
    } else {
        do {
            // Should a pipe take the name after the check above, O_NONBLOCK keeps open() from
            // waiting for a writer.
            fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            other = errno == ELOOP || errno == ENXIO;
        } else if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            other = true;
            ::close(fd);
            fd = -1;
        }
    }
    if (notAFile)
        *notAFile = other;
    if (fd < 0)
        return false;
    // Reads of a regular file never wait; the flag goes so that nothing later depends on it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the QFile owns the descriptor and closes it; on failure it is still ours to
    // close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

// True means the name can be used now: nothing is there, a regular file is, or the obstacle was
// moved away. False means the obstacle could not be moved.
bool setAsideUnlessRegularFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0 || S_ISREG(info.st_mode))
        return true;
    QString what;
    if (S_ISLNK(info.st_mode)) {
        if (::stat(name.constData(), &info) == 0) {
            if (S_ISREG(info.st_mode))
                return true;
            what = QStringLiteral("a link to ") + kindOf(info.st_mode);
        } else if (errno == ENOENT) {
            return true;
        } else {
            what = errno == ELOOP ? QStringLiteral("a loop of links") : QStringLiteral("a link that cannot be followed");
        }
    } else {
        what = kindOf(info.st_mode);
    }
    return setOwnFileAside(path, QStringLiteral("was %1, not a file").arg(what));
}

// The new name is in the same folder, so rename() needs no copying, and for a link it moves the
// link and not its target. The time down to milliseconds keeps earlier set-aside files from being
// overwritten.
bool setOwnFileAside(const QString& path, const QString& reason)
{
    const QString aside =
        path + QStringLiteral(".unusable-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        // Kept for later if there is no logger yet, as these checks also run while the logger is
        // being set up.
        logLineOrKeep('E', QStringLiteral("%1 %2, and cannot be moved aside: it is not used").arg(path, reason));
        return false;
    }
    logLineOrKeep('W', QStringLiteral("%1 %2: moved aside to %3").arg(path, reason, aside));
    return true;
}

bool openOwnFile(const QString& path, QFile& file)
{
    if (!setAsideUnlessRegularFile(path))
        return false;
    bool notAFile = false;
    if (openRegularFile(path, file, &notAFile))
        return true;
    // Something took the name between the check and the open. It is moved away for the next
    // attempt, but this call still fails.
    if (notAFile)
        setAsideUnlessRegularFile(path);
    return false;
}

bool saveOwnFile(const QString& path, const QByteArray& bytes, QString* failure)
{
    // Checked before writing, so that the write does not meet a pipe, device or folder already
    // standing at the name.
    if (!setAsideUnlessRegularFile(path)) {
        if (failure)
            *failure = QStringLiteral("something that is no file stands at its name");
        return false;
    }
    return writeWholeFile(path, bytes, failure);
}

} // namespace ZYX_zox2
