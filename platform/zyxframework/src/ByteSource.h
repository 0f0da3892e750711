#pragma once
// Random access to the bytes of a file or of a memory block, for the header parsers.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "ZyxFramework/Status.h"

namespace Zyx {
namespace detail {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t size() const = 0;
    // Exactly n bytes at offset, or false.
    virtual bool read(uint64_t offset, void* buffer, size_t n) const = 0;
};

class MemorySource : public ByteSource {
public:
    MemorySource(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}
    uint64_t size() const override { return m_size; }
    bool read(uint64_t offset, void* buffer, size_t n) const override;
    const uint8_t* data() const { return m_data; }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// The bytes of another source from offset on, size of them: a block of a container read as a file.
class SliceSource : public ByteSource {
public:
    SliceSource(const ByteSource& source, uint64_t offset, uint64_t size)
        : m_source(source), m_offset(offset), m_size(size)
    {
    }
    uint64_t size() const override { return m_size; }
    bool read(uint64_t offset, void* buffer, size_t n) const override
    {
        return offset <= m_size && n <= m_size - offset && m_source.read(m_offset + offset, buffer, n);
    }

private:
    const ByteSource& m_source;
    uint64_t m_offset;
    uint64_t m_size;
};

// A regular file, opened without ever blocking: a path naming a pipe, a device, a socket or a folder is
// refused from its status before any open (opening a pipe waits for a writer), and the open itself does
// not wait either, in case the path was replaced in between.
class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    bool isOpen() const { return m_file != nullptr; }
    uint64_t size() const override { return m_size; }
    bool read(uint64_t offset, void* buffer, size_t n) const override;
    // Why the file is not open, as a load status (code, message and the system's error number).
    void describeFailure(const std::string& path, ImageStatus* status) const;

private:
    std::FILE* m_file = nullptr;
    uint64_t m_size = 0;
    // The last block read: the walkers read a file a few bytes at a time (a JPEG's tens of thousands of
    // segments' headers), one system call each without it.
    mutable std::mutex m_windowMutex;
    mutable std::vector<uint8_t> m_window;
    mutable uint64_t m_windowAt = 0;
    int m_error = 0;          // errno of the failed status read or open
    bool m_notRegular = false;
};

// For tests, in test builds only (ZYX_TEST_HOOKS): called with the path whenever a FileSource has opened
// and checked a file, before anything reads it, so that a test can change the file at the moment someone
// else might. Null: none.
using FileOpenedHook = void (*)(const std::string& path);
void SetFileOpenedHookForTests(FileOpenedHook hook);

} // namespace detail
} // namespace Zyx
