#pragma once
// Joins the image editor's exchange record to the framework: the record's picture becomes an engine
// image without a copy, and the corrected pixels of a run go back into a new output picture.

#include "ProcessEngineTypes.h"
#include "zyximageproxy.h"

#include <QByteArray>
#include <QString>

namespace Zyx {
class Exif;
}
namespace ZYX_zox2 {
class PhotoshopDataStructure;
}

class PSHelper
{
public:
    // An image over the record's input picture (or, with output, over a new output picture of the
    // record's size), with the EXIF description of the host document; null when none can be made.
    // The pixels stay the record's: the record must outlive the image.
    static ZyxImagePtr createBufferImage(ZYX_zox2::PhotoshopDataStructure& record, bool output);
    // Copies the full-size result into a new output picture of the record, at the result's size;
    // false when no input was read, there is no result, its sample size is not the record's depth, or
    // the output picture cannot be made.
    static bool copyToOutputBuffer(const PixelDataPtr& pixels, ZYX_zox2::PhotoshopDataStructure& record);
};

// The EXIF description made from the host document's XMP packet (element forms only) and its colour
// profile; the caller owns the one reference it carries.
Zyx::Exif* xmpToExif(const QString& xmp, const QByteArray& iccProfile);
