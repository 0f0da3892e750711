/*
 * Draws a sea horizon tilted by a known angle and measures the tilt of such a horizon in a grey
 * picture, so that the two can be compared. The measuring side finds the edge in a set of columns
 * to a fraction of a pixel, then fits one line through the points. Both sides count an angle as
 * positive when the horizon rises to the right, and both place pixel centres at half coordinates
 * vertically.
 */
#include "zyxsamplegen/horizonSamples.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zyxsamplegen {

cv::Mat tiltedHorizonPicture(int width, int height, double degrees)
{
    const double slope = std::tan(degrees * CV_PI / 180.0);
    const double cx = width / 2.0, cy = height / 2.0;
    cv::Mat picture(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        auto* row = picture.ptr<cv::Vec3b>(y);
        for (int x = 0; x < width; ++x) {
            // Signed distance below the horizon, anti-aliased over one pixel.
            const double horizonY = cy - slope * (x + 0.5 - cx);
            // The share of sea in the pixel: a centre 0.25 below the horizon gives 0.75, and
            // beyond half a pixel either way the colour is pure.
            const double below = std::clamp((y + 0.5 - horizonY) + 0.5, 0.0, 1.0);
            const cv::Vec3d sky(235, 215, 190), sea(90, 60, 25);
            const cv::Vec3d colour = sky * (1.0 - below) + sea * below;
            row[x] = cv::Vec3b(cv::saturate_cast<uchar>(colour[0]), cv::saturate_cast<uchar>(colour[1]),
                               cv::saturate_cast<uchar>(colour[2]));
        }
    }
    // Upright posts near the edges: they lean by the same angle and stand clear of the measured middle.
    for (double fx : {0.08, 0.92}) {
        const double x = fx * width;
        const double baseY = cy - slope * (x - cx);
        const cv::Point2d up(std::sin(degrees * CV_PI / 180.0), -std::cos(degrees * CV_PI / 180.0));
        cv::line(picture, cv::Point2d(x, baseY), cv::Point2d(x, baseY) + up * (height * 0.2), cv::Scalar(40, 40, 40),
                 std::max(2, width / 300), cv::LINE_AA);
    }
    return picture;
}

bool writeTiltedHorizonPicture(const std::string& path, int width, int height, double degrees)
{
    return cv::imwrite(path, tiltedHorizonPicture(width, height, degrees), {cv::IMWRITE_JPEG_QUALITY, 95});
}

std::vector<cv::Point2d> horizonPoints(const cv::Mat& gray, double fromFraction, double toFraction)
{
    // gray must have one 8-bit channel. Columns without a clear edge add no point, so the result
    // may be empty.
    std::vector<cv::Point2d> points;
    const int first = int(gray.cols * fromFraction), last = int(gray.cols * toFraction);
    for (int x = std::max(0, first); x < std::min(gray.cols, last); x += 4) {
        // The strongest downward step of a lightly smoothed column, refined by its neighbours.
        int best = -1;
        // The least step that counts, over the sum of two pixels above minus two below. The drawn
        // sky and sea are about 157 grey levels apart, which gives a step near 314.
        double bestStep = 40.0;
        for (int y = 2; y + 2 < gray.rows; ++y) {
            const double step = double(gray.at<uchar>(y - 2, x)) + gray.at<uchar>(y - 1, x)
                                - gray.at<uchar>(y + 1, x) - gray.at<uchar>(y + 2, x);
            if (step > bestStep) {
                bestStep = step;
                best = y;
            }
        }
        if (best < 0)
            continue;
        // Where the brightness crosses the middle of the sky and sea levels around the step.
        const double top = gray.at<uchar>(std::max(0, best - 6), x);
        const double bottom = gray.at<uchar>(std::min(gray.rows - 1, best + 6), x);
        const double middle = (top + bottom) / 2.0;
        for (int y = best - 5; y < best + 5; ++y) {
            const double a = gray.at<uchar>(y, x), b = gray.at<uchar>(y + 1, x);
            if (a >= middle && b < middle) {
                // Here a >= middle > b, so the divisor is positive. With a = 200, b = 60, middle =
                // 130 and y = 99 the crossing is 99.5 + 0.5 = 100. x lacks the half pixel, which
                // shifts all points alike and leaves the slope unchanged.
                points.emplace_back(x, y + 0.5 + (a - middle) / (a - b));
                break;
            }
        }
    }
    return points;
}

double horizonTiltDegrees(const cv::Mat& gray, double fromFraction, double toFraction)
{
    const std::vector<cv::Point2d> points = horizonPoints(gray, fromFraction, toFraction);
    if (points.size() < 2)
        return std::numeric_limits<double>::quiet_NaN();
    cv::Vec4d line;
    cv::fitLine(points, line, cv::DIST_HUBER, 0, 0.01, 0.01);
    double dx = line[0], dy = line[1];
    // The fitted direction may point either way along the line; turning it rightwards keeps the
    // angle within 90 degrees of zero. The minus below is there because y grows downwards.
    if (dx < 0) {
        dx = -dx;
        dy = -dy;
    }
    return -std::atan2(dy, dx) * 180.0 / CV_PI;
}

} // namespace zyxsamplegen
