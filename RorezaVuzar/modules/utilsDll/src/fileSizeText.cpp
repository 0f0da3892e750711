/*
 * Writes a byte count in bytes, kilobytes or megabytes, in steps of 1024.
 */
#include "utilsDll/fileSizeText.h"

#include "utilsDll/shownNumbers.h"

#include <QCoreApplication>

namespace ZYX_zox2 {

QString fileSizeToString(const qint64& bytes)
{
    constexpr qint64 kilo = 1024;
    // The comparison is strict: 1048576 bytes still count as 1024 kilobytes, and 1572864 give 1.5
    // megabytes.
    if (bytes > kilo * kilo)
        return shownWithUnit(shownNumber(bytes / double(kilo) / double(kilo), 'f', 1),
                             QCoreApplication::translate("QObject", "MB"));
    if (bytes > kilo)
        return shownWithUnit(shownNumber(bytes / double(kilo), 'f', 1), QCoreApplication::translate("QObject", "KB"));
    return shownWithUnit(shownNumber(double(bytes), 'g', 6), QCoreApplication::translate("QObject", "B"));
}

} // namespace ZYX_zox2
