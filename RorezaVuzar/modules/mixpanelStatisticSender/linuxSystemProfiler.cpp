/*
 * Reads processor, memory and graphics card facts from /proc and /sys below a given root. The two
 * profile functions pack their findings into property list text, which CLinuxHardwareInfo keeps
 * and hands to SystemProfile for parsing; the memory and processor counts are returned directly.
 * Nothing is cached, and a file that can't be read gives a missing entry or a zero, not an error.
 */
#include "linuxSystemProfiler.h"

#include "utilsDll/propertyList.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace LinuxSystemProfiler {

namespace {

// A file that can't be opened looks the same as an empty one, so callers need a single check.
QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Kernel files are small; anything larger is not what we are looking for.
    return file.read(1 << 20);
}

// The first matching line wins, which in cpuinfo means the first processor listed. The split is at
// the first colon, so the value may contain more of them; "MemTotal:   16384 kB" yields "16384
// kB".
QString field(const QByteArray& text, const QString& name)
{
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& line : lines) {
        const int colon = line.indexOf(':');
        if (colon > 0 && QString::fromUtf8(line.left(colon)).trimmed() == name)
            return QString::fromUtf8(line.mid(colon + 1)).trimmed();
    }
    return {};
}

// Wraps the items as an array of one dictionary with the key "_items". The wrapper is written even
// when the list is empty.
QByteArray profile(const QVariantList& items)
{
    QVariantMap top;
    top.insert(QStringLiteral("_items"), items);
    return ZYX_zox2::propertyListText(QVariantList{top});
}

// cleanPath() folds the doubled slashes: the root "/" gives "/proc/meminfo", and a test root
// "/tmp/x" gives "/tmp/x/proc/meminfo".
QString pathOf(const QString& root, const QString& absolute)
{
    return QDir::cleanPath(root + QLatin1Char('/') + absolute);
}

// "vendor device" names from the PCI ID list, or the hexadecimal IDs.
QString pciName(const QString& root, const QString& vendorId, const QString& deviceId)
{
    // The ID list has lower-case hexadecimal without a prefix, while the kernel writes "0x8086",
    // so both IDs are brought to the list's form.
    const QString vendor = vendorId.toLower().remove(QStringLiteral("0x"));
    const QString device = deviceId.toLower().remove(QStringLiteral("0x"));
    for (const char* list : {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"}) {
        QFile file(pathOf(root, QLatin1String(list)));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QString vendorName;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n'));
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // In the list a vendor starts in the first column, its devices follow after one tab
            // and subsystems after two. The next unindented line therefore ends the vendor's
            // block, and reading on could match the same device ID under another vendor.
            if (!line.startsWith(QLatin1Char('\t'))) {
                if (!vendorName.isEmpty())
                    break;
                if (line.startsWith(vendor + QLatin1Char(' ')))
                    vendorName = line.mid(vendor.size()).trimmed();
            } else if (!vendorName.isEmpty() && !line.startsWith(QLatin1String("\t\t"))
                       && line.mid(1).startsWith(device + QLatin1Char(' '))) {
                return vendorName + QLatin1Char(' ') + line.mid(1 + device.size()).trimmed();
            }
        }
        // The vendor is known but the device is not, so the name keeps the raw device ID. If the
        // vendor was not found either, the second list gets its turn.
        if (!vendorName.isEmpty())
            return vendorName + QStringLiteral(" device ") + device;
    }
    return QStringLiteral("PCI %1:%2").arg(vendor, device);
}

} // namespace

QByteArray hardwareProfile(const QString& root)
{
    const QByteArray cpuinfo = readSmallFile(pathOf(root, QStringLiteral("/proc/cpuinfo")));
    QVariantMap item;
    const QString model = field(cpuinfo, QStringLiteral("model name"));
    if (!model.isEmpty())
        item.insert(QStringLiteral("cpu_type"), model);
    // The highest clock when the kernel tells it, else the current one of the first processor.
    double mhz = readSmallFile(pathOf(root, QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")))
                     .trimmed()
                     .toDouble()
        / 1000.0;
    // The kernel's file is in kHz and was divided by 1000; a missing file converts to 0 and leads
    // here.
    if (mhz <= 0)
        mhz = field(cpuinfo, QStringLiteral("cpu MHz")).toDouble();
    // Rounds to hundredths of a GHz: 2893.437 MHz becomes 289.3437, then 289, and is written as
    // "2.89 GHz".
    if (mhz > 0)
        item.insert(QStringLiteral("current_processor_speed"),
                    QString::number(std::round(mhz / 10.0) / 100.0, 'g', 6) + QStringLiteral(" GHz"));
    // With neither model nor clock found, the list is empty instead of holding one empty item.
    return profile(item.isEmpty() ? QVariantList() : QVariantList{item});
}

QByteArray displaysProfile(const QString& root)
{
    QVariantList items;
    const QDir drm(pathOf(root, QStringLiteral("/sys/class/drm")));
    QStringList cards = drm.entryList({QStringLiteral("card*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Connectors ("card0-HDMI-A-1") belong to their card.
    cards.erase(std::remove_if(cards.begin(), cards.end(), [](const QString& c) { return c.contains(QLatin1Char('-')); }),
                cards.end());
    for (const QString& card : qAsConst(cards)) {
        const QString device = drm.filePath(card) + QStringLiteral("/device/");
        const QString vendorId = QString::fromLatin1(readSmallFile(device + QStringLiteral("vendor")).trimmed());
        const QString deviceId = QString::fromLatin1(readSmallFile(device + QStringLiteral("device")).trimmed());
        // A card without a readable vendor ID can't be named, so it is left out of the list.
        if (vendorId.isEmpty())
            continue;
        QVariantMap item;
        item.insert(QStringLiteral("sppci_model"), pciName(root, vendorId, deviceId));
        // The file gives bytes: 8589934592 becomes "8192 MB". Where it is missing the value is 0
        // and the item has no memory entry.
        const qint64 vram = readSmallFile(device + QStringLiteral("mem_info_vram_total")).trimmed().toLongLong();
        if (vram > 0)
            item.insert(QStringLiteral("spdisplays_vram"), QStringLiteral("%1 MB").arg(vram / (1024 * 1024)));
        items.append(item);
    }
    return profile(items);
}

int meminfoGiB(const QString& root, const QString& name)
{
    const QString text = field(readSmallFile(pathOf(root, QStringLiteral("/proc/meminfo"))), name);
    const quint64 kib = text.section(QLatin1Char(' '), 0, 0).toULongLong();
    return int(double(kib * 1024) * std::ldexp(1.0, -30));
}

int cpuinfoProcessorCount(const QString& root)
{
    const QList<QByteArray> lines = readSmallFile(pathOf(root, QStringLiteral("/proc/cpuinfo"))).split('\n');
    int count = 0;
    // cpuinfo has one such line per logical processor, so hardware threads are counted, not cores.
    for (const QByteArray& line : lines)
        if (line.startsWith("processor") && line.contains(':'))
            ++count;
    return count;
}

} // namespace LinuxSystemProfiler
