// The generator's geometry is what its functions say, and its JPEG carries the camera fields.

#include "zyxsamplegen/sampleImages.h"

#include <opencv2/imgcodecs.hpp>

#include <exiv2/exiv2.hpp>

#include <QTemporaryDir>
#include <QtTest>

using namespace zyxsamplegen;

namespace {

// Every pixel holds its own coordinates: blue = x, green = y.
cv::Mat coordinateImage(int width, int height)
{
    // Both sides must stay within 256 for a coordinate to fit its byte. Interpolating between such
    // pixels gives the position in between, so a warped pixel tells where it was read from.
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x), uchar(y), 0);
    return image;
}

// A missing key gives an empty string, so a comparison with the expected text fails cleanly
// instead of dereferencing end().
std::string exifText(const Exiv2::ExifData& data, const char* key)
{
    const auto it = data.findKey(Exiv2::ExifKey(key));
    return it == data.end() ? std::string() : it->toString();
}

} // namespace

// Checks each warped image against the matching point function, then reads EXIF fields back from a
// file it writes and from the sample photograph, which must already be on disk.
class TestSampleGen : public QObject
{
    Q_OBJECT

private slots:
    void keystoneMovesPixelsAsItsHomographySays()
    {
        const cv::Mat source = coordinateImage(240, 180);
        const double topScale = 0.7;
        const cv::Mat result = applyKeystone(source, topScale);
        QCOMPARE(result.size(), source.size());
        // Top corners move inwards, bottom corners stay.
        const cv::Point2d topLeft = keystonePoint({0, 0}, source.size(), topScale);
        // 239 is the last column's index and 0.15 is half of the 0.3 lost at the top, so the
        // corner belongs at x = 35.85.
        QVERIFY(std::abs(topLeft.x - 239 * 0.15) < 1e-3 && std::abs(topLeft.y) < 1e-3);
        const cv::Point2d bottomRight = keystonePoint({239, 179}, source.size(), topScale);
        QVERIFY(std::abs(bottomRight.x - 239) < 1e-3 && std::abs(bottomRight.y - 179) < 1e-3);
        for (const cv::Point2d p : {cv::Point2d(60, 40), cv::Point2d(120, 90), cv::Point2d(200, 150)}) {
            const cv::Point2d q = keystonePoint(p, source.size(), topScale);
            // p is a source point and q its place in the output, so the pixel at q should hold p's
            // coordinates. Rounding q to a whole pixel and colours to whole bytes costs precision,
            // hence the tolerance of 1.5.
            const cv::Vec3b pixel = result.at<cv::Vec3b>(int(std::lround(q.y)), int(std::lround(q.x)));
            QVERIFY2(std::abs(pixel[0] - p.x) <= 1.5 && std::abs(pixel[1] - p.y) <= 1.5,
                     qPrintable(QStringLiteral("at %1,%2").arg(q.x).arg(q.y)));
        }
    }

    void radialDistortionSamplesWhereItsMappingSays()
    {
        const cv::Mat source = coordinateImage(200, 150);
        const double k = 0.1;
        const cv::Mat result = applyRadialDistortion(source, k);
        // The centre in pixel indices, (200 - 1) / 2 and (150 - 1) / 2, is the one place the
        // mapping must leave alone.
        const cv::Point2d centre(99.5, 74.5);
        QVERIFY(cv::norm(radialSourcePoint(centre, source.size(), k) - centre) < 1e-9);
        for (const cv::Point2d q : {cv::Point2d(30, 20), cv::Point2d(150, 40), cv::Point2d(100, 140)}) {
            // The roles are reversed from the keystone test: q is the output pixel and p the
            // source position it reads. For (30, 20) that is about (26.5, 17.3), still inside the
            // picture, so the replicated border does not affect the check.
            const cv::Point2d p = radialSourcePoint(q, source.size(), k);
            // Barrel: the output shows source points further out than itself.
            QVERIFY(cv::norm(p - centre) > cv::norm(q - centre));
            const cv::Vec3b pixel = result.at<cv::Vec3b>(int(q.y), int(q.x));
            QVERIFY(std::abs(pixel[0] - p.x) <= 1.0 && std::abs(pixel[1] - p.y) <= 1.0);
        }
    }

    void jpegCarriesTheCameraFields()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath("grid.jpg").toStdString();
        // Make, orientation, 35 mm focal length and date are left alone here, so the checks on
        // them below pin the defaults of ExifFields.
        ExifFields fields;
        fields.model = "Grid Camera";
        fields.focalLength = 35.5;
        std::string error;
        QVERIFY2(writeJpegWithExif(path, renderGrid(320, 240, 40), fields, 90, &error), error.c_str());
        const cv::Mat decoded = cv::imread(path, cv::IMREAD_COLOR);
        QCOMPARE(decoded.cols, 320);
        QCOMPARE(decoded.rows, 240);

        auto image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        const Exiv2::ExifData& data = image->exifData();
        QCOMPARE(exifText(data, "Exif.Image.Make"), std::string("Zyx Labs"));
        QCOMPARE(exifText(data, "Exif.Image.Model"), std::string("Grid Camera"));
        QCOMPARE(exifText(data, "Exif.Image.Orientation"), std::string("1"));
        QCOMPARE(exifText(data, "Exif.Photo.FocalLength"), std::string("355/10"));
        QCOMPARE(exifText(data, "Exif.Photo.FocalLengthIn35mmFilm"), std::string("36"));
        QCOMPARE(exifText(data, "Exif.Photo.DateTimeOriginal"), std::string("2026:12:12 10:30:00"));

        // The directory "missing" was never created, so encoding succeeds and opening the file is
        // what fails.
        QVERIFY(!writeJpegWithExif(dir.filePath("missing/x.jpg").toStdString(), renderGrid(8, 8, 4), fields, 90, &error));
        QVERIFY(!error.empty());
    }

    void buildWritesTheSamplePhotograph()
    {
        // The test does not create this file: the environment variable must name the directory
        // that holds samples/facade.jpg, or the load below gives an empty image and the test fails
        // showing the path.
        const QString path = qEnvironmentVariable("ZYX_TEST_BINARY_DIR") + QStringLiteral("/samples/facade.jpg");
        const cv::Mat sample = cv::imread(path.toStdString(), cv::IMREAD_COLOR);
        QVERIFY2(!sample.empty(), qPrintable(path));
        QCOMPARE(sample.cols, kSamplePhotographSize.width);
        QCOMPARE(sample.rows, kSamplePhotographSize.height);
        // A camera of the lens database with one of its lenses wrote it.
        auto image = Exiv2::ImageFactory::open(path.toStdString());
        image->readMetadata();
        QCOMPARE(exifText(image->exifData(), "Exif.Image.Model"), std::string("Canon EOS 5D Mark III"));
        QCOMPARE(exifText(image->exifData(), "Exif.Photo.LensModel"), std::string("Canon EF 24-105mm f/4L IS USM"));
    }
};

// This main creates no GUI application, so the tests can run without a display.
QTEST_GUILESS_MAIN(TestSampleGen)
#include "tst_samplegen.moc"
