#pragma once
// The window state the image editor keeps between two runs: a QVariantMap streamed in Qt 4.8's
// stream format (the entry count, then each key and value, greatest key first).

#include <QMap>
#include <QString>
#include <QVariant>

class QIODevice;

typedef QMap<QString, QVariant> CWindowState;

void writeVariantMap(const QVariantMap& map, QIODevice* device);
// A short or damaged stream gives an empty map.
void readVariantMap(QVariantMap& map, QIODevice* device);
// Whether a restored window state may be used; every map may.
bool isVariantMapValid(const QVariantMap& map);
