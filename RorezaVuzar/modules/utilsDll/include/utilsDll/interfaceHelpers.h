#pragma once
// Small helpers every window of the product uses for its look: the product style sheet, the
// application icon and fonts, dialog placement, shortcut hints in tool tips and tool tips of outside
// text.

#include <QString>

class QAction;
class QKeySequence;
class QDialog;
class QWidget;

namespace ZYX_zox2 {

// Sets the product style sheet on the widget: the first file (":/qss/custom.qss" when the path is
// empty), then the platform additions ":/qss/mac.qss", then (when appendCurrent is true) the widget's
// own former sheet, then the additions of the current language ":/qss/extra-mac-<abbreviation>.qss"
// when such a resource exists.
void setCustomStyleSheet(QWidget* widget, bool appendCurrent = false, const QString& path = QString());

// A style-sheet file's bytes as 8-bit text up to the first zero byte; a null string when the file
// cannot be read.
QString readStyleSheetFile(const QString& path);

// Makes the logo in all its sizes the application's window icon, its files read when a pixmap is first
// asked for; false (and nothing set) when no file holds a picture.
bool loadAppLogoIcon();

// Registers the product's bundled fonts with the application.
void loadFonts();

// Moves the dialog so that its centre lies on the centre of the screen of its parent (or of the dialog
// itself without a parent). The size stays.
void centerDialogOnDesktop(QDialog* dialog);

// Appends the shortcut in brackets to the action's tool tip, in the platform's own notation, as
// toolTipWithShortcut writes it.
void appendShortcutToActionToolTip(QAction& action);

// A tool tip and, in the language's brackets, the shortcut that does the same: "Open (Ctrl+O)",
// "開く（Ctrl+O）". The tip is first freed of what belongs to a menu item only: its accelerator
// ("&Open", Japanese "開く(&O)") and its closing ellipsis.
QString toolTipWithShortcut(const QString& toolTip, const QKeySequence& shortcut);

// Outside words set into a Japanese sentence (a system's error text, a name): Qt breaks Japanese between
// any two characters, so within the words a word joiner (U+2060) is set between every two characters that
// are not blanks, and the words break at their blanks only, as a quotation in 「」 does. Text without
// Japanese characters comes back unchanged.
QString keptWhole(const QString& text);

// An outside name (a camera, a lens, a file) set into a message in any language breaks at its blanks
// only: Qt would also break it after a slash ("f/" | "4L") or between Japanese characters, so a word
// joiner (U+2060) stands at every other place where a line could break.
QString nameKeptWhole(const QString& name);

// A tool tip that shows outside text (a file's path or name, a camera or lens name, a server's words)
// as the characters it holds. Qt renders a tool tip that looks like markup as rich text, which would
// lay out the tags and load the files its images name; such text comes back escaped in a paragraph
// that keeps its blanks and lines. Text Qt shows as plain text anyway comes back unchanged.
QString plainToolTip(const QString& text);

// The same for a message that holds outside text: escaped in a paragraph that wraps as a message does.
QString plainMessageText(const QString& text);

// Shows or hides the close button in the title bar of the top-level window with this native handle.
void enableWindowCloseButton(long windowId, bool enable);

} // namespace ZYX_zox2
