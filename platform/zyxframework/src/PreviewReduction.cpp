#include "PreviewReduction.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include <opencv2/imgproc.hpp>

#include "PixelMemory.h"

namespace Zyx {
namespace detail {

namespace {

// Reduced rows made in one call: few enough that OpenCV keeps the call on this thread rather than spreading
// it over the cores, which the window's own work (emptying it for the picture) needs meanwhile.
constexpr unsigned kBandRows = 16;

// INTER_AREA to exactly 1/2^level (sides multiples of the block) takes each reduced row from its own
// rows alone: reduced in bands it is the reduction of the whole. Otherwise its weights depend on the
// whole size, and it is made in one call.
void reduce(const cv::Mat& from, cv::Mat& to, unsigned level)
{
    const int block = 1 << level;
    if (from.cols != to.cols * block || from.rows != to.rows * block) {
        cv::resize(from, to, to.size(), 0, 0, cv::INTER_AREA);
        return;
    }
    for (int y = 0; y < to.rows; y += int(kBandRows)) {
        const int rows = std::min(int(kBandRows), to.rows - y);
        cv::Mat band = to.rowRange(y, y + rows);
        cv::resize(from.rowRange(y * block, (y + rows) * block), band, band.size(), 0, 0, cv::INTER_AREA);
    }
}

} // namespace

struct PreviewReduction::State {
    const void* plane = nullptr;
    size_t rowBytes = 0;
    unsigned width = 0, height = 0, bits = 8, level = 0;
    std::shared_ptr<uint8_t> pixels;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;  // guarded by mutex
    // Written by the thread before done, read after it.
    unsigned reducedWidth = 0, reducedHeight = 0;
    size_t reducedRowBytes = 0;
    std::shared_ptr<uint8_t> reduced;

    void run();
};

std::shared_ptr<PreviewReduction> PreviewReduction::start(const void* plane, size_t rowBytes, unsigned width,
                                                          unsigned height, unsigned bitsPerSample, unsigned level,
                                                          std::shared_ptr<uint8_t> pixels)
{
    if (level == 0 || !plane || width == 0 || height == 0 || (bitsPerSample != 8 && bitsPerSample != 16))
        return nullptr;
    std::shared_ptr<State> state(new (std::nothrow) State);
    if (!state)
        return nullptr;
    state->plane = plane;
    state->rowBytes = rowBytes;
    state->width = width;
    state->height = height;
    state->bits = bitsPerSample;
    state->level = level;
    state->pixels = std::move(pixels);
    std::shared_ptr<PreviewReduction> reduction(new (std::nothrow) PreviewReduction(state));
    if (!reduction)
        return nullptr;
    try {
        std::thread([state] { state->run(); }).detach();
    } catch (const std::system_error&) {
        // No thread: the reduction is not made, and nobody is to wait for it.
        reduction->m_state.reset();
        return nullptr;
    } catch (const std::bad_alloc&) {
        reduction->m_state.reset();
        return nullptr;
    }
    return reduction;
}

PreviewReduction::PreviewReduction(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

PreviewReduction::~PreviewReduction()
{
    if (!m_state)
        return;
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->ended.wait(lock, [this] { return m_state->done; });
}

void PreviewReduction::State::run()
{
    unsigned reducedW = width, reducedH = height;
    for (unsigned i = 0; i < level; ++i) {
        reducedW = std::max(1u, (reducedW + 1) / 2);
        reducedH = std::max(1u, (reducedH + 1) / 2);
    }
    const int type = bits == 16 ? CV_16UC3 : CV_8UC3;
    const size_t reducedRow = (size_t(reducedW) * 3 * (bits / 8) + 15) & ~size_t(15);
    std::shared_ptr<uint8_t> made = AllocatePixelMemory(reducedRow * reducedH);
    if (made) {
        try {
            const cv::Mat from(int(height), int(width), type, const_cast<void*>(plane), rowBytes);
            cv::Mat to(int(reducedH), int(reducedW), type, made.get(), reducedRow);
            reduce(from, to, level);
        } catch (const cv::Exception&) {
            made.reset();
        } catch (const std::bad_alloc&) {
            made.reset();
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    reducedWidth = reducedW;
    reducedHeight = reducedH;
    reducedRowBytes = reducedRow;
    reduced = std::move(made);
    pixels.reset();
    done = true;
    ended.notify_all();
}

bool PreviewReduction::wait(unsigned* level, unsigned* width, unsigned* height, size_t* rowBytes, const void** plane)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->ended.wait(lock, [this] { return m_state->done; });
    if (!m_state->reduced)
        return false;
    *level = m_state->level;
    *width = m_state->reducedWidth;
    *height = m_state->reducedHeight;
    *rowBytes = m_state->reducedRowBytes;
    *plane = m_state->reduced.get();
    return true;
}

} // namespace detail
} // namespace Zyx
