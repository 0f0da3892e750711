// zyximageeditorshot FILTER OUT.png: our test image editor runs the filter plug-in; the Qt side
// library shows its wait dialog and starts "ZyxOrthix2", which is this program again in its second
// role: it waits for the dialog to be painted, grabs the screen cropped to what is drawn on it, and
// ends without a result (the run is then cancelled).
#include "TestImageEditor.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The smallest rectangle holding every pixel that differs from the empty screen's corner.
QRect drawnArea(const QImage& image)
{
    const QRgb empty = image.pixel(image.width() - 1, image.height() - 1);
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != empty)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area.isEmpty() ? image.rect() : area.adjusted(-8, -8, 8, 8) & image.rect();
}

int grabScreen(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QThread::msleep(1500);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    return screen.copy(drawnArea(screen)).save(qEnvironmentVariable("ZYX_SHOT_OUT")) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("ZYX_SHOT_OUT") && argc > 1 && std::string(argv[1]) != "--shot-host")
        return grabScreen(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: zyximageeditorshot --shot-host FILTER OUT.png\n");
        return 2;
    }
    setenv("ZYX_SHOT_OUT", argv[3], 1);
    TestImageEditor editor;
    std::string error;
    if (!editor.loadFilter(argv[2], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    editor.document.width = 640;
    editor.document.height = 480;
    editor.document.pixels.assign(size_t(640) * 480 * 3, 0x80);
    editor.document.path = "/photos/facade.tif";
    editor.history = {"Open"};
    const int16_t result = editor.runFilter();
    std::printf("filter result %d\n", result);
    return result == userCanceledErr ? 0 : 1;
}
