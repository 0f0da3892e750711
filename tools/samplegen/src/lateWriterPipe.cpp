/*
 * Makes a named pipe whose writer turns up only after a set time. The constructor creates the pipe
 * and starts a thread that sleeps for the limit and then opens the pipe; the destructor wakes the
 * thread early, joins it and removes the path. m_mutex guards m_ended and m_came, which the
 * threads share.
 */
#include "zyxsamplegen/lateWriterPipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zyxsamplegen {

LateWriterPipe::LateWriterPipe(const std::string& path, std::chrono::seconds limit) : m_path(path)
{
    ::unlink(path.c_str());
    m_made = ::mkfifo(path.c_str(), 0600) == 0;
    m_writer = std::thread([this, limit] {
        std::unique_lock<std::mutex> lock(m_mutex);
        // True only when the destructor ended the wait, and then the pipe is never opened. The
        // lock is released while waiting, so writerCame does not block.
        if (m_changed.wait_for(lock, limit, [this] { return m_ended; }))
            return;
        // Read and write: never waits for a reader. Held a moment, so that a waiting reader sees it.
        const int fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK);
        m_came = true;
        m_changed.wait_for(lock, std::chrono::seconds(1), [this] { return m_ended; });
        if (fd >= 0)
            ::close(fd);
    });
}

LateWriterPipe::~LateWriterPipe()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
    m_writer.join();
    ::unlink(m_path.c_str());
}

bool LateWriterPipe::writerCame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_came;
}

} // namespace zyxsamplegen
