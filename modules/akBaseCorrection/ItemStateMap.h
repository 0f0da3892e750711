#pragma once
// The saved states of scene items and modules: a QVariantMap streamed at the Qt 4.8 format.

#include <QByteArray>
#include <QVariantMap>

QByteArray writeStateMap(const QVariantMap& map);
QVariantMap readStateMap(const QByteArray& bytes);
