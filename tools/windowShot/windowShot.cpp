/*
 * Starts the real application inside the calling process with a photograph on its command line,
 * then lets the caller photograph its windows. A caller reads its command line, builds a
 * CWindowShotStart, checks that window() is not null, changes what it wants to show, lets settle()
 * turn the events and saves the result with shoot(). For a modal dialog, whenShown() must be
 * called before the dialog opens, as opening it blocks the caller.
 */
#include "windowShot.h"

#include "IProcessEngine.h"
#include "mainWindow.h"
#include "utilsDll/settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

bool readShotCommandLine(int argc, char** argv, SShotCommandLine* line)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s PHOTO OUTDIR [LANGUAGE-NUMBER]\n", argc > 0 ? argv[0] : "shot");
        return false;
    }
    line->photo = QByteArray(argv[1]);
    line->outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(line->outDir);
    line->language = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString();
    line->suffix = line->language.isEmpty() ? QString() : QStringLiteral("-") + line->language;
    return true;
}

CWindowShotStart::CWindowShotStart(const char* programName, const QList<QByteArray>& arguments, const QString& language,
                                   const std::function<void()>& starting)
    : m_arguments(arguments)
{
    // The user's stored language, which the program reads as it starts.
    if (!language.isEmpty())
        ZYX_zox2::setSettingsValue(QStringLiteral("ZyxAppLanguage"), language.toUInt());
    // Qt requires argc and argv to outlive the application object, so the count, the pointers and
    // the strings they point into are all members. m_arguments must not change after this loop.
    m_argv.push_back(const_cast<char*>(programName));
    for (QByteArray& argument : m_arguments)
        m_argv.push_back(argument.data());
    m_argc = int(m_argv.size());
    // The closing null is not counted: with two arguments m_argc is 3 and m_argv has four entries.
    m_argv.push_back(nullptr);
    m_application = std::make_unique<CApplication>(m_argc, m_argv.data());
    if (starting)
        starting();
    // A photo-library run reports itself ready with the picture open, a standalone run the picture opened.
    const CBaseApplication::AppInitCode started = m_application->initialize(&m_crashWatcher);
    auto* window = qobject_cast<CMainWindow*>(m_application->mainWindow());
    IProcessEngine* engine = m_application->processEngine();
    if ((started != CBaseApplication::eInitImageOpened && started != CBaseApplication::eInitReady) || !window
        || !engine || !engine->isPictureLoaded()) {
        std::fprintf(stderr, "the photograph did not open\n");
        return;
    }
    window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    m_window = window;
}

CWindowShotStart::~CWindowShotStart()
{
    // The window's close question has nothing to ask of what the shots changed.
    if (m_window)
        m_window->setPictureChanged(false);
    m_application.reset();
}

void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // The clock is read only between rounds, so the wait can overrun a little; the short sleep
    // keeps the loop from taking a whole processor.
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

bool shoot(const QString& path, const QRect& area)
{
    // A width and height of -1 make grabWindow() reach to the screen's right and bottom edges.
    const bool saved =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

QRect screenArea(const QWidget* widget)
{
    // The size leaves out the window frame, so a top-level window is shot without its title bar.
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Runs the action on the modal dialog of that object name once it shows, from inside its loop.
void whenShown(const QString& name, const std::function<void(QWidget*)>& action)
{
    // The timer fires once an event loop turns, which is the dialog's own loop when the caller
    // goes on to open it.
    QTimer::singleShot(0, [name, action] {
        QElapsedTimer waited;
        waited.start();
        QWidget* dialog = nullptr;
        while (waited.elapsed() < 30000) {
            dialog = QApplication::activeModalWidget();
            if (dialog && dialog->objectName() == name && dialog->isVisible())
                break;
            // Cleared each round, so that a different dialog still showing after 30 seconds counts
            // as none found.
            dialog = nullptr;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        if (!dialog) {
            std::fprintf(stderr, "no %s\n", qPrintable(name));
            return;
        }
        settle();
        action(dialog);
    });
}
