/*
 * Draws synthetic pictures (a house front, a line grid), bends them by a known perspective or
 * radial mapping, and writes them as JPEGs with camera EXIF fields. Each warp has two halves: a
 * function that gives the geometry for one point and one that warps a whole image by it, so a
 * caller can compute where a feature ends up instead of searching for it. The directions differ:
 * keystonePoint goes from source to output, radialSourcePoint from output to source.
 */
#include "zyxsamplegen/sampleImages.h"
#include "zyxsamplegen/jpegEncoding.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <exiv2/exiv2.hpp>

#include <cmath>
#include <vector>

namespace zyxsamplegen {

namespace {

// OpenCV orders channels blue, green, red, so (235, 200, 150) is a light blue.
const cv::Scalar kSkyTop(235, 200, 150);
const cv::Scalar kSkyBottom(250, 235, 215);
const cv::Scalar kGround(90, 100, 105);
const cv::Scalar kWall(120, 150, 190);
const cv::Scalar kWallEdge(70, 90, 120);
const cv::Scalar kWindow(90, 60, 40);
const cv::Scalar kFrame(235, 235, 235);
const cv::Scalar kDoor(40, 55, 80);

void drawSky(cv::Mat& image, int horizon)
{
    for (int y = 0; y < horizon; ++y) {
        // The blend reaches exactly 1 on the last sky row: with a horizon of 100, row 99 gives 99
        // / 99. A one-row sky would divide by zero, hence the separate case.
        const double t = horizon > 1 ? double(y) / (horizon - 1) : 0.0;
        cv::line(image, {0, y}, {image.cols - 1, y}, kSkyTop * (1.0 - t) + kSkyBottom * t);
    }
}

} // namespace

// At 1200 x 900 the left margin is 200 and the top 75, so the building is 800 wide and 750 - 75 =
// 675 high. renderFacade draws from this same rectangle, so positions derived from it match the
// pixels.
cv::Rect facadeBuildingRect(const FacadeOptions& options)
{
    const int left = options.width / 6;
    const int top = options.height / 12;
    return cv::Rect(left, top, options.width - 2 * left, options.height * 5 / 6 - top);
}

cv::Mat renderFacade(const FacadeOptions& options)
{
    // The new Mat is uninitialised; the sky rows above the ground line and the filled rectangle
    // below it have to cover the whole image between them.
    cv::Mat image(options.height, options.width, CV_8UC3);
    const cv::Rect building = facadeBuildingRect(options);
    const int ground = building.y + building.height;
    drawSky(image, ground);
    cv::rectangle(image, cv::Rect(0, ground, options.width, options.height - ground), kGround, cv::FILLED);

    cv::rectangle(image, building, kWall, cv::FILLED);
    cv::rectangle(image, building, kWallEdge, 6);
    // Cornice under the roof line.
    cv::rectangle(image, cv::Rect(building.x - 12, building.y - 10, building.width + 24, 22), kWallEdge, cv::FILLED);

    const int storeys = std::max(1, options.storeys);
    const int columns = std::max(1, options.windowsPerStorey);
    // One share more than there are storeys leaves the lowest for the door: 3 storeys in a height
    // of 600 give shares of 150, with windows in the upper three.
    const double storeyHeight = double(building.height) / (storeys + 1);
    const double bayWidth = double(building.width) / columns;
    for (int storey = 0; storey < storeys; ++storey) {
        // A window starts 0.3 into its storey and is 0.55 high, so it ends at 0.85, clear of the
        // band drawn at 1.0.
        const int y = building.y + int(storeyHeight * (storey + 0.3));
        const int h = int(storeyHeight * 0.55);
        for (int column = 0; column < columns; ++column) {
            const int x = building.x + int(bayWidth * (column + 0.25));
            const cv::Rect window(x, y, int(bayWidth * 0.5), h);
            cv::rectangle(image, window, kWindow, cv::FILLED);
            cv::rectangle(image, window, kFrame, 4);
            cv::line(image, {x + window.width / 2, y}, {x + window.width / 2, y + h}, kFrame, 3);
        }
        // Storey band.
        const int band = building.y + int(storeyHeight * (storey + 1));
        cv::line(image, {building.x, band}, {building.x + building.width, band}, kWallEdge, 3);
    }
    // Door in the middle of the ground floor.
    const int doorWidth = int(bayWidth * 0.7);
    const int doorHeight = int(storeyHeight * 0.8);
    cv::rectangle(image, cv::Rect(building.x + (building.width - doorWidth) / 2, ground - doorHeight, doorWidth, doorHeight),
                  kDoor, cv::FILLED);
    return image;
}

cv::Mat renderGrid(int width, int height, int spacing, int lineWidth)
{
    cv::Mat image(height, width, CV_8UC3, cv::Scalar(245, 245, 245));
    // A spacing of zero or less would keep the loops below from reaching their end.
    spacing = std::max(1, spacing);
    for (int x = 0; x < width; x += spacing)
        cv::line(image, {x, 0}, {x, height - 1}, cv::Scalar(30, 30, 30), lineWidth);
    for (int y = 0; y < height; y += spacing)
        cv::line(image, {0, y}, {width - 1, y}, cv::Scalar(30, 30, 30), lineWidth);
    return image;
}

cv::Matx33d keystoneHomography(const cv::Size& size, double topScale)
{
    const double w = size.width - 1;
    const double h = size.height - 1;
    // The width lost at the top is split evenly between the sides: 240 pixels and a topScale of
    // 0.7 give 239 * 0.3 / 2 = 35.85. Corners are pixel indices, hence the sizes minus one.
    const double inset = w * (1.0 - topScale) / 2.0;
    const std::vector<cv::Point2f> from{{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
    const std::vector<cv::Point2f> to{{float(inset), 0}, {float(w - inset), 0}, {float(w), float(h)}, {0, float(h)}};
    return cv::Matx33d(cv::getPerspectiveTransform(from, to));
}

cv::Point2d keystonePoint(const cv::Point2d& point, const cv::Size& size, double topScale)
{
    const cv::Matx33d m = keystoneHomography(size, topScale);
    const cv::Vec3d p = m * cv::Vec3d(point.x, point.y, 1.0);
    // The product is in homogeneous coordinates; dividing by the third one turns it back into a
    // point of the plane.
    return {p[0] / p[2], p[1] / p[2]};
}

cv::Mat applyKeystone(const cv::Mat& image, double topScale)
{
    cv::Mat result;
    // Without WARP_INVERSE_MAP, OpenCV takes the matrix as source to output and inverts it itself,
    // so the result agrees with keystonePoint. The replicated border fills the wedges beside a
    // narrowed top with edge colours instead of black.
    cv::warpPerspective(image, result, cv::Mat(keystoneHomography(image.size(), topScale)), image.size(),
                        cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return result;
}

cv::Point2d radialSourcePoint(const cv::Point2d& outputPoint, const cv::Size& size, double k)
{
    const cv::Point2d centre((size.width - 1) / 2.0, (size.height - 1) / 2.0);
    // Half the diagonal as the unit makes a given k bend pictures of different sizes alike.
    const double norm = std::hypot(size.width / 2.0, size.height / 2.0);
    const cv::Point2d d = (outputPoint - centre) / norm;
    const double r2 = d.x * d.x + d.y * d.y;
    // With k = 0.1, a point at half the unit radius has r2 = 0.25 and is read from 1.025 times its
    // distance. A positive k thus reads further out and draws the content inwards.
    return centre + d * (1.0 + k * r2) * norm;
}

cv::Mat applyRadialDistortion(const cv::Mat& image, double k)
{
    cv::Mat mapX(image.size(), CV_32FC1);
    cv::Mat mapY(image.size(), CV_32FC1);
    for (int y = 0; y < image.rows; ++y) {
        for (int x = 0; x < image.cols; ++x) {
            // remap wants, for each output pixel, the place to read in the source, which is the
            // direction radialSourcePoint already has; no inverse is needed.
            const cv::Point2d source = radialSourcePoint({double(x), double(y)}, image.size(), k);
            mapX.at<float>(y, x) = float(source.x);
            mapY.at<float>(y, x) = float(source.y);
        }
    }
    cv::Mat result;
    cv::remap(image, result, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return result;
}

ExifFields cameraOriginalExif(const std::string& make, const std::string& model, const std::string& lens,
                              double focalLength, int focalLengthIn35mmFilm)
{
    ExifFields fields;
    fields.make = make;
    fields.model = model;
    fields.software = "Firmware 1.2.3";
    fields.lensModel = lens;
    fields.focalLength = focalLength;
    fields.focalLengthIn35mmFilm = focalLengthIn35mmFilm;
    return fields;
}

// Encoding and metadata are finished in memory before path is opened, so a failure in either
// leaves an existing file there untouched. On failure the result is false and error, which may be
// null, gets the reason; on success error is not changed.
bool writeJpegWithExif(const std::string& path, const cv::Mat& image, const ExifFields& exif, int quality,
                       std::string* error, bool progressive, bool subsampledColour)
{
    std::vector<unsigned char> jpeg;
    // An empty image skips imencode in the second branch and leaves jpeg empty, so it ends in the
    // same check as a failed encoding.
    if (!subsampledColour)
        jpeg = encodeJpeg(image, quality, progressive, false);
    else if (!image.empty()
             && !cv::imencode(".jpg", image, jpeg,
                              {cv::IMWRITE_JPEG_QUALITY, quality, cv::IMWRITE_JPEG_PROGRESSIVE, progressive ? 1 : 0}))
        jpeg.clear();
    if (jpeg.empty()) {
        if (error)
            *error = "cannot encode the image as JPEG";
        return false;
    }
    try {
        std::unique_ptr<Exiv2::Image> file(Exiv2::ImageFactory::open(jpeg.data(), long(jpeg.size())).release());
        Exiv2::ExifData data;
        data["Exif.Image.Make"] = exif.make;
        data["Exif.Image.Model"] = exif.model;
        // The casts choose the stored EXIF type: Exiv2 writes a uint16_t as a SHORT and a uint32_t
        // as a LONG.
        data["Exif.Image.Orientation"] = uint16_t(exif.orientation);
        data["Exif.Image.Software"] = exif.software;
        // An empty lens name writes no tag, so readers find it absent rather than blank.
        if (!exif.lensMake.empty())
            data["Exif.Photo.LensMake"] = exif.lensMake;
        if (!exif.lensModel.empty())
            data["Exif.Photo.LensModel"] = exif.lensModel;
        data["Exif.Photo.DateTimeOriginal"] = exif.dateTimeOriginal;
        // Stored in tenths of a millimetre: 35.5 becomes 355/10, and finer digits are rounded
        // away.
        data["Exif.Photo.FocalLength"] = Exiv2::URational(uint32_t(std::lround(exif.focalLength * 10)), 10);
        data["Exif.Photo.FocalLengthIn35mmFilm"] = uint16_t(exif.focalLengthIn35mmFilm);
        data["Exif.Photo.PixelXDimension"] = uint32_t(image.cols);
        data["Exif.Photo.PixelYDimension"] = uint32_t(image.rows);
        file->setExifData(data);
        file->writeMetadata();
        Exiv2::BasicIo& io = file->io();
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf buffer = io.read(long(io.size()));
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) {
            if (error)
                *error = "cannot open " + path + " for writing";
            return false;
        }
        const bool written = std::fwrite(buffer.pData_, 1, size_t(buffer.size_), out) == size_t(buffer.size_);
        // The file is closed even after a short write, and the result counts because buffered
        // bytes may fail to reach the disk only at this point.
        const bool closed = std::fclose(out) == 0;
        if (!written || !closed) {
            if (error)
                *error = "cannot write " + path;
            return false;
        }
    } catch (const Exiv2::AnyError& e) {
        if (error)
            *error = std::string("EXIF: ") + e.what();
        return false;
    }
    return true;
}

} // namespace zyxsamplegen
