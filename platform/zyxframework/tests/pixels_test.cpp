#include <QtTest>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "ZyxFramework/Image.h"
#include "ZyxFramework/Logging.h"
#include "ZyxFramework/OpenCVBridge.h"
#include "ZyxFramework/PixelData.h"
#include "ZyxFramework/ThreadGraph.h"
#include "test_images.h"
#include "tst_zyxframework.h"

void TestZyxFramework::pixelDataBuffers()
{
    Zyx::PixelData* p = Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, 5, 3);
    QVERIFY(p);
    QCOMPARE(int(p->GetStatus()), 0);
    QCOMPARE(p->GetWidth(), 5u);
    QCOMPARE(p->GetHeight(), 3u);
    QCOMPARE(p->GetRowBytes(), size_t(16));  // 15 bytes padded to 16
    QCOMPARE(p->GetBytesPerSample(), 1u);
    QVERIFY(p->Buffer(0) && !p->Buffer(1));
    cv::Mat m = Zyx::AsMat(*p);
    QCOMPARE(m.type(), CV_8UC3);
    QCOMPARE(m.step[0], size_t(16));
    QCOMPARE(cv::countNonZero(m.reshape(1)), 0);
    p->Release();

    for (int type : {Zyx::kSampleTypeUInt16, Zyx::kSampleTypeHostUInt16}) {
        p = Zyx::PixelData::Create(type, Zyx::kSampleLayoutInterleavedRGB, 100, 50);
        QVERIFY(p);
        QCOMPARE(p->GetBitsPerSample(), 16u);
        QCOMPARE(Zyx::AsMat(*p).type(), CV_16UC3);
        QCOMPARE(p->GetPixelFormat().GetPixelSize(), int(Zyx::kPixelSize16));
        p->Release();
    }
    // Refused: unknown type or layout, empty or impossible sizes.
    QVERIFY(!Zyx::PixelData::Create(3, Zyx::kSampleLayoutInterleavedRGB, 5, 3));
    QVERIFY(!Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, 1, 5, 3));
    QVERIFY(!Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, 0, 3));
    QVERIFY(!Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, 65536, 65536));

    // Over caller memory: a 16-bit host buffer of 3000 x 2000 has rows of 18000 bytes.
    std::vector<uint16_t> host(3000 * 2000 * 3, 7);
    void* planes[] = {host.data()};
    p = Zyx::PixelData::CreateNoOwnership(planes, 1, Zyx::kSampleTypeHostUInt16, Zyx::kSampleLayoutInterleavedRGB,
                                          3000, 2000, (3000u * 16 * 3) >> 3);
    QVERIFY(p);
    QCOMPARE(p->Buffer(0), static_cast<void*>(host.data()));
    QCOMPARE(p->GetRowBytes(), size_t(18000));
    QVERIFY(!p->OwnsMemory());
    p->Release();
    QCOMPARE(host[0], uint16_t(7));  // not freed, not touched
    QVERIFY(!Zyx::PixelData::CreateNoOwnership(planes, 1, Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB,
                                               3000, 2000, 100));  // rows too short
    void* none[] = {nullptr};
    QVERIFY(!Zyx::PixelData::CreateNoOwnership(none, 1, Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, 3,
                                               2, 9));
}

void TestZyxFramework::imageFromPixelDataOutlivesBuffer()
{
    Zyx::PixelData* p = Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, 40, 32);
    QVERIFY(p);
    static_cast<uint8_t*>(p->Buffer(0))[0] = 200;
    Zyx::Image* image = Zyx::CreateImageFromPixelData(p);
    p->Release();  // the image keeps the samples alive
    QVERIFY(image);
    QCOMPARE(image->GetWidth(), 40u);
    QCOMPARE(image->GetPixelFormat().GetPixelType(), int(Zyx::kPixelTypeRGB));
    QCOMPARE(image->GetPixelFormat().GetBufferChannelCount(), 3u);
    QCOMPARE(image->GetPixelFormat().GetSampleSize(), 8u);
    QVERIFY(image->GetExif());
    QCOMPARE(static_cast<uint8_t*>(image->GetPlane(0))[0], uint8_t(200));
    QCOMPARE(Zyx::LowScaleForImage(image), 0);
    image->Release();
    QVERIFY(!Zyx::CreateImageFromPixelData(nullptr));
}

// Large buffers given up are kept for the next ones of their sizes: the next buffer holds nothing of
// the last one's samples, whichever of the kept ones it is, and one of another size is as clear.
void TestZyxFramework::bufferAfterAnotherComesCleared()
{
    struct Size {
        unsigned width, height;
    };
    // 18, 36 and 96 MB: a buffer of a size none of the kept ones has gives them back before it is made.
    const Size sizes[] = {{3000, 2000}, {3000, 2000}, {6000, 2000}, {3000, 2000}, {8000, 4000}, {3000, 2000}};
    std::vector<Zyx::PixelData*> held;
    for (int round = 0; round < 2; ++round) {
        for (const Size& size : sizes) {
            Zyx::PixelData* p =
                Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, size.width, size.height);
            QVERIFY(p);
            const cv::Mat m = Zyx::AsMat(*p);
            QCOMPARE(cv::countNonZero(m.reshape(1)), 0);
            auto* bytes = static_cast<uint8_t*>(p->Buffer(0));
            std::memset(bytes, 0xA5, p->GetRowBytes() * p->GetHeight());
            // Two live at a time: the third given up makes room among the kept ones.
            held.push_back(p);
            if (held.size() > 2) {
                held.front()->Release();
                held.erase(held.begin());
            }
        }
    }
    for (Zyx::PixelData* p : held)
        p->Release();
}

// A buffer smaller than a picture's (a preview, a coarse picture) goes back to the system when given up:
// kept, its pages would stay resident beside those of the full picture being decoded, and add to the peak.
void TestZyxFramework::smallBufferGivenUpLeavesNoPages()
{
    const long page = sysconf(_SC_PAGESIZE);
    // 6 MB (a 1600 x 1250 preview) and 10 MB: mappings of their own, under the size that is kept.
    for (const unsigned height : {1250u, 2100u}) {
        Zyx::PixelData* p = Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, 1600, height);
        QVERIFY(p);
        auto* bytes = static_cast<uint8_t*>(p->Buffer(0));
        const size_t length = p->GetRowBytes() * p->GetHeight();
        std::memset(bytes, 0x5A, length);
        auto* first = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(bytes) & ~uintptr_t(page - 1));
        p->Release();
        unsigned char resident = 0;
        // Unmapped: the system knows no page there any more.
        QCOMPARE(mincore(first, size_t(page), &resident), -1);
        QCOMPARE(errno, ENOMEM);
    }
}

void TestZyxFramework::tileImageCopiesIntoRgb32()
{
    const cv::Mat rgb16 = testimg::rgbPattern(100, 50, CV_16U);
    Zyx::Image* source = testimg::imageFromRgb(rgb16);
    QVERIFY(source);
    // QImage RGB32 memory: B, G, R, 0xFF per pixel, rows of 400 bytes.
    std::vector<uint8_t> qimage(400 * 50, 0);
    Zyx::TileImage* tile = new Zyx::TileImage(100, 50, 400, Zyx::PixelFormat(Zyx::kPixelTypeRGB32, Zyx::kPixelSize8, true),
                                              std::vector<void*>{qimage.data()});
    QVERIFY(tile->Copy(*source));
    const cv::Vec3w s = rgb16.at<cv::Vec3w>(20, 30);
    const uint8_t* px = &qimage[20 * 400 + 30 * 4];
    QCOMPARE(int(px[0]), cvRound(s[2] / 257.0));
    QCOMPARE(int(px[1]), cvRound(s[1] / 257.0));
    QCOMPARE(int(px[2]), cvRound(s[0] / 257.0));
    QCOMPARE(int(px[3]), 255);
    tile->Release();

    // A tile of another size refuses the copy.
    tile = new Zyx::TileImage(99, 50, 400, Zyx::PixelFormat(Zyx::kPixelTypeRGB32, Zyx::kPixelSize8, true),
                              std::vector<void*>{qimage.data()});
    QVERIFY(!tile->Copy(*source));
    tile->Release();
    source->Release();
}

void TestZyxFramework::tileImagePlanar()
{
    // Planar 8-bit RGB of a 2 x 1 image: red 10 40, green 20 50, blue 30 60, plane rows of 2 bytes.
    uint8_t red[] = {10, 40}, green[] = {20, 50}, blue[] = {30, 60};
    Zyx::TileImage* planar = new Zyx::TileImage(2, 1, 2, Zyx::PixelFormat(Zyx::kPixelTypeRGB, Zyx::kPixelSize8, false),
                                                std::vector<void*>{red, green, blue});
    QVERIFY(planar->HasPixels());
    QCOMPARE(planar->GetPlaneCount(), 3u);
    uint8_t interleaved[6] = {0};
    Zyx::TileImage* out = new Zyx::TileImage(2, 1, 6, Zyx::PixelFormat(Zyx::kPixelTypeRGB, Zyx::kPixelSize8, true),
                                             std::vector<void*>{interleaved});
    QVERIFY(out->Copy(*planar));
    const uint8_t expected[6] = {10, 20, 30, 40, 50, 60};
    QVERIFY(std::memcmp(interleaved, expected, 6) == 0);
    // Planes missing: no pixels, no copy.
    Zyx::TileImage* broken = new Zyx::TileImage(2, 1, 2, Zyx::PixelFormat(Zyx::kPixelTypeRGB, Zyx::kPixelSize8, false),
                                                std::vector<void*>{red});
    QVERIFY(!broken->HasPixels());
    QVERIFY(!out->Copy(*broken));
    broken->Release();
    out->Release();
    planar->Release();
}

void TestZyxFramework::threadGraphRunsInOrder()
{
    Zyx::ThreadGraph graph;
    std::mutex m;
    std::vector<int> order;
    auto job = [&](int id) {
        return [&, id](Zyx::Progress*) {
            std::lock_guard<std::mutex> lock(m);
            order.push_back(id);
            return true;
        };
    };
    const int a = graph.AddJob(job(0));
    const int b = graph.AddJob(job(1), {a});
    graph.AddJob(job(2), {a});
    graph.AddJob(job(3), {b});
    Zyx::Progress progress;
    QVERIFY(graph.Run(&progress, "test"));
    QCOMPARE(order.size(), size_t(4));
    QCOMPARE(order.front(), 0);
    QVERIFY(std::find(order.begin(), order.end(), 3) > std::find(order.begin(), order.end(), 1));
    QCOMPARE(progress.GetFraction(), 1.0);

    // A failed job stops its dependants; a cancelled progress stops the run.
    Zyx::ThreadGraph failing;
    std::atomic<bool> dependantRan{false};
    const int f = failing.AddJob([](Zyx::Progress*) { return false; });
    failing.AddJob([&](Zyx::Progress*) { dependantRan = true; return true; }, {f});
    QVERIFY(!failing.Run(nullptr, "failing"));
    QVERIFY(!dependantRan);
    Zyx::Progress cancelled;
    cancelled.Cancel();
    QVERIFY(!graph.Run(&cancelled, "cancelled"));
}

namespace {

std::vector<std::string> g_lines;

void collectLine(const char*, Zyx::LogLevel, const char* message)
{
    g_lines.push_back(message);
}

struct CollectingLogger : Zyx::ILogger {
    std::vector<std::string> lines;
    Zyx::LogLevel minimumLevel() override { return Zyx::kLogLevelDebug; }
    void log(const char*, Zyx::LogLevel, const char* format, va_list arguments) override
    {
        char buf[256];
        vsnprintf(buf, sizeof buf, format, arguments);
        lines.push_back(buf);
    }
};

} // namespace

void TestZyxFramework::loggingRoutes()
{
    g_lines.clear();
    Zyx::SetLoggingToUseCallback(collectLine);
    Zyx::SetDefaultLoggerMinimumLevel(Zyx::kLogLevelInfo);
    Zyx::Log("test", Zyx::kLogLevelDebug, "dropped %d", 1);
    Zyx::Log("test", Zyx::kLogLevelWarning, "kept %d", 2);
    QCOMPARE(g_lines.size(), size_t(1));
    QCOMPARE(QString::fromStdString(g_lines[0]), QString("kept 2"));

    CollectingLogger logger;
    Zyx::SetCurrentLogger(&logger);
    Zyx::Log("test", Zyx::kLogLevelError, "to logger %s", "x");
    QCOMPARE(logger.lines.size(), size_t(1));
    QCOMPARE(g_lines.size(), size_t(1));
    Zyx::SetCurrentLogger(static_cast<Zyx::ILogger*>(nullptr));
    Zyx::SetLoggingToUseCallback(nullptr);
    Zyx::SetDefaultLoggerMinimumLevel(Zyx::kLogLevelError);
}
