#include "ZyxWholeFile/WholeFile.h"

#include "WriteFault.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zyx {

namespace {

const char kTempInfix[] = ".zyxtmp-";
const size_t kTempSuffixLength = 6;  // mkostemp's XXXXXX
// The longest name most file systems take (ext4, XFS, Btrfs, tmpfs).
const size_t kLongestName = 255;

// The copies of the writes under way in the process, for an end that does not wait for them.
std::mutex g_unfinishedLock;
std::set<std::string> g_unfinished;

void setUnfinished(const std::string& path, bool unfinished)
{
    const std::lock_guard<std::mutex> lock(g_unfinishedLock);
    if (unfinished)
        g_unfinished.insert(path);
    else
        g_unfinished.erase(path);
}

// The process's file-creation mask, read without changing it: umask() would set it process-wide, and
// writes run on worker threads while other threads may create files.
mode_t currentUmask()
{
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 022;
    char text[4096];
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (length <= 0)
        return 022;
    text[length] = '\0';
    const char* line = std::strstr(text, "\nUmask:");
    return line ? static_cast<mode_t>(std::strtoul(line + 7, nullptr, 8) & 0777) : 022;
}

// 0 when the user may write the existing file, else EPERM (write-protected) or EROFS (read-only disk).
// The superuser passes access() for every file, so the file's own write bit for the user's class still
// decides: a write-protected file stays protected.
int writeRefusal(const std::string& path, const struct stat& st)
{
    // The effective identity is the one that writes.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno == EROFS ? EROFS : EPERM;
    const mode_t bit = st.st_uid == geteuid() ? S_IWUSR : st.st_gid == getegid() ? S_IWGRP : S_IWOTH;
    return (st.st_mode & bit) != 0 ? 0 : EPERM;
}

// Makes a rename in the folder durable: without it a crash right after the write may lose the new entry.
void syncFolder(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool isTempName(const char* entry, const std::string& prefix)
{
    const size_t length = std::strlen(entry);
    if (length != prefix.size() + kTempSuffixLength || std::strncmp(entry, prefix.c_str(), prefix.size()) != 0)
        return false;
    for (size_t i = prefix.size(); i < length; ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes the copies of earlier writes of the same prefix that no running write holds: a running write
// keeps its copy locked, a killed one's lock went with its process. Only the user's own regular files
// of exactly that name pattern are looked at.
void removeStaleCopies(const std::string& dir, const std::string& prefix, const std::string& own)
{
    DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        if (!isTempName(entry->d_name, prefix))
            continue;
        const std::string path = dir + entry->d_name;
        if (path == own)
            continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held;
        struct stat named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0
            && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlink(path.c_str());
        ::close(fd);  // releases the lock
    }
    ::closedir(folder);
}

std::string withReason(const std::string& what, int code)
{
    return what + ": " + std::strerror(code);
}

} // namespace

WholeFile::~WholeFile()
{
    Discard();
}

void WholeFile::Discard()
{
    if (m_fd < 0)
        return;
    if (m_inPlace) {
        // What was written of the new content is no file at all: the file holds nothing rather than a
        // part (the caller has been told either way).
        const int emptied = ::ftruncate(m_fd, 0);
        static_cast<void>(emptied);
    } else {
        setUnfinished(m_tmp, false);
        ::unlink(m_tmp.c_str());
    }
    ::close(m_fd);
    m_fd = -1;
}

bool WholeFile::Fail(const std::string& what, int code, std::string* error, int* systemError)
{
    *systemError = code;
    *error = withReason(what, code);
    Discard();
    return false;
}

bool WholeFile::Create(const std::string& target, std::string* error, int* systemError, bool inPlaceWhenNoCopy)
{
    Discard();
    m_inPlace = false;
    m_writtenBack = 0;
    // Writing over a symbolic link replaces the file it points to and keeps the link.
    m_target = target;
    struct stat linkStat;
    if (::lstat(target.c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode)) {
        if (char* resolved = ::realpath(target.c_str(), nullptr)) {
            m_target = resolved;
            std::free(resolved);
        }
    }
    struct stat existing;
    const bool exists = ::stat(m_target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        *systemError = EISDIR;
        *error = "a folder has the name";
        return false;
    }
    if (exists && S_ISREG(existing.st_mode)) {
        // Told apart from a folder that refuses the new file (EACCES).
        *systemError = writeRefusal(m_target, existing);
        if (*systemError == EPERM) {
            *error = "the file is write-protected";
            return false;
        }
        if (*systemError == EROFS) {
            *error = "the disk is read-only";
            return false;
        }
    }
    const size_t slash = m_target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : m_target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    // The copy's name must fit where the file's own does.
    const std::string prefix = 1 + name.size() + std::strlen(kTempInfix) + kTempSuffixLength <= kLongestName
                                   ? "." + name + kTempInfix
                                   : std::string(kTempInfix);
    // A sweep by another write may take a copy in the moment between its creation and its lock: the
    // copy is then made anew.
    int refusal = 0;
    for (int attempt = 0; attempt < 8 && m_fd < 0 && refusal == 0; ++attempt) {
        const std::string pattern = dir + prefix + std::string(kTempSuffixLength, 'X');
        std::vector<char> tmpl(pattern.begin(), pattern.end());
        tmpl.push_back('\0');
        const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
        if (fd < 0) {
            refusal = errno;
            break;
        }
        struct stat held;
        struct stat named;
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (::fstat(fd, &held) == 0 && ::lstat(tmpl.data(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            m_fd = fd;
            m_tmp = tmpl.data();
            setUnfinished(m_tmp, true);
        } else {
            ::close(fd);
        }
    }
    if (m_fd < 0 && refusal != 0 && inPlaceWhenNoCopy && exists && S_ISREG(existing.st_mode)
        && (refusal == EACCES || refusal == EPERM || refusal == EROFS)) {
        do {
            m_fd = ::open(m_target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0) {
            *systemError = errno;
            *error = withReason("cannot write the file", *systemError);
            return false;
        }
        m_inPlace = true;
        m_tmp = m_target;
    } else if (m_fd < 0) {
        *systemError = refusal != 0 ? refusal : EAGAIN;
        *error = refusal != 0 ? withReason("cannot create a file in the target folder", refusal)
                              : std::string("cannot keep a file in the target folder");
        return false;
    }
    m_fault = static_cast<int>(detail::pickWriteFault(m_target));
    if (m_inPlace)
        return true;
    removeStaleCopies(dir, prefix, m_tmp);
    // Permissions: those of the file replaced, else what a new file gets under the umask.
    ::fchmod(m_fd, exists ? (existing.st_mode & 07777) : (0666 & ~currentUmask()));
    return true;
}

bool WholeFile::Write(const void* data, size_t size, std::string* error, int* systemError)
{
    if (m_fd < 0) {
        *systemError = EBADF;
        *error = "no file was written";
        return false;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const auto fault = static_cast<detail::WriteFault>(m_fault);
    const bool cut = fault == detail::WriteFault::Full || fault == detail::WriteFault::Limit;
    size_t left = cut ? size / 2 : size;
    while (left > 0) {
        const ssize_t n = ::write(m_fd, bytes, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail("cannot write the file", errno, error, systemError);
        }
        bytes += n;
        left -= static_cast<size_t>(n);
    }
    if (cut) {
        m_fault = 0;
        return Fail("cannot write the file", fault == detail::WriteFault::Full ? ENOSPC : EFBIG, error, systemError);
    }
    return true;
}

void WholeFile::StartWriteBack()
{
    if (m_fd < 0)
        return;
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || st.st_size <= m_writtenBack)
        return;
    if (::sync_file_range(m_fd, m_writtenBack, st.st_size - m_writtenBack, SYNC_FILE_RANGE_WRITE) == 0)
        m_writtenBack = st.st_size;
}

bool WholeFile::Commit(std::string* error, int* systemError)
{
    if (m_fd < 0) {
        *systemError = EBADF;
        *error = "no file was written";
        return false;
    }
    const auto fault = static_cast<detail::WriteFault>(m_fault);
    m_fault = 0;
    // A full disk or a file-size limit that a writer of its own descriptor met shows at the flush at the latest.
    if (fault == detail::WriteFault::Full || fault == detail::WriteFault::Limit)
        return Fail("cannot write the file", fault == detail::WriteFault::Full ? ENOSPC : EFBIG, error, systemError);
    if (::fsync(m_fd) != 0)
        return Fail("cannot write the file", errno, error, systemError);
    // The close is checked before the rename; a duplicate keeps the copy locked until it has its name, so
    // that no other write's sweep takes it meanwhile.
    const int lock = m_inPlace ? -1 : ::fcntl(m_fd, F_DUPFD_CLOEXEC, 3);
    if (!m_inPlace && lock < 0)
        return Fail("cannot write the file", errno, error, systemError);
    const int fd = m_fd;
    if (::close(fd) != 0) {
        const int code = errno;
        m_fd = lock;  // the copy goes with the discard
        return Fail("cannot write the file", code, error, systemError);
    }
    m_fd = lock;
    if (m_inPlace) {
        m_fd = -1;
        return true;
    }
    if (fault == detail::WriteFault::Rename)
        return Fail("cannot replace the target", EIO, error, systemError);
    if (::rename(m_tmp.c_str(), m_target.c_str()) != 0)
        return Fail("cannot replace the target", errno, error, systemError);
    setUnfinished(m_tmp, false);
    // The lock goes with the descriptor; the copy has its final name by then.
    ::close(m_fd);
    m_fd = -1;
    const size_t slash = m_target.find_last_of('/');
    syncFolder(slash == std::string::npos ? std::string(".") : m_target.substr(0, slash + 1));
    return true;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string* error, int* systemError,
                    bool inPlaceWhenNoCopy, WhenNotWritten whenNot)
{
    WholeFile file;
    if (file.Create(path, error, systemError, inPlaceWhenNoCopy) && file.Write(data, size, error, systemError)
        && file.Commit(error, systemError))
        return true;
    if (whenNot == WhenNotWritten::RemoveStale) {
        // A removal needs no room on the disk; where the folder forbids it, the file is emptied instead.
        struct stat named;
        if (::lstat(path.c_str(), &named) == 0 && !S_ISDIR(named.st_mode) && ::unlink(path.c_str()) != 0
            && S_ISREG(named.st_mode)) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    }
    return false;
}

void DiscardUnfinishedWrites()
{
    const std::lock_guard<std::mutex> lock(g_unfinishedLock);
    for (const std::string& path : g_unfinished)
        ::unlink(path.c_str());
    g_unfinished.clear();
}

} // namespace Zyx
