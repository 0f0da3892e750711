#pragma once
// Conversion of image pixels between the framework's pixel formats, through OpenCV.

#include <opencv2/core.hpp>

#include "ZyxFramework/Image.h"

namespace Zyx {
namespace detail {

// The image's pixels as interleaved R, G, B of the image's own depth (CV_8UC3 / CV_16UC3).
// May share memory with the image. False for information-only images and unknown formats.
bool ToRgbMat(const Image& image, cv::Mat* rgb);

// Writes rgb (CV_8UC3 / CV_16UC3) into memory of the given format, converting depth and layout.
bool WriteRgbInto(const cv::Mat& rgb, const PixelFormat& format, void* const* planes, size_t rowBytes);

} // namespace detail
} // namespace Zyx
