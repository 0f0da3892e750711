// Starts the program's main window on a photograph as the program does and saves pictures of the
// screen: the window with the photograph, the settings dock's title bar, the before/after pair with
// every correction palette unfolded in the settings column, the same with the automatic distortion
// correction switched on in its palette (with a picture of that palette alone), full screen, the
// volume palette with its sliders shown, the correction column scrolled to its end, the tool bar's tool
// tips (one picture each), the perspective palette's rectangle tool with its pane, the window at its
// first size (1000 × 846) with the crop tool's pane;
// and the icon the window carries. With "lightroom" the program runs for the photo-library application
// instead: the window and its bottom bar. A language number sets the user's stored language first.
//   mainWindowScreenshot PHOTO OUTDIR [lightroom] [LANGUAGE-NUMBER]

#include "CProcessEngine.h"
#include "dockWidget.h"
#include "mainWindow.h"
#include "viewTestWindow.h"
#include "windowShot.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QToolBar>
#include <QToolTip>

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

} // namespace

int main(int argc, char** argv)
{
    bool photoLibrary = false;
    QString language;
    for (int i = 3; i < argc; ++i) {
        if (QByteArray(argv[i]) == "lightroom")
            photoLibrary = true;
        else
            language = QString::fromLocal8Bit(argv[i]);
    }
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: mainWindowScreenshot PHOTO OUTDIR [lightroom] [LANGUAGE-NUMBER]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    // The program sees only the photograph on its command line, after the host's name for a host run.
    const QList<QByteArray> arguments = photoLibrary ? QList<QByteArray>{"--plugin-name", "lightroom", argv[1]}
                                                     : QList<QByteArray>{argv[1]};
    CWindowShotStart start(argv[0], arguments, language);
    CMainWindow* window = start.window();
    if (!window)
        return 1;
    auto* engine = static_cast<CProcessEngine*>(start.application().processEngine());
    settle(engine);
    if (photoLibrary) {
        bool ok = shoot(outDir + QStringLiteral("/photo-library-window.png"));
        ok = shoot(outDir + QStringLiteral("/photo-library-bottom-bar.png"), screenArea(window->form().bottomWidget)) && ok;
        return ok ? 0 : 1;
    }
    bool ok = shoot(outDir + QStringLiteral("/main-window.png"));
    ok = shoot(outDir + QStringLiteral("/settings-dock-title.png"),
               screenArea(window->form().dockWidgetSettings).adjusted(0, 0, 0, -window->form().dockWidgetSettings->height() + 40))
        && ok;
    ok = window->windowIcon().pixmap(128).save(outDir + QStringLiteral("/window-icon.png")) && ok;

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

    // The volume palette with its horizontal and vertical tool chosen: its sliders and their labels.
    QWidget* volume = window->findChild<QWidget*>(QStringLiteral("AnamorphosisPane"));
    auto* volumeTool = volume ? volume->findChild<QAbstractButton*>(QStringLiteral("hvTool")) : nullptr;
    if (volumeTool) {
        volumeTool->click();
        settle(engine);
        ok = shoot(outDir + QStringLiteral("/volume-palette.png"), screenArea(volume)) && ok;
        ok = shoot(outDir + QStringLiteral("/palettes.png")) && ok;
        volumeTool->click();
        settle(engine);
    } else {
        std::fprintf(stderr, "no volume palette\n");
        ok = false;
    }
    // The crop palette, the dock scrolled to it: its title among the others.
    if (QWidget* crop = window->findChild<QWidget*>(QStringLiteral("CropPane"))) {
        window->form().scrollArea->ensureWidgetVisible(crop, 0, 0);
        settle(engine);
        ok = shoot(outDir + QStringLiteral("/crop-palette.png"), screenArea(crop)) && ok;
        window->form().scrollArea->verticalScrollBar()->setValue(0);
        settle(engine);
    } else {
        std::fprintf(stderr, "no crop palette\n");
        ok = false;
    }
    // The correction column scrolled as far as it goes: its last palette's last control in view.
    window->form().scrollArea->verticalScrollBar()->setValue(window->form().scrollArea->verticalScrollBar()->maximum());
    settle(engine);
    ok = shoot(outDir + QStringLiteral("/correction-column-end.png"), screenArea(window->form().dockWidgetSettings)) && ok;
    window->form().scrollArea->verticalScrollBar()->setValue(0);
    settle(engine);
    // The tool bar's tool tips, each as hovering shows it.
    for (QAction* action : window->form().toolBar->actions()) {
        QWidget* button = window->form().toolBar->widgetForAction(action);
        if (action->isSeparator() || !button || !button->isVisible() || action->toolTip().isEmpty())
            continue;
        const QPoint at = button->mapToGlobal(button->rect().center());
        QToolTip::showText(at, action->toolTip(), button);
        settle(engine);
        ok = shoot(outDir + QStringLiteral("/tooltip-%1.png").arg(action->objectName()),
                   QRect(at - QPoint(60, 30), QSize(640, 90)))
            && ok;
        QToolTip::hideText();
    }
    // The perspective palette with its rectangle tool chosen: the palette and the tool's pane.
    QWidget* perspective = window->findChild<QWidget*>(QStringLiteral("KeystoningPane"));
    auto* rectangle = perspective ? perspective->findChild<QAbstractButton*>(QStringLiteral("rectTool")) : nullptr;
    if (rectangle) {
        rectangle->click();
        settle(engine);
        ok = shoot(outDir + QStringLiteral("/perspective-tool.png")) && ok;
    } else {
        std::fprintf(stderr, "no perspective palette\n");
        ok = false;
    }
    // The window at its first size with the crop tool open: the tool pane under the view and the column.
    if (rectangle)
        rectangle->click();
    settle(engine);
    window->setGeometry(QRect(QGuiApplication::primaryScreen()->availableGeometry().topLeft(), QSize(1000, 846)));
    if (auto* cropTool = window->findChild<QAbstractButton*>(QStringLiteral("cropTool"))) {
        cropTool->click();
        settle(engine);
        ok = shoot(outDir + QStringLiteral("/first-size-crop-tool.png"), window->frameGeometry()) && ok;
    } else {
        std::fprintf(stderr, "no crop tool\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
