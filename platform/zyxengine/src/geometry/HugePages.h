#pragma once
// Pixel buffers for large images that are written once, whole, right after they are made: in huge
// pages where the system gives them on request. Each first touch of a fresh buffer's 4 KiB page is a
// page fault, and on a virtual machine the faults of an 18 MB level cost more than computing it.
#include <opencv2/core.hpp>

namespace Zyx {
namespace Geometry {

// The allocator to set on a cv::Mat before its create(); the Mat owns and frees the buffer as usual.
cv::MatAllocator* hugePageAllocator();

} // namespace Geometry
} // namespace Zyx
