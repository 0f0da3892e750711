#pragma once
// The strict reader of an exchange record's map file. The file is a QDataStream of
// QMap<QString, QVariant> in Qt 4.8's stream format; it is read here without Qt's generic value
// reader, which follows whatever type and size a file claims. Only the value types a record carries
// are accepted (nothing, bool, int, qlonglong, QString, QByteArray), every length is checked against
// the bytes that are left, the number of entries and the key length are bounded, and no value nests.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

namespace ZYX_zox2 {

// The most entries a map file may hold (a record has twelve keys).
constexpr quint32 kMaxExchangeMapEntries = 64;
// The longest key in bytes of UTF-16.
constexpr quint32 kMaxExchangeKeyBytes = 256;

// Reads `bytes` as a whole map file into `map`. A file that is short, carries anything else, a key
// twice or bytes after the map leaves `map` empty and returns false.
bool readExchangeMap(const QByteArray& bytes, QMap<QString, QVariant>& map);

} // namespace ZYX_zox2
