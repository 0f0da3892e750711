#pragma once
// Wrapping framework pixels as cv::Mat headers without copying. Channel order is R, G, B (not OpenCV's
// usual B, G, R): convert with cv::cvtColor before cv::imwrite or any colour-order sensitive call.

#include <opencv2/core.hpp>

#include "Image.h"
#include "PixelData.h"

namespace Zyx {

// CV_8UC3 or CV_16UC3 over the buffer; an empty Mat for a buffer that is not usable.
inline cv::Mat AsMat(const PixelData& pixels)
{
    const int depth = pixels.GetBytesPerSample() == 2 ? CV_16U : CV_8U;
    if (pixels.GetStatus() != 0 || !pixels.Buffer(0) || pixels.GetBitsPerSample() == 0)
        return cv::Mat();
    return cv::Mat(static_cast<int>(pixels.GetHeight()), static_cast<int>(pixels.GetWidth()), CV_MAKETYPE(depth, 3),
                   pixels.Buffer(0), pixels.GetRowBytes());
}

// Interleaved images only (all decoded images are); an empty Mat for information-only or planar images.
inline cv::Mat AsMat(const Image& image)
{
    const PixelFormat& f = image.GetPixelFormat();
    if (!image.HasPixels() || !f.IsInterleaved() || f.GetSampleSize() == 0)
        return cv::Mat();
    const int depth = f.GetSampleSize() == 16 ? CV_16U : CV_8U;
    return cv::Mat(static_cast<int>(image.GetPixelHeight()), static_cast<int>(image.GetPixelWidth()),
                   CV_MAKETYPE(depth, static_cast<int>(f.GetBufferChannelCount())), image.GetPlane(0),
                   image.GetRowBytes());
}

} // namespace Zyx
