// Preview latency of the image view on a 24-megapixel photograph at fit in a 1600 x 1000 view, with two
// worker threads:
//   parameter change -> the low-resolution preview painted, measured from the task leaving the
//   engine's 200 ms debounce (its processingStarted) to the repaint of the view;
//   pan -> the high-resolution tile painted, measured the same way, and also from the pan itself
//   (which includes the debounce).
// Each figure is the median of several runs; the parts (engine task, scene update, repaint) are shown.
//   bench_view [--runs N] [--keep PATH]

#include "BaseGraphicsScene.h"
#include "BeforeAfterView.h"
#include "CProcessEngine.h"
#include "HandTool.h"
#include "ZoomController.h"
#include "viewInput.h"
#include "viewTestWindow.h"

#include <opencv2/core.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThreadPool>

#include "latencyBench.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One measured round: when the task started, when its pixels reached the scene, when the view was painted.
struct Round
{
    double requested = -1;
    double started = -1;
    double delivered = -1;
    double painted = -1;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zyx_system_bus_socket");
    QApplication app(argc, argv);
    const LatencyBenchOptions options = parseLatencyBenchOptions(app.arguments());
    const int runs = options.runs;
    const QString keep = options.keep;

    QTemporaryDir dir;
    const QString path = keep.isEmpty() ? dir.filePath("photo24mp.jpg") : keep;
    QElapsedTimer clock;
    clock.start();
    if (!QFile::exists(path) && !writeViewTestPhotograph(path, 6000, 4000)) {
        std::fprintf(stderr, "cannot write the photograph\n");
        return 1;
    }
    std::printf("photograph: 6000 x 4000 (24 MP) JPEG, written in %lld ms\n", clock.restart());

    QThreadPool::globalInstance()->setMaxThreadCount(2);
    CProcessEngine engine;
    cv::setNumThreads(2);
    CViewTestWindow window(&engine, nullptr);
    window.showSingle();
    window.show();
    CBeforeAfterView* view = window.singleView();
    // The view itself 1600 x 1000: the window around it grows by the tool bar, the dock and the page margin.
    window.resize(window.size() + QSize(1600, 1000) - view->size());
    QApplication::processEvents();
    window.resize(window.size() + QSize(1600, 1000) - view->size());
    QApplication::processEvents();
    if (!window.openImage(path) || !waitForEngineIdle(&engine, 120000)) {
        std::fprintf(stderr, "cannot open the photograph\n");
        return 1;
    }
    QThread::msleep(700);
    waitForEngineIdle(&engine);
    std::printf("opened and first previews in %lld ms; view %d x %d at %d %% (fit)\n", clock.restart(),
                view->width(), view->height(), view->currentViewZoom());

    Round round;
    bool tileRound = false;
    QObject::connect(&engine, &CProcessEngine::processingStarted, [&] {
        if (round.started < 0)
            round.started = clock.nsecsElapsed() / 1e6;
    });
    auto paintNow = [&] {
        round.delivered = clock.nsecsElapsed() / 1e6;
        view->viewport()->repaint();
        round.painted = clock.nsecsElapsed() / 1e6;
    };
    // Connected after the scenes, so these run once the scene holds the new pixels.
    QObject::connect(&engine, &CProcessEngine::loResResultImageProcessed, [&](PixelDataPtr, QSize) {
        if (!tileRound)
            paintNow();
    });
    QObject::connect(&engine, &CProcessEngine::hiResResultImageProcessed, [&](PixelDataPtr, QRect, QSize) {
        if (tileRound)
            paintNow();
    });
    auto waitRound = [&] {
        QElapsedTimer limit;
        limit.start();
        while (round.painted < 0 && limit.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        waitForEngineIdle(&engine);
        QThread::msleep(50);
        QApplication::processEvents();
    };

    std::vector<double> previewTask, previewScene, previewPaint, previewTotal;
    engine.onCEPropertyBoolChanged("KeystoningActive", true);
    engine.onCEPropertyStringChanged("KeystoningMode", "Rectangle");
    waitForEngineIdle(&engine);
    for (int i = 0; i < runs; ++i) {
        round = Round();
        tileRound = false;
        engine.setNormolizedKeystoningPointsOnOriginalImage({QPointF(0.2 + 0.01 * i, 0.12), QPointF(0.1, 0.88),
                                                              QPointF(0.9, 0.88), QPointF(0.8 - 0.01 * i, 0.12)});
        engine.onCEPropertyFloatChanged("KeystoningHorizon", float(1.0 + 0.25 * i));
        round.requested = clock.nsecsElapsed() / 1e6;
        waitRound();
        previewTask.push_back(round.delivered - round.started);
        previewPaint.push_back(round.painted - round.delivered);
        previewTotal.push_back(round.painted - round.started);
    }

    // Pans at 100 %, where the visible rectangle is a small part of the photograph.
    CZoomController::instance()->onZoomChanged(100);
    waitForEngineIdle(&engine);
    QThread::msleep(500);
    waitForEngineIdle(&engine);
    std::vector<double> tileTask, tilePaint, tileTotal, tileFromPan;
    // Panned as the user pans, by dragging with the hand tool: moving the scroll bars alone would leave the
    // position the views restore after each processing behind, and the view would jump back.
    CHandTool::instance()->onHandTool();
    QScrollBar* bar = view->horizontalScrollBar();
    int panned = 0;
    for (int i = 0; i < runs; ++i) {
        round = Round();
        tileRound = true;
        const int before = bar->value();
        const QPoint centre = view->viewport()->rect().center();
        const QPoint shift(i % 2 ? 300 : -300, 0);
        round.requested = clock.nsecsElapsed() / 1e6;
        dragWithLeftButton(view->viewport(), centre, centre + shift);
        waitRound();
        if (bar->value() != before)
            ++panned;
        tileTask.push_back(round.delivered - round.started);
        tilePaint.push_back(round.painted - round.delivered);
        tileTotal.push_back(round.painted - round.started);
        tileFromPan.push_back(round.painted - round.requested);
    }
    const QRectF tile = window.resultScene()->hiResItem() ? window.resultScene()->hiResItem()->sceneBoundingRect() : QRectF();

    std::printf("\nmedians of %d runs, 2 worker threads\n", runs);
    std::printf("parameter change -> low-res preview painted: %6.1f ms (goal <= 50)\n", median(previewTotal));
    std::printf("    engine task (render + hand-over)       : %6.1f ms\n", median(previewTask));
    std::printf("    scene pixmap + repaint of the view      : %6.1f ms\n", median(previewPaint));
    std::printf("pan -> high-res tile painted              : %6.1f ms (goal <= 50), from leaving the debounce\n",
                median(tileTotal));
    std::printf("    engine task (render + hand-over)       : %6.1f ms\n", median(tileTask));
    std::printf("    scene pixmap + repaint of the view      : %6.1f ms\n", median(tilePaint));
    std::printf("    from the pan itself (with the 200 ms debounce): %6.1f ms\n", median(tileFromPan));
    std::printf("    tile %g x %g scene pixels at %g, %g; %d of %d pans moved the view\n", tile.width(), tile.height(),
                tile.x(), tile.y(), panned, runs);
    return 0;
}
