#pragma once
// The whole numbers the user sets in a field (or the rows chosen in a list) that the store keeps: read back
// only as the field would have taken them. A stored value written by hand, or damaged, is held to the
// field's bounds, or dropped when the field could not take it at all, each with a log line. The range of a field whose
// number several parts of the program read is declared here, once; a field read by its own dialog alone
// gives its range from the control itself.

#include <QString>

namespace ZYX_zox2 {

struct NumberField
{
    int lowest;
    int highest;
    int whenAbsent;
};

// The preferences' fields (their keys: sharedConstants.h).
constexpr NumberField g_backgroundGreyField{0, 255, 68};
constexpr NumberField g_gridOverlaySizeField{5, 200, 50};
constexpr NumberField g_naturalIntensityField{10, 90, 75};

// The number stored under the key, as the field takes a typed one: the nearest whole number, one past
// the range as the range's nearer end (with a log line); whenAbsent when there is none, or when the stored
// value is no number (then with a log line).
int readStoredNumber(const QString& key, int lowest, int highest, int whenAbsent);
int readStoredNumber(const QString& key, const NumberField& field);
// The row of a list of the given number of rows stored under the key: whenAbsent when there is none, or
// when the stored value is no row of the list (then with a log line).
int readStoredRow(const QString& key, int rows, int whenAbsent);

} // namespace ZYX_zox2
