// Writing JPEG and TIFF files with their metadata, never harming an existing file on failure.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <string>
#include <fcntl.h>
#include <opencv2/imgproc.hpp>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ExifImpl.h"
#include "JpegEncoder.h"
#include "JpegMetadataFit.h"
#include "JpegMetadataSegments.h"
#include "ByteSource.h"
#include "MetadataInventory.h"
#include "ZyxWholeFile/WholeFile.h"
#include "StatusReport.h"
#include "TiffEncoder.h"
#include "TiffMetadata.h"
#include "PixelConvert.h"
#include "QuietLogging.h"
#include "ZyxFramework/Image.h"
#include "ZyxFramework/ImageWriter.h"
#include "ZyxFramework/Logging.h"

namespace Zyx {

namespace {

using detail::setStatus;

// Tags that describe the pixel layout of the file the metadata came from; the writer makes its own.
bool isImageStructureTag(const Exiv2::Exifdatum& d)
{
    if (d.groupName() == "Thumbnail")  // the old thumbnail shows the old pixels
        return true;
    if (d.groupName() != "Image")
        return false;
    switch (d.tag()) {
    case 0x00fe: case 0x00ff: case 0x0100: case 0x0101: case 0x0102: case 0x0103: case 0x0106: case 0x010a:
    case 0x0111: case 0x0115: case 0x0116: case 0x0117: case 0x011c: case 0x013d: case 0x0142: case 0x0143:
    case 0x0144: case 0x0145: case 0x014a: case 0x0152: case 0x0153: case 0x015b: case 0x0201: case 0x0202:
    case 0x0211: case 0x0212: case 0x0213: case 0x8773:  // InterColorProfile is written from the profile itself
        return true;
    default:
        return false;
    }
}

// Whether a tag of the first directory holds a value a TIFF reader takes: in a TIFF that directory is
// the file's own, and readers refuse what cameras and editors put into EXIF without harm (a resolution
// unit 0, a resolution of 0/0). Such a value is left out there, which leaves the reader's default.
bool isAcceptedAsTiffTag(const Exiv2::Exifdatum& d)
{
    if (d.groupName() != "Image")
        return true;
    const bool number = d.typeId() != Exiv2::asciiString && d.typeId() != Exiv2::undefined
        && d.typeId() != Exiv2::comment;
    switch (d.tag()) {
    case 0x0112:  // Orientation
        return number && d.count() == 1 && d.toLong() >= 1 && d.toLong() <= 8;
    case 0x0128:  // ResolutionUnit: none, inch, centimetre
        return number && d.count() == 1 && d.toLong() >= 1 && d.toLong() <= 3;
    case 0x011a:  // XResolution
    case 0x011b: {  // YResolution
        if (!number || d.count() != 1)
            return false;
        const Exiv2::Rational r = d.toRational();
        return r.first > 0 && r.second > 0;
    }
    default:
        return true;
    }
}

bool isResolution(const Exiv2::Exifdatum& d)
{
    return d.groupName() == "Image" && (d.tag() == 0x011a || d.tag() == 0x011b);
}

// The EXIF a save writes. For a TIFF, the first directory's tags are the file's own and hold only values
// a TIFF reader takes; a JPEG's EXIF keeps them as they were.
Exiv2::ExifData exifForWriting(const Exif::Impl& d, unsigned width, unsigned height, bool keepMakerNote, bool tiff)
{
    // TIFF readers take the two resolutions as one field: without both, a reader finds a resolution 0.
    int acceptedResolutions = 0;
    for (const Exiv2::Exifdatum& datum : d.exif)
        acceptedResolutions += isResolution(datum) && isAcceptedAsTiffTag(datum) ? 1 : 0;
    Exiv2::ExifData out;
    for (const Exiv2::Exifdatum& datum : d.exif) {
        if (isImageStructureTag(datum)
            || (tiff && (!isAcceptedAsTiffTag(datum) || (isResolution(datum) && acceptedResolutions != 2))))
            continue;
        if (!keepMakerNote && (datum.key() == "Exif.Photo.MakerNote" || Exiv2::ExifTags::isMakerGroup(datum.groupName())))
            continue;
        out.add(datum);
    }
    // A TIFF has no JFIF segment: a JPEG's density, in inches or centimetres, becomes its resolution where
    // the EXIF gives none (JFIF units 1 and 2 are TIFF units 2 and 3).
    const detail::JfifDensity& density = d.jfif;
    if (tiff && acceptedResolutions != 2 && density.present && (density.units == 1 || density.units == 2)
        && density.x > 0 && density.y > 0) {
        out["Exif.Image.XResolution"] = Exiv2::URational(density.x, 1);
        out["Exif.Image.YResolution"] = Exiv2::URational(density.y, 1);
        out["Exif.Image.ResolutionUnit"] = uint16_t(density.units + 1);
    }
    // A TIFF has no comment of its own: a JPEG's goes into the description where the EXIF has none.
    if (tiff && !d.comment.empty()) {
        const auto description = out.findKey(Exiv2::ExifKey("Exif.Image.ImageDescription"));
        if (description == out.end() || description->toString().empty())
            out["Exif.Image.ImageDescription"] = d.comment;
    }
    out["Exif.Photo.PixelXDimension"] = static_cast<uint32_t>(width);
    out["Exif.Photo.PixelYDimension"] = static_cast<uint32_t>(height);
    return out;
}

// Entries a save changes or makes anew by construction: the correction's (pixel size, orientation, the
// software), the pointers of the EXIF's own layout, the containers of what is compared by its own reader
// (XMP, IPTC) and the maker note, which some cameras' own layout keeps from being written again.
bool changedBySave(const Exiv2::Exifdatum& d)
{
    static const char* const kChanged[] = {
        "Exif.Image.Orientation", "Exif.Photo.PixelXDimension", "Exif.Photo.PixelYDimension", "Exif.Image.Software",
        "Exif.Image.ExifTag", "Exif.Image.GPSTag", "Exif.Photo.InteroperabilityTag", "Exif.Image.XMLPacket",
        "Exif.Image.IPTCNAA", "Exif.Image.ImageResources", "Exif.Photo.MakerNote"};
    const std::string key = d.key();
    return d.groupName() == "MakerNote" || Exiv2::ExifTags::isMakerGroup(d.groupName())
        || std::find(std::begin(kChanged), std::end(kChanged), key) != std::end(kChanged);
}

// What a save of d is to write, as the framework's readers read it back: every entry but those a save
// changes by construction. The comparison with the written file finds what else differs.
detail::MetadataInventory inventoryToKeep(const Exif::Impl& d, const ColorSpace* profile, bool tiff)
{
    detail::MetadataInventory held;
    for (const Exiv2::Exifdatum& datum : exifForWriting(d, 1, 1, false, tiff))
        if (!changedBySave(datum))
            held.exif[datum.key()] = datum.toString();
    for (const Exiv2::Iptcdatum& i : d.iptc)
        held.iptc.emplace(i.key(), i.toString());
    held.xmp = detail::XmpPropertiesByNamespace(d.xmpPacket, &held.xmpPrefixes);
    static const char* const kChangedXmp[][2] = {
        {"http://ns.adobe.com/tiff/1.0/", "Orientation"},  {"http://ns.adobe.com/tiff/1.0/", "ImageWidth"},
        {"http://ns.adobe.com/tiff/1.0/", "ImageLength"},  {"http://ns.adobe.com/exif/1.0/", "PixelXDimension"},
        {"http://ns.adobe.com/exif/1.0/", "PixelYDimension"}, {"http://ns.adobe.com/xmp/note/", "HasExtendedXMP"}};
    for (const auto& key : kChangedXmp)
        held.xmp.erase({QLatin1String(key[0]), QLatin1String(key[1])});
    if (!tiff) {
        if (d.commentHeld || !d.comment.empty())
            held.comments.push_back(d.comment);
        held.comments.insert(held.comments.end(), d.furtherComments.begin(), d.furtherComments.end());
    }
    if (profile)
        held.profile = profile->GetProfileData();
    return held;
}

#ifdef ZYX_TEST_HOOKS
// Tests: the EXIF entry (by key) or XMP property (prefix:name) that ZYX_TEST_DROP_WRITTEN_METADATA names
// (several apart by commas) is left out of what a save writes, as a fault nobody foresaw would leave it;
// named "copy:NAMES", out of the file's copy alone, as a fault after the question before the save would.
void dropForTests(Exiv2::ExifData* exif, std::string* packet);
// Whether this thread writes a save's metadata in memory, before the save asks.
thread_local bool t_writingInMemory = false;
#endif

} // namespace

std::vector<std::string> detail::ExifLeftOutOfJpegSave(const Exif::Impl& d)
{
    // The pixel size takes entries of a fixed size: any size a save sets measures alike.
    std::vector<std::string> gone;
    detail::ExifFittingJpeg(exifForWriting(d, 1, 1, true, false), &gone);
    return gone;
}

namespace {

// Sets a simple property of a packet that cannot be parsed, written as an attribute (name="v") or an
// element (<name>v</name>); an empty value removes it. Everything else stays byte for byte.
void setRawProperty(std::string* packet, const std::string& name, const std::string& value)
{
    for (const char quote : {'"', '\''}) {
        const std::string opening = name + "=" + quote;
        for (size_t at = packet->find(opening); at != std::string::npos; at = packet->find(opening, at + 1)) {
            if (at > 0 && !std::isspace(static_cast<unsigned char>((*packet)[at - 1])))
                continue;
            const size_t close = packet->find(quote, at + opening.size());
            if (close == std::string::npos)
                break;
            if (value.empty())
                packet->erase(at, close + 1 - at);
            else
                packet->replace(at + opening.size(), close - at - opening.size(), value);
        }
    }
    const std::string open = "<" + name + ">";
    const std::string closing = "</" + name + ">";
    for (size_t at = packet->find(open); at != std::string::npos; at = packet->find(open, at + 1)) {
        const size_t end = packet->find(closing, at + open.size());
        if (end == std::string::npos)
            break;
        if (value.empty())
            packet->erase(at, end + closing.size() - at);
        else
            packet->replace(at + open.size(), end - at - open.size(), value);
    }
}

#ifdef ZYX_TEST_HOOKS
void dropForTests(Exiv2::ExifData* exif, std::string* packet)
{
    const char* names = std::getenv("ZYX_TEST_DROP_WRITTEN_METADATA");
    if (!names || !*names)
        return;
    std::string list = names;
    if (list.compare(0, 5, "copy:") == 0) {
        if (t_writingInMemory)
            return;
        list.erase(0, 5);
    }
    // Names apart by commas.
    for (size_t from = 0; from <= list.size();) {
        const size_t comma = std::min(list.find(',', from), list.size());
        const std::string name = list.substr(from, comma - from);
        from = comma + 1;
        if (name.compare(0, 5, "Exif.") != 0) {
            setRawProperty(packet, name, std::string());
            continue;
        }
        const auto entry = exif->findKey(Exiv2::ExifKey(name));
        if (entry != exif->end())
            exif->erase(entry);
    }
}
#endif

// The file's own packet that cannot be parsed, with the fields a save changes set as the EXIF has them.
std::string rawXmpForWriting(std::string packet, const Exiv2::ExifData& exif, unsigned width, unsigned height)
{
    const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    setRawProperty(&packet, "tiff:Orientation",
                   orientation == exif.end() ? std::string() : std::to_string(orientation->toLong()));
    for (const char* name : {"exif:PixelXDimension", "tiff:ImageWidth"})
        setRawProperty(&packet, name, std::to_string(width));
    for (const char* name : {"exif:PixelYDimension", "tiff:ImageLength"})
        setRawProperty(&packet, name, std::to_string(height));
    return packet;
}

// Whether a save changes nothing in a parsed packet: no pixel size or orientation it holds, and no pointer
// to an extended packet, which a save never writes.
bool xmpUnchangedBySave(const Exif::Impl& d)
{
    if (d.xmpOrientation >= 0)
        return false;
    for (const char* key : {"Xmp.exif.PixelXDimension", "Xmp.tiff.ImageWidth", "Xmp.exif.PixelYDimension",
                            "Xmp.tiff.ImageLength", "Xmp.xmpNote.HasExtendedXMP"}) {
        if (d.xmpProperty(key))
            return false;
    }
    return true;
}

// The XMP packet a save writes: the packet the open holds (with the side file's properties merged in
// there), as it stands where the save changes nothing in it. Else a reader of the checking program sets
// the pixel size and orientation where the packet holds them, in the packet as it came (read by an XML
// reader), and fits it to a JPEG's segment: this process never parses XMP. A packet no XML reader reads
// is the open's as it stands, with the fields a save changes set in its text: nothing the open kept is lost.
std::string xmpPacketForWriting(const Exif::Impl& d, const Exiv2::ExifData& exif, unsigned width, unsigned height,
                                bool jpeg)
{
    if (d.xmpPacket.empty() || (d.xmpParsed && xmpUnchangedBySave(d)
                                && (!jpeg || d.xmpPacket.size() <= detail::kMaxJpegXmpPacket)))
        return d.xmpPacket;
    detail::XmpEncodeRequest request;
    request.packet = d.xmpPacket;
    request.width = width;
    request.height = height;
    request.orientation = d.xmpOrientation;
    if (!d.xmpParsed) {
        // A packet the library cannot parse holds its orientation as the EXIF has it.
        const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        request.orientation = orientation == exif.end() ? 0 : int(orientation->toLong());
    }
    request.jpeg = jpeg;
    request.extendedPointer = false;
    std::string packet, note, why;
    if (detail::EncodedXmp(request, &packet, &note, &why)) {
        if (!note.empty())
            Log("ImageSave", kLogLevelWarning, "%s", note.c_str());
        return packet;
    }
    Log("ImageSave", kLogLevelWarning, "The XMP cannot be written again (%s): the packet the open holds is "
        "written, its pixel size and orientation set in its text", why.c_str());
    return rawXmpForWriting(d.xmpPacket, exif, width, height);
}

// Puts the metadata into an opened exiv2 image of the encoded file and writes it there.
void writeMetadata(Exiv2::Image& image, const Exif& exif, const ColorSpace* profile, unsigned width,
                   unsigned height, bool keepMakerNote)
{
    image.readMetadata();
    const Exif::Impl& d = exif.GetImpl();
    const bool jpeg = image.imageType() == Exiv2::ImageType::jpeg;
    Exiv2::ExifData exifData =
        exifForWriting(d, width, height, keepMakerNote, image.imageType() == Exiv2::ImageType::tiff);
    if (jpeg)
        exifData = detail::ExifFittingJpeg(exifData);
    std::string packet = xmpPacketForWriting(d, exifData, width, height, jpeg);
#ifdef ZYX_TEST_HOOKS
    dropForTests(&exifData, &packet);
#endif
    image.setExifData(exifData);
    if (jpeg && packet.size() > detail::kMaxJpegXmpPacket) {
        Log("ImageSave", kLogLevelWarning, "The XMP packet (%zu bytes) is left out: it does not fit a JPEG segment",
            packet.size());
        packet.clear();
    }
    // The packet's bytes are written as they are: the library does not encode it here. (JPEG writes the
    // image's packet, TIFF the packet of its XMP data.)
    Exiv2::XmpData xmp;
    xmp.setPacket(packet);
    xmp.usePacket(true);
    image.setXmpData(xmp);
    image.xmpPacket() = packet;
    image.writeXmpFromPacket(true);
    image.setIptcData(d.iptc);
    // The comments are the JPEG's own segments, byte for byte (AddJpegCommentsAndDensity): the library
    // ends the comment it writes with a zero byte, one more at every save.
    image.clearComment();
    if (profile && profile->GetByteCount() > 0) {
        Exiv2::DataBuf icc(profile->GetBytes(), static_cast<long>(profile->GetByteCount()));
        image.setIccProfile(icc, false);
    }
    image.writeMetadata();
}

// The save's own encoded output, the only file the library opens to write metadata into: never an
// outside file, whose metadata is read only through a check (CheckedMetadataRead).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::unique_ptr<Exiv2::Image> openEncodedOutput(const uint8_t* data, size_t size)
{
    return std::unique_ptr<Exiv2::Image>(Exiv2::ImageFactory::open(data, static_cast<long>(size)).release());
}

std::unique_ptr<Exiv2::Image> openEncodedOutput(const std::string& path)
{
    return std::unique_ptr<Exiv2::Image>(Exiv2::ImageFactory::open(path).release());
}
#pragma GCC diagnostic pop

// Adds the metadata to encoded bytes in memory (a JPEG, or a TIFF written in memory); false leaves bytes
// unchanged.
bool addMetadata(std::vector<uchar>& bytes, const Exif& exif, const ColorSpace* profile, unsigned width,
                 unsigned height, bool keepMakerNote, std::string* error)
{
    detail::InitializeExiv2();
    try {
        std::unique_ptr<Exiv2::Image> image = openEncodedOutput(bytes.data(), bytes.size());
        if (!image) {
            *error = "the encoded image cannot be opened for its metadata";
            return false;
        }
        const bool jpeg = image->imageType() == Exiv2::ImageType::jpeg;
        writeMetadata(*image, exif, profile, width, height, keepMakerNote);
        Exiv2::BasicIo& io = image->io();
        io.seek(0, Exiv2::BasicIo::beg);
        const long size = io.size();
        std::vector<uchar> out(static_cast<size_t>(size));
        if (size <= 0 || io.read(out.data(), size) != size) {
            *error = "the image with metadata cannot be read back";
            return false;
        }
        const Exif::Impl& d = exif.GetImpl();
        std::vector<std::string> comments;
        if (d.commentHeld || !d.comment.empty())
            comments.push_back(d.comment);
        comments.insert(comments.end(), d.furtherComments.begin(), d.furtherComments.end());
        if (jpeg)
            detail::AddJpegCommentsAndDensity(&out, comments, d.jfif);
        bytes.swap(out);
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
}

// Adds the metadata to a TIFF whose strips are in fd, without reading the file back.
detail::TiffMetadataResult addTiffMetadata(int fd, const Exif& exif, const ColorSpace* profile, unsigned width,
                                           unsigned height, bool keepMakerNote, std::string* error, int* systemError)
{
    detail::InitializeExiv2();
    try {
        const Exif::Impl& d = exif.GetImpl();
        Exiv2::ExifData exifData = exifForWriting(d, width, height, keepMakerNote, true);
        std::string packet = xmpPacketForWriting(d, exifData, width, height, false);
#ifdef ZYX_TEST_HOOKS
        dropForTests(&exifData, &packet);
#endif
        Exiv2::DataBuf iptc;
        if (!d.iptc.empty())
            iptc = Exiv2::IptcParser::encode(d.iptc);
        const bool withProfile = profile && profile->GetByteCount() > 0;
        return detail::WriteTiffMetadata(fd, exifData, packet, iptc,
                                         withProfile ? static_cast<const unsigned char*>(profile->GetBytes()) : nullptr,
                                         withProfile ? profile->GetByteCount() : 0, error, systemError);
    } catch (const std::exception& e) {
        *error = e.what();
        return detail::TiffMetadataResult::Failed;
    }
}

// Adds the metadata to the encoded file itself (TIFF): no copy of the file is read back into memory.
bool addMetadataToFile(const std::string& path, const Exif& exif, const ColorSpace* profile, unsigned width,
                       unsigned height, bool keepMakerNote, std::string* error)
{
    detail::InitializeExiv2();
    try {
        std::unique_ptr<Exiv2::Image> image = openEncodedOutput(path);
        if (!image) {
            *error = "the encoded image cannot be opened for its metadata";
            return false;
        }
        writeMetadata(*image, exif, profile, width, height, keepMakerNote);
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
}

// The bytes of a file in memory, whole.
bool readWholeDescriptor(int fd, std::vector<uchar>* bytes, std::string* error)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    bytes->resize(size_t(st.st_size));
    for (size_t at = 0; at < bytes->size();) {
        const ssize_t n = ::pread(fd, bytes->data() + at, bytes->size() - at, off_t(at));
        if (n <= 0 && errno != EINTR) {
            *error = n == 0 ? "the file in memory is shorter than it was" : std::strerror(errno);
            return false;
        }
        at += n > 0 ? size_t(n) : 0;
    }
    return true;
}

// Adds the save's metadata to the encoded picture: a JPEG's bytes, or the TIFF whose strips are at fd,
// which path names for the library where the room kept does not hold the EXIF (empty: a TIFF in memory,
// whose bytes then come back in bytes). The maker note of some cameras cannot be rewritten: the metadata
// is then written without it, everything else kept.
bool addSaveMetadata(FileFormat format, std::vector<uchar>* bytes, int fd, const std::string& path, const Exif& exif,
                     const ColorSpace* profile, unsigned width, unsigned height, std::string* error,
                     int* metadataErrno)
{
    auto add = [&](bool keepMakerNote) {
        if (format == kFileFormatJPEG)
            return addMetadata(*bytes, exif, profile, width, height, keepMakerNote, error);
        int systemError = 0;
        switch (addTiffMetadata(fd, exif, profile, width, height, keepMakerNote, error, &systemError)) {
        case detail::TiffMetadataResult::Written:
            return true;
        case detail::TiffMetadataResult::NoRoom:
            if (path.empty()) {
                // EXIF beyond the room kept for it: the library rewrites the file, here in memory.
                bytes->clear();
                return readWholeDescriptor(fd, bytes, error)
                    && addMetadata(*bytes, exif, profile, width, height, keepMakerNote, error);
            }
            // EXIF beyond the room kept for it: exiv2 rewrites the file, holding one copy of it.
            return addMetadataToFile(path, exif, profile, width, height, keepMakerNote, error);
        case detail::TiffMetadataResult::Failed:
            errno = systemError;
            return false;
        }
        return false;
    };
    errno = 0;
    bool ok = add(true);
    if (!ok) {
        Log("ImageSave", kLogLevelWarning, "Metadata with maker note not written (%s), retrying without", error->c_str());
        errno = 0;
        ok = add(false);
    }
    *metadataErrno = errno;
    return ok;
}

} // namespace

bool detail::WrittenOtherwiseBySave(const Exif& exif, FileFormat format, unsigned width, unsigned height,
                                    const std::vector<LeftOutNote>& notes, LeftOutNote* note)
{
    if (format != kFileFormatJPEG && format != kFileFormatTIFF)
        return false;
#ifdef ZYX_TEST_HOOKS
    struct InMemory {
        InMemory() { t_writingInMemory = true; }
        ~InMemory() { t_writingInMemory = false; }
    } inMemory;
#endif
    // The metadata the save writes, into a picture of one pixel in memory: no pixel of the photograph is
    // written, and nothing on a disk. Its cost is the metadata's writing and reading alone. What the writing
    // leaves out is logged by the save itself, once.
    ColorSpace* profile = exif.GetICCProfileCopy();
    const detail::MetadataInventory held = inventoryToKeep(exif.GetImpl(), profile, format == kFileFormatTIFF);
    const uint8_t pixel[3] = {0, 0, 0};
    std::vector<uchar> bytes;
    std::string error;
    int metadataErrno = 0;
    bool ok = false;
    {
        const detail::QuietLogging quiet;
        if (format == kFileFormatJPEG) {
            detail::JpegEncoder encoder;
            ok = encoder.Start(1, 1, 90, &error) && encoder.Write(pixel, 1, sizeof pixel, &error)
                && encoder.Finish(&bytes, &error)
                && addSaveMetadata(format, &bytes, -1, std::string(), exif, profile, width, height, &error,
                                   &metadataErrno);
        } else {
            const int fd = ::memfd_create("zyx-save-metadata", MFD_CLOEXEC);
            if (fd < 0)
                error = std::strerror(errno);
            else {
                detail::TiffEncoder encoder;
                ok = ::ftruncate(fd, off_t(detail::kTiffMetadataRoom)) == 0 && ::lseek(fd, 0, SEEK_SET) == 0
                    && encoder.Start(fd, 1, 1, 8, false, &error) && encoder.Write(pixel, 1, sizeof pixel, &error)
                    && encoder.Finish(&error)
                    && addSaveMetadata(format, &bytes, fd, std::string(), exif, profile, width, height, &error,
                                       &metadataErrno)
                    && (!bytes.empty() || readWholeDescriptor(fd, &bytes, &error));
                ::close(fd);
            }
        }
    }
    Object::Release(profile);
    if (!ok) {
        // The save itself tells what it cannot write.
        Log("ImageSave", kLogLevelWarning, "The metadata a save writes cannot be written in memory: %s", error.c_str());
        return false;
    }
    const detail::MemorySource source(bytes.data(), bytes.size());
    return detail::WrittenOtherwiseNote(source, format, held, notes, note);
}

// ---- ImageWriter ----

struct ImageWriter::Impl {
    std::string path;
    FileFormat format = kFileFormatUnknown;
    unsigned width = 0;
    unsigned height = 0;
    int depth = CV_8U;
    Dictionary options;
    unsigned rowsWritten = 0;
    bool open = false;  // from a successful Begin to a failure or the file's completion
    detail::JpegEncoder jpeg;
    cv::Mat eightBit;  // a band of 16-bit rows made 8-bit for the JPEG encoder, reused band after band
    detail::TiffEncoder tiff;
    WholeFile file;  // the TIFF's strips go there as they come, the JPEG when complete
    std::vector<std::string> unsaid;  // what the last Finish's file held otherwise than the question said

    bool fail(ImageStatus* status, ImageStatusCode code, const std::string& message, int systemError = 0)
    {
        open = false;
        file.Discard();
        setStatus(status, code, message, systemError);
        return false;
    }
};

ImageWriter::ImageWriter() : d(new Impl) {}

ImageWriter::~ImageWriter() = default;

bool ImageWriter::Begin(const std::string& path, FileFormat format, unsigned width, unsigned height,
                        unsigned bitsPerSample, const Dictionary& options, ImageStatus* status)
{
    if (status)
        status->Clear();
    d.reset(new Impl);
    if (path.empty())
        return d->fail(status, kImageStatusInvalidArgument, "No file was given");
    if (format == kFileFormatUnknown)
        format = GetFileFormatFromPath(path);
    if (format != kFileFormatJPEG && format != kFileFormatTIFF)
        return d->fail(status, kImageStatusUnsupported, "Images can be written as JPEG or TIFF only");
    if (width == 0 || height == 0 || (bitsPerSample != 8 && bitsPerSample != 16)
        || uint64_t(width) * height > kMaxImagePixels)
        return d->fail(status, kImageStatusInvalidArgument, "The image has no pixels that can be written");
    d->path = path;
    d->format = format;
    d->width = width;
    d->height = height;
    d->depth = bitsPerSample == 16 ? CV_16U : CV_8U;
    d->options = options;
    {
        // A target that cannot be written is told before any pixel is rendered.
        std::string error;
        int systemError = 0;
        if (!d->file.Create(path, &error, &systemError))
            return d->fail(status, kImageStatusCannotWrite, "The file " + path + " could not be written: " + error,
                           systemError);
    }
    if (format == kFileFormatJPEG) {
        const Value quality = options.GetValueForKey(kImageSaveOptionJPEGQuality);
        std::string error;
        if (!d->jpeg.Start(width, height, quality.IsValid() ? std::clamp(quality.AsInt(), 1, 100) : 90, &error))
            return d->fail(status, kImageStatusCannotWrite, "The image could not be encoded: " + error);
    } else {
        const bool compress = options.GetValueForKey(kImageSaveOptionTIFFCompression).AsBool();
        std::string error;
        // Room for the EXIF directories before the strips (a hole in the file until they are written).
        if (::ftruncate(d->file.Descriptor(), off_t(detail::kTiffMetadataRoom)) != 0
            || ::lseek(d->file.Descriptor(), 0, SEEK_SET) != 0) {
            const int systemError = errno;
            return d->fail(status, kImageStatusCannotWrite,
                           "The file " + path + " could not be written: " + std::strerror(systemError), systemError);
        }
        if (!d->tiff.Start(d->file.Descriptor(), width, height, bitsPerSample, compress, &error))
            return d->fail(status, kImageStatusCannotWrite, "The image could not be encoded: " + error);
    }
    d->open = true;
    return true;
}

bool ImageWriter::WriteRows(const void* rows, unsigned count, size_t rowBytes, ImageStatus* status)
{
    if (!d->open || !rows || count > d->height - d->rowsWritten)
        return d->fail(status, kImageStatusInvalidArgument, "Rows the image does not expect");
    if (count == 0)
        return true;
    try {
        const cv::Mat band(int(count), int(d->width), CV_MAKETYPE(d->depth, 3), const_cast<void*>(rows), rowBytes);
        if (d->format == kFileFormatJPEG) {
            const cv::Mat* eight = &band;
            if (d->depth == CV_16U) {
                band.convertTo(d->eightBit, CV_8U, 1.0 / 257.0);
                eight = &d->eightBit;
            }
            std::string error;
            if (!d->jpeg.Write(eight->data, count, eight->step[0], &error))
                return d->fail(status, kImageStatusCannotWrite, "The image could not be encoded: " + error);
        } else {
            std::string error;
            if (!d->tiff.Write(rows, count, rowBytes, &error))
                return d->fail(status, kImageStatusCannotWrite, "The image could not be written: " + error,
                               d->tiff.SystemError());
            // The strips go to the disk while the next band renders: the commit's flush of a large
            // file would otherwise write all of it after the last row.
            d->file.StartWriteBack();
        }
    } catch (const cv::Exception& e) {
        return d->fail(status, kImageStatusCannotWrite, std::string("The image could not be encoded: ") + e.what());
    }
    d->rowsWritten += count;
    return true;
}

bool ImageWriter::Finish(const Exif& exif, const ColorSpace* profile, ImageStatus* status)
{
    if (!d->open || d->rowsWritten != d->height)
        return d->fail(status, kImageStatusInvalidArgument, "The image's rows are incomplete");
    std::vector<uchar> bytes;
    if (d->format == kFileFormatJPEG) {
        std::string error;
        if (!d->jpeg.Finish(&bytes, &error))
            return d->fail(status, kImageStatusCannotWrite, "The image could not be encoded: " + error);
    } else {
        std::string error;
        if (!d->tiff.Finish(&error))
            return d->fail(status, kImageStatusCannotWrite, "The image could not be written: " + error,
                           d->tiff.SystemError());
    }

    ColorSpace* exifProfile = profile ? nullptr : exif.GetICCProfileCopy();
    if (!profile)
        profile = exifProfile;
    std::string error;
    int metadataErrno = 0;
    const bool ok = addSaveMetadata(d->format, &bytes, d->file.Descriptor(), d->file.Path(), exif, profile, d->width,
                                    d->height, &error, &metadataErrno);
    // What the written file is to hold, taken while the profile written is held.
    const detail::MetadataInventory held = inventoryToKeep(exif.GetImpl(), profile, d->format == kFileFormatTIFF);
    Object::Release(exifProfile);
    if (!ok) {
        // A disk that refuses the bytes is a failed write, not bad metadata.
        if (metadataErrno == ENOSPC || metadataErrno == EDQUOT || metadataErrno == EFBIG)
            return d->fail(status, kImageStatusCannotWrite, "The file " + d->path + " could not be written: " + error,
                           metadataErrno);
        return d->fail(status, kImageStatusMetadataError, "The metadata could not be written: " + error);
    }
    int systemError = 0;
    if (d->format == kFileFormatJPEG && !d->file.Write(bytes.data(), bytes.size(), &error, &systemError))
        return d->fail(status, kImageStatusCannotWrite, "The file " + d->path + " could not be written: " + error,
                       systemError);
    // The complete copy is read back before it replaces anything: a difference the question before the
    // save did not name (the same writing in memory names what it finds) fails the save.
    d->unsaid.clear();
    if (!detail::WrittenAsHeld(d->file.Path(), d->format, held,
                               exif.GetSaveLeftOutNotes(d->format, d->width, d->height), &error, &d->unsaid))
        return d->fail(status, kImageStatusMetadataError, "The metadata could not be written: " + error);
    if (!d->file.Commit(&error, &systemError))
        return d->fail(status, kImageStatusCannotWrite, "The file " + d->path + " could not be written: " + error,
                       systemError);
    d->open = false;  // one file per Begin
    return true;
}

std::vector<std::string> ImageWriter::GetUnsaidMetadata() const
{
    return d->unsaid;
}

void DiscardUnfinishedSaves()
{
    DiscardUnfinishedWrites();
}

// ---- Image::Save ----

bool Image::Save(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status) const
{
    cv::Mat rgb;
    const bool hasPixels = detail::ToRgbMat(*this, &rgb);
    ImageWriter writer;
    if (!writer.Begin(path, format, hasPixels ? unsigned(rgb.cols) : 0, hasPixels ? unsigned(rgb.rows) : 0,
                      rgb.depth() == CV_16U ? 16 : 8, options, status))
        return false;
    return writer.WriteRows(rgb.data, unsigned(rgb.rows), rgb.step[0], status)
        && writer.Finish(*m_exif, m_colorSpace, status);
}

} // namespace Zyx
