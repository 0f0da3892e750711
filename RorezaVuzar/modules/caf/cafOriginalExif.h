#pragma once
// The camera's own file beside an exported or edited image: its EXIF data names the camera body and lens
// as the camera wrote them, which the calibration modules need.

#include "zyximageproxy.h"

#include <QString>
#include <QStringList>

// True when the EXIF data in force names our own software as its writer.
bool isProcessedByZyxSoftware(const ZyxImagePtr& image);

// Files that may be the camera original of path: for IMG_0042-Edit.tif the names IMG_0042.DNG,
// IMG_0042.CR2, ... in the same folder. Empty when the name holds no "." or no "-".
QStringList originalFileCandidates(const QString& path);

// The existing candidates whose capture time equals that of path (every readable one when path
// has none), in candidate order.
QStringList findOriginalFiles(const QString& path);

// Puts the EXIF data of the one camera original found beside path in force in image. False, with the
// image's EXIF data left as it was, when there is not exactly one candidate or its data is not a
// camera original.
bool loadExifFromOriginalFile(const ZyxImagePtr& image, const QString& path);
