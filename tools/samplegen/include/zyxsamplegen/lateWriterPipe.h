#pragma once
// A named pipe that tests put where a picture is expected. Opening a pipe for reading waits until a
// writer comes: a reader that does so holds its thread. The writer comes after a limit, so that a reader
// held by it goes on and its test fails instead of hanging.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zyxsamplegen {

class LateWriterPipe
{
public:
    LateWriterPipe(const std::string& path, std::chrono::seconds limit);
    ~LateWriterPipe();
    LateWriterPipe(const LateWriterPipe&) = delete;
    LateWriterPipe& operator=(const LateWriterPipe&) = delete;

    bool made() const { return m_made; }
    // Whether the writer had to come: some reader waited past the limit.
    bool writerCame() const;

private:
    std::string m_path;
    bool m_made = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
    bool m_came = false;
    std::thread m_writer;
};

} // namespace zyxsamplegen
