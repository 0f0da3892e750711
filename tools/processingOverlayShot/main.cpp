// Starts the program as a user does with a photograph on its command line, takes a snapshot with a click
// on the settings dock's button and, while the views' overlays tell of it, saves a picture of the window
// and one of the overlay with the photograph around it. It says where the overlay stands.
//   processingOverlayShot PHOTO OUTDIR [LANGUAGE-NUMBER]

#include "ProgressDrawer.h"
#include "mainWindow.h"
#include "windowShot.h"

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
    auto* snapshot = window->findChild<QToolButton*>(QStringLiteral("takeSnapshot"));
    if (!snapshot || !snapshot->isEnabled()) {
        std::fprintf(stderr, "no snapshot button to click\n");
        return 1;
    }
    QTest::mouseClick(snapshot, Qt::LeftButton);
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
