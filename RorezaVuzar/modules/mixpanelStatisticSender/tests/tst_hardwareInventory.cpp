// The hardware inventory: system profiles (a profiler's sample and ours written from a fixture
// /proc and /sys), the text report and the once-only collection.

#include "hardwareCollector.h"
#include "linuxHardwareInfo.h"
#include "linuxSystemProfiler.h"
#include "systemProfile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A hardware and a displays profile as the system profiler writes them (shortened), in data/.
QByteArray sample(const char* name)
{
    // The folder comes from ZYX_TEST_SOURCE_DIR. When the variable is unset the path starts at
    // "/RorezaVuzar", the open fails and the caller gets an empty array, the same result as for an
    // empty file.
    QFile file(qEnvironmentVariable("ZYX_TEST_SOURCE_DIR")
               + QStringLiteral("/RorezaVuzar/modules/mixpanelStatisticSender/tests/data/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers every query with a fixed value, so the report and the collected data can be compared
// literally. Tests fill the two public lists before they use it.
class CFakeHardwareInfo : public IHardwareInfo
{
public:
    int loads = 0;
    // Reads nothing and only counts, which lets collectsOnce() prove that two starts load the
    // profile once.
    void loadSystemProfile() override { ++loads; }
    QString platform() override { return QStringLiteral("Linux"); }
    QString osVersion() override { return QStringLiteral("Debian 12"); }
    QString architecture() override { return QStringLiteral("x86_64"); }
    QString language() override { return QStringLiteral("de_CH"); }
    QString cpuModel() override { return QStringLiteral("Test CPU"); }
    float cpuSpeed() override { return 2.6f; }
    int cpuCount() override { return 8; }
    int memorySize() override { return 16; }
    int swapSize() override { return 2; }
    bool isOpenCLAvailable() override { return false; }
    QList<HardwareGPUInfo> gpuList() override { return gpus; }
    // Both display queries answer from the same list, so a test sets its displays once.
    QList<HardwareDisplayInfo> displayList() override { return displays; }
    QList<HardwareDisplayInfo> desktopDisplayList() override { return displays; }
    QList<HardwareGPUInfo> gpus;
    QList<HardwareDisplayInfo> displays;
};

// Creates the missing parent folders first, because the fixture paths are several levels deep.
// QVERIFY needs a void function; when it fails it records the failure and leaves this helper only,
// so the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class tst_HardwareInventory : public QObject
{
    Q_OBJECT
private slots:
    void profilerSample();
    void unreadableProfiles();
    void linuxProfilesFromFixture();
    void report();
    void collectsOnce();
};

void tst_HardwareInventory::profilerSample()
{
    const QByteArray kHardwareSample = sample("hardwareProfile.plist");
    const QByteArray kDisplaysSample = sample("displaysProfile.plist");
    // Checked first, so that a sample that could not be read shows up here and not as a wrong CPU
    // model below.
    QVERIFY(!kHardwareSample.isEmpty() && !kDisplaysSample.isEmpty());
    QCOMPARE(SystemProfile::cpuModel(kHardwareSample), QStringLiteral("Intel Core i7"));
    QCOMPARE(SystemProfile::cpuSpeed(kHardwareSample), 2.6f);
    const QList<HardwareGPUInfo> gpus = SystemProfile::gpuList(kDisplaysSample);
    // The indices below rely on the list keeping the two cards in this order, Intel first.
    QCOMPARE(gpus.size(), 2);
    QCOMPARE(gpus.at(0).model, QStringLiteral("Intel Iris Pro"));
    QCOMPARE(gpus.at(0).memory, 1536);
    QCOMPARE(gpus.at(1).model, QStringLiteral("NVIDIA GeForce GT 750M"));
    QCOMPARE(gpus.at(1).memory, 2048);
    // For this sample the rank stays 0 and the OpenCL version empty; both must have defined values
    // because the text report prints them.
    QCOMPARE(gpus.at(1).perfRank, 0);
    QVERIFY(gpus.at(1).openCLVersion.isEmpty());
}

void tst_HardwareInventory::unreadableProfiles()
{
    // Well-formed and with the _items key, but without an item: the parser gets as far as the list
    // and must not reach for a first element.
    const QByteArray emptyItems = "<plist version=\"1.0\"><array><dict><key>_items</key><array/></dict></array></plist>";
    // Four stages of failure: no XML at all, no bytes, a plist without a dictionary, and a
    // dictionary whose item list is empty. Each must give the same "unknown" results.
    for (const QByteArray& profile : {QByteArray("garbage<"), QByteArray(), QByteArray("<plist><array/></plist>"), emptyItems}) {
        // An unknown model is a null string, which is stricter than an empty one.
        QVERIFY(SystemProfile::cpuModel(profile).isNull());
        QCOMPARE(SystemProfile::cpuSpeed(profile), 0.0f);
        QVERIFY(SystemProfile::gpuList(profile).isEmpty());
    }
    // Text that does not begin with a number counts as 0.0 and is not an error.
    QCOMPARE(SystemProfile::leadingNumber(QStringLiteral("GHz")), 0.0);
}

void tst_HardwareInventory::linuxProfilesFromFixture()
{
    // Stands in for the root directory: the object under test gets this path and looks for proc,
    // sys and usr below it, so the result does not depend on the machine.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Two processor blocks make the CPU count 2. The model name appears in both and must be
    // reported once; the clock appears only in the first.
    writeFile(root.filePath("proc/cpuinfo"), "processor\t: 0\nmodel name\t: AMD Ryzen 7 5800X 8-Core Processor\n"
                                             "cpu MHz\t\t: 2655.312\n\nprocessor\t: 1\nmodel name\t: AMD Ryzen 7 5800X 8-Core Processor\n");
    // 16 GiB exactly, swap one KiB short of 2 GiB.
    writeFile(root.filePath("proc/meminfo"), "MemTotal:       16777216 kB\nMemFree: 1 kB\nSwapTotal:       2097151 kB\n");
    // The vendor and device numbers are the keys for the name lookup in pci.ids; there they are
    // written without the 0x prefix.
    writeFile(root.filePath("sys/class/drm/card0/device/vendor"), "0x1002\n");
    writeFile(root.filePath("sys/class/drm/card0/device/device"), "0x73bf\n");
    // In bytes, while the result is in MiB: 17163091968 / 1048576 = 16368.
    writeFile(root.filePath("sys/class/drm/card0/device/mem_info_vram_total"), "17163091968\n");
    // A connector directory sits beside the card's own and shares its prefix. The expected list of
    // one card shows that it is not taken for a second card.
    writeFile(root.filePath("sys/class/drm/card0-HDMI-A-1/status"), "connected\n");
    // Vendors start in the first column, devices after one tab and subsystems after two. The
    // subsystem line and the following vendor are there so that the lookup has neighbours it must
    // not pick.
    writeFile(root.filePath("usr/share/misc/pci.ids"),
              "# list\n1002  Advanced Micro Devices, Inc. [AMD/ATI]\n\t73bf  Navi 21 [Radeon RX 6800]\n\t\t1002 0e3a  sub\n"
              "1003  Other\n");

    // The profile is loaded before any getter is asked.
    CLinuxHardwareInfo info(root.path());
    info.loadSystemProfile();
    QCOMPARE(info.platform(), QStringLiteral("Linux"));
    QCOMPARE(info.cpuModel(), QStringLiteral("AMD Ryzen 7 5800X 8-Core Processor"));
    // 2655.312 MHz is 2.655312 GHz, rounded to two decimals 2.66.
    QCOMPARE(info.cpuSpeed(), 2.66f);
    QCOMPARE(info.cpuCount(), 2);
    QCOMPARE(info.memorySize(), 16);
    // 2097151 / 1048576 is just under 2 and is cut to 1, not rounded to 2.
    QCOMPARE(info.swapSize(), 1);
    const QList<HardwareGPUInfo> gpus = info.gpuList();
    QCOMPARE(gpus.size(), 1);
    // Vendor and device names are joined by one space, each with its bracketed part kept.
    QCOMPARE(gpus.first().model, QStringLiteral("Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800]"));
    QCOMPARE(gpus.first().memory, 16368);

    // One KiB less than 16 GiB rounds down; no graphics card gives no list.
    QTemporaryDir bare;
    // Only meminfo exists here, so all other sources are missing: 16777215 / 1048576 is just under
    // 16 and gives 15.
    writeFile(bare.filePath("proc/meminfo"), "MemTotal: 16777215 kB\n");
    CLinuxHardwareInfo bareInfo(bare.path());
    bareInfo.loadSystemProfile();
    QCOMPARE(bareInfo.memorySize(), 15);
    QVERIFY(bareInfo.gpuList().isEmpty());
    QVERIFY(bareInfo.cpuModel().isNull());
    // With no cpuinfo there are no processor blocks to count, yet the count must not drop to 0.
    // The exact number is left open.
    QVERIFY(bareInfo.cpuCount() > 0);
}

void tst_HardwareInventory::report()
{
    CFakeHardwareInfo info;
    HardwareDisplayInfo display;
    display.model = QStringLiteral("Display 1");
    display.width = 1920;
    display.height = 1080;
    info.displays << display;
    // The text is compared whole. The GPU count is printed even when it is 0, displays are
    // numbered from 1, the float 2.6 appears as "2.6", and no newline follows the last line.
    QCOMPARE(info.hardwareReport(), QStringLiteral("-----------Hardware Info begin--------------\n"
                                                   "SYS_Platform: Linux\nSYS_Version: Debian 12\nSYS_Architecture: x86_64\n"
                                                   "SYS_Language: de_CH\nSYS_CPU_Model: Test CPU\nSYS_CPU_Speed: 2.6\n"
                                                   "SYS_CPU_Count: 8\nSYS_Memory_Size: 16\nSYS_Swap_Size: 2\n"
                                                   "SYS_OpenCL_Available: false\nNumber of GPUs found: 0\n"
                                                   "Number of displays found: 1\nDisplay #1:\nSYS_Display_Model: Display 1\n"
                                                   "SYS_Display_Width: 1920\nSYS_Display_Height: 1080\n"
                                                   "-----------Hardware Info end--------------"));
    // The OpenCL version and the rank are left unset on purpose: their lines are still printed,
    // one with nothing after the colon and one with 0.
    HardwareGPUInfo gpu;
    gpu.model = QStringLiteral("GPU");
    gpu.memory = 512;
    info.gpus << gpu;
    QVERIFY(info.hardwareReport().contains(QStringLiteral("Number of GPUs found: 1\nGPU #1:\nSYS_GPU_Model: GPU\n"
                                                          "SYS_GPU_OpenCL_Version: \nSYS_GPU_Memory: 512\nSYS_GPU_PerfRank: 0\n")));
}

void tst_HardwareInventory::collectsOnce()
{
    // The collector is one object for the whole process, so the check for "not finished" holds
    // only if nothing started it earlier. tst_UsageStatistics starts it too; in a shared process
    // this test has to run first.
    HardwareCollector& collector = *HardwareCollector::instance();
    QCOMPARE(&collector, HardwareCollector::instance());
    QVERIFY(!collector.isFinished());
    // Before the collection the data can already be read and holds empty defaults.
    const ComputerData empty = collector.computerData();
    QVERIFY(empty.platform.isEmpty() && empty.cpuCount == 0 && !empty.openCLAvailable && empty.gpus.isEmpty());

    auto fake = std::make_shared<CFakeHardwareInfo>();
    // Must come before start(), which does the one collection with whatever source is set by then.
    collector.setHardwareInfo(fake);
    QSignalSpy finished(&collector, &HardwareCollector::finished);
    collector.start();
    collector.start();
    // Read without running an event loop in between, so the signal must have been sent within
    // start() itself. The second start() neither signals nor loads again.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(fake->loads, 1);
    QVERIFY(collector.isFinished());
    const ComputerData data = collector.computerData();
    QCOMPARE(data.cpuModel, QStringLiteral("Test CPU"));
    QCOMPARE(data.memorySize, 16);
    QCOMPARE(data.language, QStringLiteral("de_CH"));
}

QObject* createHardwareInventoryTest()
{
    // The class is known only in this source, so the test is handed out as a QObject. It has no
    // parent, and deleting it is up to the caller.
    return new tst_HardwareInventory;
}

#include "tst_hardwareInventory.moc"
