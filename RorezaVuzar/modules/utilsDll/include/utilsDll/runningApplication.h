#pragma once
// The name of this process, and a key of the Info.plist of a running application found by its
// process name: the executable's folder's parent holds "Info.plist" (the bundle layout, which some
// host programs keep on Linux too).

#include <QString>

namespace UtilsDll {

struct BinaryVersion
{
    QString versionText;
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;

    // The text; else "major.minor.build.revision" when any number is set (kept as the text); else
    // empty.
    QString toString();
};

// The kernel's name of this process; empty when it cannot be read.
QString currentProcessName();

// The key's text in the Info.plist of the first running process (in process-number order) whose
// name is processName, or of this process for a null name. The empty record when the key is null,
// no such process runs, or the file or key cannot be read.
BinaryVersion binaryFileVersionByProcessName(const char* key, const char* processName);

} // namespace UtilsDll
