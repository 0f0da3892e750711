#pragma once
// Inner data of Zyx::Exif, shared by the EXIF reader and the image writer.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <exiv2/exiv2.hpp>

#include "ZyxFramework/ColorSpace.h"
#include "ZyxFramework/Exif.h"
#include "ZyxFramework/Image.h"
#include "JpegMetadataSegments.h"
#include "MetadataCheck.h"
#include "TiffDirectoryBounds.h"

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

// The properties of a picture's XMP as the metadata library reads them (in a reader of the checking
// program, never here): key ("Xmp.dc.title", "Xmp.ex.S/my:Field") and value as text.
using XmpProperties = std::vector<std::pair<std::string, std::string>>;

struct Exif::Impl {
    ZYXExifRecord record;
    Exiv2::ExifData exif;
    // The picture's own XMP packet as the file holds it (or as it was set): this process never parses or
    // encodes XMP (the library's namespace registries are process-wide), the checking program's readers do.
    std::string xmpPacket;
    // With a side file, the packet the checking program wrote of both at the open, each of the side
    // file's properties over the picture's own, checked to read as they do.
    // Whether the library parses the packet: its properties are then in xmpProperties and a save encodes
    // it again where it changes; else a save writes it back as it stands.
    bool xmpParsed = false;
    XmpProperties xmpProperties;
    // The orientation a save sets in the XMP where it has one: -1 leaves it, 0 takes it out.
    int xmpOrientation = -1;
    Exiv2::IptcData iptc;
    // A JPEG's comment (its first COM segment, where photographers put author and licence), byte for byte.
    std::string comment;
    // Whether the JPEG held that first comment: an empty one is a comment a save keeps too.
    bool commentHeld = false;
    // A JPEG's comments after its first, and its JFIF density, which a saved JPEG keeps.
    std::vector<std::string> furtherComments;
    detail::JfifDensity jfif;
    ColorSpace* icc = nullptr;  // one reference held

    Impl() = default;
    Impl(const Impl& o)
        : record(o.record), exif(o.exif), xmpPacket(o.xmpPacket), xmpParsed(o.xmpParsed),
          xmpProperties(o.xmpProperties), xmpOrientation(o.xmpOrientation), iptc(o.iptc), comment(o.comment),
          commentHeld(o.commentHeld), furtherComments(o.furtherComments), jfif(o.jfif), icc(o.icc)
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
            xmpPacket = o.xmpPacket;
            xmpParsed = o.xmpParsed;
            xmpProperties = o.xmpProperties;
            xmpOrientation = o.xmpOrientation;
            iptc = o.iptc;
            comment = o.comment;
            commentHeld = o.commentHeld;
            furtherComments = o.furtherComments;
            jfif = o.jfif;
            icc = o.icc;
        }
        return *this;
    }
    ~Impl() { Object::Release(icc); }

    // The value of the XMP property key, or null.
    const std::string* xmpProperty(const std::string& key) const
    {
        for (const auto& p : xmpProperties) {
            if (p.first == key)
                return &p.second;
        }
        return nullptr;
    }
};

namespace detail {

// exiv2 0.27 hands out std::auto_ptr; this wraps it once into std::unique_ptr.
std::unique_ptr<Exiv2::Value> CreateExiv2Value(Exiv2::TypeId type);

class ByteSource;
// Leaves the whole metadata of a load out: exif keeps its source format and earlier notes alone, and a note
// of the reason, its detail a clause such as "reading it takes ...", tells what was left out and why.
void LeaveMetadataOut(Exif* exif, LeftOutReason reason, const std::string& detail);
// The detail of the note that tells a side file name was left out, and why (a clause such as "reading it
// takes ..."); the note's kind is LeftOutReason::SideFileLeftOut, or SideFileNotChecked when the checking
// program gave no verdict on the file.
std::string SideFileLeftOutNote(const std::string& name, const std::string& reason);

// The keys of the EXIF entries a JPEG save of d leaves out, since a JPEG's EXIF segment holds no more
// ("Exif.Photo.MakerNote" first for the maker note), as the save decides it; empty when all of it fits.
std::vector<std::string> ExifLeftOutOfJpegSave(const Exif::Impl& d);

// What a save of exif in format at the pixel size given writes otherwise than exif holds it, beyond what it
// changes and what notes name: the metadata written as the save writes it, into a picture of one pixel in
// memory, and read back by the readers the save's own check reads its file with. False when nothing
// differs, or when the metadata cannot be written or read back (which the save tells itself).
bool WrittenOtherwiseBySave(const Exif& exif, FileFormat format, unsigned width, unsigned height,
                            const std::vector<LeftOutNote>& notes, LeftOutNote* note);

// The note of a JPEG's comments left out past their bound (bytes of them), told at the open and asked
// about before a save, which holds the comments read alone.
void LeaveCommentsOut(uint64_t bytes, ZYXExifRecord* record);

// A picture's XMP side file: its packet, within the XMP bounds, when there is one; else, when one was
// left out, the note that says so.
struct SideFile {
    std::string name;
    std::string packet;
    std::string leftOutNote;  // the note's detail
    LeftOutReason leftOutReason = LeftOutReason::SideFileLeftOut;  // the note's kind
};

// What the metadata library reads from, held while its image lives.
struct MetadataBytes {
    std::vector<uint8_t> jpeg;  // a JPEG's bounded metadata segments
    BoundedTiffBytes tiff;      // a TIFF structure's bounded directories and values, or a RAW file; the XMP
                                // packet of either taken out
    ProfileChunks profileLeftOut;  // why a JPEG's colour profile was left out of jpeg, when it was
    bool extendedXmp = false;      // a JPEG's extended-XMP segments, which are not read
    bool exifXmp = false;          // an XMP entry in a JPEG's EXIF, which no save writes
    uint64_t commentBytesLeftOut = 0;  // a JPEG's comments past their bound, which are not read
    std::vector<std::string> comments;  // a JPEG's comments, read before they are taken out of jpeg
    JfifDensity jfif;                   // and its density
};

// A file's metadata read as the framework reads outside metadata: its bytes bounded, its XMP packet taken
// out of them, the library's reading of the rest checked in the checking program (MetadataCheck) beside
// whatever the caller does meanwhile, then read here only when it passed; the XMP packet read in the
// checking program alone, which gives its properties back. The only way this process's library reads an
// outside file.
class CheckedMetadataRead {
public:
    // Bounds the metadata of source and starts its checks. False when there is none that can be read
    // (logged, and why in reason when given).
    bool begin(const ByteSource& source, FileFormat format, std::string* reason = nullptr);
    enum Outcome { Read, LeftOut, CheckerMissing };
    // Waits for the checks; reads the metadata into exif when it passed (following options, with the side
    // file of path), else leaves it out (LeaveMetadataOut) with the reason in the log and in reason.
    // rawWidth and rawHeight, when given, get the size the library finds.
    Outcome finish(const Dictionary& options, const std::string& path, FileFormat format, Exif* exif,
                   unsigned* rawWidth, unsigned* rawHeight, std::string* reason);

private:
    MetadataBytes m_bytes;
    std::unique_ptr<Exiv2::Image> m_image;
    MetadataCheck m_check;
    MetadataCheck m_xmpCheck;  // the picture's XMP packet, when there is one within the XMP bounds
};

// The properties of an XMP packet (what: "the side file", say, for the log) as a reader of the checking
// program parses it (MetadataCheckKind::XmpPacket), waiting for it; within the XMP bounds only. False,
// with why, when it was not checked or not held; unparsable then says whether the library cannot parse it
// (it is sound to keep as it stands), and notChecked, when given, whether the checking program gave no
// verdict on it (which says nothing of the packet).
bool CheckedXmpProperties(const std::string& packet, const char* what, XmpProperties* properties, std::string* why,
                          bool* unparsable, bool* notChecked = nullptr);

// The XMP packet a save writes, encoded by a reader of the checking program, and its properties when
// properties is given. False, with why, when it could not be; unread, when given, then says whether the
// checking program did not read the packets (past its ceiling, or without a verdict: unreadReason), as
// against having read them and found that they cannot be written. note says what was left out to fit a
// JPEG, when anything was.
bool EncodedXmp(const XmpEncodeRequest& request, std::string* packet, std::string* note, std::string* why,
                XmpProperties* properties = nullptr, bool* unread = nullptr, LeftOutReason* unreadReason = nullptr);

// Once per process: XMP toolkit set-up and exiv2's messages routed to our log.
void InitializeExiv2();

// Fills exif from an opened exiv2 image (metadata already read) following the load options, with the
// picture's XMP packet (its properties when parsed) and each property of sideFile whole over the picture's own;
// bytes are the ones the image was opened from.
void ReadExifFromExiv2(Exiv2::Image& image, const MetadataBytes& bytes, FileFormat format, const Dictionary& options,
                       const XmpProperties* ownProperties, const SideFile& sideFile, Exif* exif);

} // namespace detail
} // namespace Zyx
