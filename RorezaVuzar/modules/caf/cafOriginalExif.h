#pragma once
// The camera's own file beside an exported or edited image: its EXIF data names the camera body and lens
// as the camera wrote them, which the calibration modules need.

#include "zyximageproxy.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Zyx {
class Exif;
}

// True when the EXIF data in force names our own software as its writer.
bool isProcessedByZyxSoftware(const ZyxImagePtr& image);
bool isProcessedByZyxSoftware(const Zyx::Exif& exif);

// True when a photo library's picture with this EXIF data needs the camera original's: the data are not
// as the camera wrote them, or our own software wrote them.
bool needsOriginalExif(const Zyx::Exif& exif);

// Files that may be the camera original of path: for IMG_0042-Edit.tif the names IMG_0042.DNG,
// IMG_0042.CR2, ... in the same folder. Empty when the name holds no "." or no "-".
QStringList originalFileCandidates(const QString& path);

// The existing candidates whose capture time equals that of path (every readable one when path
// has none), in candidate order.
QStringList findOriginalFiles(const QString& path);

// The EXIF data of the camera original of a picture, read from the files beside it.
struct OriginalExif {
    QString path;                          // empty when there is none
    std::shared_ptr<const Zyx::Exif> exif; // set when path is
};

// The one camera original beside path whose capture time is that of the picture's EXIF data `opened`,
// with its EXIF data; nothing when there is not exactly one candidate or its data is not a camera
// original's. It reads files only, up to fifteen of them, each through the metadata check: safe on any
// thread, and run off the GUI thread by the open.
OriginalExif readOriginalExif(const QString& path, const Zyx::Exif& opened);

// Puts what readOriginalExif found in force in image; false, with the image unchanged, when it found nothing.
bool useOriginalExif(const ZyxImagePtr& image, const OriginalExif& original);

// Puts the EXIF data of the file at path in force in image, as CZyxImageProxy::loadExifFromFile does, but
// read off the GUI thread: the window goes on painting however long the file's metadata check takes, and
// holds the user's input back meanwhile. For the GUI thread (the original-file dialog, an undo step). False,
// with the image unchanged, when the file's EXIF data cannot be read (reason, when given, says why).
bool loadExifOffGuiThread(const ZyxImagePtr& image, const QString& path, QString* reason = nullptr);

// Puts the EXIF data of the one camera original found beside path in force in image. False, with the
// image's EXIF data left as it was, when there is not exactly one candidate or its data is not a
// camera original.
bool loadExifFromOriginalFile(const ZyxImagePtr& image, const QString& path);
