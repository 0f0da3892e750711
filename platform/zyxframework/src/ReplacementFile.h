#pragma once
// A complete temporary copy beside a file, renamed over it only once written: a save that fails or is
// killed never harms the file. The copy is named ".NAME.zyxtmp-XXXXXX" and locked (flock) for as long
// as its save runs, so the next save to the same file can tell copies left by killed saves from those
// of saves still running, and removes the former.

#include <string>

#include <sys/types.h>

namespace Zyx {
namespace detail {

class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile();  // an uncommitted copy is removed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the locked copy for target (a symbolic link stands for the file it points to). False with
    // error and systemError set: EPERM for a write-protected file, EROFS for a read-only disk, else the
    // errno of the refusal (ENOENT: the folder is gone).
    bool Create(const std::string& target, std::string* error, int* systemError);
    int Descriptor() const { return m_fd; }
    const std::string& Path() const { return m_tmp; }
    // Starts writing to the disk what the copy holds so far, without waiting for it: a large file's
    // bytes then go to the disk while the rest of it is made, and the commit waits for little more than
    // the last of them. Only a hint: failures show in the commit.
    void StartWriteBack();
    // Flushes the copy to the disk and renames it over the target.
    bool Commit(std::string* error, int* systemError);
    // Removes the copy unless it was committed.
    void Discard();

private:
    std::string m_target;  // the file replaced, links resolved
    std::string m_tmp;
    int m_fd = -1;
    off_t m_writtenBack = 0;  // where the last StartWriteBack ended
};

// Writes all bytes; false with errno set.
bool WriteAll(int fd, const unsigned char* data, size_t size);

} // namespace detail
} // namespace Zyx
