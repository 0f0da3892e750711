/*
 * Turns numbers into text for the user in the default locale, without group separators: 1234.5
 * with format 'f' and precision 1 gives "1234.5" in an English locale.
 */
#include "utilsDll/shownNumbers.h"

#include <QCoreApplication>
#include <QLocale>

namespace ZYX_zox2 {

QString shownNumber(double value, char format, int precision)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, format, precision);
}

QString shownWithUnit(const QString& number, const QString& unit)
{
    // The no-break space keeps a line from wrapping between number and unit.
    return number + QChar(0x00A0) + unit;
}

QString shownPercent(const QString& number)
{
    return QCoreApplication::translate("QObject", "%1%", "a number (%1) followed by the percent sign").arg(number);
}

QString shownPercent(int percent)
{
    return shownPercent(shownNumber(percent, 'f', 0));
}

} // namespace ZYX_zox2
