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

class ByteSource;

// An XMP packet's top-level properties by namespace URI and name, as an XML reader reads them whether
// written as attributes or elements; a value holds its nested items, qualifiers and languages in order.
using XmpByNamespace = std::map<std::pair<QString, QString>, QString>;

struct MetadataInventory {
    std::map<std::string, std::string> exif;        // by key, values as text
    std::multimap<std::string, std::string> iptc;   // data sets by key
    XmpByNamespace xmp;
    XmpByNamespace xmpPrefixes;                     // each property's prefix in its packet, to name it
    std::vector<std::string> comments;              // a JPEG's, in their order, byte for byte
    std::vector<uint8_t> profile;                   // the colour profile, whole
};

// prefixes, when given, get each property's prefix as the packet writes it.
XmpByNamespace XmpPropertiesByNamespace(const std::string& packet, XmpByNamespace* prefixes = nullptr);

// The inventory of a written JPEG or TIFF, read by the framework's readers (its metadata alone, no
// pixel). False, with why, when it cannot be read. notes, when given, get what the readers left out.
bool ReadMetadataInventory(const std::string& path, FileFormat format, MetadataInventory* out, std::string* why,
                           std::vector<LeftOutNote>* notes = nullptr);
bool ReadMetadataInventory(const ByteSource& source, FileFormat format, MetadataInventory* out, std::string* why,
                           std::vector<LeftOutNote>* notes = nullptr);

// One way saved differs from held: which entry (its kind and key, as the comparison knows it), its name
// as a question says it (an EXIF entry's or IPTC data set's name, an XMP property's prefix:name, or
// kLeftOutCommentsName / kLeftOutColorProfileName) and a line for the log, with the values.
struct MetadataDifference {
    std::string entry;
    std::string name;
    QString line;
    bool said = false;         // named by the notes it was compared under
    bool namedButKept = false; // a note named it gone, and saved holds it as held does
};

// Every difference of saved from held, each marked by whether notes (the open's and the save's question)
// named it; what a note names that the saved file holds after all comes as a difference never said.
std::vector<MetadataDifference> MetadataDifferences(const MetadataInventory& held, const MetadataInventory& saved,
                                                    FileFormat savedFormat, const std::vector<LeftOutNote>& notes);

// The differences above, each as a line, split by whether notes named them.
void CompareMetadataInventories(const MetadataInventory& held, const MetadataInventory& saved, FileFormat savedFormat,
                                const std::vector<LeftOutNote>& notes, QStringList* unsaid, QStringList* named);

// Whether the file a save wrote at path holds what held says, but for what notes named: read back by the
// framework's readers before the file replaces anything. False, with what differs (or why it cannot be
// read) in why, and the names of what differs in unsaid.
bool WrittenAsHeld(const std::string& path, FileFormat format, const MetadataInventory& held,
                   const std::vector<LeftOutNote>& notes, std::string* why, std::vector<std::string>* unsaid);

// The note of what a save's metadata, written as written at source, holds otherwise than held, beyond
// what notes name: false when nothing differs or the written metadata cannot be read back.
bool WrittenOtherwiseNote(const ByteSource& source, FileFormat format, const MetadataInventory& held,
                          const std::vector<LeftOutNote>& notes, LeftOutNote* note);

} // namespace detail
} // namespace Zyx
