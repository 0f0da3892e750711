#include "snapshotFile.h"

#include "utilsDll/ownFiles.h"

#include <QDataStream>
#include <QFile>

bool writeSnapshotFile(const QString& path, const QByteArray& state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << state;
    return out.status() == QDataStream::Ok && ZYX_zox2::saveOwnFile(path, bytes);
}

bool readSnapshotFile(const QString& path, QByteArray* state)
{
    QFile file;
    if (!ZYX_zox2::openOwnFile(path, file))
        return false;
    QDataStream in(&file);
    QByteArray read;
    in >> read;
    // A damaged or foreign file is no snapshot: it must hold one whole state and nothing after it.
    if (in.status() != QDataStream::Ok || read.isEmpty() || !in.atEnd())
        return false;
    *state = read;
    return true;
}
