#pragma once
// The folders an installer pane works with, in their Linux places.
#include <QString>
#include <QStringList>

namespace SystemFolders {
// The system-wide data folder that host programs share (the first XDG data folder); empty when
// none is set up.
QString localApplicationSupport();
// Where the pane leaves its choices for the installer's scripts: a folder of the user's runtime
// folder that only the user can reach. Ends with "/"; empty when it cannot be had.
QString setupData();
// Where the product's own files are installed by default. Ends with "/".
QString productData();
// True for a path on a removable or other mounted volume, which do not count as installations.
bool isOnOtherVolume(const QString& path);
// Test seam: the folders under which other volumes are mounted.
void setOtherVolumeRoots(const QStringList& roots);
} // namespace SystemFolders
