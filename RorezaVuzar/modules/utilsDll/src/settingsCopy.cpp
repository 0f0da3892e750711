#include "settingsCopy.h"

#include "propertyListFormat.h"
#include "utilsDll/logger.h"
#include "utilsDll/ownFiles.h"
#include "utilsDll/settings.h"
#include "utilsDll/wholeFile.h"
#ifdef ZYX_TEST_HOOKS
#include "utilsDll/testHold.h"
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <mutex>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZYX_zox2 {

namespace {

// One copy for the process: its state, and that of Data.plist when the copy was filled or saved.
struct Copy
{
    std::recursive_mutex mutex;
    QTemporaryDir folder;
    FileStamp file;
    FileStamp copy;
    // Why nothing is saved over Data.plist, when nothing may be: it could not be read though something
    // stands there, or the copy could not be filled from it.
    QString unusable;
    // The lock was held by another program for longer than a write waits.
    bool lockRefused = false;
    // Lines for the log, written once the copy is consistent again: the logger reads the settings.
    QStringList toLog;
    // Writes fail since the last one that was completed; the first failure of such a run is told to
    // the listener, once, when there is one.
    bool failing = false;
    QString untold;
    std::function<void(const QString&)> listener;

    QString path() const { return folder.filePath(QStringLiteral("Data.plist")); }
};

Copy& theCopy()
{
    static Copy copy;
    return copy;
}

// Qt reads its file again before a write only when its size or time (in milliseconds) has changed:
// every fill of the copy gets a time later than any the copy had.
void markNewer(const QString& path, const FileStamp& before)
{
    timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    ::clock_gettime(CLOCK_REALTIME, &times[1]);
    const timespec least{before.modified.tv_sec + (before.modified.tv_nsec + 1000000) / 1000000000,
                         (before.modified.tv_nsec + 1000000) % 1000000000};
    if (before.exists
        && (times[1].tv_sec < least.tv_sec || (times[1].tv_sec == least.tv_sec && times[1].tv_nsec < least.tv_nsec)))
        times[1] = least;
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// Where each complete write of Data.plist leaves a copy of what it wrote: a store that cannot be read
// then costs at most the writes made after that one.
QString lastGoodPath(const QString& path)
{
    return path + QStringLiteral(".good");
}

// The bytes of the last good copy; empty without one, or for one too large to be read.
QByteArray lastGoodBytes(const QString& path)
{
    QFile file;
    if (!openOwnFile(lastGoodPath(path), file))
        return QByteArray();
    const QByteArray bytes = file.read(kMostSettingsBytesMended + 1);
    return bytes.size() <= kMostSettingsBytesMended ? bytes : QByteArray();
}

// The bytes of Data.plist as Qt is to see them: an entry that cannot be read costs that entry alone, and
// so does one that makes the file larger than the store holds; the file's own bytes are kept beside it
// until a write replaces it with the rest. Bytes that are no property list, or too many to read, give
// way to the last good copy, with the file's bytes kept beside it as well; without a good copy they stay
// as they are: Qt finds the file malformed.
QByteArray mended(Copy& copy, const QString& path, const QByteArray& bytes)
{
    const QString keptName = path + QStringLiteral(".malformed");
    QByteArray text;
    QStringList leftOut;
    if (bytes.size() > kMostSettingsBytesMended || !mendSettingsFile(bytes, &text, &leftOut)) {
        const QByteArray good = lastGoodBytes(path);
        if (good.isEmpty() || !mendSettingsFile(good, &text, &leftOut))
            return bytes.left(kMaxSettingsFileBytes + 1);
        const bool kept = saveOwnFile(keptName, bytes.left(kMostSettingsBytesMended));
        copy.toLog << QStringLiteral("Settings file %1 cannot be read; its last good copy %2 is read in its place; %3")
                          .arg(path, lastGoodPath(path),
                               kept ? QStringLiteral("the file's bytes are kept as ") + keptName
                                    : QStringLiteral("the file's bytes cannot be kept aside"));
        for (const QString& entry : qAsConst(leftOut))
            copy.toLog << QStringLiteral("Settings file %1: its entry %2 and is left out").arg(lastGoodPath(path), entry);
        return text;
    }
    if (leftOut.isEmpty())
        return bytes;
    const bool kept = saveOwnFile(keptName, bytes);
    for (const QString& entry : qAsConst(leftOut)) {
        copy.toLog << QStringLiteral("Settings file %1: its entry %2 and is left out; %3")
                          .arg(path, entry,
                               kept ? QStringLiteral("the file's bytes are kept as ") + keptName
                                    : QStringLiteral("the file's bytes cannot be kept aside"));
    }
    return text;
}

// Fills the copy from Data.plist when that has changed since.
void fillCopy(Copy& copy)
{
    const QString path = CSettings::dataFilePath();
    FileStamp now;
    QByteArray bytes;
    bool unreadable = false;
    if (!setAsideUnlessRegularFile(path)) {
        unreadable = true;
    } else {
#ifdef ZYX_TEST_HOOKS
        holdWhileTestFileExists("ZOX2_TEST_HOLD_SETTINGS_READ");
#endif
        QFile file;
        bool notAFile = false;
        if (openRegularFile(path, file, &notAFile)) {
            now = FileStamp::ofOpen(file.handle());
            // One byte more than is mended tells that the file is too large even for that.
            bytes = file.read(kMostSettingsBytesMended + 1);
        } else if (notAFile) {
            unreadable = !setAsideUnlessRegularFile(path);
        } else {
            unreadable = QFile::exists(path);
        }
    }
    copy.unusable = unreadable ? QStringLiteral("it cannot be read, and nothing is written over it") : QString();
    if (now == copy.file)
        return;
    if (now.exists)
        bytes = mended(copy, path, bytes);
    const FileStamp before = FileStamp::of(copy.path());
    if (now.exists) {
        // Qt's writes to a copy that does not hold the file would replace the file with them alone.
        QString failure;
        if (!writeWholeFile(copy.path(), bytes, &failure)) {
            copy.unusable = QStringLiteral("its working copy cannot be written (%1)").arg(failure);
            return;
        }
        markNewer(copy.path(), before);
    } else {
        QFile::remove(copy.path());
    }
    copy.file = now;
    copy.copy = FileStamp::of(copy.path());
}

// Saves what Qt wrote to the copy since it was filled or saved; empty when it is saved (or there was
// nothing to save), otherwise why not. Only a complete property list of at most the store's bound is
// saved: the largest entries of a larger one go, named in the log. A write that fails leaves Data.plist
// as it was, and the copy is filled from it again, so that this run reads what the file holds.
QString saveCopy(Copy& copy)
{
    const FileStamp written = FileStamp::of(copy.path());
    if (written == copy.copy)
        return QString();
    copy.copy = written;
    const QString path = CSettings::dataFilePath();
    QString failure;
    QFile file(copy.path());
    QByteArray text;
    QStringList leftOut;
    if (!copy.unusable.isEmpty())
        failure = copy.unusable;
    else if (!file.open(QIODevice::ReadOnly))
        failure = QStringLiteral("the working copy cannot be read: ") + file.errorString();
    else if (!mendSettingsFile(file.readAll(), &text, &leftOut))
        failure = QStringLiteral("the working copy could not be written whole");
    for (const QString& entry : qAsConst(leftOut))
        copy.toLog << QStringLiteral("Settings file %1: its entry %2 and is left out").arg(path, entry);
    if (failure.isEmpty() && saveOwnFile(path, text, &failure)) {
        // A copy over the bound would be malformed to Qt at its next read: one that lost entries is
        // filled again from what was saved.
        copy.file = leftOut.isEmpty() ? FileStamp::of(path) : FileStamp();
        QString why;
        copy.failing = false;
        copy.untold.clear();
        if (!saveOwnFile(lastGoodPath(path), text, &why))
            copy.toLog << QStringLiteral("The last good copy of settings file %1 cannot be written: %2").arg(path, why);
        return QString();
    }
    copy.file = FileStamp();
    failure = QStringLiteral("Settings file %1 cannot be written (%2): it stays as it was").arg(path, failure);
    copy.toLog << failure;
    return failure;
}

// A write that could not be completed: the first of a run of them waits to be told.
void noteFailure(Copy& copy, const QString& failure)
{
    if (copy.failing)
        return;
    copy.failing = true;
    copy.untold = failure;
}

// The settings' lock, taken for a write. Its file stays: a lock file removed after use could be taken
// by one program while another still holds the removed one.
class CWriteLock
{
public:
    // waitMs: how long a lock held by another program is waited for.
    CWriteLock(const QString& path, int waitMs)
    {
        const QByteArray name = QFile::encodeName(path);
        // A second look covers a pipe or a device put at the name between the first look and the open.
        for (int attempt = 0; attempt < 2 && m_fd < 0; ++attempt) {
            if (!setAsideUnlessRegularFile(path))
                return;
#ifdef ZYX_TEST_HOOKS
            if (attempt == 0)
                holdWhileTestFileExists("ZOX2_TEST_HOLD_SETTINGS_LOCK");
#endif
            struct stat info;
            // A device is not even opened: opening some has effects of their own.
            if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode))
                continue;
            do {
                m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
            } while (m_fd < 0 && errno == EINTR);
            if (m_fd < 0)
                m_failure = QString::fromLocal8Bit(std::strerror(errno));
            if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)))
                release();
        }
        // Another program holds the lock only while it saves its own change; one that keeps it (stopped,
        // or hung) must not hold this one: the lock is tried without waiting, again for a bounded time.
        QElapsedTimer waited;
        waited.start();
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            if (error != EWOULDBLOCK || waited.elapsed() >= waitMs) {
                m_heldElsewhere = error == EWOULDBLOCK;
                release();
                break;
            }
            QThread::msleep(kRetryMs);
        }
    }
    ~CWriteLock()
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_UN);
        release();
    }
    CWriteLock(const CWriteLock&) = delete;
    CWriteLock& operator=(const CWriteLock&) = delete;

    bool isHeld() const { return m_fd >= 0; }
    // Not taken because another program held it all the while.
    bool isHeldElsewhere() const { return m_heldElsewhere; }
    // Why the lock's file could not be opened.
    QString failure() const { return m_failure.isEmpty() ? QStringLiteral("it is no file") : m_failure; }

private:
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    static constexpr int kRetryMs = 20;

    int m_fd = -1;
    bool m_heldElsewhere = false;
    QString m_failure;
};

// A save of Data.plist, the longest any program holds the lock, takes milliseconds; two seconds leave
// room for a loaded machine and a slow disk.
constexpr int kLockWaitMs = 2000;

QString syncUnderLock(Copy& copy, const std::function<bool()>& qtSync)
{
    const QString path = CSettings::dataFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Once the lock was not had in time, this run's later writes try it without waiting: each would
    // otherwise hold the program again. Nothing is written without it, and the caller hears so (a script
    // that stored a value must not take it for written); Qt's copy keeps this run's values, so reads go
    // on seeing them, and a later write that gets the lock saves them.
    const CWriteLock writeLock(path + QStringLiteral(".lock"), copy.lockRefused ? 0 : kLockWaitMs);
    if (!writeLock.isHeld()) {
        if (writeLock.isHeldElsewhere()) {
            // Set before the log line, whose level is read from the settings: no second wait.
            const bool first = !copy.lockRefused;
            copy.lockRefused = true;
            if (first)
                ZYX_LOG('E', QStringLiteral("The lock of settings file %1 is held by another program: this run's "
                                            "settings are not written while it holds it")
                                 .arg(path));
            return QStringLiteral("Settings file %1 is not written: its lock is held by another program").arg(path);
        }
        const QString failure = QStringLiteral("Settings file %1 cannot be written: its lock cannot be taken (%2)")
                                    .arg(path, writeLock.failure());
        ZYX_LOG('E', failure);
        noteFailure(copy, failure);
        return failure;
    }
    copy.lockRefused = false;
    // Qt's changes, written to the copy before a fill replaces it, would be lost: saved first.
    QString failure;
    if (FileStamp::of(copy.path()) != copy.copy)
        failure = saveCopy(copy);
    fillCopy(copy);
    if (!qtSync()) {
        failure = QStringLiteral("Settings file %1 cannot be written: its working copy could not be written (%2)")
                      .arg(path, propertyListWriteFailure());
        copy.toLog << failure;
    }
    const QString saved = saveCopy(copy);
    if (!saved.isEmpty())
        failure = saved;
    if (!failure.isEmpty())
        noteFailure(copy, failure);
    return failure;
}

void writeLogLines(Copy& copy)
{
    QStringList lines;
    {
        const std::lock_guard<std::recursive_mutex> lock(copy.mutex);
        lines.swap(copy.toLog);
    }
    for (const QString& line : qAsConst(lines))
        logLineOrKeep('E', line);
}

// Outside the lock: the listener may write settings itself.
void tellFailure(Copy& copy)
{
    std::function<void(const QString&)> listener;
    QString failure;
    {
        const std::lock_guard<std::recursive_mutex> lock(copy.mutex);
        if (!copy.listener || copy.untold.isEmpty())
            return;
        listener = copy.listener;
        failure = copy.untold;
        copy.untold.clear();
    }
    listener(failure);
}

} // namespace

QString refreshedSettingsCopy()
{
    Copy& copy = theCopy();
    {
        const std::lock_guard<std::recursive_mutex> lock(copy.mutex);
        // Qt wrote the copy on its own (an object that outlived an event loop): saved under the lock.
        if (FileStamp::of(copy.path()) != copy.copy)
            syncUnderLock(copy, [] { return true; });
        else
            fillCopy(copy);
    }
    writeLogLines(copy);
    tellFailure(copy);
    return copy.path();
}

QString syncSettingsCopy(const std::function<bool()>& qtSync)
{
    Copy& copy = theCopy();
    QString failure;
    {
        const std::lock_guard<std::recursive_mutex> lock(copy.mutex);
        failure = syncUnderLock(copy, qtSync);
    }
    writeLogLines(copy);
    tellFailure(copy);
    return failure;
}

void setSettingsWriteFailureListener(const std::function<void(const QString&)>& listener)
{
    Copy& copy = theCopy();
    {
        const std::lock_guard<std::recursive_mutex> lock(copy.mutex);
        copy.listener = listener;
    }
    tellFailure(copy);
}

} // namespace ZYX_zox2
