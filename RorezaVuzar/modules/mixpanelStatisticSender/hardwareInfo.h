#pragma once
// The machine the application runs on, as the analytics and the usage statistics report it, read
// through IHardwareInfo. The text report lists every value under the key the statistics use.

#include <QList>
#include <QString>

struct HardwareGPUInfo
{
    QString model;
    QString openCLVersion;
    int memory = 0; // video memory in MB as the profile gives it
    int perfRank = 0;
};

struct HardwareDisplayInfo
{
    QString model; // "Display <n>", counted from 1
    int width = 0;
    int height = 0;
    float resolution = 0;
};

struct ComputerData
{
    ComputerData() = default;
    ComputerData(const ComputerData&) = default;
    ComputerData& operator=(const ComputerData&) = default;
    ~ComputerData() = default;

    QString platform;     // SYS_Platform
    QString osVersion;    // SYS_Version
    QString architecture; // SYS_Architecture
    QString language;     // SYS_Language
    QString cpuModel;     // SYS_CPU_Model
    float cpuSpeed = 0;   // SYS_CPU_Speed, GHz
    int cpuCount = 0;     // SYS_CPU_Count
    int memorySize = 0;   // SYS_Memory_Size, whole GiB
    int swapSize = 0;     // SYS_Swap_Size, whole GiB
    bool openCLAvailable = false; // SYS_OpenCL_Available
    QList<HardwareGPUInfo> gpus;         // SYS_GPU_List
    QList<HardwareDisplayInfo> displays; // SYS_Display_List
};

class IHardwareInfo
{
public:
    virtual ~IHardwareInfo() = default;

    // Gathers whatever the later operations read.
    virtual void loadSystemProfile() = 0;
    virtual QString platform() = 0;
    virtual QString osVersion() = 0;
    virtual QString architecture() = 0;
    virtual QString language() = 0;
    virtual QString cpuModel() = 0;
    virtual float cpuSpeed() = 0;
    virtual int cpuCount() = 0;
    virtual int memorySize() = 0;
    virtual int swapSize() = 0;
    virtual bool isOpenCLAvailable() = 0;
    virtual QList<HardwareGPUInfo> gpuList() = 0;
    virtual QList<HardwareDisplayInfo> displayList() = 0;
    virtual QList<HardwareDisplayInfo> desktopDisplayList() = 0;

    // The inventory as text, one "key: value" line each, from fresh calls of the operations.
    QString hardwareReport();
    // The report as one log entry at level D, when logging is on.
    void logHardwareReport();
};

// Lists the first two screens of the desktop.
class CrossplatformHardwareInfo : public IHardwareInfo
{
public:
    CrossplatformHardwareInfo();
    QList<HardwareDisplayInfo> desktopDisplayList() override { return m_desktopDisplays; }

private:
    QList<HardwareDisplayInfo> m_desktopDisplays;
};
