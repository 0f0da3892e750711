// Shows the test window with the before/after pair of a photograph, a perspective change applied, the
// grid overlay on and the loupe over the corrected façade, and saves a picture of the window.
//   viewScreenshot PHOTO OUT.png

#include "BaseGraphicsScene.h"
#include "BeforeAfterView.h"
#include "CProcessEngine.h"
#include "ZoomController.h"
#include "loupeWidget.h"
#include "viewInput.h"
#include "viewTestWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {
void settle(CProcessEngine* engine)
{
    waitForEngineIdle(engine);
    QThread::msleep(300);
    QApplication::processEvents();
    waitForEngineIdle(engine);
    QApplication::processEvents();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: viewScreenshot PHOTO OUT.png\n");
        return 2;
    }
    CProcessEngine engine;
    CViewTestWindow window(&engine, nullptr);
    window.setWindowTitle(QStringLiteral("Zyx Orthix 2 - views"));
    window.resize(1560, 940);
    window.move(20, 20);
    window.show();
    window.showDouble();
    QApplication::processEvents();
    if (!window.openImage(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    settle(&engine);

    // The perspective correction as its module sends it: the façade's converging verticals made parallel.
    engine.onCEPropertyBoolChanged("KeystoningActive", true);
    engine.onCEPropertyStringChanged("KeystoningMode", "Rectangle");
    engine.setNormolizedKeystoningPointsOnOriginalImage(
        {QPointF(0.23, 0.07), QPointF(0.185, 0.79), QPointF(0.815, 0.79), QPointF(0.77, 0.07)});
    engine.forceProcessImage();
    settle(&engine);
    QThread::msleep(600);
    settle(&engine);

    window.initialView()->showGridOverlay(true);
    window.resultView()->showGridOverlay(true);

    // The loupe follows the pointer ("Show only while using tools" off).
    window.loupe()->form().checkBoxAdvancedMode->setChecked(false);
    // The pointer over a window corner of the corrected image, then out of the view: the loupe asks for
    // that place at full resolution.
    CBeforeAfterView* result = window.resultView();
    const QRectF scene = result->sceneRect();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(result, &enter);
    const QPoint at = result->mapFromScene(QPointF(scene.width() * 0.45, scene.height() * 0.35));
    sendMouse(result->viewport(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(result, &leave);
    settle(&engine);
    QThread::msleep(400);
    settle(&engine);

    const QPixmap shot = window.screen()->grabWindow(window.winId());
    if (!shot.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %d x %d\n", argv[2], shot.width(), shot.height());
    return 0;
}
