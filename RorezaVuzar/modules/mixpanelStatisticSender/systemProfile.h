#pragma once
// System profiles: property lists whose top-level array holds, in its first element, the array
// "_items" of dictionaries (one per device). The hardware profile's first item carries the processor
// ("cpu_type", "current_processor_speed"); the displays profile has one item per graphics processor
// ("sppci_model", "spdisplays_vram"). On this platform linuxSystemProfiler writes them.

#include "hardwareInfo.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace SystemProfile {

// The "_items" array; empty for an unreadable profile (the reason is logged) or one without items.
QVariantList items(const QByteArray& profile);
// The key of the first item; a null value when anything on the way is missing.
QVariant firstItemValue(const QByteArray& profile, const QString& key);

// The leading decimal number of a text ("2.6 GHz" gives 2.6), 0 when there is none.
double leadingNumber(const QString& text);

QString cpuModel(const QByteArray& hardwareProfile);
float cpuSpeed(const QByteArray& hardwareProfile);
QList<HardwareGPUInfo> gpuList(const QByteArray& displaysProfile);

} // namespace SystemProfile
