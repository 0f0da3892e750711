// Metadata that would cost far more than its own bytes, and files changed underneath a load.

#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exiv2/exiv2.hpp>

#include "ByteSource.h"
#include "ExifImpl.h"
#include "MetadataCheck.h"
#include "MetadataHoldings.h"
#include "TiffDirectoryBounds.h"
#include "ZyxFramework/Exif.h"
#include "ZyxFramework/Image.h"
#include "ZyxFramework/Logging.h"
#include "ZyxFramework/OpenCVBridge.h"
#include "log_lines.h"
#include "test_images.h"
#include "tst_zyxframework.h"
#include <zyxsamplegen/costlyMetadata.h>
#include <zyxsamplegen/hostileMetadata.h>
#include <zyxsamplegen/metadataSamples.h>
#include <zyxsamplegen/misreadMakerNotes.h>

using Zyx::Exif;

namespace {

Zyx::Dictionary metadataOptions()
{
    Zyx::Dictionary o;
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    o.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
    return o;
}

// The framework's log lines while it lives, from debug up; the metadata library's warnings among them.
class LogLines : public testlog::LogLines {
public:
    explicit LogLines(void (*onLine)(const std::string&) = nullptr) : testlog::LogLines(Zyx::kLogLevelDebug, onLine) {}
};

// All bytes the loaded EXIF entries hold.
uint64_t exifValueBytes(const Exif& exif)
{
    uint64_t bytes = 0;
    for (const Exiv2::Exifdatum& d : exif.GetImpl().exif)
        bytes += uint64_t(d.size());
    return bytes;
}

enum LoadKind { InfoLoad, FullLoad, ExifLoad };

// One load as the program makes it; image null with status set for an Exif load or a failure.
struct Loaded {
    Zyx::Image* image = nullptr;
    Exif exif;
    bool exifLoaded = false;
    Zyx::ImageStatus status;
};

void load(const std::string& path, int kind, Loaded* out)
{
    if (kind == ExifLoad) {
        out->exifLoaded = out->exif.Load(path, Zyx::kFileFormatUnknown, metadataOptions(), &out->status);
        return;
    }
    out->image = kind == InfoLoad ? Zyx::LoadInfoImage(path, -1, metadataOptions(), &out->status)
                                  : Zyx::LoadFullImage(path, -1, metadataOptions(), &out->status);
    if (out->image)
        out->exif = *out->image->GetExif();
    out->exifLoaded = out->image != nullptr;
}

// The processor time this process has spent, on every thread.
long long processorMilliseconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return (long long)usage.ru_utime.tv_sec * 1000 + usage.ru_utime.tv_usec / 1000
        + (long long)usage.ru_stime.tv_sec * 1000 + usage.ru_stime.tv_usec / 1000;
}

// The processor time the latest check's verdict reports (the reading in the checking program), -1 when the
// log tells none.
long long checkProcessorMilliseconds(const LogLines& log)
{
    static const QRegularExpression told(QStringLiteral("check's reading took (\\d+) ms of processor time"));
    long long latest = -1;
    auto found = told.globalMatch(log.text());
    while (found.hasNext())
        latest = found.next().captured(1).toLongLong();
    return latest;
}

// The peak memory this process has taken so far.
long long peakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Whether the picture's XMP holds key, as the library read it.
bool holdsXmp(const Exif& exif, const std::string& key)
{
    return exif.GetImpl().xmpProperty(key) != nullptr;
}

// Whether this process's metadata library has registered any XMP namespace: it never parses XMP.
bool xmpNamespacesRegisteredHere()
{
    return !Exiv2::XmpProperties::nsRegistry_.empty();
}

} // namespace

void TestZyxFramework::sharedExifEntriesAreBounded_data()
{
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<int>("sharedEntries");
    QTest::addColumn<int>("makerNoteEntries");
    // 64 entries on a 1 MB strip: 69 MB of values in a 1 MB file.
    QTest::newRow("TIFF, 64 entries on its strip") << false << 64 << 0;
    // 200 entries on a 64 KB maker note: 13 MB of values.
    QTest::newRow("TIFF, Canon maker note of 200 entries on itself") << false << 0 << 200;
    // 200 entries on 60 KB of a 64 KB EXIF segment: 12 MB of values.
    QTest::newRow("JPEG, 200 entries in its EXIF segment") << true << 200 << 0;
}

void TestZyxFramework::sharedExifEntriesAreBounded()
{
    QFETCH(bool, jpeg);
    QFETCH(int, sharedEntries);
    QFETCH(int, makerNoteEntries);
    std::vector<unsigned char> honest, hostile;
    if (jpeg) {
        const std::vector<unsigned char> plain = testimg::encode(testimg::rgbPattern(300, 200, CV_8U), ".jpg");
        honest = zyxsamplegen::jpegWithSharedExifEntries(plain, 0);
        hostile = zyxsamplegen::jpegWithSharedExifEntries(plain, unsigned(sharedEntries));
    } else {
        zyxsamplegen::TiffMetadataLayout layout;
        layout.width = layout.height = 600;
        honest = zyxsamplegen::tiffWithMetadata(layout);
        layout.sharedEntries = unsigned(sharedEntries);
        layout.makerNoteSharedEntries = unsigned(makerNoteEntries);
        hostile = zyxsamplegen::tiffWithMetadata(layout);
    }
    const QString ext = jpeg ? "jpg" : "tif";
    const std::string honestPath = path("honest-twin." + ext).toStdString();
    const std::string hostilePath = path(QStringLiteral("shared-entries-%1.").arg(makerNoteEntries) + ext).toStdString();
    testimg::writeFile(honestPath, honest);
    testimg::writeFile(hostilePath, hostile);

    Zyx::ImageStatus status;
    Zyx::Image* expected = Zyx::LoadFullImage(honestPath, -1, metadataOptions(), &status);
    QVERIFY2(expected, status.GetMessage().c_str());
    LogLines log;
    for (int kind : {InfoLoad, FullLoad, ExifLoad}) {
        Loaded got;
        load(hostilePath, kind, &got);
        QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
        // No more than the file's own bytes, however many entries point at them.
        const uint64_t bytes = exifValueBytes(got.exif);
        QVERIFY2(bytes <= hostile.size(), qPrintable(QStringLiteral("load %1: %2 bytes of EXIF values from a %3-byte file")
                                                         .arg(kind).arg(bytes).arg(hostile.size())));
        QCOMPARE(QString::fromStdString(got.exif.GetValue(Exif::kMetaDataMakerKey).AsString()),
                 QString(makerNoteEntries ? "Canon" : "Zyx"));
        QCOMPARE(QString::fromStdString(got.exif.GetValue(Exif::kMetaDataDateTimeOriginalKey).AsString()),
                 QString("2024:01:02 03:04:05"));
        if (kind == FullLoad)
            QCOMPARE(cv::norm(Zyx::AsMat(*got.image), Zyx::AsMat(*expected), cv::NORM_INF), 0.0);
        if (got.image)
            got.image->Release();
    }
    QVERIFY(log.holds("metadata entries are left out"));
    expected->Release();
}

// Entries a load may hold at most: the directories' and the maker notes' entries, and one for each
// number of the arrays the metadata library splits.
constexpr size_t kMostExifEntries = Zyx::detail::kMaxExifEntries + Zyx::detail::kMaxMakerNoteArrayItems;

void TestZyxFramework::makerNoteContentsAreBounded_data()
{
    QTest::addColumn<unsigned>("olympusEntries");
    QTest::addColumn<unsigned>("canonArrayBytes");
    QTest::addColumn<bool>("dngPrivateData");
    QTest::addColumn<bool>("kept");
    // 2 x 100 entries on the same 1 MiB after the maker note: 200 MiB of values, and as much saved.
    QTest::newRow("Olympus sub-directories on shared bytes") << 100u << 0u << false << false;
    // Half a million numbers, each an entry of its own.
    QTest::newRow("Canon camera settings as large as the maker note") << 0u << 1000000u << false << false;
    QTest::newRow("DNG private data of the same") << 0u << 1000000u << true << false;
    QTest::newRow("Canon camera settings of 91 numbers") << 0u << 200u << false << true;
}

void TestZyxFramework::makerNoteContentsAreBounded()
{
    QFETCH(unsigned, olympusEntries);
    QFETCH(unsigned, canonArrayBytes);
    QFETCH(bool, dngPrivateData);
    QFETCH(bool, kept);
    zyxsamplegen::TiffMetadataLayout layout;
    layout.olympusSubDirectoryEntries = olympusEntries;
    layout.canonArrayBytes = canonArrayBytes;
    layout.makerNoteAsDngPrivateData = dngPrivateData;
    const std::vector<unsigned char> hostile = zyxsamplegen::tiffWithMetadata(layout);
    const QString name = QStringLiteral("maker-note-%1-%2-%3").arg(olympusEntries).arg(canonArrayBytes).arg(dngPrivateData);
    const std::string picture = path(name + ".tif").toStdString();
    testimg::writeFile(picture, hostile);

    LogLines log;
    for (int kind : {InfoLoad, ExifLoad, FullLoad}) {
        Loaded got;
        load(picture, kind, &got);
        QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
        const Exiv2::ExifData& exif = got.exif.GetImpl().exif;
        QVERIFY2(exif.count() <= long(kMostExifEntries), qPrintable(QStringLiteral("load %1: %2 entries")
                                                                      .arg(kind).arg(exif.count())));
        QVERIFY2(exifValueBytes(got.exif) <= hostile.size(),
                 qPrintable(QStringLiteral("load %1: %2 bytes of EXIF values from a %3-byte file")
                                .arg(kind).arg(exifValueBytes(got.exif)).arg(hostile.size())));
        QCOMPARE(got.exif.GetValue(Exif::kMetaDataMakerKey).AsString(), zyxsamplegen::tiffMake(layout));
        QCOMPARE(QString::fromStdString(got.exif.GetValue(Exif::kMetaDataDateTimeOriginalKey).AsString()),
                 QString("2024:01:02 03:04:05"));
        if (kept)
            QVERIFY(exif.findKey(Exiv2::ExifKey("Exif.CanonCs.Macro")) != exif.end());
        if (kind == FullLoad) {
            // Saved, the file holds no copies of what the entries share.
            const std::string saved = path(name + "-saved.tif").toStdString();
            Zyx::ImageStatus status;
            QVERIFY2(got.image->Save(saved, Zyx::kFileFormatTIFF, Zyx::Dictionary(), &status),
                     status.GetMessage().c_str());
            QFileInfo info(QString::fromStdString(saved));
            QVERIFY2(uint64_t(info.size()) <= 2 * hostile.size() + 300000,
                     qPrintable(QStringLiteral("saved %1 bytes from %2").arg(info.size()).arg(hostile.size())));
            QFile::remove(info.filePath());
        }
        if (got.image)
            got.image->Release();
    }
    QCOMPARE(log.holds("metadata entries are left out"), !kept);
}

namespace {

// The bytes of a file in memory, counting what is read of them.
class CountingSource : public Zyx::detail::ByteSource {
public:
    explicit CountingSource(const std::vector<unsigned char>& bytes) : m_inner(bytes.data(), bytes.size()) {}
    uint64_t size() const override { return m_inner.size(); }
    bool read(uint64_t offset, void* buffer, size_t n) const override
    {
        m_read += n;
        return m_inner.read(offset, buffer, n);
    }
    uint64_t bytesRead() const { return m_read; }

private:
    Zyx::detail::MemorySource m_inner;
    mutable uint64_t m_read = 0;
};

uint32_t little32(const std::vector<unsigned char>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

} // namespace

void TestZyxFramework::makerNoteClaimedByManyEntriesIsReadOnce()
{
    // A maker note of 200 entries on all of its 64 KB, which is cut for them, and 200 EXIF entries more
    // that each claim it too.
    zyxsamplegen::TiffMetadataLayout layout;
    layout.makerNoteSharedEntries = 200;
    layout.sharedEntries = 200;
    std::vector<unsigned char> tiff = zyxsamplegen::tiffWithMetadata(layout);
    size_t exifAt = 0;
    for (size_t i = 0, n = size_t(tiff[8] | tiff[9] << 8); i < n; ++i)
        if ((tiff[10 + 12 * i] | tiff[11 + 12 * i] << 8) == 0x8769)
            exifAt = little32(tiff, 10 + 12 * i + 8);
    QVERIFY(exifAt > 0);
    const size_t entries = size_t(tiff[exifAt] | tiff[exifAt + 1] << 8);
    const size_t makerNote = exifAt + 2 + 12 * 1;  // after the date
    QCOMPARE(int(tiff[makerNote] | tiff[makerNote + 1] << 8), 0x927C);
    for (size_t i = 2; i < entries; ++i)
        std::copy(tiff.begin() + long(makerNote), tiff.begin() + long(makerNote + 12),
                  tiff.begin() + long(exifAt + 2 + 12 * i));

    LogLines log;
    const CountingSource source(tiff);
    Zyx::detail::BoundedTiffBytes bytes;
    std::string reason;
    QVERIFY2(Zyx::detail::BoundedTiffMetadata(source, &bytes, &reason), reason.c_str());
    QVERIFY2(source.bytesRead() <= 2 * tiff.size(), qPrintable(QStringLiteral("%1 bytes read of a %2-byte file")
                                                                   .arg(source.bytesRead()).arg(tiff.size())));
    QVERIFY(log.holds("the maker note's entries hold more bytes than the maker note"));
}

void TestZyxFramework::rawContainersAreBounded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("hostile");
    for (const char* kind : {"MRW", "RAF", "CRW"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, honest").arg(kind))) << QString(kind) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, entries on shared bytes").arg(kind))) << QString(kind) << true;
    }
}

void TestZyxFramework::rawContainersAreBounded()
{
    QFETCH(QString, kind);
    QFETCH(bool, hostile);
    std::vector<unsigned char> file;
    if (kind == "MRW") {
        // 64 entries on the 1 MB strip of its TIFF block.
        zyxsamplegen::TiffMetadataLayout layout;
        layout.width = layout.height = 600;
        layout.sharedEntries = hostile ? 64 : 0;
        file = zyxsamplegen::minoltaRawWithTiff(zyxsamplegen::tiffWithMetadata(layout));
    } else if (kind == "RAF") {
        // 200 entries on 60 KB of its JPEG's EXIF segment.
        const std::vector<unsigned char> plain = testimg::encode(testimg::rgbPattern(300, 200, CV_8U), ".jpg");
        file = zyxsamplegen::fujifilmRawWithJpeg(zyxsamplegen::jpegWithSharedExifEntries(plain, hostile ? 200 : 0));
    } else {
        // 16 camera-settings records on the same 60,000 bytes: half a million numbers.
        file = zyxsamplegen::canonCrw(hostile ? 16 : 0);
    }
    // Told by their content whatever their name.
    const std::string picture = path(QStringLiteral("container-%1-%2.jpg").arg(kind).arg(hostile)).toStdString();
    testimg::writeFile(picture, file);

    LogLines log;
    for (int loadKind : {InfoLoad, ExifLoad}) {
        Loaded got;
        load(picture, loadKind, &got);
        const Exiv2::ExifData& exif = got.exif.GetImpl().exif;
        QVERIFY2(exif.count() <= long(kMostExifEntries), qPrintable(QStringLiteral("load %1: %2 entries")
                                                                      .arg(loadKind).arg(exif.count())));
        QVERIFY2(exifValueBytes(got.exif) <= file.size(),
                 qPrintable(QStringLiteral("load %1: %2 bytes of EXIF values from a %3-byte file")
                                .arg(loadKind).arg(exifValueBytes(got.exif)).arg(file.size())));
        if (kind != "CRW" || !hostile) {
            QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
            QCOMPARE(QString::fromStdString(got.exif.GetValue(Exif::kMetaDataMakerKey).AsString()),
                     QString(kind == "CRW" ? "Canon" : "Zyx"));
        }
        if (got.image)
            got.image->Release();
    }
    if (hostile)
        QVERIFY(log.holds(kind == "CRW" ? "The metadata is not read" : "metadata entries are left out"));
}

void TestZyxFramework::makerNoteHeadersAreReadWithinTheirBytes_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QByteArray>("header");
    for (const zyxsamplegen::MakerNoteHeader& h : zyxsamplegen::makerNoteHeaders())
        QTest::newRow(h.name) << QString::fromStdString(h.make) << QByteArray(h.header.data(), int(h.header.size()));
}

void TestZyxFramework::makerNoteHeadersAreReadWithinTheirBytes()
{
    QFETCH(QString, make);
    QFETCH(QByteArray, header);
    const std::vector<unsigned char> plain = testimg::encode(testimg::rgbPattern(64, 48, CV_8U), ".jpg");
    const std::string picture = path(QStringLiteral("maker-note-header-%1.jpg").arg(QTest::currentDataTag())).toStdString();
    testimg::writeFile(picture, zyxsamplegen::jpegWithMakerNote(plain, make.toStdString(), header.toStdString()));
    LogLines log;
    for (int kind : {InfoLoad, FullLoad}) {
        Loaded got;
        load(picture, kind, &got);
        QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
        const Exiv2::ExifData& exif = got.exif.GetImpl().exif;
        QVERIFY(exif.findKey(Exiv2::ExifKey("Exif.Photo.MakerNote")) != exif.end());
        QCOMPARE(QString::fromStdString(got.exif.GetValue(Exif::kMetaDataMakerKey).AsString()), make);
        if (got.image)
            got.image->Release();
    }
    QVERIFY(!log.holds("left out"));
}

void TestZyxFramework::xmpBeyondItsBoundsIsNotParsed_data()
{
    QTest::addColumn<int>("ownProperties");   // in the TIFF's own packet (tag 700)
    QTest::addColumn<int>("sideProperties");  // in the side file; 0: none
    QTest::addColumn<bool>("ownParsed");
    QTest::addColumn<bool>("sideMerged");
    QTest::newRow("own packet of 500 properties") << 500 << 0 << true << false;
    QTest::newRow("own packet of 6,000 properties") << 6000 << 0 << false << false;
    QTest::newRow("side file of 3,000 properties") << 2 << 3000 << true << true;
    QTest::newRow("side file of 6,000 properties") << 2 << 6000 << true << false;
}

void TestZyxFramework::xmpBeyondItsBoundsIsNotParsed()
{
    QFETCH(int, ownProperties);
    QFETCH(int, sideProperties);
    QFETCH(bool, ownParsed);
    QFETCH(bool, sideMerged);
    zyxsamplegen::TiffMetadataLayout layout;
    layout.xmp = zyxsamplegen::xmpWithProperties(unsigned(ownProperties));
    const QString name = QStringLiteral("xmp-%1-%2").arg(ownProperties).arg(sideProperties);
    const std::string picture = path(name + ".tif").toStdString();
    testimg::writeFile(picture, zyxsamplegen::tiffWithMetadata(layout));
    QFile::remove(path(name + ".xmp"));
    if (sideProperties > 0) {
        // The side file's own properties are named apart from the picture's.
        std::string side = zyxsamplegen::xmpWithProperties(unsigned(sideProperties));
        for (size_t at = side.find("my:p"); at != std::string::npos; at = side.find("my:p", at + 5))
            side.replace(at, 4, "my:s");
        testimg::writeFile(path(name + ".xmp").toStdString(), std::vector<unsigned char>(side.begin(), side.end()));
    }

    LogLines log;
    for (int kind : {InfoLoad, ExifLoad}) {
        Loaded got;
        load(picture, kind, &got);
        QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
        const auto has = [&](const std::string& key) { return holdsXmp(got.exif, key); };
        const std::string lastOwn = "Xmp.my.p" + std::to_string(ownProperties - 1);
        QCOMPARE(has(lastOwn), ownParsed);
        if (!ownParsed) {
            // Kept as it stands, to be written back.
            QVERIFY(got.exif.GetXMPPacket() == layout.xmp);
            QVERIFY(log.holds("XMP packet is withheld from parsing"));
        }
        if (sideProperties > 0) {
            QCOMPARE(has("Xmp.my.s" + std::to_string(sideProperties - 1)), sideMerged);
            QCOMPARE(has("Xmp.my.s0"), sideMerged);
            QVERIFY(has("Xmp.xmp.Rating"));
            if (!sideMerged)
                QVERIFY(log.holds("XMP side file"));
        }
        if (got.image)
            got.image->Release();
    }
}

void TestZyxFramework::deepSideFileIsLeftOutWithinTheCeiling_data()
{
    QTest::addColumn<int>("loadKind");
    // A picture opened, and a camera original read for its EXIF (the original-file dialog looks for it
    // with an info load and reads it with an EXIF load).
    QTest::newRow("info load") << int(InfoLoad);
    QTest::newRow("full load") << int(FullLoad);
    QTest::newRow("EXIF load of a camera original") << int(ExifLoad);
}

void TestZyxFramework::deepSideFileIsLeftOutWithinTheCeiling()
{
    QFETCH(int, loadKind);
    // 600 fields of 1,500 characters nested in one another: 1.8 MB, within the XMP bounds, whose reading
    // takes gigabytes.
    zyxsamplegen::TiffMetadataLayout layout;
    layout.xmp = zyxsamplegen::xmpWithProperties(2);
    const std::string picture = path(QStringLiteral("deep-side-%1.tif").arg(loadKind)).toStdString();
    testimg::writeFile(picture, zyxsamplegen::tiffWithMetadata(layout));
    const std::string side = zyxsamplegen::xmpWithDeepFields(600, 1500);
    testimg::writeFile(path(QStringLiteral("deep-side-%1.xmp").arg(loadKind)).toStdString(),
                       std::vector<unsigned char>(side.begin(), side.end()));

    LogLines log;
    const long long peakBefore = peakKilobytes();
    const long long before = processorMilliseconds();
    Loaded got;
    load(picture, loadKind, &got);
    const long long took = processorMilliseconds() - before;
    QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
    // Left out and told, the picture's own metadata kept.
    const std::vector<Zyx::LeftOutNote> notes = got.exif.GetLeftOutNotes();
    QVERIFY2(notes.size() == 1, qPrintable(log.text().left(3000)));
    QCOMPARE(int(notes[0].reason), int(Zyx::LeftOutReason::SideFileLeftOut));
    QVERIFY2(QString::fromStdString(notes[0].detail).startsWith(
                 QStringLiteral("The XMP side file deep-side-%1.xmp is left out: reading it takes more than ").arg(loadKind)),
             notes[0].detail.c_str());
    QVERIFY(!got.exif.IsMetadataLeftOut());
    QCOMPARE(got.exif.GetValue(Exif::kMetaDataMakerKey).AsString(), zyxsamplegen::tiffMake(layout));
    QVERIFY(holdsXmp(got.exif, "Xmp.xmp.Rating"));
    QVERIFY(holdsXmp(got.exif, "Xmp.my.p1"));
    QVERIFY(!holdsXmp(got.exif, "Xmp.my.f0" + std::string(1500 - 5, 'n')));
    // Within the ceiling: the processor time the checks report and this process spent, and its memory.
    // (The side file is read alone before it is merged with the picture's own packet.)
    static const QRegularExpression told(QStringLiteral("reading of the side file took (\\d+) ms of processor time"));
    const QRegularExpressionMatch sideCheck = told.match(log.text());
    QVERIFY2(sideCheck.hasMatch(), qPrintable(log.text()));
    const long long ceiling = (long long)Zyx::detail::MetadataCheckCpuMilliseconds(side.size());
    QVERIFY2(sideCheck.captured(1).toLongLong() <= ceiling + 1000 * Zyx::kSanitizerSlowdown, qPrintable(sideCheck.captured(0)));
    QVERIFY2(took <= 2 * ceiling + 2000 * Zyx::kSanitizerSlowdown,
             qPrintable(QStringLiteral("the load took %1 ms of processor time").arg(took)));
    QVERIFY2(peakKilobytes() - peakBefore < 256 * 1024,
             qPrintable(QStringLiteral("the load took %1 MB more").arg((peakKilobytes() - peakBefore) / 1024)));
    if (got.image)
        got.image->Release();
}

void TestZyxFramework::namespacesOfAPictureGoWithItsReading()
{
    // An honest picture's reading first, then a dozen that each declare 1,900 namespaces of their own
    // (the same prefixes, other URIs), then the honest one again.
    zyxsamplegen::TiffMetadataLayout honest;
    honest.xmp = zyxsamplegen::xmpWithDocumentAncestors(50);
    const std::string honestPicture = path(QStringLiteral("namespaces-honest.tif")).toStdString();
    testimg::writeFile(honestPicture, zyxsamplegen::tiffWithMetadata(honest));
    const auto readTaking = [](const std::string& picture, Loaded* got) {
        const long long before = processorMilliseconds();
        load(picture, ExifLoad, got);
        return processorMilliseconds() - before;
    };
    Loaded first;
    const long long honestFirst = readTaking(honestPicture, &first);
    QVERIFY2(first.exifLoaded, first.status.GetMessage().c_str());

    constexpr unsigned kNamespaces = 1900;
    long long heavyFirst = -1;
    for (unsigned batch = 0; batch < 12; ++batch) {
        zyxsamplegen::TiffMetadataLayout heavy;
        heavy.xmp = zyxsamplegen::xmpWithNamespaces(kNamespaces, batch);
        const std::string picture = path(QStringLiteral("namespaces-%1.tif").arg(batch)).toStdString();
        testimg::writeFile(picture, zyxsamplegen::tiffWithMetadata(heavy));
        Loaded got;
        const long long took = readTaking(picture, &got);
        QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
        QVERIFY(got.exif.GetLeftOutNotes().empty());
        QVERIFY(holdsXmp(got.exif, "Xmp.n1899.p"));
        // The picture's namespaces went with the reader that parsed them.
        QVERIFY(!xmpNamespacesRegisteredHere());
        if (heavyFirst < 0)
            heavyFirst = took;
        QVERIFY2(took <= 4 * heavyFirst + 500 * Zyx::kSanitizerSlowdown,
                 qPrintable(QStringLiteral("picture %1 took %2 ms of processor time, the first %3").arg(batch).arg(took).arg(heavyFirst)));
        if (batch == 11) {
            // Its own namespaces, which the library forgot, are written as they were read.
            const QString written = QString::fromStdString(got.exif.GetXMPPacket());
            QVERIFY2(written.contains(QLatin1String("xmlns:n1899=\"http://example.com/zyx/11/n1899/\"")), qPrintable(written.left(2000)));
            QVERIFY(!xmpNamespacesRegisteredHere());
        }
    }
    Loaded again;
    const long long honestAgain = readTaking(honestPicture, &again);
    QVERIFY2(honestAgain <= 4 * honestFirst + 100 * Zyx::kSanitizerSlowdown,
             qPrintable(QStringLiteral("the honest picture took %1 ms of processor time, at first %2").arg(honestAgain).arg(honestFirst)));
    QVERIFY(!xmpNamespacesRegisteredHere());
}

namespace {

void append16(std::vector<unsigned char>* out, unsigned v)
{
    out->push_back((unsigned char)(v & 0xFF));
    out->push_back((unsigned char)(v >> 8));
}

void append32(std::vector<unsigned char>* out, uint32_t v)
{
    append16(out, v & 0xFFFF);
    append16(out, v >> 16);
}

// A JPEG segment: marker, big-endian length, body.
void insertSegment(std::vector<unsigned char>* jpeg, size_t at, unsigned char marker, const std::string& body)
{
    const size_t length = body.size() + 2;
    std::vector<unsigned char> segment{0xFF, marker, (unsigned char)(length >> 8), (unsigned char)(length & 0xFF)};
    segment.insert(segment.end(), body.begin(), body.end());
    jpeg->insert(jpeg->begin() + long(at), segment.begin(), segment.end());
}

// A Panasonic RAW file (RW2) as its camera writes its metadata: a first directory whose preview is a JPEG
// with EXIF (the camera's model) and an XMP packet of a namespace of its own.
std::vector<unsigned char> rw2WithPreview(const std::string& model)
{
    std::vector<unsigned char> preview = testimg::encode(testimg::rgbPattern(64, 48, CV_8U), ".jpg");
    const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/") + '\0'
        + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
          "<rdf:Description rdf:about=\"\" xmlns:zyxpv=\"http://example.com/zyx/preview/\" zyxpv:note=\"camera\"/>"
          "</rdf:RDF></x:xmpmeta>";
    // EXIF: one directory, the model as text after it.
    std::vector<unsigned char> tiff{'I', 'I', 42, 0};
    append32(&tiff, 8);
    append16(&tiff, 1);
    append16(&tiff, 0x0110);
    append16(&tiff, 2);
    append32(&tiff, uint32_t(model.size() + 1));
    append32(&tiff, 8 + 2 + 12 + 4);
    append32(&tiff, 0);
    tiff.insert(tiff.end(), model.begin(), model.end());
    tiff.push_back(0);
    const std::string exif = std::string("Exif\0\0", 6) + std::string(tiff.begin(), tiff.end());
    insertSegment(&preview, 2, 0xE1, xmp);
    insertSegment(&preview, 2, 0xE1, exif);
    // The RW2: its 24-byte header, one directory with the preview, then the preview's bytes.
    std::vector<unsigned char> rw2{'I', 'I', 0x55, 0};
    append32(&rw2, 24);
    rw2.resize(24, 0);
    append16(&rw2, 1);
    append16(&rw2, 0x002E);
    append16(&rw2, 7);
    append32(&rw2, uint32_t(preview.size()));
    append32(&rw2, 24 + 2 + 12 + 4);
    append32(&rw2, 0);
    rw2.insert(rw2.end(), preview.begin(), preview.end());
    return rw2;
}

} // namespace

// The camera original beside a picture in the photo library, an RW2 with its preview: its camera data is
// read, and its preview's XMP is parsed in no reading of this process.
void TestZyxFramework::aRawPreviewsXmpIsNotParsedHere()
{
    const std::string original = path(QStringLiteral("P1000123.RW2")).toStdString();
    testimg::writeFile(original, rw2WithPreview("DMC-ZYX1"));
    Loaded got;
    load(original, ExifLoad, &got);
    QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
    QCOMPARE(QString::fromStdString(got.exif.GetValue(Exif::kMetaDataModelKey).AsString()), QStringLiteral("DMC-ZYX1"));
    QVERIFY(!xmpNamespacesRegisteredHere());
}

void TestZyxFramework::misreadMakerNotesAreBounded_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hostile");
    // Each hostile one: 256 entries on the same 1 MiB (256 MiB of values in a 1 MiB file, copied twice
    // as the library reads it), or an array of one entry per byte; its twin: the same with small values.
    for (const zyxsamplegen::MisreadMakerNoteCase& c : zyxsamplegen::misreadMakerNotes()) {
        QTest::newRow(qPrintable(QStringLiteral("%1, small twin").arg(c.name))) << int(c.kind) << false;
        QTest::newRow(c.name) << int(c.kind) << true;
    }
}

void TestZyxFramework::misreadMakerNotesAreBounded()
{
    QFETCH(int, kind);
    QFETCH(bool, hostile);
    const auto note = zyxsamplegen::MisreadMakerNote(kind);
    const std::vector<unsigned char> file = zyxsamplegen::tiffWithMisreadMakerNote(note, hostile);
    const std::string picture = path(QStringLiteral("misread-%1-%2.tif").arg(kind).arg(hostile)).toStdString();
    testimg::writeFile(picture, file);

    LogLines log;
    for (int loadKind : {InfoLoad, FullLoad}) {
        Loaded got;
        load(picture, loadKind, &got);
        QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
        // What the library holds: no more entries than the walker's bounds allow, no more bytes of values
        // than the file's.
        const Exiv2::ExifData& exif = got.exif.GetImpl().exif;
        QVERIFY2(exif.count() <= long(kMostExifEntries), qPrintable(QStringLiteral("load %1: %2 entries")
                                                                      .arg(loadKind).arg(exif.count())));
        QVERIFY2(exifValueBytes(got.exif) <= file.size(),
                 qPrintable(QStringLiteral("load %1: %2 bytes of EXIF values from a %3-byte file")
                                .arg(loadKind).arg(exifValueBytes(got.exif)).arg(file.size())));
        QCOMPARE(got.exif.GetValue(Exif::kMetaDataMakerKey).AsString(), zyxsamplegen::misreadMake(note));
        QCOMPARE(QString::fromStdString(got.exif.GetValue(Exif::kMetaDataDateTimeOriginalKey).AsString()),
                 QString("2024:01:02 03:04:05"));
        // The twin's maker note is read as the library reads it.
        QCOMPARE(exif.findKey(Exiv2::ExifKey("Exif.MakerNote.Offset")) != exif.end(), !hostile);
        if (loadKind == FullLoad && note == zyxsamplegen::MisreadMakerNote::CasioType2InLittleEndianFile) {
            // Saved as TIFF, the file holds no copies of what the entries share.
            const std::string saved = path(QStringLiteral("misread-%1-%2-saved.tif").arg(kind).arg(hostile)).toStdString();
            Zyx::ImageStatus status;
            QVERIFY2(got.image->Save(saved, Zyx::kFileFormatTIFF, Zyx::Dictionary(), &status),
                     status.GetMessage().c_str());
            const qint64 savedBytes = QFileInfo(QString::fromStdString(saved)).size();
            QVERIFY2(savedBytes <= 5000000, qPrintable(QStringLiteral("saved %1 bytes from %2").arg(savedBytes).arg(file.size())));
            QFile::remove(QString::fromStdString(saved));
        }
        if (got.image)
            got.image->Release();
    }
    QCOMPARE(log.holds("metadata entries are left out"), hostile);
}

namespace {

enum CostlyShape { SubDirectoryList, SubDirectoryListInJpeg, SubDirectoryListAsDngPrivateData, IptcInJpeg, IptcInTiff, IccInTinyChunks, SecondXmpPacket, MakerNotePreview };

// The picture of shape: hostile (its metadata costs the library far more than its bytes: 1 MiB of it, or
// 4 MiB where 1 MiB would still be quick), or its honest twin.
std::vector<unsigned char> costlyPicture(int shape, bool hostile)
{
    const std::vector<unsigned char> jpeg = testimg::encode(testimg::rgbPattern(64, 64, CV_8U), ".jpg");
    switch (shape) {
    case SubDirectoryList:
        return zyxsamplegen::tiffWithSubDirectoryList(hostile);
    case SubDirectoryListInJpeg:
        // As a camera's EXIF segment holds it: 40,000 shared bytes fill most of its 64 KB.
        return zyxsamplegen::jpegWithExifSegment(jpeg, zyxsamplegen::tiffWithSubDirectoryList(hostile, 40000));
    case SubDirectoryListAsDngPrivateData:
        return zyxsamplegen::tiffWithSubDirectoryList(hostile, 1u << 20, 4, {0xB028}, true);
    case IptcInJpeg:
        return zyxsamplegen::jpegWithIptc(jpeg, hostile ? (1u << 20) / 5 : 3);
    case IptcInTiff:
        return zyxsamplegen::tiffWithIptc(hostile ? (1u << 20) / 5 : 3);
    case IccInTinyChunks: {
        Zyx::ColorSpace* srgb = Zyx::ColorSpace::CreateSRGB();
        std::string profile(reinterpret_cast<const char*>(srgb->GetBytes()), srgb->GetByteCount());
        srgb->Release();
        if (!hostile)
            return zyxsamplegen::jpegWithIccChunks(jpeg, profile, 4);
        // 65,000 chunks of 48 bytes: a little over 4 MiB of segments.
        while (profile.size() < 65000u * 48)
            profile += profile;
        return zyxsamplegen::jpegWithIccChunks(jpeg, profile.substr(0, 65000u * 48), 65000);
    }
    case SecondXmpPacket:
        return zyxsamplegen::tiffWithTwoXmpPackets(zyxsamplegen::xmpWithProperties(2),
                                                   zyxsamplegen::xmpWithProperties(hostile ? 30000 : 20, 12));
    case MakerNotePreview:
        return zyxsamplegen::tiffWithMakerNotePreview(hostile);
    }
    return {};
}

// What the metadata the picture kept says: the part of it each shape's twin must keep.
bool keepsItsMetadata(int shape, const Exif& exif)
{
    const Exif::Impl& d = exif.GetImpl();
    switch (shape) {
    case SubDirectoryList:
    case SubDirectoryListInJpeg:
    case SubDirectoryListAsDngPrivateData:
    case MakerNotePreview:
        return exif.HasMakerNote() && exif.GetValue(Exif::kMetaDataMakerKey).AsString() == "SAMSUNG";
    case IptcInJpeg:
    case IptcInTiff: {
        const auto caption = d.iptc.findKey(Exiv2::IptcKey("Iptc.Application2.Caption"));
        return caption != d.iptc.end() && caption->toString() == "Harbour wall at low tide";
    }
    case IccInTinyChunks:
        return exif.HasICCProfile();
    case SecondXmpPacket:
        // The library keeps the last packet it parses: parsed, or past the XMP bounds kept as it stands.
        return d.xmpProperty("Xmp.xmp.Rating") != nullptr || (!d.xmpParsed && d.xmpPacket.size() > 100000);
    }
    return false;
}

} // namespace

void TestZyxFramework::costlyMetadataIsReadWithinTheCeiling_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("hostile");
    QTest::addColumn<QString>("ending");
    const struct {
        const char* name;
        CostlyShape shape;
        const char* ending;
    } shapes[] = {
        {"maker note's sub-directory list read as other makers' groups", SubDirectoryList, "tif"},
        {"maker note's sub-directory list in a JPEG's EXIF segment", SubDirectoryListInJpeg, "jpg"},
        {"maker note's sub-directory list as DNG private data", SubDirectoryListAsDngPrivateData, "tif"},
        {"IPTC of repeated data sets in a JPEG", IptcInJpeg, "jpg"},
        {"IPTC of repeated data sets in a TIFF", IptcInTiff, "tif"},
        {"colour profile in 65,000 chunks", IccInTinyChunks, "jpg"},
        {"second XMP packet of 30,000 properties", SecondXmpPacket, "tif"},
        {"maker note's preview image of 4 MiB", MakerNotePreview, "tif"},
    };
    for (const auto& s : shapes) {
        QTest::newRow(qPrintable(QStringLiteral("%1, small twin").arg(s.name))) << int(s.shape) << false << s.ending;
        QTest::newRow(s.name) << int(s.shape) << true << s.ending;
    }
}

void TestZyxFramework::costlyMetadataIsReadWithinTheCeiling()
{
    QFETCH(int, shape);
    QFETCH(bool, hostile);
    QFETCH(QString, ending);
    const std::vector<unsigned char> file = costlyPicture(shape, hostile);
    const std::string picture = path(QStringLiteral("costly-%1-%2.%3").arg(shape).arg(hostile).arg(ending)).toStdString();
    testimg::writeFile(picture, file);

    LogLines log;
    for (int loadKind : {InfoLoad, FullLoad}) {
        const long long before = processorMilliseconds();
        Loaded got;
        load(picture, loadKind, &got);
        const long long took = processorMilliseconds() - before;
        QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
        // What the ceiling bounds is processor time, the reading's in the checking program and the
        // library's here after it: a busy machine stretches the wall clock, not these. The bound catches the
        // fault (minutes, gigabytes), not the speed: that is the benchmarks'.
        const long long ceiling = (long long)Zyx::detail::MetadataCheckCpuMilliseconds(file.size());
        const long long checked = checkProcessorMilliseconds(log);
        QVERIFY2(checked >= 0, qPrintable(log.text()));
        QVERIFY2(checked <= ceiling + 1000 * Zyx::kSanitizerSlowdown,
                 qPrintable(QStringLiteral("load %1: its check took %2 ms of processor time").arg(loadKind).arg(checked)));
        QVERIFY2(took <= ceiling + 2000 * Zyx::kSanitizerSlowdown,
                 qPrintable(QStringLiteral("load %1 took %2 ms of processor time").arg(loadKind).arg(took)));
        const Exif::Impl& d = got.exif.GetImpl();
        const Zyx::ColorSpace* icc = d.icc;
        const Zyx::detail::MetadataHoldings held = Zyx::detail::CountHoldings(
            d.exif, d.iptc, d.xmpProperties.size(), d.xmpPacket.size(), icc ? icc->GetByteCount() : 0);
        QVERIFY2(held.heldBytes() <= 150u << 20,
                 qPrintable(QStringLiteral("load %1: the library holds %2").arg(loadKind).arg(held.text().c_str())));
        // The twin keeps its metadata; the hostile picture opens without it and says so. A preview image
        // of 4 MiB beside 4 MiB of values costs about the ceiling: it may go either way, counted in full.
        const bool leftOut = log.holds("The metadata of the file is left out: ");
        // A packet past the XMP bounds is never parsed: the rest of the metadata is read, the packet kept.
        if (shape != MakerNotePreview || !hostile)
            QCOMPARE(leftOut, hostile && shape != SecondXmpPacket);
        QCOMPARE(keepsItsMetadata(shape, got.exif), !leftOut);
        if (leftOut)
            QVERIFY(got.exif.GetImpl().exif.empty() && got.exif.GetImpl().iptc.empty() && !got.exif.HasICCProfile());
        if (loadKind == FullLoad) {
            // Saved as TIFF: no larger than what was opened and its pixels.
            const std::string saved = path(QStringLiteral("costly-%1-%2-saved.tif").arg(shape).arg(hostile)).toStdString();
            Zyx::ImageStatus status;
            QVERIFY2(got.image->Save(saved, Zyx::kFileFormatTIFF, Zyx::Dictionary(), &status),
                     status.GetMessage().c_str());
            const qint64 savedBytes = QFileInfo(QString::fromStdString(saved)).size();
            // The writer's own tags and room besides (about 270 KB for any picture).
            const qint64 bound = qint64(file.size()) + 64 * 64 * 3 + 512 * 1024;
            QVERIFY2(savedBytes <= bound, qPrintable(QStringLiteral("saved %1 bytes from %2").arg(savedBytes).arg(file.size())));
            QFile::remove(QString::fromStdString(saved));
        }
        if (got.image)
            got.image->Release();
    }
}

void TestZyxFramework::metadataLeftOutIsToldWithThePicture_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("reason");
    QTest::addColumn<unsigned>("iptcSets");
    // A damaged installation: the picture opens, its metadata unread, and the note says why.
    QTest::newRow("checking program missing")
        << path(QStringLiteral("no-such-program"))
        << "The metadata of the file is left out: the installation is damaged, the program that checks metadata "
           "before it is read (zyxMetadataCheck) is missing."
        << int(Zyx::LeftOutReason::CheckerMissing) << 3u;
    QTest::newRow("checking program ends without a verdict")
        << QStandardPaths::findExecutable(QStringLiteral("false")) << "The metadata of the file is left out: "
        << int(Zyx::LeftOutReason::MetadataNotChecked) << 3u;
    // 200,000 IPTC data sets cost the library far more than their megabyte.
    QTest::newRow("reading past the ceiling")
        << QString() << "The metadata of the file is left out: reading it takes more than "
        << int(Zyx::LeftOutReason::MetadataBeyondCeiling) << (1u << 20) / 5;
    QTest::newRow("checking program at hand") << QString() << QString() << -1 << 3u;
}

void TestZyxFramework::metadataLeftOutIsToldWithThePicture()
{
    QFETCH(QString, program);
    QFETCH(QString, note);
    QFETCH(int, reason);
    QFETCH(unsigned, iptcSets);
    const std::string picture = path(QStringLiteral("checked.jpg")).toStdString();
    testimg::writeFile(picture,
                       zyxsamplegen::jpegWithIptc(testimg::encode(testimg::rgbPattern(64, 64, CV_8U), ".jpg"), iptcSets));
    QVERIFY(!Zyx::detail::MetadataCheckProgram().empty());
    Zyx::detail::SetMetadataCheckProgramForTests(program.toStdString());
    const auto restore = qScopeGuard([] { Zyx::detail::SetMetadataCheckProgramForTests(std::string()); });
    LogLines log;
    for (int loadKind : {InfoLoad, FullLoad}) {
        Loaded got;
        load(picture, loadKind, &got);
        QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
        const std::vector<Zyx::LeftOutNote> notes = got.exif.GetLeftOutNotes();
        QCOMPARE(got.exif.IsMetadataLeftOut(), !note.isEmpty());
        if (note.isEmpty()) {
            QVERIFY(notes.empty());
            QVERIFY(!got.exif.GetImpl().iptc.empty());
        } else {
            QCOMPARE(int(notes.size()), 1);
            QCOMPARE(int(notes.front().reason), reason);
            QVERIFY2(QString::fromStdString(notes.front().detail).startsWith(note), notes.front().detail.c_str());
            QVERIFY(got.exif.GetImpl().iptc.empty());
            QCOMPARE(got.exif.GetSourceFileFormat(), Zyx::FileFormat(Zyx::kFileFormatJPEG));
        }
        QCOMPARE(got.image->GetWidth(), 64u);
        got.image->Release();
    }
    // The metadata alone is what such a read is for: it fails and says why.
    Loaded metadataOnly;
    load(picture, ExifLoad, &metadataOnly);
    QCOMPARE(metadataOnly.exifLoaded, note.isEmpty());
    if (!note.isEmpty())
        QCOMPARE(int(metadataOnly.status.GetCode()), int(Zyx::kImageStatusMetadataError));
}

void TestZyxFramework::directoriesSharingBytesAreNotWalkedTwice()
{
    // An ORF found by fuzzing: directories of 768 entries (more than the library reads) whose bytes
    // overlap the next one's; each cut alone, they were written back over each other, so that the
    // library read entries no walk had counted (214 entries, 64,974 bytes of values).
    QFile file(QStringLiteral(ZYX_FRAMEWORK_TEST_DATA "/overlapping-directories.orf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const Zyx::detail::MemorySource source(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    Zyx::detail::BoundedTiffBytes bounded;
    std::string reason;
    QVERIFY2(Zyx::detail::BoundedTiffMetadata(source, &bounded, &reason), reason.c_str());
    // What the library reads of the bytes the walk hands over.
    std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(bounded.data.get(), long(bounded.size)).release());
    QVERIFY(image);
    image->readMetadata();
    uint64_t valueBytes = 0;
    for (const Exiv2::Exifdatum& d : image->exifData())
        valueBytes += uint64_t(d.size());
    QVERIFY2(valueBytes <= uint64_t(bytes.size()), qPrintable(QStringLiteral("%1 entries, %2 bytes of EXIF values from a %3-byte file")
                                                                  .arg(image->exifData().count()).arg(valueBytes).arg(bytes.size())));
}

void TestZyxFramework::xmpTooLargeForAJpegSegmentIsSavedWithoutItsLargestParts()
{
    // An honest packet of 2,000 document ancestors (120 KB), as image editors leave it.
    zyxsamplegen::TiffMetadataLayout layout;
    layout.xmp = zyxsamplegen::xmpWithDocumentAncestors(2000);
    QVERIFY(layout.xmp.size() > 100000);
    const std::string picture = path("ancestors.tif").toStdString();
    const std::string saved = path("ancestors.jpg").toStdString();
    testimg::writeFile(picture, zyxsamplegen::tiffWithMetadata(layout));
    LogLines log;
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(picture, -1, metadataOptions(), &status);
    QVERIFY2(image, status.GetMessage().c_str());
    const bool savedOk = image->Save(saved, Zyx::kFileFormatJPEG, Zyx::Dictionary(), &status);
    image->Release();
    QVERIFY2(savedOk, status.GetMessage().c_str());
    QCOMPARE(log.count("XMP properties left out, the largest first (Xmp.photoshop.DocumentAncestors"), 1);

    Exif back;
    QVERIFY2(back.Load(saved, Zyx::kFileFormatUnknown, metadataOptions(), &status), status.GetMessage().c_str());
    const Exif::Impl& xmp = back.GetImpl();
    QVERIFY(xmp.xmpProperty("Xmp.xmp.Rating") != nullptr);
    QVERIFY(xmp.xmpProperty("Xmp.dc.title") != nullptr);
    QVERIFY(xmp.xmpProperty("Xmp.photoshop.DocumentAncestors") == nullptr);
    QCOMPARE(QString::fromStdString(back.GetValue(Exif::kMetaDataMakerKey).AsString()), QString("Zyx"));
}

void TestZyxFramework::xmpOfManyPropertiesIsFittedToAJpegAtOnce()
{
    // 2,000 properties of 1,000 characters (2 MB) in the TIFF's own packet, within the XMP bounds.
    zyxsamplegen::TiffMetadataLayout layout;
    layout.xmp = zyxsamplegen::xmpWithProperties(2000, 1000);
    const std::string picture = path("many-properties.tif").toStdString();
    const std::string saved = path("many-properties.jpg").toStdString();
    testimg::writeFile(picture, zyxsamplegen::tiffWithMetadata(layout));
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(picture, -1, metadataOptions(), &status);
    QVERIFY2(image, status.GetMessage().c_str());
    QCOMPARE(image->GetExif()->GetImpl().xmpProperties.size(), size_t(2001));
    LogLines log;
    const bool savedOk = image->Save(saved, Zyx::kFileFormatJPEG, Zyx::Dictionary(), &status);
    image->Release();
    QVERIFY2(savedOk, status.GetMessage().c_str());
    // One line for all that is left out.
    QCOMPARE(log.count("XMP propert"), 1);
    QVERIFY(log.holds("XMP properties left out"));

    Exif back;
    QVERIFY2(back.Load(saved, Zyx::kFileFormatUnknown, metadataOptions(), &status), status.GetMessage().c_str());
    const Exif::Impl& xmp = back.GetImpl();
    QVERIFY(xmp.xmpProperty("Xmp.xmp.Rating") != nullptr);
    // As many as fit, not a few: each takes about 1,020 bytes of the 64 KiB.
    QVERIFY2(xmp.xmpProperties.size() >= 55, qPrintable(QStringLiteral("%1 properties kept").arg(xmp.xmpProperties.size())));
}

void TestZyxFramework::exifTooLargeForAJpegSegmentIsSavedWithoutWhatDoesNotFit_data()
{
    QTest::addColumn<unsigned>("makerNoteBytes");
    QTest::addColumn<unsigned>("textBytes");
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("textsKept");
    // 100 KB of EXIF, no entry over 20 KB: without the maker note still too large, so the largest text
    // goes too.
    QTest::newRow("maker note and four texts of 20 KB") << 20000u << 20000u << 4 << 3;
    // 100 KB: without the maker note the comment fits.
    QTest::newRow("maker note of 40 KB, comment of 60 KB") << 40000u << 60000u << 1 << 1;
}

void TestZyxFramework::exifTooLargeForAJpegSegmentIsSavedWithoutWhatDoesNotFit()
{
    QFETCH(unsigned, makerNoteBytes);
    QFETCH(unsigned, textBytes);
    QFETCH(int, texts);
    QFETCH(int, textsKept);
    const std::string picture = path(QStringLiteral("large-exif-%1.tif").arg(texts)).toStdString();
    const std::string saved = path(QStringLiteral("large-exif-%1.jpg").arg(texts)).toStdString();
    testimg::writeFile(picture, zyxsamplegen::tiffWithLargeExif(makerNoteBytes, std::vector<uint32_t>(size_t(texts), textBytes)));
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(picture, -1, metadataOptions(), &status);
    QVERIFY2(image, status.GetMessage().c_str());
    QVERIFY(image->GetExif()->HasMakerNote());
    LogLines log;
    const bool savedOk = image->Save(saved, Zyx::kFileFormatJPEG, Zyx::Dictionary(), &status);
    image->Release();
    QVERIFY2(savedOk, status.GetMessage().c_str());
    QVERIFY(log.holds("does not fit a JPEG segment: left out its maker note"));
    QCOMPARE(log.holds("and 1 entry (Exif.Photo.UserComment)"), textsKept < texts);

    Exif back;
    QVERIFY2(back.Load(saved, Zyx::kFileFormatUnknown, metadataOptions(), &status), status.GetMessage().c_str());
    const Exiv2::ExifData& exif = back.GetImpl().exif;
    QVERIFY(!back.HasMakerNote());
    int kept = 0;
    for (const char* key : {"Exif.Photo.UserComment", "Exif.Photo.ImageUniqueID", "Exif.Photo.CameraOwnerName",
                            "Exif.Photo.BodySerialNumber", "Exif.Photo.LensModel"})
        kept += exif.findKey(Exiv2::ExifKey(key)) != exif.end() ? 1 : 0;
    QCOMPARE(kept, textsKept);
    QCOMPARE(QString::fromStdString(back.GetValue(Exif::kMetaDataMakerKey).AsString()), QString("Canon"));
    QCOMPARE(QString::fromStdString(back.GetValue(Exif::kMetaDataDateTimeOriginalKey).AsString()),
             QString("2024:01:02 03:04:05"));
}

void TestZyxFramework::jpegXmpBeyondItsBoundsIsNotParsed()
{
    // 4,100 attributes (45 KB) in the JPEG's own XMP segment.
    std::string packet = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                         "<rdf:Description rdf:about=\"\" xmlns:my=\"http://example.com/zyx/my/\"";
    for (int i = 0; i < 4100; ++i)
        packet += " my:a" + std::to_string(i) + "=\"v\"";
    packet += "/></rdf:RDF></x:xmpmeta>";
    std::vector<unsigned char> jpeg = testimg::encode(testimg::rgbPattern(64, 48, CV_8U), ".jpg");
    static const char kXmp[] = "http://ns.adobe.com/xap/1.0/";
    std::vector<unsigned char> segment = {0xFF, 0xE1, 0, 0};
    segment.insert(segment.end(), kXmp, kXmp + sizeof kXmp);
    segment.insert(segment.end(), packet.begin(), packet.end());
    segment[2] = static_cast<unsigned char>((segment.size() - 2) >> 8);
    segment[3] = static_cast<unsigned char>(segment.size() - 2);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    const std::string picture = path("jpeg-xmp-4100.jpg").toStdString();
    testimg::writeFile(picture, jpeg);

    LogLines log;
    for (int kind : {InfoLoad, FullLoad, ExifLoad}) {
        Loaded got;
        load(picture, kind, &got);
        QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
        QVERIFY(got.exif.GetImpl().xmpProperties.empty());
        // Kept as it stands, to be written back.
        QVERIFY(got.exif.GetXMPPacket() == packet);
        if (got.image)
            got.image->Release();
    }
    QVERIFY(log.holds("XMP packet is withheld from parsing"));
}

void TestZyxFramework::cutDirectoryChainIsLogged()
{
    // The first directory's next one is itself.
    std::vector<unsigned char> tiff = zyxsamplegen::tiffWithMetadata(zyxsamplegen::TiffMetadataLayout());
    const size_t count = size_t(tiff[8] | tiff[9] << 8);
    tiff[8 + 2 + 12 * count] = 8;
    const std::string picture = path("chain-loop.tif").toStdString();
    testimg::writeFile(picture, tiff);
    LogLines log;
    Loaded got;
    load(picture, ExifLoad, &got);
    QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
    QCOMPARE(QString::fromStdString(got.exif.GetValue(Exif::kMetaDataMakerKey).AsString()), QString("Zyx"));
    QVERIFY(log.holds("metadata entries are left out; the first because the chain of directories"));
}

// The photograph's own packet cannot be parsed and is written back as it stands: the side file's
// properties are read, and the log says that a save does not write them.
// A side file whose properties no save can write (the photograph's own packet cannot be parsed, and is
// written back as it stands) is told at the open, and asked about before a save.
void TestZyxFramework::sideFileBesideUnparsedXmpIsTold()
{
    zyxsamplegen::TiffMetadataLayout layout;
    layout.xmp = zyxsamplegen::duplicatedPropertyXmp(false);
    const std::string picture = path("unparsed-own.tif").toStdString();
    testimg::writeFile(picture, zyxsamplegen::tiffWithMetadata(layout));
    const std::string side = zyxsamplegen::xmpWithProperties(1);
    testimg::writeFile(path("unparsed-own.xmp").toStdString(), std::vector<unsigned char>(side.begin(), side.end()));
    LogLines log;
    Loaded got;
    load(picture, ExifLoad, &got);
    QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
    QVERIFY(got.exif.GetXMPPacket() == layout.xmp);
    const std::vector<Zyx::LeftOutNote> notes = got.exif.GetLeftOutNotes();
    QCOMPARE(notes.size(), size_t(1));
    QCOMPARE(int(notes.front().reason), int(Zyx::LeftOutReason::SideFileUnwritable));
    QVERIFY2(notes.front().detail == "The XMP side file unparsed-own.xmp is left out: the photograph's own XMP packet "
                                     "cannot be parsed, so no save can write the side file's properties into it.",
             notes.front().detail.c_str());
    QVERIFY(log.holds("XMP side file unparsed-own.xmp left out"));
}

namespace {

std::string g_cutPath;
std::atomic<int> g_cuts{0};
std::atomic<bool> g_cutDone{false};  // asserted on the test's thread: QtTest's checks are not for callbacks

// Cuts the file to half its length as soon as the metadata library warns about the first entry.
void cutWhileRead(const std::string& line)
{
    if (line.find("unknown Exif (TIFF) type") == std::string::npos || g_cuts++ > 0)
        return;
    struct stat st;
    g_cutDone = stat(g_cutPath.c_str(), &st) == 0 && truncate(g_cutPath.c_str(), st.st_size / 2) == 0;
}

} // namespace

void TestZyxFramework::tiffCutShortWhileItsMetadataIsRead_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("info load") << int(InfoLoad);
    QTest::newRow("full load") << int(FullLoad);
    QTest::newRow("metadata load") << int(ExifLoad);
}

void TestZyxFramework::tiffCutShortWhileItsMetadataIsRead()
{
    QFETCH(int, kind);
    zyxsamplegen::TiffMetadataLayout layout;
    layout.width = layout.height = 300;
    layout.unknownTypeThenDescriptionAtEnd = true;
    g_cutPath = path(QStringLiteral("cut-short-%1.tif").arg(kind)).toStdString();
    testimg::writeFile(g_cutPath, zyxsamplegen::tiffWithMetadata(layout));
    g_cuts = 0;
    g_cutDone = false;
    Loaded got;
    {
        LogLines log(cutWhileRead);
        load(g_cutPath, kind, &got);  // a process that maps the file dies here
    }
    QCOMPARE(int(g_cuts), 1);
    QVERIFY(g_cutDone);
    if (kind == FullLoad) {
        // The library reads the metadata here once its check, beside the decode, has passed: the pixels
        // were read whole before the cut.
        QVERIFY2(got.image, got.status.GetMessage().c_str());
        QCOMPARE(got.image->GetWidth(), 300u);
    } else {
        // The metadata as it was read.
        QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
        QCOMPARE(QString::fromStdString(got.exif.GetValue(Exif::kMetaDataMakerKey).AsString()), QString("Zyx"));
    }
    if (got.image)
        got.image->Release();
}

namespace {

std::string g_swapPath;  // replaced by a pipe once the load has opened and checked the picture
std::string g_pipePath;
std::atomic<bool> g_swapped{false};
std::atomic<bool> g_swapDone{false};  // asserted on the test's thread: the swap runs on the loading one

void swapForPipe(const std::string&)
{
    if (g_swapped.exchange(true))
        return;
    g_swapDone = mkfifo(g_pipePath.c_str(), 0600) == 0 && std::rename(g_pipePath.c_str(), g_swapPath.c_str()) == 0;
}

} // namespace

void TestZyxFramework::fileSwappedForAPipeIsNotWaitedFor_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("sideFile");  // the side file is swapped, not the picture
    QTest::newRow("picture, info load") << int(InfoLoad) << false;
    QTest::newRow("picture, full load") << int(FullLoad) << false;
    QTest::newRow("picture, metadata load") << int(ExifLoad) << false;
    QTest::newRow("side file, info load") << int(InfoLoad) << true;
}

void TestZyxFramework::fileSwappedForAPipeIsNotWaitedFor()
{
    QFETCH(int, kind);
    QFETCH(bool, sideFile);
    zyxsamplegen::TiffMetadataLayout layout;
    const QString name = QStringLiteral("swapped-%1-%2").arg(kind).arg(sideFile);
    const std::string picture = path(name + ".tif").toStdString();
    testimg::writeFile(picture, zyxsamplegen::tiffWithMetadata(layout));
    const std::string side = path(name + ".xmp").toStdString();
    const std::string packet = zyxsamplegen::xmpWithProperties(1);
    testimg::writeFile(side, std::vector<unsigned char>(packet.begin(), packet.end()));
    g_swapPath = sideFile ? side : picture;
    g_pipePath = path(name + ".fifo").toStdString();
    g_swapped = false;
    g_swapDone = false;

    LogLines log;
    Zyx::detail::SetFileOpenedHookForTests(swapForPipe);
    Loaded got;
    std::thread loading([&] { load(picture, kind, &got); });
    std::future<void> done = std::async(std::launch::async, [&] { loading.join(); });
    const bool ended = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!ended) {
        // Let the waiting open go on: a writer that comes and goes.
        const int fd = open(g_swapPath.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
        done.wait();
    }
    Zyx::detail::SetFileOpenedHookForTests(nullptr);
    QVERIFY2(ended, "the load waited on the pipe");
    QVERIFY(g_swapped);
    QVERIFY(g_swapDone);
    if (kind == FullLoad) {
        // The pixels are read after the swap: they come or a reason does.
        QVERIFY(got.image || (got.status.GetCode() != 0 && !got.status.GetMessage().empty()));
    } else {
        QVERIFY2(got.exifLoaded, got.status.GetMessage().c_str());
        QCOMPARE(QString::fromStdString(got.exif.GetValue(Exif::kMetaDataMakerKey).AsString()), QString("Zyx"));
    }
    if (sideFile)
        QVERIFY(log.holds("XMP side file left out"));
    if (got.image)
        got.image->Release();
}
