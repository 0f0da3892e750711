// A picture with an alpha channel opened in the main window, in one language (ZYX_TEST_LANGUAGE, a stored
// language number; English without it). The program shows and saves RGB: where some pixel of the alpha
// channel is less than opaque, what it hid shows, and the open says so in the language's words before
// anything is saved. A picture that hides nothing opens without a word.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "IProcessEngine.h"
#include "mainWindow.h"

#include <tiffio.h>

#include <QtTest>

#include <vector>

namespace {

// What the user reads, as each language writes it.
QString transparencyMessage()
{
    switch (qEnvironmentVariableIntValue("ZYX_TEST_LANGUAGE")) {
    case 1031:
        return QStringLiteral("Teile dieses Bildes sind transparent, doch die Transparenz bleibt nicht erhalten: Was "
                              "sie verdecken, wird angezeigt, und die gespeicherte Datei ist nicht transparent.");
    case 1036:
        return QStringLiteral("Certaines parties de cette image sont transparentes, mais la transparence n’est pas "
                              "conservée\u00a0: ce qu’elles masquent s’affiche, et le fichier enregistré n’aura "
                              "aucune transparence.");
    case 1041:
        return QStringLiteral("この画像には透明な部分がありますが、透明度は保持されません。透明な部分に隠れていた"
                              "内容が表示され、保存したファイルにも透明度はありません。");
    default:
        return QStringLiteral("Parts of this picture are transparent, and transparency is not kept: what they hide "
                              "is shown, and a save will have no transparency.");
    }
}

// The text without the word joiners that glue Japanese phrases.
QString unglued(QString text)
{
    return text.remove(QChar(0x2060));
}

enum class Alpha { None, Opaque, TransparentRim };

// A 320 × 240 picture of 8 or 16 bits, RGB with or without an alpha channel (associated or not), its
// samples side by side or in planes; a transparent rim is 12 pixels wide, the inside opaque.
bool writeTiff(const QString& path, Alpha alpha, unsigned bits, bool planar, uint16_t alphaKind, uint32_t rowsPerStrip)
{
    constexpr uint32_t width = 320, height = 240, rim = 12;
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif)
        return false;
    const uint16_t samples = alpha == Alpha::None ? 3 : 4;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    if (alpha != Alpha::None)
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &alphaKind);
    const unsigned maximum = bits == 16 ? 65535 : 255;
    const auto sample = [&](uint32_t x, uint32_t y, unsigned s) -> unsigned {
        if (s == 3) {
            const bool inRim = x < rim || y < rim || x >= width - rim || y >= height - rim;
            return alpha == Alpha::TransparentRim && inRim ? 0 : maximum;
        }
        // The rim a bright red, hidden where it is transparent; the inside a grey ramp.
        const bool inRim = x < rim || y < rim || x >= width - rim || y >= height - rim;
        if (inRim)
            return s == 0 ? maximum : 0;
        return maximum * (x + y) / (width + height);
    };
    const unsigned bytes = bits / 8;
    const unsigned planes = planar ? samples : 1;
    const unsigned perPixel = planar ? 1 : samples;
    std::vector<uint8_t> row(size_t(width) * perPixel * bytes);
    bool ok = true;
    for (unsigned plane = 0; plane < planes && ok; ++plane) {
        for (uint32_t y = 0; y < height && ok; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                for (unsigned i = 0; i < perPixel; ++i) {
                    const unsigned value = sample(x, y, planar ? plane : i);
                    const size_t at = size_t(x) * perPixel + i;
                    if (bytes == 1)
                        row[at] = uint8_t(value);
                    else
                        reinterpret_cast<uint16_t*>(row.data())[at] = uint16_t(value);
                }
            }
            ok = TIFFWriteScanline(tif, row.data(), y, uint16_t(plane)) >= 0;
        }
    }
    TIFFClose(tif);
    return ok;
}

} // namespace

class TestTransparencyLeftOut : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
    void openTellsOfTransparencyItDrops_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<unsigned>("bits");
        QTest::addColumn<bool>("planar");
        QTest::addColumn<int>("alphaKind");
        QTest::addColumn<unsigned>("rowsPerStrip");
        QTest::addColumn<bool>("told");
        const int unassociated = EXTRASAMPLE_UNASSALPHA, associated = EXTRASAMPLE_ASSOCALPHA;
        const int rim = int(Alpha::TransparentRim), opaque = int(Alpha::Opaque), none = int(Alpha::None);
        QTest::newRow("RGBA, transparent rim") << rim << 8u << false << unassociated << 16u << true;
        QTest::newRow("RGBA, transparent rim, associated") << rim << 8u << false << associated << 16u << true;
        // A file of strips of one row opens from its coarse pixels first.
        QTest::newRow("RGBA, transparent rim, first coarse") << rim << 8u << false << unassociated << 1u << true;
        QTest::newRow("RGBA 16-bit planes, transparent rim") << rim << 16u << true << associated << 16u << true;
        QTest::newRow("RGBA, opaque") << opaque << 8u << false << unassociated << 16u << false;
        QTest::newRow("RGBA 16-bit planes, opaque") << opaque << 16u << true << associated << 16u << false;
        QTest::newRow("RGB") << none << 8u << false << 0 << 16u << false;
    }

    void openTellsOfTransparencyItDrops()
    {
        QFETCH(int, alpha);
        QFETCH(unsigned, bits);
        QFETCH(bool, planar);
        QFETCH(int, alphaKind);
        QFETCH(unsigned, rowsPerStrip);
        QFETCH(bool, told);
        const QString file = path(QStringLiteral("picture.tif"));
        QVERIFY(writeTiff(file, Alpha(alpha), bits, planar, uint16_t(alphaKind), rowsPerStrip));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(file, answers));
        QVERIFY(waitForIdleWindow());
        QVERIFY(engine()->isPictureLoaded());
        QStringList texts = answers.texts();
        for (QString& text : texts)
            text = unglued(text);
        QCOMPARE(texts, told ? QStringList{transparencyMessage()} : QStringList());
        QVERIFY(discardPicture(answers));
    }
};

ZYX_WINDOW_TEST_MAIN(TestTransparencyLeftOut)

#include "tst_transparencyLeftOut.moc"
