/*
 * Makes the pictures the tests feed to the framework and brings results back as matrices.
 * rgbPattern draws the samples; imageFromRgb copies them into a framework image, and encode turns
 * them into the bytes of a file instead. rgbOf clones an image's pixels, so its matrix stays
 * usable after the image is released. readFile and writeFile carry whole files between disk and
 * byte vectors.
 */
#include "test_images.h"

#include <fstream>
#include <iterator>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "ZyxFramework/OpenCVBridge.h"
#include "ZyxFramework/PixelData.h"

namespace testimg {

cv::Mat rgbPattern(int width, int height, int depth)
{
    cv::Mat m(height, width, CV_MAKETYPE(depth, 3));
    const double top = depth == CV_16U ? 65535.0 : 255.0;
    // A fixed seed, so calls with the same arguments give the same samples.
    cv::RNG rng(42);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The divisor is at least 1, or a picture one pixel wide would divide 0 by 0.
            const double r = top * x / std::max(1, width - 1);
            const double g = top * y / std::max(1, height - 1);
            const double b = top * 0.5 * (1 + std::sin((x + y) * 0.05)) * 0.9 + rng.uniform(0.0, top * 0.05);
            if (depth == CV_16U)
                m.at<cv::Vec3w>(y, x) = cv::Vec3w(cv::saturate_cast<ushort>(r), cv::saturate_cast<ushort>(g),
                                                  cv::saturate_cast<ushort>(b));
            else
                m.at<cv::Vec3b>(y, x) = cv::Vec3b(cv::saturate_cast<uchar>(r), cv::saturate_cast<uchar>(g),
                                                  cv::saturate_cast<uchar>(b));
        }
    }
    return m;
}

Zyx::Image* imageFromRgb(const cv::Mat& rgb)
{
    Zyx::PixelData* p = Zyx::PixelData::Create(rgb.depth() == CV_16U ? Zyx::kSampleTypeUInt16 : Zyx::kSampleTypeUInt8,
                                               Zyx::kSampleLayoutInterleavedRGB, rgb.cols, rgb.rows);
    if (!p)
        return nullptr;
    cv::Mat dst = Zyx::AsMat(*p);
    rgb.copyTo(dst);
    Zyx::Image* image = Zyx::CreateImageFromPixelData(p);
    // Given up whether or not an image was made: the image holds the samples itself.
    p->Release();
    return image;
}

cv::Mat rgbOf(const Zyx::Image& image)
{
    return Zyx::AsMat(image).clone();
}

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> encode(const cv::Mat& rgb, const char* ext)
{
    cv::Mat bgr;
    // imencode takes its channels as B G R.
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    std::vector<unsigned char> bytes;
    cv::imencode(ext, bgr, bytes);
    return bytes;
}

} // namespace testimg
