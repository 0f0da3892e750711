#pragma once
// Metadata as real photographs carry it, written into test pictures, and the check that a saved copy
// kept it.

#include <map>
#include <string>
#include <vector>

namespace zyxsamplegen {

// The XMP packet of a raw converter that names the lens in two descriptions of the same resource: XMP
// toolkits refuse it (duplicated property). withCamera: the camera's make and model are named there too.
std::string duplicatedPropertyXmp(bool withCamera);

// The comment of the AuthorComment samples.
std::string authorComment();

enum class MetadataSample {
    DuplicatedXmp,              // the packet above
    CameraOnlyInDuplicatedXmp,  // the packet above with the camera
    IptcMakerNoteXmp,           // a Canon maker note, IPTC caption, by-line, copyright and keywords, clean XMP
    AuthorComment,              // a JPEG comment naming the author and the licence
    AuthorCommentAndDescription,  // the comment above, and an EXIF image description of its own
    // EXIF texts of 70 KB in all, each short of the 20 KB past which the metadata library leaves a text
    // out by itself, the spectral sensitivity the largest: a JPEG's segment holds no more than 64 KiB
    ExifBeyondJpegSegment,
};

// Adds the sample's metadata to the JPEG or TIFF at path.
bool addSampleMetadata(const std::string& path, MetadataSample sample, std::string* error);

// The metadata fields of before that after lacks or holds otherwise: EXIF (but for the picture's layout
// and thumbnail and the fields a save sets: software, orientation, pixel size), IPTC, XMP, the XMP
// packet byte for byte where it cannot be parsed, and a JPEG's comment: a JPEG keeps it as its comment,
// a TIFF as its image description unless the EXIF held a description of its own, which it keeps. Empty
// when everything was kept.
std::vector<std::string> lostMetadata(const std::string& before, const std::string& after);

// The XMP properties of the file at path as the metadata library reads them, by key; none when it cannot.
std::map<std::string, std::string> xmpProperties(const std::string& path);

} // namespace zyxsamplegen
