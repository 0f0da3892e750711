#include "ReplacementFile.h"

#include "ZyxFramework/ImageWriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zyx {
namespace detail {

namespace {

const char kTempInfix[] = ".zyxtmp-";

// The copies of the saves under way in the process, for an end that does not wait for them.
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
const size_t kTempSuffixLength = 6;  // mkstemp's XXXXXX

// The process's file-creation mask, read without changing it: umask() would set it process-wide, and
// saves run on worker threads while other threads may create files.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
    return 022;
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

// Makes a rename in the folder durable: without it a crash right after the save may lose the new entry.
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

// Removes the copies of earlier saves to the same file that no running save holds: a running save
// keeps its copy locked, a killed one's lock went with its process. Only the user's own regular files
// of exactly that name pattern are looked at.
void removeStaleCopies(const std::string& dir, const std::string& name, const std::string& own)
{
    DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!folder)
        return;
    const std::string prefix = "." + name + kTempInfix;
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

} // namespace

bool WriteAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

ReplacementFile::~ReplacementFile()
{
    Discard();
}

void ReplacementFile::Discard()
{
    if (m_fd >= 0) {
        setUnfinished(m_tmp, false);
        ::unlink(m_tmp.c_str());
        ::close(m_fd);
    }
    m_fd = -1;
}

bool ReplacementFile::Create(const std::string& target, std::string* error, int* systemError)
{
    Discard();
    // Saving over a symbolic link replaces the file it points to and keeps the link.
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
    // A sweep by another save may take a copy in the moment between its creation and its lock: the
    // copy is then made anew.
    for (int attempt = 0; attempt < 8 && m_fd < 0; ++attempt) {
        std::string pattern = dir + "." + name + kTempInfix + std::string(kTempSuffixLength, 'X');
        std::vector<char> tmpl(pattern.begin(), pattern.end());
        tmpl.push_back('\0');
        const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
        if (fd < 0) {
            *systemError = errno;
            *error = std::string("cannot create a file in the target folder: ") + std::strerror(*systemError);
            return false;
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
    if (m_fd < 0) {
        *systemError = EAGAIN;
        *error = "cannot keep a file in the target folder";
        return false;
    }
    removeStaleCopies(dir, name, m_tmp);
    // Permissions: those of the file replaced, else what a new file gets under the umask.
    ::fchmod(m_fd, exists ? (existing.st_mode & 07777) : (0666 & ~currentUmask()));
    return true;
}

void ReplacementFile::StartWriteBack()
{
    if (m_fd < 0)
        return;
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || st.st_size <= m_writtenBack)
        return;
    if (::sync_file_range(m_fd, m_writtenBack, st.st_size - m_writtenBack, SYNC_FILE_RANGE_WRITE) == 0)
        m_writtenBack = st.st_size;
}

bool ReplacementFile::Commit(std::string* error, int* systemError)
{
    if (m_fd < 0) {
        *systemError = EBADF;
        *error = "no file was written";
        return false;
    }
    if (::fsync(m_fd) != 0) {
        *systemError = errno;
        *error = std::string("cannot write the file: ") + std::strerror(*systemError);
        Discard();
        return false;
    }
    if (::rename(m_tmp.c_str(), m_target.c_str()) != 0) {
        *systemError = errno;
        *error = std::string("cannot replace the target: ") + std::strerror(*systemError);
        Discard();
        return false;
    }
    setUnfinished(m_tmp, false);
    // The lock goes with the descriptor; the copy has its final name by then.
    ::close(m_fd);
    m_fd = -1;
    const size_t slash = m_target.find_last_of('/');
    syncFolder(slash == std::string::npos ? std::string(".") : m_target.substr(0, slash + 1));
    return true;
}

} // namespace detail

void DiscardUnfinishedSaves()
{
    const std::lock_guard<std::mutex> lock(detail::g_unfinishedLock);
    for (const std::string& path : detail::g_unfinished)
        ::unlink(path.c_str());
    detail::g_unfinished.clear();
}

} // namespace Zyx
