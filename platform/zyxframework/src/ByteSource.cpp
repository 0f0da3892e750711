/*
 * Serves bounds-checked reads at any offset from a memory block or a regular file. Constructing a
 * file source either leaves an open stream and a size fixed from then on, or records the reason
 * that describeFailure later words as a status. Small file reads share one cached block under a
 * mutex, while large ones go straight to pread, which leaves the stream's position alone.
 */
#include "ByteSource.h"

#include <algorithm>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zyx {
namespace detail {

#ifdef ZYX_TEST_HOOKS
namespace {

std::atomic<FileOpenedHook> g_fileOpenedHook{nullptr};

} // namespace

void SetFileOpenedHookForTests(FileOpenedHook hook)
{
    g_fileOpenedHook = hook;
}
#endif

bool MemorySource::read(uint64_t offset, void* buffer, size_t n) const
{
    // Subtracting avoids the wrap that offset + n could have: with size 10, offset 8 and n 3, 3 >
    // 2 is refused.
    if (offset > m_size || n > m_size - offset)
        return false;
    if (n)
        std::memcpy(buffer, m_data + offset, n);
    return true;
}

FileSource::FileSource(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        m_error = errno;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        m_notRegular = true;
        return;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return;
    }
    // This looks at the descriptor, not the path, and m_size comes from this result.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_notRegular = true;
        close(fd);
        return;
    }
    // Once fdopen succeeds the stream owns fd and fclose closes it; until then each failure closes
    // fd itself.
    m_file = fdopen(fd, "rb");
    if (!m_file) {
        m_error = errno;
        close(fd);
        return;
    }
    m_size = static_cast<uint64_t>(st.st_size);
#ifdef ZYX_TEST_HOOKS
    if (const FileOpenedHook hook = g_fileOpenedHook)
        hook(path);
#endif
}

void FileSource::describeFailure(const std::string& path, ImageStatus* status) const
{
    if (!status)
        return;
    if (m_notRegular)
        status->Set(kImageStatusCannotRead, "The path " + path + " names no file but a folder, pipe, device or socket");
    else if (m_error == ENOENT || m_error == ENOTDIR)
        status->Set(kImageStatusFileNotFound, "The file " + path + " does not exist", m_error);
    else if (m_error == ELOOP)
        status->Set(kImageStatusCannotRead, "The path " + path + " is a loop of symbolic links", m_error);
    else
        status->Set(kImageStatusCannotRead, "The file " + path + " cannot be read: " + std::strerror(m_error), m_error);
}

FileSource::~FileSource()
{
    if (m_file)
        std::fclose(m_file);
}

namespace {

// Exactly n bytes at offset, or false (the file is shorter now, or cannot be read).
bool readAt(int fd, uint64_t offset, void* buffer, size_t n)
{
    uint8_t* to = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        const ssize_t got = pread(fd, to, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        to += got;
        offset += uint64_t(got);
        n -= size_t(got);
    }
    return true;
}

constexpr size_t kWindowBytes = 64u << 10;

} // namespace

bool FileSource::read(uint64_t offset, void* buffer, size_t n) const
{
    if (!m_file || offset > m_size || n > m_size - offset)
        return false;
    const int fd = fileno(m_file);
    if (n > kWindowBytes / 4)
        return readAt(fd, offset, buffer, n);
    std::lock_guard<std::mutex> lock(m_windowMutex);
    // With a 100000-byte file and a window of 65536 at 0, 4 bytes at 65534 end past it, so 34466
    // bytes are loaded from 65534. The new window holds the request, as n is at most 16384 here.
    if (offset < m_windowAt || offset + n > m_windowAt + m_window.size()) {
        m_window.resize(size_t(std::min<uint64_t>(kWindowBytes, m_size - offset)));
        m_windowAt = offset;
        if (!readAt(fd, offset, m_window.data(), m_window.size())) {
            // Emptying the window keeps a partly filled block from serving later reads.
            m_window.clear();
            return false;
        }
    }
    if (n)
        std::memcpy(buffer, m_window.data() + (offset - m_windowAt), n);
    return true;
}

} // namespace detail
} // namespace Zyx
