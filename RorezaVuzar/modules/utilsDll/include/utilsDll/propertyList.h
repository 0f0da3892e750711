#pragma once
// Plain XML property lists (system profiles, application Info.plist files): any top-level value,
// strings as they stand.

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace ZYX_zox2 {

// Dictionaries become QVariantMap, arrays QVariantList. False with a reason for text that is not a
// property list.
bool parsePropertyList(const QByteArray& bytes, QVariant& value, QString* error = nullptr);
QByteArray propertyListText(const QVariant& value);

} // namespace ZYX_zox2
