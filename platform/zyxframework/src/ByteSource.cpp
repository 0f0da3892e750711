#include "ByteSource.h"

#include <cstring>
#include <sys/stat.h>

namespace Zyx {
namespace detail {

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
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return;
    struct stat st;
    if (fstat(fileno(m_file), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(m_file);
        m_file = nullptr;
        return;
    }
    m_size = static_cast<uint64_t>(st.st_size);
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
