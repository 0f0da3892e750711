/*
 * Distorts straight pictures as a lens would record them, and draws a grid of discs to test with.
 * A lens model gives the recorded radius for a straight one, but resampling needs the opposite:
 * for each recorded pixel, the place in the straight picture to read. InverseTable therefore
 * inverts the mapping numerically, and the two record functions fill coordinate maps from it for
 * remapped.
 */
#include "zyxsamplegen/lensSamples.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zyxsamplegen {

namespace {

// The inverse of an increasing mapping on [0, limit], tabulated finely and read by interpolation.
class InverseTable
{
public:
    // The forward mapping has to increase over the whole range, since the lookup is a binary
    // search in m_out.
    InverseTable(const std::function<double(double)>& forward, double limit)
    {
        const int steps = 1 << 16;
        m_in.resize(steps + 1);
        m_out.resize(steps + 1);
        for (int i = 0; i <= steps; ++i) {
            m_in[i] = limit * i / steps;
            m_out[i] = forward(m_in[i]);
        }
    }
    double operator()(double value) const
    {
        const double magnitude = std::abs(value);
        const auto upper = std::lower_bound(m_out.begin(), m_out.end(), magnitude);
        if (upper == m_out.end())
            return std::copysign(m_in.back() * 2.0, value); // beyond the table: far outside the picture
        const size_t i = size_t(upper - m_out.begin());
        if (i == 0)
            return 0.0;
        // The search gives m_out[i - 1] < magnitude <= m_out[i], so the divisor is above zero.
        // Negative values are looked up by magnitude and get their sign back, which makes the
        // mapping odd about the centre.
        const double t = (magnitude - m_out[i - 1]) / (m_out[i] - m_out[i - 1]);
        return std::copysign(m_in[i - 1] + t * (m_in[i] - m_in[i - 1]), value);
    }

private:
    std::vector<double> m_in, m_out;
};

cv::Mat remapped(const cv::Mat& straight, const cv::Mat& mapX, const cv::Mat& mapY)
{
    cv::Mat result;
    // Places that fall outside the straight picture come out white.
    cv::remap(straight, result, mapX, mapY, cv::INTER_CUBIC, cv::BORDER_CONSTANT, cv::Scalar::all(255));
    return result;
}

} // namespace

cv::Mat recordThroughRadialMapping(const cv::Mat& straight, const RadialMapping& recordedRadius)
{
    const double cx = straight.cols / 2.0, cy = straight.rows / 2.0;
    // The table reaches the full diagonal, twice the distance from centre to corner, so a corner
    // pixel still finds its source when the lens pulls the picture inwards.
    const InverseTable straightRadius(recordedRadius, 2.0 * std::hypot(cx, cy));
    cv::Mat mapX(straight.size(), CV_32FC1), mapY(straight.size(), CV_32FC1);
    for (int y = 0; y < straight.rows; ++y) {
        for (int x = 0; x < straight.cols; ++x) {
            // Distances are taken from pixel centres, while remap counts whole numbers as centres,
            // hence the 0.5 added here and taken off below. With 4 columns, x = 3 gives dx = 1.5;
            // a scale of 1.1 then reads from 2 + 1.65 - 0.5 = 3.15.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::hypot(dx, dy);
            // With an odd width and height the middle pixel has d = 0, which would divide zero by
            // zero.
            const double scale = d > 0 ? straightRadius(d) / d : 1.0;
            mapX.at<float>(y, x) = float(cx + dx * scale - 0.5);
            mapY.at<float>(y, x) = float(cy + dy * scale - 0.5);
        }
    }
    return remapped(straight, mapX, mapY);
}

cv::Mat recordThroughAxisMappings(const cv::Mat& straight, const AxisMapping& recordedX, const AxisMapping& recordedY)
{
    const double cx = straight.cols / 2.0, cy = straight.rows / 2.0;
    const InverseTable straightX(recordedX, 2.0 * cx), straightY(recordedY, 2.0 * cy);
    cv::Mat mapX(straight.size(), CV_32FC1), mapY(straight.size(), CV_32FC1);
    for (int y = 0; y < straight.rows; ++y) {
        const float sourceY = float(cy + straightY(y + 0.5 - cy) - 0.5);
        for (int x = 0; x < straight.cols; ++x) {
            mapX.at<float>(y, x) = float(cx + straightX(x + 0.5 - cx) - 0.5);
            mapY.at<float>(y, x) = sourceY;
        }
    }
    return remapped(straight, mapX, mapY);
}

// Here r is in units of the model radius. poly3 and ptlens leave r = 1 where it is, poly5 moves it
// to 1 + k1 + k2. For poly3 with k1 = -0.02, r = 0.5 becomes 0.5 * 1.015 = 0.5075. An unknown
// model name means no distortion.
double lensRecordedRadius(const LensModel& lens, double r)
{
    if (lens.model == "poly3")
        return r * (1.0 - lens.k1 + lens.k1 * r * r);
    if (lens.model == "poly5")
        return r * (1.0 + lens.k1 * r * r + lens.k2 * r * r * r * r);
    if (lens.model == "ptlens")
        return r * (lens.a * r * r * r + lens.b * r * r + lens.c * r + 1.0 - lens.a - lens.b - lens.c);
    return r;
}

// Pixels per model unit: half the short side of the calibration sensor, in millimetres, times the
// pixel density of the camera. For 6000 x 4000 pixels with both crops 1 and aspect 1.5 that is 12
// mm * 166.67 = 2000, half the height. Both crop factors must be above zero.
double lensModelRadius(int width, int height, double cameraCrop, double calibrationCrop, double calibrationAspect)
{
    const double fullFrameDiagonal = std::hypot(36.0, 24.0);
    const double pixelsPerMm = std::hypot(double(width), double(height)) / (fullFrameDiagonal / cameraCrop);
    const double aspect = calibrationAspect > 0 ? calibrationAspect : 1.5;
    return 0.5 * fullFrameDiagonal / calibrationCrop / std::sqrt(1.0 + aspect * aspect) * pixelsPerMm;
}

// Wraps the model to take and give pixels. The lens is captured by value, so the mapping may
// outlive the argument.
RadialMapping lensMapping(const LensModel& lens, double modelRadius)
{
    return [lens, modelRadius](double r) { return modelRadius * lensRecordedRadius(lens, r / modelRadius); };
}

cv::Mat renderDiscs(int width, int height, int columns, int rows, int radius)
{
    cv::Mat image(height, width, CV_8UC3, cv::Scalar(240, 240, 240));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const cv::Point2d centre((column + 0.5) * width / columns, (row + 0.5) * height / rows);
            // Sub-pixel centres: 4 fractional bits.
            cv::circle(image, cv::Point(int(std::lround(centre.x * 16)), int(std::lround(centre.y * 16))),
                       radius * 16, cv::Scalar(30, 30, 30), cv::FILLED, cv::LINE_AA, 4);
        }
    return image;
}

} // namespace zyxsamplegen
