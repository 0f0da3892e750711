#pragma once
// Folders of the product on the Linux desktop. The macOS folders of the product map to their XDG
// counterparts; the environment variable ZOX2_HOME, when set, stands in for the home folder so that
// every folder the program uses lives below it.

#include <QString>

namespace ZYX_zox2 {

// The home folder, or ZOX2_HOME when that is set.
QString homeLocation();
// $XDG_DATA_HOME (default ~/.local/share), below ZOX2_HOME when that is set.
QString dataHomeLocation();
// $XDG_STATE_HOME (default ~/.local/state), below ZOX2_HOME when that is set.
QString stateHomeLocation();
// The user's documents folder (ZOX2_HOME/Documents when that is set).
QString documentsLocation();
// The user's pictures folder (ZOX2_HOME/Pictures when that is set).
QString picturesLocation();
// The anonymous, persistent identifier of this user: a UUID text without braces (36 characters),
// kept in "Zyx Labs/ZyxUserID" of the data home and made on the first call that finds none.
QString getUserID();
// Folder of Qt's plug-ins to add to the library paths: none on this platform (empty).
QString getQtZorozorDir(bool);

// The product's data folder, with a trailing separator: Data.plist and the logger library lie in it.
QString getZyxDataDir();
// The folder of the sample pictures offered on a first start, with a trailing separator: "Zyx Orthix 2
// Samples" in the pictures folder; empty when there is no pictures folder.
QString getSamplePicturesLocation();
// The snapshot file of the main window, "recall.bin" in a "recall" folder of the product's folder in the
// documents; the folder is made when missing, the file is neither made nor checked.
QString recallFilePath();

} // namespace ZYX_zox2
