#pragma once
// Photographs of known geometry for the program's samples and tests: a grid or a building façade
// drawn straight, then given converging verticals (a keystone) and a radial (barrel) distortion whose
// mappings are known exactly, and written as JPEG with camera EXIF fields.

#include <opencv2/core.hpp>

#include <string>

namespace zyxsamplegen {

// A façade seen straight on: storeys of windows between two vertical building edges.
struct FacadeOptions {
    int width = 1600;
    int height = 1200;
    int storeys = 6;
    int windowsPerStorey = 7;
};

// The size of the bundled sample photograph: a 3:2 camera's frame.
inline const cv::Size kSamplePhotographSize(1800, 1200);

// Where the façade's building lies in a straight rendering (pixels).
cv::Rect facadeBuildingRect(const FacadeOptions& options);
cv::Mat renderFacade(const FacadeOptions& options);

// Dark lines every spacing pixels on a light background, starting at 0; BGR.
cv::Mat renderGrid(int width, int height, int spacing, int lineWidth = 3);

// Converging verticals as a camera tilted upwards gives them: the top edge shrinks about the
// centre to topScale of the width, the bottom edge stays. The image keeps its size.
cv::Matx33d keystoneHomography(const cv::Size& size, double topScale);
cv::Point2d keystonePoint(const cv::Point2d& point, const cv::Size& size, double topScale);
cv::Mat applyKeystone(const cv::Mat& image, double topScale);

// Radial distortion about the centre, radius normalised by the half diagonal: the output pixel at
// radius r shows the source at radius r * (1 + k * r^2). k > 0 gives barrel distortion.
cv::Point2d radialSourcePoint(const cv::Point2d& outputPoint, const cv::Size& size, double k);
cv::Mat applyRadialDistortion(const cv::Mat& image, double k);

struct ExifFields {
    std::string make = "Zyx Labs";
    std::string model = "Sample Camera 24";
    std::string software = "zyxsamplegen";
    std::string lensMake;  // not written when empty
    std::string lensModel; // not written when empty
    double focalLength = 24.0;      // millimetres
    int focalLengthIn35mmFilm = 36;
    std::string dateTimeOriginal = "2026:12:12 10:30:00";
    int orientation = 1;
};

// The fields a camera writes into its original file: body, lens and focal length, with the camera's
// firmware as the software, so that the program takes the file for the camera original. Outside text
// (markup, names of any length) reaches tests and benchmarks through the body or the lens.
ExifFields cameraOriginalExif(const std::string& make, const std::string& model, const std::string& lens,
                              double focalLength, int focalLengthIn35mmFilm);

// Writes a BGR image as JPEG with the EXIF fields, baseline or progressive (libjpeg's usual scans), its
// colour subsampled (4:2:0) or not (4:4:4). False with a message in error on failure.
bool writeJpegWithExif(const std::string& path, const cv::Mat& image, const ExifFields& exif, int quality,
                       std::string* error, bool progressive = false, bool subsampledColour = true);

} // namespace zyxsamplegen
