#pragma once
// Metadata of an image: EXIF, XMP and the embedded ICC profile.
//
// Values are read and written under the kMetaData* keys below (typed values), or under
// "directory:tag" texts naming one raw EXIF entry, e.g. "0:258" (BitsPerSample of the main image).
// Directories: 0 main image (IFD0), 1 thumbnail (IFD1), 2 EXIF sub-directory, 3 GPS.
// A "directory:tag" read always gives a ValueArray of the entry's components (ints; rationals as doubles;
// an ASCII entry as one text). An absent entry reads as an invalid value.
//
// Orientation: kMetaDataOrientationKey holds the EXIF orientation 1..8; 0 (ImageOrientation::kNone) means
// "no orientation". Setting 0 removes the orientation from the file written, since 0 is not a valid EXIF
// orientation and readers must then show the pixels as stored (what orientation 1 means); reading such a
// file gives 0.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Object.h"
#include "Status.h"
#include "Value.h"

struct ZYXExifRecord;

namespace Zyx {

class ColorSpace;
typedef int FileFormat;

// Why a load left part of a file out: of its metadata, or (TransparencyDropped) its pixels' alpha. The
// program says it in its own words; the note's detail (English, technical) is for the log.
enum class LeftOutReason {
    ColorProfileBeyondBounds,  // the embedded colour profile is too large or too complex to convert with
    ColorProfileUnusable,      // the embedded colour profile is damaged or describes no RGB pixels (grey,
                               // CMYK, Lab, abstract, named colours)
    MetadataBeyondCeiling,     // reading the metadata would cost more memory or processor time than allowed
    MetadataUnreadable,        // the metadata's structure cannot be read
    MetadataNotChecked,        // the checking program gave no verdict (could not start, ended, was busy)
    CheckerMissing,            // the installation lacks the checking program
    SideFileLeftOut,           // the XMP side file is left out (past the ceiling, the bounds or unreadable);
                               // the picture's own metadata is kept
    SideFileNotChecked,        // the XMP side file is left out: the checking program gave no verdict on it,
                               // which says nothing of the file; the picture's own metadata is kept
    TransparencyDropped,       // the pixels' alpha channel, in which some pixel is less than opaque: the
                               // picture is shown and saved without it, what it hid visible
    SideFileUnwritable,        // the XMP side file is left out: its properties cannot be written with the
                               // picture's own packet; the picture's own metadata is kept
    ExtendedXmpLeftOut,        // a JPEG's extended XMP packet: a save writes the main packet alone, without
                               // its pointer to the extended one
    XmpBeyondJpegSegment,      // the XMP packet is larger than a JPEG's segment holds: a JPEG save leaves its
                               // largest properties out (a save's note, not the open's: see GetSaveLeftOutNotes)
    ExifXmpLeftOut,            // an XMP packet inside a JPEG's EXIF (beside the picture's own packet): no save
                               // writes it
    CommentsBeyondBound,       // a JPEG's comments past the bound of all of them together: not read, so a
                               // save holds the others alone
    ExifBeyondJpegSegment,     // the EXIF is larger than a JPEG's segment holds: a JPEG save leaves its maker
                               // note, then its largest entries out (a save's note, named in properties by
                               // the entries' tag names)
    WrittenOtherwise,          // entries a save would not write as the picture holds them, beyond what it
                               // changes and what the notes above name: found by writing the metadata as the
                               // save does, in memory, and reading it back (a save's note, named in properties)
};

// The names a WrittenOtherwise note gives what has no name of its own in the metadata: the program says
// them in its own words.
constexpr const char* kLeftOutCommentsName = "#comments";
constexpr const char* kLeftOutColorProfileName = "#color-profile";

struct LeftOutNote {
    LeftOutReason reason;
    std::string detail;  // what was left out and why, as the log says it
    // The XMP properties that go, as prefix:name in the packet's order, or the EXIF entries that go, by their
    // tag names, where the reason is one of a save that leaves some out and they are known
    // (XmpBeyondJpegSegment, ExifBeyondJpegSegment): the question names them.
    std::vector<std::string> properties = {};
    // WrittenOtherwise: each entry as the comparison of a written file knows it, for the save's own check of
    // the file it writes.
    std::vector<std::string> entries = {};
};

namespace ImageOrientation {
enum { kNone = 0, kTopLeft = 1, kTopRight = 2, kBottomRight = 3, kBottomLeft = 4,
       kLeftTop = 5, kRightTop = 6, kRightBottom = 7, kLeftBottom = 8 };
}

class Exif : public Object {
public:
    // Keys (texts) of the typed values.
    static constexpr const char* kMetaDataMakerKey = "Make";                  // text
    static constexpr const char* kMetaDataModelKey = "Model";                 // text
    static constexpr const char* kMetaDataSoftwareKey = "Software";           // text
    static constexpr const char* kMetaDataOrientationKey = "Orientation";     // int 0..8
    static constexpr const char* kMetaDataDateTimeOriginalKey = "DateTimeOriginal"; // text "YYYY:MM:DD hh:mm:ss"
    static constexpr const char* kMetaDataDateTimeKey = "DateTime";           // text
    static constexpr const char* kMetaDataFocalLengthKey = "FocalLength";     // double, mm
    static constexpr const char* kMetaDataApertureKey = "FNumber";            // double, f-number
    static constexpr const char* kMetaDataExposureTimeKey = "ExposureTime";   // double, seconds
    static constexpr const char* kMetaDataISOKey = "ISOSpeed";                // int
    static constexpr const char* kMetaDataExifFocalPlaneXResolutionKey = "FocalPlaneXResolution"; // double
    static constexpr const char* kMetaDataExifFocalPlaneYResolutionKey = "FocalPlaneYResolution"; // double
    static constexpr const char* kMetaDataExifFocalPlaneResolutionUnitKey = "FocalPlaneResolutionUnit"; // int
    static constexpr const char* kMetaDataExifFocalLengthIn35mmFilmKey = "FocalLengthIn35mmFilm"; // int
    static constexpr const char* kMetaDataLensModelKey = "LensModel";         // text
    // Array of four doubles: shortest and longest focal length (mm), apertures at both (f-number; 0 when
    // unknown). From the EXIF LensSpecification tag, else the Nikon or Canon maker note.
    static constexpr const char* kMetaDataZyxLensInfoKey = "ZyxLensInfo";
    // Text, read only: the lens model, else the lens the maker note's lens number stands for.
    static constexpr const char* kMetaDataZyxLensNameKey = "ZyxLensName";
    static constexpr const char* kMetaDataImageWidthKey = "PixelXDimension";  // int, from the EXIF data
    static constexpr const char* kMetaDataImageHeightKey = "PixelYDimension"; // int

    Exif();
    Exif(const Exif& other);
    Exif& operator=(const Exif& other);
    ~Exif() override;

    // Reads the metadata of a file (format -1: found from the content). Options: kImageLoadOptionEXIFData,
    // kImageLoadOptionEXIFMakerNote, kImageLoadOptionXMPSidecar (see Image.h). False with the status
    // filled when the file cannot be read; the object is then unchanged.
    bool Load(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status);
    bool Load(const char* path, FileFormat format, const Dictionary& options, ImageStatus* status)
    {
        return Load(std::string(path ? path : ""), format, options, status);
    }

    // A typed key or a "directory:tag" text; invalid when absent.
    Value GetValue(const std::string& key) const;
    // Sets or replaces; an invalid value removes the key. False for an unknown key or unfit value.
    bool SetValue(const std::string& key, const Value& value);
    bool RemoveValue(const std::string& key) { return SetValue(key, Value()); }
    Value GetValue(const char* key) const { return GetValue(std::string(key ? key : "")); }
    bool SetValue(const char* key, const Value& value) { return SetValue(std::string(key ? key : ""), value); }
    // All typed keys present, with their values.
    Dictionary GetValues() const;
    bool IsEmpty() const;

    // The embedded ICC profile: a new reference for the caller, or null.
    ColorSpace* GetICCProfileCopy() const;
    // Replaces the profile (retained); null removes it.
    void SetICCProfile(ColorSpace* profile);
    bool HasICCProfile() const;

    // The raw XMP packet ("" when none); setting replaces the XMP.
    std::string GetXMPPacket() const;
    bool SetXMPPacket(const std::string& packet);
    bool HasMakerNote() const;

    // The file format the metadata was read from (-1 when built in memory).
    FileFormat GetSourceFileFormat() const;

    // What the load left out of the file's metadata: one note for each thing left out, with its reason
    // (the metadata whose reading would cost past the ceiling, a colour profile read as sRGB, ...).
    // A save writes none of it.
    std::vector<LeftOutNote> GetLeftOutNotes() const;
    // The notes above, and what a save in format would leave out besides (the largest XMP properties of a
    // packet larger than a JPEG holds, and whatever else its metadata written in memory and read back lacks
    // or holds otherwise): asked about before the save writes the file.
    std::vector<LeftOutNote> GetSaveLeftOutNotes(FileFormat format) const;
    // As a save of the pixel size given writes it (the size set where the XMP holds one); the one above
    // takes the longest size there is.
    std::vector<LeftOutNote> GetSaveLeftOutNotes(FileFormat format, unsigned width, unsigned height) const;
    // Whether the file's whole metadata was left out (camera data, XMP, IPTC and colour profile).
    bool IsMetadataLeftOut() const;

    // The record the RAW tests read (never null).
    const ZYXExifRecord* GetRecord() const;

    // Inner data, used by the image writer.
    struct Impl;
    const Impl& GetImpl() const { return *m_impl; }
    Impl& GetImpl() { return *m_impl; }

private:
    // What a save leaves out by the cases the framework knows of (the open's notes, EXIF and XMP past a
    // JPEG's segments).
    std::vector<LeftOutNote> foreseenSaveLeftOutNotes(FileFormat format, unsigned width, unsigned height) const;

    std::unique_ptr<Impl> m_impl;
};

} // namespace Zyx

// RAW tests on an EXIF record (false for null): any camera RAW file; Canon's reduced-size sRAW/mRAW;
// Canon's compressed C-RAW.
bool ZYXExif_IsRaw(const ZYXExifRecord* record);
bool ZYXExif_IsSRaw(const ZYXExifRecord* record);
bool ZYXExif_IsCRaw(const ZYXExifRecord* record);
