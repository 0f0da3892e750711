// Generated XMP packets and side files round trip a save: their encodings (UTF-8, UTF-16 with and without
// a byte order mark), namespaces (prefixes of others' names, default namespaces, prefixes bound again on
// an element, URIs without a closing slash, URIs spelt with character references), escapes, character
// data, attributes, arrays and sizes up to past a JPEG's segment. Each property the picture and its side
// file held is in the saved file, by its namespace and name, with its value, or the question before the
// save named it.

#include <QtTest>

#include <QTextCodec>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ZyxFramework/Exif.h"
#include "ZyxFramework/Image.h"
#include "ExifImpl.h"
#include "test_images.h"
#include "zyxsamplegen/hostileMetadata.h"

namespace {

const QString kRdfUri = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");

// A property by namespace and name, its value (an array's items joined by a unit separator).
using Properties = std::map<std::pair<QString, QString>, QString>;

const char* const kUris[] = {"http://purl.org/dc/elements/1.1/", "http://ns.adobe.com/xap/1.0/",
                             "http://ns.example.com/gen/a/",     "http://ns.example.com/gen/b#",
                             "urn:example:gen:c",                "http://ns.example.com/gen/d"};
const char* const kPrefixes[] = {"dc", "xmp", "a", "b", "c", "d", "tiff"};

class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}

    int below(int n) { return int(m_rng() % unsigned(n)); }

    // Text of every kind a value holds: markup characters, quotes, letters beyond ASCII, line breaks.
    QString text(int length, bool lineBreaks)
    {
        static const QString kAlphabet = QString::fromUtf8("abcXYZ 0189&<>\"'\xc3\xa9\xe5\x86\x99;#");
        QString out;
        for (int i = 0; i < length; ++i)
            out += lineBreaks && below(20) == 0 ? QChar('\n') : kAlphabet[below(kAlphabet.size())];
        return out;
    }

    // uri as an attribute's value, now and then with a character spelt as a reference.
    QString spelt(const QString& uri)
    {
        QString out = escaped(uri, true);
        if (below(4) == 0) {
            const int at = out.lastIndexOf(QLatin1Char('/'));
            if (at > 0)
                out.replace(at, 1, QStringLiteral("&#x2F;"));
        }
        return out;
    }

    static QString escaped(const QString& value, bool attribute)
    {
        QString out;
        for (const QChar c : value) {
            if (c == '&')
                out += QLatin1String("&amp;");
            else if (c == '<')
                out += QLatin1String("&lt;");
            else if (c == '>')
                out += QLatin1String("&gt;");
            else if (attribute && c == '"')
                out += QLatin1String("&quot;");
            else if (attribute && c == '\n')
                out += QLatin1String("&#xA;");
            else
                out += c;
        }
        return out;
    }

    // A packet of properties named from first on (one in five of the names given again, as a side file
    // gives the picture's), about bytes long when bytes is not zero; held gets what it holds.
    QString packet(int first, size_t bytes, Properties* held)
    {
        std::map<QString, QString> prefixOf;  // on the description, one a URI
        QString attributes, elements;
        const int count = 1 + below(6);
        for (int i = 0; i < count; ++i) {
            const QString uri = QString::fromLatin1(kUris[below(6)]);
            const QString name = QStringLiteral("p%1").arg(below(5) == 0 ? below(first + 1) : first + i);
            if (held->count({uri, name}))
                continue;
            const int form = below(6);
            QString value = text(1 + below(40), form != 0);
            if (form == 0 || form == 1 || form == 2) {
                if (!prefixOf.count(uri)) {
                    QString prefix;
                    do
                        prefix = QString::fromLatin1(kPrefixes[below(7)]);
                    while (std::any_of(prefixOf.begin(), prefixOf.end(), [&](const auto& p) { return p.second == prefix; }));
                    prefixOf[uri] = prefix;
                }
                const QString q = prefixOf[uri] + ':' + name;
                if (form == 0)
                    attributes += ' ' + q + "=\"" + escaped(value, true) + '"';
                else if (form == 1)
                    elements += '<' + q + '>' + escaped(value, false) + "</" + q + '>';
                else
                    elements += '<' + q + "><![CDATA[" + value + "]]></" + q + '>';
            } else if (form == 3) {
                // An array of its own default namespace.
                QStringList items;
                for (int k = 0, n = 1 + below(3); k < n; ++k)
                    items << text(1 + below(12), false);
                value = items.join(QChar(0x1f));
                elements += '<' + name + " xmlns=\"" + spelt(uri) + "\"><rdf:Bag>";
                for (const QString& item : items)
                    elements += "<rdf:li>" + escaped(item, false) + "</rdf:li>";
                elements += "</rdf:Bag></" + name + '>';
            } else {
                // A prefix bound again on the element, to the property's own namespace.
                const QString prefix = QString::fromLatin1(kPrefixes[below(7)]);
                elements += '<' + prefix + ':' + name + " xmlns:" + prefix + "=\"" + spelt(uri) + "\">"
                    + escaped(value, false) + "</" + prefix + ':' + name + '>';
            }
            (*held)[{uri, name}] = value;
        }
        QString declarations;
        for (const auto& p : prefixOf)
            declarations += " xmlns:" + p.second + "=\"" + spelt(p.first) + '"';
        QString packet = QString::fromUtf8("<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                                           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"")
            + kRdfUri + "\"><rdf:Description rdf:about=\"\"" + declarations + attributes + '>' + elements;
        if (bytes > 0) {
            // One long note to bring it about to bytes.
            const QString uri = QStringLiteral("http://ns.example.com/gen/a/");
            const QString name = QStringLiteral("p%1").arg(first + 9);
            QString value;
            while (size_t(packet.toUtf8().size() + value.size() * 2) < bytes)
                value += text(1000, true);
            packet += "<a:" + name + " xmlns:a=\"" + uri + "\">" + escaped(value, false) + "</a:" + name + '>';
            (*held)[{uri, name}] = value;
        }
        packet += QLatin1String("</rdf:Description></rdf:RDF></x:xmpmeta>");
        if (below(2) == 0)
            packet += QString(below(2000), QLatin1Char(' '));
        return packet + QLatin1String("<?xpacket end=\"w\"?>");
    }

private:
    std::mt19937 m_rng;
};

// The properties of a packet as an XML reader reads it: each description's attributes and elements, an
// element's text or the items of its array.
Properties propertiesOf(const std::string& packet)
{
    Properties out;
    QXmlStreamReader reader(QByteArray::fromStdString(packet));
    int depth = 0;
    int descriptionDepth = -1;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (--depth < descriptionDepth)
                descriptionDepth = -1;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (reader.namespaceUri() == kRdfUri && reader.name() == QLatin1String("Description") && descriptionDepth < 0) {
            descriptionDepth = depth;
            for (const QXmlStreamAttribute& a : reader.attributes())
                if (!a.namespaceUri().isEmpty() && a.namespaceUri() != kRdfUri)
                    out[{a.namespaceUri().toString(), a.name().toString()}] = a.value().toString();
            continue;
        }
        if (depth != descriptionDepth + 1 || descriptionDepth < 0)
            continue;
        const std::pair<QString, QString> key{reader.namespaceUri().toString(), reader.name().toString()};
        QStringList items;
        QString text;
        for (int inner = 1; inner > 0 && !reader.atEnd();) {
            const QXmlStreamReader::TokenType t = reader.readNext();
            if (t == QXmlStreamReader::StartElement) {
                ++inner;
                if (reader.name() == QLatin1String("li"))
                    items << reader.readElementText(), --inner;
            } else if (t == QXmlStreamReader::EndElement) {
                --inner;
            } else if (t == QXmlStreamReader::Characters) {
                text += reader.text();
            }
        }
        --depth;
        out[key] = items.isEmpty() ? text : items.join(QChar(0x1f));
    }
    return out;
}

// A JPEG's XMP segment's packet, or nothing.
std::string jpegPacket(const std::vector<unsigned char>& jpeg)
{
    static const char kName[] = "http://ns.adobe.com/xap/1.0/";
    for (size_t pos = 2; pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF && jpeg[pos + 1] != 0xDA;) {
        const size_t length = size_t(jpeg[pos + 2]) << 8 | jpeg[pos + 3];
        if (jpeg[pos + 1] == 0xE1 && length > sizeof kName + 2 && std::memcmp(&jpeg[pos + 4], kName, sizeof kName) == 0)
            return std::string(reinterpret_cast<const char*>(&jpeg[pos + 4 + sizeof kName]), length - 2 - sizeof kName);
        pos += 2 + length;
    }
    return std::string();
}

Zyx::Dictionary sideFileOptions()
{
    Zyx::Dictionary o;
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    o.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
    return o;
}

QString describe(const Properties& properties)
{
    QStringList lines;
    for (const auto& p : properties)
        lines << p.first.first + ' ' + p.first.second + '=' + QString(p.second).replace('\n', QLatin1String("\\n")).left(60);
    return lines.join('\n');
}

} // namespace

// One generated picture: its packet, and its side file's packet and encoding when it has one.
struct GeneratedPicture {
    QString packet;
    Properties own;
    QString sidePacket;
    const char* encoding = nullptr;
    Properties side;
};

// The next picture of the generator's sequence, which takes the same draws whether the picture is tested or
// passed over, so that a share of the pictures is the same pictures as in the whole run.
GeneratedPicture nextPicture(Generator& generate)
{
    GeneratedPicture picture;
    const size_t bytes = generate.below(10) == 0 ? size_t(55000 + generate.below(20000)) : 0;
    picture.packet = generate.packet(0, bytes, &picture.own);
    if (generate.below(3) == 0) {
        picture.sidePacket = generate.packet(3, 0, &picture.side);
        static const char* const kEncodings[] = {"UTF-8", "UTF-16LE", "UTF-16BE"};
        picture.encoding = kEncodings[generate.below(3)];
    }
    return picture;
}

constexpr int kPictures = 1000;

class TestXmpRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // The thousand pictures in quarters, each a case of its own, so that shares of the test run side by side.
    void generatedPacketsRoundTripASave_data();
    void generatedPacketsRoundTripASave();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestXmpRoundTrip::generatedPacketsRoundTripASave_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("end");
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int first = quarter * kPictures / 4, end = (quarter + 1) * kPictures / 4;
        QTest::addRow("pictures %d to %d", first, end - 1) << first << end;
    }
}

void TestXmpRoundTrip::generatedPacketsRoundTripASave()
{
    QFETCH(int, first);
    QFETCH(int, end);
    Generator generate(20261217);
    const std::vector<unsigned char> jpeg = testimg::encode(testimg::rgbPattern(8, 8, CV_8U), ".jpg");
    int asked = 0, sideFiles = 0;
    for (int picture = 0; picture < end; ++picture) {
        const GeneratedPicture generated = nextPicture(generate);
        if (picture < first)
            continue;
        const QString& packet = generated.packet;
        const Properties& own = generated.own;
        const Properties& side = generated.side;
        const QString name = QStringLiteral("generated-%1").arg(picture);
        const std::string file = path(name + ".jpg").toStdString();
        const QByteArray utf8 = packet.toUtf8();
        testimg::writeFile(file, zyxsamplegen::jpegWithXmpSegment(jpeg, utf8.toStdString()));
        if (generated.encoding) {
            ++sideFiles;
            const QString& sidePacket = generated.sidePacket;
            const char* encoding = generated.encoding;
            // Little-endian with its byte order mark, big-endian told by its first characters.
            QTextCodec::ConverterState state(qstrcmp(encoding, "UTF-16LE") == 0 ? QTextCodec::DefaultConversion : QTextCodec::IgnoreHeader);
            const QByteArray encoded = QTextCodec::codecForName(encoding)->fromUnicode(sidePacket.constData(), sidePacket.size(), &state);
            testimg::writeFile(path(name + ".xmp").toStdString(), std::vector<unsigned char>(encoded.begin(), encoded.end()));
        }
        Properties expected = own;
        for (const auto& p : side)
            expected[p.first] = p.second;

        Zyx::ImageStatus status;
        Zyx::Image* image = Zyx::LoadFullImage(file, -1, sideFileOptions(), &status);
        QVERIFY2(image, status.GetMessage().c_str());
        const bool tiff = picture % 10 == 9;
        const std::vector<Zyx::LeftOutNote> notes = image->GetExif()->GetSaveLeftOutNotes(tiff ? Zyx::kFileFormatTIFF : Zyx::kFileFormatJPEG);
        std::string question;
        for (const Zyx::LeftOutNote& note : notes) {
            QVERIFY2(note.reason == Zyx::LeftOutReason::XmpBeyondJpegSegment,
                     qPrintable(QStringLiteral("picture %1: %2\n%3").arg(picture).arg(QString::fromStdString(note.detail), packet.left(2000))));
            question += note.detail;
        }
        asked += question.empty() ? 0 : 1;
        const std::string saved = path(name + (tiff ? "-saved.tif" : "-saved.jpg")).toStdString();
        const bool savedOk = image->Save(saved, tiff ? Zyx::kFileFormatTIFF : Zyx::kFileFormatJPEG, Zyx::Dictionary(), &status);
        image->Release();
        QVERIFY2(savedOk, status.GetMessage().c_str());
        std::string written;
        if (tiff) {
            Zyx::Exif back;
            QVERIFY2(back.Load(saved, Zyx::kFileFormatUnknown, sideFileOptions(), &status), status.GetMessage().c_str());
            written = back.GetImpl().xmpPacket;
        } else {
            written = jpegPacket(testimg::readFile(saved));
        }
        const Properties got = propertiesOf(written);
        // Every property is kept, but one the question named.
        for (const auto& p : expected) {
            const std::string named = "." + p.first.second.toStdString() + " of ";
            if (question.find(named) != std::string::npos && !got.count(p.first))
                continue;
            QVERIFY2(got.count(p.first) && got.at(p.first) == p.second,
                     qPrintable(QStringLiteral("picture %1: %2 %3 not kept\nwritten:\n%4\nexpected:\n%5\n%6")
                                    .arg(picture).arg(p.first.first, p.first.second, describe(got), describe(expected),
                                         QString::fromStdString(question))));
        }
        QFile::remove(QString::fromStdString(file));
        QFile::remove(QString::fromStdString(saved));
        QFile::remove(path(name + ".xmp"));
    }
    qInfo("%d pictures, %d with side files, %d asked about before a JPEG save", end - first, sideFiles, asked);
}

QTEST_GUILESS_MAIN(TestXmpRoundTrip)
#include "xmp_roundtrip_test.moc"
