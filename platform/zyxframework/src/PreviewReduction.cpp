#include "PreviewReduction.h"

#include <algorithm>
#include <new>
#include <system_error>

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

std::shared_ptr<PreviewReduction> PreviewReduction::start(const void* plane, size_t rowBytes, unsigned width,
                                                          unsigned height, unsigned bitsPerSample, unsigned level,
                                                          std::shared_ptr<uint8_t> pixels)
{
    if (level == 0 || !plane || width == 0 || height == 0 || (bitsPerSample != 8 && bitsPerSample != 16))
        return nullptr;
    std::shared_ptr<PreviewReduction> reduction(new (std::nothrow) PreviewReduction);
    if (!reduction)
        return nullptr;
    reduction->m_plane = plane;
    reduction->m_rowBytes = rowBytes;
    reduction->m_width = width;
    reduction->m_height = height;
    reduction->m_bits = bitsPerSample;
    reduction->m_level = level;
    reduction->m_pixels = std::move(pixels);
    try {
        reduction->m_thread = std::thread([r = reduction.get()] { r->run(); });
    } catch (const std::system_error&) {
        return nullptr;
    }
    return reduction;
}

PreviewReduction::~PreviewReduction()
{
    if (m_thread.joinable())
        m_thread.join();
}

void PreviewReduction::run()
{
    unsigned width = m_width, height = m_height;
    for (unsigned i = 0; i < m_level; ++i) {
        width = std::max(1u, (width + 1) / 2);
        height = std::max(1u, (height + 1) / 2);
    }
    const int type = m_bits == 16 ? CV_16UC3 : CV_8UC3;
    const size_t rowBytes = (size_t(width) * 3 * (m_bits / 8) + 15) & ~size_t(15);
    std::shared_ptr<uint8_t> reduced = AllocatePixelMemory(rowBytes * height);
    if (reduced) {
        try {
            const cv::Mat from(int(m_height), int(m_width), type, const_cast<void*>(m_plane), m_rowBytes);
            cv::Mat to(int(height), int(width), type, reduced.get(), rowBytes);
            reduce(from, to, m_level);
        } catch (const cv::Exception&) {
            reduced.reset();
        } catch (const std::bad_alloc&) {
            reduced.reset();
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reducedWidth = width;
    m_reducedHeight = height;
    m_reducedRowBytes = rowBytes;
    m_reduced = std::move(reduced);
    m_pixels.reset();
    m_done = true;
    m_ended.notify_all();
}

bool PreviewReduction::wait(unsigned* level, unsigned* width, unsigned* height, size_t* rowBytes, const void** plane)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_ended.wait(lock, [this] { return m_done; });
    if (!m_reduced)
        return false;
    *level = m_level;
    *width = m_reducedWidth;
    *height = m_reducedHeight;
    *rowBytes = m_reducedRowBytes;
    *plane = m_reduced.get();
    return true;
}

} // namespace detail
} // namespace Zyx
