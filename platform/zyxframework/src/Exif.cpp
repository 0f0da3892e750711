#include "ZyxFramework/Exif.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>

#include "ByteSource.h"
#include "ExifImpl.h"
#include "HeaderProbe.h"
#include "IptcAsWritten.h"
#include "JpegMetadataSegments.h"
#include "RawContainers.h"
#include "JpegMetadataFit.h"
#include "XmpBounds.h"
#include "ZyxFramework/Image.h"
#include "ZyxFramework/Logging.h"
#include "ZyxFramework/LuaSerializer.h"

namespace Zyx {

namespace detail {

namespace {

void exiv2LogHandler(int level, const char* message)
{
    Log("exiv2", level >= Exiv2::LogMsg::error ? kLogLevelWarning : kLogLevelDebug, "%s", message ? message : "");
}

bool optionSet(const Dictionary& options, const char* key)
{
    return options.GetValueForKey(key).AsBool();
}

// Where a side file may be, in the order looked at: "IMG_1.jpg" -> "IMG_1.xmp", "IMG_1.XMP",
// "IMG_1.jpg.xmp", "IMG_1.jpg.XMP".
std::vector<std::string> sideFileCandidates(const std::string& path)
{
    std::vector<std::string> out;
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        for (const char* ext : {".xmp", ".XMP"})
            out.push_back(path.substr(0, dot) + ext);
    }
    for (const char* ext : {".xmp", ".XMP"})
        out.push_back(path + ext);
    return out;
}

// The first side file there is, read through the one descriptor its checks opened, within the XMP bounds
// and parsed by a reader of the checking program, which gives its properties back. What is left out of
// one is logged and noted, the picture's own metadata kept.
SideFile checkedSideFile(const std::string& path)
{
    SideFile out;
    for (const std::string& candidate : sideFileCandidates(path)) {
        const FileSource side(candidate);
        if (!side.isOpen()) {
            ImageStatus status;
            side.describeFailure(candidate, &status);
            if (status.GetCode() == kImageStatusFileNotFound)
                continue;
            // One that is there but cannot be read is told, as one too large is: a save would go without it.
            Log("Exif", kLogLevelWarning, "XMP side file left out: %s", status.GetMessage().c_str());
            out.name = candidate.substr(candidate.find_last_of('/') + 1);
            out.leftOutNote = SideFileLeftOutNote(out.name, "it cannot be read (" + status.GetMessage() + ")");
            return out;
        }
        out.name = candidate.substr(candidate.find_last_of('/') + 1);
        std::string why;
        if (side.size() > kMaxXmpBytes) {
            why = "it holds " + std::to_string(side.size()) + " bytes, more than " + std::to_string(kMaxXmpBytes);
        } else {
            out.packet.assign(static_cast<size_t>(side.size()), '\0');
            // Read by the checking program with the picture's own packet (ReadExifFromExiv2).
            if (!side.read(0, &out.packet[0], out.packet.size()))
                why = "it changed while it was read";
            else if (XmpWithinBounds(out.packet, &why))
                return out;
        }
        Log("Exif", kLogLevelWarning, "XMP side file %s left out: %s", candidate.c_str(), why.c_str());
        out.packet.clear();
        out.leftOutNote = SideFileLeftOutNote(out.name, why);
        return out;
    }
    return out;
}

} // namespace

namespace {

// Only the still-image parsers we need see the files: exiv2's video and container parsers
// (QuickTime, Matroska, RIFF, ...) are not meant for hostile input and are never reached.
bool allowedExiv2Type(int type)
{
    switch (type) {
    case Exiv2::ImageType::jpeg:
    case Exiv2::ImageType::tiff:
    case Exiv2::ImageType::cr2:
    case Exiv2::ImageType::crw:
    case Exiv2::ImageType::mrw:
    case Exiv2::ImageType::orf:
    case Exiv2::ImageType::raf:
    case Exiv2::ImageType::rw2:
    case Exiv2::ImageType::xmp:
        return true;
    default:
        return false;
    }
}

// The library on bytes of a bounded copy of an outside file, for CheckedMetadataRead alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::unique_ptr<Exiv2::Image> openBoundedCopy(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(LONG_MAX) ||
        !allowedExiv2Type(Exiv2::ImageFactory::getType(data, static_cast<long>(size))))
        return nullptr;
    return std::unique_ptr<Exiv2::Image>(Exiv2::ImageFactory::open(data, static_cast<long>(size)).release());
}
#pragma GCC diagnostic pop

// The one way the metadata library sees an image file: only bytes read into memory through source, the
// file its caller has open, so the library never opens the path again (a pipe swapped in meanwhile would
// hold it) nor maps the file (a file cut short meanwhile would kill the process). A JPEG's metadata
// segments and the directories of a TIFF structure, its EXIF block's too, are bounded first, and the XMP
// packet taken out. Null, with the reason logged and in why (when given), when there is no metadata it
// can be given.
std::unique_ptr<Exiv2::Image> openBounded(const ByteSource& source, FileFormat format, MetadataBytes* bytes,
                                          std::string* why)
{
    if (format == kFileFormatJPEG) {
        if (!BoundedJpegMetadata(source, &bytes->jpeg, &bytes->profileLeftOut, &bytes->extendedXmp,
                                 &bytes->commentBytesLeftOut)) {
            Log("ImageLoad", kLogLevelInfo, "The metadata is not read: the JPEG's segments cannot be walked");
            if (why)
                *why = "its JPEG segments cannot be walked";
            return nullptr;
        }
        ReadJpegCommentsAndDensity(bytes->jpeg, &bytes->comments, &bytes->jfif);
        RemoveJpegComments(&bytes->jpeg);
        BoundJpegSegments(&bytes->jpeg, &bytes->tiff.withheldXmp, &bytes->exifXmp);
        return openBoundedCopy(bytes->jpeg.data(), bytes->jpeg.size());
    }
    std::string reason;
    if (BoundedTiffMetadata(source, &bytes->tiff, &reason))
        return openBoundedCopy(bytes->tiff.data.get(), bytes->tiff.size);
    // RAW files of other structures: only their metadata's block, bounded as a TIFF's or a JPEG's.
    RawMetadataBlock block;
    if (IsRawFileFormat(format) && FindRawMetadataBlock(source, &block, &reason)) {
        const SliceSource slice(source, block.offset, block.size);
        switch (block.container) {
        case RawContainer::MinoltaTiffBlock:
            if (BoundedTiffMetadata(slice, &bytes->tiff, &reason))
                return openBoundedCopy(bytes->tiff.data.get(), bytes->tiff.size);
            break;
        case RawContainer::FujifilmJpeg:
            if (BoundedJpegMetadata(slice, &bytes->jpeg, &bytes->profileLeftOut)) {
                ReadJpegCommentsAndDensity(bytes->jpeg, &bytes->comments, &bytes->jfif);
                RemoveJpegComments(&bytes->jpeg);
                BoundJpegSegments(&bytes->jpeg, &bytes->tiff.withheldXmp);
                return openBoundedCopy(bytes->jpeg.data(), bytes->jpeg.size());
            }
            reason = "the segments of its JPEG cannot be walked";
            break;
        case RawContainer::CanonHeap:
            if (BoundedCanonHeap(source, &bytes->tiff, &reason))
                return openBoundedCopy(bytes->tiff.data.get(), bytes->tiff.size);
            break;
        case RawContainer::None:
            break;
        }
    }
    Log("ImageLoad", kLogLevelInfo, "The metadata is not read: %s", reason.c_str());
    if (why)
        *why = reason;
    return nullptr;
}

} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::unique_ptr<Exiv2::Value> CreateExiv2Value(Exiv2::TypeId type)
{
    return std::unique_ptr<Exiv2::Value>(Exiv2::Value::create(type).release());
}
#pragma GCC diagnostic pop

void InitializeExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setHandler(exiv2LogHandler);
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
    });
}

namespace {

// The picture's colour profile left out (why says for what), told with the picture's other notes: past
// the bounds (ColorProfileBeyondBounds), or damaged or of no RGB pixels (ColorProfileUnusable).
void leaveProfileOut(LeftOutReason reason, const std::string& why, ZYXExifRecord* record)
{
    Log("Exif", kLogLevelWarning, "The embedded colour profile is refused (%s); read as sRGB", why.c_str());
    record->leftOutNotes.push_back({reason, "The colour profile is left out (" + why
                                                + "): the picture is shown as sRGB, and a save writes no profile."});
}

} // namespace

void LeaveCommentsOut(uint64_t bytes, ZYXExifRecord* record)
{
    for (const LeftOutNote& note : record->leftOutNotes)
        if (note.reason == LeftOutReason::CommentsBeyondBound)
            return;
    record->leftOutNotes.push_back({LeftOutReason::CommentsBeyondBound,
                                    "Comments left out: " + std::to_string(bytes) + " bytes of them past the first "
                                        + std::to_string(kMaxJpegCommentBytes) + " are not read, and a save does not "
                                        "hold them."});
}

void ReadExifFromExiv2(Exiv2::Image& image, const MetadataBytes& bytes, FileFormat format, const Dictionary& options,
                       const XmpProperties* ownProperties, const SideFile& sideFile, Exif* exif)
{
    Exif::Impl& d = exif->GetImpl();
    d.record.sourceFormat = format;
    if (!optionSet(options, kImageLoadOptionEXIFData))
        return;
    d.exif = image.exifData();
    d.xmpPacket = bytes.tiff.withheldXmp;
    d.xmpParsed = ownProperties != nullptr;
    d.xmpProperties = ownProperties ? *ownProperties : XmpProperties();
    d.xmpOrientation = -1;
    d.iptc = image.iptcData();
    KeepIptcAsWritten(image, &d.iptc);
    const std::vector<std::string>& comments = bytes.comments;
    d.jfif = bytes.jfif;
    d.comment = comments.empty() ? image.comment() : comments.front();
    d.commentHeld = !comments.empty() || !d.comment.empty();
    d.furtherComments.assign(comments.size() > 1 ? comments.begin() + 1 : comments.end(), comments.end());
    if (!optionSet(options, kImageLoadOptionEXIFMakerNote)) {
        for (auto it = d.exif.begin(); it != d.exif.end();) {
            if (Exiv2::ExifTags::isMakerGroup(it->groupName()) || it->key() == "Exif.Photo.MakerNote")
                it = d.exif.erase(it);
            else
                ++it;
        }
    }
    if (!bytes.profileLeftOut.leftOut.empty())
        leaveProfileOut(bytes.profileLeftOut.beyondBound ? LeftOutReason::ColorProfileBeyondBounds
                                                         : LeftOutReason::ColorProfileUnusable,
                        bytes.profileLeftOut.leftOut, &d.record);
    if (image.iccProfileDefined()) {
        const Exiv2::DataBuf* icc = image.iccProfile();
        if (icc && icc->pData_ && icc->size_ > 0) {
            ColorSpace* cs = new ColorSpace(icc->pData_, static_cast<size_t>(icc->size_));
            // A profile the colour engine cannot read, or one that describes no RGB pixels, would fail
            // every transform of pixels that decode well, one beyond the bounds would hold every
            // conversion for minutes: the picture is read as sRGB, as it is without a profile, and a save
            // writes none.
            std::string why;
            if (!cs->IsWithinBounds(&why))
                leaveProfileOut(LeftOutReason::ColorProfileBeyondBounds, why, &d.record);
            else if (!cs->DescribesRgbPixels(&why))
                leaveProfileOut(LeftOutReason::ColorProfileUnusable, why, &d.record);
            else
                exif->SetICCProfile(cs);
            cs->Release();
        }
    }
    // Canon small and compressed RAW: told by the maker note's quality entries.
    if (IsRawFileFormat(format)) {
        const auto sraw = image.exifData().findKey(Exiv2::ExifKey("Exif.CanonCs.SRAWQuality"));
        d.record.smallRaw = sraw != image.exifData().end() && sraw->toLong() > 0;
        d.record.compressedRaw = format == kFileFormatCR3;
        const auto quality = image.exifData().findKey(Exiv2::ExifKey("Exif.CanonCs.Quality"));
        if (quality != image.exifData().end() && quality->toLong() == 7)
            d.record.compressedRaw = true;
    }
    // The extended packet a JPEG may carry beside its main one is not read, and a save writes no pointer to
    // it: told now, asked about before a save.
    if (d.xmpProperty("Xmp.xmpNote.HasExtendedXMP") || bytes.extendedXmp)
        d.record.leftOutNotes.push_back({LeftOutReason::ExtendedXmpLeftOut,
                                         "The extended XMP packet is left out: a save writes the main packet alone."});
    // The library never writes a JPEG's EXIF entry of XMP, nor would a packet of its own say whose it is.
    if (bytes.commentBytesLeftOut > 0)
        LeaveCommentsOut(bytes.commentBytesLeftOut, &d.record);
    if (bytes.exifXmp)
        d.record.leftOutNotes.push_back({LeftOutReason::ExifXmpLeftOut,
                                         "The XMP packet inside the EXIF is left out: a save writes the picture's own "
                                         "XMP packet alone."});
    if (!sideFile.leftOutNote.empty())
        d.record.leftOutNotes.push_back({sideFile.leftOutReason, sideFile.leftOutNote});
    if (sideFile.packet.empty())
        return;
    std::string why;
    bool unread = false;
    LeftOutReason unreadReason = LeftOutReason::MetadataNotChecked;
    XmpProperties sideProperties;
    bool damaged = false, notChecked = false;
    if (!CheckedXmpProperties(sideFile.packet, "the side file", &sideProperties, &why, &damaged, &notChecked)) {
        // Damaged, past the ceiling or not checked: the side file's own fault, not the picture's.
        unread = true;
        unreadReason = notChecked ? LeftOutReason::MetadataNotChecked : LeftOutReason::MetadataUnreadable;
        if (damaged)
            why = "it is damaged: it is no XMP an XML reader and the metadata library read";
    } else if (!d.xmpParsed && !d.xmpPacket.empty()) {
        why = "the photograph's own XMP packet cannot be parsed, so no save can write the side file's properties "
              "into it";
    } else {
        // Read with the picture's own packet and written at the open, each of the side file's properties whole
        // over the picture's of the same namespace and name, by the encoder a save uses, and read back: what
        // cannot be written is told now and asked about before a save, never found missing after one.
        XmpEncodeRequest request;
        request.packet = d.xmpPacket;
        request.sidePacket = sideFile.packet;
        std::string packet, note;
        XmpProperties merged;
        if (EncodedXmp(request, &packet, &note, &why, &merged, &unread, &unreadReason)) {
            d.xmpPacket = std::move(packet);
            d.xmpParsed = true;
            d.xmpProperties = std::move(merged);
            return;
        }
        if (!unread)
            why = "its properties cannot be written with the picture's own (" + why + ")";
    }
    // A reading that gave no verdict (stopped, ended from outside) says nothing of the file: the user is
    // told it was not checked, not that it is too large or damaged.
    Log("Exif", kLogLevelWarning, "XMP side file %s left out: %s", sideFile.name.c_str(), why.c_str());
    const LeftOutReason reason = !unread                                            ? LeftOutReason::SideFileUnwritable
                                 : unreadReason == LeftOutReason::MetadataNotChecked ? LeftOutReason::SideFileNotChecked
                                                                                     : LeftOutReason::SideFileLeftOut;
    d.record.leftOutNotes.push_back({reason, SideFileLeftOutNote(sideFile.name, why)});
}

std::string SideFileLeftOutNote(const std::string& name, const std::string& reason)
{
    return "The XMP side file " + name + " is left out: " + reason + ".";
}

void LeaveMetadataOut(Exif* exif, LeftOutReason reason, const std::string& detail)
{
    ZYXExifRecord& record = exif->GetImpl().record;
    const FileFormat format = record.sourceFormat;
    std::vector<LeftOutNote> notes = record.leftOutNotes;
    *exif = Exif();
    ZYXExifRecord& cleared = exif->GetImpl().record;
    cleared.sourceFormat = format;
    cleared.leftOutNotes = std::move(notes);
    cleared.leftOutNotes.push_back({reason, "The metadata of the file is left out: " + detail + "."});
    cleared.metadataLeftOut = true;
}

bool CheckedMetadataRead::begin(const ByteSource& source, FileFormat format, std::string* reason)
{
    InitializeExiv2();
    m_image = openBounded(source, format, &m_bytes, reason);
    if (!m_image)
        return false;
    if (!m_bytes.jpeg.empty())
        m_check.start(m_bytes.jpeg.data(), m_bytes.jpeg.size());
    else
        m_check.start(m_bytes.tiff.data.get(), m_bytes.tiff.size, m_bytes.tiff.ranges);
    const std::string& packet = m_bytes.tiff.withheldXmp;
    std::string why;
    if (!packet.empty() && XmpWithinBounds(packet, &why))
        m_xmpCheck.start(reinterpret_cast<const uint8_t*>(packet.data()), packet.size(), {}, MetadataCheckKind::XmpPacket);
    else if (!packet.empty())
        Log("ImageLoad", kLogLevelWarning, "The XMP packet is withheld from parsing: %s; it is kept as it stands", why.c_str());
    return true;
}

CheckedMetadataRead::Outcome CheckedMetadataRead::finish(const Dictionary& options, const std::string& path,
                                                         FileFormat format, Exif* exif, unsigned* rawWidth,
                                                         unsigned* rawHeight, std::string* reason)
{
    MetadataVerdict verdict = m_check.verdict();
    Log("Exif", kLogLevelDebug, "The metadata check's reading took %lld ms of processor time", verdict.cpuMilliseconds);
    // The packet's own reading, whatever the picture's verdict: its reader holds the packet's bytes.
    const bool xmpRead = m_xmpCheck.started();
    MetadataVerdict xmp;
    if (xmpRead) {
        xmp = m_xmpCheck.verdict();
        Log("Exif", kLogLevelDebug, "The metadata check's reading of the XMP packet took %lld ms of processor time",
            xmp.cpuMilliseconds);
    }
    // The packet is part of the picture's metadata, read apart: a reading of it that did not pass (stopped,
    // killed, crashed, past the ceiling) leaves the file's metadata out as the picture's own reading would,
    // and says why; its properties never just go missing.
    if (verdict.passed && xmpRead && !xmp.passed)
        verdict = xmp;
    if (!verdict.passed) {
        *reason = verdict.reason;
        const bool missing = MetadataCheckProgram().empty();
        Log("Exif", missing ? kLogLevelError : kLogLevelWarning, "The metadata of the file is left out: %s",
            verdict.reason.c_str());
        // The file is sound, the program is not whole.
        if (missing)
            LeaveMetadataOut(exif, LeftOutReason::CheckerMissing,
                             "the installation is damaged, the program that checks metadata before it is read "
                             "(zyxMetadataCheck) is missing");
        else
            LeaveMetadataOut(exif, verdict.leftOut, verdict.reason);
        return missing ? CheckerMissing : LeftOut;
    }
    Log("Exif", kLogLevelDebug, "The metadata library holds %s", verdict.holdings.text().c_str());
    // A packet the library cannot parse is kept as it stands: a save writes it back byte for byte, so
    // nothing of it is lost.
    XmpProperties properties;
    const bool parsed = xmp.passed && !xmp.unreadable && xmp.result.size() % 2 == 0;
    if (parsed) {
        for (size_t i = 0; i + 1 < xmp.result.size(); i += 2)
            properties.emplace_back(std::move(xmp.result[i]), std::move(xmp.result[i + 1]));
    } else if (xmpRead) {
        Log("Exif", kLogLevelInfo, "The XMP packet cannot be parsed by the metadata library; it is kept as it stands");
    }
    SideFile sideFile;
    if (optionSet(options, kImageLoadOptionEXIFData) && optionSet(options, kImageLoadOptionXMPSidecar) && !path.empty())
        sideFile = checkedSideFile(path);
    m_image->readMetadata();
    ReadExifFromExiv2(*m_image, m_bytes, format, options, parsed ? &properties : nullptr, sideFile, exif);
    if (rawWidth) {
        *rawWidth = static_cast<unsigned>(std::max(0, m_image->pixelWidth()));
        *rawHeight = static_cast<unsigned>(std::max(0, m_image->pixelHeight()));
    }
    return Read;
}

} // namespace detail

namespace {

enum class Kind { Text, Int, Rational, Short };

struct KeyMap {
    const char* key;
    const char* exivKey;
    Kind kind;
};

const KeyMap kKeys[] = {
    {Exif::kMetaDataMakerKey, "Exif.Image.Make", Kind::Text},
    {Exif::kMetaDataModelKey, "Exif.Image.Model", Kind::Text},
    {Exif::kMetaDataSoftwareKey, "Exif.Image.Software", Kind::Text},
    {Exif::kMetaDataOrientationKey, "Exif.Image.Orientation", Kind::Short},
    {Exif::kMetaDataDateTimeOriginalKey, "Exif.Photo.DateTimeOriginal", Kind::Text},
    {Exif::kMetaDataDateTimeKey, "Exif.Image.DateTime", Kind::Text},
    {Exif::kMetaDataFocalLengthKey, "Exif.Photo.FocalLength", Kind::Rational},
    {Exif::kMetaDataApertureKey, "Exif.Photo.FNumber", Kind::Rational},
    {Exif::kMetaDataExposureTimeKey, "Exif.Photo.ExposureTime", Kind::Rational},
    {Exif::kMetaDataISOKey, "Exif.Photo.ISOSpeedRatings", Kind::Short},
    {Exif::kMetaDataExifFocalPlaneXResolutionKey, "Exif.Photo.FocalPlaneXResolution", Kind::Rational},
    {Exif::kMetaDataExifFocalPlaneYResolutionKey, "Exif.Photo.FocalPlaneYResolution", Kind::Rational},
    {Exif::kMetaDataExifFocalPlaneResolutionUnitKey, "Exif.Photo.FocalPlaneResolutionUnit", Kind::Short},
    {Exif::kMetaDataExifFocalLengthIn35mmFilmKey, "Exif.Photo.FocalLengthIn35mmFilm", Kind::Short},
    {Exif::kMetaDataLensModelKey, "Exif.Photo.LensModel", Kind::Text},
    {Exif::kMetaDataImageWidthKey, "Exif.Photo.PixelXDimension", Kind::Int},
    {Exif::kMetaDataImageHeightKey, "Exif.Photo.PixelYDimension", Kind::Int},
};

const KeyMap* findKey(const std::string& key)
{
    for (const KeyMap& k : kKeys) {
        if (key == k.key)
            return &k;
    }
    return nullptr;
}

// XMP properties that stand for the same facts, read when the EXIF lacks them.
const char* xmpFallback(const std::string& key)
{
    if (key == Exif::kMetaDataMakerKey) return "Xmp.tiff.Make";
    if (key == Exif::kMetaDataModelKey) return "Xmp.tiff.Model";
    if (key == Exif::kMetaDataDateTimeOriginalKey) return "Xmp.exif.DateTimeOriginal";
    if (key == Exif::kMetaDataFocalLengthKey) return "Xmp.exif.FocalLength";
    if (key == Exif::kMetaDataApertureKey) return "Xmp.exif.FNumber";
    if (key == Exif::kMetaDataLensModelKey) return "Xmp.aux.Lens";
    if (key == Exif::kMetaDataExifFocalLengthIn35mmFilmKey) return "Xmp.exif.FocalLengthIn35mmFilm";
    return nullptr;
}

std::string trimmed(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}

Value toTyped(const Exiv2::Value& v, Kind kind)
{
    if (v.count() == 0)
        return Value();
    switch (kind) {
    case Kind::Text:
        return Value(trimmed(v.toString()));
    case Kind::Int:
    case Kind::Short:
        return Value(static_cast<int>(v.toLong(0)));
    case Kind::Rational: {
        const float f = v.toFloat(0);
        // Exiv2 reads rationals as float; go through the exact fraction when there is one.
        const Exiv2::Rational r = v.toRational(0);
        if (r.second != 0)
            return Value(static_cast<double>(r.first) / static_cast<double>(r.second));
        return Value(static_cast<double>(f));
    }
    }
    return Value();
}

Value componentsOf(const Exiv2::Exifdatum& d)
{
    ValueArray a;
    const Exiv2::TypeId t = d.typeId();
    if (t == Exiv2::asciiString || t == Exiv2::comment) {
        a.Append(Value(trimmed(d.toString())));
        return Value(a);
    }
    const long n = d.count();
    for (long i = 0; i < n && i < 65536; ++i) {
        if (t == Exiv2::unsignedRational || t == Exiv2::signedRational) {
            const Exiv2::Rational r = d.toRational(i);
            a.Append(Value(r.second ? static_cast<double>(r.first) / r.second : 0.0));
        } else if (t == Exiv2::tiffFloat || t == Exiv2::tiffDouble) {
            a.Append(Value(static_cast<double>(d.toFloat(i))));
        } else {
            a.Append(Value(static_cast<long long>(d.toLong(i))));
        }
    }
    return Value(a);
}

bool parseDirectoryTag(const std::string& key, std::string* group, uint16_t* tag)
{
    const size_t colon = key.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= key.size())
        return false;
    char* end = nullptr;
    const long dir = std::strtol(key.c_str(), &end, 10);
    if (end != key.c_str() + colon)
        return false;
    const long t = std::strtol(key.c_str() + colon + 1, &end, 0);
    if (*end != '\0' || t < 0 || t > 0xFFFF)
        return false;
    static const char* const groups[] = {"Image", "Thumbnail", "Photo", "GPSInfo"};
    if (dir < 0 || dir > 3)
        return false;
    *group = groups[dir];
    *tag = static_cast<uint16_t>(t);
    return true;
}

Exiv2::URational toRational(double v)
{
    if (!(v >= 0) || v > 4e9)
        return Exiv2::URational(0, 1);
    // Exact for whole numbers and simple decimals (2.8, 24.0, 1/250 s); float approximation otherwise.
    for (uint32_t den : {1u, 10u, 100u, 1000u, 10000u}) {
        const double num = v * den;
        if (num <= 4e9 && num == static_cast<double>(static_cast<uint32_t>(num)))
            return Exiv2::URational(static_cast<uint32_t>(num), den);
    }
    if (v > 0 && v < 1) {
        const double inv = 1.0 / v;
        if (inv == static_cast<double>(static_cast<uint32_t>(inv)))
            return Exiv2::URational(1, static_cast<uint32_t>(inv));
    }
    const Exiv2::Rational r = Exiv2::floatToRationalCast(static_cast<float>(v));
    return Exiv2::URational(static_cast<uint32_t>(std::max(0, r.first)), static_cast<uint32_t>(std::max(1, r.second)));
}

} // namespace

Exif::Exif() : m_impl(new Impl) {}

Exif::Exif(const Exif& other) : Object(), m_impl(new Impl(*other.m_impl)) {}

Exif& Exif::operator=(const Exif& other)
{
    if (this != &other)
        *m_impl = *other.m_impl;
    return *this;
}

Exif::~Exif() = default;

bool Exif::Load(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status)
{
    detail::InitializeExiv2();
    if (path.empty()) {
        if (status)
            status->Set(kImageStatusInvalidArgument, "No file was given");
        return false;
    }
    const detail::FileSource source(path);
    if (!source.isOpen()) {
        source.describeFailure(path, status);
        return false;
    }
    if (format == kFileFormatUnknown)
        format = detail::SniffFormat(source, path);
    try {
        detail::CheckedMetadataRead metadata;
        if (!metadata.begin(source, format)) {
            if (status)
                status->Set(kImageStatusUnknownFormat, "The file " + path + " holds no known image format");
            return false;
        }
        Exif loaded;
        std::string reason;
        if (metadata.finish(options, path, format, &loaded, nullptr, nullptr, &reason)
            != detail::CheckedMetadataRead::Read) {
            if (status)
                status->Set(kImageStatusMetadataError, "The metadata of " + path + " is left out: " + reason);
            return false;
        }
        *this = loaded;
        return true;
    } catch (const std::exception& e) {
        if (status)
            status->Set(kImageStatusMetadataError, std::string("The metadata of the file cannot be read: ") + e.what());
        return false;
    }
}

namespace {

// The lens as the camera names it: the EXIF lens model, else the lens the maker note's lens number
// stands for (exiv2 knows the makers' tables); empty when neither says.
Value lensName(const Exif::Impl& d)
{
    const auto model = d.exif.findKey(Exiv2::ExifKey("Exif.Photo.LensModel"));
    if (model != d.exif.end() && !trimmed(model->toString()).empty())
        return Value(trimmed(model->toString()));
    const std::string* xmp = d.xmpProperty("Xmp.aux.Lens");
    if (xmp && !trimmed(*xmp).empty())
        return Value(trimmed(*xmp));
    for (const char* key : {"Exif.CanonCs.LensType", "Exif.NikonLd3.LensIDNumber", "Exif.NikonLd2.LensIDNumber",
                            "Exif.NikonLd1.LensIDNumber", "Exif.Pentax.LensType", "Exif.PentaxDng.LensType",
                            "Exif.Sony1.LensID", "Exif.Sony2.LensID", "Exif.Minolta.LensID",
                            "Exif.OlympusEq.LensType", "Exif.Panasonic.LensType", "Exif.Samsung2.LensType"}) {
        try {
            const auto it = d.exif.findKey(Exiv2::ExifKey(key));
            if (it == d.exif.end())
                continue;
            std::string text = trimmed(it->print(&d.exif));
            // Several lenses share some numbers: the first is the maker's own.
            const size_t alternative = text.find(" *OR* ");
            if (alternative != std::string::npos)
                text.resize(alternative);
            const bool named = !text.empty() && text[0] != '(' && text.find("Unknown") == std::string::npos
                && text.find("n/a") == std::string::npos
                && text.find_first_not_of("0123456789 ") != std::string::npos;
            if (named)
                return Value(text);
        } catch (const std::exception&) {
            // A key this exiv2 does not know.
        }
    }
    return Value();
}

// The XMP's orientation follows the EXIF's where the XMP has one (0: taken out); a save writes it so.
void setXmpOrientation(Exif::Impl* d, int orientation)
{
    d->xmpOrientation = orientation;
    for (auto it = d->xmpProperties.begin(); it != d->xmpProperties.end(); ++it) {
        if (it->first != "Xmp.tiff.Orientation")
            continue;
        if (orientation == 0)
            d->xmpProperties.erase(it);
        else
            it->second = std::to_string(orientation);
        return;
    }
}

} // namespace

Value Exif::GetValue(const std::string& key) const
{
    const Impl& d = *m_impl;
    try {
        if (key == kMetaDataZyxLensNameKey)
            return lensName(d);
        if (key == kMetaDataZyxLensInfoKey) {
            for (const char* k : {"Exif.Photo.LensSpecification", "Exif.Nikon3.Lens"}) {
                const auto it = d.exif.findKey(Exiv2::ExifKey(k));
                if (it != d.exif.end() && it->count() == 4)
                    return componentsOf(*it);
            }
            // Canon's maker note: long and short focal length in focal units, then the units per mm.
            const auto canon = d.exif.findKey(Exiv2::ExifKey("Exif.CanonCs.Lens"));
            if (canon != d.exif.end() && canon->count() >= 3 && canon->toLong(2) > 0) {
                const double units = static_cast<double>(canon->toLong(2));
                return Value(ValueArray{canon->toLong(1) / units, canon->toLong(0) / units, 0.0, 0.0});
            }
            return Value();
        }
        if (const KeyMap* k = findKey(key)) {
            const auto it = d.exif.findKey(Exiv2::ExifKey(k->exivKey));
            if (it != d.exif.end())
                return toTyped(it->value(), k->kind);
            if (const char* x = xmpFallback(key)) {
                if (const std::string* xi = d.xmpProperty(x))
                    return toTyped(Exiv2::XmpTextValue(*xi), k->kind);
            }
            return Value();
        }
        std::string group;
        uint16_t tag = 0;
        if (parseDirectoryTag(key, &group, &tag)) {
            const auto it = d.exif.findKey(Exiv2::ExifKey(tag, group));
            return it != d.exif.end() ? componentsOf(*it) : Value();
        }
    } catch (const std::exception& e) {
        Log("Exif", kLogLevelDebug, "GetValue(%s): %s", key.c_str(), e.what());
    }
    return Value();
}

bool Exif::SetValue(const std::string& key, const Value& value)
{
    Impl& d = *m_impl;
    try {
        const KeyMap* k = findKey(key);
        if (!k) {
            std::string group;
            uint16_t tag = 0;
            if (key == kMetaDataZyxLensInfoKey) {
                group = "Photo";
                tag = 0xa432;
            } else if (!parseDirectoryTag(key, &group, &tag)) {
                return false;
            }
            const Exiv2::ExifKey ek(tag, group);
            auto it = d.exif.findKey(ek);
            if (it != d.exif.end())
                d.exif.erase(it);
            if (!value.IsValid())
                return true;
            const ValueArray items = value.IsArray() ? value.AsValueArray() : ValueArray{value};
            if (items.IsEmpty())
                return true;
            if (items.GetValueAtIndex(0).IsString()) {
                d.exif[ek.key()] = std::string(items.GetValueAtIndex(0).AsCStr());
                return true;
            }
            const Exiv2::TypeId t = key == kMetaDataZyxLensInfoKey ? Exiv2::unsignedRational : ek.defaultTypeId();
            std::unique_ptr<Exiv2::Value> v = detail::CreateExiv2Value(t == Exiv2::invalidTypeId ? Exiv2::unsignedLong : t);
            std::string text;
            for (const Value& item : items) {
                if (!text.empty())
                    text += ' ';
                if (t == Exiv2::unsignedRational || t == Exiv2::signedRational) {
                    const Exiv2::URational r = toRational(item.AsDouble());
                    text += std::to_string(r.first) + "/" + std::to_string(r.second);
                } else {
                    text += std::to_string(item.AsInt64());
                }
            }
            if (v->read(text) != 0)
                return false;
            d.exif.add(ek, v.get());
            return true;
        }
        const Exiv2::ExifKey ek(k->exivKey);
        auto it = d.exif.findKey(ek);
        if (it != d.exif.end())
            d.exif.erase(it);
        if (!value.IsValid())
            return true;
        switch (k->kind) {
        case Kind::Text:
            d.exif[k->exivKey] = std::string(value.IsString() ? value.AsCStr() : LuaSerializer::ValueText(value, false).c_str());
            break;
        case Kind::Short: {
            const int v = value.AsInt();
            if (key == kMetaDataOrientationKey && v == ImageOrientation::kNone) {
                // 0 is no valid EXIF orientation: the file then carries none (pixels shown as stored).
                setXmpOrientation(&d, 0);
                return true;
            }
            d.exif[k->exivKey] = static_cast<uint16_t>(std::clamp(v, 0, 65535));
            if (key == kMetaDataOrientationKey)
                setXmpOrientation(&d, std::clamp(v, 0, 65535));
            break;
        }
        case Kind::Int:
            d.exif[k->exivKey] = static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(value.AsInt64(), UINT32_MAX)));
            break;
        case Kind::Rational:
            d.exif[k->exivKey] = toRational(value.AsDouble());
            break;
        }
        return true;
    } catch (const std::exception& e) {
        Log("Exif", kLogLevelDebug, "SetValue(%s): %s", key.c_str(), e.what());
        return false;
    }
}

Dictionary Exif::GetValues() const
{
    Dictionary out;
    for (const KeyMap& k : kKeys) {
        const Value v = GetValue(k.key);
        if (v.IsValid())
            out.SetValueForKey(k.key, v);
    }
    const Value lens = GetValue(kMetaDataZyxLensInfoKey);
    if (lens.IsValid())
        out.SetValueForKey(kMetaDataZyxLensInfoKey, lens);
    return out;
}

bool Exif::IsEmpty() const
{
    return m_impl->exif.empty() && m_impl->xmpPacket.empty() && m_impl->iptc.empty()
        && !m_impl->icc;
}

ColorSpace* Exif::GetICCProfileCopy() const
{
    Object::Retain(m_impl->icc);
    return m_impl->icc;
}

void Exif::SetICCProfile(ColorSpace* profile)
{
    Object::Retain(profile);
    Object::Release(m_impl->icc);
    m_impl->icc = profile;
}

bool Exif::HasICCProfile() const
{
    return m_impl->icc != nullptr;
}

std::string Exif::GetXMPPacket() const
{
    const Impl& d = *m_impl;
    if (!d.xmpParsed || d.xmpOrientation < 0 || d.xmpProperties.empty())
        return d.xmpPacket;
    // Encoded by a reader of the checking program, with the orientation.
    detail::XmpEncodeRequest request;
    request.packet = d.xmpPacket;
    request.orientation = d.xmpOrientation;
    request.wrapper = false;
    std::string packet, note, why;
    if (detail::EncodedXmp(request, &packet, &note, &why))
        return packet;
    Log("Exif", kLogLevelWarning, "The XMP cannot be encoded (%s); the picture's own packet is given as it stands",
        why.c_str());
    return d.xmpPacket;
}

bool Exif::SetXMPPacket(const std::string& packet)
{
    XmpProperties properties;
    std::string why;
    bool unparsable = false;
    if (!detail::CheckedXmpProperties(packet, "an XMP packet", &properties, &why, &unparsable))
        return false;
    m_impl->xmpPacket = packet;
    m_impl->xmpParsed = !packet.empty();
    m_impl->xmpProperties = std::move(properties);
    m_impl->xmpOrientation = -1;
    return true;
}

bool Exif::HasMakerNote() const
{
    for (const Exiv2::Exifdatum& d : m_impl->exif) {
        if (d.key() == "Exif.Photo.MakerNote" || Exiv2::ExifTags::isMakerGroup(d.groupName()))
            return true;
    }
    return false;
}

FileFormat Exif::GetSourceFileFormat() const
{
    return m_impl->record.sourceFormat;
}

std::vector<LeftOutNote> Exif::GetLeftOutNotes() const
{
    return m_impl->record.leftOutNotes;
}

namespace {

// A property's name in the packet, prefix:name, from the library's key of it or of one of its parts
// ("Xmp.xmpMM.History[1]/stEvt:action" is a part of xmpMM:History).
std::string propertyOfXmpKey(const std::string& key)
{
    const std::string name = key.substr(0, key.find_first_of("[/"));
    const size_t group = name.find('.');
    const size_t prefix = name.find('.', group + 1);
    if (group == std::string::npos || prefix == std::string::npos)
        return name;
    return name.substr(group + 1, prefix - group - 1) + ":" + name.substr(prefix + 1);
}

// The properties of held that written lacks whole, each once, in held's order: what a save leaves out.
std::vector<std::string> propertiesNotWritten(const XmpProperties& held, const XmpProperties& written)
{
    std::set<std::string> kept;
    for (const auto& property : written)
        kept.insert(propertyOfXmpKey(property.first));
    std::vector<std::string> gone;
    std::set<std::string> named;
    for (const auto& property : held) {
        const std::string name = propertyOfXmpKey(property.first);
        if (!kept.count(name) && named.insert(name).second)
            gone.push_back(name);
    }
    return gone;
}

} // namespace

std::vector<LeftOutNote> Exif::GetSaveLeftOutNotes(FileFormat format) const
{
    return GetSaveLeftOutNotes(format, std::numeric_limits<unsigned>::max(), std::numeric_limits<unsigned>::max());
}

std::vector<LeftOutNote> Exif::GetSaveLeftOutNotes(FileFormat format, unsigned width, unsigned height) const
{
    std::vector<LeftOutNote> notes = foreseenSaveLeftOutNotes(format, width, height);
    // Whatever else the save would write otherwise than the picture holds it, found by writing it: asked
    // too, though no note above foresaw it.
    LeftOutNote otherwise{LeftOutReason::WrittenOtherwise, std::string()};
    if (detail::WrittenOtherwiseBySave(*this, format, width, height, notes, &otherwise))
        notes.push_back(std::move(otherwise));
    return notes;
}

std::vector<LeftOutNote> Exif::foreseenSaveLeftOutNotes(FileFormat format, unsigned width, unsigned height) const
{
    std::vector<LeftOutNote> notes = GetLeftOutNotes();
    const Impl& d = *m_impl;
    if (format == kFileFormatJPEG) {
        // Asked as the save decides it, by the entries' tag names.
        const std::vector<std::string> gone = detail::ExifLeftOutOfJpegSave(d);
        if (!gone.empty()) {
            LeftOutNote left{LeftOutReason::ExifBeyondJpegSegment,
                             "EXIF left out of a JPEG save: " + std::to_string(gone.size())
                                 + " entries do not fit its segment, the first " + gone.front() + "."};
            for (const std::string& key : gone)
                left.properties.push_back(key.substr(key.rfind('.') + 1));
            notes.push_back(std::move(left));
        }
    }
    // A packet a few bytes short of a JPEG's segment may grow past it as the save sets its pixel size.
    constexpr size_t kGrowth = 64;
    if (format != kFileFormatJPEG || d.xmpPacket.size() + kGrowth <= detail::kMaxJpegXmpPacket)
        return notes;
    // Written as the JPEG save writes it, to learn whether it fits, with the pixel size the save sets: what
    // goes is asked about before the save, never more than the question names.
    std::string why = "the packet of " + std::to_string(d.xmpPacket.size()) + " bytes does not fit a JPEG segment";
    detail::XmpEncodeRequest request;
    request.packet = d.xmpPacket;
    request.width = width;
    request.height = height;
    request.orientation = d.xmpOrientation;
    request.jpeg = true;
    request.extendedPointer = false;
    std::string packet, note, failed;
    XmpProperties written;
    const bool encoded = detail::EncodedXmp(request, &packet, &note, &failed, &written);
    if (encoded && note.empty())
        return notes;
    if (!note.empty())
        why = note;
    else if (d.xmpPacket.size() <= detail::kMaxJpegXmpPacket)
        return notes;  // it fits as it stands, where the save writes it so
    LeftOutNote left{LeftOutReason::XmpBeyondJpegSegment, "XMP left out of a JPEG save: " + why + "."};
    if (encoded && d.xmpParsed)
        left.properties = propertiesNotWritten(d.xmpProperties, written);
    notes.push_back(std::move(left));
    return notes;
}

bool Exif::IsMetadataLeftOut() const
{
    return m_impl->record.metadataLeftOut;
}

const ZYXExifRecord* Exif::GetRecord() const
{
    return &m_impl->record;
}

} // namespace Zyx

bool ZYXExif_IsRaw(const ZYXExifRecord* record)
{
    return record && Zyx::IsRawFileFormat(record->sourceFormat);
}

bool ZYXExif_IsSRaw(const ZYXExifRecord* record)
{
    return ZYXExif_IsRaw(record) && record->smallRaw;
}

bool ZYXExif_IsCRaw(const ZYXExifRecord* record)
{
    return ZYXExif_IsRaw(record) && record->compressedRaw;
}
