/*
 * Moves pixels between the framework's images and OpenCV matrices, with interleaved R, G, B as the
 * form in between. Both directions wrap the framework's planes in matrix headers without copying
 * and let OpenCV rearrange the channels. Reading keeps the image's depth, while writing first
 * brings the matrix to the target's depth. CMYK is converted in neither direction, and an OpenCV
 * exception comes back as false.
 */
#include "PixelConvert.h"

#include <opencv2/imgproc.hpp>
#include <vector>

namespace Zyx {
namespace detail {

namespace {

// Every sample size but 16 gives CV_8U, even the 0 of an unknown one, so callers must rule out 0
// themselves.
int depthOf(const PixelFormat& f)
{
    return f.GetSampleSize() == 16 ? CV_16U : CV_8U;
}

cv::Mat changeDepth(const cv::Mat& m, int depth)
{
    // At equal depth the result shares m's pixels, so callers may only read it.
    if (m.depth() == depth)
        return m;
    cv::Mat out;
    // 16 -> 8 bits: divide by 257 with rounding; 8 -> 16 bits: multiply by 257 (0xAB -> 0xABAB).
    m.convertTo(out, depth, depth == CV_8U ? 1.0 / 257.0 : 257.0);
    return out;
}

} // namespace

bool ToRgbMat(const Image& image, cv::Mat* rgb)
{
    if (!image.HasPixels())
        return false;
    const PixelFormat& f = image.GetPixelFormat();
    const int w = static_cast<int>(image.GetPixelWidth());
    const int h = static_cast<int>(image.GetPixelHeight());
    const int depth = depthOf(f);
    const size_t step = image.GetRowBytes();
    if (f.GetSampleSize() == 0 || w <= 0 || h <= 0)
        return false;
    try {
        switch (f.GetPixelType()) {
        case kPixelTypeRGB:
            // Interleaved RGB already has the wanted layout: the matrix merely points into the
            // image and must not outlive its pixels. The other cases convert into memory of the
            // matrix.
            if (f.IsInterleaved()) {
                *rgb = cv::Mat(h, w, CV_MAKETYPE(depth, 3), image.GetPlane(0), step);
            } else {
                std::vector<cv::Mat> planes;
                for (int i = 0; i < 3; ++i)
                    planes.emplace_back(h, w, CV_MAKETYPE(depth, 1), image.GetPlane(static_cast<unsigned>(i)), step);
                cv::merge(planes, *rgb);
            }
            return true;
        case kPixelTypeGray:
            cv::cvtColor(cv::Mat(h, w, CV_MAKETYPE(depth, 1), image.GetPlane(0), step), *rgb, cv::COLOR_GRAY2RGB);
            return true;
        case kPixelTypeRGBA:
            if (!f.IsInterleaved())
                return false;
            cv::cvtColor(cv::Mat(h, w, CV_MAKETYPE(depth, 4), image.GetPlane(0), step), *rgb, cv::COLOR_RGBA2RGB);
            return true;
        case kPixelTypeRGB32:
            // The bytes lie in memory as B, G, R and a fourth one, which is dropped here.
            cv::cvtColor(cv::Mat(h, w, CV_8UC4, image.GetPlane(0), step), *rgb, cv::COLOR_BGRA2RGB);
            return true;
        default:
            return false;
        }
    } catch (const cv::Exception&) {
        return false;
    }
}

bool WriteRgbInto(const cv::Mat& rgbIn, const PixelFormat& f, void* const* planes, size_t rowBytes)
{
    if (!planes || rgbIn.empty() || rgbIn.channels() != 3)
        return false;
    const int w = rgbIn.cols, h = rgbIn.rows;
    try {
        if (f.GetPixelType() == kPixelTypeRGB32) {
            if (!planes[0] || f.GetPixelSize() != kPixelSize8)
                return false;
            cv::Mat dst(h, w, CV_8UC4, planes[0], rowBytes);
            cv::cvtColor(changeDepth(rgbIn, CV_8U), dst, cv::COLOR_RGB2BGRA);
            // OpenCV allocates a new buffer when a destination's size or type does not match the
            // result. An unchanged address therefore shows that the pixels reached the caller's
            // memory; the returns below test the same.
            return dst.data == planes[0];
        }
        const int depth = depthOf(f);
        if (f.GetSampleSize() == 0)
            return false;
        // Depth is settled before the layout, since the conversions below keep it: a 16-bit 4660
        // going to 8 bits becomes 4660 / 257 = 18.13, stored as 18.
        const cv::Mat rgb = changeDepth(rgbIn, depth);
        switch (f.GetPixelType()) {
        case kPixelTypeRGB:
            if (f.IsInterleaved()) {
                if (!planes[0])
                    return false;
                cv::Mat dst(h, w, CV_MAKETYPE(depth, 3), planes[0], rowBytes);
                rgb.copyTo(dst);
                return dst.data == planes[0];
            } else {
                std::vector<cv::Mat> dst;
                for (int i = 0; i < 3; ++i) {
                    if (!planes[i])
                        return false;
                    dst.emplace_back(h, w, CV_MAKETYPE(depth, 1), planes[i], rowBytes);
                }
                cv::split(rgb, dst);
                return dst[0].data == planes[0] && dst[1].data == planes[1] && dst[2].data == planes[2];
            }
        case kPixelTypeGray: {
            if (!planes[0])
                return false;
            cv::Mat dst(h, w, CV_MAKETYPE(depth, 1), planes[0], rowBytes);
            cv::cvtColor(rgb, dst, cv::COLOR_RGB2GRAY);
            return dst.data == planes[0];
        }
        case kPixelTypeRGBA: {
            if (!planes[0] || !f.IsInterleaved())
                return false;
            cv::Mat dst(h, w, CV_MAKETYPE(depth, 4), planes[0], rowBytes);
            // The added alpha is opaque: 255 at 8 bits, 65535 at 16.
            cv::cvtColor(rgb, dst, cv::COLOR_RGB2RGBA);
            return dst.data == planes[0];
        }
        default:
            return false;
        }
    } catch (const cv::Exception&) {
        return false;
    }
}

} // namespace detail
} // namespace Zyx
