/*
 * Puts awkward metadata into picture files and tells what a later save lost of it.
 * addSampleMetadata changes an existing file in place according to the chosen sample. lostMetadata
 * reads the file before and after the save and compares EXIF, IPTC, XMP, comment and raw packet in
 * turn, collecting what differs. xmpProperties gives a plain key and value view of the XMP data.
 * Exiv2 exceptions are caught in these three functions and do not reach the caller.
 */
#include "zyxsamplegen/metadataSamples.h"

#include <exiv2/exiv2.hpp>

#include <map>
#include <memory>

namespace zyxsamplegen {

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::unique_ptr<Exiv2::Image> openImage(const std::string& path)
{
    return std::unique_ptr<Exiv2::Image>(Exiv2::ImageFactory::open(path).release());
}
#pragma GCC diagnostic pop

// The packet as the file holds it: a JPEG's own, a TIFF's in its EXIF tag.
std::string packetOf(Exiv2::Image& image)
{
    const auto tag = image.exifData().findKey(Exiv2::ExifKey("Exif.Image.XMLPacket"));
    // The image's own packet wins. The tag is read only when that packet is empty, and when both
    // are absent the result is empty.
    if (!image.xmpPacket().empty() || tag == image.exifData().end())
        return image.xmpPacket();
    std::string bytes(static_cast<size_t>(tag->size()), '\0');
    tag->copy(reinterpret_cast<Exiv2::byte*>(&bytes[0]), Exiv2::littleEndian);
    return bytes;
}

// Joins every value stored under the key, since a key may repeat: three keywords give
// "harbour|tide|wall|". The closing bar also tells a missing key, "", from one with an empty
// value, "|". The order of the values counts.
template <typename Data>
std::string valuesOf(const Data& data, const std::string& key)
{
    std::string values;
    for (const auto& datum : data) {
        if (datum.key() == key)
            values += datum.toString() + "|";
    }
    return values;
}

// Looks only at the keys of before, so a key that is new in after is not reported. An added or
// reordered value under an old key is. A key that occurs three times and differs is listed three
// times.
template <typename Data>
void compare(const Data& before, const Data& after, std::vector<std::string>* lost)
{
    for (const auto& datum : before) {
        if (valuesOf(after, datum.key()) != valuesOf(before, datum.key()))
            lost->push_back(datum.key());
    }
}

} // namespace

std::string authorComment()
{
    return "Photograph: Ada Lindqvist, 2026. Licence: LGPLv3 or later, https://www.gnu.org/licenses/lgpl-3.0.html";
}

// The packet gives aux:Lens twice, in two descriptions of the same resource. With withCamera it
// also holds the camera's make and model.
std::string duplicatedPropertyXmp(bool withCamera)
{
    return std::string("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                       "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                       " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                       "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                       "    xmlns:aux=\"http://ns.adobe.com/exif/1.0/aux/\" xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\"\n")
        + (withCamera ? "    xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" tiff:Make=\"OM Digital Solutions\" tiff:Model=\"OM-1\"\n"
                      : "")
        + "    aux:Lens=\"OLYMPUS M.12-40mm F2.8\" photoshop:DateCreated=\"2026-05-04T09:12:33\">\n"
          "   <dc:creator><rdf:Seq><rdf:li>Ada Lindqvist</rdf:li></rdf:Seq></dc:creator>\n"
          "   <dc:rights><rdf:Alt><rdf:li xml:lang=\"x-default\">(c) Ada Lindqvist</rdf:li></rdf:Alt></dc:rights>\n"
          "   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour wall at low tide</rdf:li></rdf:Alt></dc:description>\n"
          "  </rdf:Description>\n"
          "  <rdf:Description rdf:about=\"\" xmlns:aux=\"http://ns.adobe.com/exif/1.0/aux/\" aux:Lens=\"OLYMPUS M.12-40mm F2.8\"/>\n"
          " </rdf:RDF>\n"
          "</x:xmpmeta>\n"
          "<?xpacket end=\"w\"?>";
}

// All changes stay in memory until writeMetadata, so an exception before that leaves the file as
// it was. The error pointer is used without a test and must not be null.
bool addSampleMetadata(const std::string& path, MetadataSample sample, std::string* error)
{
    try {
        std::unique_ptr<Exiv2::Image> image = openImage(path);
        image->readMetadata();
        if (sample == MetadataSample::IptcMakerNoteXmp) {
            image->xmpData()["Xmp.dc.creator"] = "Ada Lindqvist";
            image->xmpData()["Xmp.aux.Lens"] = "OLYMPUS M.12-40mm F2.8";
            Exiv2::ExifData& exif = image->exifData();
            exif["Exif.Image.Make"] = "Canon";
            exif["Exif.Image.Model"] = "Canon EOS 5D Mark IV";
            exif["Exif.Canon.OwnerName"] = "Ada Lindqvist";
            exif["Exif.Canon.FirmwareVersion"] = "Firmware Version 1.3.2";
            exif["Exif.Canon.ModelID"] = uint32_t(0x80000349);
            Exiv2::IptcData& iptc = image->iptcData();
            iptc["Iptc.Application2.Caption"] = "Harbour wall at low tide";
            iptc["Iptc.Application2.Byline"] = "Ada Lindqvist";
            iptc["Iptc.Application2.Copyright"] = "(c) Ada Lindqvist";
            // Keywords may repeat in IPTC, so each is appended with add. Assigning through the
            // key, as above, would overwrite the same entry each time.
            Exiv2::Iptcdatum keyword(Exiv2::IptcKey("Iptc.Application2.Keywords"));
            for (const char* word : {"harbour", "tide", "wall"}) {
                keyword.setValue(word);
                iptc.add(keyword);
            }
        } else if (sample == MetadataSample::ExifBeyondJpegSegment) {
            Exiv2::ExifData& exif = image->exifData();
            // Each text fits a JPEG segment, which ends at 65535 bytes, but together they come to
            // 19000 + 3 * 17000 = 70000.
            exif["Exif.Photo.SpectralSensitivity"] = std::string(19000, 's');
            exif["Exif.Photo.CameraOwnerName"] = std::string(17000, 'o');
            exif["Exif.Photo.BodySerialNumber"] = std::string(17000, 'b');
            exif["Exif.Photo.ImageUniqueID"] = std::string(17000, 'u');
        } else if (sample == MetadataSample::AuthorComment || sample == MetadataSample::AuthorCommentAndDescription) {
            image->setComment(authorComment());
            if (sample == MetadataSample::AuthorCommentAndDescription)
                image->exifData()["Exif.Image.ImageDescription"] = "Harbour wall at low tide";
        } else {
            // The remaining samples all end up here; only CameraOnlyInDuplicatedXmp gets the
            // camera's names in the packet.
            const std::string packet = duplicatedPropertyXmp(sample == MetadataSample::CameraOnlyInDuplicatedXmp);
            // JPEG writes the image's packet, TIFF the packet of its XMP data.
            image->xmpPacket() = packet;
            image->xmpData().setPacket(packet);
            // Both switches make Exiv2 write the packet text as given. Otherwise it would build a
            // new one from the parsed properties, and the duplicate would be gone.
            image->xmpData().usePacket(true);
            image->writeXmpFromPacket(true);
        }
        image->writeMetadata();
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
}

// An empty list means that nothing was lost. A file that cannot be read adds an entry of its own,
// so a failure is not mistaken for success.
std::vector<std::string> lostMetadata(const std::string& before, const std::string& after)
{
    std::vector<std::string> lost;
    try {
        std::unique_ptr<Exiv2::Image> old = openImage(before);
        std::unique_ptr<Exiv2::Image> saved = openImage(after);
        old->readMetadata();
        saved->readMetadata();
        Exiv2::ExifData kept;
        for (const Exiv2::Exifdatum& datum : old->exifData()) {
            const std::string key = datum.key();
            // A save may rightly change these four, so a difference in them is no loss.
            const bool setBySave = key == "Exif.Image.Software" || key == "Exif.Image.Orientation"
                || key == "Exif.Photo.PixelXDimension" || key == "Exif.Photo.PixelYDimension";
            // The picture's own layout and its XMP tag are the writer's (the packet is compared below), and
            // so is where the maker note lies: its entries are compared one by one.
            const bool layout = datum.groupName() == "Thumbnail" || datum.groupName() == "MakerNote"
                || key == "Exif.Photo.MakerNote"
                || (datum.groupName() == "Image" && key != "Exif.Image.Make" && key != "Exif.Image.Model");
            if (!setBySave && !layout)
                kept.add(datum);
        }
        compare(kept, saved->exifData(), &lost);
        compare(old->iptcData(), saved->iptcData(), &lost);
        compare(old->xmpData(), saved->xmpData(), &lost);
        const std::string comment = old->comment();
        if (!comment.empty()) {
            // A JPEG keeps the comment as a comment. In other formats it has to turn up as the
            // image description, unless the old file had a description, which then has to survive
            // instead. For a comment "X" and no old description, "X|" is expected.
            if (saved->imageType() == Exiv2::ImageType::jpeg) {
                if (saved->comment() != comment)
                    lost.push_back("the comment");
            } else {
                const std::string own = valuesOf(old->exifData(), "Exif.Image.ImageDescription");
                const std::string description = valuesOf(saved->exifData(), "Exif.Image.ImageDescription");
                if (description != (own.empty() ? comment + "|" : own))
                    lost.push_back("the comment as the image description (" + description + ")");
            }
        }
        Exiv2::XmpData parsed;
        const std::string packet = packetOf(*old);
        // A packet that parses was already compared property by property. One that the parser
        // rejects yields no properties to compare, so its text has to be the same byte for byte.
        if (!packet.empty() && Exiv2::XmpParser::decode(parsed, packet) != 0 && packetOf(*saved) != packet)
            lost.push_back("the XMP packet");
    } catch (const std::exception& e) {
        lost.push_back(std::string("unreadable: ") + e.what());
    }
    return lost;
}

// A file that cannot be read gives an empty map, just like one without XMP data. If a key repeats,
// the last value stays.
std::map<std::string, std::string> xmpProperties(const std::string& path)
{
    std::map<std::string, std::string> out;
    try {
        std::unique_ptr<Exiv2::Image> image = openImage(path);
        image->readMetadata();
        for (const Exiv2::Xmpdatum& x : image->xmpData())
            out[x.key()] = x.toString();
    } catch (const std::exception&) {
    }
    return out;
}

} // namespace zyxsamplegen
