/*
 * Judges from a picture's EXIF fields whether it still looks like the camera's own file, and
 * derives its diagonal field of view in degrees and its crop factor. Both figures compare a
 * diagonal with that of a 36 x 24 mm frame, and both can fall back on a sensor width worked out
 * from the focal-plane resolution. Nothing is kept between calls. The two calculations write their
 * output only on success, so a caller's value survives a false return.
 */
#include "ZyxFramework/CameraBody.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ExifImpl.h"

namespace Zyx {

namespace {

bool containsNoCase(std::string text, const char* word)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.find(word) != std::string::npos;
}

// Sensor width in mm along the longer side, from the focal-plane resolution (pixels per unit).
bool sensorWidthFromFocalPlane(const Exif& exif, int longSide, double* widthMm)
{
    const double xres = exif.GetValue(Exif::kMetaDataExifFocalPlaneXResolutionKey).AsDouble();
    const int unit = exif.GetValue(Exif::kMetaDataExifFocalPlaneResolutionUnitKey).AsInt();
    const double mmPerUnit = unit == 3 ? 10.0 : unit == 4 ? 1.0 : unit == 5 ? 0.001 : 25.4;  // 2 or absent: inch
    // Written as a negated comparison so that a NaN resolution is refused along with zero and
    // negative ones.
    if (!(xres > 0) || longSide <= 0)
        return false;
    // The resolution refers to the camera's full-size image; use the EXIF pixel width when known.
    int pixels = exif.GetValue(Exif::kMetaDataImageWidthKey).AsInt();
    const int other = exif.GetValue(Exif::kMetaDataImageHeightKey).AsInt();
    // The longer side is wanted, and in a portrait picture that is the height. With 6000 pixels at
    // 2500 per centimetre the width comes to 6000 / 2500 * 10 = 24 mm.
    pixels = std::max(pixels, other);
    if (pixels <= 0)
        pixels = longSide;
    *widthMm = pixels / xres * mmPerUnit;
    return *widthMm > 0 && std::isfinite(*widthMm);
}

} // namespace

bool CameraBody::IsOriginalFromCamera(const Exif& exif)
{
    const std::string make = exif.GetValue(Exif::kMetaDataMakerKey).AsString();
    const std::string model = exif.GetValue(Exif::kMetaDataModelKey).AsString();
    const std::string taken = exif.GetValue(Exif::kMetaDataDateTimeOriginalKey).AsString();
    if (make.empty() || model.empty() || taken.empty())
        return false;
    if (containsNoCase(exif.GetValue(Exif::kMetaDataSoftwareKey).AsString(), "zyx"))
        return false;
    // An XMP edit history means a program has saved the file since.
    for (const auto& x : exif.GetImpl().xmpProperties) {
        if (x.first.compare(0, 18, "Xmp.xmpMM.History") == 0)
            return false;
    }
    return true;
}

// True only when GetFieldOfView has more to go on than the focal length: with that alone it
// assumes a full-frame sensor, which may be far off.
bool CameraBody::IsFieldOfViewWellEstimated(const Exif& exif)
{
    if (!(exif.GetValue(Exif::kMetaDataFocalLengthKey).AsDouble() > 0))
        return false;
    if (exif.GetValue(Exif::kMetaDataExifFocalLengthIn35mmFilmKey).AsInt() > 0)
        return true;
    return exif.GetValue(Exif::kMetaDataExifFocalPlaneXResolutionKey).AsDouble() > 0;
}

bool CameraBody::GetFieldOfView(const Exif& exif, int longSide, int shortSide, const CalibrationModule*,
                                float* fieldOfView)
{
    if (!fieldOfView || longSide <= 0 || shortSide <= 0)
        return false;
    const double focal = exif.GetValue(Exif::kMetaDataFocalLengthKey).AsDouble();
    const int focal35 = exif.GetValue(Exif::kMetaDataExifFocalLengthIn35mmFilmKey).AsInt();
    const double fullFrameDiagonal = std::hypot(36.0, 24.0);
    double f = 0, diagonal = 0;
    // The 35 mm equivalent comes first because it pairs with the known full-frame diagonal and
    // needs no sensor size.
    if (focal35 > 0) {
        f = focal35;
        diagonal = fullFrameDiagonal;
    } else if (focal > 0) {
        f = focal;
        double width = 0;
        // The sensor's long side spread over the image's own aspect.
        diagonal = sensorWidthFromFocalPlane(exif, longSide, &width)
                       ? width * std::hypot(double(longSide), double(shortSide)) / longSide
                       : fullFrameDiagonal;
    } else {
        return false;
    }
    // An equivalent focal length of 50 gives 2 * atan(43.27 / 100), about 46.8 degrees.
    const double fov = 2.0 * std::atan(diagonal / (2.0 * f)) * 180.0 / M_PI;
    if (!std::isfinite(fov) || fov <= 0)
        return false;
    *fieldOfView = static_cast<float>(fov);
    return true;
}

bool CameraBody::GetCropFactor(const Exif& exif, int longSide, int shortSide, double* cropFactor)
{
    if (!cropFactor || longSide <= 0 || shortSide <= 0)
        return false;
    const double focal = exif.GetValue(Exif::kMetaDataFocalLengthKey).AsDouble();
    const int focal35 = exif.GetValue(Exif::kMetaDataExifFocalLengthIn35mmFilmKey).AsInt();
    double crop = 0, width = 0;
    // Focal lengths of 75 (equivalent) and 50 (real) give 1.5; so does a 24 mm wide sensor with a
    // 3:2 image, as 43.27 / 28.84. Unlike GetFieldOfView, this assumes no sensor size: with
    // neither source crop stays 0 and the call fails.
    if (focal35 > 0 && focal > 0)
        crop = focal35 / focal;
    else if (sensorWidthFromFocalPlane(exif, longSide, &width))
        crop = std::hypot(36.0, 24.0) / (width * std::hypot(double(longSide), double(shortSide)) / longSide);
    if (!(crop > 0) || !std::isfinite(crop))
        return false;
    *cropFactor = crop;
    return true;
}

} // namespace Zyx
