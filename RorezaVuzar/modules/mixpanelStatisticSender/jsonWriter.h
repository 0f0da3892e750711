#pragma once
// The analytics service's JSON text in its fixed form: compact, keys in ascending order, every value
// a string (numbers too) or an object. Qt's JSON writer writes it, so a value's quotes, backslashes and
// control characters are escaped and text from a photograph stays inside its value.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace AnalyticsJson {

// A number as the service reads it: its decimal text, read as unsigned (-1 is written as
// 18446744073709551615).
QJsonValue number(qint64 value);

// The object's compact text in UTF-8.
QByteArray toJson(const QJsonObject& object);

} // namespace AnalyticsJson
