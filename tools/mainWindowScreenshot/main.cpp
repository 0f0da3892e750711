// Starts the program's main window on a photograph as the program does and saves pictures of the
// screen: the window with the photograph, the before/after pair with every correction palette unfolded
// in the settings column, the same with the automatic distortion correction switched on in its palette
// (with a picture of that palette alone), and full screen.
//   mainWindowScreenshot PHOTO OUTDIR

#include "CProcessEngine.h"
#include "application.h"
#include "applicationCrashWatcher.h"
#include "mainWindow.h"
#include "viewTestWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

void settle(CProcessEngine* engine)
{
    for (int round = 0; round < 3; ++round) {
        waitForEngineIdle(engine);
        QThread::msleep(300);
        QCoreApplication::processEvents();
    }
}

bool shoot(const QString& path)
{
    const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mainWindowScreenshot PHOTO OUTDIR\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    // The program sees only the photograph on its command line.
    int programArgc = 2;
    char* programArgv[] = {argv[0], argv[1], nullptr};
    CZoh25ApplicationCrashWatcher crashWatcherHolder;
    CApplication application(programArgc, programArgv);
    if (application.initialize(&crashWatcherHolder) != CBaseApplication::eInitImageOpened) {
        std::fprintf(stderr, "the photograph did not open\n");
        return 1;
    }
    auto* window = qobject_cast<CMainWindow*>(application.mainWindow());
    auto* engine = static_cast<CProcessEngine*>(application.processEngine());
    // Without a window manager nothing maximises the window: it takes the screen itself.
    window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    settle(engine);
    bool ok = shoot(outDir + QStringLiteral("/main-window.png"));

    window->form().actionViewDouble->trigger();
    settle(engine);
    ok = shoot(outDir + QStringLiteral("/before-after.png")) && ok;

    // The photograph's EXIF data name its camera and lens: the program's module for that lens applies.
    auto* automatic = window->findChild<QAbstractButton*>(QStringLiteral("autoDistortion"));
    QWidget* palette = window->findChild<QWidget*>(QStringLiteral("DistortionPane"));
    if (automatic && palette) {
        automatic->click();
        settle(engine);
        ok = shoot(outDir + QStringLiteral("/automatic-distortion.png")) && ok;
        const QString path = outDir + QStringLiteral("/distortion-palette-automatic.png");
        const bool saved = palette->grab().save(path);
        std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
        ok = saved && ok;
        automatic->click();
        settle(engine);
    } else {
        std::fprintf(stderr, "no distortion palette\n");
        ok = false;
    }

    window->form().actionFull_Screen->trigger();
    settle(engine);
    ok = shoot(outDir + QStringLiteral("/full-screen.png")) && ok;
    window->form().actionFull_Screen->trigger();
    settle(engine);
    return ok ? 0 : 1;
}
