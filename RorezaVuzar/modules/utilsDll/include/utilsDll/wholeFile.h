#pragma once
// A file the program writes for the user is written whole or not at all: the bytes go to a temporary
// copy beside it, every write and the flush are checked, and only a complete copy is renamed over the
// file. A failed write (a full disk, a file-size limit, a folder that cannot be written) leaves the
// file as it was and says why.

#include <QByteArray>
#include <QString>

class QFileDevice;
class QIODevice;

namespace ZYX_zox2 {

// Writes every byte to the open device and, for a file, flushes them to it: false when it could not,
// and *failure (when given) holds the system's reason. A write cut short (a full disk) is written on
// until the write that fails says why.
bool writeAll(QIODevice& device, const QByteArray& bytes, QString* failure = nullptr);

// True when the file holds the bytes. Otherwise the file is as it was and *failure (when given) holds
// the system's reason. inPlaceWhenNoCopy: where no temporary copy can be made beside the file (a folder
// that may not be written, holding a file that may), the file is written in place, still checked.
// Every file the program writes goes through here (the pictures through the framework's save, on the
// same writer, Zyx::WholeFile).
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* failure = nullptr,
                    bool inPlaceWhenNoCopy = false);

// A file a host reads after the run (an exit code, a result): written as writeWholeFile does, in place
// where the folder takes no copy; one that cannot be written is removed (or emptied where the folder
// forbids that), since its earlier content would answer for this run.
bool writeAnswerFile(const QString& path, const QByteArray& bytes, QString* failure = nullptr);

// As QFile::copy, through writeWholeFile: the bytes of a regular file (a named pipe would hold the call for
// ever) or of one of the program's resources, read from what was opened, onto a name that is free (no
// file, folder or link stands there). False otherwise, *failure (when given) saying why.
bool copyToFreeName(const QString& source, const QString& target, QString* failure = nullptr);

// Why a write to the file that was to end at `end` failed, as the system says it; where Qt knows no reason
// (a write cut short sets none), the file-size limit or a full disk that explains it.
QString writeFailureReason(const QFileDevice& file, qint64 end);

} // namespace ZYX_zox2
