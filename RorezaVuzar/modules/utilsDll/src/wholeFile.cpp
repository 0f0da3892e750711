/*
 * Writes files so that a failure is reported to the caller, with its reason where one is asked
 * for. Whole-file writes go through one helper around the WholeFile library, and its callers
 * differ in what they ask to happen to an old file when the write fails. Copying to a free name
 * reads the source completely before it writes through the same path. Writing to an already open
 * device and finding the reason for a failed write stand apart from that helper.
 */
#include "utilsDll/wholeFile.h"

#include "utilsDll/ownFiles.h"

#ifdef ZYX_TEST_HOOKS
#include "utilsDll/testHold.h"
#endif

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <ZyxWholeFile/WholeFile.h>

#include <cerrno>
#include <cstring>

#include <sys/resource.h>
#include <sys/statvfs.h>

namespace ZYX_zox2 {

namespace {

bool writeThrough(const QString& path, const QByteArray& bytes, QString* failure, bool inPlaceWhenNoCopy,
                  Zyx::WhenNotWritten whenNot)
{
    std::string error;
    int systemError = 0;
    const std::string name = QFile::encodeName(path).toStdString();
    bool written;
#ifdef ZYX_TEST_HOOKS
    // Held with its complete copy written and not yet named, for a hold file named as the file + ".hold".
    if (qEnvironmentVariable("ZOX2_TEST_HOLD_WHOLE_FILE") == path + QStringLiteral(".hold")) {
        Zyx::WholeFile file;
        written = file.Create(name, &error, &systemError, inPlaceWhenNoCopy)
            && file.Write(bytes.constData(), size_t(bytes.size()), &error, &systemError);
        if (written)
            holdWhileTestFileExists("ZOX2_TEST_HOLD_WHOLE_FILE");
        written = written && file.Commit(&error, &systemError);
    } else
#endif
        written = Zyx::WriteWholeFile(name, bytes.constData(), size_t(bytes.size()), &error, &systemError,
                                      inPlaceWhenNoCopy, whenNot);
    if (!written && failure)
        *failure = QString::fromLocal8Bit(error.c_str());
    return written;
}

} // namespace

// A device may take only part of the bytes at a time, so the loop goes on from where the last
// write ended. A write that returns 0 or -1 ends it as a failure, which also prevents an endless
// loop. Empty input skips the loop but is still flushed.
bool writeAll(QIODevice& device, const QByteArray& bytes, QString* failure)
{
    bool written = true;
    for (qint64 done = 0; written && done < bytes.size();) {
        const qint64 part = device.write(bytes.constData() + done, bytes.size() - done);
        written = part > 0;
        done += part;
    }
    // A file's commit or close does not look at the flush it makes: a file whose last bytes did not
    // reach the disk would pass for whole. The flush is checked here.
    QFileDevice* file = qobject_cast<QFileDevice*>(&device);
    written = written && (!file || file->flush());
    if (!written && failure)
        *failure = device.errorString();
    return written;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* failure, bool inPlaceWhenNoCopy)
{
    return writeThrough(path, bytes, failure, inPlaceWhenNoCopy, Zyx::WhenNotWritten::KeepOld);
}

// Unlike writeWholeFile, this asks for RemoveStale, so that an earlier answer is not taken for the
// new one.
bool writeAnswerFile(const QString& path, const QByteArray& bytes, QString* failure)
{
    return writeThrough(path, bytes, failure, true, Zyx::WhenNotWritten::RemoveStale);
}

bool copyToFreeName(const QString& source, const QString& target, QString* failure)
{
    const auto failed = [failure](const QString& why) {
        if (failure)
            *failure = why;
        return false;
    };
    // exists() follows a link and is false for a dangling one, so isSymLink() is needed to count
    // that name as taken too.
    if (target.isEmpty() || QFileInfo(target).exists() || QFileInfo(target).isSymLink())
        return failed(QStringLiteral("the name is taken"));
    QFile from(source);
    // A name starting with ':' is a Qt resource, which has no file on disk to be judged regular.
    if (source.startsWith(QLatin1Char(':')) ? !from.open(QIODevice::ReadOnly) : !openRegularFile(source, from))
        return failed(QStringLiteral("the file to copy cannot be read"));
    const QByteArray bytes = from.readAll();
    // readAll() returns what it got before an error, so without this check a truncated copy could
    // pass for complete.
    if (from.error() != QFileDevice::NoError)
        return failed(from.errorString());
    return writeWholeFile(target, bytes, failure);
}

// Looks for the cause when Qt has no useful text; end is the file size the write would have
// reached.
QString writeFailureReason(const QFileDevice& file, qint64 end)
{
    if (file.error() != QFileDevice::NoError && file.errorString() != QLatin1String("Unknown error"))
        return file.errorString();
    struct rlimit limit;
    // With a limit of 1000 bytes, an end of 1001 is reported as too large, while 1000 still fits.
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && quint64(end) > limit.rlim_cur)
        return QString::fromLocal8Bit(std::strerror(EFBIG));
    struct statvfs disk;
    if (::statvfs(QFile::encodeName(file.fileName()).constData(), &disk) == 0 && disk.f_bavail == 0)
        return QString::fromLocal8Bit(std::strerror(ENOSPC));
    return file.errorString();
}

} // namespace ZYX_zox2
