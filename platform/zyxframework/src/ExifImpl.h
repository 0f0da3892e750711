#pragma once
// Inner data of Zyx::Exif, shared by the EXIF reader and the image writer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <exiv2/exiv2.hpp>

#include "ZyxFramework/ColorSpace.h"
#include "ZyxFramework/Exif.h"
#include "ZyxFramework/Image.h"
#include "JpegMetadataSegments.h"
#include "MetadataCheck.h"
#include "TiffDirectoryBounds.h"
#include "XmpRegistry.h"

struct ZYXExifRecord {
    Zyx::FileFormat sourceFormat = Zyx::kFileFormatUnknown;
    bool smallRaw = false;
    bool compressedRaw = false;
    // What the load left out of the file's metadata, one note each with its reason, so that the program
    // can tell the user before a save writes the picture without it; and whether that was all of it.
    // Copied with the record: a picture's full pixels take the notes over with its metadata.
    std::vector<Zyx::LeftOutNote> leftOutNotes;
    bool metadataLeftOut = false;
};

namespace Zyx {

struct Exif::Impl {
    ZYXExifRecord record;
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    // The file's own XMP packet when it cannot be parsed (duplicated properties, say): it is written back
    // as it stands, xmp then holds nothing of it.
    std::string xmpPacket;
    Exiv2::IptcData iptc;
    // A JPEG's comment (its first COM segment, where photographers put author and licence), byte for byte.
    std::string comment;
    // A JPEG's comments after its first, and its JFIF density, which a saved JPEG keeps.
    std::vector<std::string> furtherComments;
    detail::JfifDensity jfif;
    ColorSpace* icc = nullptr;  // one reference held
    // The namespaces xmp uses beyond the library's own, which the library forgets after each reading.
    detail::XmpNamespaces xmpNamespaces;

    Impl() = default;
    Impl(const Impl& o)
        : record(o.record), exif(o.exif), xmp(o.xmp), xmpPacket(o.xmpPacket), iptc(o.iptc), comment(o.comment),
          furtherComments(o.furtherComments), jfif(o.jfif), icc(o.icc),
          xmpNamespaces(o.xmpNamespaces)
    {
        Object::Retain(icc);
    }
    Impl& operator=(const Impl& o)
    {
        if (this != &o) {
            Object::Retain(o.icc);
            Object::Release(icc);
            record = o.record;
            exif = o.exif;
            xmp = o.xmp;
            xmpPacket = o.xmpPacket;
            iptc = o.iptc;
            comment = o.comment;
            furtherComments = o.furtherComments;
            jfif = o.jfif;
            icc = o.icc;
            xmpNamespaces = o.xmpNamespaces;
        }
        return *this;
    }
    ~Impl() { Object::Release(icc); }
};

namespace detail {

// exiv2 0.27 hands out std::auto_ptr; these wrap it once into std::unique_ptr.
std::unique_ptr<Exiv2::Image> OpenExiv2(const std::string& path);
std::unique_ptr<Exiv2::Image> OpenExiv2(const uint8_t* data, size_t size);
std::unique_ptr<Exiv2::Value> CreateExiv2Value(Exiv2::TypeId type);

class ByteSource;
// Leaves the whole metadata of a load out: exif keeps its source format and earlier notes alone, and a note
// of the reason, its detail a clause such as "reading it takes ...", tells what was left out and why.
void LeaveMetadataOut(Exif* exif, LeftOutReason reason, const std::string& detail);
// The detail of the note that tells a side file name was left out, and why (a clause such as "reading it
// takes ..."); the note's kind is LeftOutReason::SideFileLeftOut.
std::string SideFileLeftOutNote(const std::string& name, const std::string& reason);

// A picture's XMP side file: its packet, checked, when there is one that may be parsed; else, when one
// was left out, the note that says so.
struct SideFile {
    std::string name;
    std::string packet;
    std::string leftOutNote;  // the note's detail
};

// What the metadata library reads from, held while its image lives.
struct MetadataBytes {
    std::vector<uint8_t> jpeg;  // a JPEG's bounded metadata segments
    BoundedTiffBytes tiff;      // a TIFF structure's bounded directories and values, or a RAW file
};
// The one way the metadata library sees an image file: only bytes read into memory through source, the
// file its caller has open, so the library never opens the path again (a pipe swapped in meanwhile would
// hold it) nor maps the file (a file cut short meanwhile would kill the process). A JPEG's metadata
// segments and the directories of a TIFF structure, its EXIF block's too, are bounded first. Null, with
// the reason logged and in why (when given), when there is no metadata it can be given.
std::unique_ptr<Exiv2::Image> OpenExiv2Bounded(const ByteSource& source, FileFormat format, MetadataBytes* bytes,
                                               std::string* why = nullptr);

// A file's metadata read as the framework reads outside metadata: its bytes bounded and handed to the
// library (OpenExiv2Bounded), the library's reading of them checked in the checking program
// (MetadataCheck) beside whatever the caller does meanwhile, then read here only when it passed.
class CheckedMetadataRead {
public:
    // Bounds the metadata of source and starts its check. False when there is none that can be read
    // (logged, and why in reason when given).
    bool begin(const ByteSource& source, FileFormat format, std::string* reason = nullptr);
    enum Outcome { Read, LeftOut, CheckerMissing };
    // Waits for the check; reads the metadata into exif when it passed (following options, with the side
    // file of path), else leaves it out (LeaveMetadataOut) with the reason in the log and in reason.
    // rawWidth and rawHeight, when given, get the size the library finds.
    Outcome finish(const Dictionary& options, const std::string& path, FileFormat format, Exif* exif,
                   unsigned* rawWidth, unsigned* rawHeight, std::string* reason);

private:
    MetadataBytes m_bytes;
    std::unique_ptr<Exiv2::Image> m_image;
    MetadataCheck m_check;
};

// Once per process: XMP toolkit set-up and exiv2's messages routed to our log.
void InitializeExiv2();

// Fills exif from an opened exiv2 image (metadata already read) following the load options, with the
// properties of sideFile over the picture's own; bytes are the ones the image was opened from. Called in an
// XmpRegistryScope.
void ReadExifFromExiv2(Exiv2::Image& image, const MetadataBytes& bytes, FileFormat format, const Dictionary& options,
                       const SideFile& sideFile, Exif* exif);

} // namespace detail
} // namespace Zyx
