#pragma once
// The snapshot file of the main window: one application state, written as a byte array in Qt's data
// stream form (a 32-bit big-endian byte count, then the bytes). Every take replaces the one before.

#include <QByteArray>
#include <QString>

// The most a snapshot file holds. A snapshot is the state of the engine and of each correction: 16 KiB
// for an opened picture, 19 KiB after a session with every correction set. 4 MiB is two hundred times
// that, room for the engine's named snapshots that scripts add. A larger file is no snapshot and is not
// read.
constexpr qint64 kMaxSnapshotFileBytes = qint64(4) << 20;

// Replaces the file's content with the state; false when it cannot be written, *failure (when given)
// saying why. The old snapshot stays whole until the new one is completely written.
bool writeSnapshotFile(const QString& path, const QByteArray& state, QString* failure = nullptr);
// Whether the file holds one whole snapshot, judged on what was opened by its size and the count in
// front, without reading the state.
bool holdsSnapshotFile(const QString& path);
// The state in the file; false when the file cannot be opened or holds no whole snapshot. Reads at
// most kMaxSnapshotFileBytes.
bool readSnapshotFile(const QString& path, QByteArray* state);
