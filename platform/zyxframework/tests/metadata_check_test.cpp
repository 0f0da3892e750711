// The checking program that reads outside metadata first: what it costs honest pictures on a busy
// machine, whatever the caller has open, and how it tells why it gave no verdict.

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exiv2/exiv2.hpp>

#include "ExifImpl.h"
#include "MetadataCheck.h"
#include "ZyxFramework/Exif.h"
#include "ZyxFramework/Image.h"
#include "ZyxFramework/Logging.h"
#include "log_lines.h"
#include "test_images.h"
#include "tst_zyxframework.h"
#include <zyxsamplegen/costlyMetadata.h>
#include <zyxsamplegen/hostileMetadata.h>

using Zyx::Exif;

namespace {

Zyx::Dictionary checkedOptions()
{
    Zyx::Dictionary o;
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    o.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    return o;
}

// The framework's warnings and errors while it lives.
class CheckLog : public testlog::LogLines {
public:
    CheckLog() : LogLines(Zyx::kLogLevelWarning) {}
};

// Threads that keep the processor this test runs on busy, the checking program's too: the test keeps
// itself to that one processor and starts the checking program afresh, so that it runs there alike.
class BusyProcessor {
public:
    explicit BusyProcessor(int threads)
    {
        sched_getaffinity(0, sizeof m_before, &m_before);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        m_pinned = sched_setaffinity(0, sizeof one, &one) == 0;
        Zyx::detail::SetMetadataCheckProgramForTests(std::string());
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyProcessor()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
        sched_setaffinity(0, sizeof m_before, &m_before);
        Zyx::detail::SetMetadataCheckProgramForTests(std::string());
    }
    bool pinned() const { return m_pinned; }
    // The calling thread leaves the busy processor; the threads it started meanwhile stay there.
    void releaseCallingThread() { sched_setaffinity(0, sizeof m_before, &m_before); }

private:
    cpu_set_t m_before;
    bool m_pinned = false;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

enum HonestShape { EditorsTiff, CameraJpeg };

// An editor's TIFF whose XMP packet lists 29,000 document ancestors (1.7 MB), or a camera's JPEG whose
// maker note holds 7,000 numbers the library reads as as many entries.
std::vector<unsigned char> honestPicture(int shape)
{
    if (shape == EditorsTiff) {
        zyxsamplegen::TiffMetadataLayout layout;
        layout.xmp = zyxsamplegen::xmpWithDocumentAncestors(29000);
        return zyxsamplegen::tiffWithMetadata(layout);
    }
    zyxsamplegen::TiffMetadataLayout layout;
    layout.width = layout.height = 16;
    layout.canonArrayBytes = 14000;
    return zyxsamplegen::jpegWithExifSegment(testimg::encode(testimg::rgbPattern(300, 200, CV_8U), ".jpg"),
                                             zyxsamplegen::tiffWithMetadata(layout));
}

// Whether exif holds every tag of the honest picture of shape.
bool keepsEveryTag(int shape, const Exif& exif)
{
    const Exif::Impl& d = exif.GetImpl();
    if (shape == EditorsTiff) {
        // The library gives a bag's items as one text, ", " between them.
        const std::string* ancestors = d.xmpProperty("Xmp.photoshop.DocumentAncestors");
        return exif.GetValue(Exif::kMetaDataMakerKey).AsString() == "Zyx" && ancestors
            && QString::fromStdString(*ancestors).split(QStringLiteral(", ")).size() == 29000;
    }
    return exif.GetValue(Exif::kMetaDataMakerKey).AsString() == "Canon" && d.exif.count() >= 7000;
}

// The children of parent whose name starts with name. Read from the parent's own list of children, not by a
// walk through every process of the machine: on a loaded machine, or in a sanitizer build, such a walk
// takes longer than a whole reading, and the readings it looks for end before it comes by.
std::vector<pid_t> childrenOf(pid_t parent, const QString& name)
{
    std::vector<pid_t> found;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(parent));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : children.readAll().split(' ')) {
            bool number = false;
            const pid_t pid = child.trimmed().toInt(&number);
            if (!number)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QString line = QString::fromLatin1(stat.readAll());
            const int open = line.indexOf('('), close = line.lastIndexOf(')');
            if (open >= 0 && close > open && line.mid(open + 1, close - open - 1).startsWith(name))
                found.push_back(pid);
        }
    }
    return found;
}

// This process's checking program (its child) and the process that reads a picture for it now.
pid_t checkingServer()
{
    const std::vector<pid_t> servers = childrenOf(::getpid(), QStringLiteral("zyxMetadata"));
    return servers.empty() ? -1 : servers.front();
}

// A reader that has taken its request names itself so; the spare forked for the next one keeps the
// server's name.
bool ended(pid_t pid);

// The server's child of that name that still runs, other than besides: one that has ended (its verdict
// said, not yet reaped) cannot be stopped or killed any more. A picture and its XMP packet are read by two
// at once.
pid_t readerOfServer(const QString& name, pid_t besides = -1)
{
    const pid_t server = checkingServer();
    if (server <= 0)
        return -1;
    for (const pid_t pid : childrenOf(server, name)) {
        if (pid != besides && !ended(pid))
            return pid;
    }
    return -1;
}

// The reader of a picture's metadata ("zyxMetadataRead") or of its XMP packet ("zyxMetadataXmp") that
// runs now.
pid_t readingProcess(const QString& name = QStringLiteral("zyxMetadataRead"))
{
    return readerOfServer(name);
}

// A spare stopped before its request keeps the spare's name: besides, it is not the one looked for.
pid_t spareReader(pid_t besides = -1)
{
    return readerOfServer(QStringLiteral("zyxMetadataChec"), besides);
}

// Whether pid is a process that has ended and is not yet reaped (or is gone).
bool ended(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

// Whether pid was stopped before its end: a reading that has begun to end (its verdict said) goes on to
// its end whatever it is sent, and no signal then changes how it ended.
bool stoppedWhileReading(pid_t pid)
{
    if (::kill(pid, SIGSTOP) != 0)
        return false;
    constexpr unsigned kExiting = 0x4;  // the kernel's flag of a process in its exit
    for (int look = 0; look < 2000; ++look) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        if (close < 0)
            return false;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // After the name: state, parent, group, session, terminal, its group, flags.
        if (fields.size() < 7 || (fields.at(6).toUInt() & kExiting) || fields.at(0) == "Z" || fields.at(0) == "X")
            return false;
        if (fields.at(0) == "T")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Waits for what, up to a bound far above a loaded machine's.
template <typename F> bool waitFor(F what)
{
    QElapsedTimer clock;
    clock.start();
    while (!what()) {
        if (clock.elapsed() > 20000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The picture's metadata loaded on a thread of its own, done set when it has been: the count of its XMP
// properties, -1 when the load says its metadata is left out.
std::future<int> xmpPropertiesLoadedAside(const std::string& picture, std::atomic<bool>& done)
{
    return std::async(std::launch::async, [&picture, &done] {
        Zyx::Exif exif;
        Zyx::ImageStatus status;
        const bool kept = exif.Load(picture, Zyx::kFileFormatUnknown, checkedOptions(), &status);
        done = true;
        return kept ? int(exif.GetImpl().xmpProperties.size()) : -1;
    });
}

} // namespace

void TestZyxFramework::honestMetadataIsKeptOnABusyMachine_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("ending");
    // Busy threads on the checking program's processor: it gets 1/17 or 1/251 of it, so the camera JPEG's
    // reading outlasts the wall clock's guard on a machine busy besides: a reading that works is slow, not
    // hanging, and goes on.
    QTest::addColumn<int>("busyThreads");
    QTest::newRow("editor's TIFF, 29,000 document ancestors") << int(EditorsTiff) << "tif" << 16;
    QTest::newRow("camera JPEG, 7,000 maker-note entries") << int(CameraJpeg) << "jpg" << 250;
}

void TestZyxFramework::honestMetadataIsKeptOnABusyMachine()
{
    QFETCH(int, shape);
    QFETCH(QString, ending);
    QFETCH(int, busyThreads);
    // The test's own reading of the metadata shares the processor with the busy threads too; a sanitizer
    // build's reading, many times slower for every allocation, would take minutes there. Its checking
    // program's limits stretch with the build, so fewer threads make the same point.
    busyThreads = std::max(1, busyThreads / int(Zyx::kSanitizerSlowdown * Zyx::kSanitizerSlowdown));
    const std::string picture = path(QStringLiteral("busy-%1.%2").arg(shape).arg(ending)).toStdString();
    testimg::writeFile(picture, honestPicture(shape));
    CheckLog log;
    BusyProcessor busy(busyThreads);
    QVERIFY(busy.pinned());
    for (int i = 0; i < 2; ++i) {
        Zyx::ImageStatus status;
        Zyx::Image* image = Zyx::LoadInfoImage(picture, -1, checkedOptions(), &status);
        QVERIFY2(image, status.GetMessage().c_str());
        const bool kept = keepsEveryTag(shape, *image->GetExif());
        image->Release();
        QVERIFY2(kept, qPrintable(log.text()));
    }
    QVERIFY2(!log.text().contains(QLatin1String("left out")), qPrintable(log.text()));
}

void TestZyxFramework::metadataIsCheckedWithStandardDescriptorsClosed_data()
{
    QTest::addColumn<QList<int>>("closed");
    QTest::newRow("standard input closed") << QList<int>{0};
    QTest::newRow("standard output closed") << QList<int>{1};
    QTest::newRow("standard error closed") << QList<int>{2};
    QTest::newRow("all three closed") << QList<int>{0, 1, 2};
}

void TestZyxFramework::metadataIsCheckedWithStandardDescriptorsClosed()
{
    QFETCH(QList<int>, closed);
    const std::vector<unsigned char> jpeg = testimg::encode(testimg::rgbPattern(64, 64, CV_8U), ".jpg");
    // 200,000 IPTC data sets cost the library far more than their megabyte; three cost nothing.
    const std::string hostile = path(QStringLiteral("closed-hostile.jpg")).toStdString();
    const std::string honest = path(QStringLiteral("closed-honest.jpg")).toStdString();
    testimg::writeFile(hostile, zyxsamplegen::jpegWithIptc(jpeg, (1u << 20) / 5));
    testimg::writeFile(honest, zyxsamplegen::jpegWithIptc(jpeg, 3));
    const std::string probe = QCoreApplication::applicationDirPath().toStdString() + "/metadataLoadProbe";
    for (const auto& c : {std::make_pair(hostile, 1), std::make_pair(honest, 0)}) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (int fd : closed)
            posix_spawn_file_actions_addclose(&actions, fd);
        char* const argv[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(c.first.c_str()), nullptr};
        pid_t pid = -1;
        QCOMPARE(posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("the probe ended by signal %1").arg(WTERMSIG(status))));
        // 0: the metadata kept, 1: left out.
        QCOMPARE(WEXITSTATUS(status), c.second);
    }
}

void TestZyxFramework::aFloodingCheckingProgramEndsAtOnce_data()
{
    QTest::addColumn<QString>("writes");
    QTest::newRow("bytes without a line's end") << "tr '\\000' x </dev/zero";
}

void TestZyxFramework::aFloodingCheckingProgramEndsAtOnce()
{
    QFETCH(QString, writes);
    const QString fake = path(QStringLiteral("flooding-check"));
    {
        QFile script(fake);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // It writes where the checking program is expected to speak, as long as it is read.
        script.write(QStringLiteral("#!/bin/sh\nif [ -S /dev/fd/3 ]; then exec %1 >&3; else exec %1; fi\n").arg(writes).toUtf8());
    }
    QVERIFY(QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const std::string picture = path(QStringLiteral("flooded.jpg")).toStdString();
    testimg::writeFile(picture, zyxsamplegen::jpegWithIptc(testimg::encode(testimg::rgbPattern(64, 64, CV_8U), ".jpg"), 3));
    Zyx::detail::SetMetadataCheckProgramForTests(fake.toStdString());
    CheckLog log;
    QElapsedTimer clock;
    clock.start();
    auto loaded = std::async(std::launch::async, [&picture] {
        Zyx::Exif exif;
        Zyx::ImageStatus status;
        exif.Load(picture, Zyx::kFileFormatUnknown, checkedOptions(), &status);
        return int(exif.GetImpl().iptc.count());
    });
    // A generous bound on a loaded machine, far below the guard against a reading that hangs.
    const bool ended = loaded.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!ended) {
        // Let the load end before the program goes back to the real one.
        for (const pid_t pid : childrenOf(::getpid(), QString()))
            ::kill(pid, SIGKILL);
        loaded.wait();
    }
    Zyx::detail::SetMetadataCheckProgramForTests(std::string());
    QVERIFY2(ended, qPrintable(QStringLiteral("still loading after %1 ms").arg(clock.elapsed())));
    QCOMPARE(loaded.get(), 0);
    QVERIFY2(log.text().contains(QLatin1String("did not start as it should")), qPrintable(log.text()));
}

void TestZyxFramework::aCheckingProgramEndedBySignalIsNotBlamedOnTheFile_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("server");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("reason");
    // Each reader on a picture whose reading of that kind is the long one: the camera's thousands of EXIF
    // entries, the editor's packet of 29,000 ancestors (read apart from the rest of the picture).
    const QString picture = QStringLiteral("zyxMetadataRead"), xmp = QStringLiteral("zyxMetadataXmp");
    QTest::newRow("reading killed") << picture << int(CameraJpeg) << false << int(SIGKILL) << "was ended by signal 9";
    QTest::newRow("reading crashed") << picture << int(CameraJpeg) << false << int(SIGSEGV) << "was ended by signal 11";
    QTest::newRow("checking program killed") << picture << int(CameraJpeg) << true << int(SIGKILL) << "was ended by signal 9";
    // The packet's reading's end is the picture's.
    QTest::newRow("XMP reading killed") << xmp << int(EditorsTiff) << false << int(SIGKILL) << "was ended by signal 9";
    QTest::newRow("XMP reading crashed") << xmp << int(EditorsTiff) << false << int(SIGSEGV) << "was ended by signal 11";
    QTest::newRow("checking program killed while XMP is read") << xmp << int(EditorsTiff) << true << int(SIGKILL)
                                                               << "was ended by signal 9";
}

void TestZyxFramework::aCheckingProgramEndedBySignalIsNotBlamedOnTheFile()
{
    QFETCH(QString, reader);
    QFETCH(int, shape);
    QFETCH(bool, server);
    QFETCH(int, signal);
    QFETCH(QString, reason);
    const std::string picture
        = path(shape == EditorsTiff ? QStringLiteral("signalled.tif") : QStringLiteral("signalled.jpg")).toStdString();
    testimg::writeFile(picture, honestPicture(shape));
    CheckLog log;
    {
        // Slowed down so that the reading is there to be found.
        BusyProcessor busy(8);
        bool sent = false;
        // A reading can still end between two looks (the look goes through every process of the machine,
        // slowly in a sanitizer build, whose checking program reads at full speed): the picture is then
        // loaded again until a reading is caught. How fast either side runs decides how many loads that
        // takes, never the outcome; a reading not caught is a whole one, and keeps the metadata.
        while (!sent) {
            std::atomic<bool> done{false};
            auto loaded = xmpPropertiesLoadedAside(picture, done);
            // The look for the reading must not share the slowed processor, or it misses every reading.
            busy.releaseCallingThread();
            while (!done && !sent) {
                // Held still first, so that the signal reaches a reading that has not yet said its verdict.
                const pid_t reading = readingProcess(reader);
                const pid_t target = server && reading > 0 ? checkingServer() : reading;
                if (reading > 0 && target > 0 && stoppedWhileReading(reading)) {
                    sent = ::kill(target, signal) == 0;
                    ::kill(reading, SIGCONT);  // a signal other than SIGKILL reaches it only going on
                } else if (reading > 0) {
                    ::kill(reading, SIGCONT);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            if (sent)
                QCOMPARE(loaded.get(), -1);
            else
                QVERIFY2(loaded.get() >= 0, qPrintable(log.text()));
        }
    }
    QVERIFY2(log.text().contains(reason), qPrintable(log.text()));
    QVERIFY2(!log.text().contains(QLatin1String("reading it takes")), qPrintable(log.text()));
    // The next reading has a checking program again.
    Zyx::Exif exif;
    Zyx::ImageStatus status;
    QVERIFY2(exif.Load(picture, Zyx::kFileFormatUnknown, checkedOptions(), &status), status.GetMessage().c_str());
    QVERIFY(keepsEveryTag(shape, exif));
}

void TestZyxFramework::aReadingIsEndedOnlyWhenItStandsStill_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("resumed");
    // As above, each reader on a picture whose reading of that kind is the long one.
    const QString picture = QStringLiteral("zyxMetadataRead"), xmp = QStringLiteral("zyxMetadataXmp");
    QTest::newRow("stopped for good") << picture << int(CameraJpeg) << false;
    QTest::newRow("stopped past the guard, then going on") << xmp << int(EditorsTiff) << true;
    QTest::newRow("XMP reading stopped for good") << xmp << int(EditorsTiff) << false;
}

// The wall clock's guard ends a reading that stands still (stopped here, as a reading starved of every
// processor or hung would), and only such a one: one that has worked in a guard's time is slow, not
// hanging, and its picture keeps its metadata however long it takes.
void TestZyxFramework::aReadingIsEndedOnlyWhenItStandsStill()
{
    QFETCH(QString, reader);
    QFETCH(int, shape);
    QFETCH(bool, resumed);
    if (Zyx::kSanitizerSlowdown > 1)
        QSKIP("the guard is stretched for the sanitizers' slowness: minutes of waiting to show the same");
    const std::string picture
        = path(shape == EditorsTiff ? QStringLiteral("standing.tif") : QStringLiteral("standing.jpg")).toStdString();
    testimg::writeFile(picture, honestPicture(shape));
    CheckLog log;
    const auto guard = std::chrono::milliseconds(Zyx::detail::kMetadataCheckGuardMilliseconds);
    bool stopped = false;
    auto started = std::chrono::steady_clock::now();
    int kept = 0;
    {
        // Slowed down so that the reading is there to be found.
        BusyProcessor busy(8);
        // A reading can end before the look through the processes finds it, however slowed: how fast each
        // runs beside the other decides. The picture is then loaded again until a reading is caught; one
        // not caught is a whole reading, and keeps the metadata.
        pid_t reading = -1;
        std::atomic<bool> done{false};
        std::future<int> loaded;
        while (!stopped) {
            done = false;
            started = std::chrono::steady_clock::now();
            loaded = xmpPropertiesLoadedAside(picture, done);
            busy.releaseCallingThread();
            // Stopped once it has worked a little, as a reading that a busy machine then starves.
            while (!done && !stopped) {
                reading = readingProcess(reader);
                clockid_t clock;
                timespec used{};
                if (reading > 0 && ::clock_getcpuclockid(reading, &clock) == 0 && ::clock_gettime(clock, &used) == 0
                    && (used.tv_sec > 0 || used.tv_nsec > 0))
                    stopped = stoppedWhileReading(reading);  // not one that has begun to end meanwhile
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (!stopped)
                QVERIFY2(loaded.get() >= 0, qPrintable(log.text()));
        }
        if (resumed) {
            // Past the first guard, the reading goes on and ends.
            while (!done && std::chrono::steady_clock::now() - started < guard * 4 / 3)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ::kill(reading, SIGCONT);
        }
        kept = loaded.get();
        if (!resumed)
            ::kill(reading, SIGCONT);
    }
    const auto took = std::chrono::steady_clock::now() - started;
    if (resumed) {
        QVERIFY2(took > guard, "the reading ended before its guard came");
        QVERIFY2(kept > 0, qPrintable(log.text()));
        QVERIFY2(!log.text().contains(QLatin1String("left out")), qPrintable(log.text()));
    } else {
        QCOMPARE(kept, -1);
        QVERIFY2(log.text().contains(QLatin1String("its reading had no processor time for")), qPrintable(log.text()));
    }
}

void TestZyxFramework::aStoppedSpareReaderIsToldAsNotChecked_data()
{
    QTest::addColumn<bool>("sideFile");
    QTest::addColumn<int>("reason");
    QTest::newRow("picture's reading") << false << int(Zyx::LeftOutReason::MetadataNotChecked);
    // The picture's own reading passes; the XMP side file's, asked for after it, stands still.
    QTest::newRow("side file's reading") << true << int(Zyx::LeftOutReason::SideFileNotChecked);
}

// A spare reader stopped from outside before its request never reads it: at the guard what it was to read
// is left out as not checked, never as too costly to read or damaged, which nothing showed. The picture's
// metadata, or its side file alone, the picture's own metadata kept.
void TestZyxFramework::aStoppedSpareReaderIsToldAsNotChecked()
{
    QFETCH(bool, sideFile);
    QFETCH(int, reason);
    if (Zyx::kSanitizerSlowdown > 1)
        QSKIP("the guard is stretched for the sanitizers' slowness: minutes of waiting to show the same");
    const QString name = QStringLiteral("stopped-spare-%1").arg(QLatin1String(sideFile ? "side" : "picture"));
    const std::string picture = path(name + QStringLiteral(".jpg")).toStdString();
    testimg::writeFile(picture, zyxsamplegen::jpegWithIptc(testimg::encode(testimg::rgbPattern(64, 64, CV_8U), ".jpg"), 3));
    if (sideFile) {
        const std::string side = zyxsamplegen::xmpWithProperties(1);
        testimg::writeFile(path(name + QStringLiteral(".xmp")).toStdString(), std::vector<unsigned char>(side.begin(), side.end()));
    }
    Zyx::detail::SetMetadataCheckProgramForTests(std::string());
    Zyx::Dictionary options = checkedOptions();
    options.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(true));
    // Loaded as the program opens a picture, the notes of what was left out with it.
    const auto load = [&picture, &options](Zyx::Exif* exif) {
        Zyx::ImageStatus status;
        Zyx::Image* image = Zyx::LoadInfoImage(picture, -1, options, &status);
        if (image)
            *exif = *image->GetExif();
        Zyx::Object::Release(image);
    };
    const auto keepsAll = [sideFile](const Zyx::Exif& exif) {
        return exif.GetImpl().iptc.count() == 3 && (exif.GetImpl().xmpProperty("Xmp.my.p0") != nullptr) == sideFile;
    };
    Zyx::Exif first;
    load(&first);
    QVERIFY(keepsAll(first));
    pid_t spare = -1;
    QVERIFY2(waitFor([&] { return (spare = spareReader()) > 0; }), "no spare reader was forked");
    QVERIFY(::kill(spare, SIGSTOP) == 0);
    CheckLog log;
    Zyx::Exif stalled;
    pid_t next = -1;
    if (sideFile) {
        // The picture's request waits in the stopped spare; the one forked meanwhile, which the side file's
        // request comes to, is stopped before the picture's reading goes on.
        auto loaded = std::async(std::launch::async, [&] { load(&stalled); });
        if (waitFor([&] { return (next = spareReader(spare)) > 0; }))
            ::kill(next, SIGSTOP);
        ::kill(spare, SIGCONT);
        loaded.wait();
        if (next > 0 && !ended(next))
            ::kill(next, SIGCONT);
        QVERIFY2(next > 0, "no spare reader was forked for the side file");
    } else {
        load(&stalled);
        ::kill(spare, SIGCONT);
    }
    QCOMPARE(stalled.GetImpl().iptc.count() == 3, sideFile);
    QCOMPARE(stalled.IsMetadataLeftOut(), !sideFile);
    QVERIFY(!stalled.GetImpl().xmpProperty("Xmp.my.p0"));
    const std::vector<Zyx::LeftOutNote> notes = stalled.GetLeftOutNotes();
    QCOMPARE(notes.size(), size_t(1));
    QCOMPARE(int(notes[0].reason), reason);
    QVERIFY2(QString::fromStdString(notes[0].detail).contains(QLatin1String("it was not checked")),
             notes[0].detail.c_str());
    QVERIFY2(!log.text().contains(QLatin1String("reading it takes")), qPrintable(log.text()));
    // The next reading has a reader of its own and keeps the metadata.
    Zyx::Exif after;
    load(&after);
    QVERIFY(keepsAll(after));
}

void TestZyxFramework::aSpareReaderServesOneRequestAndIsReplaced_data()
{
    QTest::addColumn<bool>("killed");
    QTest::addColumn<bool>("serverStopped");
    QTest::newRow("spare left alone") << false << false;
    QTest::newRow("spare killed before the request") << true << false;
    // Its end and the request both wait for the server: the request finds no spare at all.
    QTest::newRow("spare killed while the server was stopped") << true << true;
}

// The checking program keeps a reader forked ahead of the next request. One that ended before its request
// came (killed from outside) leaves the request read all the same; one that read a picture is gone
// afterwards, another waiting in its place.
void TestZyxFramework::aSpareReaderServesOneRequestAndIsReplaced()
{
    QFETCH(bool, killed);
    QFETCH(bool, serverStopped);
    const std::string picture = path(QStringLiteral("spare.jpg")).toStdString();
    testimg::writeFile(picture, zyxsamplegen::jpegWithIptc(testimg::encode(testimg::rgbPattern(64, 64, CV_8U), ".jpg"), 3));
    const auto iptcRead = [&picture] {
        Zyx::Exif exif;
        Zyx::ImageStatus status;
        exif.Load(picture, Zyx::kFileFormatUnknown, checkedOptions(), &status);
        return int(exif.GetImpl().iptc.count());
    };
    Zyx::detail::SetMetadataCheckProgramForTests(std::string());
    CheckLog log;
    QCOMPARE(iptcRead(), 3);
    pid_t spare = -1;
    QVERIFY2(waitFor([&] { return (spare = spareReader()) > 0; }), "no spare reader was forked");
    const pid_t server = checkingServer();
    QVERIFY(server > 0);
    if (serverStopped)
        QVERIFY(::kill(server, SIGSTOP) == 0);
    if (killed) {
        QVERIFY(::kill(spare, SIGKILL) == 0);
        QVERIFY(waitFor([&] { return ended(spare); }));
    }
    auto loaded = std::async(std::launch::async, iptcRead);
    if (serverStopped) {
        // The request is on its way before the server goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QVERIFY(::kill(server, SIGCONT) == 0);
    }
    QCOMPARE(loaded.get(), 3);
    QVERIFY2(!log.text().contains(QLatin1String("left out")), qPrintable(log.text()));
    // The reader that took the request (or ended before it) has been reaped; the next request has a new one.
    QVERIFY(waitFor([&] { return !QFile::exists(QStringLiteral("/proc/%1").arg(spare)); }));
    pid_t next = -1;
    QVERIFY2(waitFor([&] { return (next = spareReader()) > 0; }), "no spare reader was forked again");
    QVERIFY(next != spare);
    QCOMPARE(iptcRead(), 3);
}
