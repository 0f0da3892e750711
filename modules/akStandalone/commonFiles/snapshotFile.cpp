#include "snapshotFile.h"

#include "utilsDll/logger.h"

#include <QDataStream>
#include <QFile>

bool writeSnapshotFile(const QString& path, const QByteArray& state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << state;
    return out.status() == QDataStream::Ok && ZYX_zox2::saveOwnFile(path, bytes);
}

bool readSnapshotFile(const QString& path, QByteArray* state, ZYX_zox2::FileStamp* readFrom)
{
    QFile file;
    if (readFrom)
        *readFrom = ZYX_zox2::FileStamp();
    if (!ZYX_zox2::openOwnFile(path, file))
        return false;
    if (readFrom)
        *readFrom = ZYX_zox2::FileStamp::ofOpen(file.handle());
    // Judged on what was opened: the count in front must name every byte after it, and the file must
    // be no larger than a snapshot can be, before anything but the count is read.
    const qint64 size = file.size();
    if (size > kMaxSnapshotFileBytes) {
        ZYX_LOG('W', QStringLiteral("Snapshot file %1 holds %2 bytes, more than a snapshot: it is not read").arg(path).arg(size));
        return false;
    }
    QDataStream in(&file);
    quint32 count = 0;
    in >> count;
    // A damaged or foreign file is no snapshot: it must hold one whole, non-empty state and nothing after it.
    if (in.status() != QDataStream::Ok || count == 0 || count == 0xFFFFFFFFu || qint64(count) != size - 4)
        return false;
    QByteArray read(int(count), Qt::Uninitialized);
    if (in.readRawData(read.data(), int(count)) != int(count) || !in.atEnd())
        return false;
    *state = read;
    return true;
}
