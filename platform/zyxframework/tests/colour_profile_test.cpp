#include <QtTest>
#include <exiv2/exiv2.hpp>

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

} // namespace

void TestZyxFramework::colourProfilesBeyondTheBoundsAreRefused_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<bool>("kept");
    const auto bytes = [](const std::vector<uint8_t>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
    };
    const QByteArray many1k = bytes(zyxsamplegen::manyElementProfile(1000));
    const QByteArray many10k = bytes(zyxsamplegen::manyElementProfile(10000));
    const QByteArray many100k = bytes(zyxsamplegen::manyElementProfile(100000));
    const QByteArray longCurves = bytes(zyxsamplegen::manyElementProfile(1, 1000));
    const QByteArray fewElements = bytes(zyxsamplegen::manyElementProfile(4, 3));
    const QByteArray srgb = bytes(zyxsamplegen::srgbProfile());
    const QByteArray matrixTrc = bytes(zyxsamplegen::matrixTrcProfileV2());
    const QByteArray grid = bytes(zyxsamplegen::lutProfileV4());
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
    const std::vector<std::string> notes = exif->GetLeftOutNotes();
    if (metadataRead) {
        QCOMPARE(notes.size(), size_t(kept ? 0 : 1));
        if (!kept)
            QVERIFY2(QString::fromStdString(notes.front()).startsWith("The colour profile is left out"),
                     notes.front().c_str());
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
