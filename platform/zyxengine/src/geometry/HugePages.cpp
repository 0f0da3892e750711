/*
 * Supplies cv::Mat with pixel memory, aligning buffers of 2 MiB or more to that size and asking
 * Linux for huge pages. Allocation fills in the row steps and returns a record of the buffer,
 * which deallocation later uses to free it. The single allocator object holds no state of its own.
 */
#include "HugePages.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Zyx {
namespace Geometry {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

// As OpenCV's own allocator, with the buffer aligned to a huge page and marked for them when it
// spans at least one.
class HugePageAllocator : public cv::MatAllocator {
public:
    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data0, size_t* step, cv::AccessFlag,
                           cv::UMatUsageFlags) const override
    {
        size_t total = CV_ELEM_SIZE(type);
        for (int i = dims - 1; i >= 0; --i) {
            if (step) {
                // A caller's buffer may have padded rows, so its given step replaces the computed
                // one.
                if (data0 && step[i] != cv::Mat::AUTO_STEP) total = step[i];
                else step[i] = total;
            }
            total *= size_t(sizes[i]);
        }
        uchar* data = static_cast<uchar*>(data0);
        if (!data) {
            const bool huge = total >= kHugePage;
            const size_t align = huge ? kHugePage : 64;
            // The size is rounded up to a multiple of the alignment, as aligned_alloc requires: 3
            // MiB takes 4.
            data = static_cast<uchar*>(std::aligned_alloc(align, (total + align - 1) / align * align));
            if (!data) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
            // Only advice: the buffer works the same if the system declines.
            if (huge) madvise(data, (total + align - 1) / align * align, MADV_HUGEPAGE);
#endif
        }
        cv::UMatData* u = new cv::UMatData(this);
        u->data = u->origdata = data;
        u->size = total;
        if (data0) u->flags |= cv::UMatData::USER_ALLOCATED;
        return u;
    }

    bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override { return u != nullptr; }

    void deallocate(cv::UMatData* u) const override
    {
        if (!u) return;
        // Memory the caller supplied stays the caller's; only the record goes.
        if (!(u->flags & cv::UMatData::USER_ALLOCATED)) std::free(u->origdata);
        delete u;
    }
};

} // namespace

cv::MatAllocator* hugePageAllocator()
{
    static HugePageAllocator allocator;
    return &allocator;
}

} // namespace Geometry
} // namespace Zyx
