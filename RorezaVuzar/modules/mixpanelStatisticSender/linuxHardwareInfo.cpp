/*
 * Answers the inventory questions on Linux. loadSystemProfile() stores two profiles as text, and
 * cpuModel(), cpuSpeed() and gpuList() parse them, so it must run first. Processor count and
 * memory sizes are read from files under m_root at each call, while system version, architecture
 * and language come from Qt and ignore m_root.
 */
#include "linuxHardwareInfo.h"

#include "linuxSystemProfiler.h"
#include "systemProfile.h"

#include <QLocale>
#include <QSysInfo>
#include <QThread>

CLinuxHardwareInfo::CLinuxHardwareInfo(const QString& root)
    : m_root(root)
{
}

void CLinuxHardwareInfo::loadSystemProfile()
{
    m_data.hardwareProfile = LinuxSystemProfiler::hardwareProfile(m_root);
    m_data.displaysProfile = LinuxSystemProfiler::displaysProfile(m_root);
    // Logged last, because the report reads both profiles.
    logHardwareReport();
}

QString CLinuxHardwareInfo::platform()
{
    return QStringLiteral("Linux");
}

QString CLinuxHardwareInfo::osVersion()
{
    return QStringLiteral("%1 (Linux %2)").arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
}

QString CLinuxHardwareInfo::architecture()
{
    return QSysInfo::currentCpuArchitecture();
}

QString CLinuxHardwareInfo::language()
{
    return QLocale::system().name();
}

QString CLinuxHardwareInfo::cpuModel()
{
    return SystemProfile::cpuModel(m_data.hardwareProfile);
}

float CLinuxHardwareInfo::cpuSpeed()
{
    return SystemProfile::cpuSpeed(m_data.hardwareProfile);
}

int CLinuxHardwareInfo::cpuCount()
{
    const int listed = LinuxSystemProfiler::cpuinfoProcessorCount(m_root);
    // A missing or unreadable cpuinfo counts as 0, and Qt's own thread count is used instead.
    return listed > 0 ? listed : QThread::idealThreadCount();
}

int CLinuxHardwareInfo::memorySize()
{
    return LinuxSystemProfiler::meminfoGiB(m_root, QStringLiteral("MemTotal"));
}

int CLinuxHardwareInfo::swapSize()
{
    return LinuxSystemProfiler::meminfoGiB(m_root, QStringLiteral("SwapTotal"));
}

QList<HardwareGPUInfo> CLinuxHardwareInfo::gpuList()
{
    return SystemProfile::gpuList(m_data.displaysProfile);
}
