#pragma once
// Window and application helpers that give the program's windows the desktop behaviour the main
// window, the dialogs and the engine tasks ask for: window levels, full screen, the close button, the
// screen a window is on, the screen resolution, a save panel with a file-type choice, and windows that
// stay above the others while the application is active. On this desktop Qt does the work: a window id
// is the value of QWidget::winId() and names the top-level widget that has it; an id that names no
// widget of this process makes every function do nothing (and return false or 0).

#include <QString>
#include <QStringList>

class QWidget;

// What the main window does when the desktop switches it into or out of full screen by itself.
class CWindowFullScreenModeSwitchHandler_Abstract
{
public:
    virtual void onFullScreenMode() = 0;
    virtual void onNormalScreenMode() = 0;

protected:
    ~CWindowFullScreenModeSwitchHandler_Abstract() = default;
};

// Raises the window above the others (modal: as a modal panel, which the window manager keeps above
// its parent).
void MacOSBringToTop(long id, bool modal);
// Lowers the window below the others.
void MacOSBringToBottom(long id, bool modal);
// Brings a minimised window back.
void MacOSDeminituarize(long id);
bool MacOSIsFullScreenMode(long id);
void MacOSToggleFullScreenMode(long id);
// From now on the handler hears of every switch of the window into or out of full screen, whoever
// asked for it. One window at a time: a later call replaces the earlier one; a null handler only
// stops the earlier one.
void MacOSSetFullscreenCapable(long id, CWindowFullScreenModeSwitchHandler_Abstract* handler);
// The handler is going away: nothing calls it any more.
void MacOSOnFullScreenModeSwitchHandlerDeleted();
// Nothing to do here: the window manager already manages every top-level window in its workspaces.
void MacOSSetBehaviorForExpose(long id);
// The number of the screen that shows most of the window; ok false when the id names no window.
long MacOSGetDisplayID(long id, bool& ok);
// While disabled, the window refuses the desktop's close requests (its title-bar button, Alt+F4).
void MacOSSetClosingWindowEnabled(long id, bool enabled);
// Whether the window refuses close requests now.
bool MacOSIsClosingWindowEnabled(long id);
// Starts the program at path as a detached process without arguments.
void MacOSLaunchApplication(const char* path);
// Ends the innermost modal dialog's loop, as its rejection does.
void MacOSEndModalSession();
// The primary screen's physical resolution in dots per inch.
void getScreenDpi(int* dpiX, int* dpiY);
// While the application is active the widget's window stays above the other windows.
void MacOSSetupNSApplicationNotificationResponder(const QWidget& widget);
void MacOSRemoveNSApplicationNotificationResponder(const QWidget& widget);
// A save dialog with a file-type choice. dir is a folder, or a folder and a file name to propose;
// filter holds the file types separated by ";" (empty parts are skipped); *selectedFilter (when
// given) preselects a type and receives the chosen one, also when the dialog is cancelled. A name
// typed without an extension gets the chosen type's first one. Returns the chosen path, empty when
// cancelled.
QString MacOSNativeSavePanel(const QString& caption, const QString& dir, const QString& filter,
                             QString* selectedFilter);
// An open dialog for one existing file, or for several; filter in Qt's form ("Images (*.jpg *.tif)",
// types apart by ";;"); *selectedFilter as for the save dialog. Returns the chosen files, none when
// cancelled.
QStringList NativeOpenPanel(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                            QString* selectedFilter, bool several);
// A dialog that chooses a folder; empty when cancelled.
QString NativeFolderPanel(QWidget* parent, const QString& caption, const QString& folder);
// Each of the three is Qt's own file dialog in the language the user chose, at the size and with the
// columns fitFileDialogToLanguage gives it, over the parent (the active window without one).
// The extensions, without their dots, that one file type of a filter names ("JPEG (*.jpg *.jpeg)"
// gives jpg and jpeg), in their order.
QStringList fileTypesOfFilter(const QString& filter);
