#include "settingsCopy.h"

#include "propertyListFormat.h"
#include "utilsDll/logger.h"
#include "utilsDll/ownFiles.h"
#include "utilsDll/settings.h"
#ifdef ZYX_TEST_HOOKS
#include "utilsDll/testHold.h"
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

#include <mutex>

#include <cerrno>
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
    // Data.plist could not be read though something stands there: nothing is saved over it.
    bool unreadable = false;
    // The lock was held by another program for longer than a write waits.
    bool lockRefused = false;
    // Lines for the log, written once the copy is consistent again: the logger reads the settings.
    QStringList toLog;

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

// The bytes of Data.plist as Qt is to see them: an entry that cannot be read costs that entry alone, and
// so does one that makes the file larger than the store holds; the file's own bytes are kept beside it
// until a write replaces it with the rest. Bytes that are no property list, or too many to read, stay as
// they are: Qt finds the file malformed.
QByteArray mended(Copy& copy, const QString& path, const QByteArray& bytes)
{
    if (bytes.size() > kMostSettingsBytesMended)
        return bytes.left(kMaxSettingsFileBytes + 1);
    QByteArray text;
    QStringList leftOut;
    if (!mendSettingsFile(bytes, &text, &leftOut) || leftOut.isEmpty())
        return bytes;
    const QString keptName = path + QStringLiteral(".malformed");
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
    copy.unreadable = unreadable;
    if (now == copy.file)
        return;
    if (now.exists)
        bytes = mended(copy, path, bytes);
    const FileStamp before = FileStamp::of(copy.path());
    if (now.exists) {
        QSaveFile file(copy.path());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return;
        markNewer(copy.path(), before);
    } else {
        QFile::remove(copy.path());
    }
    copy.file = now;
    copy.copy = FileStamp::of(copy.path());
}

// Saves what Qt wrote to the copy since it was filled or saved.
void saveCopy(Copy& copy)
{
    const FileStamp written = FileStamp::of(copy.path());
    if (written == copy.copy)
        return;
    copy.copy = written;
    QFile file(copy.path());
    if (copy.unreadable || !file.open(QIODevice::ReadOnly))
        return;
    const QString path = CSettings::dataFilePath();
    if (saveOwnFile(path, file.readAll()))
        copy.file = FileStamp::of(path);
    else
        ZYX_LOG('E', QStringLiteral("Settings file %1 cannot be written").arg(path));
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
};

// A save of Data.plist, the longest any program holds the lock, takes milliseconds; two seconds leave
// room for a loaded machine and a slow disk.
constexpr int kLockWaitMs = 2000;

void syncUnderLock(Copy& copy, const std::function<void()>& qtSync)
{
    const QString path = CSettings::dataFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Once the lock was not had in time, this run's later writes try it without waiting: each would
    // otherwise hold the program again. Nothing is written without it; Qt's copy keeps this run's
    // values, so reads go on seeing them, and a later write that gets the lock saves them.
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
        } else {
            ZYX_LOG('E', QStringLiteral("The lock of settings file %1 cannot be taken: nothing is written").arg(path));
        }
        return;
    }
    copy.lockRefused = false;
    // Qt's changes, written to the copy before a fill replaces it, would be lost: saved first.
    if (FileStamp::of(copy.path()) != copy.copy)
        saveCopy(copy);
    fillCopy(copy);
    qtSync();
    saveCopy(copy);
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

} // namespace

QString refreshedSettingsCopy()
{
    Copy& copy = theCopy();
    {
        const std::lock_guard<std::recursive_mutex> lock(copy.mutex);
        // Qt wrote the copy on its own (an object that outlived an event loop): saved under the lock.
        if (FileStamp::of(copy.path()) != copy.copy)
            syncUnderLock(copy, [] {});
        else
            fillCopy(copy);
    }
    writeLogLines(copy);
    return copy.path();
}

void syncSettingsCopy(const std::function<void()>& qtSync)
{
    Copy& copy = theCopy();
    {
        const std::lock_guard<std::recursive_mutex> lock(copy.mutex);
        syncUnderLock(copy, qtSync);
    }
    writeLogLines(copy);
}

} // namespace ZYX_zox2
