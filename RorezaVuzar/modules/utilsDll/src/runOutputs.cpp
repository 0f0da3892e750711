#include "utilsDll/runOutputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZYX_zox2 {

namespace {

std::mutex g_scriptLock;
QString g_script;

QString script()
{
    const std::lock_guard<std::mutex> lock(g_scriptLock);
    return g_script;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the file described is the run's script.
bool isTheScript(const struct stat& info)
{
    const QString path = script();
    struct stat scriptInfo = {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &scriptInfo) == 0 && sameFile(info, scriptInfo);
}

// Where a name points, whether or not a file is there yet: its folder's real path and its own name.
QString placeOf(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

void setScriptOfTheRun(const QString& path)
{
    const std::lock_guard<std::mutex> lock(g_scriptLock);
    g_script = path;
}

QString outputNameRefusal(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("it has no name");
    const QString ran = script();
    if (!ran.isEmpty() && sameOutput(path, reportPathOf(ran)))
        return QStringLiteral("%1 is the script's report").arg(path);
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    // Nothing there (a link to nothing included: the write makes the file it names), or nothing that can be
    // looked at: the write itself says why it cannot be made.
    if (::stat(name.constData(), &info) != 0)
        return QString();
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("%1 is not a regular file").arg(path);
    if (isTheScript(info))
        return QStringLiteral("%1 is the script itself").arg(path);
    return QString();
}

QString reportPathOf(const QString& script)
{
    const QFileInfo info(script);
    return info.absolutePath() + QDir::separator() + info.completeBaseName() + QStringLiteral("Report.txt");
}

bool sameOutput(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat first = {};
    struct stat second = {};
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return sameFile(first, second);
    return placeOf(a) == placeOf(b);
}

int openRunReport(const QString& path, QString* why)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(name.constData(), &info) == 0) {
        // A link at the report's name is the name's alone: it goes, and whatever it named stays untouched.
        if (S_ISLNK(info.st_mode)) {
            ::unlink(name.constData());
        } else if (!S_ISREG(info.st_mode)) {
            // Not even opened: opening some devices acts.
            *why = QStringLiteral("%1 is not a regular file").arg(path);
            return -1;
        }
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Never waits: a named pipe nobody reads is not opened for writing, a link put there meanwhile not
        // followed.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) {
            *why = errno == ENXIO || errno == ELOOP ? QStringLiteral("%1 is not a regular file").arg(path)
                                                    : QStringLiteral("%1 cannot be opened (%2)").arg(path, systemReason());
            return -1;
        }
        QString refused;
        if (::fstat(fd, &info) != 0)
            refused = QStringLiteral("%1 cannot be looked at (%2)").arg(path, systemReason());
        else if (!S_ISREG(info.st_mode))
            refused = QStringLiteral("%1 is not a regular file").arg(path);
        else if (isTheScript(info))
            refused = QStringLiteral("%1 is the script itself").arg(path);
        // Held until the process ends, whichever way: a second run of the script leaves it alone.
        else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            refused = errno == EWOULDBLOCK ? QStringLiteral("%1 is written by another run of the script").arg(path)
                                           : QStringLiteral("%1 cannot be locked (%2)").arg(path, systemReason());
        if (!refused.isEmpty()) {
            ::close(fd);
            *why = refused;
            return -1;
        }
        // A report that is a second name of another file is not emptied: the name gets a file of its own.
        if (info.st_nlink > 1 && attempt == 0) {
            ::close(fd);
            ::unlink(name.constData());
            continue;
        }
        if (::ftruncate(fd, 0) != 0) {
            *why = QStringLiteral("%1 cannot be emptied (%2)").arg(path, systemReason());
            ::close(fd);
            return -1;
        }
        // The lines are written as any file's are.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    *why = QStringLiteral("%1 keeps other names").arg(path);
    return -1;
}

} // namespace ZYX_zox2
