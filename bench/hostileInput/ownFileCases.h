#pragma once
// The program's own files made hostile, each beside its honest twin: the settings' lock kept by another
// program, a snapshot file of 1.5 GB, a logger library cut short and module databases at and past
// their bounds.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace ownFileCases {

// Another program that takes the settings' lock and keeps it, until stopped.
class CLockHolder
{
public:
    // False when no flock program is there or it did not take the lock.
    bool take(const QString& lockFile);
    void release();
    ~CLockHolder() { release(); }

private:
    QProcess m_process;
};

// A setting written as the program writes one: whether it reached Data.plist.
QString settingsWrite();

// The snapshot file: a real snapshot's bytes, or a sparse file of the size whose count names every byte.
void writeSnapshotFile(const QString& path, qint64 bytes);

// The built program started, ending at once, in a home of its own whose data folder holds the logger
// library's first bytes (all of them when keptBytes < 0): its status and what became of the library.
QString startWithLoggerLibrary(qint64 keptBytes);

// The module database in place of the program's: real records (or tiny ones) up to the bytes, the file
// then grown to fileBytes when that is larger. The program's own database is kept aside until restore.
void plantModuleDatabase(qint64 bytes, bool tinyRecords, qint64 fileBytes = 0);
// The module manager set up again, as at a start: the database read or refused.
QString loadModuleDatabase();
void restoreModuleDatabase();

} // namespace ownFileCases
