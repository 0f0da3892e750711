// Starts the program as a user does with a photograph on its command line, turns the picture, takes a
// snapshot with a click on the settings dock's button and, while the views' overlays tell of it, saves a picture of the window
// and one of the overlay with the photograph around it. It says where the overlay stands.
//   processingOverlayShot PHOTO OUTDIR [LANGUAGE-NUMBER]

#include "ProgressDrawer.h"
#include "mainWindow.h"
#include "windowShot.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

#include <cstdio>

int main(int argc, char** argv)
{
    SShotCommandLine line;
    if (!readShotCommandLine(argc, argv, &line))
        return 2;
    CWindowShotStart start(argv[0], {line.photo}, line.language);
    CMainWindow* window = start.window();
    if (!window)
        return 1;
    settle(3000);
    // A snapshot needs a correction to record: a quarter turn.
    window->form().actionRotate_Right->trigger();
    settle(2000);
    // The dock's button where it shows, else the Edit menu's command.
    auto* snapshot = window->findChild<QToolButton*>(QStringLiteral("takeSnapshot"));
    for (int wait = 0; wait < 20 && !(snapshot && snapshot->isVisible() && snapshot->isEnabled()); ++wait)
        settle(250);
    if (snapshot && snapshot->isVisible() && snapshot->isEnabled()) {
        QTest::mouseClick(snapshot, Qt::LeftButton);
    } else if (window->form().actionTake_Snapshot->isEnabled()) {
        window->form().actionTake_Snapshot->trigger();
    } else {
        std::fprintf(stderr, "no snapshot to take\n");
        return 1;
    }
    // The message stays 1500 ms.
    settle(300);
    bool ok = shoot(line.outDir + QStringLiteral("/processing-overlay-window%1.png").arg(line.suffix));
    for (CProgressDrawer* overlay : window->findChildren<CProgressDrawer*>()) {
        if (!overlay->isVisible())
            continue;
        const QRect area = screenArea(overlay);
        std::printf("overlay \"%s\" at %d,%d, %d x %d\n", qPrintable(overlay->text()), area.x(), area.y(),
                    area.width(), area.height());
        ok = shoot(line.outDir + QStringLiteral("/processing-overlay%1.png").arg(line.suffix), area.adjusted(-60, -40, 60, 40))
            && ok;
        break;
    }
    return ok ? 0 : 1;
}
