#pragma once
// The decoded pixels reduced to the low-resolution preview's scale on a thread of their own, started as a
// load ends: the program meanwhile empties its window for the picture and sets up the engine, and the
// preview's render then finds the reduction made (or waits for the rest of it) instead of going over
// every pixel itself. The reduction is cv::resize's INTER_AREA to the pixels' size halved level times,
// each halving rounded up: the correction engine's pyramid level, pixel for pixel.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace Zyx {
namespace detail {

class PreviewReduction {
public:
    // Starts reducing width x height interleaved RGB pixels (8 or 16 bits a sample) at plane, rowBytes
    // apart; pixels keeps their memory alive meanwhile. Null when there is nothing to reduce (level 0) or
    // no thread to reduce on.
    static std::shared_ptr<PreviewReduction> start(const void* plane, size_t rowBytes, unsigned width,
                                                   unsigned height, unsigned bitsPerSample, unsigned level,
                                                   std::shared_ptr<uint8_t> pixels);
    // Waits for the thread.
    ~PreviewReduction();
    PreviewReduction(const PreviewReduction&) = delete;
    PreviewReduction& operator=(const PreviewReduction&) = delete;

    // Waits for the reduction; false when it could not be made (memory ran out).
    bool wait(unsigned* level, unsigned* width, unsigned* height, size_t* rowBytes, const void** plane);

private:
    PreviewReduction() = default;
    void run();

    const void* m_plane = nullptr;
    size_t m_rowBytes = 0;
    unsigned m_width = 0, m_height = 0, m_bits = 8, m_level = 0;
    std::shared_ptr<uint8_t> m_pixels;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;  // guarded by m_mutex
    // Written by the thread before m_done, read after it.
    unsigned m_reducedWidth = 0, m_reducedHeight = 0;
    size_t m_reducedRowBytes = 0;
    std::shared_ptr<uint8_t> m_reduced;
};

} // namespace detail
} // namespace Zyx
