// Generated pictures holding every kind of metadata a photograph carries, loaded and saved as the program
// saves them: EXIF entries (some TIFFs with more than a JPEG's segment holds), IPTC data sets, comments
// (empty ones, many, past their bound), colour profiles in chunks stored out of their order, XMP packets
// in UTF-8 or Latin-1, one that is an empty rdf:RDF, and side files with characters past Latin-1. What
// each picture held is taken as its inventory when it is made; the saved file is read back by the
// framework's readers and compared with it. Every difference must have been named at the open or in the
// question before the save, and nothing named there may be in the saved file after all.
//
// The suite runs a sample; ZYX_ROUNDTRIP_PICTURES=N runs N pictures (and ZYX_ROUNDTRIP_SEED another
// sequence; ZYX_ROUNDTRIP_KEEP=folder keeps there each picture that lost something unsaid, with its saved
// copy), and the last line gives the figures.

#include <QtTest>

#include <QTextCodec>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <exiv2/exiv2.hpp>

#include "ZyxFramework/ColorSpace.h"
#include "ZyxFramework/Exif.h"
#include "ZyxFramework/Image.h"
#include "ExifImpl.h"
#include "MetadataInventory.h"
#include "test_images.h"
#include "zyxsamplegen/costlyColourProfiles.h"
#include "zyxsamplegen/hostileMetadata.h"

namespace {

const QString kRdfUri = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");

// A property by namespace and name, its value.
using Properties = Zyx::detail::XmpByNamespace;

// What a picture holds, as its maker put it there (its XMP the picture's and its side file's).
using Inventory = Zyx::detail::MetadataInventory;

std::vector<unsigned char> segment(unsigned char marker, const std::string& body)
{
    const size_t length = body.size() + 2;
    std::vector<unsigned char> out(2 + length);
    out[0] = 0xFF;
    out[1] = marker;
    out[2] = static_cast<unsigned char>(length >> 8);
    out[3] = static_cast<unsigned char>(length);
    std::copy(body.begin(), body.end(), out.begin() + 4);
    return out;
}

class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}
    int below(int n) { return int(m_rng() % unsigned(n)); }

    std::string latin(int length)
    {
        static const std::string kAlphabet = "abcXYZ 0189&<>\"';#";
        std::string out;
        for (int i = 0; i < length; ++i)
            out += kAlphabet[size_t(below(int(kAlphabet.size())))];
        return out;
    }

    // A picture at base (no extension), its side file beside it, and what they hold.
    std::string make(const std::string& base, bool tiff, Inventory* held)
    {
        const std::string file = base + (tiff ? ".tif" : ".jpg");
        testimg::writeFile(file, testimg::encode(testimg::rgbPattern(64, 48, CV_8U), tiff ? ".tif" : ".jpg"));
        std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(file).release());
        image->readMetadata();
        static const char* const kTexts[] = {"Exif.Photo.ImageUniqueID",  "Exif.Photo.CameraOwnerName",
                                             "Exif.Photo.BodySerialNumber", "Exif.Photo.LensSerialNumber",
                                             "Exif.Photo.SpectralSensitivity", "Exif.Image.Artist",
                                             "Exif.Image.Copyright"};
        // A TIFF's EXIF may be larger than a JPEG's segment: texts of 15 to 19 KB, short of the metadata
        // library's own limit.
        const bool large = tiff && below(3) == 0;
        for (const char* key : kTexts) {
            if (below(2) == 0)
                continue;
            const std::string value = large ? std::string(size_t(15000 + below(4000)), char('a' + below(26))) : latin(1 + below(40));
            image->exifData()[key] = value;
            held->exif[key] = value;
        }
        if (below(2) == 0) {
            image->exifData()["Exif.GPSInfo.GPSLatitudeRef"] = "N";
            held->exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        }
        if (below(2) == 0) {
            const std::string caption = latin(1 + below(60));
            image->iptcData()["Iptc.Application2.Caption"] = caption;
            held->iptc.emplace("Iptc.Application2.Caption", caption);
            Exiv2::Iptcdatum keyword(Exiv2::IptcKey("Iptc.Application2.Keywords"));
            for (int k = below(4); k > 0; --k) {
                const std::string word = latin(1 + below(20));
                keyword.setValue(word);
                image->iptcData().add(keyword);
                held->iptc.emplace("Iptc.Application2.Keywords", word);
            }
        }
        const bool latin1 = !tiff && below(4) == 0;
        const bool emptyRdf = below(10) == 0;
        const QByteArray packet = xmpPacket(latin1, emptyRdf, &held->xmp);
        if (tiff) {
            // A TIFF writes the packet of its XMP data.
            image->xmpPacket() = packet.toStdString();
            image->xmpData().setPacket(packet.toStdString());
            image->xmpData().usePacket(true);
            image->writeXmpFromPacket(true);
        }
        image->writeMetadata();
        image.reset();
        if (!tiff) {
            std::vector<unsigned char> jpeg = zyxsamplegen::jpegWithXmpSegment(testimg::readFile(file), packet.toStdString());
            std::vector<unsigned char> segments;
            for (int c = below(5); c > 0; --c) {
                const int kind = below(4);
                const std::string comment = kind == 0 ? std::string() : kind == 3 ? std::string(size_t(20000 + below(20000)), char('A' + below(26))) : latin(1 + below(100));
                held->comments.push_back(comment);
                const std::vector<unsigned char> s = segment(0xFE, comment);
                segments.insert(segments.end(), s.begin(), s.end());
            }
            if (below(2) == 0) {
                const std::vector<uint8_t> profile = zyxsamplegen::srgbProfile();
                held->profile = profile;
                const int count = 1 + below(4);
                const size_t part = (profile.size() + size_t(count) - 1) / size_t(count);
                std::vector<int> order;
                for (int i = 0; i < count; ++i)
                    order.push_back(i + 1);
                std::shuffle(order.begin(), order.end(), m_rng);
                std::vector<unsigned char> chunks;
                for (const int number : order) {
                    std::string body("ICC_PROFILE\0", 12);
                    body += char(number);
                    body += char(count);
                    const size_t from = size_t(number - 1) * part;
                    body.append(reinterpret_cast<const char*>(profile.data()) + from, std::min(part, profile.size() - from));
                    const std::vector<unsigned char> s = segment(0xE2, body);
                    chunks.insert(chunks.end(), s.begin(), s.end());
                }
                // The chunks before or after the comments.
                segments.insert(below(2) == 0 ? segments.begin() : segments.end(), chunks.begin(), chunks.end());
            }
            jpeg.insert(jpeg.begin() + 2, segments.begin(), segments.end());
            testimg::writeFile(file, jpeg);
        }
        if (below(3) == 0) {
            Properties side;
            const QString sidePacket = QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"")
                + kRdfUri + QStringLiteral("\"><rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
                                           "<xmp:Label>Side \u2713 \u65e5\u672c %1</xmp:Label></rdf:Description></rdf:RDF>"
                                           "</x:xmpmeta>").arg(below(1000));
            QXmlStreamReader label(sidePacket);
            while (!label.atEnd())
                if (label.readNext() == QXmlStreamReader::StartElement && label.name() == QLatin1String("Label"))
                    held->xmp[{QStringLiteral("http://ns.adobe.com/xap/1.0/"), QStringLiteral("Label")}] = label.readElementText();
            const QByteArray bytes = sidePacket.toUtf8();
            testimg::writeFile(base + ".xmp", std::vector<unsigned char>(bytes.begin(), bytes.end()));
        }
        return file;
    }

private:
    // A packet of a few properties, in Latin-1 where asked (its values of Latin-1 letters), or one empty
    // rdf:RDF.
    QByteArray xmpPacket(bool latin1, bool emptyRdf, Properties* held)
    {
        const QString declaration = latin1 ? QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") : QString();
        if (emptyRdf)
            return (declaration + QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"") + kRdfUri
                    + QStringLiteral("\"/></x:xmpmeta>"))
                .toUtf8();
        QString elements;
        static const char* const kUris[] = {"http://purl.org/dc/elements/1.1/", "http://ns.example.com/gen/a/",
                                            "urn:example:gen:c"};
        static const char* const kPrefixes[] = {"dc", "a", "c"};
        for (int i = 0, n = 1 + below(5); i < n; ++i) {
            const int ns = below(3);
            const QString name = QStringLiteral("p%1").arg(i);
            const QString value = QString::fromLatin1(latin(1 + below(30)).c_str()) + (latin1 ? QStringLiteral(" caf\u00e9") : QString());
            QString escaped = value;
            escaped.replace('&', QLatin1String("&amp;")).replace('<', QLatin1String("&lt;")).replace('>', QLatin1String("&gt;"));
            const QString q = QLatin1String(kPrefixes[ns]) + ':' + name;
            elements += '<' + q + " xmlns:" + kPrefixes[ns] + "=\"" + kUris[ns] + "\">" + escaped + "</" + q + '>';
            (*held)[{QLatin1String(kUris[ns]), name}] = value;
        }
        const QString text = declaration + QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"") + kRdfUri
            + QStringLiteral("\"><rdf:Description rdf:about=\"\">") + elements
            + QStringLiteral("</rdf:Description></rdf:RDF></x:xmpmeta>");
        return latin1 ? text.toLatin1() : text.toUtf8();
    }

    std::mt19937 m_rng;
};

Zyx::Dictionary loadOptions()
{
    Zyx::Dictionary o;
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    o.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
    return o;
}

} // namespace

class TestMetadataRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void everyDifferenceOfASaveIsNamedBeforeIt();
    void emptyCommentsCostNoOtherMetadata();

private:
    QTemporaryDir m_dir;
};

void TestMetadataRoundTrip::everyDifferenceOfASaveIsNamedBeforeIt()
{
    const int pictures = qEnvironmentVariableIsSet("ZYX_ROUNDTRIP_PICTURES") ? qEnvironmentVariableIntValue("ZYX_ROUNDTRIP_PICTURES") : 120;
    const unsigned seed = qEnvironmentVariableIsSet("ZYX_ROUNDTRIP_SEED") ? unsigned(qEnvironmentVariableIntValue("ZYX_ROUNDTRIP_SEED")) : 20261218u;
    Generator generate(seed);
    int tiffs = 0, sideFiles = 0, asked = 0, named = 0, kept = 0, askedByWriting = 0;
    QStringList unsaid;
    for (int picture = 0; picture < pictures; ++picture) {
        const bool tiff = generate.below(4) == 0;
        const bool savedTiff = generate.below(3) == 0;
        const std::string base = m_dir.filePath(QStringLiteral("generated-%1").arg(picture)).toStdString();
        Inventory held;
        const std::string file = generate.make(base, tiff, &held);
        tiffs += tiff ? 1 : 0;
        sideFiles += QFile::exists(QString::fromStdString(base + ".xmp")) ? 1 : 0;

        Zyx::ImageStatus status;
        Zyx::Image* image = Zyx::LoadFullImage(file, -1, loadOptions(), &status);
        QVERIFY2(image, status.GetMessage().c_str());
        const Zyx::FileFormat format = savedTiff ? Zyx::kFileFormatTIFF : Zyx::kFileFormatJPEG;
        const std::vector<Zyx::LeftOutNote> notes =
            image->GetExif()->GetSaveLeftOutNotes(format, image->GetWidth(), image->GetHeight());
        asked += notes.empty() ? 0 : 1;
        // Asked since the metadata written in memory came back otherwise, where no case foresaw it.
        for (const Zyx::LeftOutNote& note : notes)
            askedByWriting += note.reason == Zyx::LeftOutReason::WrittenOtherwise ? 1 : 0;
        const std::string saved = base + (savedTiff ? "-saved.tif" : "-saved.jpg");
        const bool savedOk = image->Save(saved, format, Zyx::Dictionary(), &status);
        image->Release();
        QVERIFY2(savedOk, status.GetMessage().c_str());

        Inventory written;
        std::string why;
        QVERIFY2(Zyx::detail::ReadMetadataInventory(saved, format, &written, &why), why.c_str());
        QStringList differences, said;
        Zyx::detail::CompareMetadataInventories(held, written, format, notes, &differences, &said);
        named += said.size();
        kept += said.isEmpty() && differences.isEmpty() ? 1 : 0;
        for (const QString& d : differences)
            unsaid << QStringLiteral("picture %1 (%2 saved as %3): %4")
                          .arg(picture).arg(tiff ? "TIFF" : "JPEG", savedTiff ? "TIFF" : "JPEG", d);
        // A picture that lost something unsaid, kept where asked for a look at it.
        const QString keep = qEnvironmentVariable("ZYX_ROUNDTRIP_KEEP");
        if (!differences.isEmpty() && !keep.isEmpty())
            for (const std::string& made : {file, base + ".xmp", saved})
                QFile::copy(QString::fromStdString(made), keep + '/' + QFileInfo(QString::fromStdString(made)).fileName());
        for (const std::string& made : {file, saved, base + ".xmp"})
            QFile::remove(QString::fromStdString(made));
    }
    qInfo("%d pictures (%d TIFF, %d with side files): %d kept whole, %d asked about (%d of them by what their "
          "metadata written in memory held otherwise), %d differences named, %d unsaid",
          pictures, tiffs, sideFiles, kept, asked, askedByWriting, named, int(unsaid.size()));
    QVERIFY2(unsaid.isEmpty(), qPrintable(unsaid.mid(0, 20).join(QLatin1Char('\n'))));
}

// Empty comments, a colour profile and an XMP packet before the EXIF and the IPTC, as the generator once
// made them: each comment kept, and the EXIF and IPTC after them.
void TestMetadataRoundTrip::emptyCommentsCostNoOtherMetadata()
{
    const std::string file = m_dir.filePath(QStringLiteral("empty-comments.jpg")).toStdString();
    testimg::writeFile(file, testimg::encode(testimg::rgbPattern(64, 48, CV_8U), ".jpg"));
    {
        std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(file).release());
        image->readMetadata();
        image->exifData()["Exif.Image.Artist"] = "Ada Lindqvist";
        image->iptcData()["Iptc.Application2.Caption"] = "Harbour wall at low tide";
        image->writeMetadata();
    }
    std::vector<unsigned char> jpeg = testimg::readFile(file);
    std::vector<unsigned char> comments;
    for (const std::string& comment : {std::string(), std::string(), std::string(), std::string(300, 'a')}) {
        const std::vector<unsigned char> s = segment(0xFE, comment);
        comments.insert(comments.end(), s.begin(), s.end());
    }
    const std::vector<uint8_t> profile = zyxsamplegen::srgbProfile();
    const std::vector<unsigned char> more =
        segment(0xE2, std::string("ICC_PROFILE\0\1\1", 14) + std::string(profile.begin(), profile.end()));
    comments.insert(comments.end(), more.begin(), more.end());
    jpeg.insert(jpeg.begin() + 2, comments.begin(), comments.end());
    jpeg = zyxsamplegen::jpegWithXmpSegment(jpeg, "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\""
                                                  "http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                                                  "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                                                  "<dc:format>image/jpeg</dc:format></rdf:Description></rdf:RDF>"
                                                  "</x:xmpmeta>");
    testimg::writeFile(file, jpeg);

    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(file, -1, loadOptions(), &status);
    QVERIFY2(image, status.GetMessage().c_str());
    const std::string saved = m_dir.filePath(QStringLiteral("empty-comments-saved.tif")).toStdString();
    const bool savedOk = image->Save(saved, Zyx::kFileFormatTIFF, Zyx::Dictionary(), &status);
    image->Release();
    QVERIFY2(savedOk, status.GetMessage().c_str());
    Inventory written;
    std::string why;
    QVERIFY2(Zyx::detail::ReadMetadataInventory(saved, Zyx::kFileFormatTIFF, &written, &why), why.c_str());
    QCOMPARE(written.exif["Exif.Image.Artist"], std::string("Ada Lindqvist"));
    QCOMPARE(written.iptc.count("Iptc.Application2.Caption"), size_t(1));
}

QTEST_GUILESS_MAIN(TestMetadataRoundTrip)
#include "metadata_roundtrip_test.moc"
