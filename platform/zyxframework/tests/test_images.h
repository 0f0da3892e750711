#pragma once
// Small images and files made by the tests themselves.

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "ZyxFramework/Image.h"

namespace testimg {

// Smooth gradients with a little texture, R G B order, CV_8UC3 or CV_16UC3.
cv::Mat rgbPattern(int width, int height, int depth);
// A framework image owning a copy of rgb (CV_8UC3 / CV_16UC3).
Zyx::Image* imageFromRgb(const cv::Mat& rgb);
// rgb as a cv::Mat copy of the image's pixels.
cv::Mat rgbOf(const Zyx::Image& image);
std::vector<unsigned char> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
// An encoded JPEG / TIFF of rgb, written with OpenCV alone.
std::vector<unsigned char> encode(const cv::Mat& rgb, const char* ext);

} // namespace testimg
