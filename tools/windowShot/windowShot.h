#pragma once
// What the main window's screenshot programs share: the program started as a user starts it with a
// photograph on its command line, in the user's stored language, its window taking the screen (without a
// window manager nothing maximises it); and pictures of the screen saved, each said on the output.

#include "application.h"
#include "applicationCrashWatcher.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CMainWindow;
class QWidget;

// The command line of a program that shoots one photograph: PHOTO OUTDIR [LANGUAGE-NUMBER]. The folder is
// made; suffix ("-" and the language number, or empty) tells the pictures of each language apart.
struct SShotCommandLine {
    QByteArray photo;
    QString outDir;
    QString language;
    QString suffix;
};
// False, with the usage said on the error output, when the command line is not that.
bool readShotCommandLine(int argc, char** argv, SShotCommandLine* line);

class CWindowShotStart
{
public:
    // `arguments` follow the program's name on its command line; `language` is a stored language number
    // set before the start, or empty for the language stored already. `starting` runs once the application
    // exists, before its start, whose messages wait for the user inside it.
    CWindowShotStart(const char* programName, const QList<QByteArray>& arguments, const QString& language,
                     const std::function<void()>& starting = {});
    ~CWindowShotStart();
    CWindowShotStart(const CWindowShotStart&) = delete;
    CWindowShotStart& operator=(const CWindowShotStart&) = delete;

    // The window with the photograph open, taking the screen; null when the photograph did not open (said
    // on the error output).
    CMainWindow* window() const { return m_window; }
    CApplication& application() { return *m_application; }

private:
    QList<QByteArray> m_arguments;
    std::vector<char*> m_argv;
    int m_argc = 0;
    CZoh25ApplicationCrashWatcher m_crashWatcher;
    std::unique_ptr<CApplication> m_application;
    CMainWindow* m_window = nullptr;
};

// Events turned for a while, so that what changed has been painted.
void settle(int milliseconds = 900);
// Saves the screen's area (the whole screen by default) as a picture.
bool shoot(const QString& path, const QRect& area = QRect(0, 0, -1, -1));
// The widget's place on the screen.
QRect screenArea(const QWidget* widget);
// Runs the action on the modal dialog of that object name once it shows, from inside its loop.
void whenShown(const QString& name, const std::function<void(QWidget*)>& action);
