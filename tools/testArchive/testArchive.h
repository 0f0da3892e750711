#pragma once
// Zip archives written entry by entry, names and modes as given: the hostile archives of the tests and
// benchmarks (names that leave the target folder, links, bombs) are made this way.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

struct ArchiveEntry
{
    QString name;
    QByteArray data;
    bool symbolicLink = false;
    qint64 repeatTo = -1; // >= 0: the data over and over, that many bytes in all
    uint mode = 0644;     // the Unix mode stored for a file or folder entry
};

Q_DECLARE_METATYPE(ArchiveEntry)

// False when the archive could not be written whole.
bool writeArchive(const QString& path, const QList<ArchiveEntry>& entries);
