#include "ByteSource.h"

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
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_notRegular = true;
        close(fd);
        return;
    }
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

bool FileSource::read(uint64_t offset, void* buffer, size_t n) const
{
    if (!m_file || offset > m_size || n > m_size - offset)
        return false;
    if (fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(buffer, 1, n, m_file) == n;
}

} // namespace detail
} // namespace Zyx
