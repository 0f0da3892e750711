#pragma once
// Writes the system profiles from what the kernel tells: the processor from /proc/cpuinfo (and the
// cpufreq folder), the graphics processors from /sys/class/drm with names from the PCI ID list when
// one is installed. The root folder stands in for "/" in tests.

#include <QByteArray>
#include <QString>

namespace LinuxSystemProfiler {

QByteArray hardwareProfile(const QString& root = QStringLiteral("/"));
QByteArray displaysProfile(const QString& root = QStringLiteral("/"));

// Size in whole GiB of a /proc/meminfo field ("MemTotal", "SwapTotal"), rounded down.
int meminfoGiB(const QString& root, const QString& field);
// Processors listed in /proc/cpuinfo.
int cpuinfoProcessorCount(const QString& root);

} // namespace LinuxSystemProfiler
