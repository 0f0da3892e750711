#pragma once
// Numbers as the user reads them beside the picture: the language's digits and separators, and its
// way of joining a number to a unit or a percent sign. Texts that files or other programs read keep
// their own fixed format and do not use these.

#include <QString>

namespace ZYX_zox2 {

// The number in the current locale ("78,1" in German), without thousands separators.
QString shownNumber(double value, char format = 'g', int precision = 6);
// A number and its unit word joined by a no-break space, in every language ("78,1 KB" in German, "78.1 KB"
// in English), so that a size reads in one form wherever the program writes it.
QString shownWithUnit(const QString& number, const QString& unit);
// A percentage as the language writes it ("39 %" in German and French, "39%" in English and Japanese).
QString shownPercent(const QString& number);
QString shownPercent(int percent);

} // namespace ZYX_zox2
