#pragma once
// What a picture's metadata holds, entry by entry, and how two such inventories differ. A save reads the
// file it wrote back with the framework's own readers and compares it with what it was given to keep:
// every difference a question before the save did not name fails the save, whatever its cause.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "ZyxFramework/Exif.h"
#include "ZyxFramework/Image.h"

namespace Zyx {
namespace detail {

// An XMP packet's top-level properties by namespace URI and name, as an XML reader reads them whether
// written as attributes or elements; a value holds its nested items, qualifiers and languages in order.
using XmpByNamespace = std::map<std::pair<QString, QString>, QString>;

struct MetadataInventory {
    std::map<std::string, std::string> exif;        // by key, values as text
    std::multimap<std::string, std::string> iptc;   // data sets by key
    XmpByNamespace xmp;
    std::vector<std::string> comments;              // a JPEG's, in their order, byte for byte
    std::vector<uint8_t> profile;                   // the colour profile, whole
};

XmpByNamespace XmpPropertiesByNamespace(const std::string& packet);

// The inventory of a written JPEG or TIFF, read by the framework's readers (its metadata alone, no
// pixel). False, with why, when it cannot be read. notes, when given, get what the readers left out.
bool ReadMetadataInventory(const std::string& path, FileFormat format, MetadataInventory* out, std::string* why,
                           std::vector<LeftOutNote>* notes = nullptr);

// The differences of saved from held, each as a line, split by whether notes (the open's and the save's
// question) named them; what a note names that the saved file holds after all is unsaid too.
void CompareMetadataInventories(const MetadataInventory& held, const MetadataInventory& saved, FileFormat savedFormat,
                                const std::vector<LeftOutNote>& notes, QStringList* unsaid, QStringList* named);

// Whether the file a save wrote at path holds what held says, but for what notes named: read back by the
// framework's readers before the file replaces anything. False, with what differs (or why it cannot be
// read) in why.
bool WrittenAsHeld(const std::string& path, FileFormat format, const MetadataInventory& held,
                   const std::vector<LeftOutNote>& notes, std::string* why);

} // namespace detail
} // namespace Zyx
