// A perspective handle dragged on a 24-megapixel photograph at fit in a 1600 x 1000 single view, with two
// worker threads: the rectangle tool's handle on the corrected picture is dragged with the mouse and
// released with the Command (Control) key, which sends the new points at once. Printed:
//   one pointer move -> the handle placed (the mapped move through the engine) and the view repainted;
//   handle released -> low-resolution preview painted, from leaving the engine's 200 ms debounce and
//   from the release itself (debounce included), with the engine task and the repaint apart.
// Each figure is the median of several runs.
//   bench_handleDrag [--runs N] [--keep PATH]

#include "BaseGraphicsScene.h"
#include "BeforeAfterView.h"
#include "CBaseCorrectionGlobalData.h"
#include "CProcessEngine.h"
#include "KeystoningCorrection.h"
#include "KeystoningCorrectionItems.h"
#include "RectangleNode.h"
#include "application.h"
#include "correctionModuleHost.h"
#include "viewInput.h"
#include "viewTestWindow.h"

#include <opencv2/core.hpp>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>

#include "latencyBench.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The moments of one drag, in milliseconds on main()'s clock, with -1 for not reached yet. The
// engine's signal handlers fill in all but the release, and main() resets the whole before each
// drag.
struct Round
{
    double released = -1;
    double started = -1;
    double delivered = -1;
    // Also the sign that the round is complete: the wait after the release ends on it, and later
    // previews are ignored.
    double painted = -1;
};

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object exists, so that whatever connects to the system bus finds
    // this address, where nothing listens.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zyx_system_bus_socket");
    CApplication app(argc, argv);
    const LatencyBenchOptions options = parseLatencyBenchOptions(app.arguments());
    const int runs = options.runs;
    const QString keep = options.keep;
    // Qt's pool and OpenCV keep separate thread counts, so both are limited.
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    cv::setNumThreads(2);
    CBaseApplication::initializeEngine();
    auto* engine = static_cast<CProcessEngine*>(getProcessEngine());

    QTemporaryDir dir;
    const QString path = keep.isEmpty() ? dir.filePath("photo24mp.jpg") : keep;
    QElapsedTimer clock;
    clock.start();
    if (!QFile::exists(path) && !writeViewTestPhotograph(path, 6000, 4000)) {
        std::fprintf(stderr, "cannot write the photograph\n");
        return 1;
    }
    std::printf("photograph: 6000 x 4000 (24 MP) JPEG, written in %lld ms\n", clock.restart());

    // Declared outside the inner block, so that it outlives the window; the module is given its
    // address.
    CBaseCorrectionGlobalData pixmaps;
    int result = 0;
    {
        // The window lives in this block so that it is gone before releaseEngine() is called.
        CViewTestWindow window(engine, CCorrectionModuleHost::instance());
        CCorrectionModuleHost::instance()->initialize(window.initialScene(), window.resultScene());
        auto* module = new CKeystoningCorrection(&pixmaps, 3);
        CCorrectionModuleHost::instance()->addCorrectionModule(ICorrectionModuleInterfacePtr(module));
        window.showSingle();
        window.show();
        CBeforeAfterView* view = window.singleView();
        // The window grows by what the view lacks: with a view of 1500 x 900, by 100 x 100. The
        // second pass makes up for what the new layout changed, and adds nothing if the view
        // already fits.
        window.resize(window.size() + QSize(1600, 1000) - view->size());
        QApplication::processEvents();
        window.resize(window.size() + QSize(1600, 1000) - view->size());
        QApplication::processEvents();
        if (!window.openImage(path) || !waitForEngineIdle(engine, 120000)) {
            std::fprintf(stderr, "cannot open the photograph\n");
            return 1;
        }
        CCorrectionModuleHost::instance()->setSingleMode();
        CCorrectionModuleHost::instance()->processActionAndNotify("Keystoning", "SpecificCorrectionActivated",
                                                                  "RectangleCorrection");
        // The debounce holds the engine's work back, so a wait for idle at once could end before
        // that work had begun.
        QThread::msleep(700);
        waitForEngineIdle(engine);
        QApplication::processEvents();
        std::printf("opened, rectangle tool on the corrected picture in %lld ms; view %d x %d at %d %% (fit)\n",
                    clock.restart(), view->width(), view->height(), view->currentViewZoom());

        Round round;
        QObject::connect(engine, &CProcessEngine::processingStarted, [&] {
            if (round.started < 0)
                round.started = clock.nsecsElapsed() / 1e6;
        });
        // Previews that arrive before the release, or after the first one painted, do not count.
        // repaint() paints before it returns, so the moment taken after it includes the painting.
        QObject::connect(engine, &CProcessEngine::loResResultImageProcessed, [&](PixelDataPtr, QSize) {
            if (round.released < 0 || round.painted >= 0)
                return;
            round.delivered = clock.nsecsElapsed() / 1e6;
            view->viewport()->repaint();
            round.painted = clock.nsecsElapsed() / 1e6;
        });

        CRectangleNode* node = module->afterSceneItems()->m_leftTop;
        QWidget* viewport = view->viewport();
        std::vector<double> moveStep, total, fromDebounce, task, paint;
        for (int i = 0; i < runs; ++i) {
            round = Round();
            // Read anew for each run, because the drag before has moved the handle.
            const QPoint from = view->mapFromScene(node->pos());
            // Even runs drag by (40, 25) and odd runs by (-40, -25), so the handle goes back and
            // forth and does not wander off.
            const QPoint to = from + QPoint(i % 2 ? -40 : 40, i % 2 ? -25 : 25);
            sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            const int steps = 10;
            for (int s = 1; s <= steps; ++s) {
                QElapsedTimer step;
                step.start();
                // The multiplication comes before the division, so the tenth step lands exactly on
                // the target; the third of a (40, 25) drag is (120, 75) / 10, rounded to (12, 8).
                sendMouse(viewport, QEvent::MouseMove, from + (to - from) * s / steps, Qt::NoButton, Qt::LeftButton);
                viewport->repaint();
                moveStep.push_back(step.nsecsElapsed() / 1e6);
            }
            // Taken before the event is sent, so that the handling of the release is in the time
            // and the preview handler already accepts a result.
            round.released = clock.nsecsElapsed() / 1e6;
            sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
            QElapsedTimer limit;
            limit.start();
            // Events are processed while waiting, since the handlers and the debounce need the
            // event loop.
            while (round.painted < 0 && limit.elapsed() < 60000)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            // What the engine still has to do is finished here, so that it does not run into the
            // next drag's figures.
            waitForEngineIdle(engine);
            QThread::msleep(50);
            QApplication::processEvents();
            // A failed run turns the exit code to 1 but the others go on; its pointer moves stay
            // in their median.
            if (round.painted < 0 || round.started < 0) {
                std::fprintf(stderr, "run %d: no preview followed the release\n", i);
                result = 1;
                continue;
            }
            // With the release at 1000, the start at 1210, delivery at 1240 and painting at 1245,
            // the total is 245 ms, from the debounce 35, the task 30 and the paint 5.
            total.push_back(round.painted - round.released);
            fromDebounce.push_back(round.painted - round.started);
            task.push_back(round.delivered - round.started);
            paint.push_back(round.painted - round.delivered);
        }
        // Each median is taken on its own, so the task and the paint need not add up to the line
        // above them.
        std::printf("\nmedians of %d runs, 2 worker threads\n", runs);
        std::printf("pointer move -> handle placed (mapped) and view repainted: %6.1f ms\n", median(moveStep));
        std::printf("handle released -> low-res preview painted: %6.1f ms (goal <= 50), from leaving the debounce\n",
                    median(fromDebounce));
        std::printf("    engine task (render + hand-over)       : %6.1f ms\n", median(task));
        std::printf("    scene pixmap + repaint of the view      : %6.1f ms\n", median(paint));
        std::printf("    from the release itself (with the 200 ms debounce): %6.1f ms\n", median(total));
    }
    CBaseApplication::releaseEngine();
    return result;
}
