#include "logFileOpening.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace ZYX_zox2 {

namespace {

const char* kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISSOCK(mode))
        return "a socket";
    return "no regular file";
}

// What stands at the name when it is no regular file and no link to one; empty otherwise (a link to
// nothing yet included: writing it makes a file).
std::string whatIsNoFile(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return std::string();
    if (!S_ISLNK(info.st_mode))
        return kindOf(info.st_mode);
    if (::stat(path.c_str(), &info) == 0)
        return S_ISREG(info.st_mode) ? std::string() : std::string("a link to ") + kindOf(info.st_mode);
    if (errno == ENOENT)
        return std::string();
    return errno == ELOOP ? "a loop of links" : "a link that cannot be followed";
}

// The name's date and time as the program's own files set aside have them: yyyyMMdd-hhmmss-zzz.
std::string asideSuffix()
{
    timeval now{};
    ::gettimeofday(&now, nullptr);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    char text[96];
    std::snprintf(text, sizeof text, ".unusable-%04d%02d%02d-%02d%02d%02d-%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  int(now.tv_usec / 1000));
    return text;
}

// Moves the name aside (a link goes, what it names stays untouched); false when it stays.
bool setAside(const std::string& path, const std::string& what, std::string* notes)
{
    const std::string aside = path + asideSuffix();
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        *notes += path + " is " + what + ", not a file, and cannot be moved aside: it is not used\n";
        return false;
    }
    *notes += path + " was " + what + ", not a file: moved aside to " + aside + "\n";
    return true;
}

} // namespace

int openLogFile(const std::string& path, bool truncate, std::string* notes)
{
    // A second look covers a pipe or a device put at the name between the first look and the open.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string what = whatIsNoFile(path);
        // A device is not even opened: opening some has effects of their own.
        if (!what.empty() && !setAside(path, what, notes))
            return -1;
        int fd = -1;
        do {
            fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != ENXIO && errno != ELOOP && errno != EISDIR)
            return -1;
        struct stat info;
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            // Writes to a regular file never wait; the flag goes so that nothing later depends on it.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            if (truncate && ::ftruncate(fd, 0) != 0) {
                ::close(fd);
                return -1;
            }
            return fd;
        }
        if (fd >= 0)
            ::close(fd);
    }
    return -1;
}

} // namespace ZYX_zox2
