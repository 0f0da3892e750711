#include "lineStraightness.h"

#include <cmath>
#include <optional>

namespace {

// The darkness-weighted centre of the dark run nearest guess in one column, searched within a small
// window. A run longer than a line is thick, or one that reaches the window's edge, is no cross-section
// of this line alone: a line crossing it, or the dark area outside the picture; it gives no sample, so
// that neither pulls the centre aside.
std::optional<double> runCentre(const cv::Mat& gray, int column, double guess, int window)
{
    const int middle = int(std::lround(guess));
    if (middle - window < 0 || middle + window >= gray.rows)
        return std::nullopt;
    auto dark = [&](int y) { return gray.at<uchar>(y, column) < 128; };
    int seed = -1;
    for (int d = 0; d <= window && seed < 0; ++d) {
        if (dark(middle - d))
            seed = middle - d;
        else if (dark(middle + d))
            seed = middle + d;
    }
    if (seed < 0)
        return std::nullopt;
    int top = seed, bottom = seed;
    while (top > middle - window && dark(top - 1))
        --top;
    while (bottom < middle + window && dark(bottom + 1))
        ++bottom;
    const int kThickest = 8;
    if (top == middle - window || bottom == middle + window || bottom - top + 1 > kThickest)
        return std::nullopt;
    // The run and its soft edges, which a resampled line spreads over a few pixels: cutting them off
    // on one side only would pull the centre by a part of a pixel.
    double weight = 0, sum = 0;
    for (int y = std::max(0, top - 2); y <= std::min(gray.rows - 1, bottom + 2); ++y) {
        const double darkness = std::max(0.0, 240.0 - gray.at<uchar>(y, column));
        weight += darkness;
        sum += darkness * (y + 0.5);
    }
    return sum / weight;
}

LineFit fit(const std::vector<cv::Point2d>& samples)
{
    LineFit result;
    result.samples = int(samples.size());
    if (samples.size() < 2)
        return result;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const cv::Point2d& p : samples) {
        sx += p.x;
        sy += p.y;
        sxx += p.x * p.x;
        sxy += p.x * p.y;
    }
    const double n = double(samples.size());
    result.slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - result.slope * sx) / n;
    for (const cv::Point2d& p : samples)
        result.worstDeviation = std::max(result.worstDeviation,
                                         std::abs(p.y - (result.slope * p.x + intercept)) /
                                             std::sqrt(1 + result.slope * result.slope));
    return result;
}

} // namespace

std::vector<LineFit> horizontalLines(const cv::Mat& gray, int firstColumn, int lastColumn)
{
    std::vector<LineFit> lines;
    // The middle column may lie on a vertical line: start beside it.
    int middle = gray.cols / 2;
    std::vector<double> shares(size_t(gray.cols));
    for (int x = 0; x < gray.cols; ++x)
        shares[size_t(x)] = cv::mean(gray.col(x) < 128)[0] / 255.0;
    auto darkShare = [&](int column) { return shares[size_t(column)]; };
    while (darkShare(middle) > 0.3 && middle < gray.cols - 1)
        ++middle;
    std::vector<double> starts;
    for (int y = 0; y < gray.rows; ++y) {
        if (gray.at<uchar>(y, middle) >= 128)
            continue;
        int end = y;
        while (end + 1 < gray.rows && gray.at<uchar>(end + 1, middle) < 128)
            ++end;
        if (end - y < 12) // a line, not a dark border
            starts.push_back((y + end + 1) / 2.0);
        y = end;
    }
    for (double start : starts) {
        std::vector<cv::Point2d> samples;
        for (int direction : {-1, 1}) {
            double guess = start;
            int misses = 0;
            for (int x = middle; x >= firstColumn && x <= lastColumn; x += direction * 4) {
                // Columns across a vertical line have no usable cross-section: skip them.
                if (darkShare(x) > 0.3)
                    continue;
                const std::optional<double> centre = runCentre(gray, x, guess, 6);
                // A crossing line is a few columns wide; a longer gap is the line's end.
                if (!centre) {
                    if (++misses > 3)
                        break;
                    continue;
                }
                misses = 0;
                guess = *centre;
                if (direction > 0 || x != middle)
                    samples.emplace_back(x + 0.5, *centre);
            }
        }
        lines.push_back(fit(samples));
    }
    return lines;
}

std::vector<LineFit> verticalLines(const cv::Mat& gray, int firstRow, int lastRow)
{
    cv::Mat transposed;
    cv::transpose(gray, transposed);
    return horizontalLines(transposed, firstRow, lastRow);
}
