// Opening a 24-megapixel JPEG in the main window as a user does: the Open command, the file typed into
// the file dialog and confirmed. Prints the time from the confirmation to the first preview painted
// in the view and to the full-quality view, and where the time goes: decoding, EXIF, the engine's
// set-up of the image, the first preview's render and its paint. The goals on two cores: at most 200 ms to
// the first preview, at most 500 ms to the full-quality view:
//   taskset -c 0,1 bench_windowOpen [--runs N] [--keep PATH]

#include "application.h"
#include "applicationCrashWatcher.h"
#include "CProcessEngine.h"
#include "IProcessEngine.h"
#include "baseMainWindow.h"

#include <ZyxFramework/Image.h>
#include <zyxsamplegen/sampleImages.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include "latencyBench.h"

#include <cstdio>
#include <vector>

namespace {

double msSince(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// Medians of the framework's own steps, outside the window: decoding the pixels, and reading the
// header with the EXIF data.
void frameworkSteps(const QString& path, int runs, double* decode, double* exif)
{
    std::vector<double> decodes, exifs;
    const std::string file = path.toStdString();
    Zyx::Dictionary withExif;
    withExif.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    withExif.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        Zyx::ImageStatus status;
        Zyx::Image* pixels = Zyx::LoadFullImage(file, Zyx::kFileFormatJPEG, Zyx::Dictionary(), &status, nullptr);
        decodes.push_back(msSince(clock));
        Zyx::Object::Release(pixels);
        clock.restart();
        Zyx::Image* info = Zyx::LoadInfoImage(file, Zyx::kFileFormatJPEG, withExif, &status);
        exifs.push_back(msSince(clock));
        Zyx::Object::Release(info);
    }
    *decode = median(decodes);
    *exif = median(exifs);
}

struct Round
{
    double confirmed = -1;
    double opened = -1;
    double renderStarted = -1;
    double previewDelivered = -1;
    double previewPainted = -1;
    double tileDelivered = -1;
    double tilePainted = -1;
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("ZOX2_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const LatencyBenchOptions options = parseLatencyBenchOptions(arguments);

    // The application sees no arguments: it starts as the user starts it, with an empty window.
    int appArgc = 1;
    CApplication application(appArgc, argv);
    QTemporaryDir dir;
    const QString path = options.keep.isEmpty() ? dir.filePath(QStringLiteral("photo24mp.jpg")) : options.keep;
    QElapsedTimer clock;
    clock.start();
    if (!QFile::exists(path)) {
        zyxsamplegen::FacadeOptions facade;
        facade.width = 6000;
        facade.height = 4000;
        facade.storeys = 12;
        facade.windowsPerStorey = 14;
        std::string error;
        if (!zyxsamplegen::writeJpegWithExif(path.toStdString(), zyxsamplegen::renderFacade(facade),
                                              zyxsamplegen::ExifFields(), 92, &error)) {
            std::fprintf(stderr, "cannot write the photograph: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("photograph: 6000 x 4000 (24 MP) JPEG, %lld KB, ready in %.0f ms\n",
                QFileInfo(path).size() / 1024, msSince(clock));

    CZoh25ApplicationCrashWatcher crashWatcher;
    if (application.initialize(&crashWatcher) != CBaseApplication::eInitReady) {
        std::fprintf(stderr, "the application did not start\n");
        return 1;
    }
    auto* window = qobject_cast<CBaseMainWindow*>(application.mainWindow());
    IProcessEngine* engine = getProcessEngine();
    QAction* open = window ? window->findChild<QAction*>(QStringLiteral("action_Open")) : nullptr;
    auto* view = window ? window->findChild<QAbstractScrollArea*>(QStringLiteral("graphicsViewSingle")) : nullptr;
    if (!window || !engine || !open || !view) {
        std::fprintf(stderr, "the main window lacks its Open command or its view\n");
        return 1;
    }
    // The start shows the window maximised; the figures are for a 1600 x 1000 window on any screen.
    window->showNormal();
    window->resize(1600, 1000);
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "the window was not exposed\n");
    QTest::qWait(300);

    auto* processEngine = dynamic_cast<CProcessEngine*>(engine);
    if (!processEngine)
        return 1;

    // Stamps, connected after the window's own connections: they run once the scene holds the pixels,
    // and paint the view at once to time the paint.
    Round round;
    auto stamp = [&](double* at) {
        if (*at < 0)
            *at = msSince(clock);
    };
    auto paint = [&](double* at) {
        view->viewport()->repaint();
        stamp(at);
    };
    QObject::connect(processEngine, &CProcessEngine::fileOpenCompleated, [&](bool) { stamp(&round.opened); });
    QObject::connect(processEngine, &CProcessEngine::processingStarted, [&] {
        if (round.opened >= 0)
            stamp(&round.renderStarted);
    });
    QObject::connect(processEngine, &CProcessEngine::loResResultImageProcessed, [&](PixelDataPtr, QSize) {
        if (round.previewDelivered < 0) {
            stamp(&round.previewDelivered);
            paint(&round.previewPainted);
        }
    });
    QObject::connect(processEngine, &CProcessEngine::hiResResultImageProcessed, [&](PixelDataPtr, QRect, QSize) {
        if (round.tileDelivered < 0) {
            stamp(&round.tileDelivered);
            paint(&round.tilePainted);
        }
    });

    // The user: the Open command, the path typed into the file dialog, Enter.
    auto answerDialog = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            return false;
        }
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            return false;
        name->selectAll();
        QTest::keyClicks(name, path);
        round.confirmed = msSince(clock);
        QTest::keyClick(name, Qt::Key_Return);
        return true;
    };

    std::vector<double> toPreview, toFull, opening, wait, render, paintTimes, fullRender;
    int withTile = 0;
    const int runs = std::max(1, options.runs);
    for (int i = 0; i < runs; ++i) {
        round = Round();
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (answerDialog())
                poll.stop();
        });
        poll.start();
        open->trigger();
        QElapsedTimer limit;
        limit.start();
        // The full-quality tile may not come when the preview already shows every pixel the view needs.
        while ((round.previewPainted < 0 || (round.tilePainted < 0 && limit.elapsed() < 5000)) && limit.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        while (engine->hasTasksForProcessing() || engine->isProcessingActive())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (round.previewPainted < 0) {
            std::fprintf(stderr, "run %d: no preview painted\n", i + 1);
            return 1;
        }
        toPreview.push_back(round.previewPainted - round.confirmed);
        opening.push_back(round.opened - round.confirmed);
        wait.push_back(round.renderStarted - round.opened);
        render.push_back(round.previewDelivered - round.renderStarted);
        paintTimes.push_back(round.previewPainted - round.previewDelivered);
        if (round.tilePainted >= 0) {
            ++withTile;
            toFull.push_back(round.tilePainted - round.confirmed);
            fullRender.push_back(round.tileDelivered - round.previewPainted);
        }
        std::printf("run %d: first preview painted %.0f ms, full quality %.0f ms\n", i + 1, toPreview.back(),
                    round.tilePainted >= 0 ? round.tilePainted - round.confirmed : -1.0);
        QThread::msleep(200);
        QApplication::processEvents();
    }

    double decode = 0, exif = 0;
    frameworkSteps(path, runs, &decode, &exif);
    const double openMedian = median(opening);
    std::printf("\nmedians of %d runs, %d worker threads, view %d x %d\n", runs, QThreadPool::globalInstance()->maxThreadCount(),
                view->viewport()->width(), view->viewport()->height());
    std::printf("confirmed -> first preview painted : %7.1f ms (goal <= 200)\n", median(toPreview));
    std::printf("    open in the engine             : %7.1f ms\n", openMedian);
    std::printf("        decode (framework alone)   : %7.1f ms\n", decode);
    std::printf("        EXIF (framework alone)     : %7.1f ms\n", exif);
    std::printf("        engine set-up (the rest)   : %7.1f ms\n", openMedian - decode - exif);
    std::printf("    until the render starts        : %7.1f ms\n", median(wait));
    std::printf("    first preview render           : %7.1f ms\n", median(render));
    std::printf("    paint                          : %7.1f ms\n", median(paintTimes));
    if (withTile > 0) {
        std::printf("confirmed -> full-quality view     : %7.1f ms (goal <= 500; %d of %d runs asked for a tile)\n", median(toFull),
                    withTile, runs);
        std::printf("    tile after the preview         : %7.1f ms\n", median(fullRender));
    } else {
        std::printf("confirmed -> full-quality view     : the first preview already is (no tile asked for)\n");
    }
    window->close();
    return 0;
}
