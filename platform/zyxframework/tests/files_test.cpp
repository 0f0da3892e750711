#include <QDir>
#include <QFile>
#include <QtTest>
#include <cstring>
#include <csignal>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QScopeGuard>
#include <cerrno>
#include <memory>
#include <zyxsamplegen/hostileJpeg.h>
#include <zyxsamplegen/jpegEncoding.h>
#include <zyxsamplegen/lateWriterPipe.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "SanitizerBuild.h"
#include "ZyxFramework/Image.h"
#include "ZyxFramework/ImageWriter.h"
#include "ZyxFramework/Logging.h"
#include "ZyxFramework/OpenCVBridge.h"
#include "ZyxFramework/ThreadGraph.h"
#include "test_images.h"
#include "tst_zyxframework.h"

using Bytes = std::vector<unsigned char>;
Q_DECLARE_METATYPE(Bytes)

namespace {

void put16(Bytes& b, size_t at, unsigned v)
{
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = (v >> (8 * i)) & 0xFF;
}

struct TiffSpec {
    uint32_t width = 8, height = 4, bits = 8, samples = 3, sampleFormat = 1;
    int64_t stripOffset = -1;  // -1: right after the directory
    bool dng = false;
};

// A minimal little-endian uncompressed TIFF with one strip of real samples.
Bytes tinyTiff(const TiffSpec& s)
{
    struct E { uint16_t tag, type; uint32_t count, value; };
    std::vector<E> entries = {{256, 4, 1, s.width}, {257, 4, 1, s.height}, {258, 3, 1, s.bits},
                              {259, 3, 1, 1}, {262, 3, 1, s.samples >= 3 ? 2u : 1u}, {273, 4, 1, 0},
                              {277, 3, 1, s.samples}, {278, 4, 1, s.height}, {279, 4, 1, 0},
                              {339, 3, 1, s.sampleFormat}};
    if (s.dng)
        entries.push_back({50706, 1, 4, 0x00000401});
    const size_t ifd = 8, dataAt = ifd + 2 + 12 * entries.size() + 4;
    const uint64_t dataBytes = std::min<uint64_t>(uint64_t(s.width) * s.height * s.samples * (s.bits / 8), 4096);
    Bytes b(dataAt + dataBytes, 0x55);
    std::memcpy(b.data(), "II*\0", 4);
    put32(b, 4, ifd);
    put16(b, ifd, entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        E e = entries[i];
        if (e.tag == 273)
            e.value = s.stripOffset >= 0 ? uint32_t(s.stripOffset) : uint32_t(dataAt);
        if (e.tag == 279)
            e.value = uint32_t(uint64_t(s.width) * s.height * s.samples * (s.bits / 8));
        const size_t at = ifd + 2 + 12 * i;
        put16(b, at, e.tag);
        put16(b, at + 2, e.type);
        put32(b, at + 4, e.count);
        if (e.type == 3)
            put16(b, at + 8, e.value);
        else
            put32(b, at + 8, e.value);
    }
    put32(b, ifd + 2 + 12 * entries.size(), 0);
    return b;
}

size_t findSof(const Bytes& jpeg)
{
    for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
            return i;
    }
    return 0;
}

} // namespace

void TestZyxFramework::fileFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Bytes>("content");
    QTest::addColumn<int>("format");

    const cv::Mat rgb = testimg::rgbPattern(40, 32, CV_8U);
    const Bytes jpeg = testimg::encode(rgb, ".jpg");
    const Bytes tiff = tinyTiff(TiffSpec());
    Bytes cr2 = tiff;
    cr2.insert(cr2.begin() + 8, {'C', 'R', 2, 0});  // the offsets no longer matter for the test
    TiffSpec dngSpec;
    dngSpec.dng = true;
    Bytes raf(64, 0);
    std::memcpy(raf.data(), "FUJIFILMCCD-RAW 0201", 20);

    QTest::newRow("jpeg") << "a.jpg" << jpeg << 0;
    QTest::newRow("jpeg named tif") << "b.tif" << jpeg << 0;
    QTest::newRow("tiff") << "c.tiff" << tiff << 1;
    QTest::newRow("dng by tag") << "d.tif" << tinyTiff(dngSpec) << int(Zyx::kFileFormatDNG);
    QTest::newRow("cr2 by magic") << "e.dat" << cr2 << int(Zyx::kFileFormatCR2);
    QTest::newRow("nef by name") << "f.NEF" << tiff << int(Zyx::kFileFormatNEF);
    QTest::newRow("raf by magic") << "g.raf" << raf << int(Zyx::kFileFormatRAF);
    QTest::newRow("text") << "h.jpg" << Bytes{'h', 'e', 'l', 'l', 'o'} << -1;
    QTest::newRow("empty") << "i.jpg" << Bytes() << -1;
}

void TestZyxFramework::fileFormats()
{
    QFETCH(QString, name);
    QFETCH(Bytes, content);
    QFETCH(int, format);
    const std::string p = path(name).toStdString();
    testimg::writeFile(p, content);
    QCOMPARE(Zyx::GetFileFormat(p), format);
    QCOMPARE(Zyx::GetFileFormat(path("missing.jpg").toUtf8()), -1);

    QCOMPARE(Zyx::GetFileFormatFromPath("x/IMG_1.JPG"), 0);
    QCOMPARE(Zyx::GetFileFormatFromPath("scan.tiff"), 1);
    QCOMPARE(Zyx::GetFileFormatFromPath("a.b/photo.rw2"), int(Zyx::kFileFormatRW2));
    QCOMPARE(Zyx::GetFileFormatFromPath("a.jpg/noext"), -1);
}

void TestZyxFramework::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("compression");
    QTest::newRow("jpeg") << "rt.jpg" << int(CV_8U) << 0 << false;
    QTest::newRow("tiff 8-bit") << "rt8.tif" << int(CV_8U) << 1 << false;
    QTest::newRow("tiff 8-bit lzw") << "rt8z.tif" << int(CV_8U) << 1 << true;
    QTest::newRow("tiff 16-bit") << "rt16.tif" << int(CV_16U) << 1 << false;
    QTest::newRow("tiff 16-bit lzw, format from path") << "rt16z.tiff" << int(CV_16U) << -1 << true;
}

void TestZyxFramework::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(int, depth);
    QFETCH(int, format);
    QFETCH(bool, compression);
    const cv::Mat rgb = testimg::rgbPattern(321, 203, depth);
    Zyx::Image* image = testimg::imageFromRgb(rgb);
    QVERIFY(image);
    Zyx::Dictionary options;
    if (format == 0)
        options.SetValueForKey(Zyx::kImageSaveOptionJPEGQuality, Zyx::Value(100));
    else
        options.SetValueForKey(Zyx::kImageSaveOptionTIFFCompression, Zyx::Value(compression));
    Zyx::ImageStatus status;
    const std::string p = path(name).toStdString();
    QVERIFY2(image->Save(p, format, options, &status), status.GetMessage().c_str());
    image->Release();

    Zyx::Image* back = Zyx::LoadFullImage(p, -1, Zyx::Dictionary(), &status);
    QVERIFY2(back, status.GetMessage().c_str());
    QCOMPARE(back->GetWidth(), 321u);
    QCOMPARE(back->GetHeight(), 203u);
    QCOMPARE(back->GetPixelWidth(), 321u);
    QCOMPARE(back->GetPixelFormat().GetSampleSize(), depth == CV_16U ? 16u : 8u);
    QCOMPARE(back->GetPixelFormat().GetBufferChannelCount(), 3u);
    QCOMPARE(back->GetFileFormat(), format == 0 ? 0 : 1);
    const cv::Mat got = Zyx::AsMat(*back);
    QCOMPARE(got.type(), rgb.type());
    cv::Mat diff;
    cv::absdiff(got, rgb, diff);
    double maxDiff = 0;
    cv::minMaxLoc(diff.reshape(1), nullptr, &maxDiff);
    if (format == 0) {
        QVERIFY2(cv::mean(diff)[0] < 1.5 && maxDiff < 24, QByteArray::number(maxDiff).constData());  // lossy
        // Channel order survives (red grows to the right, green downwards).
        QVERIFY(got.at<cv::Vec3b>(100, 300)[0] > 200 && got.at<cv::Vec3b>(100, 300)[1] < 160);
    } else {
        QCOMPARE(maxDiff, 0.0);  // lossless
    }
    back->Release();
}

namespace {

// Each component's sampling factors as the JPEG's frame header gives them ("HV" per component, 4:2:0 is
// "22 11 11"); empty without a frame header.
QByteArray samplingFactors(const Bytes& jpeg)
{
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const unsigned marker = jpeg[at + 1];
        const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && at + 10 <= jpeg.size()) {
            QByteArray factors;
            const unsigned components = jpeg[at + 9];
            for (unsigned c = 0; c < components && at + 12 + 3 * c <= jpeg.size(); ++c) {
                const unsigned hv = jpeg[at + 11 + 3 * c];
                factors += QByteArray(c ? " " : "") + QByteArray::number(hv >> 4) + QByteArray::number(hv & 15);
            }
            return factors;
        }
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return QByteArray();
}

// The test pattern of the size written at `file`: a JPEG (progressive when asked) or a 16-bit TIFF, by the
// file's extension. False when it could not be encoded.
bool writePatternPicture(const std::string& file, int width, int height, bool progressive)
{
    const std::string extension = file.substr(file.rfind('.'));
    cv::Mat bgr;
    cv::cvtColor(testimg::rgbPattern(width, height, extension == ".tif" ? CV_16U : CV_8U), bgr, cv::COLOR_RGB2BGR);
    Bytes bytes;
    if (!cv::imencode(extension, bgr, bytes, {cv::IMWRITE_JPEG_PROGRESSIVE, progressive ? 1 : 0}))
        return false;
    testimg::writeFile(file, bytes);
    return true;
}

} // namespace

// From quality 90 on, a saved JPEG keeps the colour of a source at full resolution (4:4:4); below, the
// colour is halved both ways (4:2:0) as before.
void TestZyxFramework::jpegColourResolutionFollowsQuality_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<QByteArray>("sampling");
    QTest::newRow("100") << 100 << QByteArray("11 11 11");
    QTest::newRow("95") << 95 << QByteArray("11 11 11");
    QTest::newRow("90") << 90 << QByteArray("11 11 11");
    QTest::newRow("89") << 89 << QByteArray("22 11 11");
    QTest::newRow("80") << 80 << QByteArray("22 11 11");
}

void TestZyxFramework::jpegColourResolutionFollowsQuality()
{
    QFETCH(int, quality);
    QFETCH(QByteArray, sampling);
    cv::Mat bgr;
    cv::cvtColor(testimg::rgbPattern(320, 240, CV_8U), bgr, cv::COLOR_RGB2BGR);
    const std::string source = path("source444.jpg").toStdString();
    testimg::writeFile(source, zyxsamplegen::encodeJpeg(bgr, 98, false, false));
    QCOMPARE(samplingFactors(testimg::readFile(source)), QByteArray("11 11 11"));
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(source, -1, Zyx::Dictionary(), &status);
    QVERIFY2(image, status.GetMessage().c_str());
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageSaveOptionJPEGQuality, Zyx::Value(quality));
    const std::string saved = path(QStringLiteral("saved-q%1.jpg").arg(quality)).toStdString();
    const bool done = image->Save(saved, 0, options, &status);
    image->Release();
    QVERIFY2(done, status.GetMessage().c_str());
    QCOMPARE(samplingFactors(testimg::readFile(saved)), sampling);
}

// Large enough for the 1/8 reduction. A progressive file is read only up to its DC scans there; the
// pixels must still be those of a whole decode at 1/8 (libjpeg's own reduced decode, through OpenCV).
// Its full load, whose scans gather in the decoder's own coefficient memory (packed, without
// subsampled colour), gives exactly libjpeg's own full decode.
void TestZyxFramework::smallLoadOfProgressiveJpeg_data()
{
    QTest::addColumn<bool>("progressive");
    QTest::addColumn<bool>("subsampledColour");
    QTest::newRow("baseline") << false << true;
    QTest::newRow("progressive") << true << true;
    QTest::newRow("progressive, colour not subsampled") << true << false;
}

void TestZyxFramework::smallLoadOfProgressiveJpeg()
{
    QFETCH(bool, progressive);
    QFETCH(bool, subsampledColour);
    cv::Mat bgr;
    cv::cvtColor(testimg::rgbPattern(8200, 640, CV_8U), bgr, cv::COLOR_RGB2BGR);
    Bytes bytes = zyxsamplegen::encodeJpeg(bgr, 92, progressive, subsampledColour);
    QVERIFY(!bytes.empty());
    const std::string jpg = path("reduced.jpg").toStdString();
    testimg::writeFile(jpg, bytes);

    Zyx::ImageStatus status;
    Zyx::Image* small = Zyx::LoadSmallImage(jpg, -1, Zyx::Dictionary(), &status);
    QVERIFY2(small, status.GetMessage().c_str());
    QCOMPARE(small->GetScaleLevel(), 3u);
    QCOMPARE(small->GetPixelWidth(), 1025u);
    QCOMPARE(small->GetPixelHeight(), 80u);
    cv::Mat reference = cv::imdecode(bytes, cv::IMREAD_REDUCED_COLOR_8);
    cv::cvtColor(reference, reference, cv::COLOR_BGR2RGB);
    cv::Mat diff;
    cv::absdiff(testimg::rgbOf(*small), reference, diff);
    double maxDiff = 0;
    cv::minMaxLoc(diff.reshape(1), nullptr, &maxDiff);
    const double meanDiff = cv::mean(diff.reshape(1))[0];
    QVERIFY2(maxDiff <= 2 && meanDiff < 0.5, qPrintable(QStringLiteral("%1 %2").arg(maxDiff).arg(meanDiff)));
    small->Release();

    // The full load, of smooth rows above noisy ones, whose blocks keep few coefficients or many.
    cv::Mat top = bgr(cv::Rect(0, 0, bgr.cols, bgr.rows / 2));
    cv::GaussianBlur(top, top, cv::Size(0, 0), 3);
    cv::Mat bottom = bgr(cv::Rect(0, bgr.rows / 2, bgr.cols, bgr.rows - bgr.rows / 2));
    cv::Mat noise(bottom.size(), bottom.type());
    cv::RNG(7).fill(noise, cv::RNG::UNIFORM, 0, 96);
    bottom += noise;
    bytes = zyxsamplegen::encodeJpeg(bgr, 92, progressive, subsampledColour);
    testimg::writeFile(jpg, bytes);
    Zyx::Image* full = Zyx::LoadFullImage(jpg, -1, Zyx::Dictionary(), &status);
    QVERIFY2(full, status.GetMessage().c_str());
    reference = cv::imdecode(bytes, cv::IMREAD_COLOR);
    cv::cvtColor(reference, reference, cv::COLOR_BGR2RGB);
    cv::absdiff(testimg::rgbOf(*full), reference, diff);
    QCOMPARE(cv::countNonZero(diff.reshape(1)), 0);
    full->Release();

    // Ended after its first scans, a valid file whose blocks libjpeg smooths where their coefficients have
    // not all come, reading rows around each row: the full load is still libjpeg's own decode.
    if (progressive) {
        Bytes firstScans;
        int scans = 0;
        for (size_t i = 0; i + 1 < bytes.size(); ++i) {
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA && ++scans == 5) {
                firstScans.assign(bytes.begin(), bytes.begin() + long(i));
                break;
            }
        }
        QVERIFY(!firstScans.empty());
        firstScans.push_back(0xFF);
        firstScans.push_back(0xD9);
        testimg::writeFile(jpg, firstScans);
        full = Zyx::LoadFullImage(jpg, -1, Zyx::Dictionary(), &status);
        QVERIFY2(full, status.GetMessage().c_str());
        reference = cv::imdecode(firstScans, cv::IMREAD_COLOR);
        QVERIFY(!reference.empty());
        cv::cvtColor(reference, reference, cv::COLOR_BGR2RGB);
        cv::absdiff(testimg::rgbOf(*full), reference, diff);
        QCOMPARE(cv::countNonZero(diff.reshape(1)), 0);
        full->Release();
    }

    // Cut inside its scans, the file still gives a picture or a clear refusal, never a crash.
    bytes.resize(bytes.size() / 3);
    testimg::writeFile(jpg, bytes);
    small = Zyx::LoadSmallImage(jpg, -1, Zyx::Dictionary(), &status);
    QVERIFY(small || status.GetCode() != 0);
    Zyx::Object::Release(small);
}

// The whole picture at its full size from a progressive file's first scans or from every eighth row of a
// TIFF's strips; a baseline JPEG has no such shortcut and says so.
void TestZyxFramework::coarseLoad_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("progressive");
    QTest::newRow("progressive JPEG") << ".jpg" << true;
    QTest::newRow("baseline JPEG") << ".jpg" << false;
    QTest::newRow("16-bit TIFF in strips of a row") << ".tif" << true;
}

void TestZyxFramework::coarseLoad()
{
    QFETCH(QString, extension);
    QFETCH(bool, progressive);
    const bool deep = extension == ".tif";
    const std::string file = path("coarse" + extension).toStdString();
    QVERIFY(writePatternPicture(file, 1203, 797, progressive));

    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    Zyx::ImageStatus status;
    Zyx::Image* coarse = Zyx::LoadCoarseImage(file, -1, options, &status);
    if (!progressive) {
        QVERIFY(!coarse);
        QCOMPARE(int(status.GetCode()), int(Zyx::kImageStatusUnsupported));
        return;
    }
    QVERIFY2(coarse, status.GetMessage().c_str());
    QCOMPARE(coarse->GetPixelWidth(), 1203u);
    QCOMPARE(coarse->GetPixelHeight(), 797u);
    QCOMPARE(coarse->GetScaleLevel(), 0u);
    QVERIFY(coarse->GetPixelFormat() == Zyx::PixelFormat(Zyx::kPixelTypeRGB, deep ? Zyx::kPixelSize16 : Zyx::kPixelSize8, true));
    // The picture reduced to blocks of 8 pixels matches the full decode's.
    Zyx::Image* full = Zyx::LoadFullImage(file, -1, options, &status);
    QVERIFY(full);
    cv::Mat a, b, diff;
    cv::resize(testimg::rgbOf(*coarse), a, cv::Size(150, 100), 0, 0, cv::INTER_AREA);
    cv::resize(testimg::rgbOf(*full), b, cv::Size(150, 100), 0, 0, cv::INTER_AREA);
    cv::absdiff(a, b, diff);
    const double meanDifference = cv::mean(diff.reshape(1))[0] / (deep ? 65535.0 : 255.0);
    QVERIFY2(meanDifference < 0.03, QByteArray::number(meanDifference).constData());
    coarse->Release();
    full->Release();
}

void TestZyxFramework::previewReductionIsThePyramidLevel_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("progressive");
    QTest::addColumn<bool>("coarse");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<unsigned>("level");
    // Sides that halve evenly are reduced in bands, others in one piece.
    QTest::newRow("baseline JPEG, halved evenly twice") << ".jpg" << false << false << 4400 << 2800 << 2u;
    QTest::newRow("baseline JPEG, odd sides") << ".jpg" << false << false << 2201 << 1403 << 1u;
    QTest::newRow("progressive JPEG, its first scans") << ".jpg" << true << true << 2200 << 1400 << 1u;
    QTest::newRow("16-bit TIFF, every pixel") << ".tif" << true << false << 2200 << 1402 << 1u;
    QTest::newRow("16-bit TIFF, its coarse pixels") << ".tif" << true << true << 4399 << 2801 << 2u;
}

void TestZyxFramework::previewReductionIsThePyramidLevel()
{
    // The reduction a load makes for the first preview holds the pixels the engine's pyramid gives that
    // level (the picture's INTER_AREA reduction to its sides halved, rounded up), bit for bit: the
    // preview rendered from it is the one rendered without it.
    QFETCH(QString, extension);
    QFETCH(bool, progressive);
    QFETCH(bool, coarse);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(unsigned, level);
    const std::string file = path("reduced" + extension).toStdString();
    QVERIFY(writePatternPicture(file, width, height, progressive));

    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionPreviewReduction, Zyx::Value(true));
    Zyx::ImageStatus status;
    Zyx::Image* image = coarse ? Zyx::LoadCoarseImage(file, -1, options, &status)
                               : Zyx::LoadFullImage(file, -1, options, &status);
    QVERIFY2(image, status.GetMessage().c_str());
    QCOMPARE(unsigned(Zyx::LowScaleForImage(image)), level);
    unsigned reducedLevel = 0, reducedWidth = 0, reducedHeight = 0;
    size_t rowBytes = 0;
    const void* plane = nullptr;
    QVERIFY(image->GetReducedPixels(&reducedLevel, &reducedWidth, &reducedHeight, &rowBytes, &plane));
    QCOMPARE(reducedLevel, level);
    cv::Size halved(width, height);
    for (unsigned i = 0; i < level; ++i)
        halved = cv::Size((halved.width + 1) / 2, (halved.height + 1) / 2);
    QCOMPARE(cv::Size(int(reducedWidth), int(reducedHeight)), halved);
    const cv::Mat pixels = testimg::rgbOf(*image);
    cv::Mat expected;
    cv::resize(pixels, expected, halved, 0, 0, cv::INTER_AREA);
    const cv::Mat reduced(halved, pixels.type(), const_cast<void*>(plane), rowBytes);
    QCOMPARE(cv::norm(reduced, expected, cv::NORM_INF), 0.0);
    image->Release();

    // Without the option, or for pixels decoded at a reduced scale, there is none.
    Zyx::Image* plain = Zyx::LoadFullImage(file, -1, Zyx::Dictionary(), &status);
    QVERIFY(plain);
    QVERIFY(!plain->GetReducedPixels(&reducedLevel, &reducedWidth, &reducedHeight, &rowBytes, &plane));
    plain->Release();
    Zyx::Image* small = Zyx::LoadSmallImage(file, -1, options, &status);
    QVERIFY(small);
    QVERIFY(!small->GetReducedPixels(&reducedLevel, &reducedWidth, &reducedHeight, &rowBytes, &plane));
    small->Release();
}

// A picture may be held until the process ends (the program keeps the last one read ahead): its reduction's
// thread leaves nothing behind that only the picture's release would take back. A thread checker tells of
// a thread ended but never joined at the exit, and fails the run.
void TestZyxFramework::aReductionHeldToTheEndLeavesNoThread()
{
    const std::string file = path("heldToTheEnd.jpg").toStdString();
    QVERIFY(writePatternPicture(file, 2200, 1400, false));
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionPreviewReduction, Zyx::Value(true));
    Zyx::ImageStatus status;
    static Zyx::Image* held = nullptr;
    held = Zyx::LoadFullImage(file, -1, options, &status);
    QVERIFY2(held, status.GetMessage().c_str());
    unsigned level = 0, width = 0, height = 0;
    size_t rowBytes = 0;
    const void* plane = nullptr;
    QVERIFY(held->GetReducedPixels(&level, &width, &height, &rowBytes, &plane));
}

namespace {

// Sets the process's peak resident memory back to the present one; false where the kernel refuses.
bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// A "Vm...:" line of /proc/self/status, in bytes.
double statusBytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toDouble() * 1024;
    }
    return 0;
}

} // namespace

// A progressive JPEG's loads hold the picture's coefficients (2 bytes each, as many bytes as the pixels
// with subsampled colour, twice as many without) no longer than they must: the full load gives their
// memory back as its pixels take it and keeps them packed where they would take more than the pixels,
// and the coarse load and the small one to a quarter keep of a block little more than its DC
// coefficient, or its few coefficients that are not zero. Measured by the kernel's peak of the process's
// resident memory over each load.
void TestZyxFramework::progressiveLoadsPeakMemory_data()
{
    QTest::addColumn<bool>("subsampledColour");
    QTest::addColumn<double>("coefficientsPerPixel");  // bytes
    QTest::newRow("4:4:4") << false << 6.0;
    QTest::newRow("4:2:0") << true << 3.0;
}

void TestZyxFramework::progressiveLoadsPeakMemory()
{
    QFETCH(bool, subsampledColour);
    QFETCH(double, coefficientsPerPixel);
#ifdef ZYX_SANITIZER_BUILD
    QSKIP("the sanitizers keep memory of their own beside the loads': the resident peak is not the loads' own");
#endif
    if (!resetPeakMemory())
        QSKIP("the kernel does not let the process reset its peak resident memory");
    const int width = 4800, height = 3200;
    {
        cv::Mat bgr;
        cv::cvtColor(testimg::rgbPattern(width, height, CV_8U), bgr, cv::COLOR_RGB2BGR);
        const Bytes bytes = zyxsamplegen::encodeJpeg(bgr, 92, true, subsampledColour);
        QVERIFY(!bytes.empty());
        testimg::writeFile(path("peak.jpg").toStdString(), bytes);
    }
    const std::string file = path("peak.jpg").toStdString();
    const double pixels = double(width) * height * 3;
    const double coefficients = double(width) * height * coefficientsPerPixel;
    using Loader = Zyx::Image* (*)(const std::string&, Zyx::FileFormat, const Zyx::Dictionary&, Zyx::ImageStatus*,
                                   Zyx::Progress*);
    struct Load {
        const char* name;
        Loader load;
        double bound;  // bytes above the resident memory at the start
    };
    // Room beside the figures for the file's bytes, held while it is decoded, and the decoder's own; the
    // full load's packed coefficients take less than a quarter of the pixels' bytes (for this noisy
    // picture; a photograph's take less). The small load keeps 10 of a block's 128 bytes, or its packed
    // coefficients.
    const double room = pixels / 4;
    const Load loads[] = {
        {"full", Zyx::LoadFullImage, pixels + pixels / 4 + room},
        {"coarse", Zyx::LoadCoarseImage, pixels + room},
        {"small", Zyx::LoadSmallImage, coefficients / 8 + room},
    };
    for (const Load& load : loads) {
        QVERIFY(resetPeakMemory());
        const double start = statusBytes("VmRSS:");
        Zyx::ImageStatus status;
        Zyx::Image* image = load.load(file, -1, Zyx::Dictionary(), &status, nullptr);
        const double peak = statusBytes("VmHWM:") - start;
        QVERIFY2(image, status.GetMessage().c_str());
        QCOMPARE(image->GetWidth(), unsigned(width));
        image->Release();
        qInfo("%s load: %.1f MB at its peak; pixels %.1f MB, coefficients %.1f MB", load.name, peak / 1e6,
              pixels / 1e6, coefficients / 1e6);
        QVERIFY2(peak <= load.bound, qPrintable(QStringLiteral("%1 load: %2 MB at its peak, %3 MB allowed")
                                                    .arg(QLatin1String(load.name))
                                                    .arg(peak / 1e6, 0, 'f', 1)
                                                    .arg(load.bound / 1e6, 0, 'f', 1)));
    }

    // The small load, decoded at 1/8 and scaled up to 1/4, shows the picture the full load shows.
    Zyx::ImageStatus status;
    Zyx::Image* small = Zyx::LoadSmallImage(file, -1, Zyx::Dictionary(), &status);
    Zyx::Image* full = Zyx::LoadFullImage(file, -1, Zyx::Dictionary(), &status);
    QVERIFY(small && full);
    QCOMPARE(small->GetScaleLevel(), 2u);
    QCOMPARE(small->GetPixelWidth(), unsigned(width / 4));
    QCOMPARE(small->GetPixelHeight(), unsigned(height / 4));
    cv::Mat a, b, diff;
    cv::resize(testimg::rgbOf(*small), a, cv::Size(width / 32, height / 32), 0, 0, cv::INTER_AREA);
    cv::resize(testimg::rgbOf(*full), b, cv::Size(width / 32, height / 32), 0, 0, cv::INTER_AREA);
    cv::absdiff(a, b, diff);
    const double meanDifference = cv::mean(diff.reshape(1))[0] / 255.0;
    QVERIFY2(meanDifference < 0.02, QByteArray::number(meanDifference).constData());
    small->Release();
    full->Release();
}

// A progressive file that repeats its last scan (every repetition another pass over the coefficients and
// another warning) is refused once it goes past the scan limit; what its first scans show still loads.
void TestZyxFramework::repeatedScansAreRefused_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("loads");
    QTest::newRow("full") << 2 << false;
    QTest::newRow("small") << 1 << false;
    QTest::newRow("coarse") << 3 << true;
}

void TestZyxFramework::repeatedScansAreRefused()
{
    QFETCH(int, level);
    QFETCH(bool, loads);
    Bytes bytes;
    QVERIFY(cv::imencode(".jpg", testimg::rgbPattern(320, 240, CV_8U), bytes, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}));
    // No scan's entropy data holds FF DA (an FF there is followed by 00): every FF DA starts a scan.
    size_t lastScan = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA)
            lastScan = i;
    }
    QVERIFY(lastScan > 0);
    const Bytes scan(bytes.begin() + long(lastScan), bytes.end() - 2);
    for (int i = 0; i < 3000; ++i)
        bytes.insert(bytes.end() - 2, scan.begin(), scan.end());

    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadImageFromMemory(bytes.data(), bytes.size(), level, Zyx::Dictionary(), &status);
    QCOMPARE(image != nullptr, loads);
    if (!loads) {
        QCOMPARE(int(status.GetCode()), int(Zyx::kImageStatusCorrupt));
        QVERIFY2(QByteArray::fromStdString(status.GetMessage()).contains("scans"), status.GetMessage().c_str());
    }
    Zyx::Object::Release(image);
}

void TestZyxFramework::smallAndInfoLoads()
{
    const std::string jpg = path("big.jpg").toStdString();
    testimg::writeFile(jpg, testimg::encode(testimg::rgbPattern(4000, 3000, CV_8U), ".jpg"));
    Zyx::ImageStatus status;
    Zyx::Image* small = Zyx::LoadSmallImage(jpg, -1, Zyx::Dictionary(), &status);
    QVERIFY2(small, status.GetMessage().c_str());
    QCOMPARE(small->GetWidth(), 4000u);  // the file's size
    QCOMPARE(small->GetPixelWidth(), 2000u);  // decoded at half size: the longer side stays >= 1024
    QCOMPARE(small->GetPixelHeight(), 1500u);
    QCOMPARE(small->GetScaleLevel(), 1u);
    QCOMPARE(Zyx::LowScaleForImage(small), 1);
    small->Release();

    Zyx::Image* info = Zyx::LoadInfoImage(jpg, -1, Zyx::Dictionary(), &status);
    QVERIFY(info);
    QVERIFY(!info->HasPixels());
    unsigned w = 0, h = 0;
    QVERIFY(info->GetSize(&w, &h));
    QCOMPARE(w, 4000u);
    QCOMPARE(h, 3000u);
    QCOMPARE(info->GetPixelFormat().GetPixelType(), int(Zyx::kPixelTypeRGB));
    info->Release();

    // Grey files are told apart at the information level (pixel type 1), decoded as RGB.
    const std::string grey = path("grey.jpg").toStdString();
    cv::Mat g(64, 48, CV_8UC1, cv::Scalar(77));
    std::vector<unsigned char> bytes;
    cv::imencode(".jpg", g, bytes);
    testimg::writeFile(grey, bytes);
    info = Zyx::LoadInfoImage(grey, -1, Zyx::Dictionary(), &status);
    QVERIFY(info);
    QCOMPARE(info->GetPixelFormat().GetPixelType(), int(Zyx::kPixelTypeGray));
    info->Release();
    Zyx::Image* full = Zyx::LoadFullImage(grey, -1, Zyx::Dictionary(), &status);
    QVERIFY(full);
    QCOMPARE(full->GetPixelFormat().GetPixelType(), int(Zyx::kPixelTypeRGB));
    full->Release();

    // A long panorama: one side far beyond JPEG's 65535 is fine for TIFF.
    const std::string pano = path("pano.tif").toStdString();
    Zyx::Image* wide = testimg::imageFromRgb(testimg::rgbPattern(70000, 32, CV_8U));
    QVERIFY(wide->Save(pano, 1, Zyx::Dictionary(), &status));
    wide->Release();
    wide = Zyx::LoadFullImage(pano, -1, Zyx::Dictionary(), &status);
    QVERIFY2(wide, status.GetMessage().c_str());
    QCOMPARE(wide->GetPixelWidth(), 70000u);
    wide->Release();

    // 16-bit TIFF: the bits per sample entry reads as an array.
    const std::string t16 = path("info16.tif").toStdString();
    Zyx::Image* img = testimg::imageFromRgb(testimg::rgbPattern(40, 40, CV_16U));
    QVERIFY(img->Save(t16, 1, Zyx::Dictionary(), &status));
    img->Release();
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    info = Zyx::LoadInfoImage(t16, -1, options, &status);
    QVERIFY(info);
    QCOMPARE(info->GetPixelFormat().GetSampleSize(), 16u);
    QCOMPARE(info->GetExif()->GetValue("0:258").AsValueArray().GetValueAtIndex(0).AsInt(), 16);
    info->Release();
}

void TestZyxFramework::brokenFiles_data()
{
    QTest::addColumn<Bytes>("content");
    QTest::addColumn<int>("code");

    const Bytes jpeg = testimg::encode(testimg::rgbPattern(64, 48, CV_8U), ".jpg");
    const int corrupt = Zyx::kImageStatusCorrupt, tooLarge = Zyx::kImageStatusTooLarge;
    Bytes badMarker = jpeg;
    badMarker[20] = 0x12;  // the marker after the JFIF segment
    Bytes badComponents = jpeg;
    badComponents[findSof(jpeg) + 9] = 2;
    Bytes noEnd = jpeg;
    noEnd.resize(noEnd.size() - 2);
    Bytes garbage(1000);
    cv::RNG rng(7);
    for (auto& c : garbage)
        c = static_cast<unsigned char>(rng.uniform(0, 256));

    QTest::newRow("empty") << Bytes() << int(Zyx::kImageStatusInvalidArgument);
    QTest::newRow("garbage") << garbage << int(Zyx::kImageStatusUnknownFormat);
    QTest::newRow("jpeg cut in half") << Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2) << corrupt;
    QTest::newRow("jpeg cut in header") << Bytes(jpeg.begin(), jpeg.begin() + 40) << corrupt;
    QTest::newRow("jpeg without end marker") << noEnd << corrupt;
    QTest::newRow("jpeg bad marker") << badMarker << corrupt;
    QTest::newRow("jpeg zero width") << zyxsamplegen::jpegWithFrameSize(jpeg, 0, 48) << tooLarge;
    QTest::newRow("jpeg gigapixels") << zyxsamplegen::jpegWithFrameSize(jpeg, 65000, 65000) << tooLarge;
    QTest::newRow("jpeg size not matching data") << zyxsamplegen::jpegWithFrameSize(jpeg, 6400, 4800) << corrupt;
    QTest::newRow("jpeg two components") << badComponents << corrupt;

    const Bytes tiff = tinyTiff(TiffSpec());
    Bytes ifdOutside = tiff;
    put32(ifdOutside, 4, 0x7FFFFFF0);
    TiffSpec huge;
    huge.width = huge.height = 100000;
    TiffSpec hugePixels;
    hugePixels.width = hugePixels.height = 60000;
    TiffSpec stripPastEnd;
    stripPastEnd.stripOffset = 1 << 20;
    TiffSpec floats;
    floats.bits = 32;
    floats.sampleFormat = 3;
    TiffSpec oneBit;
    oneBit.bits = 1;
    oneBit.samples = 1;
    QTest::newRow("tiff cut in header") << Bytes(tiff.begin(), tiff.begin() + 6) << corrupt;
    QTest::newRow("tiff cut in directory") << Bytes(tiff.begin(), tiff.begin() + 50) << corrupt;
    QTest::newRow("tiff cut in data") << Bytes(tiff.begin(), tiff.end() - 10) << corrupt;
    QTest::newRow("tiff directory outside") << ifdOutside << corrupt;
    QTest::newRow("tiff 100000 x 100000") << tinyTiff(huge) << tooLarge;
    QTest::newRow("tiff 3.6 gigapixels") << tinyTiff(hugePixels) << tooLarge;
    QTest::newRow("tiff strip past end") << tinyTiff(stripPastEnd) << corrupt;
    QTest::newRow("tiff float samples") << tinyTiff(floats) << int(Zyx::kImageStatusUnsupported);
    QTest::newRow("tiff 1-bit") << tinyTiff(oneBit) << int(Zyx::kImageStatusUnsupported);
}

void TestZyxFramework::brokenFiles()
{
    QFETCH(Bytes, content);
    QFETCH(int, code);
    const std::string p = path("broken.bin").toStdString();
    testimg::writeFile(p, content);
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(p, -1, Zyx::Dictionary(), &status);
    QVERIFY(!image);
    QCOMPARE(int(status.GetCode()), code == Zyx::kImageStatusInvalidArgument ? int(Zyx::kImageStatusUnknownFormat) : code);
    QVERIFY(!status.GetMessage().empty());
    image = Zyx::LoadSmallImage(p, -1, Zyx::Dictionary(), &status);
    QVERIFY(!image);
    QVERIFY(status.GetCode() != 0);
    // The same bytes from memory (the path the fuzz target takes).
    image = Zyx::LoadImageFromMemory(content.data(), content.size(), 2, Zyx::Dictionary(), &status);
    QVERIFY(!image);
    QCOMPARE(int(status.GetCode()), code);

    QVERIFY(!Zyx::LoadFullImage(path("does-not-exist.jpg").toStdString(), -1, Zyx::Dictionary(), &status));
    QCOMPARE(int(status.GetCode()), int(Zyx::kImageStatusFileNotFound));
}

void TestZyxFramework::strayBytesAsLibjpegReadsThem_data()
{
    QTest::addColumn<Bytes>("content");
    QTest::addColumn<Bytes>("asLibjpegReadsIt");
    const Bytes jpeg = testimg::encode(testimg::rgbPattern(64, 48, CV_8U), ".jpg");
    QCOMPARE(jpeg[20], 0xFF);  // the marker after the JFIF segment
    Bytes afterStart = jpeg;
    afterStart.insert(afterStart.begin() + 2, {0xFF, 0x00, 0x12, 0x34});
    Bytes beforeMarker = jpeg;
    beforeMarker.insert(beforeMarker.begin() + 20, {0x00, 0x11, 0xFF, 0x00, 0x22});
    QTest::newRow("FF 00 after the start marker") << afterStart << jpeg;
    QTest::newRow("bytes before a marker") << beforeMarker << jpeg;
    // The frame libjpeg decodes hides behind FF 00; a comment swallows the 64 x 48 frame header.
    for (const auto& size : {std::make_pair(8000u, 8000u), std::make_pair(20000u, 15000u)}) {
        const Bytes hidden = zyxsamplegen::jpegHidingItsFrame(jpeg, size.first, size.second);
        QVERIFY(!hidden.empty());
        QTest::addRow("%u x %u frame behind FF 00", size.first, size.second)
            << hidden << zyxsamplegen::jpegWithFrameSize(jpeg, size.first, size.second);
    }
}

// Bytes among the markers that libjpeg skips are skipped by the header checks and the metadata reader as
// well: a file loads, or is refused, as the file libjpeg reads in it, before any pixel is decoded.
void TestZyxFramework::strayBytesAsLibjpegReadsThem()
{
    QFETCH(Bytes, content);
    QFETCH(Bytes, asLibjpegReadsIt);
    const std::string p = path("stray.jpg").toStdString();
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    using Loader = Zyx::Image* (*)(const std::string&, Zyx::FileFormat, const Zyx::Dictionary&, Zyx::ImageStatus*,
                                   Zyx::Progress*);
    const auto info = [](const std::string& file, Zyx::FileFormat format, const Zyx::Dictionary& o,
                         Zyx::ImageStatus* status, Zyx::Progress*) { return Zyx::LoadInfoImage(file, format, o, status); };
    for (Loader load : {Loader(info), Loader(Zyx::LoadSmallImage), Loader(Zyx::LoadFullImage)}) {
        Zyx::ImageStatus status[2];
        std::unique_ptr<Zyx::Image, Zyx::ObjectReleaser> image[2];
        const Bytes* files[2] = {&content, &asLibjpegReadsIt};
        for (int i = 0; i < 2; ++i) {
            testimg::writeFile(p, *files[i]);
            image[i].reset(load(p, -1, options, &status[i], nullptr));
        }
        QCOMPARE(int(status[0].GetCode()), int(status[1].GetCode()));
        QCOMPARE(status[0].GetMessage(), status[1].GetMessage());
        QCOMPARE(bool(image[0]), bool(image[1]));
        if (!image[0])
            continue;
        QCOMPARE(image[0]->GetWidth(), image[1]->GetWidth());
        QCOMPARE(image[0]->GetHeight(), image[1]->GetHeight());
        QCOMPARE(image[0]->HasPixels(), image[1]->HasPixels());
        if (image[0]->HasPixels())
            QCOMPARE(cv::norm(testimg::rgbOf(*image[0]), testimg::rgbOf(*image[1]), cv::NORM_INF), 0.0);
    }
}

void TestZyxFramework::pathsNamingNoFileAreRefusedWithoutWaiting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("systemError");
    const QString folder = path("folder.tif"), loop = path("loop.jpg");
    QVERIFY(QDir().mkpath(folder));
    QFile::remove(loop);
    QVERIFY(QFile::link(loop, loop));
    QTest::newRow("named pipe") << path("pipe.jpg") << int(Zyx::kImageStatusCannotRead) << 0;
    QTest::newRow("folder") << folder << int(Zyx::kImageStatusCannotRead) << 0;
    QTest::newRow("device") << QStringLiteral("/dev/zero") << int(Zyx::kImageStatusCannotRead) << 0;
    QTest::newRow("loop of links") << loop << int(Zyx::kImageStatusCannotRead) << ELOOP;
    QTest::newRow("missing") << path("missing.jpg") << int(Zyx::kImageStatusFileNotFound) << ENOENT;
}

// A path that names no regular file is refused from what it names, with its own reason, by every reader
// of a path: none opens it (a pipe's open would wait for a writer).
void TestZyxFramework::pathsNamingNoFileAreRefusedWithoutWaiting()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(int, systemError);
    const std::string p = QFile::encodeName(name).toStdString();
    std::unique_ptr<zyxsamplegen::LateWriterPipe> pipe;
    if (name.endsWith(QLatin1String("pipe.jpg"))) {
        pipe = std::make_unique<zyxsamplegen::LateWriterPipe>(p, std::chrono::seconds(10));
        QVERIFY(pipe->made());
    }
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    QCOMPARE(Zyx::GetFileFormat(p), Zyx::kFileFormatUnknown);
    Zyx::ImageStatus status;
    QVERIFY(!Zyx::LoadInfoImage(p, -1, options, &status));
    QCOMPARE(int(status.GetCode()), code);
    QCOMPARE(status.GetSystemError(), systemError);
    QVERIFY(!Zyx::LoadFullImage(p, -1, options, &status));
    QCOMPARE(int(status.GetCode()), code);
    QVERIFY(!Zyx::LoadCoarseImage(p, -1, options, &status));
    QCOMPARE(int(status.GetCode()), code);
    Zyx::Exif exif;
    QVERIFY(!exif.Load(p, -1, options, &status));
    QCOMPARE(int(status.GetCode()), code);
    QCOMPARE(status.GetSystemError(), systemError);
    if (pipe)
        QVERIFY(!pipe->writerCame());
}

namespace {

struct WarningCollector : Zyx::ILogger {
    std::vector<std::string> lines;
    Zyx::LogLevel minimumLevel() override { return Zyx::kLogLevelAll; }
    void log(const char* category, Zyx::LogLevel, const char* format, va_list arguments) override
    {
        char text[256];
        vsnprintf(text, sizeof text, format, arguments);
        if (std::strcmp(category, "Jpeg") == 0)
            lines.push_back(text);
    }
};

} // namespace

// A picture whose every marker raises a decoder warning still opens, and the log gets the first
// warnings and one line for the rest.
void TestZyxFramework::decoderWarningsAreBounded()
{
    // A restart marker after every block, and no data in any interval: each one ends before its
    // blocks do ("premature end of data segment").
    cv::Mat bgr;
    cv::cvtColor(testimg::rgbPattern(256, 256, CV_8U), bgr, cv::COLOR_RGB2BGR);
    Bytes jpeg;
    QVERIFY(cv::imencode(".jpg", bgr, jpeg, {cv::IMWRITE_JPEG_RST_INTERVAL, 1}));
    size_t sos = 2;
    while (sos + 3 < jpeg.size() && !(jpeg[sos] == 0xFF && jpeg[sos + 1] == 0xDA))
        sos += 2 + (size_t(jpeg[sos + 2]) << 8 | jpeg[sos + 3]);
    const size_t data = sos + 2 + (size_t(jpeg[sos + 2]) << 8 | jpeg[sos + 3]);
    Bytes noisy(jpeg.begin(), jpeg.begin() + data);
    size_t markers = 0;
    for (size_t i = data; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF)
            continue;
        if (jpeg[i + 1] >= 0xD0 && jpeg[i + 1] <= 0xD7) {
            noisy.insert(noisy.end(), {0xFF, jpeg[i + 1]});
            ++markers;
        } else if (jpeg[i + 1] == 0xD9) {
            noisy.insert(noisy.end(), {0xFF, 0xD9});
            break;
        }
        ++i;
    }
    QVERIFY(markers > 100);
    const std::string p = path("noisy.jpg").toStdString();
    testimg::writeFile(p, noisy);

    WarningCollector collector;
    const Zyx::LogLevel minimum = Zyx::GetDefaultLoggerMinimumLevel();
    Zyx::SetDefaultLoggerMinimumLevel(Zyx::kLogLevelAll);
    Zyx::SetCurrentLogger(&collector);
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadFullImage(p, -1, Zyx::Dictionary(), &status);
    Zyx::SetCurrentLogger(static_cast<Zyx::ILogger*>(nullptr));
    Zyx::SetDefaultLoggerMinimumLevel(minimum);
    QVERIFY(image);
    image->Release();
    QCOMPARE(collector.lines.size(), size_t(11));
    QVERIFY(QString::fromStdString(collector.lines.front()).contains(QStringLiteral("premature end of data segment")));
    QCOMPARE(collector.lines.back(), std::string("further warnings of this picture are left out"));
}

void TestZyxFramework::saveFailureKeepsTarget()
{
    const cv::Mat rgb = testimg::rgbPattern(64, 48, CV_8U);
    Zyx::Image* image = testimg::imageFromRgb(rgb);
    Zyx::ImageStatus status;

    // A target that cannot be replaced (a folder): the save fails and leaves nothing behind.
    QDir dir(m_dir.path());
    QVERIFY(dir.mkpath("savefail/target.jpg/inner"));
    const QString folder = path("savefail");
    QVERIFY(!image->Save(path("savefail/target.jpg").toStdString(), 0, Zyx::Dictionary(), &status));
    QCOMPARE(int(status.GetCode()), int(Zyx::kImageStatusCannotWrite));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 0);
    QVERIFY(!image->Save(path("no-such-folder/x.jpg").toStdString(), 0, Zyx::Dictionary(), &status));

    // An existing file stays as it was when the save fails, and is replaced whole when it succeeds.
    const std::string existing = path("savefail/existing.tif").toStdString();
    testimg::writeFile(existing, {'k', 'e', 'e', 'p'});
    Zyx::Image* info = Zyx::LoadInfoImage(path("rt8.tif").toStdString(), -1, Zyx::Dictionary(), &status);
    if (info) {
        QVERIFY(!info->Save(existing, 1, Zyx::Dictionary(), &status));  // no pixels
        info->Release();
    }
    QVERIFY(!image->Save(existing, 5, Zyx::Dictionary(), &status));  // a RAW format cannot be written
    QCOMPARE(testimg::readFile(existing), (Bytes{'k', 'e', 'e', 'p'}));
    QVERIFY(image->Save(existing, 1, Zyx::Dictionary(), &status));
    QCOMPARE(Zyx::GetFileFormat(existing), 1);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);

    // A write-protected file is refused and left as it was, also for its owner and for the superuser.
    const std::string readOnly = path("savefail/read-only.jpg").toStdString();
    testimg::writeFile(readOnly, {'o', 'l', 'd'});
    QCOMPARE(chmod(readOnly.c_str(), 0444), 0);
    QVERIFY(!image->Save(readOnly, 0, Zyx::Dictionary(), &status));
    QCOMPARE(int(status.GetCode()), int(Zyx::kImageStatusCannotWrite));
    QCOMPARE(testimg::readFile(readOnly), (Bytes{'o', 'l', 'd'}));
    struct stat st;
    QCOMPARE(stat(readOnly.c_str(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0444);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    image->Release();
}

// A new file gets the mode the umask allows, a replaced one keeps its own, and a link stays a link.
void TestZyxFramework::savedFileKeepsModeAndLink()
{
    Zyx::Image* image = testimg::imageFromRgb(testimg::rgbPattern(64, 48, CV_8U));
    Zyx::ImageStatus status;
    const mode_t previousMask = umask(027);
    const std::string fresh = path("mode-new.jpg").toStdString();
    const bool savedFresh = image->Save(fresh, 0, Zyx::Dictionary(), &status);
    umask(previousMask);
    QVERIFY(savedFresh);
    struct stat st;
    QCOMPARE(stat(fresh.c_str(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0640);

    QCOMPARE(chmod(fresh.c_str(), 0600), 0);
    QVERIFY(image->Save(fresh, 0, Zyx::Dictionary(), &status));
    QCOMPARE(stat(fresh.c_str(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);

    const std::string link = path("mode-link.jpg").toStdString();
    QCOMPARE(symlink(fresh.c_str(), link.c_str()), 0);
    QVERIFY(image->Save(link, 1, Zyx::Dictionary(), &status));
    QCOMPARE(lstat(link.c_str(), &st), 0);
    QVERIFY(S_ISLNK(st.st_mode));
    QCOMPARE(Zyx::GetFileFormat(fresh), 1);  // the file behind the link was written
    image->Release();
}

// Rows handed over in bands of uneven heights make the very file that the whole picture at once makes.
void TestZyxFramework::writerTakesRowsInBands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("compression");
    QTest::newRow("jpeg") << "bands.jpg" << int(CV_8U) << false;
    QTest::newRow("jpeg of 16-bit rows") << "bands16.jpg" << int(CV_16U) << false;
    QTest::newRow("tiff 8-bit lzw") << "bands8z.tif" << int(CV_8U) << true;
    QTest::newRow("tiff 16-bit") << "bands16.tif" << int(CV_16U) << false;
}

void TestZyxFramework::writerTakesRowsInBands()
{
    QFETCH(QString, name);
    QFETCH(int, depth);
    QFETCH(bool, compression);
    const cv::Mat rgb = testimg::rgbPattern(173, 131, depth);
    Zyx::Image* image = testimg::imageFromRgb(rgb);
    QVERIFY(image);
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageSaveOptionJPEGQuality, Zyx::Value(88));
    options.SetValueForKey(Zyx::kImageSaveOptionTIFFCompression, Zyx::Value(compression));
    Zyx::ImageStatus status;
    const std::string whole = path("whole-" + name).toStdString();
    QVERIFY2(image->Save(whole, -1, options, &status), status.GetMessage().c_str());

    const std::string banded = path(name).toStdString();
    Zyx::ImageWriter writer;
    const unsigned bits = depth == CV_16U ? 16 : 8;
    QVERIFY2(writer.Begin(banded, -1, 173, 131, bits, options, &status), status.GetMessage().c_str());
    int row = 0;
    for (int rows : {1, 16, 7, 0, 50, 57}) {
        QVERIFY2(writer.WriteRows(rgb.ptr(row), unsigned(rows), rgb.step[0], &status), status.GetMessage().c_str());
        row += rows;
    }
    QCOMPARE(row, 131);
    // Not one row more than the picture has.
    QVERIFY(!writer.WriteRows(rgb.ptr(0), 1, rgb.step[0], &status));
    QCOMPARE(int(status.GetCode()), int(Zyx::kImageStatusInvalidArgument));
    QVERIFY(!writer.Finish(*image->GetExif(), nullptr, &status));

    Zyx::ImageWriter again;
    QVERIFY(again.Begin(banded, -1, 173, 131, bits, options, &status));
    for (row = 0; row < 131; row += 40)
        QVERIFY(again.WriteRows(rgb.ptr(row), unsigned(std::min(40, 131 - row)), rgb.step[0], &status));
    QVERIFY2(again.Finish(*image->GetExif(), nullptr, &status), status.GetMessage().c_str());
    image->Release();
    const Bytes bytes = testimg::readFile(banded);
    QVERIFY(!bytes.empty());
    QVERIFY(bytes == testimg::readFile(whole));
}

// A writer that fails or is dropped before its last row or its end leaves the file it would replace as it was.
void TestZyxFramework::unfinishedWriterKeepsTarget()
{
    const cv::Mat rgb = testimg::rgbPattern(64, 48, CV_8U);
    const std::string target = path("unfinished/photo.jpg").toStdString();
    QVERIFY(QDir(m_dir.path()).mkpath("unfinished"));
    testimg::writeFile(target, {'o', 'l', 'd'});
    Zyx::ImageStatus status;
    {
        Zyx::ImageWriter writer;
        QVERIFY(writer.Begin(target, -1, 64, 48, 8, Zyx::Dictionary(), &status));
        QVERIFY(writer.WriteRows(rgb.ptr(0), 20, rgb.step[0], &status));
        // Rows missing: no file.
        QVERIFY(!writer.Finish(Zyx::Exif(), nullptr, &status));
        QCOMPARE(int(status.GetCode()), int(Zyx::kImageStatusInvalidArgument));
    }
    {
        Zyx::ImageWriter writer;
        QVERIFY(writer.Begin(target, 1, 64, 48, 8, Zyx::Dictionary(), &status));
        QVERIFY(writer.WriteRows(rgb.ptr(0), 47, rgb.step[0], &status));
    }
    {
        // Every row given, the file never finished (a save given up at its metadata): the encoder's output
        // has outgrown libjpeg's first buffer.
        cv::Mat noise(512, 512, CV_8UC3);
        cv::randu(noise, 0, 256);
        Zyx::ImageWriter writer;
        QVERIFY(writer.Begin(target, -1, 512, 512, 8, Zyx::Dictionary(), &status));
        QVERIFY(writer.WriteRows(noise.ptr(0), 512, noise.step[0], &status));
    }
    Zyx::ImageWriter refused;
    QVERIFY(!refused.Begin(target, -1, 64, 48, 12, Zyx::Dictionary(), &status));
    QVERIFY(!refused.WriteRows(rgb.ptr(0), 48, rgb.step[0], &status));
    QVERIFY(!refused.Finish(Zyx::Exif(), nullptr, &status));
    QCOMPARE(testimg::readFile(target), (Bytes{'o', 'l', 'd'}));
    QCOMPARE(QDir(path("unfinished")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

// A save that cannot happen says why through the system's error, and leaves no copy of its own; copies
// that killed saves to the same file left go with the next save, while a running save's copy and files
// that only look alike stay.
void TestZyxFramework::saveFailuresNameTheirCause_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("systemError");  // 0: the save succeeds
    QTest::newRow("file-size limit, JPEG") << "sizeLimit" << "photo.jpg" << EFBIG;
    QTest::newRow("file-size limit, 16-bit TIFF") << "sizeLimit" << "photo.tif" << EFBIG;
    QTest::newRow("read-only disk") << "readOnlyDisk" << "photo.jpg" << EROFS;
    QTest::newRow("folder removed") << "folderGone" << "photo.jpg" << ENOENT;
    QTest::newRow("stale copies") << "staleCopies" << "photo.jpg" << 0;
    QTest::newRow("stale copies, failing save") << "staleCopiesSizeLimit" << "photo.tif" << EFBIG;
}

void TestZyxFramework::saveFailuresNameTheirCause()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(int, systemError);
    const QString folder = path("cause-" + QString(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(QDir().mkpath(folder));
    const bool readOnlyDisk = kind == "readOnlyDisk";
    if (readOnlyDisk) {
        if (geteuid() != 0)
            QSKIP("a read-only disk is a small file system that only the superuser can mount here");
        QCOMPARE(mount("zyxro", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=1m,mode=0755"), 0);
    }
    const auto unmount = qScopeGuard([&] {
        if (readOnlyDisk)
            umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    });
    const std::string target = (folder + "/" + name).toStdString();
    const Bytes previous{'o', 'l', 'd'};
    testimg::writeFile(target, previous);
    QStringList kept{name};
    QFile running(folder + "/." + name + ".zyxtmp-Run123");
    if (kind.startsWith("staleCopies")) {
        for (const QString& planted : QStringList{"." + name + ".zyxtmp-a1B2c3", "." + name + ".zyxtmp-Zz9Yy8",
                                       ".other.jpg.zyxtmp-a1B2c3", "." + name + ".zyxtmp-a1B2c3.keep",
                                       name + ".zyxtmp-a1B2c3"}) {
            testimg::writeFile((folder + "/" + planted).toStdString(), Bytes(1 << 20, 'x'));
            if (!planted.startsWith("." + name + ".zyxtmp-") || planted.endsWith(".keep"))
                kept << planted;
        }
        // A save still running holds its copy locked.
        QVERIFY(running.open(QIODevice::WriteOnly));
        QCOMPARE(flock(running.handle(), LOCK_EX), 0);
        kept << QFileInfo(running).fileName();
    }
    if (readOnlyDisk)
        QCOMPARE(mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    QString checked = folder;
    std::string written = target;
    if (kind == "folderGone") {
        checked = folder + "-moved";
        QVERIFY(QDir().rename(folder, checked));
    }

    // The program ignores SIGXFSZ: a write past the limit fails with EFBIG.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit unlimited = limit;
    const bool sizeLimit = kind.endsWith("izeLimit");
    Zyx::Image* image = testimg::imageFromRgb(testimg::rgbPattern(640, 480, name.endsWith(".tif") ? CV_16U : CV_8U));
    Zyx::ImageStatus status;
    if (sizeLimit) {
        // Past the header of a TIFF (with its room for the EXIF directories), short of its strips.
        limit.rlim_cur = name.endsWith(".tif") ? 512 * 1024 : 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    const bool saved = image->Save(written, -1, Zyx::Dictionary(), &status);
    setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, previousHandler);
    image->Release();

    QCOMPARE(saved, systemError == 0);
    if (systemError != 0) {
        QCOMPARE(int(status.GetCode()), int(Zyx::kImageStatusCannotWrite));
        QCOMPARE(status.GetSystemError(), systemError);
        QCOMPARE(testimg::readFile((checked + "/" + name).toStdString()), previous);
    }
    QStringList left = QDir(checked).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    kept.sort();
    QCOMPARE(left, kept);
    if (checked != folder)
        QVERIFY(!QFileInfo::exists(folder));
}
