/*
 * Reports, in bytes, the address space the process has mapped and the soft limit set on it; 0
 * means that there is no figure or no limit.
 */
#include "utilsDll/addressSpace.h"

#include <cstdlib>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace ZYX_zox2 {

quint64 mappedAddressSpace()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[128] = {};
    const ssize_t read = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (read <= 0)
        return 0;
    char* end = nullptr;
    const unsigned long long pages = std::strtoull(text, &end, 10);
    // The first field counts pages: 25000 pages of 4096 bytes give 102400000.
    return end == text ? 0 : quint64(pages) * quint64(::sysconf(_SC_PAGESIZE));
}

quint64 addressSpaceLimit()
{
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 0;
    return quint64(limit.rlim_cur);
}

} // namespace ZYX_zox2
