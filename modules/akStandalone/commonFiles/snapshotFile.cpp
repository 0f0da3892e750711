#include "snapshotFile.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

bool writeSnapshotFile(const QString& path, const QByteArray& state)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out << state;
    return out.status() == QDataStream::Ok && file.commit();
}

bool readSnapshotFile(const QString& path, QByteArray* state)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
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
