/*
 * Turns the bytes of a system profile into processor and graphics facts. Both kinds of reader go
 * through items(), which parses the property list and unwraps its first element; the processor
 * readers then use the first item only, while the graphics reader walks the whole list. Missing or
 * unreadable data ends as an empty value, an empty text or 0, so callers get no separate error.
 */
#include "systemProfile.h"

#include "utilsDll/logger.h"
#include "utilsDll/propertyList.h"

#include <QRegularExpression>

namespace SystemProfile {

QVariantList items(const QByteArray& profile)
{
    QVariant top;
    QString error;
    if (!ZYX_zox2::parsePropertyList(profile, top, &error)) {
        ZYX_LOG('E', QStringLiteral("Error reading plist: %1, format: xml").arg(error));
        return {};
    }
    const QVariantList list = top.toList();
    if (list.isEmpty())
        return {};
    return list.first().toMap().value(QStringLiteral("_items")).toList();
}

QVariant firstItemValue(const QByteArray& profile, const QString& key)
{
    const QVariantList list = items(profile);
    if (list.isEmpty())
        return {};
    const QVariantMap first = list.first().toMap();
    return first.isEmpty() ? QVariant() : first.value(key);
}

double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

QString cpuModel(const QByteArray& hardwareProfile)
{
    const QVariant value = firstItemValue(hardwareProfile, QStringLiteral("cpu_type"));
    return value.isValid() ? value.toString() : QString();
}

float cpuSpeed(const QByteArray& hardwareProfile)
{
    return float(leadingNumber(firstItemValue(hardwareProfile, QStringLiteral("current_processor_speed")).toString()));
}

QList<HardwareGPUInfo> gpuList(const QByteArray& displaysProfile)
{
    QList<HardwareGPUInfo> gpus;
    const QVariantList list = items(displaysProfile);
    for (const QVariant& item : list) {
        const QVariantMap map = item.toMap();
        // An entry that is no dictionary converts to an empty map and is left out.
        if (map.isEmpty())
            continue;
        HardwareGPUInfo gpu;
        gpu.model = map.value(QStringLiteral("sppci_model")).toString();
        gpu.memory = int(leadingNumber(map.value(QStringLiteral("spdisplays_vram")).toString()));
        gpus.append(gpu);
    }
    return gpus;
}

} // namespace SystemProfile
