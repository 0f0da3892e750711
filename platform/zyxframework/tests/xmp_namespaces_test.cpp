// One picture's XMP namespaces never change how another picture reads, and a save writes every XMP
// property it read, whatever prefixes and URIs the packet declares. What the framework holds is compared
// with the metadata library's own reading of the same file in a process of its own (exiv2Reading).

#include <QtTest>

#include <QTextCodec>
#include <QXmlStreamReader>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ExifImpl.h"
#include "ZyxFramework/Exif.h"
#include "ZyxFramework/Image.h"
#include "log_lines.h"
#include "test_images.h"
#include "tst_zyxframework.h"
#include "zyxsamplegen/hostileMetadata.h"

using Zyx::Exif;

namespace {

// All loads in these tests use these options. A saved file has "-saved" in its name and no side
// file beside it, so reading it back with the same options yields only what the save itself wrote.
Zyx::Dictionary xmpOptions()
{
    Zyx::Dictionary o;
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    o.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
    return o;
}

// Opens the packet wrapper, x:xmpmeta and rdf:RDF, which kTail closes in reverse order. A packet
// is kHead, one or more results of description() and kTail. The three escaped bytes in begin are
// the UTF-8 byte order mark.
const char kHead[] = "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                     "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">";
const char kTail[] = "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
const char kDc[] = "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";
// The title, creator and rights that count as the picture's own. They use the dc prefix, so a
// packet with kOwn in it has to declare dc, through kDc or a longer namespace list. The title's
// text is also what the last test searches a saved packet for.
const char kOwn[] = "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour at dawn</rdf:li></rdf:Alt></dc:title>"
                    "<dc:creator><rdf:Seq><rdf:li>A. Photographer</rdf:li></rdf:Seq></dc:creator>"
                    "<dc:rights><rdf:Alt><rdf:li xml:lang=\"x-default\">All rights reserved</rdf:li></rdf:Alt></dc:rights>";

// Both arguments go in as they are, without escaping: namespaces has to be a run of xmlns
// attributes, and body well-formed XML that uses only prefixes declared there, in the wrapper or
// in body itself.
std::string description(const std::string& namespaces, const std::string& body)
{
    return "<rdf:Description rdf:about=\"\" " + namespaces + ">" + body + "</rdf:Description>";
}

// The packets whose namespaces the library's registries cannot forget again.
std::string namespacePacket(int trigger)
{
    // The numbers are the indexes of kTriggers, which names the rows, so both have to keep the
    // same order. Any number other than 0, 1 and 2 gets the nested binding.
    switch (trigger) {
    case 0:  // a URI that ends in neither '/' nor '#'
        return kHead + description(std::string(kDc) + " xmlns:ex=\"http://example.com/exx\"",
                                   std::string(kOwn) + "<ex:Place>Quay</ex:Place>") + kTail;
    case 1:  // the library's own tiff namespace without its closing '/'
        return kHead + description(std::string(kDc) + " xmlns:tiff=\"http://ns.adobe.com/tiff/1.0\"",
                                   std::string(kOwn) + "<tiff:Make>Canon</tiff:Make>") + kTail;
    case 2:  // one prefix bound to two URIs, in two descriptions
        return kHead + description(std::string(kDc) + " xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"",
                                   std::string(kOwn) + "<tiff:Make>Canon</tiff:Make>")
            + description("xmlns:tiff=\"http://example.com/othertiff/\"", "<tiff:Lens>50 mm</tiff:Lens>") + kTail;
    default:  // a nested binding of dc to another URI
        return kHead + description(std::string(kDc) + " xmlns:ex=\"http://example.com/ex/\"",
                                   std::string(kOwn) + "<ex:Shot rdf:parseType=\"Resource\">"
                                   "<dc:note xmlns:dc=\"http://example.com/otherdc/\">low tide</dc:note></ex:Shot>") + kTail;
    }
}

// A packet whose structure field and qualifier are named with prefix.
std::string prefixPacket(const std::string& prefix)
{
    // The hex of the prefix's bytes gives each prefix a URI of its own in plain ASCII: my.ns ends
    // in 6d792e6e73. A binding left over from one row can therefore not be mistaken for that of
    // another.
    const std::string ns = " xmlns:" + prefix + "=\"http://example.com/prefix/" + QByteArray(prefix.c_str()).toHex().toStdString() + "/\"";
    // The prefix is used at two places below the top level: for a field of the ex:Shot structure,
    // and beside rdf:value in ex:Note, where RDF makes the sibling element a qualifier of the
    // value.
    return kHead + description(std::string(kDc) + " xmlns:ex=\"http://example.com/ex/\"" + ns,
                               std::string(kOwn) + "<ex:Shot rdf:parseType=\"Resource\"><" + prefix + ":Field>field value</"
                                   + prefix + ":Field></ex:Shot><ex:Note rdf:parseType=\"Resource\"><rdf:value>noted</rdf:value><"
                                   + prefix + ":Qualifier>qualified</" + prefix + ":Qualifier></ex:Note>")
        + kTail;
}

// A camera's photograph as an editor leaves it: EXIF, and XMP with a history of structures.
std::string honestPacket()
{
    // Each prefix here is bound once, which makes this the counterpart of namespacePacket. The
    // history is an array of structures, so its keys are nested ones such as
    // Xmp.xmpMM.History[1]/stEvt:action, and a wrongly registered prefix would show inside them
    // too.
    return kHead + description(std::string(kDc) + " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                               "xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" "
                               "xmlns:stEvt=\"http://ns.adobe.com/xap/1.0/sType/ResourceEvent#\" "
                               "xmlns:crs=\"http://ns.adobe.com/camera-raw-settings/1.0/\"",
                               std::string(kOwn) + "<xmp:Rating>4</xmp:Rating><crs:Exposure2012>+0.35</crs:Exposure2012>"
                               "<xmpMM:History><rdf:Seq><rdf:li rdf:parseType=\"Resource\"><stEvt:action>saved</stEvt:action>"
                               "<stEvt:softwareAgent>Lightroom</stEvt:softwareAgent></rdf:li></rdf:Seq></xmpMM:History>")
        + kTail;
}

// A JPEG (with an EXIF segment) or a TIFF carrying packet; none when packet is empty.
std::vector<unsigned char> picture(bool tiff, const std::string& packet)
{
    zyxsamplegen::TiffMetadataLayout layout;
    if (tiff) {
        layout.xmp = packet;
        return zyxsamplegen::tiffWithMetadata(layout);
    }
    // The picture is 64 pixels wide. A save writes the pixel size again, so a packet that came
    // with another exif:PixelXDimension is expected to leave with 64, which several tests below
    // put into their expectation by hand.
    const std::vector<unsigned char> jpeg = zyxsamplegen::jpegWithExifSegment(
        testimg::encode(testimg::rgbPattern(64, 48, CV_8U), ".jpg"), zyxsamplegen::tiffWithMetadata(layout));
    return packet.empty() ? jpeg : zyxsamplegen::jpegWithXmpSegment(jpeg, packet);
}

// The library's own reading of file, alone: EXIF keys, XMP keys with their values, the URI of each prefix.
struct LibraryReading {
    // A list and not a set: the order and repeated keys count when it is compared with what the
    // framework holds.
    std::vector<std::string> exif;
    std::map<std::string, std::string> xmp;
    // byNamespace uses this to name a property by URI, since the keys in xmp carry only the
    // prefix.
    std::map<std::string, std::string> ns;
};

// Runs the helper program that stands beside the test program and parses its lines: "exif" with a
// key, "xmp" with a key, a tab and a value, "ns" with a prefix, a tab and a URI. Each call starts
// a new process, so the library's namespace registries begin fresh and nothing loaded earlier,
// here or by the framework, can colour the reading.
LibraryReading libraryReading(const std::string& file)
{
    QProcess reader;
    reader.start(QCoreApplication::applicationDirPath() + QStringLiteral("/exiv2Reading"), {QString::fromStdString(file)});
    LibraryReading out;
    // A run longer than a minute, a crash and a non-zero exit code all end as one made-up EXIF
    // entry, so that a failed reading does not pass as a file without metadata. Only exif carries
    // that mark: a caller that looks at xmp alone sees an empty map and has to guard against it.
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        out.exif.push_back("(the library's reading failed: " + reader.readAllStandardError().toStdString() + ")");
        return out;
    }
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
        if (line.startsWith("exif "))
            out.exif.push_back(line.mid(5).toStdString());
        else if (line.startsWith("xmp ") || line.startsWith("ns ")) {
            // The key ends at the first tab, so a value may hold spaces. For "xmp Xmp.dc.source",
            // a tab and "scan 12", the space is at 3 and the tab at 17, which gives the 13
            // characters from position 4 as the key and the rest after the tab as the value.
            const int tab = line.indexOf('\t');
            const int space = line.indexOf(' ');
            auto& into = line.startsWith("ns ") ? out.ns : out.xmp;
            into[line.mid(space + 1, tab - space - 1).toStdString()] = line.mid(tab + 1).toStdString();
        }
    }
    return out;
}

// Brings the properties the framework holds into the form of LibraryReading::xmp, so that the two
// maps can be compared directly.
std::map<std::string, std::string> xmpOf(const Exif& exif)
{
    std::map<std::string, std::string> out;
    for (const auto& p : exif.GetImpl().xmpProperties) {
        std::string value = p.second;
        // The helper's output is split at line breaks, so its values cannot contain a raw one;
        // here each becomes a backslash and an n. The search goes on two characters later, behind
        // the pair just written.
        for (size_t at = value.find('\n'); at != std::string::npos; at = value.find('\n', at + 2))
            value.replace(at, 1, "\\n");
        out[p.first] = value;
    }
    return out;
}

// Keeps order and repeats like LibraryReading::exif. Only keys are compared between the two, not
// the entries' values.
std::vector<std::string> exifKeysOf(const Exif& exif)
{
    std::vector<std::string> out;
    for (const Exiv2::Exifdatum& d : exif.GetImpl().exif)
        out.push_back(d.key());
    return out;
}

// Serves the failure messages only: one "key = value" for each line, in key order, so that two
// lists can be compared by eye.
QString describe(const std::map<std::string, std::string>& xmp)
{
    QStringList lines;
    for (const auto& p : xmp)
        lines << QString::fromStdString(p.first + " = " + p.second);
    return lines.join(QLatin1Char('\n'));
}

// Whether exif holds what the library alone reads of picture (its side file's properties over its own):
// every EXIF entry (the XMP packet's entry of a TIFF is its XMP) and every XMP property with its value.
// The library alone gives a second namespace bound to a prefix the first one's prefix (and moves the
// first's properties there); held, its properties have a prefix of their own: renamed gives their keys.
bool readsAsTheLibrary(const Exif& exif, const std::string& picture, const std::string& sideFile, QString* why,
                       const std::map<std::string, std::string>& renamed = {})
{
    const LibraryReading own = libraryReading(picture);
    std::map<std::string, std::string> expected = own.xmp;
    // The side file is laid over the picture key by key. That is enough while both give a shared
    // property the same shape; with arrays of different lengths, items of the picture would stay
    // behind, and mergedReading is the one to use.
    if (!sideFile.empty()) {
        for (const auto& p : libraryReading(sideFile).xmp)
            expected[p.first] = p.second;
    }
    for (const auto& r : renamed) {
        // The value is stored under the new key before the old one is dropped. A key that the
        // library did not report is passed over, so a rename never invents a property.
        if (expected.count(r.first)) {
            expected[r.second] = expected[r.first];
            expected.erase(r.first);
        }
    }
    std::vector<std::string> exifExpected;
    for (const std::string& key : own.exif)
        if (key != "Exif.Image.XMLPacket")
            exifExpected.push_back(key);
    if (exifKeysOf(exif) != exifExpected) {
        *why = QStringLiteral("EXIF: %1 entries, the library reads %2")
                   .arg(exifKeysOf(exif).size()).arg(exifExpected.size());
        return false;
    }
    // An empty expectation fails as well; otherwise a file from which neither side read anything
    // would count as agreement.
    if (xmpOf(exif) != expected || expected.empty()) {
        *why = QStringLiteral("XMP held:\n%1\nthe library reads:\n%2").arg(describe(xmpOf(exif)), describe(expected));
        return false;
    }
    // Equal contents are not enough: the load must also have noted nothing as left out.
    return exif.GetLeftOutNotes().empty() && !exif.IsMetadataLeftOut();
}

const char* const kTriggers[] = {"URI without a closing slash", "tiff namespace without its slash",
                                 "one prefix bound to two URIs", "dc bound again inside a structure"};

} // namespace

void TestZyxFramework::oneXmpNeverChangesHowAnotherReads_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<bool>("tiff");
    QTest::addColumn<bool>("sideFile");
    // Four triggers in three placements make 12 rows. The side file is combined with a JPEG only.
    for (int trigger = 0; trigger < 4; ++trigger) {
        QTest::newRow(qPrintable(QStringLiteral("%1, JPEG").arg(kTriggers[trigger]))) << trigger << false << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, TIFF").arg(kTriggers[trigger]))) << trigger << true << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, side file").arg(kTriggers[trigger]))) << trigger << false << true;
    }
}

// The proof lies in the order of loads within one process. A namespace binding left registered by
// the odd picture would change the keys of the honest photograph loaded after it, and the second
// round shows whether the odd picture itself still reads as it did the first time.
void TestZyxFramework::oneXmpNeverChangesHowAnotherReads()
{
    QFETCH(int, trigger);
    QFETCH(bool, tiff);
    QFETCH(bool, sideFile);
    const QString name = QStringLiteral("namespaces-%1-%2-%3").arg(trigger).arg(tiff).arg(sideFile);
    const std::string file = path(name + (tiff ? ".tif" : ".jpg")).toStdString();
    const std::string side = sideFile ? path(name + ".xmp").toStdString() : std::string();
    // In the side file rows the picture holds the honest packet and the odd namespaces come from
    // the side file alone, so the two packets meet within a single load.
    testimg::writeFile(file, picture(tiff, sideFile ? honestPacket() : namespacePacket(trigger)));
    if (sideFile) {
        const std::string packet = namespacePacket(trigger);
        testimg::writeFile(side, std::vector<unsigned char>(packet.begin(), packet.end()));
    }
    const std::string honest = path(name + "-honest.jpg").toStdString();
    testimg::writeFile(honest, picture(false, honestPacket()));

    // The second tiff namespace's lens, the second dc's note, under a prefix of their own.
    std::map<std::string, std::string> renamed;
    // The first URI keeps the plain prefix and the second gets a numbered one, tiff1 or dc1. The
    // library's own reading files both under the plain prefix, so without these entries the
    // comparison would fail although nothing was lost.
    if (trigger == 2)
        renamed["Xmp.tiff.Lens"] = "Xmp.tiff1.Lens";
    if (trigger == 3)
        renamed["Xmp.ex.Shot/dc:note"] = "Xmp.ex.Shot/dc1:note";
    // Twice over, each load as the program makes it: the picture, then an honest photograph after it.
    for (int round = 0; round < 2; ++round) {
        Zyx::ImageStatus status;
        Zyx::Image* image = Zyx::LoadFullImage(file, -1, xmpOptions(), &status);
        QVERIFY2(image, status.GetMessage().c_str());
        QString why;
        // The result is kept and checked only after Release, because QVERIFY2 leaves the function
        // when it fails and would leave the image unreleased.
        const bool read = readsAsTheLibrary(*image->GetExif(), file, side, &why, renamed);
        image->Release();
        QVERIFY2(read, qPrintable(why));

        Exif after;
        QVERIFY2(after.Load(honest, Zyx::kFileFormatUnknown, xmpOptions(), &status), status.GetMessage().c_str());
        QVERIFY2(readsAsTheLibrary(after, honest, std::string(), &why), qPrintable(why));
    }
}

void TestZyxFramework::aSaveWritesEveryXmpPropertyItRead_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("sideFile");
    QTest::addColumn<bool>("tiff");
    // One prefix contains a dot and the others bytes outside ASCII. With the side file and the
    // saved format switched on and off this makes 4 x 2 x 2 = 16 rows.
    for (const char* prefix : {"my.ns", "\xc3\xa9t\xc3\xa9", "\xe5\x86\x99\xe7\x9c\x9f", "\xce\xb1\xce\xb2"}) {
        for (bool sideFile : {false, true}) {
            for (bool tiff : {false, true}) {
                QTest::newRow(qPrintable(QStringLiteral("%1%2, saved as %3")
                                             .arg(QString::fromUtf8(prefix), sideFile ? ", in the side file" : "",
                                                  tiff ? "TIFF" : "JPEG")))
                    << QString::fromUtf8(prefix) << sideFile << tiff;
            }
        }
    }
}

void TestZyxFramework::aSaveWritesEveryXmpPropertyItRead()
{
    QFETCH(QString, prefix);
    QFETCH(bool, sideFile);
    QFETCH(bool, tiff);
    // The prefix goes into the file name as hex, so the name stays ASCII and does not depend on
    // how the system encodes file names.
    const QString name = QStringLiteral("prefix-%1-%2-%3").arg(QString(prefix.toUtf8().toHex())).arg(sideFile).arg(tiff);
    const std::string file = path(name + ".jpg").toStdString();
    const std::string side = sideFile ? path(name + ".xmp").toStdString() : std::string();
    const std::string packet = prefixPacket(prefix.toStdString());
    testimg::writeFile(file, picture(false, sideFile ? honestPacket() : packet));
    if (sideFile)
        testimg::writeFile(side, std::vector<unsigned char>(packet.begin(), packet.end()));

    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(file, -1, xmpOptions(), &status);
    QVERIFY2(image, status.GetMessage().c_str());
    QString why;
    QVERIFY2(readsAsTheLibrary(*image->GetExif(), file, side, &why), qPrintable(why));
    const std::string saved = path(name + "-saved" + (tiff ? ".tif" : ".jpg")).toStdString();
    // Created after the load, so that only warnings from the save are collected.
    testlog::LogLines log(Zyx::kLogLevelWarning);
    const bool savedOk = image->Save(saved, tiff ? Zyx::kFileFormatTIFF : Zyx::kFileFormatJPEG, Zyx::Dictionary(), &status);
    image->Release();
    QVERIFY2(savedOk, status.GetMessage().c_str());
    QVERIFY2(!log.text().contains(QLatin1String("XMP")), qPrintable(log.text()));

    // The saved file, read by the library alone, holds every property the picture and its side file held.
    std::map<std::string, std::string> expected = libraryReading(file).xmp;
    if (sideFile) {
        for (const auto& p : libraryReading(side).xmp)
            expected[p.first] = p.second;
    }
    // The whole maps are compared, so a property that the save added fails the test just as a lost
    // one does. The check for an empty expectation covers a failed reading, which would leave both
    // maps empty and equal.
    const std::map<std::string, std::string> written = libraryReading(saved).xmp;
    QVERIFY2(!expected.empty() && written == expected,
             qPrintable(QStringLiteral("written:\n%1\nread:\n%2").arg(describe(written), describe(expected))));
}

namespace {

// Declares the prefixes that history() and faces() write as well as those of kOwn and the pixel
// size; a packet built from these parts needs all of them.
const char kEditorNamespaces[] = "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                                 "xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" "
                                 "xmlns:stEvt=\"http://ns.adobe.com/xap/1.0/sType/ResourceEvent#\" "
                                 "xmlns:mwg-rs=\"http://www.metadataworkinggroup.com/schemas/regions/\" "
                                 "xmlns:exif=\"http://ns.adobe.com/exif/1.0/\"";

// An editor's edit history of steps, each with its changed parts when changed.
std::string history(int steps, bool changed)
{
    // The day is formed as a 0 followed by the step's number, so steps has to stay below 10: step
    // 3 gives 2024-05-03, while step 10 would give 2024-05-010.
    std::string out = "<xmpMM:History><rdf:Seq>";
    for (int i = 0; i < steps; ++i)
        out += "<rdf:li rdf:parseType=\"Resource\"><stEvt:action>saved</stEvt:action><stEvt:when>2024-05-0"
            + std::to_string(i + 1) + "T10:00:00</stEvt:when>" + (changed ? "<stEvt:changed>/</stEvt:changed>" : "")
            + "</rdf:li>";
    return out + "</rdf:Seq></xmpMM:History>";
}

std::string faces(int count)
{
    std::string out = "<mwg-rs:Regions rdf:parseType=\"Resource\"><mwg-rs:RegionList><rdf:Bag>";
    for (int i = 0; i < count; ++i)
        out += "<rdf:li rdf:parseType=\"Resource\"><mwg-rs:Name>Face " + std::to_string(i + 1)
            + "</mwg-rs:Name><mwg-rs:Type>Face</mwg-rs:Type></rdf:li>";
    return out + "</rdf:Bag></mwg-rs:RegionList></mwg-rs:Regions>";
}

// The property an entry is part of: "Xmp.xmpMM.History" for "Xmp.xmpMM.History[2]/stEvt:action".
std::string propertyOf(const std::string& key)
{
    // A key with neither a bracket nor a slash makes find_first_of return npos, and substr then
    // gives the whole key back.
    return key.substr(0, key.find_first_of("[/"));
}

// What the library reads of the picture with each of its side file's properties whole over its own.
std::map<std::string, std::string> mergedReading(const std::string& picture, const std::string& side)
{
    std::map<std::string, std::string> out = libraryReading(picture).xmp;
    const std::map<std::string, std::string> sideXmp = libraryReading(side).xmp;
    for (auto it = out.begin(); it != out.end();) {
        // An entry of the picture goes as soon as the side file has any entry of the same
        // property, even under other keys. With 5 history steps in the picture and 2 in the side
        // file, all entries below Xmp.xmpMM.History are dropped here and two steps come in
        // afterwards, so steps 3 to 5 do not linger.
        bool replaced = false;
        for (const auto& s : sideXmp)
            replaced = replaced || propertyOf(s.first) == propertyOf(it->first);
        it = replaced ? out.erase(it) : std::next(it);
    }
    // insert does not overwrite existing keys, but none can clash: equal keys belong to the same
    // property, and those were erased above.
    out.insert(sideXmp.begin(), sideXmp.end());
    return out;
}

// A file's XMP properties by namespace URI and name ("http://purl.org/dc/elements/1.1/ title"), whatever
// prefix the file gives them.
std::map<std::string, std::string> byNamespace(const LibraryReading& reading)
{
    std::map<std::string, std::string> out;
    for (const auto& p : reading.xmp) {
        // The search starts behind the four characters of "Xmp.", so it finds the end of the
        // prefix. In Xmp.dc.title the dot is at 6, the prefix is the 2 characters from position 4,
        // and title is the name. A prefix without a known URI keeps its full key, and prefixes
        // further inside the name stay as they are.
        const size_t dot = p.first.find('.', 4);
        const std::string prefix = p.first.substr(4, dot - 4);
        out[reading.ns.count(prefix) ? reading.ns.at(prefix) + " " + p.first.substr(dot + 1) : p.first] = p.second;
    }
    return out;
}

// Returns null when the load fails, after printing the reason, so callers have to check it. The
// image belongs to the caller, who releases it directly or by way of savedAndReleased.
Zyx::Image* loadedWithXmp(const std::string& file)
{
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(file, -1, xmpOptions(), &status);
    if (!image)
        qWarning("%s", status.GetMessage().c_str());
    return image;
}

// image saved to saved as a TIFF or a JPEG, then released; the save's message when it failed, else empty.
std::string savedAndReleased(Zyx::Image* image, const std::string& saved, bool tiff)
{
    Zyx::ImageStatus status;
    // The result is kept so that the image is released whether or not the save worked. The caller
    // must not touch the image after this call, and has to take any notes from it before.
    const bool savedOk = image->Save(saved, tiff ? Zyx::kFileFormatTIFF : Zyx::kFileFormatJPEG, Zyx::Dictionary(), &status);
    image->Release();
    return savedOk ? std::string() : "not saved: " + status.GetMessage();
}

} // namespace

void TestZyxFramework::aSideFilePropertyReplacesThePicturesWhole_data()
{
    QTest::addColumn<int>("ownSteps");
    QTest::addColumn<int>("sideSteps");
    QTest::addColumn<bool>("ownChanged");
    QTest::addColumn<int>("sideFaces");
    QTest::addColumn<bool>("checkerGoneAtSave");
    QTest::addColumn<bool>("tiff");
    for (bool tiff : {false, true}) {
        const char* as = tiff ? ", saved as TIFF" : ", saved as JPEG";
        QTest::newRow(qPrintable(QStringLiteral("histories of 5 and 2 steps%1").arg(as))) << 5 << 2 << false << 3 << false << tiff;
        // Both histories have three steps, so their items line up one to one. Only the picture's
        // steps have the changed field, which a merge by single keys would leave inside the side
        // file's steps.
        QTest::newRow(qPrintable(QStringLiteral("only the picture's editor writes stEvt:changed%1").arg(as))) << 3 << 3 << true << 3 << false << tiff;
        // The picture always has three faces, so Face 3 must be gone from the saved file.
        QTest::newRow(qPrintable(QStringLiteral("a face removed in the side file%1").arg(as))) << 5 << 2 << false << 2 << false << tiff;
        // The save's own encoding gets no verdict: what the open merged is written all the same.
        QTest::newRow(qPrintable(QStringLiteral("checking program gone at the save%1").arg(as))) << 5 << 2 << false << 2 << true << tiff;
    }
}

// An ordinary side file beside a photograph from another editor: each of its properties replaces the
// picture's property of the same namespace and name whole (an array with its items and their fields), and
// the saved file holds them, told of nothing.
void TestZyxFramework::aSideFilePropertyReplacesThePicturesWhole()
{
    QFETCH(int, ownSteps);
    QFETCH(int, sideSteps);
    QFETCH(bool, ownChanged);
    QFETCH(int, sideFaces);
    QFETCH(bool, checkerGoneAtSave);
    QFETCH(bool, tiff);
    const QString name = QStringLiteral("side-merge-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const std::string file = path(name + ".jpg").toStdString();
    const std::string side = path(name + ".xmp").toStdString();
    // The pixel size as the picture has it, which the save writes again.
    testimg::writeFile(file, picture(false, kHead + description(kEditorNamespaces, std::string(kOwn)
                                                   + "<xmp:Rating>2</xmp:Rating><exif:PixelXDimension>64</exif:PixelXDimension>"
                                                   + history(ownSteps, ownChanged) + faces(3)) + kTail));
    // Rating, history and faces are in both files, label and subject in the side file alone, and
    // title, creator, rights and pixel size in the picture alone. The expected result therefore
    // needs entries from both sides.
    const std::string sidePacket = kHead + description(kEditorNamespaces,
                                                       "<xmp:Rating>5</xmp:Rating><xmp:Label>Red</xmp:Label>"
                                                       "<dc:subject><rdf:Bag><rdf:li>harbour</rdf:li><rdf:li>dawn</rdf:li>"
                                                       "</rdf:Bag></dc:subject>" + history(sideSteps, false)
                                                           + faces(sideFaces)) + kTail;
    testimg::writeFile(side, std::vector<unsigned char>(sidePacket.begin(), sidePacket.end()));

    Zyx::Image* image = loadedWithXmp(file);
    QVERIFY(image);
    QVERIFY(image->GetExif()->GetLeftOutNotes().empty());
    const std::string saved = path(name + "-saved" + (tiff ? ".tif" : ".jpg")).toStdString();
    testlog::LogLines log(Zyx::kLogLevelWarning);
    // Set after the load and before the save, so the open is still checked in the normal way and
    // only the save finds no program at that path.
    if (checkerGoneAtSave)
        Zyx::detail::SetMetadataCheckProgramForTests(path(QStringLiteral("no-checking-program")).toStdString());
    const std::string failed = savedAndReleased(image, saved, tiff);
    // Stands before the checks, since a failing one leaves the function at once and the rows and
    // tests after it would go on with the missing program.
    Zyx::detail::SetMetadataCheckProgramForTests(std::string());
    QVERIFY2(failed.empty(), failed.c_str());
    // A save that could not have its packet checked may say so in the log; the other rows must
    // stay silent about XMP.
    if (!checkerGoneAtSave)
        QVERIFY2(!log.text().contains(QLatin1String("XMP")), qPrintable(log.text()));

    const std::map<std::string, std::string> expected = mergedReading(file, side);
    const std::map<std::string, std::string> written = libraryReading(saved).xmp;
    // Compared on its own first, so that a failure of the plainest case, the side file's 5 over
    // the picture's 2, is reported by itself. The count guards at(), which throws on a missing
    // key.
    QCOMPARE(written.count("Xmp.xmp.Rating") ? written.at("Xmp.xmp.Rating") : std::string(), std::string("5"));
    QVERIFY2(written == expected,
             qPrintable(QStringLiteral("written:\n%1\nexpected:\n%2").arg(describe(written), describe(expected))));
}

void TestZyxFramework::aPropertyIsKnownByItsNamespace_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("tiff");
    QTest::addColumn<QByteArray>("encoding");  // the side file's
    // Both strings end in a space, because byNamespace puts one between the URI and the name. An
    // expected entry is such a key, an equals sign and the value.
    const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/ ");
    const QString xap = QStringLiteral("http://ns.adobe.com/xap/1.0/ ");
    // The library prints the text of a language alternative with its language in front, so that is
    // part of the expected value.
    const QString title = dc + QStringLiteral("title=lang=\"x-default\" Harbour at dawn");
    const QString creator = dc + QStringLiteral("creator=A. Photographer");
    // The pixel size, which a save writes again, so that the packet is encoded anew.
    const std::string size = "<exif:PixelXDimension>10</exif:PixelXDimension>";
    const std::string exifNs = " xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"";
    const QString own = QString::fromStdString(kHead + description(kDc + exifNs, kOwn + size + "<xmp:Rating>4</xmp:Rating>") + kTail);
    const QString twoTiffs = QString::fromStdString(
        kHead + description(kDc + exifNs + " xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"", kOwn + size + "<tiff:Make>Canon</tiff:Make>")
        + description("xmlns:tiff=\"http://example.com/othertiff/\"", "<tiff:Lens>50 mm</tiff:Lens>") + kTail);
    const QString sideDc = QString::fromStdString(
        kHead + description("xmlns:dc=\"http://example.com/otherdc/\"", "<dc:source>scan 12</dc:source>") + kTail);
    // Here xmp:Rating has the usual prefix and name but another URI. The picture's Rating of 4 and
    // this Rating of 1 are thus two properties, and a merge that went by prefix would lose one of
    // them.
    const QString sideXmp = QString::fromStdString(
        kHead + description("xmlns:xmp=\"http://example.com/otherxmp/\"", "<xmp:Rating>1</xmp:Rating>") + kTail);
    for (bool tiff : {false, true}) {
        const char* as = tiff ? ", saved as TIFF" : ", saved as JPEG";
        QTest::newRow(qPrintable(QStringLiteral("side file binds dc elsewhere%1").arg(as)))
            << own << sideDc
            << QStringList{title, creator, QStringLiteral("http://example.com/otherdc/ source=scan 12"), xap + QStringLiteral("Rating=4")}
            << tiff << QByteArray("UTF-8");
        QTest::newRow(qPrintable(QStringLiteral("side file binds xmp elsewhere%1").arg(as)))
            << own << sideXmp
            << QStringList{title, xap + QStringLiteral("Rating=4"), QStringLiteral("http://example.com/otherxmp/ Rating=1")}
            << tiff << QByteArray("UTF-8");
        // The empty side text means that no side file is written; both bindings of tiff come from
        // the picture itself.
        QTest::newRow(qPrintable(QStringLiteral("picture binds tiff twice%1").arg(as)))
            << twoTiffs << QString()
            << QStringList{title, QStringLiteral("http://ns.adobe.com/tiff/1.0/ Make=Canon"),
                           QStringLiteral("http://example.com/othertiff/ Lens=50 mm")}
            << tiff << QByteArray("UTF-8");
        // XMP may be UTF-16 or UTF-32, told by its byte order mark or its first characters.
        for (const char* encoding : {"UTF-16BE", "UTF-16LE", "UTF-32BE", "UTF-32LE"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 side file binds dc elsewhere%2").arg(QLatin1String(encoding), as)))
                << own << sideDc
                << QStringList{title, creator, QStringLiteral("http://example.com/otherdc/ source=scan 12"), xap + QStringLiteral("Rating=4")}
                << tiff << QByteArray(encoding);
            QTest::newRow(qPrintable(QStringLiteral("%1 side file binds xmp elsewhere%2").arg(QLatin1String(encoding), as)))
                << own << sideXmp
                << QStringList{title, xap + QStringLiteral("Rating=4"), QStringLiteral("http://example.com/otherxmp/ Rating=1")}
                << tiff << QByteArray(encoding);
        }
        // To an XML reader the character reference is the closing slash, so this is the usual dc
        // namespace and source joins the picture's dc properties. A comparison of the raw text
        // would take it for a different URI.
        QTest::newRow(qPrintable(QStringLiteral("side file spells dc with a character reference%1").arg(as)))
            << own
            << QString::fromStdString(kHead + description("xmlns:dc=\"http://purl.org/dc/elements/1.1&#x2F;\"",
                                                          "<dc:source>scan 12</dc:source>") + kTail)
            << QStringList{title, creator, dc + QStringLiteral("source=scan 12"), xap + QStringLiteral("Rating=4")}
            << tiff << QByteArray("UTF-8");
    }
}

// A property is its namespace's, whatever prefix a packet binds: the saved file holds each where it was.
void TestZyxFramework::aPropertyIsKnownByItsNamespace()
{
    QFETCH(QString, own);
    QFETCH(QString, side);
    QFETCH(QStringList, expected);
    QFETCH(bool, tiff);
    QFETCH(QByteArray, encoding);
    const QString name = QStringLiteral("by-namespace-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const std::string file = path(name + ".jpg").toStdString();
    testimg::writeFile(file, picture(false, own.toStdString()));
    if (!side.isEmpty()) {
        // Big-endian without a byte order mark, little-endian with one; the packet's own mark goes with
        // the encoding.
        QTextCodec* codec = QTextCodec::codecForName(encoding);
        QVERIFY(codec);
        // With DefaultConversion the codec writes a byte order mark first, with IgnoreHeader it
        // does not. UTF-8 takes the second way as well, so those files start directly with the
        // packet.
        QTextCodec::ConverterState state(encoding.endsWith("LE") ? QTextCodec::DefaultConversion : QTextCodec::IgnoreHeader);
        const QByteArray bytes = codec->fromUnicode(side.constData(), side.size(), &state);
        testimg::writeFile(path(name + ".xmp").toStdString(), std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    Zyx::Image* image = loadedWithXmp(file);
    QVERIFY(image);
    const std::string saved = path(name + "-saved" + (tiff ? ".tif" : ".jpg")).toStdString();
    const std::string failed = savedAndReleased(image, saved, tiff);
    QVERIFY2(failed.empty(), failed.c_str());
    const std::map<std::string, std::string> written = byNamespace(libraryReading(saved));
    // Only the listed properties are looked for. Others in the saved file, such as the pixel size,
    // are no failure here.
    for (const QString& property : expected) {
        // The first equals sign ends the key; the value may contain more of them, as the title's
        // does after lang. The URIs used in this table contain none.
        const int equals = property.indexOf(QLatin1Char('='));
        const std::string key = property.left(equals).toStdString();
        QVERIFY2(written.count(key) && written.at(key) == property.mid(equals + 1).toStdString(),
                 qPrintable(QStringLiteral("%1 not written; written:\n%2").arg(property, describe(written))));
    }
}

void TestZyxFramework::aSaveWritesAFormThatFits_data()
{
    QTest::addColumn<bool>("tiff");
    QTest::newRow("saved as JPEG") << false;
    QTest::newRow("saved as TIFF") << true;
}

// A JPEG whose long caption note fitted its segment as element text keeps it whole at a save that rewrites
// the packet (as any escaping in attributes would grow it past the segment), and a pointer to an
// extended packet the save does not write is told at the open and not left in the saved file.
void TestZyxFramework::aSaveWritesAFormThatFits()
{
    QFETCH(bool, tiff);
    std::string note;
    // Each line has two double quotes and one line break. As element text these are 3 characters;
    // in an attribute, written as &quot; and &#xA;, they would be 17. Over 48000 characters of
    // note that difference decides whether the packet still fits.
    for (int i = 0; note.size() < 48000; ++i)
        note += "Line " + std::to_string(i) + ": the \"harbour\" at dawn, seen from the quay's end.\n";
    const std::string packet = kHead + description(std::string(kDc) + " xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
                                                   "xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\"",
                                                   std::string(kOwn) + "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">"
                                                       + note + "</rdf:li></rdf:Alt></dc:description>"
                                                       "<exif:PixelXDimension>10</exif:PixelXDimension>"
                                                       "<xmpNote:HasExtendedXMP>0123456789ABCDEF0123456789ABCDEF</xmpNote:HasExtendedXMP>")
        + kTail;
    // Makes sure that the packet fits a segment as it stands, so that anything lost in the saved
    // file is the doing of the save and not of the input.
    QVERIFY(packet.size() < 60000);
    const QString name = QStringLiteral("fits-%1").arg(tiff);
    const std::string file = path(name + ".jpg").toStdString();
    testimg::writeFile(file, picture(false, packet));
    Zyx::Image* image = loadedWithXmp(file);
    QVERIFY(image);
    // Asked before the save, which releases the image. The pointer to the extended packet is the
    // one thing to be told, for a JPEG and for a TIFF alike.
    const std::vector<Zyx::LeftOutNote> notes = image->GetExif()->GetSaveLeftOutNotes(tiff ? Zyx::kFileFormatTIFF : Zyx::kFileFormatJPEG);
    QCOMPARE(notes.size(), size_t(1));
    QCOMPARE(int(notes.front().reason), int(Zyx::LeftOutReason::ExtendedXmpLeftOut));
    const std::string saved = path(name + "-saved" + (tiff ? ".tif" : ".jpg")).toStdString();
    testlog::LogLines log(Zyx::kLogLevelWarning);
    const std::string failed = savedAndReleased(image, saved, tiff);
    QVERIFY2(failed.empty(), failed.c_str());
    QVERIFY2(!log.text().contains(QLatin1String("XMP")), qPrintable(log.text()));
    std::map<std::string, std::string> expected = libraryReading(file).xmp;
    // The pointer is the only property that may go, and the pixel size follows the real width of
    // 64. Everything else, the long note included, has to match the original exactly.
    expected.erase("Xmp.xmpNote.HasExtendedXMP");
    expected["Xmp.exif.PixelXDimension"] = "64";
    const std::map<std::string, std::string> written = libraryReading(saved).xmp;
    QVERIFY2(written == expected, qPrintable(QStringLiteral("written:\n%1").arg(describe(written))));
}

// A packet larger than a JPEG's segment holds is asked about before a JPEG save, not before a TIFF's.
void TestZyxFramework::xmpBeyondAJpegSegmentIsToldBeforeTheSave()
{
    // Every note has a numbered name and is thus a property of its own. They are added until the
    // body passes 115000 bytes, far beyond the 65535 that a JPEG segment's two length bytes can
    // express, which is why the picture has to be a TIFF.
    std::string body = kOwn;
    for (int i = 0; body.size() < 115000; ++i)
        body += "<ex:Note" + std::to_string(i) + ">" + std::string(400, 'x') + "</ex:Note" + std::to_string(i) + ">";
    const std::string file = path(QStringLiteral("beyond-a-segment.tif")).toStdString();
    testimg::writeFile(file, picture(true, kHead + description(std::string(kDc) + " xmlns:ex=\"http://example.com/ex/\"", body) + kTail));
    Zyx::Image* image = loadedWithXmp(file);
    QVERIFY(image);
    // The question is put for a format without saving anything, so one loaded image can answer for
    // both formats.
    const std::vector<Zyx::LeftOutNote> jpeg = image->GetExif()->GetSaveLeftOutNotes(Zyx::kFileFormatJPEG);
    const std::vector<Zyx::LeftOutNote> tiff = image->GetExif()->GetSaveLeftOutNotes(Zyx::kFileFormatTIFF);
    // Released ahead of the checks, which may leave the function; the notes are held in vectors of
    // their own.
    image->Release();
    QCOMPARE(jpeg.size(), size_t(1));
    QCOMPARE(int(jpeg.front().reason), int(Zyx::LeftOutReason::XmpBeyondJpegSegment));
    QVERIFY(tiff.empty());
}

namespace {

// A JPEG's packet of properties after the picture's own, filled up to about bytes with what fill makes of
// its count.
std::string packetOfAbout(size_t bytes, const std::string& namespaces, const std::string& properties,
                          const std::string& open, const std::function<std::string(int)>& fill, const std::string& close)
{
    std::string body = std::string(kOwn) + "<exif:PixelXDimension>10</exif:PixelXDimension><tiff:Orientation>1</tiff:Orientation>"
        + properties + open;
    // Counts all that will stand around body, so frame plus the body's size is the exact size of
    // the finished packet at each step. The result never passes bytes as long as the fixed parts
    // fit, and falls short of it by less than one more piece.
    const size_t frame = std::strlen(kHead) + std::strlen(kTail) + description(namespaces, std::string()).size() + close.size();
    for (int i = 0;; ++i) {
        // fill has to return some text for every count; with empty pieces the size would not grow
        // and the loop would not end.
        const std::string next = fill(i);
        if (frame + body.size() + next.size() > bytes)
            break;
        body += next;
    }
    return kHead + description(namespaces, body + close) + kTail;
}

// Includes dc, exif and tiff, which packetOfAbout writes of its own accord, next to the prefixes
// its callers use. A namespace list without those three would give a packet that is not
// well-formed.
const char kFittingNamespaces[] = "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
                                  "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                                  "xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"";

// The namespaces a packet declares, as an XML reader reads them.
std::set<QString> declaredNamespaces(const std::string& packet)
{
    std::set<QString> out;
    QXmlStreamReader reader(QByteArray::fromStdString(packet));
    // atEnd also turns true after an XML error, so a broken packet ends the loop with the
    // namespaces found up to there.
    while (!reader.atEnd()) {
        // Declarations come with start elements. The set drops repeats, so what counts is which
        // URIs are declared, not where, how often or under which prefix.
        if (reader.readNext() == QXmlStreamReader::StartElement)
            for (const QXmlStreamNamespaceDeclaration& d : reader.namespaceDeclarations())
                out.insert(d.namespaceUri().toString());
    }
    return out;
}

} // namespace

void TestZyxFramework::aPacketThatFitsKeepsFittingWhole_data()
{
    QTest::addColumn<QByteArray>("packet");
    const std::string rated = "<xmp:Rating>4</xmp:Rating>";
    // The target of 65480 bytes is 24 below the largest packet that the test allows. Counting up
    // from an eight-digit hex number gives identifiers that differ but are equally long.
    QTest::newRow("an editor's document ancestors filling the segment")
        << QByteArray::fromStdString(packetOfAbout(
               65480, kFittingNamespaces, rated, "<photoshop:DocumentAncestors><rdf:Bag>",
               [](int i) { return "<rdf:li>xmp.did:" + QByteArray::number(0x5a17c0de + i, 16).toStdString() + "-77aa-4c1b-9a2e-1f3b5c7d9e0f</rdf:li>"; },
               "</rdf:Bag></photoshop:DocumentAncestors>"));
    // In a CDATA section tags and quotes stand as they are, while as plain element text each <
    // needs the four characters &lt;. The &amp; is literal text here as well, five characters and
    // not one ampersand, and has to come back as such.
    QTest::newRow("a caption of markup in character data")
        << QByteArray::fromStdString(packetOfAbout(
               56707, kFittingNamespaces, rated, "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\"><![CDATA[",
               [](int i) { return "<p class=\"c\">Harbour <b>" + std::to_string(i) + "</b> at dawn &amp; dusk</p>"; },
               "]]></rdf:li></rdf:Alt></dc:description>"));
    QTest::newRow("a caption of 5,500 line breaks")
        << QByteArray::fromStdString(packetOfAbout(
               62000, kFittingNamespaces, rated, "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">",
               [](int) { return std::string("\"Quay\"\n"); },
               "</rdf:li></rdf:Alt></dc:description>"));
    // These two URIs end in a digit and a letter. The saved packet has to declare them exactly so;
    // one with a slash added would be another namespace, which the comparison of declared URIs in
    // the test would show.
    QTest::newRow("namespaces ending in neither slash nor hash")
        << QByteArray::fromStdString(kHead + description(std::string(kFittingNamespaces)
                                                             + " xmlns:MP=\"http://ns.example.com/photo/1.0\" xmlns:u=\"urn:example:rating\"",
                                                         std::string(kOwn) + "<exif:PixelXDimension>10</exif:PixelXDimension>"
                                                             "<tiff:Orientation>1</tiff:Orientation><MP:Rating>75</MP:Rating><u:Stars>4</u:Stars>")
                                            + kTail);
}

// A JPEG whose packet fitted its segment, turned and saved as JPEG and TIFF: the saved packet holds every
// property the picture held (its pixel size set), nothing is asked or logged, and it declares the very
// namespaces the picture declared.
void TestZyxFramework::aPacketThatFitsKeepsFittingWhole()
{
    QFETCH(QByteArray, packet);
    // 65504 is what an XMP segment can hold: 65535 less the two length bytes and the 29 bytes of
    // the XMP signature with its closing zero.
    QVERIFY(size_t(packet.size()) <= 65504);
    const QString name = QStringLiteral("fitting-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const std::string file = path(name + ".jpg").toStdString();
    testimg::writeFile(file, picture(false, packet.toStdString()));
    std::map<std::string, std::string> expected = libraryReading(file).xmp;
    // All packets of the table hold a pixel size of 10 and an orientation of 1, so these two lines
    // change values and add no keys.
    expected["Xmp.exif.PixelXDimension"] = "64";
    expected["Xmp.tiff.Orientation"] = "6";
    // The assignments above leave the map non-empty even when the reading failed, so a test for
    // emptiness would prove nothing; the title can only come from the file.
    QVERIFY2(expected.count("Xmp.dc.title"), qPrintable(describe(expected)));
    // The picture is loaded anew for each format, since the turn changes the image and the save
    // releases it.
    for (bool tiff : {false, true}) {
        Zyx::Image* image = loadedWithXmp(file);
        QVERIFY(image);
        QVERIFY(image->GetExif()->GetSaveLeftOutNotes(Zyx::kFileFormatJPEG).empty());
        // A turn as the correction sets it: the orientation, which the packet then holds.
        image->GetExif()->SetValue(Exif::kMetaDataOrientationKey, Zyx::Value(6));
        const std::string saved = path(name + "-saved" + (tiff ? ".tif" : ".jpg")).toStdString();
        testlog::LogLines log(Zyx::kLogLevelWarning);
        const std::string failed = savedAndReleased(image, saved, tiff);
        QVERIFY2(failed.empty(), failed.c_str());
        QVERIFY2(!log.text().contains(QLatin1String("XMP")), qPrintable(log.text()));
        std::map<std::string, std::string> written = libraryReading(saved).xmp;
        QVERIFY2(written == expected, qPrintable(QStringLiteral("written:\n%1").arg(describe(written))));
        Exif back;
        Zyx::ImageStatus status;
        QVERIFY2(back.Load(saved, Zyx::kFileFormatUnknown, xmpOptions(), &status), status.GetMessage().c_str());
        // The property maps carry prefixes only, so a URI altered on the way would go unnoticed
        // there. Comparing the URIs declared in the two raw packets catches it, and also a
        // declaration that was lost or added.
        QCOMPARE(declaredNamespaces(back.GetImpl().xmpPacket), declaredNamespaces(packet.toStdString()));
    }
}

void TestZyxFramework::aPacketBeyondAJpegSegmentLosesOnlyWhatTheQuestionNames_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<bool>("tiff");
    QTest::addColumn<QString>("named");
    std::string caption;
    // 90000 bytes of caption cannot fit into one JPEG segment in any form, so the source is a TIFF
    // and the caption is the part that has to go.
    for (int i = 0; caption.size() < 90000; ++i)
        caption += "<p>Harbour <b>" + std::to_string(i) + "</b> at dawn</p>\n";
    QTest::newRow("a TIFF's caption of markup in character data")
        << QByteArray::fromStdString(kHead + description(kFittingNamespaces, std::string(kOwn) + "<xmp:Rating>4</xmp:Rating>"
                                                             "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\"><![CDATA["
                                                             + caption + "]]></rdf:li></rdf:Alt></dc:description>") + kTail)
        << true << QStringLiteral("Xmp.dc.description");
    // The save writes a pixel size of two digits where the picture had one.
    std::string full = packetOfAbout(65504, kFittingNamespaces, "<xmp:Rating>4</xmp:Rating>", "<photoshop:DocumentAncestors><rdf:Bag>",
                                     [](int i) { return "<rdf:li>xmp.did:" + std::to_string(100000 + i) + "</rdf:li>"; },
                                     "</rdf:Bag></photoshop:DocumentAncestors>");
    // Replaces 25 characters by 24, turning the size 10 into 1. It has to come before the padding
    // below, which works from the new length.
    full.replace(full.find("<exif:PixelXDimension>10<"), 25, "<exif:PixelXDimension>1<");
    // Fills the packet up to exactly 65504 bytes with spaces between list items, where they belong
    // to no value. The save writes 64 for the 1, one digit more, so the same packet would then
    // need 65505 bytes. packetOfAbout stays within its limit, so the number of spaces cannot turn
    // negative.
    full.insert(full.find("</rdf:Bag>"), std::string(65504 - full.size(), ' '));
    QTest::newRow("a JPEG's packet at its segment's end, its pixel size growing")
        << QByteArray::fromStdString(full) << false << QStringLiteral("Xmp.photoshop.DocumentAncestors");
}

// A packet larger than a JPEG's segment holds, or one that grows past it as the save sets the pixel size:
// the JPEG save is asked about first, the question names what goes, and the saved JPEG holds all the rest.
void TestZyxFramework::aPacketBeyondAJpegSegmentLosesOnlyWhatTheQuestionNames()
{
    QFETCH(QByteArray, packet);
    QFETCH(bool, tiff);
    QFETCH(QString, named);
    const QString name = QStringLiteral("beyond-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const std::string file = path(name + (tiff ? ".tif" : ".jpg")).toStdString();
    testimg::writeFile(file, picture(tiff, packet.toStdString()));
    Zyx::Image* image = loadedWithXmp(file);
    QVERIFY(image);
    const std::vector<Zyx::LeftOutNote> notes = image->GetExif()->GetSaveLeftOutNotes(Zyx::kFileFormatJPEG);
    QCOMPARE(notes.size(), size_t(1));
    QCOMPARE(int(notes.front().reason), int(Zyx::LeftOutReason::XmpBeyondJpegSegment));
    // The detail lists what would go, starting with the largest, so the row's property has to
    // follow the bracket directly.
    QVERIFY2(QString::fromStdString(notes.front().detail).contains("the largest first (" + named),
             notes.front().detail.c_str());
    const std::string saved = path(name + "-saved.jpg").toStdString();
    const std::string failed = savedAndReleased(image, saved, false);
    QVERIFY2(failed.empty(), failed.c_str());
    std::map<std::string, std::string> expected = libraryReading(file).xmp;
    // Only the first characters of each key are compared, as many as the name has, so the entries
    // for a property's items and fields go together with it. A different property whose name
    // merely starts the same way would be dropped as well.
    for (auto it = expected.begin(); it != expected.end();)
        it = it->first.compare(0, size_t(named.size()), named.toStdString()) == 0 ? expected.erase(it) : std::next(it);
    // The TIFF row's packet has no pixel size, and the saved one must not gain any; only a size
    // that was there becomes 64.
    if (expected.count("Xmp.exif.PixelXDimension"))
        expected["Xmp.exif.PixelXDimension"] = "64";
    const std::map<std::string, std::string> written = libraryReading(saved).xmp;
    QVERIFY2(written == expected, qPrintable(QStringLiteral("written:\n%1").arg(describe(written))));
}

namespace {

// The kinds travel through the table as int, because the enum is not declared to Qt's meta-type
// system, and the test turns them back for its switch. The number also becomes part of the file
// name, which keeps the rows apart.
enum class Uncarried { SideFolder, SideCutShort, XmpInsideExif, ExtendedBesideUnparsable };

// A JPEG's segment of an extended packet's one part: its name, the packet's digest, its length and the
// part's offset, then the part.
std::vector<unsigned char> withExtendedXmp(std::vector<unsigned char> jpeg, const std::string& part)
{
    // The 35 bytes are the 34 visible characters and the literal's closing zero. The length has to
    // be given, as a std::string made from the bare literal would stop before the zero. The 32
    // letters after it stand in the place of the digest.
    std::string body = std::string("http://ns.adobe.com/xmp/extension/", 35) + std::string(32, 'A');
    // Writes the full length and the offset as four bytes each, the highest first: a part of 300
    // bytes gives 00 00 01 2C. The offset is 0 because this one part is the whole extended packet.
    for (uint32_t v : {uint32_t(part.size()), uint32_t(0)})
        for (int shift = 24; shift >= 0; shift -= 8)
            body += char((v >> shift) & 0xFF);
    body += part;
    // The length counts its own two bytes but not the marker before it. Only 16 bits are written
    // below, so body must not be longer than 65533 bytes.
    const size_t length = body.size() + 2;
    std::vector<unsigned char> segment = {0xFF, 0xE1, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    segment.insert(segment.end(), body.begin(), body.end());
    // Position 2 is right behind the start-of-image marker, so this segment comes ahead of all
    // others. The jpeg was taken by value, and the caller's bytes stay as they were.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

} // namespace

void TestZyxFramework::metadataASaveCannotCarryIsToldAtTheOpen_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("reason");
    QTest::newRow("a folder where the side file would be") << int(Uncarried::SideFolder) << int(Zyx::LeftOutReason::SideFileLeftOut);
    QTest::newRow("a side file cut short") << int(Uncarried::SideCutShort) << int(Zyx::LeftOutReason::SideFileLeftOut);
    QTest::newRow("XMP inside the EXIF beside the picture's own")
        << int(Uncarried::XmpInsideExif) << int(Zyx::LeftOutReason::ExifXmpLeftOut);
    QTest::newRow("extended XMP beside a packet the library cannot parse")
        << int(Uncarried::ExtendedBesideUnparsable) << int(Zyx::LeftOutReason::ExtendedXmpLeftOut);
}

// What the open cannot carry into a save is told at the open as what it is (a save asks about it then),
// the picture's own XMP kept; a save writes no pointer to an extended packet it does not hold.
void TestZyxFramework::metadataASaveCannotCarryIsToldAtTheOpen()
{
    QFETCH(int, kind);
    QFETCH(int, reason);
    const QString name = QStringLiteral("uncarried-%1").arg(kind);
    const std::string file = path(name + ".jpg").toStdString();
    const std::string own = kHead + description(std::string(kDc) + " xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\"",
                                                std::string(kOwn) + "<xmpNote:HasExtendedXMP>0123456789ABCDEF0123456789ABCDEF"
                                                "</xmpNote:HasExtendedXMP>") + kTail;
    switch (Uncarried(kind)) {
    case Uncarried::SideFolder:
        testimg::writeFile(file, picture(false, kHead + description(kDc, kOwn) + kTail));
        // The folder gets the very name a side file would have, so the open finds something there
        // that is not a file to read.
        QVERIFY(QDir().mkpath(path(name + ".xmp")));
        break;
    case Uncarried::SideCutShort: {
        testimg::writeFile(file, picture(false, kHead + description(kDc, kOwn) + kTail));
        const std::string side = honestPacket();
        // Half of the packet leaves its elements open, so the side file is not well-formed XML.
        testimg::writeFile(path(name + ".xmp").toStdString(), std::vector<unsigned char>(side.begin(), side.begin() + long(side.size() / 2)));
        break;
    }
    case Uncarried::XmpInsideExif: {
        zyxsamplegen::TiffMetadataLayout layout;
        // The honest packet goes into the EXIF block, while the XMP segment carries kOwn. The
        // segment counts as the picture's own XMP and has to survive, and the one inside the EXIF
        // is what the open has to tell of.
        layout.xmp = honestPacket();
        testimg::writeFile(file, zyxsamplegen::jpegWithXmpSegment(
                                     zyxsamplegen::jpegWithExifSegment(testimg::encode(testimg::rgbPattern(64, 48, CV_8U), ".jpg"),
                                                                       zyxsamplegen::tiffWithMetadata(layout)),
                                     kHead + description(kDc, kOwn) + kTail));
        break;
    }
    case Uncarried::ExtendedBesideUnparsable: {
        // Well-formed, but a property of a form RDF does not have.
        std::string unparsable = own;
        // Ten characters are the length of the plain start tag. The element keeps its name, so the
        // end tag still matches and the packet stays well-formed XML.
        unparsable.replace(unparsable.find("<dc:title>"), 10, "<dc:title rdf:parseType=\"Unknown\">");
        testimg::writeFile(file, withExtendedXmp(picture(false, unparsable), kHead + description(kDc, "") + kTail));
        break;
    }
    }
    Zyx::Image* image = loadedWithXmp(file);
    QVERIFY(image);
    QStringList reasons;
    // Number and detail are joined into one text, so that a failed check prints which reason came
    // and why.
    for (const Zyx::LeftOutNote& note : image->GetExif()->GetLeftOutNotes())
        reasons << QStringLiteral("%1 %2").arg(int(note.reason)).arg(QString::fromStdString(note.detail));
    QCOMPARE(reasons.size(), 1);
    // The space behind the number keeps one reason from matching another that merely starts with
    // the same digits, such as 1 and 12.
    QVERIFY2(reasons.front().startsWith(QString::number(reason) + ' '), qPrintable(reasons.front()));
    const std::string saved = path(name + "-saved.jpg").toStdString();
    const std::string failed = savedAndReleased(image, saved, false);
    QVERIFY2(failed.empty(), failed.c_str());
    Exif back;
    Zyx::ImageStatus status;
    QVERIFY2(back.Load(saved, Zyx::kFileFormatUnknown, xmpOptions(), &status), status.GetMessage().c_str());
    // The check goes by the packet's text and not by its properties, so it also serves the row
    // whose packet the library cannot parse.
    const std::string packet = back.GetImpl().xmpPacket;
    QVERIFY2(packet.find("Harbour at dawn") != std::string::npos, packet.c_str());
    QVERIFY2(packet.find("HasExtendedXMP") == std::string::npos, packet.c_str());
}
