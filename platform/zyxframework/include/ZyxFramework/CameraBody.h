#pragma once
// Camera facts read from EXIF data.

#include "Exif.h"

namespace Zyx {

class CalibrationModule;  // provided by the correction engine

class CameraBody {
public:
    // True for EXIF as the camera wrote it: maker and model present, a capture time, and no sign of
    // later processing (a Software text naming this program, or an XMP history of edits).
    static bool IsOriginalFromCamera(const Exif& exif);
    // True when the EXIF gives the focal length and either the 35 mm equivalent or the focal-plane
    // resolution, so the field of view follows from the data and not from a guess.
    static bool IsFieldOfViewWellEstimated(const Exif& exif);
    // Diagonal field of view in degrees, corner to corner, of an image of longSide x shortSide pixels.
    // Uses the 35 mm equivalent focal length (which refers to the 43.27 mm diagonal of a 36 x 24 mm frame),
    // else the focal length with the focal-plane resolution, else the focal length on a 36 x 24 mm frame.
    // The focal length in pixels follows as half the image diagonal / tan(fieldOfView / 2).
    // The module is not needed (may be null).
    // False (fieldOfView untouched) when the EXIF holds no usable focal length or the sizes are 0.
    static bool GetFieldOfView(const Exif& exif, int longSide, int shortSide, const CalibrationModule* module,
                               float* fieldOfView);
    // The crop factor of the image: the 43.27 mm diagonal of a 36 x 24 mm frame over the diagonal of the
    // sensor area the image shows, from the 35 mm equivalent and the focal length, else from the
    // focal-plane resolution. False (cropFactor untouched) when the EXIF data do not tell.
    static bool GetCropFactor(const Exif& exif, int longSide, int shortSide, double* cropFactor);
};

} // namespace Zyx
