#pragma once
// The hardware inventory of a Linux machine: processor and graphics processors from the system
// profiles (written from /proc and /sys), the rest from uname, /proc/meminfo and the locale.

#include "hardwareInfo.h"

#include <QByteArray>

class CLinuxHardwareInfo : public CrossplatformHardwareInfo
{
public:
    // The root folder stands in for "/" in tests.
    explicit CLinuxHardwareInfo(const QString& root = QStringLiteral("/"));

    void loadSystemProfile() override;
    QString platform() override;
    QString osVersion() override;
    QString architecture() override;
    QString language() override;
    QString cpuModel() override;
    float cpuSpeed() override;
    int cpuCount() override;
    int memorySize() override;
    int swapSize() override;
    bool isOpenCLAvailable() override { return false; }
    QList<HardwareGPUInfo> gpuList() override;
    QList<HardwareDisplayInfo> displayList() override { return desktopDisplayList(); }

private:
    struct Data
    {
        QByteArray hardwareProfile;
        QByteArray displaysProfile;
    };
    Data m_data;
    QString m_root;
};
