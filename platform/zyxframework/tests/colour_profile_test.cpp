#include <QtTest>
#include <cmath>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <lcms2.h>

#include "ZyxFramework/ColorSpace.h"
#include "ZyxFramework/ColorTransform.h"
#include "ZyxFramework/Exif.h"
#include "ZyxFramework/Image.h"
#include "test_images.h"
#include <zyxsamplegen/costlyColourProfiles.h>
#include "tst_zyxframework.h"

namespace {

Zyx::Dictionary metadataOptions()
{
    Zyx::Dictionary o;
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    return o;
}

// The colour profile a file holds as the metadata library reads it; empty when none.
std::vector<uint8_t> savedProfile(const std::string& path)
{
    std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(path).release());
    image->readMetadata();
    if (!image->iccProfileDefined())
        return {};
    const Exiv2::DataBuf* icc = image->iccProfile();
    return std::vector<uint8_t>(icc->pData_, icc->pData_ + icc->size_);
}

QByteArray asBytes(const std::vector<uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

QByteArray saved(cmsHPROFILE p)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(p, nullptr, &size);
    QByteArray bytes(int(size), 0);
    cmsSaveProfileToMem(p, bytes.data(), &size);
    cmsCloseProfile(p);
    return bytes;
}

// An RGB profile whose three curves are tables of that many entries.
QByteArray tabulatedCurves(unsigned entries)
{
    std::vector<cmsUInt16Number> table(entries);
    for (unsigned i = 0; i < entries; ++i)
        table[i] = cmsUInt16Number(65535.0 * std::pow(double(i) / (entries - 1), 2.2) + 0.5);
    cmsToneCurve* curve = cmsBuildTabulatedToneCurve16(nullptr, entries, table.data());
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return saved(p);
}

// A v4 profile whose D2B0 pipeline spreads RGB over inputs channels and takes them through a grid table
// of two points a side back to three.
QByteArray spreadThroughAGrid(unsigned inputs)
{
    cmsHPROFILE p = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(p, 4.3);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 3, 3);
    std::vector<double> matrix(3 * inputs, 0.3);
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocMatrix(nullptr, inputs, 3, matrix.data(), nullptr));
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocCLutFloat(nullptr, 2, inputs, 3, nullptr));
    cmsWriteTag(p, cmsSigDToB0Tag, lut);
    cmsPipelineFree(lut);
    return saved(p);
}

// A v2 profile whose A2B0 is a 16-bit table of 9 points a side; with gridPoints, the header claims that
// many instead, which the bytes behind it do not hold.
QByteArray lut16(int gridPoints = 0)
{
    cmsHPROFILE p = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(p, 2.1);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 3, 3);
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 9, 3, 3, nullptr));
    cmsWriteTag(p, cmsSigAToB0Tag, lut);
    cmsPipelineFree(lut);
    QByteArray bytes = saved(p);
    if (gridPoints > 0) {
        const int at = bytes.indexOf("mft2");
        if (at > 0)
            bytes[at + 10] = char(gridPoints);
    }
    return bytes;
}

} // namespace

void TestZyxFramework::colourProfileBounds_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<bool>("within");
    QTest::newRow("curves of 4,096 entries") << tabulatedCurves(4096) << true;
    QTest::newRow("curves of 16,384 entries") << tabulatedCurves(16384) << true;
    QTest::newRow("curves of 16,385 entries") << tabulatedCurves(16385) << false;
    QTest::newRow("grid table of 3 inputs") << spreadThroughAGrid(3) << true;
    QTest::newRow("grid table of 7 inputs") << spreadThroughAGrid(7) << true;
    QTest::newRow("grid table of 9 inputs") << spreadThroughAGrid(9) << false;
    QTest::newRow("32 elements, 5 segments a curve") << asBytes(zyxsamplegen::manyElementProfile(32, 5)) << true;
    QTest::newRow("32 elements, 6 segments a curve") << asBytes(zyxsamplegen::manyElementProfile(32, 6)) << false;
    QTest::newRow("33 elements") << asBytes(zyxsamplegen::manyElementProfile(33)) << false;
    QTest::newRow("16-bit table") << lut16() << true;
    QTest::newRow("16-bit table claiming 255 points a side") << lut16(255) << false;
}

// Each bound at its edge; a grid larger than its bytes would have lcms2 allocate it before it finds the
// bytes missing (255 points a side: 99 MB).
void TestZyxFramework::colourProfileBounds()
{
    QFETCH(QByteArray, profile);
    QFETCH(bool, within);
    const Zyx::ColorSpace space(profile.constData(), size_t(profile.size()));
    QVERIFY(space.IsValid());
    std::string why;
    QVERIFY2(space.IsWithinBounds(&why) == within, why.c_str());
    QCOMPARE(why.empty(), within);
}

void TestZyxFramework::colourProfilesBeyondTheBoundsAreRefused_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<bool>("kept");
    const QByteArray many1k = asBytes(zyxsamplegen::manyElementProfile(1000));
    const QByteArray many10k = asBytes(zyxsamplegen::manyElementProfile(10000));
    const QByteArray many100k = asBytes(zyxsamplegen::manyElementProfile(100000));
    const QByteArray longCurves = asBytes(zyxsamplegen::manyElementProfile(1, 1000));
    const QByteArray fewElements = asBytes(zyxsamplegen::manyElementProfile(4, 3));
    const QByteArray srgb = asBytes(zyxsamplegen::srgbProfile());
    const QByteArray matrixTrc = asBytes(zyxsamplegen::matrixTrcProfileV2());
    const QByteArray grid = asBytes(zyxsamplegen::lutProfileV4());
    for (const char* extension : {"jpg", "tif"}) {
        const QString name(extension);
        const auto row = [extension](const char* shape) -> QTestData& {
            return QTest::addRow("%s, %s", extension, shape);
        };
        row("1,000 elements") << name << many1k << false;
        row("10,000 elements") << name << many10k << false;
        row("100,000 elements") << name << many100k << false;
        row("curves of 1,000 segments") << name << longCurves << false;
        row("4 elements of 3 segments") << name << fewElements << true;
        row("sRGB") << name << srgb << true;
        row("v2 matrix and curves") << name << matrixTrc << true;
        row("v4 grid table") << name << grid << true;
    }
}

// A profile whose conversion would cost minutes is refused where it enters, wherever it comes from: the
// picture opens as sRGB and says why, its conversions come at once, a save writes no profile. Honest
// profiles are kept and written back byte for byte.
void TestZyxFramework::colourProfilesBeyondTheBoundsAreRefused()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, profile);
    QFETCH(bool, kept);
    const std::vector<uint8_t> bytes(profile.begin(), profile.end());
    const cv::Mat rgb = testimg::rgbPattern(96, 64, CV_8U);
    const std::string original = path("profiled." + extension).toStdString();
    {
        Zyx::Image* image = testimg::imageFromRgb(rgb);
        Zyx::Exif* exif = new Zyx::Exif;
        QVERIFY(exif->SetValue(Zyx::Exif::kMetaDataMakerKey, Zyx::Value("TestMaker")));
        image->SetExif(exif);
        exif->Release();
        Zyx::ColorSpace* space = new Zyx::ColorSpace(bytes);
        image->SetColorSpace(space);
        space->Release();
        Zyx::ImageStatus status;
        QVERIFY2(image->Save(original, -1, Zyx::Dictionary(), &status), status.GetMessage().c_str());
        image->Release();
        QCOMPARE(savedProfile(original).size(), bytes.size());
    }

    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(original, -1, metadataOptions(), &status);
    QVERIFY2(image, status.GetMessage().c_str());
    const Zyx::Exif* exif = image->GetExif();
    QCOMPARE(exif->HasICCProfile(), kept);
    // The metadata library holds a TIFF's profile twice (as the profile and as its tag): the 800 KB one
    // leaves the TIFF's metadata out as a whole before the profile is judged, and is refused all the same.
    const bool metadataRead = exif->GetValue(Zyx::Exif::kMetaDataMakerKey).IsValid();
    QVERIFY(metadataRead || (!kept && bytes.size() > 500000 && extension == "tif"));
    const std::vector<Zyx::LeftOutNote> notes = exif->GetLeftOutNotes();
    if (metadataRead) {
        QCOMPARE(notes.size(), size_t(kept ? 0 : 1));
        if (!kept) {
            QCOMPARE(int(notes.front().reason), int(Zyx::LeftOutReason::ColorProfileBeyondBounds));
            QVERIFY2(QString::fromStdString(notes.front().detail).startsWith("The colour profile is left out"),
                     notes.front().detail.c_str());
        }
    }

    // The preview's conversion to the display: from the file's profile as read, and from the profile as
    // a host hands it over unread (taken as sRGB when refused).
    Zyx::ColorSpace* read = exif->GetICCProfileCopy();
    Zyx::ColorSpace* given = new Zyx::ColorSpace(bytes);
    Zyx::ColorSpace* display = Zyx::ColorSpace::CreateSRGB();
    for (const Zyx::ColorSpace* from : {static_cast<const Zyx::ColorSpace*>(read), static_cast<const Zyx::ColorSpace*>(given)}) {
        cv::Mat tile = rgb.clone();
        QVERIFY2(Zyx::TransformPixels(tile.data, unsigned(tile.cols), unsigned(tile.rows), tile.step, 8, from, display,
                                      &status), status.GetMessage().c_str());
        if (!kept)
            QCOMPARE(cv::norm(tile, rgb, cv::NORM_INF), 0.0);
    }
    // The same profile as the display's: refused as a file of no usable profile.
    const std::string displayPath = path("display.icc").toStdString();
    testimg::writeFile(displayPath, bytes);
    Zyx::ColorSpace* fromFile = Zyx::ResolveOutputProfile(displayPath, nullptr, &status);
    QCOMPARE(fromFile != nullptr, kept);
    Zyx::Object::Release(fromFile);
    Zyx::Object::Release(read);
    given->Release();
    display->Release();

    // Saved again, the picture holds the profile it was read with, and none when it was refused.
    const std::string copy = path("copy." + extension).toStdString();
    QVERIFY2(image->Save(copy, -1, Zyx::Dictionary(), &status), status.GetMessage().c_str());
    image->Release();
    QCOMPARE(savedProfile(copy) == bytes, kept);
    QCOMPARE(savedProfile(copy).empty(), !kept);
}

namespace {

// sRGB's profile with one tag the colour engine reads only to build a conversion damaged: its red matrix
// column declared 4 bytes long, or its tone curves a parametric function of a type no profile has.
QByteArray profileWithDamagedTag(bool matrix)
{
    std::vector<uint8_t> p = zyxsamplegen::srgbProfile();
    const auto word = [&p](size_t at) {
        return uint32_t(p[at]) << 24 | uint32_t(p[at + 1]) << 16 | uint32_t(p[at + 2]) << 8 | p[at + 3];
    };
    const uint32_t wanted = matrix ? 0x7258595Au /* rXYZ */ : 0x72545243u /* rTRC */;
    for (uint32_t i = 0, count = word(128); i < count; ++i) {
        const size_t entry = 132 + 12 * size_t(i);
        if (word(entry) != wanted)
            continue;
        if (matrix) {
            p[entry + 8] = p[entry + 9] = p[entry + 10] = 0;
            p[entry + 11] = 4;
        } else {
            // 'para', four reserved bytes, then the function's type.
            const size_t data = word(entry + 4);
            if (std::memcmp(&p[data], "para", 4) == 0)
                p[data + 9] = 9;
        }
    }
    return asBytes(p);
}

} // namespace

void TestZyxFramework::aProfileNoConversionIsBuiltFromIsLeftOut_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("profile");
    for (const char* extension : {"jpg", "tif"}) {
        QTest::addRow("%s, matrix column of 4 bytes", extension) << QString(extension) << profileWithDamagedTag(true);
        QTest::addRow("%s, curve of an unknown type", extension) << QString(extension) << profileWithDamagedTag(false);
    }
}

// An RGB profile whose tags open but from which the colour engine builds no conversion costs the picture
// only itself: it opens as sRGB, says the profile is damaged and why, and its pixels convert.
void TestZyxFramework::aProfileNoConversionIsBuiltFromIsLeftOut()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, profile);
    const std::vector<uint8_t> bytes(profile.begin(), profile.end());
    const std::string original = path(QStringLiteral("damaged-tag-%1.%2").arg(QTest::currentDataTag()).arg(extension)).toStdString();
    {
        Zyx::Image* image = testimg::imageFromRgb(testimg::rgbPattern(48, 32, CV_8U));
        Zyx::ColorSpace* space = new Zyx::ColorSpace(bytes);
        image->SetColorSpace(space);
        space->Release();
        Zyx::ImageStatus status;
        QVERIFY2(image->Save(original, -1, Zyx::Dictionary(), &status), status.GetMessage().c_str());
        image->Release();
        QCOMPARE(savedProfile(original).size(), bytes.size());
    }
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(original, -1, metadataOptions(), &status);
    QVERIFY2(image, status.GetMessage().c_str());
    const bool kept = image->GetExif()->HasICCProfile();
    const std::vector<Zyx::LeftOutNote> notes = image->GetExif()->GetLeftOutNotes();
    image->Release();
    QVERIFY(!kept);
    QCOMPARE(notes.size(), size_t(1));
    QCOMPARE(int(notes.front().reason), int(Zyx::LeftOutReason::ColorProfileUnusable));
    QVERIFY2(QString::fromStdString(notes.front().detail).contains(QLatin1String("builds no conversion from it")),
             notes.front().detail.c_str());
}
