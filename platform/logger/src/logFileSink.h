#pragma once
// The log's lines in a file that rotates at a size: NAME.log, then NAME.1.log … NAME.<files>.log, the
// oldest dropped. The file is opened as logFileOpening.h says; what was moved aside on the way is
// handed out by takeNotes(), to be logged once the line in hand is written.

#include <spdlog/sinks/base_sink.h>

#include <mutex>
#include <string>

namespace ZYX_zox2 {

class CLogFileSink final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    CLogFileSink(std::string path, std::size_t maxSize, std::size_t maxFiles);
    ~CLogFileSink() override;
    CLogFileSink(const CLogFileSink&) = delete;
    CLogFileSink& operator=(const CLogFileSink&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    std::string takeNotes();

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    // Each line is written to the file at once: nothing is held back to flush.
    void flush_() override {}

private:
    void open(bool truncate);
    void rotate();
    std::string fileName(std::size_t index) const;

    const std::string m_path;
    const std::size_t m_maxSize;
    const std::size_t m_maxFiles;
    int m_fd = -1;
    std::size_t m_size = 0;
    std::mutex m_notesMutex;
    std::string m_notes;
};

} // namespace ZYX_zox2
