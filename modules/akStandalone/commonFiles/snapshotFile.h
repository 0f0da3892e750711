#pragma once
// The snapshot file of the main window: one application state, written as a byte array in Qt's data
// stream form (a 32-bit big-endian byte count, then the bytes). Every take replaces the one before.

#include <QByteArray>
#include <QString>

// Replaces the file's content with the state; false when it cannot be written. The old snapshot stays
// whole until the new one is completely written.
bool writeSnapshotFile(const QString& path, const QByteArray& state);
// The state in the file; false when the file cannot be opened or holds no whole snapshot.
bool readSnapshotFile(const QString& path, QByteArray* state);
