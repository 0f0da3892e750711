// A picture's metadata entry by entry, and the differences a save's read-back finds.

#include "MetadataInventory.h"

#include <algorithm>

#include <QXmlStreamReader>

#include "ByteSource.h"
#include "ExifImpl.h"
#include "ZyxFramework/Logging.h"

namespace Zyx {
namespace detail {

namespace {

const QString kRdfUri = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QString kXmlUri = QStringLiteral("http://www.w3.org/XML/1998/namespace");

// A property's attributes other than RDF's own and namespace declarations: qualifiers (xml:lang) and
// fields written in short form.
void appendAttributes(const QXmlStreamAttributes& attributes, QStringList* tokens)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.namespaceUri() != kRdfUri)
            tokens->append(a.name().toString() + '=' + a.value().toString());
}

// The value of the element reader stands at, its items and fields in order: a field reads alike as an
// attribute or an element, and the white space between elements (a writer's layout) is none of it.
void readValue(QXmlStreamReader* reader, QStringList* tokens)
{
    appendAttributes(reader->attributes(), tokens);
    QString text;
    bool children = false;
    while (!reader->atEnd()) {
        const QXmlStreamReader::TokenType token = reader->readNext();
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token == QXmlStreamReader::Characters && !reader->isWhitespace())
            text += reader->text();
        if (token != QXmlStreamReader::StartElement)
            continue;
        children = true;
        const bool field = reader->namespaceUri() != kRdfUri;
        const QString name = reader->name().toString();
        QStringList inner;
        readValue(reader, &inner);
        tokens->append(field ? name + '=' + inner.join('|') : inner.join('|'));
    }
    if (!children || !text.isEmpty())
        tokens->append(text);
}

} // namespace

XmpByNamespace XmpPropertiesByNamespace(const std::string& packet, XmpByNamespace* prefixes)
{
    XmpByNamespace out;
    QXmlStreamReader reader(QByteArray::fromStdString(packet));
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.namespaceUri() != kRdfUri
            || reader.name() != QLatin1String("Description"))
            continue;
        for (const QXmlStreamAttribute& a : reader.attributes())
            if (a.namespaceUri() != kRdfUri && a.namespaceUri() != kXmlUri && !a.namespaceUri().isEmpty()) {
                const std::pair<QString, QString> key{a.namespaceUri().toString(), a.name().toString()};
                out[key] = a.value().toString();
                if (prefixes)
                    (*prefixes)[key] = a.prefix().toString();
            }
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::EndElement)
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            const std::pair<QString, QString> key{reader.namespaceUri().toString(), reader.name().toString()};
            if (prefixes)
                (*prefixes)[key] = reader.prefix().toString();
            QStringList tokens;
            readValue(&reader, &tokens);
            out[key] = tokens.join('|');
        }
    }
    return out;
}

bool ReadMetadataInventory(const std::string& path, FileFormat format, MetadataInventory* out, std::string* why,
                           std::vector<LeftOutNote>* notes)
{
    const FileSource source(path);
    if (!source.isOpen()) {
        *why = "it cannot be opened";
        return false;
    }
    return ReadMetadataInventory(source, format, out, why, notes);
}

bool ReadMetadataInventory(const ByteSource& source, FileFormat format, MetadataInventory* out, std::string* why,
                           std::vector<LeftOutNote>* notes)
{
    // Read as every outside file is (Exif::Load), the readers' notes kept where they leave it out.
    InitializeExiv2();
    Dictionary options;
    options.SetValueForKey(kImageLoadOptionEXIFData, Value(true));
    options.SetValueForKey(kImageLoadOptionEXIFMakerNote, Value(true));
    CheckedMetadataRead metadata;
    if (!metadata.begin(source, format, why))
        return false;
    Exif back;
    const bool read =
        metadata.finish(options, std::string(), format, &back, nullptr, nullptr, why) == CheckedMetadataRead::Read;
    if (notes)
        *notes = back.GetLeftOutNotes();
    if (!read || back.IsMetadataLeftOut()) {
        if (why->empty())
            *why = "its metadata cannot be read";
        return false;
    }
    const Exif::Impl& d = back.GetImpl();
    for (const Exiv2::Exifdatum& e : d.exif)
        out->exif[e.key()] = e.toString();
    for (const Exiv2::Iptcdatum& i : d.iptc)
        out->iptc.emplace(i.key(), i.toString());
    out->xmp = XmpPropertiesByNamespace(d.xmpPacket, &out->xmpPrefixes);
    if (format == kFileFormatJPEG) {
        if (d.commentHeld || !d.comment.empty())
            out->comments.push_back(d.comment);
        out->comments.insert(out->comments.end(), d.furtherComments.begin(), d.furtherComments.end());
    }
    if (ColorSpace* profile = back.GetICCProfileCopy()) {
        out->profile = profile->GetProfileData();
        profile->Release();
    }
    return true;
}

std::vector<MetadataDifference> MetadataDifferences(const MetadataInventory& held, const MetadataInventory& saved,
                                                    FileFormat savedFormat, const std::vector<LeftOutNote>& notes)
{
    // A note names EXIF entries by their tag names and XMP properties as prefix:name; one of XMP that
    // could name none covers every property. What the comparison of a save's metadata written in memory
    // found, its note names entry by entry.
    const auto noted = [&](LeftOutReason reason, const std::string& name, const std::string& entry) {
        for (const LeftOutNote& note : notes) {
            if (note.reason == LeftOutReason::WrittenOtherwise
                && std::find(note.entries.begin(), note.entries.end(), entry) != note.entries.end())
                return true;
            if (note.reason != reason)
                continue;
            if (name.empty() || (reason == LeftOutReason::XmpBeyondJpegSegment && note.properties.empty()))
                return true;
            for (const std::string& property : note.properties)
                if (property == name || property.substr(property.rfind(':') + 1) == name)
                    return true;
        }
        return false;
    };
    // Reasons a difference of no other kind is never named by.
    constexpr LeftOutReason kNone = LeftOutReason::WrittenOtherwise;
    std::vector<MetadataDifference> out;
    const auto differs = [&](std::string entry, std::string name, QString line, bool said, bool kept = false) {
        out.push_back({std::move(entry), std::move(name), std::move(line), said, kept});
    };
    const auto lastPart = [](const std::string& key) { return key.substr(key.rfind('.') + 1); };
    for (const auto& [key, value] : held.exif) {
        const auto it = saved.exif.find(key);
        if (it == saved.exif.end() || it->second != value) {
            const std::string entry = "EXIF " + key;
            differs(entry, lastPart(key), QStringLiteral("EXIF %1").arg(QString::fromStdString(key)),
                    noted(LeftOutReason::ExifBeyondJpegSegment, lastPart(key), entry));
        }
    }
    for (const auto& [key, value] : held.iptc) {
        bool found = false;
        for (auto [from, to] = saved.iptc.equal_range(key); from != to && !found; ++from)
            found = from->second == value;
        if (!found) {
            const std::string entry = "IPTC " + key;
            differs(entry, lastPart(key), QStringLiteral("IPTC %1").arg(QString::fromStdString(key)),
                    noted(kNone, std::string(), entry));
        }
    }
    for (const auto& [key, value] : held.xmp) {
        const auto it = saved.xmp.find(key);
        if (it != saved.xmp.end() && it->second == value)
            continue;
        const auto prefix = held.xmpPrefixes.find(key);
        const QString name = prefix != held.xmpPrefixes.end() && !prefix->second.isEmpty()
                                 ? prefix->second + ':' + key.second
                                 : key.second;
        const std::string entry = ("XMP " + key.first + ' ' + key.second).toStdString();
        differs(entry, name.toStdString(),
                QStringLiteral("XMP %1 %2 = %3 (saved: %4)")
                    .arg(key.first, key.second, value.left(40),
                         it == saved.xmp.end() ? QStringLiteral("none") : it->second.left(40)),
                noted(LeftOutReason::XmpBeyondJpegSegment, key.second.toStdString(), entry));
    }
    if (savedFormat == kFileFormatJPEG) {
        // Comments past their bound go from the end; those before it stay byte for byte.
        const bool commentsNoted = noted(LeftOutReason::CommentsBeyondBound, std::string(), std::string());
        for (size_t i = 0; i < held.comments.size(); ++i)
            if (i >= saved.comments.size() || saved.comments[i] != held.comments[i]) {
                const std::string entry = "comment " + std::to_string(i);
                differs(entry, kLeftOutCommentsName,
                        QStringLiteral("comment %1 of %2 bytes").arg(i).arg(held.comments[i].size()),
                        (commentsNoted && i >= saved.comments.size()) || noted(kNone, std::string(), entry));
            }
        if (saved.comments.size() > held.comments.size())
            differs("comments more", kLeftOutCommentsName,
                    QStringLiteral("%1 comments more").arg(saved.comments.size() - held.comments.size()),
                    noted(kNone, std::string(), "comments more"));
    }
    if (held.profile != saved.profile)
        differs("colour profile", kLeftOutColorProfileName,
                QStringLiteral("colour profile of %1 bytes, %2 saved").arg(held.profile.size()).arg(saved.profile.size()),
                noted(LeftOutReason::ColorProfileUnusable, std::string(), "colour profile")
                    || noted(LeftOutReason::ColorProfileBeyondBounds, std::string(), "colour profile"));
    // What the question named goes, none of it stays.
    for (const LeftOutNote& note : notes) {
        if (note.reason != LeftOutReason::ExifBeyondJpegSegment)
            continue;
        for (const std::string& name : note.properties)
            for (const auto& [key, value] : saved.exif)
                if (lastPart(key) == name && held.exif.count(key) && held.exif.at(key) == value)
                    differs("EXIF " + key + " kept", name,
                            QStringLiteral("EXIF %1 named in the question, but saved").arg(QString::fromStdString(key)),
                            false, true);
    }
    return out;
}

void CompareMetadataInventories(const MetadataInventory& held, const MetadataInventory& saved, FileFormat savedFormat,
                                const std::vector<LeftOutNote>& notes, QStringList* unsaid, QStringList* named)
{
    for (const MetadataDifference& difference : MetadataDifferences(held, saved, savedFormat, notes))
        (difference.said ? named : unsaid)->append(difference.line);
}

bool WrittenAsHeld(const std::string& path, FileFormat format, const MetadataInventory& held,
                   const std::vector<LeftOutNote>& notes, std::string* why, std::vector<std::string>* unsaid)
{
    MetadataInventory written;
    std::string unread;
    std::vector<LeftOutNote> readNotes;
    if (!ReadMetadataInventory(path, format, &written, &unread, &readNotes)) {
        // Without the checking program, or past what it may spend, the readers read nothing of any file:
        // the save goes on as it does then, unchecked. Metadata whose structure cannot be read is a fault.
        for (const LeftOutNote& note : readNotes)
            if (note.reason == LeftOutReason::CheckerMissing || note.reason == LeftOutReason::MetadataNotChecked
                || note.reason == LeftOutReason::MetadataBeyondCeiling) {
                Log("ImageSave", kLogLevelWarning, "The written metadata is not compared with the picture's: %s",
                    unread.c_str());
                return true;
            }
        *why = "the written file's cannot be read back (" + unread + ")";
        return false;
    }
    // What the readers leave out of the written file (a colour profile past their bounds, say) they tell at
    // its open, as they told it of the picture's.
    std::vector<LeftOutNote> told = notes;
    told.insert(told.end(), readNotes.begin(), readNotes.end());
    QStringList lines;
    for (const MetadataDifference& difference : MetadataDifferences(held, written, format, told))
        if (!difference.said) {
            lines << difference.line;
            if (std::find(unsaid->begin(), unsaid->end(), difference.name) == unsaid->end())
                unsaid->push_back(difference.name);
        }
    if (lines.isEmpty())
        return true;
    *why = "the written file differs from the picture's in what no question named: "
        + lines.join(QStringLiteral("; ")).toStdString();
    return false;
}

bool WrittenOtherwiseNote(const ByteSource& source, FileFormat format, const MetadataInventory& held,
                          const std::vector<LeftOutNote>& notes, LeftOutNote* note)
{
    MetadataInventory written;
    std::string unread;
    std::vector<LeftOutNote> readNotes;
    if (!ReadMetadataInventory(source, format, &written, &unread, &readNotes)) {
        // The save's own check reads its file by the same readers and tells what they cannot.
        Log("ImageSave", kLogLevelWarning, "The metadata a save writes is not read back before it: %s", unread.c_str());
        return false;
    }
    std::vector<LeftOutNote> told = notes;
    told.insert(told.end(), readNotes.begin(), readNotes.end());
    QStringList lines;
    *note = LeftOutNote{LeftOutReason::WrittenOtherwise, std::string()};
    for (const MetadataDifference& difference : MetadataDifferences(held, written, format, told)) {
        // What a note names gone and the save keeps after all costs the user nothing: the save's own
        // check finds that note untrue.
        if (difference.said || difference.namedButKept)
            continue;
        lines << difference.line;
        note->entries.push_back(difference.entry);
        if (std::find(note->properties.begin(), note->properties.end(), difference.name) == note->properties.end())
            note->properties.push_back(difference.name);
    }
    if (lines.isEmpty())
        return false;
    note->detail = "Metadata a save does not write as the picture holds it: "
        + lines.join(QStringLiteral("; ")).toStdString() + ".";
    return true;
}

} // namespace detail
} // namespace Zyx
