// Starts the program as a user does with a photograph on its command line whose metadata the open leaves
// out (200,000 IPTC data sets, far more than a reading may cost), and saves pictures of the screen: the
// message that tells of it, over the window; then the horizon palette with its rotation at -44.5 degrees,
// and its value field alone; then, the window at its smallest, the volume palette with its horizontal
// intensity at 200, and that value field alone. A language number sets the user's stored language first.
//   leftOutMetadataShot PHOTO OUTDIR [LANGUAGE-NUMBER]

#include "CSlider.h"
#include "mainWindow.h"
#include "windowShot.h"

#include <zyxsamplegen/costlyMetadata.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: leftOutMetadataShot PHOTO OUTDIR [LANGUAGE-NUMBER]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    const QString suffix = argc == 4 ? QStringLiteral("-") + QString::fromLocal8Bit(argv[3]) : QString();
    // The photograph with IPTC data sets whose reading costs past the ceiling.
    QFile photo(QString::fromLocal8Bit(argv[1]));
    if (!photo.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray plain = photo.readAll();
    const std::vector<unsigned char> costly =
        zyxsamplegen::jpegWithIptc(std::vector<unsigned char>(plain.begin(), plain.end()), (1u << 20) / 5);
    const QByteArray picture = QFile::encodeName(QDir(outDir).absoluteFilePath(QStringLiteral("facade with costly data.jpg")));
    {
        QFile file(QString::fromLocal8Bit(picture));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char*>(costly.data()), qint64(costly.size())) != qint64(costly.size())) {
            std::fprintf(stderr, "cannot write %s\n", picture.constData());
            return 1;
        }
    }
    // The message, once it shows during the start: over the window, its parent.
    bool ok = true;
    bool told = false;
    QTimer watch;
    const auto lookForMessage = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (told || !box || !box->isVisible())
            return;
        told = true;
        watch.stop();
        settle();
        QWidget* window = QApplication::activeWindow() == box ? box->parentWidget() : nullptr;
        std::printf("message parent: %s, window visible: %s\n", box->parentWidget() ? box->parentWidget()->metaObject()->className() : "none",
                    window && window->isVisible() ? "yes" : "no");
        ok = shoot(outDir + QStringLiteral("/left-out-message%1.png").arg(suffix)) && ok;
        ok = shoot(outDir + QStringLiteral("/left-out-message-box%1.png").arg(suffix), screenArea(box)) && ok;
        box->button(QMessageBox::Ok)->click();
    };
    CWindowShotStart start(argv[0], {picture}, argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString(), [&] {
        QObject::connect(&watch, &QTimer::timeout, lookForMessage);
        watch.start(100);
    });
    CMainWindow* window = start.window();
    if (!window)
        return 1;
    // A message shown after the start.
    waitFor([&told] { return told; }, 60000);
    if (!told) {
        std::fprintf(stderr, "no message came\n");
        ok = false;
    }
    settle();

    // The horizon palette's rotation at -44.5 degrees.
    auto* rotation = window->findChild<CSlider*>(QStringLiteral("angleSlider"));
    QWidget* horizon = window->findChild<QWidget*>(QStringLiteral("HorizonPane"));
    if (rotation && horizon) {
        window->form().scrollArea->ensureWidgetVisible(horizon, 0, 0);
        rotation->setValue(-445, true);
        settle(2000);
        ok = shoot(outDir + QStringLiteral("/horizon-rotation%1.png").arg(suffix), screenArea(horizon)) && ok;
        if (auto* field = rotation->findChild<QLineEdit*>()) {
            const QRect area = screenArea(field->parentWidget()).adjusted(-4, -4, 4, 4);
            ok = shoot(outDir + QStringLiteral("/horizon-rotation-field%1.png").arg(suffix), area) && ok;
            std::printf("rotation field: \"%s\", %d px wide\n", qPrintable(field->text()), field->width());
        }
    } else {
        std::fprintf(stderr, "no horizon palette\n");
        ok = false;
    }

    // The window at its smallest, the volume palette's horizontal and vertical tool chosen and its
    // horizontal intensity at the range's top: the palette and the value field.
    window->setGeometry(QRect(window->geometry().topLeft(), window->minimumSize()));
    settle();
    QWidget* volume = window->findChild<QWidget*>(QStringLiteral("AnamorphosisPane"));
    auto* volumeTool = volume ? volume->findChild<QAbstractButton*>(QStringLiteral("hvTool")) : nullptr;
    auto* intensity = volume ? volume->findChild<CSlider*>(QStringLiteral("sliderHIntensity")) : nullptr;
    if (volumeTool && intensity) {
        volumeTool->click();
        intensity->setValue(200, true);
        auto* field = intensity->findChild<QLineEdit*>();
        window->form().scrollArea->ensureWidgetVisible(field, 0, 0);
        settle(2000);
        ok = shoot(outDir + QStringLiteral("/volume-smallest-window%1.png").arg(suffix), screenArea(volume)) && ok;
        ok = shoot(outDir + QStringLiteral("/volume-intensity-field%1.png").arg(suffix),
                   screenArea(field->parentWidget()).adjusted(-4, -4, 4, 4))
            && ok;
        std::printf("horizontal intensity field: \"%s\", %d px wide, %d px of it shown\n", qPrintable(field->text()),
                    field->width(), field->visibleRegion().boundingRect().width());
    } else {
        std::fprintf(stderr, "no volume palette\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
