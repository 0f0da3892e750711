// One picture's XMP namespaces never change how another picture reads, and a save writes every XMP
// property it read, whatever prefixes and URIs the packet declares. What the framework holds is compared
// with the metadata library's own reading of the same file in a process of its own (exiv2Reading).

#include <QtTest>

#include <map>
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

Zyx::Dictionary xmpOptions()
{
    Zyx::Dictionary o;
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    o.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
    return o;
}

const char kHead[] = "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                     "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">";
const char kTail[] = "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
const char kDc[] = "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";
const char kOwn[] = "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour at dawn</rdf:li></rdf:Alt></dc:title>"
                    "<dc:creator><rdf:Seq><rdf:li>A. Photographer</rdf:li></rdf:Seq></dc:creator>"
                    "<dc:rights><rdf:Alt><rdf:li xml:lang=\"x-default\">All rights reserved</rdf:li></rdf:Alt></dc:rights>";

std::string description(const std::string& namespaces, const std::string& body)
{
    return "<rdf:Description rdf:about=\"\" " + namespaces + ">" + body + "</rdf:Description>";
}

// The packets whose namespaces the library's registries cannot forget again.
std::string namespacePacket(int trigger)
{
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
    const std::string ns = " xmlns:" + prefix + "=\"http://example.com/prefix/" + QByteArray(prefix.c_str()).toHex().toStdString() + "/\"";
    return kHead + description(std::string(kDc) + " xmlns:ex=\"http://example.com/ex/\"" + ns,
                               std::string(kOwn) + "<ex:Shot rdf:parseType=\"Resource\"><" + prefix + ":Field>field value</"
                                   + prefix + ":Field></ex:Shot><ex:Note rdf:parseType=\"Resource\"><rdf:value>noted</rdf:value><"
                                   + prefix + ":Qualifier>qualified</" + prefix + ":Qualifier></ex:Note>")
        + kTail;
}

// A camera's photograph as an editor leaves it: EXIF, and XMP with a history of structures.
std::string honestPacket()
{
    return kHead + description(std::string(kDc) + " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                               "xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" "
                               "xmlns:stEvt=\"http://ns.adobe.com/xap/1.0/sType/ResourceEvent#\" "
                               "xmlns:crs=\"http://ns.adobe.com/camera-raw-settings/1.0/\"",
                               std::string(kOwn) + "<xmp:Rating>4</xmp:Rating><crs:Exposure2012>+0.35</crs:Exposure2012>"
                               "<xmpMM:History><rdf:Seq><rdf:li rdf:parseType=\"Resource\"><stEvt:action>saved</stEvt:action>"
                               "<stEvt:softwareAgent>Lightroom</stEvt:softwareAgent></rdf:li></rdf:Seq></xmpMM:History>")
        + kTail;
}

std::vector<unsigned char> jpegWithXmp(std::vector<unsigned char> jpeg, const std::string& packet)
{
    static const char kXmp[] = "http://ns.adobe.com/xap/1.0/";
    std::vector<unsigned char> segment = {0xFF, 0xE1, 0, 0};
    segment.insert(segment.end(), kXmp, kXmp + sizeof kXmp);
    segment.insert(segment.end(), packet.begin(), packet.end());
    segment[2] = static_cast<unsigned char>((segment.size() - 2) >> 8);
    segment[3] = static_cast<unsigned char>(segment.size() - 2);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// A JPEG (with an EXIF segment) or a TIFF carrying packet; none when packet is empty.
std::vector<unsigned char> picture(bool tiff, const std::string& packet)
{
    zyxsamplegen::TiffMetadataLayout layout;
    if (tiff) {
        layout.xmp = packet;
        return zyxsamplegen::tiffWithMetadata(layout);
    }
    const std::vector<unsigned char> jpeg = zyxsamplegen::jpegWithExifSegment(
        testimg::encode(testimg::rgbPattern(64, 48, CV_8U), ".jpg"), zyxsamplegen::tiffWithMetadata(layout));
    return packet.empty() ? jpeg : jpegWithXmp(jpeg, packet);
}

// The library's own reading of file, alone: EXIF keys, XMP keys with their values.
struct LibraryReading {
    std::vector<std::string> exif;
    std::map<std::string, std::string> xmp;
};

LibraryReading libraryReading(const std::string& file)
{
    QProcess reader;
    reader.start(QCoreApplication::applicationDirPath() + QStringLiteral("/exiv2Reading"), {QString::fromStdString(file)});
    LibraryReading out;
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        out.exif.push_back("(the library's reading failed: " + reader.readAllStandardError().toStdString() + ")");
        return out;
    }
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
        if (line.startsWith("exif "))
            out.exif.push_back(line.mid(5).toStdString());
        else if (line.startsWith("xmp ")) {
            const int tab = line.indexOf('\t');
            out.xmp[line.mid(4, tab - 4).toStdString()] = line.mid(tab + 1).toStdString();
        }
    }
    return out;
}

std::map<std::string, std::string> xmpOf(const Exif& exif)
{
    std::map<std::string, std::string> out;
    for (const auto& p : exif.GetImpl().xmpProperties) {
        std::string value = p.second;
        for (size_t at = value.find('\n'); at != std::string::npos; at = value.find('\n', at + 2))
            value.replace(at, 1, "\\n");
        out[p.first] = value;
    }
    return out;
}

std::vector<std::string> exifKeysOf(const Exif& exif)
{
    std::vector<std::string> out;
    for (const Exiv2::Exifdatum& d : exif.GetImpl().exif)
        out.push_back(d.key());
    return out;
}

QString describe(const std::map<std::string, std::string>& xmp)
{
    QStringList lines;
    for (const auto& p : xmp)
        lines << QString::fromStdString(p.first + " = " + p.second);
    return lines.join(QLatin1Char('\n'));
}

// Whether exif holds what the library alone reads of picture (its side file's properties over its own):
// every EXIF entry (the XMP packet's entry of a TIFF is its XMP) and every XMP property with its value.
bool readsAsTheLibrary(const Exif& exif, const std::string& picture, const std::string& sideFile, QString* why)
{
    const LibraryReading own = libraryReading(picture);
    std::map<std::string, std::string> expected = own.xmp;
    if (!sideFile.empty()) {
        for (const auto& p : libraryReading(sideFile).xmp)
            expected[p.first] = p.second;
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
    if (xmpOf(exif) != expected || expected.empty()) {
        *why = QStringLiteral("XMP held:\n%1\nthe library reads:\n%2").arg(describe(xmpOf(exif)), describe(expected));
        return false;
    }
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
    for (int trigger = 0; trigger < 4; ++trigger) {
        QTest::newRow(qPrintable(QStringLiteral("%1, JPEG").arg(kTriggers[trigger]))) << trigger << false << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, TIFF").arg(kTriggers[trigger]))) << trigger << true << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, side file").arg(kTriggers[trigger]))) << trigger << false << true;
    }
}

void TestZyxFramework::oneXmpNeverChangesHowAnotherReads()
{
    QFETCH(int, trigger);
    QFETCH(bool, tiff);
    QFETCH(bool, sideFile);
    const QString name = QStringLiteral("namespaces-%1-%2-%3").arg(trigger).arg(tiff).arg(sideFile);
    const std::string file = path(name + (tiff ? ".tif" : ".jpg")).toStdString();
    const std::string side = sideFile ? path(name + ".xmp").toStdString() : std::string();
    testimg::writeFile(file, picture(tiff, sideFile ? honestPacket() : namespacePacket(trigger)));
    if (sideFile) {
        const std::string packet = namespacePacket(trigger);
        testimg::writeFile(side, std::vector<unsigned char>(packet.begin(), packet.end()));
    }
    const std::string honest = path(name + "-honest.jpg").toStdString();
    testimg::writeFile(honest, picture(false, honestPacket()));

    // Twice over, each load as the program makes it: the picture, then an honest photograph after it.
    for (int round = 0; round < 2; ++round) {
        Zyx::ImageStatus status;
        Zyx::Image* image = Zyx::LoadFullImage(file, -1, xmpOptions(), &status);
        QVERIFY2(image, status.GetMessage().c_str());
        QString why;
        const bool read = readsAsTheLibrary(*image->GetExif(), file, side, &why);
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
    const std::map<std::string, std::string> written = libraryReading(saved).xmp;
    QVERIFY2(!expected.empty() && written == expected,
             qPrintable(QStringLiteral("written:\n%1\nread:\n%2").arg(describe(written), describe(expected))));
}
