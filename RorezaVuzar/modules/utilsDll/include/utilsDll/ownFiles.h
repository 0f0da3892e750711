#pragma once
// The program's own files (settings, crash reports) are taken only when they are regular files: a
// named pipe would hold the reader for ever, a device is no store and writing through a link onto
// one would replace the device, a folder is no file. Whatever else stands at such a name is moved
// aside, with the reason logged, and the program goes on as it does without the file.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace ZYX_zox2 {

// What tells one state of a file from another without reading it: a rewrite through a temporary copy
// gives a new inode, any write a new time.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    FileStamp() = default;
    explicit FileStamp(const struct stat& info);
    // The file at the path (a link followed); no file gives a stamp that does not exist.
    static FileStamp of(const QString& path);
    // The open file.
    static FileStamp ofOpen(int fd);

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// Opens the file for reading when it is a regular file (a link to one included), judged on the
// descriptor that was opened, so a file swapped for a pipe in between is refused too; never waits on
// a pipe. False otherwise; *notAFile (when given) tells that something other than a regular file
// stands at the name, as opposed to nothing or a file that cannot be read.
bool openRegularFile(const QString& path, QFile& file, bool* notAFile = nullptr);

// Moves whatever stands at the name aside when it is no regular file and no link to one, and logs
// why; the move takes the name only, so a link goes and what it names stays untouched. True when
// the name is then free, a regular file, or a link to be written as it is (also a link to nothing
// yet, whose writing makes a file).
bool setAsideUnlessRegularFile(const QString& path);

// Moves the file at the name aside as NAME.unusable-<date-time>, logging "<path> <reason>: moved aside
// to ...". True when it was moved.
bool setOwnFileAside(const QString& path, const QString& reason);

// An own file read: whatever is no file at the name is moved aside (also when put there between the
// look and the open), then the file is opened as openRegularFile does. False when no file can be read.
bool openOwnFile(const QString& path, QFile& file);

// An own file written: whatever is no file at the name is moved aside, then the bytes replace the
// file's content through a complete temporary copy (a link to a file is written through). A failed
// write leaves the file as it was; *failure (when given) says why.
bool saveOwnFile(const QString& path, const QByteArray& bytes, QString* failure = nullptr);

} // namespace ZYX_zox2
