/*
 * Implements window control and file dialogs with Qt, for callers that name a window by its
 * numeric id. Each such call first resolves the id to a top-level widget, and an id that leads
 * nowhere makes it do nothing or return a negative answer. Lasting behaviour is held by small
 * helper objects: event filters owned by the window they watch, and responders kept in a map until
 * they are removed. The dialog functions block until the user has finished and return empty
 * results on cancel.
 */
#include "utilsDll/nativeWindow.h"

#include "utilsDll/fileDialogLanguage.h"
#include "utilsDll/logger.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace {

// Finds only widgets of this application; id 0 or an unknown id gives null. The id of a child
// widget leads to the window that contains it.
QWidget* windowOf(long id)
{
    QWidget* widget = id ? QWidget::find(WId(id)) : nullptr;
    return widget ? widget->window() : nullptr;
}

// Tells the handler of every switch of its window into or out of full screen.
class FullScreenWatcher : public QObject
{
public:
    // The window is the parent, so the watcher goes when the window does. The handler is not
    // owned.
    FullScreenWatcher(QWidget* window, CWindowFullScreenModeSwitchHandler_Abstract* handler)
        : QObject(window)
        , m_handler(handler)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Changes that leave full screen alone, such as maximizing, also arrive here; comparing
        // the old and new state keeps them from the handler. Returning false lets the window
        // process the event as usual.
        if (event->type() == QEvent::WindowStateChange && watched == parent()) {
            const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowFullScreen;
            const bool is = static_cast<QWidget*>(watched)->windowState() & Qt::WindowFullScreen;
            if (is && !was)
                m_handler->onFullScreenMode();
            else if (was && !is)
                m_handler->onNormalScreenMode();
        }
        return false;
    }

private:
    // A plain pointer: the handler must stay alive until the watcher is deleted through
    // MacOSOnFullScreenModeSwitchHandlerDeleted or with its window.
    CWindowFullScreenModeSwitchHandler_Abstract* m_handler;
};

// At most one watcher at a time. The window may delete it first, and then the QPointer reads null
// instead of dangling.
QPointer<FullScreenWatcher> g_fullScreenWatcher;

// Refuses the desktop's close requests (title-bar button, window-manager keys) of its window; the
// program's own close() calls still pass.
class CloseRefuser : public QObject
{
public:
    explicit CloseRefuser(QWidget* window)
        : QObject(window)
    {
        // The name is the mark by which the functions below find the refuser; it must stay the
        // same in all of them.
        setObjectName(QStringLiteral("zyxCloseRefuser"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Close && event->spontaneous()) {
            // Ignoring the event keeps the window open, and returning true keeps it from the
            // window's own close handling.
            event->ignore();
            return true;
        }
        return false;
    }
};

// Raises its window whenever the application becomes active again.
class ActivationResponder : public QObject
{
public:
    // Has no parent: it lives until its entry is removed from the map. With this object as the
    // connection's context, deleting it also ends the connection.
    explicit ActivationResponder(QWidget* window)
    {
        setWindow(window);
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && m_window)
                m_window->raise();
        });
    }
    void setWindow(QWidget* window) { m_window = window; }

private:
    // Guarded, because the window can be destroyed while the responder is still registered.
    QPointer<QWidget> m_window;
};

// Keyed by the address of the registered widget, not of its window, and the map owns the
// responders by convention. Destroying a widget does not take its entry out, so each registration
// needs its removal call before then.
QMap<const QWidget*, ActivationResponder*>& responders()
{
    static QMap<const QWidget*, ActivationResponder*> map;
    return map;
}

} // namespace

void MacOSBringToTop(long id, bool)
{
    if (QWidget* window = windowOf(id)) {
        window->raise();
        window->activateWindow();
    }
}

void MacOSBringToBottom(long id, bool)
{
    if (QWidget* window = windowOf(id))
        window->lower();
}

// Clears just the minimized bit, so a window that was maximized or full screen comes back that
// way.
void MacOSDeminituarize(long id)
{
    if (QWidget* window = windowOf(id)) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
    }
}

bool MacOSIsFullScreenMode(long id)
{
    QWidget* window = windowOf(id);
    return window && (window->windowState() & Qt::WindowFullScreen);
}

// Flips the one bit and keeps the others; a watcher on the window learns of it through the
// resulting state change.
void MacOSToggleFullScreenMode(long id)
{
    if (QWidget* window = windowOf(id))
        window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
}

// The earlier watcher goes first in any case. A null handler or an unknown id therefore switches
// the watching off, and a new window replaces the old one.
void MacOSSetFullscreenCapable(long id, CWindowFullScreenModeSwitchHandler_Abstract* handler)
{
    MacOSOnFullScreenModeSwitchHandlerDeleted();
    QWidget* window = windowOf(id);
    if (!window || !handler)
        return;
    g_fullScreenWatcher = new FullScreenWatcher(window, handler);
}

// Must run before the handler could be called again after its destruction. Calling it with no
// watcher is harmless, as deleting null does nothing.
void MacOSOnFullScreenModeSwitchHandlerDeleted()
{
    delete g_fullScreenWatcher.data();
    g_fullScreenWatcher = nullptr;
}

void MacOSSetBehaviorForExpose(long)
{
}

// Returns the screen's index in Qt's list. 0 is both the first screen and the failure value, so
// callers must look at ok. The index holds only while the set of screens stays the same.
long MacOSGetDisplayID(long id, bool& ok)
{
    ok = false;
    QWidget* window = windowOf(id);
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        return 0;
    ok = true;
    return QGuiApplication::screens().indexOf(screen);
}

void MacOSSetClosingWindowEnabled(long id, bool enabled)
{
    QWidget* window = windowOf(id);
    if (!window)
        return;
    // Searched by name as a plain QObject, since the class has no meta-object of its own. Thanks
    // to the search, repeated calls do not stack: a second refusal adds no second filter, and
    // allowing twice deletes null.
    auto* refuser = window->findChild<QObject*>(QStringLiteral("zyxCloseRefuser"), Qt::FindDirectChildrenOnly);
    if (enabled)
        delete refuser;
    else if (!refuser)
        new CloseRefuser(window);
}

// False also when the id leads to no window, so false alone does not prove that a refuser is
// there.
bool MacOSIsClosingWindowEnabled(long id)
{
    QWidget* window = windowOf(id);
    return window
        && !window->findChild<QObject*>(QStringLiteral("zyxCloseRefuser"), Qt::FindDirectChildrenOnly);
}

// The program is started detached and outlives this one. The path is passed apart from the empty
// argument list, so spaces in it do not split it.
void MacOSLaunchApplication(const char* path)
{
    if (path)
        QProcess::startDetached(QString::fromUtf8(path), QStringList());
}

// Rejecting ends the dialog's exec() as a cancel would. A modal widget that is no QDialog is left
// alone.
void MacOSEndModalSession()
{
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
}

// Leaves both outputs untouched when there is no screen, so callers should set them beforehand.
// Either pointer may be null.
void getScreenDpi(int* dpiX, int* dpiY)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Millimetres to inches with the factor the resolution has always been computed with.
    const double inch = double(25.4f);
    const QSizeF millimetres = screen->physicalSize();
    const QSize pixels = screen->size();
    // 1920 pixels on 509 mm give 95.8, cut to 95. A screen that reports no physical size falls
    // back to the logical resolution.
    if (dpiX)
        *dpiX = millimetres.width() > 0 ? int(pixels.width() / millimetres.width() * inch)
                                        : int(screen->logicalDotsPerInchX());
    if (dpiY)
        *dpiY = millimetres.height() > 0 ? int(pixels.height() / millimetres.height() * inch)
                                         : int(screen->logicalDotsPerInchY());
}

// Registering the same widget again only points its responder at the window the widget is in now,
// which matters after it was moved to another one.
void MacOSSetupNSApplicationNotificationResponder(const QWidget& widget)
{
    QWidget* window = widget.window();
    auto found = responders().find(&widget);
    if (found != responders().end()) {
        found.value()->setWindow(window);
        return;
    }
    responders().insert(&widget, new ActivationResponder(window));
}

void MacOSRemoveNSApplicationNotificationResponder(const QWidget& widget)
{
    auto found = responders().find(&widget);
    if (found == responders().end())
        return;
    // The responder is deleted before its entry is erased, because the iterator is no longer valid
    // afterwards.
    delete found.value();
    responders().erase(found);
}

// "TIFF (*.tif *.tiff)" gives "tif" and "tiff", in that order, without the dots. "*.*" gives
// nothing, as no word character follows its dot.
QStringList fileTypesOfFilter(const QString& filter)
{
    static const QRegularExpression extension(QStringLiteral("\\.\\w+"));
    QStringList types;
    for (auto match = extension.globalMatch(filter); match.hasNext();) {
        const QString type = match.next().captured().mid(1);
        if (!type.isEmpty())
            types.append(type);
    }
    return types;
}

QString MacOSNativeSavePanel(const QString& caption, const QString& dir, const QString& filter,
                             QString* selectedFilter)
{
    ZYX_LOG('D', QStringLiteral("NativeSavePanel: dir: %1 filter: %2").arg(dir, filter));
    QString folder = dir;
    QString name;
    // The caller may pass a folder or a folder with a proposed name. If "/pictures/a.tif" is no
    // existing folder, it is split at the last slash into "/pictures" and "a.tif".
    if (!QDir(dir).exists() && dir.contains(QLatin1Char('/'))) {
        name = dir.mid(dir.lastIndexOf(QLatin1Char('/')) + 1);
        folder = dir.left(dir.lastIndexOf(QLatin1Char('/')));
    }
    QStringList filters;
    // Splitting at single semicolons turns the usual ";;" into an empty part, which is skipped.
    // Patterns within one type must therefore be separated by spaces.
    for (const QString& part : filter.split(QLatin1Char(';'))) {
        if (!part.isEmpty())
            filters.append(part);
    }
    QFileDialog dialog(QApplication::activeWindow(), caption, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    fitFileDialogToLanguage(dialog);
    dialog.setNameFilters(filters);
    // The chosen file type completes a name typed without an extension.
    const auto allowType = [&dialog](const QString& chosen) {
        // A type without an extension yields an empty suffix, so a typed name is then left as it
        // is.
        dialog.setDefaultSuffix(fileTypesOfFilter(chosen).value(0));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, allowType);
    // An unknown or absent preselection gives -1, which qMax below turns into the first type.
    const int preselected = selectedFilter ? filters.indexOf(*selectedFilter) : -1;
    if (!filters.isEmpty()) {
        dialog.selectNameFilter(filters.value(qMax(preselected, 0)));
        // Called directly so that the suffix is right even if the user never touches the type
        // list.
        allowType(filters.value(qMax(preselected, 0)));
    }
    // After the type: choosing a type replaces the name's extension with the type's first one, and the
    // proposed name keeps its own.
    if (!name.isEmpty())
        dialog.selectFile(name);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Written back on cancel too, so the caller's value may change although no file was chosen.
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return accepted ? dialog.selectedFiles().first() : QString();
}

QStringList NativeOpenPanel(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                            QString* selectedFilter, bool several)
{
    ZYX_LOG('D', QStringLiteral("NativeOpenPanel: dir: %1 filter: %2").arg(folder, filter));
    QFileDialog dialog(parent ? parent : QApplication::activeWindow(), caption, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only files that exist can be chosen, one or several; the result is a list in both cases.
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // The types' names without their patterns: the camera originals' list of raw types alone is wider
    // than the dialog.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    fitFileDialogToLanguage(dialog);
    dialog.setNameFilter(filter);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return accepted ? dialog.selectedFiles() : QStringList();
}

// Offers folders alone and returns an empty string on cancel.
QString NativeFolderPanel(QWidget* parent, const QString& caption, const QString& folder)
{
    QFileDialog dialog(parent ? parent : QApplication::activeWindow(), caption, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    fitFileDialogToLanguage(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
