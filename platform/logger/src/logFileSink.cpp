/*
 * Writes each formatted line straight to a descriptor and counts the bytes, moving to a fresh file
 * before a line would pass the size limit. The base sink holds its own mutex around sink_it_,
 * which covers descriptor and size; the notes have a second mutex because takeNotes is called from
 * outside that lock.
 */
#include "logFileSink.h"

#include "logFileOpening.h"

#include <spdlog/details/file_helper.h>
#include <spdlog/details/os.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace ZYX_zox2 {

CLogFileSink::CLogFileSink(std::string path, std::size_t maxSize, std::size_t maxFiles)
    : m_path(std::move(path))
    , m_maxSize(maxSize)
    , m_maxFiles(maxFiles)
{
    spdlog::details::os::create_dir(spdlog::details::os::dir_name(m_path));
    open(false);
}

CLogFileSink::~CLogFileSink()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string CLogFileSink::takeNotes()
{
    std::lock_guard<std::mutex> lock(m_notesMutex);
    std::string notes;
    // The swap empties the store, so each note is handed out once.
    notes.swap(m_notes);
    return notes;
}

void CLogFileSink::open(bool truncate)
{
    std::string notes;
    m_fd = openLogFile(m_path, truncate, &notes);
    m_size = 0;
    struct stat info;
    // An existing log is appended to, so counting starts at its present size.
    if (m_fd >= 0 && ::fstat(m_fd, &info) == 0)
        m_size = std::size_t(info.st_size);
    if (!notes.empty()) {
        std::lock_guard<std::mutex> lock(m_notesMutex);
        m_notes += notes;
    }
}

std::string CLogFileSink::fileName(std::size_t index) const
{
    if (index == 0)
        return m_path;
    std::string base, extension;
    std::tie(base, extension) = spdlog::details::file_helper::split_by_extension(m_path);
    return base + "." + std::to_string(index) + extension;
}

void CLogFileSink::rotate()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // Names only move: the oldest is replaced, nothing is written through any of them.
    for (std::size_t i = m_maxFiles; i > 0; --i) {
        // With m_maxFiles 3, .2 moves to .3, .1 to .2, then the log itself to .1; going upwards
        // instead would overwrite names not yet moved.
        const std::string from = fileName(i - 1);
        if (spdlog::details::os::path_exists(from))
            std::rename(from.c_str(), fileName(i).c_str());
    }
    // Truncating matters when the log could not be renamed: the old content would still count
    // against the limit.
    open(true);
}

void CLogFileSink::sink_it_(const spdlog::details::log_msg& message)
{
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    // An empty file takes even an overlong line, since rotating would gain no room.
    if (m_fd >= 0 && m_size > 0 && m_size + line.size() > m_maxSize)
        rotate();
    if (m_fd < 0)
        return;
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        data += written;
        left -= std::size_t(written);
    }
    // After a failed write only the bytes that reached the file are counted.
    m_size += line.size() - left;
}

} // namespace ZYX_zox2
