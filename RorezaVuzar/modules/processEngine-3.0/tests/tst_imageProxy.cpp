/*
 * Checks the picture wrapper that stands between Zyx framework images and QImage, with the loading
 * helpers around it. Pixels go in as a framework image, raw samples or a QImage, and are read back
 * through toQImage() or the conversion functions to compare size, colour and buffer address. Two
 * JPEGs written once at the start serve the tests that need a file, one of them carrying EXIF
 * orientation 6. The other tests build their samples in memory, so they don't depend on each
 * other's order.
 */
#include "CEutils.h"
#include "expectedMessages.h"
#include "testSupport.h"
#include "zyximageproxy.h"

#include <ZyxFramework/Image.h>
#include <ZyxFramework/PixelData.h>

#include <QtTest>

class TestImageProxy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(writeTestJpeg(testImagePath("proxy.jpg"), QSize(100, 50)));
        QVERIFY(writeTestJpeg(testImagePath("proxy-exif6.jpg"), QSize(64, 48), 6));
    }

    // The proxy answers with its own image's EXIF until a companion file is loaded, and falls back
    // to it when the companion is cleared.
    void externalExifComesAndGoes()
    {
        Zyx::ImageStatus status;
        Zyx::Image* image = Zyx::LoadFullImage(testImagePath("proxy.jpg").toStdString(), -1, imageLoadOptions(), &status);
        QVERIFY(image);
        CZyxImageProxy proxy(image, true, false, QString());
        // With no companion loaded, exifFileName() returns this field, so it has to be set before
        // the checks below.
        proxy.fileName = testImagePath("proxy.jpg");
        QCOMPARE(proxy.width(), 100u);
        QCOMPARE(proxy.height(), 50u);
        QCOMPARE(proxy.exif(), image->GetExif());
        QCOMPARE(proxy.exifFileName(), proxy.fileName);
        // The result tells whether there was a companion to drop: false here, true after the load
        // further down.
        QVERIFY(!proxy.clearExternalExif());

        QVERIFY(proxy.loadExifFromFile(testImagePath("proxy-exif6.jpg")));
        QCOMPARE(proxy.exif()->GetValue(Zyx::Exif::kMetaDataOrientationKey).AsInt(), 6);
        QCOMPARE(proxy.exifFileName(), testImagePath("proxy-exif6.jpg"));
        // A file that does not load keeps the earlier companion.
        QVERIFY(!proxy.loadExifFromFile(testImagePath("missing.jpg")));
        QCOMPARE(proxy.exifFileName(), testImagePath("proxy-exif6.jpg"));
        QVERIFY(proxy.clearExternalExif());
        QCOMPARE(proxy.exifFileName(), proxy.fileName);
    }

    // Bad arguments leave a proxy whose getImage() is null instead of failing the construction, so
    // callers have to test getImage(). Unsupported depth and null samples both end that way, and
    // exif() still gives a usable record.
    void proxyWithoutImage()
    {
        // Samples of 8 or 16 bits only: a caller that asks for 24 has its mistake reported.
        ZyxTest::expectAssertion("zyximageproxy.cpp");
        CZyxImageProxy bad(2, 1, 6, 24, "abcdef", false, false);
        QVERIFY(!bad.getImage());
        QVERIFY(bad.toQImage().isNull());
        CZyxImageProxy none(2, 1, 6, 8, nullptr, false, false);
        QVERIFY(!none.getImage());
        QCOMPARE(bad.exif(), none.exif()); // one shared empty record
    }

    // The input is packed RGB although the interleaved flag is off. A row of 2 pixels takes 6
    // bytes and the second pixel starts at byte 3, with 40. Reading the bytes as three planes
    // would give 10, 30, 50 for the first pixel.
    void planarSamplesBecomeAPicture()
    {
        const uchar samples[] = {10, 20, 30, 40, 50, 60};
        CZyxImageProxy proxy(2, 1, 6, 8, samples, false, false);
        QVERIFY(proxy.getImage());
        const QImage picture = proxy.toQImage();
        QCOMPARE(picture.size(), QSize(2, 1));
        QCOMPARE(picture.pixel(0, 0), qRgb(10, 20, 30));
        QCOMPARE(picture.pixel(1, 0), qRgb(40, 50, 60));
    }

    // Every QImage format is read by its own layout: grey, palette, 32-bit, packed and 16-bit pictures give
    // the same colours, and odd widths (padded rows) keep their pixels in place.
    void everyQImageFormatGivesItsColours_data()
    {
        QTest::addColumn<int>("format");
        // Set for formats that can't hold colour; their source is drawn in black and white so that
        // the conversion itself loses nothing.
        QTest::addColumn<bool>("grey");
        QTest::newRow("Grayscale8") << int(QImage::Format_Grayscale8) << true;
        QTest::newRow("Grayscale16") << int(QImage::Format_Grayscale16) << true;
        QTest::newRow("Indexed8") << int(QImage::Format_Indexed8) << false;
        QTest::newRow("Mono") << int(QImage::Format_Mono) << true;
        QTest::newRow("RGB32") << int(QImage::Format_RGB32) << false;
        QTest::newRow("ARGB32") << int(QImage::Format_ARGB32) << false;
        QTest::newRow("RGB888") << int(QImage::Format_RGB888) << false;
        QTest::newRow("RGB16") << int(QImage::Format_RGB16) << false;
        QTest::newRow("RGBA64") << int(QImage::Format_RGBA64) << false;
    }
    void everyQImageFormatGivesItsColours()
    {
        QFETCH(int, format);
        QFETCH(bool, grey);
        // 37 pixels leave padding at the row end: RGB888 needs 111 bytes and QImage rounds the row
        // up to 112. Code that stepped by width instead of bytesPerLine() would shift each
        // following row.
        QImage source(37, 5, QImage::Format_RGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const int v = (x % 2 == 0) ? 255 : 0; // survives grey, palette and one-bit formats
                // Channels are 0 or 255, which RGB16 and 16-bit samples give back exactly. The
                // colour source has four colours, such as (255, 0, 255) at the origin and (0, 255,
                // 0) at x 1, y 1, so an 8-bit palette holds them all.
                source.setPixel(x, y, grey ? qRgb(v, v, v) : qRgb(v, 255 - v, y % 2 == 0 ? 255 : 0));
            }
        const QImage converted = source.convertToFormat(QImage::Format(format));
        for (bool interleaved : {false, true}) {
            CZyxImageProxy proxy(converted, interleaved, false);
            QVERIFY(proxy.getImage());
            const QImage back = proxy.toQImage();
            QCOMPARE(back.size(), source.size());
            for (int y = 0; y < source.height(); ++y)
                for (int x = 0; x < source.width(); ++x)
                    QCOMPARE(back.pixel(x, y), source.pixel(x, y));
        }
    }

    // The stride is checked against the width: 4 RGB pixels need 12 bytes but 6 are declared, and
    // 2 pixels need 6 but 5 are declared. The 12-byte buffer would be large enough for either
    // picture, so the refusal comes from the stride alone.
    void rowsShorterThanTheirPixelsAreRefused()
    {
        const uchar samples[12] = {};
        CZyxImageProxy planar(4, 1, 6, 8, samples, false, false);
        QVERIFY(!planar.getImage());
        CZyxImageProxy interleaved(2, 2, 5, 8, samples, true, false);
        QVERIFY(!interleaved.getImage());
    }

    // The picture is inspected after the inner block has dropped the proxy pointer, so the QImage
    // has to keep its pixels valid without it.
    void copiedPictureOutlivesProxy()
    {
        Zyx::ImageStatus status;
        QImage picture;
        {
            ZyxImagePtr proxy(new CZyxImageProxy(
                Zyx::LoadFullImage(testImagePath("proxy.jpg").toStdString(), -1, imageLoadOptions(), &status), true,
                false, QString()));
            picture = zyxImageToQtImage(proxy);
        }
        QCOMPARE(picture.size(), QSize(100, 50));
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        // JPEG is lossy, so the last column is held to a lower limit and not to an exact blue
        // value.
        QVERIFY(qBlue(picture.pixel(99, 0)) > 200); // the horizontal ramp
    }

    void pixelBufferIsWrappedNotCopied()
    {
        // Framework objects are given back through their own release call, so the shared pointer
        // needs this deleter instead of plain delete.
        PixelDataPtr pixels(Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, 5, 3),
                            Zyx::ObjectReleaser());
        const QImage wrapped = pixelDataToQImage(pixels);
        QCOMPARE(wrapped.size(), QSize(5, 3));
        // The wrapper must take over the framework's stride; QImage's own allocation would pad
        // these 15 bytes of RGB to 16.
        QCOMPARE(wrapped.bytesPerLine(), int(pixels->GetRowBytes()));
        // constBits() is needed here: bits() may detach and copy, and then the addresses would
        // differ.
        QCOMPARE(static_cast<const void*>(wrapped.constBits()), pixels->Buffer(0));
    }

    // Two limits apply together. Each side must reach 32 pixels, however long the other is, and
    // the area may be 200,000,000 pixels (20000 x 10000), while one more row, 200,020,000, is
    // refused.
    void sizeRule_data()
    {
        QTest::addColumn<unsigned>("width");
        QTest::addColumn<unsigned>("height");
        QTest::addColumn<bool>("supported");
        QTest::newRow("32x32") << 32u << 32u << true;
        QTest::newRow("31x1000") << 31u << 1000u << false;
        QTest::newRow("1000x31") << 1000u << 31u << false;
        QTest::newRow("20000x10000") << 20000u << 10000u << true;
        QTest::newRow("20000x10001") << 20000u << 10001u << false;
    }
    void sizeRule()
    {
        QFETCH(unsigned, width);
        QFETCH(unsigned, height);
        QFETCH(bool, supported);
        QCOMPARE(isImageSizeSupported(width, height), supported);
    }

    void loadingChecks()
    {
        // Starts at a value other than the expected -1, so the check shows that a failed load
        // writes the format; raw is preset to true below for the same reason.
        Zyx::FileFormat format = 5;
        Zyx::ImageStatus status;
        QVERIFY(!loadZyxImage(QString(), 2, &status, &format));
        QCOMPARE(format, -1);
        QString error;
        bool raw = true;
        Zyx::Image* image = loadSupportedZyxImage(testImagePath("proxy.jpg"), 2, &raw, &error, &format);
        QVERIFY(image);
        QVERIFY(!raw);
        QVERIFY(error.isEmpty());
        QCOMPARE(format, 0);
        // The loader hands the image to its caller, who has to release it.
        Zyx::Object::Release(image);
        // The raw flag and the format are optional outputs and may be null.
        QVERIFY(!loadSupportedZyxImage(testImagePath("missing.jpg"), 2, nullptr, &error, nullptr));
        QCOMPARE(error, notSupportedImageText());
        QCOMPARE(fileFormatName(0), QStringLiteral("JPG"));
        QCOMPARE(fileFormatName(1), QStringLiteral("TIFF"));
        QCOMPARE(fileFormatName(7), QStringLiteral("RAW"));
        // The name of no format is asked only by mistake: the check reports it.
        ZyxTest::expectAssertion("CEutils_images.cpp");
        QVERIFY(fileFormatName(-1).isNull());
    }

    // The picture is turned in place and only the orientation comes from the file. Orientation 6
    // swaps 400 x 300 to 300 x 400 and returns true; a file that asks for no turn returns false
    // and leaves the picture as it was.
    void thumbnailRotation()
    {
        QImage picture(400, 300, QImage::Format_RGB32);
        QVERIFY(rotateImageAccordingToExifData(picture, testImagePath("proxy-exif6.jpg")));
        QCOMPARE(picture.size(), QSize(300, 400));
        QVERIFY(!rotateImageAccordingToExifData(picture, testImagePath("proxy.jpg")));
        QCOMPARE(picture.size(), QSize(300, 400));
    }
};

// The class is defined in this source file, so a runner gets it as a plain QObject. It has no
// parent and belongs to the caller.
QObject* createImageProxyTest()
{
    return new TestImageProxy;
}

#include "tst_imageProxy.moc"
