/*
 * Builds synthetic images and measures them, so that a geometric correction can be checked against
 * a known answer. A grid, noise or ramp image can be sent through applyForward to obtain a
 * distorted recording, and pixelsFrom wraps a matrix as engine pixels. lineRowPerColumn then reads
 * line positions back from an 8-bit image to a fraction of a pixel.
 */
#include "GeometryFixtures.h"

#include <ZyxFramework/OpenCVBridge.h>

#include <opencv2/imgproc.hpp>

namespace Fixtures {

PixelsPtr pixelsFrom(const cv::Mat& m)
{
    PixelsPtr p(Zyx::PixelData::Create(m.depth() == CV_16U ? Zyx::kSampleTypeUInt16 : Zyx::kSampleTypeUInt8,
                                       Zyx::kSampleLayoutInterleavedRGB, unsigned(m.cols), unsigned(m.rows)));
    cv::Mat view = Zyx::AsMat(*p);
    // copyTo reuses a destination of matching size and type, so the data goes through the view
    // instead of into a new buffer.
    m.copyTo(view);
    return p;
}

cv::Mat gridImage(cv::Size size, int spacing, int thickness)
{
    cv::Mat img(size, CV_8UC3, cv::Scalar(230, 230, 230));
    // Starts half a spacing in, which keeps lines off the image edge: spacing 40 puts them at 20,
    // 60, 100.
    for (int x = spacing / 2; x < size.width; x += spacing)
        cv::line(img, cv::Point(x, 0), cv::Point(x, size.height - 1), cv::Scalar(20, 20, 20), thickness);
    for (int y = spacing / 2; y < size.height; y += spacing)
        cv::line(img, cv::Point(0, y), cv::Point(size.width - 1, y), cv::Scalar(20, 20, 20), thickness);
    return img;
}

cv::Mat noiseImage(cv::Size size, int type)
{
    cv::Mat img(size, type);
    // The fixed seed makes every run produce the same pixels.
    cv::RNG rng(12345);
    const double top = CV_MAT_DEPTH(type) == CV_16U ? 65535.0 : 255.0;
    // The upper bound is exclusive, hence top + 1. For 16 bits the lower bound scales to 10280.
    rng.fill(img, cv::RNG::UNIFORM, cv::Scalar::all(top * 40 / 255), cv::Scalar::all(top + 1));
    return img;
}

cv::Mat ramp16(cv::Size size)
{
    cv::Mat img(size, CV_16UC3);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // Sampled at pixel centres: a width of 4 gives 8192, 24576, 40959 and 57343.
            const double v = 65535.0 * (x + 0.5) / size.width;
            const double w = 65535.0 * (y + 0.5) / size.height;
            img.at<cv::Vec3w>(y, x) = cv::Vec3w(cv::saturate_cast<ushort>(v), cv::saturate_cast<ushort>(w),
                                                cv::saturate_cast<ushort>(0.5 * (v + w)));
        }
    return img;
}

cv::Mat applyForward(const Zyx::Geometry::Pipeline& p, const cv::Mat& corrected)
{
    // The recorded image at pixel x shows what the corrected image shows at forward(x).
    const cv::Size in = p.inputSize();
    cv::Mat map(in, CV_32FC2);
    // Lets the corrected image differ in size from the pipeline's output canvas.
    const double sx = double(corrected.cols) / p.outputSize().width, sy = double(corrected.rows) / p.outputSize().height;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            const cv::Point2d q = p.forward(cv::Point2d(x + 0.5, y + 0.5));
            // The pipeline puts pixel centres at +0.5 while remap puts them at integers, so the
            // half is added before and removed after scaling.
            map.at<cv::Vec2f>(y, x) = cv::Vec2f(float(q.x * sx - 0.5), float(q.y * sy - 0.5));
        }
    cv::Mat out;
    cv::remap(corrected, out, map, cv::noArray(), cv::INTER_CUBIC, cv::BORDER_REPLICATE);
    return out;
}

std::vector<double> lineRowPerColumn(const cv::Mat& img, int y0, int y1, int x0, int x1)
{
    cv::Mat gray;
    cv::cvtColor(img, gray, cv::COLOR_RGB2GRAY);
    std::vector<double> rows;
    for (int x = x0; x < x1; ++x) {
        // Columns that a crossing line darkens at the band's ends tell nothing.
        bool crossed = false;
        for (int dx = -4; dx <= 4; ++dx) {
            const int cx = std::min(gray.cols - 1, std::max(0, x + dx));
            // Looks four columns to either side, at the first and last row of the band, so the
            // soft flanks of a crossing line are excluded too.
            crossed |= gray.at<uchar>(std::max(0, y0), cx) < 200 || gray.at<uchar>(std::min(gray.rows, y1) - 1, cx) < 200;
        }
        if (crossed) { rows.push_back(-1.0); continue; }
        double sum = 0, weight = 0;
        for (int y = std::max(0, y0); y < std::min(gray.rows, y1); ++y) {
            // Darker pixels weigh more and those at 128 or above count nothing, so the centroid
            // resolves fractions of a row.
            const double w = std::max(0.0, 128.0 - gray.at<uchar>(y, x));
            sum += w * (y + 0.5);
            weight += w;
        }
        rows.push_back(weight > 0 ? sum / weight : -1.0);
    }
    return rows;
}

} // namespace Fixtures
