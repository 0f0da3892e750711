// Starts the program as a user does with a photograph on its command line whose metadata the open leaves
// out (200,000 IPTC data sets, far more than a reading may cost), and saves pictures of the screen: the
// message that tells of it, over the window; then the horizon palette with its rotation at -44.5 degrees,
// and its value field alone. A language number sets the user's stored language first.
//   leftOutMetadataShot PHOTO OUTDIR [LANGUAGE-NUMBER]

#include "CSlider.h"
#include "application.h"
#include "applicationCrashWatcher.h"
#include "mainWindow.h"
#include "utilsDll/settings.h"

#include <zyxsamplegen/costlyMetadata.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QThread>

#include <cstdio>
#include <functional>

namespace {

// Events turned for a while, so that what changed has been painted.
void settle(int milliseconds = 900)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
}

bool shoot(const QString& path, const QRect& area = QRect(0, 0, -1, -1))
{
    const bool saved =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

QRect screenArea(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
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
    if (argc == 4)
        ZYX_zox2::setSettingsValue(QStringLiteral("ZyxAppLanguage"), QString::fromLocal8Bit(argv[3]).toUInt());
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
    char* programArgv[] = {argv[0], const_cast<char*>(picture.constData()), nullptr};
    int programArgc = 2;
    CZoh25ApplicationCrashWatcher crashWatcherHolder;
    CApplication application(programArgc, programArgv);
    const CBaseApplication::AppInitCode started = application.initialize(&crashWatcherHolder);
    auto* window = qobject_cast<CMainWindow*>(application.mainWindow());
    if (started != CBaseApplication::eInitImageOpened || !window) {
        std::fprintf(stderr, "the photograph did not open\n");
        return 1;
    }
    // Without a window manager nothing maximises the window: it takes the screen itself.
    window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());

    // The message, once it shows: over the window, its parent.
    bool ok = true;
    QMessageBox* box = nullptr;
    const bool told = waitFor(
        [&box] {
            box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->isVisible();
        },
        60000);
    if (told) {
        settle();
        std::printf("message parent: %s, window visible: %s\n",
                    box->parentWidget() == window ? "the main window" : "another", window->isVisible() ? "yes" : "no");
        ok = shoot(outDir + QStringLiteral("/left-out-message%1.png").arg(suffix)) && ok;
        ok = shoot(outDir + QStringLiteral("/left-out-message-box%1.png").arg(suffix), screenArea(box)) && ok;
        box->button(QMessageBox::Ok)->click();
    } else {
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
    window->setPictureChanged(false);
    return ok ? 0 : 1;
}
