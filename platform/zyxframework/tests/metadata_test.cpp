/*
 * Checks that photograph metadata, colour profiles and camera data survive loading and saving
 * through the Zyx classes. Most tests build a small file with OpenCV, Exiv2 or hand-written bytes,
 * load it, save it under another name, and read the result back with Exiv2, libtiff or the
 * framework's own reader. Functions ending in _data fill the table whose rows Qt Test feeds one by
 * one to the test of the same name, which picks the columns up with QFETCH. A failed QVERIFY or
 * QCOMPARE returns from the test at once, so some results are held in a variable until objects are
 * released or global handlers put back. Zyx objects made with new or returned by a Create, Load or
 * Copy call are reference counted, and the tests drop their own reference with Release.
 */
#include <QtTest>
#include <cmath>
#include <exiv2/exiv2.hpp>
#include <lcms2.h>
#include <tiffio.h>

#include "ZyxFramework/CameraBody.h"
#include "ZyxFramework/ColorSpace.h"
#include "ZyxFramework/ColorTransform.h"
#include "ZyxFramework/Exif.h"
#include "ZyxFramework/Image.h"
#include "ZyxFramework/OpenCVBridge.h"
#include "ByteSource.h"
#include "JpegMetadataSegments.h"
#include "test_images.h"
#include <opencv2/imgcodecs.hpp>
#include <zyxsamplegen/metadataSamples.h>
#include "tst_zyxframework.h"

using Zyx::Exif;
using Zyx::Value;

namespace {

// Carries a rating of 4 and an orientation of 6. The rating shows whether the packet was taken
// over; the orientation shows whether a save also clears the copy of it held in XMP. It serves
// both as an embedded packet and as the content of a sidecar file.
const char kXmp[] =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
    "xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" xmp:Rating=\"4\" tiff:Orientation=\"6\"/>"
    "</rdf:RDF></x:xmpmeta>";

// A wide-gamut RGB profile that differs from sRGB.
Zyx::ColorSpace* wideProfile()
{
    // The caller owns the returned object and must call Release on it. The white point is shared
    // with sRGB, so the difference lies in the green primary and the plain 2.2 curve.
    cmsCIExyY white = {0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    // All three channels share one curve, so it is freed once, after the profile has been built
    // from it.
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    // This description is read back in metadataSurvivesSave and colours nothing else, so the two
    // texts have to change together.
    cmsMLUsetASCII(mlu, "en", "US", "Test wide RGB");
    cmsWriteTag(p, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
    cmsUInt32Number size = 0;
    // With a null buffer lcms2 just reports the size needed; the second call then fills a vector
    // of exactly that size.
    cmsSaveProfileToMem(p, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(p, bytes.data(), &size);
    cmsCloseProfile(p);
    return new Zyx::ColorSpace(bytes);
}

// Metadata is loaded on request: with an empty dictionary the maker and the profile stay unset, as
// loadOptionsAndSidecar checks. Tests that look at metadata after a load therefore pass these
// options.
Zyx::Dictionary allLoadOptions()
{
    Zyx::Dictionary o;
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Value(true));
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Value(true));
    o.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Value(true));
    return o;
}

// Gives the tests a reader independent of the framework, so that a mistake made alike in its
// writing and its reading still shows. Exiv2 throws when the file cannot be opened or read, so the
// result is not null.
std::unique_ptr<Exiv2::Image> openWithExiv2(const std::string& path)
{
    Exiv2::XmpParser::initialize();
    // Taking the pointer out with release() works whichever smart pointer Exiv2's open returns.
    std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(path).release());
    image->readMetadata();
    return image;
}

// A "camera" file: a JPEG with EXIF (a Canon body and lens, orientation 6), XMP and a colour profile,
// written by exiv2.
void writeCameraJpeg(const std::string& source)
{
    // Exiv2 edits an existing file, so a plain JPEG has to be on disk first. It is 200 wide and
    // 100 high as stored, which lets a test tell whether orientation 6 has been applied.
    testimg::writeFile(source, testimg::encode(testimg::rgbPattern(200, 100, CV_8U), ".jpg"));
    Exiv2::XmpParser::initialize();
    std::unique_ptr<Exiv2::Image> cam(Exiv2::ImageFactory::open(source).release());
    cam->readMetadata();
    Exiv2::ExifData& e = cam->exifData();
    e["Exif.Image.Make"] = "Canon";
    e["Exif.Image.Model"] = "Canon EOS 5D";
    e["Exif.Image.Orientation"] = uint16_t(6);
    e["Exif.Photo.DateTimeOriginal"] = "2023:01:02 03:04:05";
    e["Exif.Photo.FocalLength"] = Exiv2::URational(50, 1);
    e["Exif.Photo.FocalLengthIn35mmFilm"] = uint16_t(50);
    Exiv2::UShortValue lens;
    // Long end first, with one unit per millimetre: a 24 to 105 mm lens.
    // sourceExifCarriedThroughSave expects these numbers back with the short end first.
    lens.read("105 24 1");  // Canon maker note: long, short focal length, units per mm
    e.add(Exiv2::ExifKey("Exif.CanonCs.Lens"), &lens);
    Exiv2::XmpData& x = cam->xmpData();
    x["Xmp.dc.description"] = "lang=\"x-default\" Harbour at dawn";
    Zyx::ColorSpace* profile = wideProfile();
    // The buffer takes its own copy of the bytes, so the profile can be released before the file
    // is written.
    Exiv2::DataBuf buf(profile->GetBytes(), static_cast<long>(profile->GetByteCount()));
    // The false turns off Exiv2's own check of the profile data.
    cam->setIccProfile(buf, false);
    profile->Release();
    // Until this call the changes exist in memory alone; the file on disk is still the plain JPEG.
    cam->writeMetadata();
}

// A missing tag comes back as a marker text instead of an end iterator being dereferenced, so a
// test can compare for absence in the same way as for a value.
std::string exifText(Exiv2::Image& image, const char* key)
{
    const auto it = image.exifData().findKey(Exiv2::ExifKey(key));
    return it == image.exifData().end() ? std::string("<absent>") : it->toString();
}

} // namespace

void TestZyxFramework::metadataSurvivesSave_data()
{
    // The rows differ in the file extension alone. Save is given -1 as its format, so the name is
    // what tells JPEG from TIFF here.
    QTest::addColumn<QString>("name");
    QTest::newRow("jpeg") << "meta.jpg";
    QTest::newRow("tiff") << "meta.tif";
}

void TestZyxFramework::metadataSurvivesSave()
{
    QFETCH(QString, name);
    Zyx::Image* image = testimg::imageFromRgb(testimg::rgbPattern(120, 80, CV_8U));
    Exif* exif = new Exif;
    // SetValue returns false for a key it does not know, so each call is checked; otherwise a
    // refused key would show up much later as a missing tag.
    QVERIFY(exif->SetValue(Exif::kMetaDataMakerKey, Value("TestMaker")));
    QVERIFY(exif->SetValue(Exif::kMetaDataModelKey, Value("T-1")));
    QVERIFY(exif->SetValue(Exif::kMetaDataDateTimeOriginalKey, Value("2024:05:06 07:08:09")));
    QVERIFY(exif->SetValue(Exif::kMetaDataFocalLengthKey, Value(24.0)));
    QVERIFY(exif->SetValue(Exif::kMetaDataApertureKey, Value(2.8)));
    QVERIFY(exif->SetValue(Exif::kMetaDataOrientationKey, Value(6)));
    QVERIFY(exif->SetXMPPacket(kXmp));
    // What the save task does before writing.
    QVERIFY(exif->SetValue(Exif::kMetaDataSoftwareKey, Value("Zyx Orthix 2")));
    // Replaces the 6 set above. Zero stands for no orientation, and the checks below expect it to
    // remove both the EXIF tag and the XMP property.
    QVERIFY(exif->SetValue(Exif::kMetaDataOrientationKey, Value(0)));
    Zyx::ColorSpace* profile = wideProfile();
    image->SetColorSpace(profile);
    image->SetExif(exif);
    // The image goes on using the record during Save, so this gives up the test's reference alone.
    // The profile's reference is kept until the end because its bytes are compared with the saved
    // ones.
    exif->Release();

    const std::string p = path(name).toStdString();
    Zyx::ImageStatus status;
    QVERIFY2(image->Save(p, -1, Zyx::Dictionary(), &status), status.GetMessage().c_str());
    image->Release();

    auto saved = openWithExiv2(p);
    QCOMPARE(QString::fromStdString(exifText(*saved, "Exif.Image.Make")), QString("TestMaker"));
    QCOMPARE(QString::fromStdString(exifText(*saved, "Exif.Image.Model")), QString("T-1"));
    QCOMPARE(QString::fromStdString(exifText(*saved, "Exif.Image.Software")), QString("Zyx Orthix 2"));
    QCOMPARE(QString::fromStdString(exifText(*saved, "Exif.Photo.DateTimeOriginal")), QString("2024:05:06 07:08:09"));
    // EXIF stores the aperture as a fraction, so 2.8 is expected as 28/10 and not as a decimal.
    QCOMPARE(QString::fromStdString(exifText(*saved, "Exif.Photo.FNumber")), QString("28/10"));
    QCOMPARE(QString::fromStdString(exifText(*saved, "Exif.Image.Orientation")), QString("<absent>"));
    // The test never sets this tag; its value is the width of the 120 x 80 picture, so the save
    // has to fill it in.
    QCOMPARE(QString::fromStdString(exifText(*saved, "Exif.Photo.PixelXDimension")), QString("120"));
    const auto rating = saved->xmpData().findKey(Exiv2::XmpKey("Xmp.xmp.Rating"));
    QVERIFY(rating != saved->xmpData().end());
    QCOMPARE(QString::fromStdString(rating->toString()), QString("4"));
    // The packet came in with orientation 6. If it stayed, a reader that prefers XMP would turn a
    // picture whose EXIF says nothing about turning.
    QVERIFY(saved->xmpData().findKey(Exiv2::XmpKey("Xmp.tiff.Orientation")) == saved->xmpData().end());
    QVERIFY(saved->iccProfileDefined());
    const Exiv2::DataBuf* icc = saved->iccProfile();
    // Sizes come first: the comparison after it reads as many bytes as the original profile has,
    // and would run past a shorter saved one.
    QCOMPARE(size_t(icc->size_), profile->GetByteCount());
    QVERIFY(std::equal(profile->GetBytes(), profile->GetBytes() + profile->GetByteCount(), icc->pData_));

    // Our own reader sees the same, with the orientation reading 0.
    Zyx::Image* info = Zyx::LoadInfoImage(p, -1, allLoadOptions(), &status);
    QVERIFY(info);
    QCOMPARE(info->GetExif()->GetValue(Exif::kMetaDataOrientationKey).AsUnsignedInt(), 0u);
    QCOMPARE(info->GetExif()->GetValue(Exif::kMetaDataApertureKey).AsDouble(), 2.8);
    // The returned profile is the caller's own and needs its own Release, apart from that of the
    // image.
    Zyx::ColorSpace* back = info->GetExif()->GetICCProfileCopy();
    QVERIFY(back);
    QCOMPARE(QString::fromStdString(back->GetDescription()), QString("Test wide RGB"));
    back->Release();
    info->Release();
    profile->Release();
}

// Metadata of real photographs that the metadata library cannot parse or only partly knows survives a
// save as the save task makes it.
void TestZyxFramework::unparsedMetadataSurvivesSave_data()
{
    // The sample travels through the table as an int, a type Qt Test handles without registration,
    // and is cast back to the enumeration when the metadata is added.
    QTest::addColumn<int>("sample");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("savedAs");  // the saved file's extension, when not the source's
    QTest::newRow("XMP with duplicated properties") << int(zyxsamplegen::MetadataSample::DuplicatedXmp) << "dup.jpg"
                                                    << "";
    QTest::newRow("16-bit TIFF, camera only in such XMP")
        << int(zyxsamplegen::MetadataSample::CameraOnlyInDuplicatedXmp) << "dup16.tif" << "";
    QTest::newRow("IPTC, maker note and XMP") << int(zyxsamplegen::MetadataSample::IptcMakerNoteXmp) << "iptc.jpg"
                                              << "";
    QTest::newRow("author's comment") << int(zyxsamplegen::MetadataSample::AuthorComment) << "comment.jpg" << "";
    // Shares its source name with the row before. That is harmless because each run writes the
    // source afresh before adding the sample's metadata.
    QTest::newRow("author's comment saved as TIFF")
        << int(zyxsamplegen::MetadataSample::AuthorComment) << "comment.jpg" << ".tif";
    QTest::newRow("author's comment and a description, saved as TIFF")
        << int(zyxsamplegen::MetadataSample::AuthorCommentAndDescription) << "described.jpg" << ".tif";
}

void TestZyxFramework::unparsedMetadataSurvivesSave()
{
    QFETCH(int, sample);
    QFETCH(QString, name);
    QFETCH(QString, savedAs);
    // The prefix keeps source and result apart when savedAs is empty: source-dup.jpg is saved as
    // dup.jpg. Without it the save would overwrite the file it is later compared with.
    const std::string source = path("source-" + name).toStdString();
    // This looks at the source's extension, not the saved one. A JPEG source gets 8-bit pixels,
    // while the TIFF row gets 16-bit ones.
    const bool tiff = name.endsWith(".tif");
    QVERIFY(cv::imwrite(source, testimg::rgbPattern(160, 120, tiff ? CV_16U : CV_8U)));
    std::string error;
    QVERIFY2(zyxsamplegen::addSampleMetadata(source, zyxsamplegen::MetadataSample(sample), &error), error.c_str());

    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(source, -1, allLoadOptions(), &status);
    QVERIFY2(image, status.GetMessage().c_str());
    // What the save task does before writing.
    QVERIFY(image->GetExif()->SetValue(Exif::kMetaDataSoftwareKey, Value("Zyx Orthix 2")));
    QVERIFY(image->GetExif()->SetValue(Exif::kMetaDataOrientationKey, Value(0)));
    // A non-empty savedAs replaces the extension, so comment.jpg with .tif becomes comment.tif.
    const std::string saved =
        path(savedAs.isEmpty() ? name : QFileInfo(name).completeBaseName() + savedAs).toStdString();
    QVERIFY2(image->Save(saved, -1, Zyx::Dictionary(), &status), status.GetMessage().c_str());
    image->Release();
    // Source and result are compared as files, after the image is gone, so nothing still held in
    // memory can stand in for what was written.
    const std::vector<std::string> lost = zyxsamplegen::lostMetadata(source, saved);
    // The message may be evaluated even when the check passes, and front() on an empty vector is
    // undefined, hence the second test of empty(). On failure the first lost item is shown.
    QVERIFY2(lost.empty(), lost.empty() ? "" : lost.front().c_str());
}

// A saved JPEG keeps every comment of the JPEG it came from, in their order, and its JFIF density.
void TestZyxFramework::jpegCommentsAndDensitySurviveSave()
{
    std::vector<unsigned char> jpeg = testimg::encode(testimg::rgbPattern(160, 120, CV_8U), ".jpg");
    // The fixed offsets below hold only if a JFIF segment directly follows the start marker: its
    // length is then at bytes 4 and 5, the name at 6, the density unit at 13 and the two densities
    // at 14 to 17.
    QVERIFY(jpeg.size() > 20 && jpeg[3] == 0xE0 && std::memcmp(&jpeg[6], "JFIF", 4) == 0);
    jpeg[13] = 1;  // dots per inch: 350 x 350
    // Densities are big-endian 16-bit numbers: 350 is stored as 1 and 94, since 1 x 256 + 94 =
    // 350. A value above 255 makes both bytes count.
    jpeg[14] = 350 >> 8;
    jpeg[15] = 350 & 0xFF;
    jpeg[16] = 350 >> 8;
    jpeg[17] = 350 & 0xFF;
    const std::vector<std::string> comments = {"Author: A. Photographer", "Licence: CC BY 4.0", "Scanned 2024"};
    // The segment length counts its own two bytes but not the marker, so 4 plus the length is the
    // first byte after the segment. A length of 16 gives offset 20.
    size_t at = 4 + (size_t(jpeg[4]) << 8 | jpeg[5]);
    for (const std::string& comment : comments) {
        // The length again includes its own two bytes: the 23 characters of the first comment give
        // 25. The high byte is fixed at 0, so a comment here may have at most 253 bytes.
        std::vector<unsigned char> segment = {0xFF, 0xFE, 0, static_cast<unsigned char>(comment.size() + 2)};
        segment.insert(segment.end(), comment.begin(), comment.end());
        jpeg.insert(jpeg.begin() + long(at), segment.begin(), segment.end());
        // Moving past the segment just inserted puts the next comment behind it; a fixed position
        // would reverse their order.
        at += segment.size();
    }
    const std::string source = path("comments.jpg").toStdString();
    testimg::writeFile(source, jpeg);

    // Saved, and the saved file saved again: each keeps the comments byte for byte.
    std::string from = source;
    // The second round loads what the first one wrote, which would show comments being doubled,
    // dropped or reordered by repeated saves.
    for (int round = 1; round <= 2; ++round) {
        const std::string saved = path(QStringLiteral("comments-saved-%1.jpg").arg(round)).toStdString();
        Zyx::ImageStatus status;
        Zyx::Image* image = Zyx::LoadFullImage(from, -1, allLoadOptions(), &status);
        QVERIFY2(image, status.GetMessage().c_str());
        // The result is kept so that the image is released before a failed check can leave the
        // function.
        const bool savedOk = image->Save(saved, Zyx::kFileFormatJPEG, Zyx::Dictionary(), &status);
        image->Release();
        QVERIFY2(savedOk, status.GetMessage().c_str());

        const Zyx::detail::FileSource file(saved);
        std::vector<uint8_t> segments;
        // Reads the saved file in two steps: the metadata segments are gathered from the file
        // first, then the comments and the density are picked out of those bytes.
        QVERIFY(Zyx::detail::BoundedJpegMetadata(file, &segments));
        std::vector<std::string> got;
        Zyx::detail::JfifDensity density;
        Zyx::detail::ReadJpegCommentsAndDensity(segments, &got, &density);
        QCOMPARE(got, comments);
        QVERIFY(density.present);
        QCOMPARE(int(density.units), 1);
        QCOMPARE(int(density.x), 350);
        QCOMPARE(int(density.y), 350);
        from = saved;
    }
}

// A colour profile larger than any real one is taken as damaged: the picture opens without it, while a
// real profile in several chunks is kept.
void TestZyxFramework::oversizedProfileIsLeftOut_data()
{
    QTest::addColumn<int>("chunks");
    // Zero means that the real profile is split evenly over the chunks; any other value is the
    // payload of each chunk in an enlarged profile.
    QTest::addColumn<int>("chunkBytes");
    QTest::addColumn<bool>("kept");
    QTest::newRow("real profile in two chunks") << 2 << 0 << true;
    // The chunk count is a single byte, so 255 is its largest value. The payload is the largest
    // too: a segment length of 65535 less its own 2 bytes and the 14 of the ICC header leaves
    // 65519.
    QTest::newRow("255 chunks, 16.6 MB") << 255 << (65535 - 2 - 14) << false;
}

void TestZyxFramework::oversizedProfileIsLeftOut()
{
    QFETCH(int, chunks);
    QFETCH(int, chunkBytes);
    QFETCH(bool, kept);
    Zyx::ColorSpace* wide = wideProfile();
    std::vector<unsigned char> profile(wide->GetBytes(), wide->GetBytes() + wide->GetByteCount());
    wide->Release();
    // The enlarged profile keeps the real one at its front and is filled up with p. For the real
    // one the division rounds up so that two chunks hold all of it: 561 bytes would give 281 and
    // 280.
    if (chunkBytes > 0)
        profile.resize(size_t(chunks) * size_t(chunkBytes), 'p');
    else
        chunkBytes = int(profile.size() + 1) / chunks;
    std::vector<unsigned char> segments;
    for (int i = 0; i < chunks; ++i) {
        const size_t from = size_t(i) * size_t(chunkBytes);
        // The last chunk takes what is left, which may be less than chunkBytes.
        const size_t size = std::min(size_t(chunkBytes), profile.size() - from);
        // Two bytes for the length itself and 14 for the header: the 12-byte identifier with its
        // closing zero, the chunk number and the chunk count.
        const size_t length = 2 + 14 + size;
        const unsigned char head[] = {0xFF, 0xE2, (unsigned char)(length >> 8), (unsigned char)length};
        segments.insert(segments.end(), head, head + 4);
        const char id[] = "ICC_PROFILE";
        // sizeof includes the terminating zero, which belongs to the identifier in the file.
        segments.insert(segments.end(), id, id + sizeof id);
        // Chunk numbers start at 1, so the last of 255 still fits into the byte.
        segments.push_back((unsigned char)(i + 1));
        segments.push_back((unsigned char)chunks);
        segments.insert(segments.end(), profile.begin() + long(from), profile.begin() + long(from + size));
    }
    std::vector<unsigned char> file = testimg::encode(testimg::rgbPattern(120, 80, CV_8U), ".jpg");
    // Offset 2 is just behind the start marker, so the profile stands ahead of everything the
    // encoder wrote.
    file.insert(file.begin() + 2, segments.begin(), segments.end());
    const std::string p = path(QStringLiteral("profile-%1.jpg").arg(chunks)).toStdString();
    testimg::writeFile(p, file);

    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(p, -1, allLoadOptions(), &status);
    QVERIFY2(image, status.GetMessage().c_str());
    QCOMPARE(image->GetWidth(), 120u);
    // The load has to succeed in both rows; the rows differ in whether the profile is there
    // afterwards.
    QCOMPARE(image->GetExif()->HasICCProfile(), kept);
    if (kept) {
        Zyx::ColorSpace* back = image->GetExif()->GetICCProfileCopy();
        // Equal sizes show that both chunks were joined, not just the first one taken.
        QCOMPARE(back->GetByteCount(), profile.size());
        back->Release();
    }
    image->Release();
}

namespace {

// A file whose reads are counted.
class CountingSource : public Zyx::detail::FileSource {
public:
    using FileSource::FileSource;
    // Counts the bytes asked for, before reading, so a read that fails or comes up short counts in
    // full as well.
    bool read(uint64_t offset, void* buffer, size_t n) const override
    {
        bytesRead += n;
        return FileSource::read(offset, buffer, n);
    }
    // Has to be mutable because read is const in the base class.
    mutable uint64_t bytesRead = 0;
};

// count segments of the given marker, each with the identifier and filled up to segmentBytes.
std::vector<unsigned char> segments(unsigned char marker, const std::string& id, int count, int segmentBytes)
{
    // segmentBytes is the value of the length field, so a segment takes two bytes more in the file
    // because of its marker. It must be at least 2 plus the size of the identifier, and at most
    // 65535 to fit the field; a smaller value would make the resize cut into the identifier.
    std::vector<unsigned char> out;
    for (int i = 0; i < count; ++i) {
        const size_t length = size_t(segmentBytes);
        const unsigned char head[] = {0xFF, marker, (unsigned char)(length >> 8), (unsigned char)length};
        out.insert(out.end(), head, head + 4);
        out.insert(out.end(), id.begin(), id.end());
        out.resize(out.size() + length - 2 - id.size(), 'x');
    }
    return out;
}

} // namespace

// A photograph padded with metadata segments that the bounds leave out is read without them: opening it
// costs no more reading than the photograph, and its pixels are the photograph's.
void TestZyxFramework::paddedJpegIsReadWithoutItsPadding_data()
{
    QTest::addColumn<int>("marker");
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<int>("count");
    QTest::newRow("4 MB of comments") << 0xFE << QByteArray() << 64;
    // The length is given explicitly because the identifier ends in a zero byte: 34 characters and
    // the zero make 35. Without it the zero would be left out.
    QTest::newRow("4 MB of extended XMP") << 0xE1 << QByteArray("http://ns.adobe.com/xmp/extension/", 35) << 64;
    // The identifier contains zeros, so its length is explicit here too. After the 12-byte name
    // come chunk number 1 and the count 80, and since the same identifier is repeated, each
    // segment claims to be the first of 80.
    QTest::newRow("a 5 MB colour profile") << 0xE2 << QByteArray("ICC_PROFILE\0\1\x50", 14) << 80;
}

void TestZyxFramework::paddedJpegIsReadWithoutItsPadding()
{
    QFETCH(int, marker);
    QFETCH(QByteArray, id);
    QFETCH(int, count);
    const std::vector<unsigned char> plain = testimg::encode(testimg::rgbPattern(300, 200, CV_8U), ".jpg");
    std::vector<unsigned char> padded = plain;
    const std::vector<unsigned char> padding = segments((unsigned char)marker, id.toStdString(), count, 65535);
    // The padding goes directly behind the start marker, so a reader has to get past all of it
    // before it reaches the picture.
    padded.insert(padded.begin() + 2, padding.begin(), padding.end());
    const std::string plainPath = path("plain.jpg").toStdString();
    const std::string paddedPath = path("padded.jpg").toStdString();
    testimg::writeFile(plainPath, plain);
    testimg::writeFile(paddedPath, padded);

    CountingSource source(paddedPath);
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    // The content returned is not looked at here; this call is made for the count of bytes it
    // reads. The pixels are compared through LoadFullImage further down.
    QVERIFY(Zyx::detail::ReadBoundedJpeg(source, &bytes, &size));
    // The walk reads a few bytes of each segment's head; the comments' bound keeps 64 KiB of them.
    const uint64_t allowed = plain.size() + (64u << 10) + uint64_t(count) * 64;
    QVERIFY2(source.bytesRead <= allowed, qPrintable(QStringLiteral("%1 bytes read of a %2-byte file, %3 allowed")
                                                         .arg(source.bytesRead).arg(padded.size()).arg(allowed)));

    Zyx::ImageStatus status;
    Zyx::Image* expected = Zyx::LoadFullImage(plainPath, -1, allLoadOptions(), &status);
    QVERIFY2(expected, status.GetMessage().c_str());
    Zyx::Image* got = Zyx::LoadFullImage(paddedPath, -1, allLoadOptions(), &status);
    QVERIFY2(got, status.GetMessage().c_str());
    // Both files hold the same compressed picture, so the decoded samples must agree exactly
    // despite JPEG being lossy; the largest difference has to be 0.
    QCOMPARE(cv::norm(Zyx::AsMat(*got), Zyx::AsMat(*expected), cv::NORM_INF), 0.0);
    QVERIFY(!got->GetExif()->HasICCProfile());
    got->Release();
    expected->Release();
}

// Follows a camera file through a whole edit: load the JPEG, copy its EXIF, attach the copy and
// the source profile to a new 16-bit picture, save that as TIFF and load it again.
void TestZyxFramework::sourceExifCarriedThroughSave()
{
    const std::string source = path("camera.jpg").toStdString();
    writeCameraJpeg(source);

    Zyx::ImageStatus status;
    Zyx::Image* opened = Zyx::LoadFullImage(source, -1, allLoadOptions(), &status);
    QVERIFY2(opened, status.GetMessage().c_str());
    QCOMPARE(opened->GetPixelWidth(), 200u);  // stored pixels, not turned by the orientation
    // A reference into the opened image, so that image has to stay alive until the EXIF and the
    // profile have been taken from it.
    const Exif& sourceExif = *opened->GetExif();
    QCOMPARE(sourceExif.GetValue(Exif::kMetaDataOrientationKey).AsUnsignedInt(), 6u);
    QVERIFY(Zyx::CameraBody::IsOriginalFromCamera(sourceExif));
    const Zyx::ValueArray lensInfo = sourceExif.GetValue(Exif::kMetaDataZyxLensInfoKey).AsValueArray();
    QCOMPARE(lensInfo.Count(), 4u);
    // The short end comes first here, although the maker note holds the long one first.
    QCOMPARE(lensInfo.GetValueAtIndex(0).AsDouble(), 24.0);
    QCOMPARE(lensInfo.GetValueAtIndex(1).AsDouble(), 105.0);

    // The save task's steps: copy the EXIF, set software and orientation, write with the source profile.
    Exif* exif = new Exif(sourceExif);
    exif->SetValue(Exif::kMetaDataSoftwareKey, Value("Zyx Orthix 2"));
    exif->SetValue(Exif::kMetaDataOrientationKey, Value(0));
    QCOMPARE(sourceExif.GetValue(Exif::kMetaDataOrientationKey).AsInt(), 6);  // the copy is independent
    // Width 100 and height 200: the 200 x 100 source as it stands once orientation 6 is applied,
    // which is why the orientation is set to 0. Only size, depth and metadata are checked later,
    // so the pixel values do not matter.
    Zyx::PixelData* pixels = Zyx::PixelData::Create(Zyx::kSampleTypeUInt16, Zyx::kSampleLayoutInterleavedRGB, 100, 200);
    Zyx::Image* out = Zyx::CreateImageFromPixelData(pixels);
    pixels->Release();
    Zyx::ColorSpace* icc = sourceExif.GetICCProfileCopy();
    QVERIFY(icc);
    out->SetColorSpace(icc);
    out->SetExif(exif);
    icc->Release();
    exif->Release();
    const std::string target = path("camera_ZyxPE.tif").toStdString();
    QVERIFY2(out->Save(target, -1, Zyx::Dictionary(), &status), status.GetMessage().c_str());
    out->Release();
    opened->Release();

    Zyx::Image* saved = Zyx::LoadInfoImage(target, -1, allLoadOptions(), &status);
    QVERIFY(saved);
    QCOMPARE(saved->GetWidth(), 100u);
    QCOMPARE(saved->GetPixelFormat().GetSampleSize(), 16u);
    const Exif& e = *saved->GetExif();
    QCOMPARE(QString(e.GetValue(Exif::kMetaDataMakerKey).AsCStr()), QString("Canon"));
    QCOMPARE(QString(e.GetValue(Exif::kMetaDataSoftwareKey).AsCStr()), QString("Zyx Orthix 2"));
    QCOMPARE(QString(e.GetValue(Exif::kMetaDataDateTimeOriginalKey).AsCStr()), QString("2023:01:02 03:04:05"));
    QCOMPARE(e.GetValue(Exif::kMetaDataOrientationKey).AsInt(), 0);
    QCOMPARE(e.GetValue(Exif::kMetaDataExifFocalLengthIn35mmFilmKey).AsInt(), 50);
    // The description was written into the source's XMP, so finding it here shows that the packet
    // went along with the copied EXIF.
    QVERIFY(QString::fromStdString(e.GetXMPPacket()).contains("Harbour at dawn"));
    QVERIFY(e.HasICCProfile());
    QVERIFY(!Zyx::CameraBody::IsOriginalFromCamera(e));  // written by us now
    saved->Release();
}

namespace {

// What libtiff says while it reads a file.
QStringList g_tiffMessages;

// A libtiff handler of this form gets no pointer of the caller's, so the messages go into a global
// list. The test clears it before use, since it would otherwise still hold those of the row
// before.
void collectTiffMessage(const char* module, const char* format, va_list args)
{
    char text[512];
    // Longer messages are cut at 511 characters, and the text is always terminated.
    std::vsnprintf(text, sizeof text, format, args);
    g_tiffMessages << QStringLiteral("%1: %2").arg(QString::fromUtf8(module ? module : ""), QString::fromUtf8(text));
}

} // namespace

// The first directory of a saved TIFF is the file's own: the resolution, its unit and the orientation
// copied there from a camera's or editor's EXIF hold only values TIFF readers take, while a JPEG's EXIF
// keeps what it had.
void TestZyxFramework::tiffOwnTagsHoldWhatReadersTake_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Concerns the TIFF alone: when false, the tag must be absent there. The JPEG has to keep the
    // value in each row.
    QTest::addColumn<bool>("kept");
    QTest::newRow("resolution unit 0") << "Exif.Image.ResolutionUnit" << "0" << false;
    QTest::newRow("resolution unit 4") << "Exif.Image.ResolutionUnit" << "4" << false;
    QTest::newRow("resolution unit cm") << "Exif.Image.ResolutionUnit" << "3" << true;
    // The two resolutions are one field to readers: either refused leaves both out.
    QTest::newRow("resolution 0/0") << "Exif.Image.XResolution" << "0/0" << false;
    QTest::newRow("resolution 300/0") << "Exif.Image.YResolution" << "300/0" << false;
    QTest::newRow("resolution 300/1") << "Exif.Image.XResolution" << "300/1" << true;
    QTest::newRow("orientation 0") << "Exif.Image.Orientation" << "0" << false;
    // TIFF defines orientations 1 to 8, so the rows take the values just outside that range and
    // the highest one inside it.
    QTest::newRow("orientation 9") << "Exif.Image.Orientation" << "9" << false;
    QTest::newRow("orientation 8") << "Exif.Image.Orientation" << "8" << true;
}

void TestZyxFramework::tiffOwnTagsHoldWhatReadersTake()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, kept);
    // The row name becomes part of the file name, so its slash is replaced as well; in 300/0 it
    // would otherwise name a directory.
    const std::string source = path("resolution-" + QString(QTest::currentDataTag()).replace(' ', '-').replace('/', '-') + ".jpg").toStdString();
    testimg::writeFile(source, testimg::encode(testimg::rgbPattern(120, 80, CV_8U), ".jpg"));
    {
        Exiv2::XmpParser::initialize();
        std::unique_ptr<Exiv2::Image> editor(Exiv2::ImageFactory::open(source).release());
        editor->readMetadata();
        Exiv2::ExifData& e = editor->exifData();
        e["Exif.Image.Make"] = "TestMaker";
        // Ordinary values first, so that the row's value is the one unusual thing in the file.
        e["Exif.Image.XResolution"] = Exiv2::URational(72, 1);
        e["Exif.Image.YResolution"] = Exiv2::URational(72, 1);
        e["Exif.Image.ResolutionUnit"] = uint16_t(2);
        e["Exif.Image.Orientation"] = uint16_t(1);
        // The text is parsed into the type the entry already has from the lines above, and
        // setValue returns 0 on success. A value that did not parse would leave the row testing
        // nothing.
        QCOMPARE(e[key.toStdString()].setValue(value.toStdString()), 0);
        editor->writeMetadata();
    }
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(source, -1, allLoadOptions(), &status);
    QVERIFY2(image, status.GetMessage().c_str());
    const std::string tiff = source + ".tif";
    const std::string jpeg = source + ".saved.jpg";
    QVERIFY2(image->Save(tiff, -1, Zyx::Dictionary(), &status), status.GetMessage().c_str());
    QVERIFY2(image->Save(jpeg, -1, Zyx::Dictionary(), &status), status.GetMessage().c_str());
    image->Release();

    g_tiffMessages.clear();
    // The handlers are global to the process, so the previous ones are kept and put back below. No
    // check may stand in between: a failing one would return and leave the collector installed,
    // which is why a failed open is tested later.
    const TIFFErrorHandler warnings = TIFFSetWarningHandler(collectTiffMessage);
    const TIFFErrorHandler errors = TIFFSetErrorHandler(collectTiffMessage);
    TIFF* read = TIFFOpen(tiff.c_str(), "r");
    QString shown;
    if (read) {
        const ttag_t tag = ttag_t(Exiv2::ExifKey(key.toStdString()).tag());
        // TIFFGetField writes through the pointer it is given without knowing its type: a float
        // for the two resolutions, 16 bits for the unit and the orientation. The variable has to
        // match the tag.
        uint16_t number = 0;
        float real = 0;
        const bool rational = tag == TIFFTAG_XRESOLUTION || tag == TIFFTAG_YRESOLUTION;
        // TIFFGetField reports an absent tag as a failure, where TIFFGetFieldDefaulted would
        // supply a default and hide the absence. shown then stays empty; a stored resolution of
        // 300 becomes 300/1, the form used in the table.
        if (rational ? TIFFGetField(read, tag, &real) : TIFFGetField(read, tag, &number))
            shown = rational ? QString::number(double(real)) + "/1" : QString::number(number);
        TIFFClose(read);
    }
    TIFFSetWarningHandler(warnings);
    TIFFSetErrorHandler(errors);
    QVERIFY(read);
    // A message of either kind fails the test, so the file must open without a warning even when
    // the tag's value looks right.
    QVERIFY2(g_tiffMessages.isEmpty(), qPrintable(g_tiffMessages.join('\n')));
    QCOMPARE(shown, kept ? value : QString());

    auto saved = openWithExiv2(jpeg);
    // The JPEG keeps the value as the editor wrote it, even 0/0, which the TIFF must leave out.
    QCOMPARE(QString::fromStdString(exifText(*saved, key.toUtf8().constData())), value);
}

// IPTC times keep the form they were written in, with or without a zone, in JPEG and TIFF saves of
// JPEG and TIFF photographs.
void TestZyxFramework::iptcTimesKeepTheirForm_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("saved");
    // Gives four rows, each source format with each target format.
    for (const char* from : {"jpg", "tif"}) {
        for (const char* to : {"jpg", "tif"})
            QTest::addRow("%s to %s", from, to) << from << to;
    }
}

void TestZyxFramework::iptcTimesKeepTheirForm()
{
    QFETCH(QString, source);
    QFETCH(QString, saved);
    const std::string original = path("iptc-times-" + source + "." + source).toStdString();
    QVERIFY(cv::imwrite(original, testimg::rgbPattern(120, 80, CV_8U)));
    // As an editor writes them: one time without a zone, one with.
    const std::vector<std::pair<const char*, std::string>> times{
        {"Iptc.Application2.TimeCreated", "154444"}, {"Iptc.Application2.DigitizationTime", "081500-0500"}};
    {
        Exiv2::XmpParser::initialize();
        std::unique_ptr<Exiv2::Image> editor(Exiv2::ImageFactory::open(original).release());
        editor->readMetadata();
        Exiv2::IptcData& iptc = editor->iptcData();
        iptc["Iptc.Application2.Caption"] = "Harbour wall at low tide";
        for (const auto& time : times) {
            // A StringValue is written as the characters given. Exiv2's own time type would add a
            // zone to 154444 and remove the very case under test.
            Exiv2::StringValue written(time.second);
            iptc.add(Exiv2::IptcKey(time.first), &written);
        }
        editor->writeMetadata();
    }
    // A data set as the file holds it: marker, record, number, big-endian length, the bytes.
    const auto dataSet = [](const char* key, const std::string& bytes) {
        // For TimeCreated and 154444 this gives 1C 02 3C 00 06 and then the six digits. Including
        // the length makes the search exact: a rewritten 154444+0000 starts with the same digits
        // but has length 11, so it does not match.
        const Exiv2::IptcKey k(key);
        QByteArray set;
        set.append(char(0x1C)).append(char(k.record())).append(char(k.tag()));
        set.append(char(bytes.size() >> 8)).append(char(bytes.size() & 0xFF));
        return set + QByteArray::fromStdString(bytes);
    };
    const auto fileBytes = [](const std::string& file) {
        QFile f(QString::fromStdString(file));
        // A file that cannot be opened gives an empty array, which makes the search for a data set
        // fail.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Confirms that the source really holds both forms before the framework touches it; otherwise
    // a fault in the set-up would look like one in the save.
    for (const auto& time : times)
        QVERIFY(fileBytes(original).contains(dataSet(time.first, time.second)));

    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(original, -1, allLoadOptions(), &status);
    QVERIFY2(image, status.GetMessage().c_str());
    // What the save task does before writing.
    QVERIFY(image->GetExif()->SetValue(Exif::kMetaDataSoftwareKey, Value("Zyx Orthix 2")));
    QVERIFY(image->GetExif()->SetValue(Exif::kMetaDataOrientationKey, Value(0)));
    const std::string target = original + ".saved." + saved.toStdString();
    QVERIFY2(image->Save(target, -1, Zyx::Dictionary(), &status), status.GetMessage().c_str());
    image->Release();

    const QByteArray written = fileBytes(target);
    for (const auto& time : times)
        QVERIFY2(written.contains(dataSet(time.first, time.second)), time.first);
    // Other readers still read them as times.
    auto reread = openWithExiv2(target);
    const auto created = reread->iptcData().findKey(Exiv2::IptcKey("Iptc.Application2.TimeCreated"));
    QVERIFY(created != reread->iptcData().end());
    // The time was stored without a zone, and Exiv2 shows that as +00:00. The byte search above is
    // what tells the two apart.
    QCOMPARE(QString::fromStdString(created->toString()), QString("15:44:44+00:00"));
    const auto caption = reread->iptcData().findKey(Exiv2::IptcKey("Iptc.Application2.Caption"));
    QVERIFY(caption != reread->iptcData().end());
    QCOMPARE(QString::fromStdString(caption->toString()), QString("Harbour wall at low tide"));
}

void TestZyxFramework::loadOptionsAndSidecar()
{
    const std::string p = path("camera.jpg").toStdString();
    writeCameraJpeg(p);
    Zyx::ImageStatus status;
    // The empty dictionary asks for nothing, and the image still loads.
    Zyx::Image* bare = Zyx::LoadInfoImage(p, -1, Zyx::Dictionary(), &status);
    QVERIFY(bare);
    QVERIFY(!bare->GetExif()->GetValue(Exif::kMetaDataMakerKey).IsValid());  // metadata not asked for
    QVERIFY(!bare->GetExif()->HasICCProfile());
    bare->Release();

    // The sidecar stands beside the photograph under the same base name. The literal's terminating
    // zero is left out, as it is not part of the XML.
    testimg::writeFile(path("camera.xmp").toStdString(),
                       std::vector<unsigned char>(kXmp, kXmp + sizeof(kXmp) - 1));
    // The sidecar is already on disk, so if its rating is missing now, that is due to the option
    // and not to the file.
    Zyx::Dictionary noSidecar;
    noSidecar.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Value(true));
    Exif exif;
    QVERIFY(exif.Load(p, -1, noSidecar, &status));
    QVERIFY(!QString::fromStdString(exif.GetXMPPacket()).contains("Rating"));
    QCOMPARE(exif.GetValue(Exif::kMetaDataOrientationKey).AsInt(), 6);
    // Loads into the same object again, this time with the sidecar: its rating has to join the
    // embedded description, not replace it.
    QVERIFY(exif.Load(p, -1, allLoadOptions(), &status));
    const QString xmp = QString::fromStdString(exif.GetXMPPacket());
    QVERIFY(xmp.contains("Rating"));
    QVERIFY(xmp.contains("Harbour at dawn"));  // the embedded packet stays

    Exif untouched(exif);
    // Load reports a missing file through its result and the status code, and must leave the
    // earlier orientation of 6 in place.
    QVERIFY(!exif.Load(path("nothing-here.jpg").toStdString(), -1, allLoadOptions(), &status));
    QCOMPARE(int(status.GetCode()), int(Zyx::kImageStatusFileNotFound));
    QCOMPARE(exif.GetValue(Exif::kMetaDataOrientationKey).AsInt(), 6);  // unchanged by a failed load
    QVERIFY(!exif.GetValue("9:1").IsValid());
    // An unknown key is refused on writing and gives an invalid value on reading; neither is an
    // exception.
    QVERIFY(!exif.SetValue("NoSuchKey", Value(1)));
}

// A raw file must be identified and its information loaded, while both loads that need pixels
// return null. A JPEG from a camera serves as the counterexample.
void TestZyxFramework::rawRecognisedNotDecoded()
{
    // A DNG is a TIFF with a DNG version entry.
    const std::string p = path("shot.dng").toStdString();
    std::vector<unsigned char> dng = {'I', 'I', '*', 0, 8, 0, 0, 0, 2, 0,
                                      0x00, 0x01, 4, 0, 1, 0, 0, 0, 64, 0, 0, 0,
                                      0x12, 0xC6, 1, 0, 4, 0, 0, 0, 1, 4, 0, 0,
                                      0, 0, 0, 0};
    testimg::writeFile(p, dng);
    QCOMPARE(Zyx::GetFileFormat(p), int(Zyx::kFileFormatDNG));
    Zyx::ImageStatus status;
    Zyx::Image* info = Zyx::LoadInfoImage(p, -1, allLoadOptions(), &status);
    QVERIFY2(info, status.GetMessage().c_str());
    QVERIFY(ZYXExif_IsRaw(info->GetExif()->GetRecord()));
    QVERIFY(!ZYXExif_IsSRaw(info->GetExif()->GetRecord()));
    info->Release();
    QVERIFY(!Zyx::LoadFullImage(p, -1, allLoadOptions(), &status));
    QCOMPARE(int(status.GetCode()), int(Zyx::kImageStatusUnsupported));
    QVERIFY(!Zyx::LoadSmallImage(p, -1, allLoadOptions(), &status));

    const std::string camera = path("camera.jpg").toStdString();
    writeCameraJpeg(camera);
    Zyx::Image* jpeg = Zyx::LoadInfoImage(camera, -1, allLoadOptions(), &status);
    QVERIFY(jpeg);
    QVERIFY(!ZYXExif_IsRaw(jpeg->GetExif()->GetRecord()));
    jpeg->Release();
    // A null record is accepted and counts as not raw.
    QVERIFY(!ZYXExif_IsRaw(nullptr));
}

void TestZyxFramework::colourProfiles()
{
    Zyx::ColorSpace* srgb = Zyx::ColorSpace::CreateSRGB();
    QVERIFY(srgb && srgb->IsValid());
    // Building a profile from unusable bytes does not fail; IsValid reports it afterwards. The
    // object is kept to check further down that a transform from it is refused.
    Zyx::ColorSpace junk("not a profile", 13);
    QVERIFY(!junk.IsValid());

    Zyx::ImageStatus status;
    // AsShot means the profile of the source, so without one there is nothing to return.
    QVERIFY(!Zyx::ResolveOutputProfile("AsShot", nullptr, &status));
    Zyx::ColorSpace* asShot = Zyx::ResolveOutputProfile("AsShot", srgb, &status);
    QCOMPARE(asShot, srgb);
    // The same object came back with a reference of its own. Releasing that one leaves srgb usable
    // for the transforms below.
    asShot->Release();
    QVERIFY(!Zyx::ResolveOutputProfile(path("missing.icc").toStdString(), nullptr, &status));
    QCOMPARE(int(status.GetCode()), int(Zyx::kImageStatusInvalidArgument));
    Zyx::ColorSpace* wide = wideProfile();
    const std::string iccPath = path("wide.icc").toStdString();
    testimg::writeFile(iccPath, std::vector<unsigned char>(wide->GetBytes(), wide->GetBytes() + wide->GetByteCount()));
    Zyx::ColorSpace* fromFile = Zyx::ResolveOutputProfile(iccPath, nullptr, &status);
    QVERIFY(fromFile && fromFile->IsValid());
    fromFile->Release();

    // sRGB to sRGB keeps the pixels; sRGB to the wide space moves a saturated green, and back restores it.
    cv::Mat rgb(2, 2, CV_8UC3, cv::Scalar(20, 230, 40));
    // The transforms work in place, so rgb has to be a separate copy of the pixels; a plain
    // assignment of a Mat would share them and every difference would be 0.
    cv::Mat copy = rgb.clone();
    QVERIFY(Zyx::TransformPixels(copy.data, 2, 2, copy.step, 8, srgb, nullptr, &status));
    QCOMPARE(cv::norm(copy, rgb, cv::NORM_INF), 0.0);
    QVERIFY(Zyx::TransformPixels(copy.data, 2, 2, copy.step, 8, srgb, wide, &status));
    // Without this lower bound, a transform that did nothing would also pass the way back.
    QVERIFY(cv::norm(copy, rgb, cv::NORM_INF) > 5);
    QVERIFY(Zyx::TransformPixels(copy.data, 2, 2, copy.step, 8, wide, srgb, &status));
    // Two conversions with 8-bit samples each round, so the return is allowed to be off by up to 3
    // per channel.
    QVERIFY(cv::norm(copy, rgb, cv::NORM_INF) <= 3);
    QVERIFY(!Zyx::TransformPixels(copy.data, 2, 2, copy.step, 8, &junk, srgb, &status));
    wide->Release();
    srgb->Release();
}

void TestZyxFramework::cameraBody()
{
    Exif exif;
    // Minus one cannot be a field of view, so it shows whether a refused call has left the output
    // alone.
    float fov = -1;
    QVERIFY(!Zyx::CameraBody::GetFieldOfView(exif, 6000, 4000, nullptr, &fov));
    QCOMPARE(fov, -1.0f);
    QVERIFY(!Zyx::CameraBody::IsFieldOfViewWellEstimated(exif));
    QVERIFY(!Zyx::CameraBody::IsOriginalFromCamera(exif));

    exif.SetValue(Exif::kMetaDataFocalLengthKey, Value(24.0));
    // A focal length alone says nothing about the sensor, so the angle is computed but not rated
    // as well estimated.
    QVERIFY(!Zyx::CameraBody::IsFieldOfViewWellEstimated(exif));
    // Corner to corner: 24 mm on a 36 x 24 mm frame (43.27 mm diagonal) sees 84.1 degrees.
    QVERIFY(Zyx::CameraBody::GetFieldOfView(exif, 6000, 4000, nullptr, &fov));  // full frame assumed
    QVERIFY(qAbs(fov - 84.06f) < 0.05f);
    exif.SetValue(Exif::kMetaDataFocalLengthKey, Value(15.0));
    exif.SetValue(Exif::kMetaDataExifFocalLengthIn35mmFilmKey, Value(24));  // crop sensor, same view
    // With the 35 mm equivalent present the estimate counts as good. The angle must come from 24
    // on a full frame; taking the real 15 mm on that frame would give about 110.5 degrees.
    QVERIFY(Zyx::CameraBody::IsFieldOfViewWellEstimated(exif));
    QVERIFY(Zyx::CameraBody::GetFieldOfView(exif, 6000, 4000, nullptr, &fov));
    QVERIFY(qAbs(fov - 84.06f) < 0.05f);
    QVERIFY(Zyx::CameraBody::GetFieldOfView(exif, 100, 100, nullptr, &fov));  // the diagonal, whatever the aspect
    QVERIFY(qAbs(fov - 84.06f) < 0.05f);
    // From the focal-plane resolution: a 23.5 mm wide sensor (6000 pixels at 6000 / 2.35 per cm), 3:2.
    exif.SetValue(Exif::kMetaDataExifFocalLengthIn35mmFilmKey, Value(0));
    // With the 35 mm value back at 0, the sensor size has to come from here: 6000 pixels at about
    // 2553.19 per centimetre are 2.35 cm, or 23.5 mm. Unit 3 is the centimetre.
    exif.SetValue(Exif::kMetaDataExifFocalPlaneXResolutionKey, Value(6000.0 / 2.35));
    exif.SetValue(Exif::kMetaDataExifFocalPlaneResolutionUnitKey, Value(3));
    QVERIFY(Zyx::CameraBody::GetFieldOfView(exif, 6000, 4000, nullptr, &fov));
    // The pixels are square, so the diagonal scales with the width: 23.5 x 7211.1 / 6000 is about
    // 28.24 mm. Divided by 30, twice the focal length of 15 mm, it gives a view of about 86.5
    // degrees.
    const double sensorDiagonal = 23.5 * std::hypot(6000.0, 4000.0) / 6000.0;
    QVERIFY(qAbs(fov - float(2 * std::atan(sensorDiagonal / 30.0) * 180 / M_PI)) < 0.05f);
}
