#include "ZyxFramework/CameraBody.h"

namespace Zyx {

bool CameraBody::IsOriginalFromCamera(const Exif&) { return false; }
bool CameraBody::IsFieldOfViewWellEstimated(const Exif&) { return false; }
bool CameraBody::GetFieldOfView(const Exif&, int, int, const CalibrationModule*, float*) { return false; }

} // namespace Zyx
