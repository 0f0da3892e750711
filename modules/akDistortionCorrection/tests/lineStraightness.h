#pragma once
// Measures how straight the dark lines of a light picture are: each near-horizontal line is followed
// from the middle column outwards by the darkness-weighted centre of its cross-section, and a straight
// line is fitted to it. Near-vertical lines are measured on the transposed picture.

#include <opencv2/core.hpp>

#include <vector>

struct LineFit
{
    int samples = 0;
    double slope = 0.0;        // pixels per pixel along the line
    double worstDeviation = 0; // largest distance of a sample from the fitted line
};

// The lines crossing the middle column, followed over the given column range.
std::vector<LineFit> horizontalLines(const cv::Mat& gray, int firstColumn, int lastColumn);
// The same for vertical lines over a row range.
std::vector<LineFit> verticalLines(const cv::Mat& gray, int firstRow, int lastRow);
