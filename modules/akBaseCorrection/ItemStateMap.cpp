/*
 * Both directions use the same fixed stream version, so states stay readable across Qt releases;
 * bytes that fail to read give an empty map, not a partial one.
 */
#include "ItemStateMap.h"

#include <QDataStream>

QByteArray writeStateMap(const QVariantMap& map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << map;
    return bytes;
}

QVariantMap readStateMap(const QByteArray& bytes)
{
    QVariantMap map;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_8);
    stream >> map;
    if (stream.status() != QDataStream::Ok)
        return QVariantMap();
    return map;
}
