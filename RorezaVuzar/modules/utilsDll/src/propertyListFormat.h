#pragma once
// Reader and writer of XML property lists for QSettings::registerFormat.
// Top-level keys are stored flat (a "/" in a key stays part of it). Values that a property list
// cannot hold natively travel as "@Variant:" + Base64 of their QDataStream form.

#include <QSettings>
#include <QStringList>

class QIODevice;

namespace ZYX_zox2 {

// A settings file larger than this is malformed: ours holds a few kilobytes, and every reader of
// the store would pay for a large one.
constexpr qint64 kMaxSettingsFileBytes = qint64(256) << 10;
// The room of the file kept for the program's own entries (its window's state, recent files, counters),
// which values from outside it never take.
constexpr qint64 kOwnSettingsRoomBytes = qint64(32) << 10;
// A larger file (written by an earlier version, or by hand) is read once more to keep what fits: up to
// this size, which one read at a start bears.
constexpr qint64 kMostSettingsBytesMended = kMaxSettingsFileBytes * 16;

bool readPropertyList(QIODevice& device, QSettings::SettingsMap& map);
// False when a value of the map has no stored form, or when the file cannot take the bytes (a full disk,
// a file-size limit): propertyListWriteFailure then says why, on the thread that wrote.
bool writePropertyList(QIODevice& device, const QSettings::SettingsMap& map);
QString propertyListWriteFailure();

// Why the store would not read the entry back as it is given (empty when it would), and the bytes it
// adds to the settings file.
QString settingsEntryRefusal(const QString& key, const QVariant& value, qint64* bytes = nullptr);

// The entries that go when the map's file would be larger than the store holds (none when it fits):
// the largest first, until the file written fits; of two alike, newKey's first.
QStringList entriesOverTheBound(const QSettings::SettingsMap& map, const QString& newKey = QString());

// A settings file as the store takes it: an entry whose value cannot be read is left out, and so are the
// largest entries of a file larger than the store holds; leftOut says which and why, and mended holds
// the text of the rest (the bytes themselves when nothing was left out). False for bytes that are no
// property list at all.
bool mendSettingsFile(const QByteArray& bytes, QByteArray* mended, QStringList* leftOut);

} // namespace ZYX_zox2
