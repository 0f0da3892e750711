#include "snapshotFile.h"

#include "utilsDll/logger.h"
#include "utilsDll/ownFiles.h"

#include <QDataStream>
#include <QFile>

bool writeSnapshotFile(const QString& path, const QByteArray& state, QString* failure)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << state;
    return out.status() == QDataStream::Ok && ZYX_zox2::saveOwnFile(path, bytes, failure);
}

namespace {

// Opens the file and reads the count in front; false unless the count names every byte after it, and
// the file is no larger than a snapshot can be. Nothing but the count is read.
bool openSnapshot(const QString& path, QFile& file, QDataStream& in, quint32* count)
{
    if (!ZYX_zox2::openOwnFile(path, file))
        return false;
    const qint64 size = file.size();
    if (size > kMaxSnapshotFileBytes) {
        ZYX_LOG('W', QStringLiteral("Snapshot file %1 holds %2 bytes, more than a snapshot: it is not read").arg(path).arg(size));
        return false;
    }
    in.setDevice(&file);
    in >> *count;
    // A damaged or foreign file is no snapshot: it must hold one whole, non-empty state and nothing after it.
    return in.status() == QDataStream::Ok && *count != 0 && *count != 0xFFFFFFFFu && qint64(*count) == size - 4;
}

} // namespace

bool holdsSnapshotFile(const QString& path)
{
    QFile file;
    QDataStream in;
    quint32 count = 0;
    return openSnapshot(path, file, in, &count);
}

bool readSnapshotFile(const QString& path, QByteArray* state)
{
    QFile file;
    QDataStream in;
    quint32 count = 0;
    if (!openSnapshot(path, file, in, &count))
        return false;
    QByteArray read(int(count), Qt::Uninitialized);
    if (in.readRawData(read.data(), int(count)) != int(count) || !in.atEnd())
        return false;
    *state = read;
    return true;
}
