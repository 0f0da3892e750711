#pragma once
// Reader and writer of XML property lists for QSettings::registerFormat.
// Top-level keys are stored flat (a "/" in a key stays part of it). Values that a property list
// cannot hold natively travel as "@Variant:" + Base64 of their QDataStream form.

#include <QSettings>

class QIODevice;

namespace ZYX_zox2 {

// A settings file larger than this is malformed: ours holds a few kilobytes, and every reader of
// the store would pay for a large one.
constexpr qint64 kMaxSettingsFileBytes = qint64(256) << 10;

bool readPropertyList(QIODevice& device, QSettings::SettingsMap& map);
bool writePropertyList(QIODevice& device, const QSettings::SettingsMap& map);

} // namespace ZYX_zox2
