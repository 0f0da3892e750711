/*
 * Turns the answers of an IHardwareInfo into a text report and records the desktop's displays.
 * hardwareReport() asks the virtual operations itself, so a source that needs loadSystemProfile()
 * must have loaded its data before. The displays are read once, in the constructor, and do not
 * follow later screen changes.
 */
#include "hardwareInfo.h"

#include "utilsDll/logger.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// The line break leads, so rows can be appended without a separator at the end: "SYS_CPU_Count"
// with "8" gives a new line reading "SYS_CPU_Count: 8".
QString row(const char* label, const QString& value)
{
    return QLatin1Char('\n') + QLatin1String(label) + QStringLiteral(": ") + value;
}
} // namespace

QString IHardwareInfo::hardwareReport()
{
    QString report = QStringLiteral("-----------Hardware Info begin--------------");
    report += row("SYS_Platform", platform());
    report += row("SYS_Version", osVersion());
    report += row("SYS_Architecture", architecture());
    report += row("SYS_Language", language());
    report += row("SYS_CPU_Model", cpuModel());
    // Six significant digits hide the float's rounding error: 3.6f widens to 3.5999999..., but
    // prints as 3.6.
    report += row("SYS_CPU_Speed", QString::number(double(cpuSpeed()), 'g', 6));
    report += row("SYS_CPU_Count", QString::number(cpuCount()));
    report += row("SYS_Memory_Size", QString::number(memorySize()));
    report += row("SYS_Swap_Size", QString::number(swapSize()));
    report += row("SYS_OpenCL_Available", isOpenCLAvailable() ? QStringLiteral("true") : QStringLiteral("false"));
    const QList<HardwareGPUInfo> gpus = gpuList();
    report += row("Number of GPUs found", QString::number(gpus.size()));
    for (int k = 0; k < gpus.size(); ++k) {
        report += QStringLiteral("\nGPU #%1:").arg(k + 1);
        report += row("SYS_GPU_Model", gpus.at(k).model);
        report += row("SYS_GPU_OpenCL_Version", gpus.at(k).openCLVersion);
        report += row("SYS_GPU_Memory", QString::number(gpus.at(k).memory));
        report += row("SYS_GPU_PerfRank", QString::number(gpus.at(k).perfRank));
    }
    const QList<HardwareDisplayInfo> displays = displayList();
    report += row("Number of displays found", QString::number(displays.size()));
    for (int k = 0; k < displays.size(); ++k) {
        report += QStringLiteral("\nDisplay #%1:").arg(k + 1);
        report += row("SYS_Display_Model", displays.at(k).model);
        report += row("SYS_Display_Width", QString::number(displays.at(k).width));
        report += row("SYS_Display_Height", QString::number(displays.at(k).height));
    }
    report += QStringLiteral("\n-----------Hardware Info end--------------");
    return report;
}

void IHardwareInfo::logHardwareReport()
{
    // Checked first, so no report is built and no source is queried when there is no logger.
    if (!ZYX_zox2::g_logger)
        return;
    ZYX_zox2::logLine('D', QStringLiteral("Hardware Info: \n") + hardwareReport());
}

CrossplatformHardwareInfo::CrossplatformHardwareInfo()
{
    // Without a QGuiApplication there are no screens to ask for, and the list stays empty. With
    // three screens, "Display 1" and "Display 2" are recorded and the third is left out.
    const QList<QScreen*> screens = qGuiApp ? QGuiApplication::screens() : QList<QScreen*>();
    for (int i = 0; i < qMin(screens.size(), 2); ++i) {
        HardwareDisplayInfo display;
        display.model = QStringLiteral("Display %1").arg(i + 1);
        display.width = screens.at(i)->geometry().width();
        display.height = screens.at(i)->geometry().height();
        m_desktopDisplays.append(display);
    }
}
