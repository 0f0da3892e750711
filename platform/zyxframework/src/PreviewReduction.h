#pragma once
// The decoded pixels reduced to the low-resolution preview's scale on a thread of their own, started as a
// load ends: the program meanwhile empties its window for the picture and sets up the engine, and the
// preview's render then finds the reduction made (or waits for the rest of it) instead of going over
// every pixel itself. The reduction is cv::resize's INTER_AREA to the pixels' size halved level times,
// each halving rounded up: the correction engine's pyramid level, pixel for pixel.

#include <cstddef>
#include <cstdint>
#include <memory>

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
    // Waits for the reduction's end, as its pixels do not outlive it.
    ~PreviewReduction();
    PreviewReduction(const PreviewReduction&) = delete;
    PreviewReduction& operator=(const PreviewReduction&) = delete;

    // Waits for the reduction; false when it could not be made (memory ran out).
    bool wait(unsigned* level, unsigned* width, unsigned* height, size_t* rowBytes, const void** plane);

private:
    // What the thread and this object share. The thread is detached and holds its own reference: its last
    // steps after telling its end (the lock given back, the return) touch only this, which it keeps alive,
    // so that nothing of it is left to be joined whenever this object goes, or if it never does (a picture
    // held until the process ends).
    struct State;
    explicit PreviewReduction(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

} // namespace detail
} // namespace Zyx
