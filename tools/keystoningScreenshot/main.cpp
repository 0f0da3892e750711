// Shows the test window with the before/after pair of the sample photograph, the perspective palette and
// the rectangle tool's handles dragged onto the façade's corners, and saves a picture before Apply and
// one after it.
//   keystoningScreenshot PHOTO BEFORE.png AFTER.png

#include "BaseGraphicsScene.h"
#include "BaseGraphicsView.h"
#include "CBaseCorrectionGlobalData.h"
#include "CProcessEngine.h"
#include "KeystoningCorrection.h"
#include "KeystoningCorrectionItems.h"
#include "ProcessEngineTypes.h"
#include "RectangleNode.h"
#include "application.h"
#include "correctionModuleHost.h"
#include "viewInput.h"
#include "viewTestWindow.h"

#include <zyxsamplegen/facadeGeometry.h>
#include <zyxsamplegen/sampleImages.h>

#include <QHBoxLayout>
#include <QTest>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QToolButton>

#include <cstdio>
#include <memory>

namespace {
// One wait is not enough: events handled after the first can ask the engine for more work. The
// pause lets short timers come due, processEvents() delivers them, the second wait covers what
// they started, and the last processEvents() lets the widgets take up the outcome.
void settle(CProcessEngine* engine)
{
    waitForEngineIdle(engine);
    QThread::msleep(400);
    QApplication::processEvents();
    waitForEngineIdle(engine);
    QApplication::processEvents();
}

// Takes the picture from the screen rather than by rendering the widget, so the window has to be
// shown and painted by then; callers settle first.
bool grab(QWidget& window, const char* path)
{
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    if (!shot.save(QString::fromLocal8Bit(path))) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return false;
    }
    std::printf("%s: %d x %d\n", path, shot.width(), shot.height());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    CApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: keystoningScreenshot PHOTO BEFORE.png AFTER.png\n");
        return 2;
    }
    // The engine is set up before getProcessEngine() is asked for it, and is released only after
    // the block below has ended.
    CBaseApplication::initializeEngine();
    auto* engine = static_cast<CProcessEngine*>(getProcessEngine());
    CBaseCorrectionGlobalData pixmaps;
    int result = 0;
    {
        // The frame lives in this inner block so that it and its child widgets are destroyed
        // before releaseEngine() runs.
        QWidget frame;
        frame.setWindowTitle(QStringLiteral("Zyx Orthix 2 - perspective"));
        frame.setStyleSheet(QStringLiteral("QWidget { background: rgb(68,68,68); color: #e5e5e5; }"));
        auto* row = new QHBoxLayout(&frame);
        auto* column = new QVBoxLayout;
        auto* window = new CViewTestWindow(engine, CCorrectionModuleHost::instance());
        CCorrectionModuleHost::instance()->initialize(window->initialScene(), window->resultScene());
        auto* module = new CKeystoningCorrection(&pixmaps, 3);
        // The host receives the module through its interface pointer; the plain pointer is kept
        // because the steps below call the concrete class for its palette, tool pane and handles.
        CCorrectionModuleHost::instance()->addCorrectionModule(ICorrectionModuleInterfacePtr(module));
        column->addWidget(window, 1);
        row->addLayout(column, 1);
        QWidget* palette = module->createSettingsWidget(&frame);
        palette->setFixedWidth(330);
        row->addWidget(palette, 0, Qt::AlignTop);
        frame.resize(1560, 940);
        frame.move(20, 20);
        frame.show();
        window->showDouble();
        QApplication::processEvents();
        if (!window->openImage(QString::fromLocal8Bit(argv[1]))) {
            std::fprintf(stderr, "cannot open %s\n", argv[1]);
            return 1;
        }
        settle(engine);
        CCorrectionModuleHost::instance()->setSplitedMode();
        // The tool chosen as the user does, with a click on its palette button.
        QTest::mouseClick(palette->findChild<QToolButton*>(QStringLiteral("rectTool")), Qt::LeftButton);
        settle(engine);
        // The tool pane is asked for after the tool was chosen and the engine came to rest; its
        // Apply button is looked up further down.
        QWidget* pane = module->createToolPaneWidget(&frame);
        column->addWidget(pane);
        settle(engine);

        // The handles dragged onto the façade's corners on the before view.
        const cv::Rect building = zyxsamplegen::facadeBuildingRect(zyxsamplegen::FacadeOptions());
        // The top lies 40 pixels under the building's upper edge and the bottom 10 above its lower
        // one: a building at y 100 with height 500 gives 140 and 590. Left and right are the edges
        // themselves.
        const double top = building.y + 40, bottom = building.y + building.height - 10;
        const double left = building.x, right = building.x + building.width;
        CCorrectionItems* items = module->beforeSceneItems();
        const QPair<CRectangleNode*, cv::Point2d> corners[] = {{items->m_leftTop, {left, top}},
                                                               {items->m_leftBottom, {left, bottom}},
                                                               {items->m_rightTop, {right, top}},
                                                               {items->m_rightBottom, {right, bottom}}};
        CBaseGraphicsView* view = window->initialView();
        for (const auto& corner : corners) {
            // A corner passes through several coordinate systems: from the façade drawing to the
            // photograph, then by the engine to the initial scene, and last to viewport pixels for
            // the mouse.
            const cv::Point2d p = zyxsamplegen::samplePhotographPoint(corner.second);
            const QPointF target = engine->mapPoint(QPointF(p.x, p.y), PointMappingMode::InputToInitial);
            // The handle's position is read anew for each drag, so a handle moved by an earlier
            // round is still picked up where it stands.
            dragWithLeftButton(view->viewport(), view->mapFromScene(corner.first->pos()), view->mapFromScene(target));
            // Viewport positions are whole pixels, so the drag can end a fraction off; this puts
            // the handle on the exact target.
            corner.first->setPosFromScript(target);
            settle(engine);
        }
        QThread::msleep(500);
        settle(engine);
        // A picture that cannot be saved makes the exit code 1 but does not end the run, so the
        // one after Apply is still tried.
        if (!grab(frame, argv[2]))
            result = 1;

        QTest::mouseClick(pane->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
        settle(engine);
        QThread::msleep(500);
        settle(engine);
        if (!grab(frame, argv[3]))
            result = 1;
    }
    CBaseApplication::releaseEngine();
    return result;
}
