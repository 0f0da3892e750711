#pragma once
// Every file the program writes for the user or a host is written here, whole or not at all: the bytes go
// to a complete temporary copy beside the file, every write, the flush and the close are checked, and
// only then is the copy renamed over the file. A write that fails (a full disk, a file-size limit, a
// folder that cannot be written) leaves the file as it was and says why; an answer file that a host
// reads after the run is removed instead, since its old content would answer for this run.
//
// The copy is named ".NAME.zyxtmp-XXXXXX", or ".zyxtmp-XXXXXX" for a name too long for that (a name of
// up to 255 bytes is a file system's own limit, which the copy's name must not pass), and locked
// (flock) for as long as its write runs, so the next write in the folder tells copies left by killed
// writes from those of writes still running, and removes the former.

#include <cstddef>
#include <string>

#include <sys/types.h>

namespace Zyx {

class WholeFile {
public:
    WholeFile() = default;
    ~WholeFile();  // an uncommitted copy is removed
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Creates the locked copy for target (a symbolic link stands for the file it points to). False with
    // error and systemError set: EPERM for a write-protected file, EROFS for a read-only disk, EISDIR for
    // a folder, else the errno of the refusal (ENOENT: the folder is gone). inPlaceWhenNoCopy: where no
    // copy can be made beside the file (a folder that may not be written, holding a file that may), the
    // file itself is written, still checked; a failure then empties it.
    bool Create(const std::string& target, std::string* error, int* systemError, bool inPlaceWhenNoCopy = false);
    int Descriptor() const { return m_fd; }
    // The copy's name (the file's own when it is written in place).
    const std::string& Path() const { return m_tmp; }
    // Writes all bytes at the descriptor's place; false with error and systemError set.
    bool Write(const void* data, size_t size, std::string* error, int* systemError);
    // Starts writing to the disk what the copy holds so far, without waiting for it: a large file's
    // bytes then go to the disk while the rest of it is made, and the commit waits for little more than
    // the last of them. Only a hint: failures show in the commit.
    void StartWriteBack();
    // Flushes the copy to the disk, closes it and renames it over the target, each step checked.
    bool Commit(std::string* error, int* systemError);
    // Removes the copy unless it was committed (a file written in place is emptied).
    void Discard();

private:
    bool Fail(const std::string& what, int code, std::string* error, int* systemError);

    std::string m_target;  // the file replaced, links resolved
    std::string m_tmp;
    int m_fd = -1;
    bool m_inPlace = false;
    int m_fault = 0;  // the tests' fault switch picked this write (WriteFault)
    off_t m_writtenBack = 0;    // where the last StartWriteBack ended
};

// What a failed write leaves at the name.
enum class WhenNotWritten {
    KeepOld,     // the file as it was
    RemoveStale  // no file: an answer file's old content would read as this run's answer
};

// Writes the file whole through a WholeFile. False with error (the system's reason, readable as it
// stands) and systemError set.
bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string* error, int* systemError,
                    bool inPlaceWhenNoCopy = false, WhenNotWritten whenNot = WhenNotWritten::KeepOld);

// The copies of writes still under way in the process are removed: for an end that does not wait for them.
void DiscardUnfinishedWrites();

} // namespace Zyx
