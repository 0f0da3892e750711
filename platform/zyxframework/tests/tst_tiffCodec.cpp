// The TIFF decoder and encoder: files as other programs write them, our own files, hostile files.

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <fcntl.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <tiffio.h>
#include <unistd.h>

#include "SanitizerBuild.h"
#include "TiffDecoder.h"
#include "TiffEncoder.h"
#include "ZyxFramework/Image.h"
#include "ZyxFramework/Logging.h"
#include "ZyxFramework/OpenCVBridge.h"
#include "test_images.h"

using Bytes = std::vector<unsigned char>;

namespace {

// How the test writes a fixture with libtiff itself.
struct Fixture {
    // CV_8U or CV_16U. It has to be the depth of the matrix handed to writeFixture: the file's
    // bits per sample come from here, while sampleAt reads by the matrix's own depth.
    int depth = CV_8U;
    // Only channel 0 of the pattern is written, which is why expected() repeats that channel.
    bool gray = false;
    bool alpha = false;
    // Each sample kind, alpha included, goes into a plane of its own.
    bool planar = false;
    // Tiles of 32 x 16 instead of strips of five rows.
    bool tiled = false;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t orientation = ORIENTATION_TOPLEFT;
};

// One sample of the pattern at (x, y), channel c (grey: c 0).
unsigned sampleAt(const cv::Mat& rgb, int x, int y, int c)
{
    return rgb.depth() == CV_16U ? rgb.at<cv::Vec3w>(y, x)[c] : rgb.at<cv::Vec3b>(y, x)[c];
}

// Writes rgb to path in the layout f asks for and returns the finished file's bytes. The result is
// empty when the file cannot be opened or when one of its tiles or rows fails to write, so callers
// check for that before decoding.
Bytes writeFixture(const QString& path, const cv::Mat& rgb, const Fixture& f)
{
    TIFF* tif = TIFFOpen(path.toUtf8().constData(), "w");
    if (!tif)
        return Bytes();
    // Samples per pixel run from 1 for grey to 4 for RGB with alpha; grey with alpha has 2.
    const unsigned colours = f.gray ? 1 : 3, samples = colours + (f.alpha ? 1 : 0);
    const unsigned bytes = f.depth == CV_16U ? 2 : 1;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.cols));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(rgb.rows));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8 * bytes));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, f.gray ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, f.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, f.compression);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, f.orientation);
    if (f.alpha) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    // Sample s of the pixel at (x, y). Past the colours it is the alpha, a constant well between
    // nothing and opaque: a decoder that multiplied the colours by it would give visibly other
    // samples.
    auto value = [&](int x, int y, unsigned s) -> unsigned {
        return s < colours ? sampleAt(rgb, x, y, int(s)) : (f.depth == CV_16U ? 30000u : 100u);
    };
    // Stores one sample in the machine's own byte order, which is what libtiff takes. The copy
    // goes through memcpy because the target is a plain byte buffer.
    auto put = [&](unsigned char* at, unsigned v) {
        if (bytes == 2) {
            const uint16_t w = uint16_t(v);
            std::memcpy(at, &w, 2);
        } else {
            *at = uint8_t(v);
        }
    };
    // The same loops serve both arrangements: planar RGBA is 4 planes with 1 sample a pixel,
    // interleaved RGBA is 1 plane with 4.
    const unsigned planes = f.planar ? samples : 1, step = f.planar ? 1 : samples;
    bool ok = true;
    if (f.tiled) {
        // TIFF wants tile sides that are multiples of 16. Unequal sides show up a decoder that
        // mixes up width and length.
        const uint32_t tw = 32, th = 16;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tw);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, th);
        std::vector<unsigned char> tile(size_t(tw) * th * step * bytes);
        for (unsigned p = 0; p < planes; ++p)
            for (uint32_t ty = 0; ty < uint32_t(rgb.rows); ty += th)
                for (uint32_t tx = 0; tx < uint32_t(rgb.cols); tx += tw) {
                    // Tiles at the right and lower edges reach past the picture: at width 101 the
                    // fourth tile starts at column 96 and has 5 columns to fill. Without the
                    // clearing, the rest would hold samples of the tile before.
                    std::fill(tile.begin(), tile.end(), 0);
                    for (uint32_t y = 0; y < th && ty + y < uint32_t(rgb.rows); ++y)
                        for (uint32_t x = 0; x < tw && tx + x < uint32_t(rgb.cols); ++x)
                            for (unsigned s = 0; s < step; ++s)
                                put(&tile[((y * tw + x) * step + s) * bytes], value(tx + x, ty + y, f.planar ? p : s));
                    // Once a write has failed, ok stays false and the && skips the writes that
                    // follow.
                    ok = ok && TIFFWriteTile(tif, tile.data(), tx, ty, 0, uint16_t(p)) >= 0;
                }
    } else {
        // Several short strips rather than one: 37 rows make seven strips of 5 and a last one of
        // 2.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(5));
        std::vector<unsigned char> line(size_t(rgb.cols) * step * bytes);
        // Each plane is written in full, from its row 0 down, before the next: libtiff needs the
        // rows of a compressed strip in sequence.
        for (unsigned p = 0; p < planes; ++p)
            for (int y = 0; y < rgb.rows; ++y) {
                for (int x = 0; x < rgb.cols; ++x)
                    for (unsigned s = 0; s < step; ++s)
                        put(&line[(size_t(x) * step + s) * bytes], value(x, y, f.planar ? p : s));
                ok = ok && TIFFWriteScanline(tif, line.data(), uint32_t(y), uint16_t(p)) >= 0;
            }
    }
    // Closing writes the directory, so the file can be read back only after this.
    TIFFClose(tif);
    return ok ? testimg::readFile(path.toStdString()) : Bytes();
}

// The pattern as the decoder is to give it: grey repeated into the three channels.
cv::Mat expected(const cv::Mat& rgb, bool gray)
{
    // No copy is made here: the result shares its samples with rgb.
    if (!gray)
        return rgb;
    std::vector<cv::Mat> channels;
    cv::split(rgb, channels);
    cv::Mat out;
    cv::merge(std::vector<cv::Mat>{channels[0], channels[0], channels[0]}, out);
    return out;
}

// The matrix borrows d's samples, and takes its row stride so that padded rows are read rightly.
// It must not be used once those samples are gone.
cv::Mat matOf(const Zyx::detail::DecodedPixels& d)
{
    return cv::Mat(int(d.height), int(d.width), d.bitsPerSample == 16 ? CV_16UC3 : CV_8UC3, d.data, d.rowBytes);
}

// The largest difference between two samples at the same place, over all channels. Pictures of
// different size or type give -1, so a comparison with 0.0 fails cleanly where absdiff would
// throw.
double maxDifference(const cv::Mat& a, const cv::Mat& b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return -1;
    cv::Mat diff;
    cv::absdiff(a, b, diff);
    double m = 0;
    // minMaxLoc finds values only in a single channel, so the three are laid out as one wide one.
    cv::minMaxLoc(diff.reshape(1), nullptr, &m);
    return m;
}

// Whatever is written to stderr while it lives.
class StderrCapture {
public:
    // Turns descriptor 2 itself towards a temporary file, which catches what libraries print with
    // C calls as well as direct writes to the descriptor.
    StderrCapture()
    {
        // Text still buffered from before must go to the real stderr, or it would count as
        // captured.
        std::fflush(stderr);
        m_saved = dup(2);
        m_file = std::tmpfile();
        dup2(fileno(m_file), 2);
    }
    // A failed QVERIFY returns from the test at once; stderr comes back even then.
    ~StderrCapture() { restore(); }
    // Ends the capture and returns what was caught. Anything printed after this call goes to the
    // real stderr again.
    std::string text()
    {
        restore();
        std::string out;
        // Writes through descriptor 2 moved the offset that m_file shares with it, so reading has
        // to start over from the beginning.
        std::rewind(m_file);
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            out.append(buffer, n);
        return out;
    }

private:
    void restore()
    {
        // Already restored: after text() the destructor has nothing left to do.
        if (m_saved < 0)
            return;
        // Flushed while descriptor 2 still leads to the file, so that buffered text is part of the
        // capture.
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }
    // The real stderr, duplicated, while the capture runs; -1 once it has been put back.
    int m_saved = -1;
    std::FILE* m_file = nullptr;
};

#if defined(__SANITIZE_THREAD__)
// GCC tells of ThreadSanitizer by a macro, Clang through __has_feature.
// partsKeepMemoryInProportion leaves out its memory bound when this is true.
constexpr bool kThreadSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
// The question is asked in a nested #if: a preprocessor without __has_feature could not parse it,
// even behind a test for its existence on the same line.
constexpr bool kThreadSanitizerBuild = true;
#else
constexpr bool kThreadSanitizerBuild = false;
#endif
#else
constexpr bool kThreadSanitizerBuild = false;
#endif

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 where it cannot be read.
uint64_t statusBytes(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line reads like "VmRSS:   12345 kB". What follows the colon is trimmed and cut at the
    // space, and 12345 times 1024 gives 12641280 bytes. The colon is part of the match, so a
    // longer name with the same beginning is not taken.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(name) + ':'))
            return line.mid(int(std::strlen(name)) + 1).trimmed().split(' ').value(0).toULongLong() * 1024;
    return 0;
}

// Starts the process's peak resident memory afresh from what it holds now.
bool resetMemoryPeak()
{
    // Linux sets VmHWM back to the present VmRSS when a 5 is written here. The file closes on
    // return, so the byte has been sent before the caller starts to measure.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Sets every StripByteCounts value of a little-endian file libtiff wrote (its directory after its data,
// the counts as an array of LONGs) to count.
bool claimStripBytes(Bytes* b, uint32_t count)
{
    // Bytes 4 to 7 of the header give the place of the directory: a 16-bit entry count, then
    // entries of 12 bytes each. With the directory at 1000, entry 2 begins at 1000 + 2 + 24 =
    // 1026.
    uint32_t ifd;
    std::memcpy(&ifd, &(*b)[4], 4);
    uint16_t entries;
    std::memcpy(&entries, &(*b)[ifd], 2);
    for (uint16_t i = 0; i < entries; ++i) {
        const unsigned char* e = &(*b)[ifd + 2 + 12 * i];
        uint16_t tag, type;
        uint32_t n, at;
        // An entry is tag (2 bytes), type (2), number of values (4), then the value or the place
        // of the values (4).
        std::memcpy(&tag, e, 2);
        std::memcpy(&type, e + 2, 2);
        std::memcpy(&n, e + 4, 4);
        std::memcpy(&at, e + 8, 4);
        // A single LONG sits in the entry itself, and its last field would then be the count, not
        // a place in the file. Only two values or more are stored as an array elsewhere.
        if (tag != TIFFTAG_STRIPBYTECOUNTS || type != TIFF_LONG || n < 2)
            continue;
        for (uint32_t k = 0; k < n; ++k)
            std::memcpy(&(*b)[at + 4 * k], &count, 4);
        return true;
    }
    // No array of LONGs was found and nothing was changed; the caller must check, or it would go
    // on with an ordinary file.
    return false;
}

} // namespace

// Lets a test table carry the type in a column, for addColumn to declare and QFETCH to take out.
// The macro has to stand outside any namespace, and before the class that uses it.
Q_DECLARE_METATYPE(Fixture)
Q_DECLARE_METATYPE(Bytes)

class TestTiffCodec : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this first, and runs none of the tests if it fails: every test writes its files
    // into m_dir.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Zyx::SetDefaultLoggerMinimumLevel(Zyx::kLogLevelError);
    }

    // Every layout of 8- and 16-bit grey and RGB gives the samples as written; those OpenCV read before
    // give what it gave.
    void decodesLayouts_data()
    {
        // Nine layouts at each of two depths, 18 rows. smallLoadKeepsEverySecondSample takes its
        // table from here as well, so a row added here has to hold for both tests.
        QTest::addColumn<Fixture>("fixture");
        for (int depth : {CV_8U, CV_16U}) {
            const QByteArray d = depth == CV_16U ? "16-bit " : "8-bit ";
            Fixture f;
            f.depth = depth;
            QTest::newRow(d + "rgb") << f;
            Fixture lzw = f;
            lzw.compression = COMPRESSION_LZW;
            QTest::newRow(d + "rgb lzw") << lzw;
            Fixture gray = f;
            gray.gray = true;
            QTest::newRow(d + "grey") << gray;
            Fixture deflateGray = gray;
            deflateGray.compression = COMPRESSION_ADOBE_DEFLATE;
            QTest::newRow(d + "grey deflate") << deflateGray;
            Fixture planar = f;
            planar.planar = true;
            QTest::newRow(d + "rgb planar") << planar;
            Fixture tiled = f;
            tiled.tiled = true;
            tiled.compression = COMPRESSION_LZW;
            QTest::newRow(d + "rgb tiled lzw") << tiled;
            // Copied from the tiled fixture, so it is LZW too, though its name does not say so.
            Fixture tiledPlanar = tiled;
            tiledPlanar.planar = true;
            tiledPlanar.alpha = true;
            QTest::newRow(d + "rgba tiled planar") << tiledPlanar;
            Fixture alpha = f;
            alpha.alpha = true;
            QTest::newRow(d + "rgba") << alpha;
            Fixture grayAlpha = gray;
            grayAlpha.alpha = true;
            QTest::newRow(d + "grey with alpha") << grayAlpha;
        }
    }

    // Decodes one file from memory, by path and through the loader. Each way must give the written
    // samples exactly, without any tolerance.
    void decodesLayouts()
    {
        QFETCH(Fixture, fixture);
        // 101 x 37 is a multiple of neither the tile size nor the strip height, so partly filled
        // tiles and a short last strip are covered.
        const cv::Mat rgb = testimg::rgbPattern(101, 37, fixture.depth);
        const QString file = m_dir.filePath(QString("%1.tif").arg(QTest::currentDataTag()));
        const Bytes bytes = writeFixture(file, rgb, fixture);
        QVERIFY(!bytes.empty());
        const cv::Mat want = expected(rgb, fixture.gray);

        Zyx::detail::DecodedPixels fromMemory, fromFile;
        std::string error;
        // Starts out true, so that the check below shows the decoder clearing it on success.
        bool outOfMemory = true;
        QVERIFY2(Zyx::detail::DecodeTiff(bytes.data(), bytes.size(), &fromMemory, &error, &outOfMemory), error.c_str());
        QVERIFY(!outOfMemory);
        QCOMPARE(maxDifference(matOf(fromMemory), want), 0.0);
        QVERIFY2(Zyx::detail::DecodeTiffFile(file.toStdString(), &fromFile, &error, &outOfMemory), error.c_str());
        QCOMPARE(maxDifference(matOf(fromFile), want), 0.0);

        // Through the loader, against what OpenCV's reader made of the same file (alpha aside: it
        // premultiplied 8-bit samples by it; and it misread 16-bit planes).
        Zyx::ImageStatus status;
        Zyx::Image* image = Zyx::LoadFullImage(file.toStdString(), -1, Zyx::Dictionary(), &status);
        QVERIFY2(image, status.GetMessage().c_str());
        QCOMPARE(maxDifference(testimg::rgbOf(*image), want), 0.0);
        if (!fixture.alpha && !(fixture.planar && fixture.depth == CV_16U)) {
            // The flags hold OpenCV to the same terms: three channels even for grey, rows as
            // stored, and 16-bit samples not cut down to 8.
            cv::Mat opencv = cv::imread(file.toStdString(),
                                        cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION | cv::IMREAD_ANYDEPTH);
            cv::cvtColor(opencv, opencv, cv::COLOR_BGR2RGB);
            QCOMPARE(maxDifference(testimg::rgbOf(*image), opencv), 0.0);
        }
        image->Release();
    }

    // A small load of a wide picture keeps every second row and column of a striped file, as stored
    // (strips of five rows: one strip gives three kept rows); planar and tiled files are decoded whole.
    void smallLoadKeepsEverySecondSample_data() { decodesLayouts_data(); }
    // Builds the reduced picture by hand and compares the small load with it; for planar and tiled
    // files the whole picture is what is expected.
    void smallLoadKeepsEverySecondSample()
    {
        QFETCH(Fixture, fixture);
        // Both sides are odd, so the last row and the last column are among the kept ones.
        const cv::Mat rgb = testimg::rgbPattern(2101, 37, fixture.depth);
        const QString file = m_dir.filePath(QString("small %1.tif").arg(QTest::currentDataTag()));
        QVERIFY(!writeFixture(file, rgb, fixture).empty());
        cv::Mat want = expected(rgb, fixture.gray);
        const bool reduced = !fixture.planar && !fixture.tiled;
        if (reduced) {
            // 2101 x 37 gives 1051 x 19, the last kept sample being column 2100 of row 36. The + 1
            // holds for odd sides only: with an even one, the last index would fall outside the
            // picture.
            cv::Mat kept(want.rows / 2 + 1, want.cols / 2 + 1, want.type());
            // Pixels are copied as 1 x 1 matrices, so the same loop serves 8-bit and 16-bit
            // samples.
            for (int y = 0; y < kept.rows; ++y)
                for (int x = 0; x < kept.cols; ++x)
                    want.row(2 * y).col(2 * x).copyTo(kept.row(y).col(x));
            want = kept;
        }
        Zyx::ImageStatus status;
        // Released by the pointer, also when a check below fails and leaves the test early.
        std::unique_ptr<Zyx::Image, Zyx::ObjectReleaser> image(
            Zyx::LoadSmallImage(file.toStdString(), -1, Zyx::Dictionary(), &status));
        QVERIFY2(image, status.GetMessage().c_str());
        QCOMPARE(image->GetScaleLevel(), reduced ? 1u : 0u);
        // The image still reports the full picture's width; only its pixels, 1051 columns at scale
        // level 1, are fewer.
        QCOMPARE(image->GetWidth(), 2101u);
        QCOMPARE(maxDifference(testimg::rgbOf(*image), want), 0.0);
    }

    // Rows come as stored whatever the orientation entry says: the orientation is applied with the
    // metadata, for every depth and kind alike.
    void keepsStoredRowOrder_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("palette");
        QTest::addColumn<int>("orientation");
        // A half turn keeps the size. Applied by mistake, it would show as reversed rows and
        // columns, not as another width or height.
        QTest::newRow("8-bit rgb") << int(CV_8U) << false << int(ORIENTATION_BOTRIGHT);
        QTest::newRow("16-bit rgb") << int(CV_16U) << false << int(ORIENTATION_BOTRIGHT);
        QTest::newRow("8-bit palette") << int(CV_8U) << true << int(ORIENTATION_BOTRIGHT);
        // Turned a quarter: the loader keeps the stored width and height, the engine turns them.
        QTest::newRow("8-bit rgb, quarter turn") << int(CV_8U) << false << int(ORIENTATION_RIGHTTOP);
        QTest::newRow("16-bit rgb, quarter turn") << int(CV_16U) << false << int(ORIENTATION_LEFTBOT);
    }

    // Loads a file whose orientation entry asks for a turn, and expects the pixels exactly as they
    // were written.
    void keepsStoredRowOrder()
    {
        QFETCH(int, depth);
        QFETCH(bool, palette);
        QFETCH(int, orientation);
        const QString file = m_dir.filePath(QString("rotated-%1.tif").arg(QTest::currentDataTag()));
        // The sides differ, so a quarter turn applied too early changes the size, and
        // maxDifference answers -1.
        cv::Mat rgb = testimg::rgbPattern(40, 30, depth);
        Bytes bytes;
        if (palette) {
            // Row y is colour y of the map: red rising downwards.
            TIFF* tif = TIFFOpen(file.toUtf8().constData(), "w");
            QVERIFY(tif);
            TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 40u);
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 30u);
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
            TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
            std::vector<uint16_t> r(256), g(256), b(256);
            for (int i = 0; i < 256; ++i) {
                // Map entries have 16 bits, and 257 spreads an 8-bit value over them: 255 * 257 is
                // 65535. Row 29 has red 29 * 8 = 232, stored as 59624, whose upper byte is 232
                // again.
                r[i] = uint16_t(i * 8 * 257 % 65536);
                g[i] = uint16_t(40 * 257);
                b[i] = uint16_t((255 - i) * 257);
            }
            TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
            std::vector<unsigned char> line(40);
            for (uint32_t y = 0; y < 30; ++y) {
                // The whole row holds its own number as colour index, so a row out of place shows
                // as another colour.
                std::fill(line.begin(), line.end(), uint8_t(y));
                QVERIFY(TIFFWriteScanline(tif, line.data(), y, 0) >= 0);
            }
            TIFFClose(tif);
            // The pattern is of no use here; rgb becomes the colours which the map gives, in R G B
            // order. Row 29 is 232, 40, 226.
            rgb = cv::Mat(30, 40, CV_8UC3);
            for (int y = 0; y < 30; ++y)
                rgb.row(y).setTo(cv::Scalar((y * 8) & 255, 40, 255 - y));
        } else {
            Fixture f;
            // The depth must follow the pattern's, since writeFixture takes the file's sample size
            // from the fixture.
            f.depth = depth;
            f.orientation = orientation;
            bytes = writeFixture(file, rgb, f);
            QVERIFY(!bytes.empty());
        }
        Zyx::ImageStatus status;
        Zyx::Image* image = Zyx::LoadFullImage(file.toStdString(), -1, Zyx::Dictionary(), &status);
        QVERIFY2(image, status.GetMessage().c_str());
        QCOMPARE(maxDifference(testimg::rgbOf(*image), rgb), 0.0);
        image->Release();
    }

    // Four sizes, each in two compressions and as tiles and strips, make 16 rows. 32 x 16 fills
    // exactly one tile, 101 x 37 leaves partial ones, 1 x 1 leaves nearly all of a tile unused,
    // and 300 x 200 takes 130 tiles.
    void decodesPalettes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<int>("compression");
        for (const QSize size : {QSize(101, 37), QSize(32, 16), QSize(1, 1), QSize(300, 200)}) {
            for (int compression : {COMPRESSION_NONE, COMPRESSION_LZW}) {
                const QByteArray name = QByteArray::number(size.width()) + " x " + QByteArray::number(size.height())
                    + (compression == COMPRESSION_NONE ? "" : " lzw");
                QTest::newRow("tiles " + name) << size.width() << size.height() << true << compression;
                QTest::newRow("strips " + name) << size.width() << size.height() << false << compression;
            }
        }
    }

    // 8-bit colour indices in tiles or strips, compressed or not, give the colours of the file's map, as
    // libtiff's own conversion of the file mapped into memory gives them.
    void decodesPalettes()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, tiled);
        QFETCH(int, compression);
        // Every row of the table writes this same file; opening it with "w" empties it first.
        const QString file = m_dir.filePath(QStringLiteral("palette.tif"));
        TIFF* tif = TIFFOpen(file.toUtf8().constData(), "w");
        QVERIFY(tif);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
        std::vector<uint16_t> r(256), g(256), b(256);
        // The three channels run differently over the map, so a wrong index or swapped channels
        // show. Index 10 gives red 10, green 370 % 256 = 114 and blue 245.
        for (int i = 0; i < 256; ++i) {
            r[i] = uint16_t(i * 257);
            g[i] = uint16_t((i * 37 % 256) * 257);
            b[i] = uint16_t((255 - i) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
        // Wraps around at 256, which is meant to happen: at (100, 36) the sum is 808, stored as
        // 40.
        const auto index = [](uint32_t x, uint32_t y) { return uint8_t(x * 7 + y * 3); };
        if (tiled) {
            const uint32_t tw = 32, th = 16;
            TIFFSetField(tif, TIFFTAG_TILEWIDTH, tw);
            TIFFSetField(tif, TIFFTAG_TILELENGTH, th);
            std::vector<uint8_t> tile(tw * th);
            for (uint32_t ty = 0; ty < uint32_t(height); ty += th)
                for (uint32_t tx = 0; tx < uint32_t(width); tx += tw) {
                    // Here the part of a tile beyond the picture is filled with valid indices as
                    // well, so colours from outside the picture would not pass unseen for empty
                    // ones.
                    for (uint32_t y = 0; y < th; ++y)
                        for (uint32_t x = 0; x < tw; ++x)
                            tile[y * tw + x] = index(tx + x, ty + y);
                    QVERIFY(TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0) >= 0);
                }
        } else {
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(5));
            std::vector<uint8_t> line(static_cast<size_t>(width));
            for (uint32_t y = 0; y < uint32_t(height); ++y) {
                for (uint32_t x = 0; x < uint32_t(width); ++x)
                    line[x] = index(x, y);
                QVERIFY(TIFFWriteScanline(tif, line.data(), y, 0) >= 0);
            }
        }
        // The directory with the colour map is complete only after closing, and both libtiff and
        // the loaders read the file next.
        TIFFClose(tif);

        cv::Mat want(height, width, CV_8UC3);
        tif = TIFFOpen(file.toUtf8().constData(), "r");
        QVERIFY(tif);
        std::vector<uint32_t> raster(size_t(width) * height);
        // The orientation asked for puts the top row first in the raster; plain TIFFReadRGBAImage
        // would begin with the bottom row.
        QVERIFY(TIFFReadRGBAImageOriented(tif, uint32_t(width), uint32_t(height), raster.data(), ORIENTATION_TOPLEFT, 0));
        TIFFClose(tif);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t p = raster[size_t(y) * width + x];
                // The raster packs each pixel into one 32-bit number, which the macros take apart
                // whatever the machine's byte order.
                want.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(TIFFGetR(p)), uint8_t(TIFFGetG(p)), uint8_t(TIFFGetB(p)));
            }
        // Checks the reference itself against the map: index 0 is red 0, green 0, blue 255. A
        // blank raster would not get past this.
        QCOMPARE(want.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 255));

        using Loader = Zyx::Image* (*)(const std::string&, Zyx::FileFormat, const Zyx::Dictionary&, Zyx::ImageStatus*,
                                       Zyx::Progress*);
        // The small load has to give these pictures in full: a reduced one would differ in size
        // and compare as -1.
        for (Loader load : {Loader(Zyx::LoadFullImage), Loader(Zyx::LoadSmallImage)}) {
            Zyx::ImageStatus status;
            // A call through a function pointer has no default arguments, so the progress is
            // passed explicitly.
            Zyx::Image* image = load(file.toStdString(), -1, Zyx::Dictionary(), &status, nullptr);
            QVERIFY2(image, status.GetMessage().c_str());
            QCOMPARE(maxDifference(testimg::rgbOf(*image), want), 0.0);
            image->Release();
        }
    }

    // Kinds other than grey and RGB through libtiff's conversion: CMYK.
    void decodesCmyk()
    {
        // Writes pure inks one to a pixel, and expects the colours that are left when each is
        // taken from white.
        const QString file = m_dir.filePath("cmyk.tif");
        TIFF* tif = TIFFOpen(file.toUtf8().constData(), "w");
        QVERIFY(tif);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 8u);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        // Four bytes a pixel, C M Y K: the first row has no ink, then full cyan, magenta, yellow
        // and black. Elements not listed are zero, so the remaining pixels have no ink.
        const unsigned char rows[2][32] = {{0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255},
                                           {0, 0, 0, 0}};
        for (uint32_t y = 0; y < 2; ++y)
            QVERIFY(TIFFWriteScanline(tif, const_cast<unsigned char*>(rows[y]), y, 0) >= 0);
        TIFFClose(tif);
        Zyx::detail::DecodedPixels d;
        std::string error;
        bool outOfMemory = false;
        QVERIFY2(Zyx::detail::DecodeTiffFile(file.toStdString(), &d, &error, &outOfMemory), error.c_str());
        // The samples come out with 8 bits, which the Vec3b reads below depend on.
        QCOMPARE(d.bitsPerSample, 8u);
        const cv::Mat got = matOf(d);
        QCOMPARE(got.at<cv::Vec3b>(0, 0), cv::Vec3b(255, 255, 255));  // no ink
        // Ink takes away its opposite: with full cyan and no black, red is 255 * (255 - 255) / 255
        // = 0, while green and blue stay at 255.
        QCOMPARE(got.at<cv::Vec3b>(0, 1), cv::Vec3b(0, 255, 255));    // cyan
        QCOMPARE(got.at<cv::Vec3b>(0, 2), cv::Vec3b(255, 0, 255));    // magenta
        QCOMPARE(got.at<cv::Vec3b>(0, 3), cv::Vec3b(255, 255, 0));    // yellow
        QCOMPARE(got.at<cv::Vec3b>(0, 4), cv::Vec3b(0, 0, 0));        // black
    }

    // Our own files: rows fed in bands of any size come back as they went in, the file is what the
    // program always wrote (RGB in one plane; LZW with the horizontal predictor, or none), and exiv2 can
    // add metadata to it.
    void encoderRoundTrip_data()
    {
        // The bands divide the 201 rows unevenly: 7 leaves a last band of 5 rows, 64 one of 9 and
        // 50 one of a single row.
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("compress");
        QTest::addColumn<unsigned>("band");
        QTest::newRow("8-bit") << int(CV_8U) << false << 7u;
        QTest::newRow("8-bit lzw") << int(CV_8U) << true << 64u;
        QTest::newRow("16-bit") << int(CV_16U) << false << 1u;
        QTest::newRow("16-bit lzw") << int(CV_16U) << true << 50u;
    }

    // Encodes the pattern in bands, then reads the file in four ways: with the framework's
    // decoder, libtiff's tags, OpenCV, and the loader after exiv2 has added metadata.
    void encoderRoundTrip()
    {
        QFETCH(int, depth);
        QFETCH(bool, compress);
        QFETCH(unsigned, band);
        // Rows padded in memory, as the framework's buffers are.
        const cv::Mat rgb = testimg::rgbPattern(333, 201, depth);
        // Five more columns, filled with 7, lie behind each row. At 8 bits the stride is 338 * 3 =
        // 1014 bytes against 999 of samples, so an encoder that ignored the stride would write the
        // filler into the picture.
        cv::Mat padded(rgb.rows, rgb.cols + 5, rgb.type(), cv::Scalar::all(7));
        rgb.copyTo(padded.colRange(0, rgb.cols));
        const unsigned bits = depth == CV_16U ? 16 : 8;

        const QString file = m_dir.filePath(QString("encoded-%1.tif").arg(QTest::currentDataTag()));
        // The encoder gets only the descriptor, so this QFile must stay open until Finish has
        // returned.
        QFile out(file);
        QVERIFY(out.open(QIODevice::ReadWrite | QIODevice::Truncate));
        Zyx::detail::TiffEncoder encoder;
        std::string error;
        QVERIFY2(encoder.Start(out.handle(), 333, 201, bits, compress, &error), error.c_str());
        for (unsigned y = 0; y < 201; y += band) {
            // The last band is cut to the rows that are left: with bands of 7, the one at row 196
            // has 5.
            const unsigned count = std::min(band, 201 - y);
            QVERIFY2(encoder.Write(padded.ptr(int(y)), count, padded.step[0], &error), error.c_str());
        }
        QVERIFY2(encoder.Finish(&error), error.c_str());
        // A row too many, or a file short of rows, is refused.
        QTemporaryFile scratch;
        QVERIFY(scratch.open());
        // The picture is announced as two rows high, so three rows in one call are one too many.
        QVERIFY(encoder.Start(scratch.handle(), 4, 2, bits, compress, &error));
        QVERIFY(!encoder.Write(padded.ptr(0), 3, padded.step[0], &error));
        // The same encoder and the same file again: after a refusal, Start must be able to begin a
        // new picture.
        QVERIFY(encoder.Start(scratch.handle(), 4, 2, bits, compress, &error));
        QVERIFY(encoder.Write(padded.ptr(0), 1, padded.step[0], &error));
        QVERIFY(!encoder.Finish(&error));
        // Neither 8 nor 16 bits per sample: refused at the start, before any row is given.
        QVERIFY(!encoder.Start(scratch.handle(), 4, 2, 12, compress, &error));
        out.close();

        const Bytes bytes = testimg::readFile(file.toStdString());
        Zyx::detail::DecodedPixels d;
        bool outOfMemory = false;
        QVERIFY2(Zyx::detail::DecodeTiff(bytes.data(), bytes.size(), &d, &error, &outOfMemory), error.c_str());
        QCOMPARE(d.bitsPerSample, bits);
        QCOMPARE(maxDifference(matOf(d), rgb), 0.0);

        TIFF* tif = TIFFOpen(file.toUtf8().constData(), "r");
        QVERIFY(tif);
        uint16_t compression = 0, predictor = 0, photometric = 0, planar = 0, samples = 0;
        TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
        // libtiff knows the predictor tag only for the compressions that use it, so an
        // uncompressed file answers 0 here. That makes the result comparable with compress itself.
        const bool hasPredictor = TIFFGetField(tif, TIFFTAG_PREDICTOR, &predictor) != 0;
        TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFClose(tif);
        QCOMPARE(compression, uint16_t(compress ? COMPRESSION_LZW : COMPRESSION_NONE));
        QCOMPARE(hasPredictor, compress);
        if (compress)
            QCOMPARE(predictor, uint16_t(PREDICTOR_HORIZONTAL));
        QCOMPARE(photometric, uint16_t(PHOTOMETRIC_RGB));
        QCOMPARE(planar, uint16_t(PLANARCONFIG_CONTIG));
        QCOMPARE(samples, uint16_t(3));
        // Read unchanged, so a 16-bit file stays 16-bit; with another depth maxDifference would
        // give -1.
        cv::Mat opencv = cv::imread(file.toStdString(), cv::IMREAD_UNCHANGED);
        cv::cvtColor(opencv, opencv, cv::COLOR_BGR2RGB);
        QCOMPARE(maxDifference(opencv, rgb), 0.0);

        // exiv2 rewrites the file with metadata; the pixels stay readable and the same.
        auto exiv = Exiv2::ImageFactory::open(bytes.data(), long(bytes.size()));
        exiv->readMetadata();
        Exiv2::ExifData exif;
        exif["Exif.Image.Artist"] = "Test";
        exiv->setExifData(exif);
        exiv->writeMetadata();
        // The rewritten file lives in exiv2's own memory and not in bytes, so it is fetched from
        // there.
        Exiv2::BasicIo& io = exiv->io();
        // Reading goes on from the current position, and writing the metadata need not have left
        // that at the start.
        io.seek(0, Exiv2::BasicIo::beg);
        Bytes withMetadata(size_t(io.size()));
        QCOMPARE(io.read(withMetadata.data(), long(withMetadata.size())), long(withMetadata.size()));
        Zyx::Dictionary options;
        options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
        Zyx::ImageStatus status;
        Zyx::Image* image = Zyx::LoadImageFromMemory(withMetadata.data(), withMetadata.size(), 2, options, &status);
        QVERIFY2(image, status.GetMessage().c_str());
        QCOMPARE(maxDifference(testimg::rgbOf(*image), rgb), 0.0);
        image->Release();
    }

    // Uncompressed strips go to the file from the caller's rows, whole or gathered where a strip's rows
    // come in two bands or lie apart in memory: the file is byte for byte the one libtiff's own scanline
    // writing makes of the same rows (where a saved file's bytes stay the same from version to version).
    void uncompressedStripsAsLibtiffWritesThem_data()
    {
        // libtiff aims at strips of about 8 KB. A row of 333 * 3 = 999 bytes fits eight times,
        // while one of 2000 * 3 * 2 = 12000 bytes makes a strip alone.
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("padding");
        QTest::addColumn<unsigned>("band");
        // 8-bit 333 wide: eight rows a strip; 16-bit 2000 wide: one row a strip.
        QTest::newRow("8-bit, strips split by bands") << int(CV_8U) << 333 << 5 << 7u;
        // Without padding the rows follow each other directly, and a band of 64 holds exactly
        // eight strips.
        QTest::newRow("8-bit, whole strips in place") << int(CV_8U) << 333 << 0 << 64u;
        // The same bands, but 15 bytes of filler lie between the rows, so no strip of several rows
        // is in one piece.
        QTest::newRow("8-bit, strips apart in memory") << int(CV_8U) << 333 << 5 << 64u;
        // A strip is full only after every eighth call, and the last one, row 200, stays a single
        // row.
        QTest::newRow("8-bit, a row at a time") << int(CV_8U) << 333 << 0 << 1u;
        QTest::newRow("16-bit, a row a strip") << int(CV_16U) << 2000 << 3 << 50u;
        // The band is larger than the picture; the loop cuts it to 201 rows and makes one call.
        QTest::newRow("16-bit, the whole picture at once") << int(CV_16U) << 2000 << 0 << 1000u;
    }

    // Writes the same rows twice, with the encoder in bands and with libtiff one scanline at a
    // time, and compares the two files whole.
    void uncompressedStripsAsLibtiffWritesThem()
    {
        QFETCH(int, depth);
        QFETCH(int, width);
        QFETCH(int, padding);
        QFETCH(unsigned, band);
        const int height = 201;
        const cv::Mat rgb = testimg::rgbPattern(width, height, depth);
        cv::Mat rows(height, width + padding, rgb.type(), cv::Scalar::all(7));
        rgb.copyTo(rows.colRange(0, width));
        const unsigned bits = depth == CV_16U ? 16 : 8;
        // The tag becomes part of two file names, so its spaces are replaced.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));

        const QString ours = m_dir.filePath(QString("ours-%1.tif").arg(tag));
        {
            // The enclosing block closes this file before its bytes are read back further down.
            QFile out(ours);
            QVERIFY(out.open(QIODevice::ReadWrite | QIODevice::Truncate));
            Zyx::detail::TiffEncoder encoder;
            std::string error;
            QVERIFY2(encoder.Start(out.handle(), unsigned(width), height, bits, false, &error), error.c_str());
            for (unsigned y = 0; y < unsigned(height); y += band) {
                const unsigned count = std::min(band, unsigned(height) - y);
                QVERIFY2(encoder.Write(rows.ptr(int(y)), count, rows.step[0], &error), error.c_str());
            }
            QVERIFY2(encoder.Finish(&error), error.c_str());
        }

        const QString reference = m_dir.filePath(QString("libtiff-%1.tif").arg(tag));
        // The l asks for a little-endian file on every machine.
        TIFF* tif = TIFFOpen(reference.toUtf8().constData(), "wl");
        QVERIFY(tif);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
        // The files are compared with their directories, so a tag set on one side only would
        // already make them differ, even if it merely states a default.
        TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_UINT));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
        // Must follow the tags above: the default is worked out from width, samples, bits and
        // planar configuration.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
        for (int y = 0; y < height; ++y) {
            // TIFFWriteScanline takes a pointer to writable memory, so it gets a copy and the
            // pattern stays as it is.
            cv::Mat row = rgb.row(y).clone();
            QVERIFY(TIFFWriteScanline(tif, row.data, uint32_t(y), 0) >= 0);
        }
        TIFFClose(tif);

        const Bytes ourBytes = testimg::readFile(ours.toStdString());
        const Bytes referenceBytes = testimg::readFile(reference.toStdString());
        // Two files that could not be read would both be empty, and equal.
        QVERIFY(!referenceBytes.empty());
        // Compared first, because a failure here prints both sizes, where the check below can only
        // say that the bytes differ.
        QCOMPARE(ourBytes.size(), referenceBytes.size());
        QVERIFY(ourBytes == referenceBytes);
    }

    // Hostile data gets a clear refusal, never a crash nor a line on stderr; from a file as from memory (a
    // file's strips are read in parts side by side, each part through a handle of its own).
    void refusesHostileData_data()
    {
        // Starts from two valid files of 64 x 40, one in strips and one in tiles, and spoils a
        // single thing for most rows, so that each row reaches its own check in the decoder.
        QTest::addColumn<Bytes>("content");
        const cv::Mat rgb = testimg::rgbPattern(64, 40, CV_8U);
        Fixture f;
        f.compression = COMPRESSION_LZW;
        const Bytes good = writeFixture(m_dir.filePath("good.tif"), rgb, f);
        Fixture t = f;
        t.tiled = true;
        const Bytes tiled = writeFixture(m_dir.filePath("goodTiled.tif"), rgb, t);
        // The directory of libtiff's files follows the data; its entries are patched in place.
        auto patched = [](Bytes b, uint16_t tag, uint32_t value) {
            // Finds the entry by the same layout as claimStripBytes, and overwrites its last
            // field. Where a tag has several values, as the strip offsets do, that field is the
            // place of the array, so the patch moves the array.
            uint32_t ifd;
            std::memcpy(&ifd, &b[4], 4);
            uint16_t count;
            std::memcpy(&count, &b[ifd], 2);
            for (uint16_t i = 0; i < count; ++i) {
                unsigned char* e = &b[ifd + 2 + 12 * i];
                uint16_t t, type;
                std::memcpy(&t, e, 2);
                std::memcpy(&type, e + 2, 2);
                if (t != tag)
                    continue;
                // A SHORT takes the first two of the field's four bytes.
                if (type == TIFF_SHORT) {
                    const uint16_t v = uint16_t(value);
                    std::memcpy(e + 8, &v, 2);
                } else {
                    std::memcpy(e + 8, &value, 4);
                }
            }
            // b is a copy, so the good file stays whole, and calls can be nested to patch two
            // entries.
            return b;
        };
        Bytes garbled = good;
        // Every third byte from 200 on is changed, which leaves the header readable and breaks the
        // compressed data instead.
        for (size_t i = 200; i < 2000; i += 3)
            garbled[i] ^= 0x5A;

        // Ends before the directory's place, which is in bytes 4 to 7.
        QTest::newRow("empty header") << Bytes(good.begin(), good.begin() + 4);
        // One byte short of the eight-byte header.
        QTest::newRow("cut in header") << Bytes(good.begin(), good.begin() + 7);
        // The directory stands at the end of the file, so the header now points past what is left.
        QTest::newRow("cut before directory") << Bytes(good.begin(), good.begin() + good.size() / 2);
        QTest::newRow("zero width") << patched(good, TIFFTAG_IMAGEWIDTH, 0);
        QTest::newRow("zero height") << patched(good, TIFFTAG_IMAGELENGTH, 0);
        QTest::newRow("giant size") << patched(patched(good, TIFFTAG_IMAGEWIDTH, 1000000), TIFFTAG_IMAGELENGTH, 1000000);
        QTest::newRow("width past the limit") << patched(good, TIFFTAG_IMAGEWIDTH, 0xFFFFFFFFu);
        // 4000 rows in strips of five would need 800 strips, and the file has 8.
        QTest::newRow("more rows than data") << patched(good, TIFFTAG_IMAGELENGTH, 4000);
        QTest::newRow("strip past the end") << patched(good, TIFFTAG_STRIPOFFSETS, 0x7FFFFFF0u);
        QTest::newRow("bits per sample 0") << patched(good, TIFFTAG_BITSPERSAMPLE, 0);
        QTest::newRow("bits per sample 64") << patched(good, TIFFTAG_BITSPERSAMPLE, 64);
        QTest::newRow("samples per pixel 0") << patched(good, TIFFTAG_SAMPLESPERPIXEL, 0);
        QTest::newRow("unknown compression") << patched(good, TIFFTAG_COMPRESSION, 12345);
        QTest::newRow("palette without colour map") << patched(good, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        QTest::newRow("lzw data garbled") << garbled;
        QTest::newRow("tile width 0") << patched(tiled, TIFFTAG_TILEWIDTH, 0);
        QTest::newRow("giant tiles") << patched(patched(tiled, TIFFTAG_TILEWIDTH, 1u << 30), TIFFTAG_TILELENGTH, 1u << 30);
        // The header is whole, but the data ends early and the directory behind it is gone.
        QTest::newRow("cut in tiles") << Bytes(tiled.begin(), tiled.begin() + 300);
    }

    // Gives the same bytes to the memory decoder, the file decoder and the loader, with stderr
    // captured throughout. The three must end in a picture or in an explained refusal, and the two
    // decoders must agree.
    void refusesHostileData()
    {
        QFETCH(Bytes, content);
        Zyx::detail::DecodedPixels d;
        std::string error;
        bool outOfMemory = false;
        // Set up before the first decode and read after the last, so that one check covers all
        // three.
        StderrCapture capture;
        const bool decoded = Zyx::detail::DecodeTiff(content.data(), content.size(), &d, &error, &outOfMemory);
        const QString path = m_dir.filePath(QStringLiteral("hostile-%1.tif").arg(QTest::currentDataTag()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(reinterpret_cast<const char*>(content.data()), qint64(content.size())), qint64(content.size()));
        // Sends the buffered bytes to disk; the decoder opens the file by its path.
        file.close();
        Zyx::detail::DecodedPixels fromFile;
        std::string fileError;
        bool fileOutOfMemory = false;
        const bool decodedFromFile =
            Zyx::detail::DecodeTiffFile(path.toStdString(), &fromFile, &fileError, &fileOutOfMemory);
        Zyx::ImageStatus status;
        Zyx::Image* image = Zyx::LoadImageFromMemory(content.data(), content.size(), 2, Zyx::Dictionary(), &status);
        // Stderr is put back here, before the checks on the results begin.
        const std::string printed = capture.text();
        QVERIFY2(printed.empty(), printed.c_str());
        if (decoded) {
            // Garbled compressed data may still decode to some picture; then it has the promised size.
            QVERIFY(d.data && d.width == 64 && d.height == 40);
        } else {
            // A refusal has to say why, must not be put down to a lack of memory, and leaves no
            // samples behind.
            QVERIFY(!error.empty());
            QVERIFY(!outOfMemory);
            QVERIFY(!d.data);
        }
        // The file gives what the memory gave (with two processors or more, its strips of five rows are read
        // in parts).
        QCOMPARE(decodedFromFile, decoded);
        QVERIFY(decodedFromFile || !fileError.empty());
        QVERIFY(!fileOutOfMemory);
        // Whole rows are compared, including any padding at their ends.
        if (decoded)
            QCOMPARE(std::memcmp(fromFile.data, d.data, d.rowBytes * d.height), 0);
        // Without an image, the status must carry both a code and a message.
        QVERIFY(image || status.GetCode() != 0);
        QVERIFY(image || !status.GetMessage().empty());
        // The static form, since image is null here whenever the loader refused.
        Zyx::Object::Release(image);
    }

    // Strips whose byte counts all claim nearly the whole file cost a handle that much each: read in
    // parts side by side, the picture still takes memory in proportion to itself, and gives the pixels
    // and the verdict of a read in one part.
    void partsKeepMemoryInProportion()
    {
        // Builds a file of 1536 / 192 = 8 strips that each claim 10 MB, for a picture of 2048 *
        // 1536 * 3 bytes, or 9 MB. Holding every claim at once would take 80 MB.
        const int width = 2048, height = 1536;
        constexpr uint32_t kRowsPerStrip = 192, kClaim = 10u << 20;
        const cv::Mat rgb = testimg::rgbPattern(width, height, CV_8U);
        const QString path = m_dir.filePath(QStringLiteral("claiming.tif"));
        TIFF* tif = TIFFOpen(path.toUtf8().constData(), "w");
        QVERIFY(tif);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kRowsPerStrip);
        for (int y = 0; y < height; ++y)
            QVERIFY(TIFFWriteScanline(tif, const_cast<uchar*>(rgb.ptr(y)), uint32_t(y), 0) >= 0);
        TIFFClose(tif);
        // Each strip's data is followed by the rest of the file and enough zeros for the claim; the
        // compressed data ends before, so every strip still decodes as written.
        Bytes content = testimg::readFile(path.toStdString());
        // Only the counts in the directory change; the strips' data and places stay as written.
        QVERIFY(claimStripBytes(&content, kClaim));
        // Every strip starts before the old end of the file, so with kClaim bytes added each claim
        // ends inside the file and is not refused for reaching past it.
        content.resize(content.size() + kClaim, 0);
        testimg::writeFile(path.toStdString(), content);

        // Decoded from memory as the reference, both for the pixels and for the verdict.
        Zyx::detail::DecodedPixels onePart;
        std::string error;
        bool outOfMemory = false;
        QVERIFY2(Zyx::detail::DecodeTiff(content.data(), content.size(), &onePart, &error, &outOfMemory),
                 error.c_str());
        QCOMPARE(maxDifference(matOf(onePart), rgb), 0.0);
        const uint64_t pictureBytes = onePart.rowBytes * onePart.height;

        // Measured with the file's bytes and the reference picture already in memory, so neither
        // counts towards what the second decode takes.
        const uint64_t before = statusBytes("VmRSS");
        // Zero means the figure could not be read, and the difference below would then mean
        // nothing.
        QVERIFY(before > 0);
        QVERIFY(resetMemoryPeak());
        Zyx::detail::DecodedPixels inParts;
        std::string fileError;
        const bool decoded = Zyx::detail::DecodeTiffFile(path.toStdString(), &inParts, &fileError, &outOfMemory);
        // Taken straight after the decode, before the comparison or a message can add to the peak.
        const uint64_t peak = statusBytes("VmHWM");
        QVERIFY2(decoded, fileError.c_str());
        QCOMPARE(std::memcmp(inParts.data, onePart.data, pictureBytes), 0);
        // The picture and one strip's claim, as one part holds it (a sanitizer's allocator keeps freed
        // memory aside and shadows what it holds: as much again as the picture there); never the claim
        // once for every processor.
        const uint64_t bound = pictureBytes + kClaim + (Zyx::kSanitizerSlowdown > 1 ? pictureBytes : 0);
        // ThreadSanitizer's shadow is several times the memory the program touches: no figure to hold there.
        if (kThreadSanitizerBuild)
            return;
        // With rows of 6144 bytes the bound is 9 + 10 = 19 MB outside sanitizer builds, so a
        // second claim of 10 MB held beside the first would exceed it.
        QVERIFY2(peak - before <= bound, qPrintable(QStringLiteral("the decode in parts took %1 MB beyond %2 MB, "
                                                                   "more than %3 MB")
                                                        .arg((peak - before) >> 20)
                                                        .arg(before >> 20)
                                                        .arg(bound >> 20)));
    }

private:
    // Removed with its contents when the test object goes. All tests share it, so a file name used
    // twice means the later test overwrites the earlier one's file.
    QTemporaryDir m_dir;
};

// Runs with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(TestTiffCodec)
#include "tst_tiffCodec.moc"
