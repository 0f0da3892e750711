#pragma once
// Re-reads the window's style sheets from the source tree on disk, so that a developer sees a change
// to them without a rebuild. Nothing in the program calls it; the window offers it as a slot that can
// be invoked by name.

#include <QString>

class QWidget;

namespace ZYX_zox2 {

// The folder of the style-sheet sources recorded at build time, with a trailing separator.
QString styleSheetSourceFolder();
// Points the reload at another folder, so that a test can show a changed sheet taking effect; an empty
// folder goes back to the recorded one.
void setStyleSheetSourceFolder(const QString& folder);

// Sets the window's style sheet to the language file ("extra-jp.qss" for Japanese, else
// "extra-en.qss"), then "custom.qss", then "mac.qss", read from the folder now. Without a readable
// "custom.qss" a warning is shown and the window keeps its sheet; the other two files may be missing.
void reloadStyleSheetFromSourceTree(QWidget* window, const QString& folder = styleSheetSourceFolder());

} // namespace ZYX_zox2
