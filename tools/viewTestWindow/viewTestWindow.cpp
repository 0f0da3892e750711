/*
 * Assembles the views, scenes, zoom controls, hand tool and loupe around one engine, and offers
 * the waits that tests need between steps. The single and the result view share the result scene,
 * while the initial view has a scene of its own. Opening a picture first resets the scenes, views,
 * loupe, zoom and engine, then loads the file and asks for both low-resolution previews. Key
 * presses and releases inside the window pass through an application-wide filter to the hand tool
 * or the result view on the current page. The engine is passed in, not owned, and has to outlive
 * the window.
 */
#include "viewTestWindow.h"

#include "BaseGraphicsScene.h"
#include "BeforeAfterView.h"
#include "CProcessEngine.h"
#include "HandTool.h"
#include "ShadowPage.h"
#include "ZoomController.h"
#include "loupeWidget.h"
#include "utilsDll/COperationCompletionWaiter.h"

#include "zyxsamplegen/sampleImages.h"

#include <opencv2/imgcodecs.hpp>

#include <QDeadlineTimer>
#include <QDockWidget>
#include <QThread>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

// OpenCV picks the format from the file name, so path needs a JPEG extension such as .jpg for the
// quality setting to apply.
bool writeViewTestPhotograph(const QString& path, int width, int height)
{
    zyxsamplegen::FacadeOptions options;
    options.width = width;
    options.height = height;
    return cv::imwrite(path.toStdString(), zyxsamplegen::renderFacade(options), {cv::IMWRITE_JPEG_QUALITY, 92});
}

// Polls on the calling thread, running events between checks because the engine's answers may be
// queued there. A timeout of 0 returns false without a check, and -1 waits without limit.
bool waitForEngineIdle(CProcessEngine* engine, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Without an image the engine keeps what it is asked for but runs nothing until the next open,
        // which drops it: a closed window is idle once no pool job runs.
        if (!engine->hasTasksForProcessing() || (!engine->isPictureLoaded() && !engine->isProcessingActive()))
            return true;
        QThread::msleep(5);
    }
    return false;
}

bool CViewTestWindow::waitUntilIdle(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    const auto idle = [this] {
        // The same engine test as in waitForEngineIdle(), turned round: pending tasks count only
        // while a picture is loaded or a job is running.
        if (m_engine->hasTasksForProcessing() && (m_engine->isPictureLoaded() || m_engine->isProcessingActive()))
            return false;
        // The casts give the braced list one element type, which the loop needs to deduce it. All
        // three views are asked, including those on the page that is not shown.
        for (CBaseGraphicsView* view : {static_cast<CBaseGraphicsView*>(m_singleView), m_initialView,
                                        static_cast<CBaseGraphicsView*>(m_resultView)})
            if (view->isVisibleRectChangeDue())
                return false;
        return true;
    };
    // Idle twice in a row: what the last answer queued (a tile's request, an undo step's refresh) has run.
    int quiet = 0;
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // One busy pass starts the count again: idle, busy, idle, idle gives 1, 0, 1, 2 and
        // returns on the fourth pass.
        quiet = idle() ? quiet + 1 : 0;
        if (quiet == 2)
            return true;
        QThread::msleep(5);
    }
    return false;
}

namespace {
// The page gets an empty layout; the caller creates the view with the page as parent and then adds
// it through layout().
CShadowPage* pageWith(QWidget* parent, int margin)
{
    auto* page = new CShadowPage(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(margin, margin, margin, margin);
    return page;
}
} // namespace

// Builds the widgets first, then wires them: pages and views, scenes, zoom, hand tool, loupe. The
// two actions are members and take no parent, so nothing else deletes them.
CViewTestWindow::CViewTestWindow(CProcessEngine* engine, ICorrectionModuleHost* host)
    : m_engine(engine)
    , m_handAction(QStringLiteral("Hand"), nullptr)
    , m_fastPreviewAction(QStringLiteral("Preview"), nullptr)
{
    setStyleSheet(QStringLiteral("QMainWindow, CShadowPage { background: rgb(68,68,68); }"
                                 "QGraphicsView { background: rgb(68,68,68); border: none; }"
                                 "#processingWidget { background: rgba(30,30,30,200); border-radius: 6px; }"
                                 "#processLabel, #loupeWidget QLabel, #loupeWidget QCheckBox { color: #e5e5e5; }"
                                 "#loupeWidget { background: #424242; }"));
    m_handAction.setCheckable(true);
    m_fastPreviewAction.setCheckable(true);
    m_resultScene = new CBaseGraphicsScene(false, this, engine);
    m_initialScene = new CBaseGraphicsScene(true, this, engine);

    m_pages = new QStackedWidget(this);
    m_singlePage = pageWith(m_pages, 10);
    m_singleView = new CBeforeAfterView(m_singlePage);
    m_singlePage->layout()->addWidget(m_singleView);
    auto* doublePage = new QWidget(m_pages);
    auto* doubleLayout = new QHBoxLayout(doublePage);
    doubleLayout->setContentsMargins(0, 0, 0, 0);
    m_initialPage = pageWith(doublePage, 10);
    m_initialView = new CBaseGraphicsView(m_initialPage);
    m_initialPage->layout()->addWidget(m_initialView);
    m_resultPage = pageWith(doublePage, 10);
    m_resultView = new CBeforeAfterView(m_resultPage);
    m_resultPage->layout()->addWidget(m_resultView);
    doubleLayout->addWidget(m_initialPage);
    doubleLayout->addWidget(m_resultPage);
    // The order fixes the page indexes: 0 is the single view, 1 the double layout. showSingle(),
    // showDouble() and eventFilter() rely on these numbers.
    m_pages->addWidget(m_singlePage);
    m_pages->addWidget(doublePage);
    setCentralWidget(m_pages);

    const QList<QPair<CShadowPage*, CBaseGraphicsView*>> pages{
        {m_singlePage, m_singleView}, {m_resultPage, m_resultView}, {m_initialPage, m_initialView}};
    for (const auto& entry : pages) {
        CBaseGraphicsView* view = entry.second;
        entry.first->setView(view);
        // The page repaints whenever its view's visible rectangle changes. QWidget::update has
        // several overloads, so qOverload<>() picks the one without arguments.
        connect(view, &CBaseGraphicsView::visibleRectChanged, entry.first, qOverload<>(&QWidget::update));
        connect(engine, &CProcessEngine::processingStarted, view, &CBaseGraphicsView::onProcessingStarted);
        connect(engine, &CProcessEngine::processingFinished, view, &CBaseGraphicsView::onProcessingFinished);
    }
    m_singleView->initialize(false, host, this, engine);
    m_resultView->initialize(false, host, this, engine);
    m_initialView->initialize(false, this, engine);
    // Both result views are attached to one scene, so switching pages needs no copying of the
    // picture. The initial scene is handed to them separately as the other scene.
    m_singleView->setAndConnectScene(m_resultScene);
    m_resultView->setAndConnectScene(m_resultScene);
    m_initialView->setAndConnectScene(m_initialScene);
    m_singleView->setOtherScene(m_initialScene);
    m_resultView->setOtherScene(m_initialScene);
    m_initialView->setInitial(true);
    m_initialView->setShowCaption(true);
    m_resultView->setShowCaption(true);
    m_singleView->setHaloPosition(2);
    m_initialView->setHaloPosition(0);
    m_resultView->setHaloPosition(1);

    // The controller is a process-wide instance, so it is pointed at this window's engine before
    // the views are registered.
    CZoomController* zoom = CZoomController::instance();
    zoom->setProcessEngine(engine);
    zoom->addView(m_singleView, CZoomController::FitToZoomPriorityMain);
    zoom->addView(m_initialView, CZoomController::FitToZoomPriorityMain);
    zoom->addView(m_resultView, CZoomController::FitToZoomPriorityBoundOnly);
    // The panels go into a holder of the window's own: a tool bar's widget action would delete them.
    auto* toolBar = addToolBar(QStringLiteral("toolBar"));
    auto* zoomHolder = new QWidget(toolBar);
    auto* zoomLayout = new QHBoxLayout(zoomHolder);
    zoomLayout->setContentsMargins(4, 2, 4, 2);
    zoomLayout->addWidget(zoom->comboWidget());
    zoomLayout->addWidget(zoom->sliderWidget());
    toolBar->addWidget(zoomHolder);

    CHandTool* hand = CHandTool::instance();
    hand->setProcessEngine(engine);
    hand->setActions(&m_handAction, &m_fastPreviewAction);
    for (CBaseGraphicsView* view : {static_cast<CBaseGraphicsView*>(m_singleView), static_cast<CBaseGraphicsView*>(m_resultView), m_initialView}) {
        hand->addView(view);
        connect(view, &CBaseGraphicsView::moveCentersToPointOfScene, hand, &CHandTool::onMoveCentersToPointOfScene);
    }

    auto* dock = new QDockWidget(QStringLiteral("Loupe"), this);
    dock->setObjectName(QStringLiteral("dockWidgetLoupe"));
    // The loupe panel keeps its own height at the top of the dock.
    auto* loupeHolder = new QWidget(dock);
    auto* loupeLayout = new QVBoxLayout(loupeHolder);
    loupeLayout->setContentsMargins(0, 0, 0, 0);
    m_loupe = new CLoupeWidget(loupeHolder);
    loupeLayout->addWidget(m_loupe);
    loupeLayout->addStretch(1);
    dock->setWidget(loupeHolder);
    // A fixed dock keeps the views' sizes while the loupe restyles itself.
    dock->setFixedWidth(320);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    m_loupe->setBeforeScene(m_initialScene);
    m_loupe->setAfterScene(m_resultScene);
    for (IViewInterface* view : previewViews())
        m_loupe->connectToView(view);
    // Result and initial loupe pictures arrive at the same slot. The request travels the other
    // way, from the loupe's processLoupeRect to the engine.
    connect(engine, &CProcessEngine::loupeResultImageProcessed, m_loupe, &CLoupeWidget::onLoupeImageProcessed);
    connect(engine, &CProcessEngine::loupeInitialImageProcessed, m_loupe, &CLoupeWidget::onLoupeImageProcessed);
    connect(m_loupe, &CLoupeWidget::processLoupeRect, engine, &CProcessEngine::processLoupeRect);
    connect(hand, &CHandTool::handToolActivated, m_loupe, &CLoupeWidget::onEnterHandTool);
    connect(hand, &CHandTool::handToolDeactivated, m_loupe, &CLoupeWidget::onLeaveHandTool);

    // As the main window does once the first processing of an opened image has finished.
    connect(engine, &CProcessEngine::processingFinished, hand, [hand] { hand->setDisabled(false); });
    // Installed on the application, the filter sees key events before whichever child has the
    // focus, so no view needs the focus to react.
    qApp->installEventFilter(this);
    showSingle();
}

// QWidget's destructor deletes the remaining children after this body has run. The combo and
// slider panels sit in the tool bar's holder, so they must lose that parent here or they would be
// deleted with it, leaving the controller with dangling pointers.
CViewTestWindow::~CViewTestWindow()
{
    qApp->removeEventFilter(this);
    // The zoom panels belong to the zoom controller, which outlives the window.
    CZoomController::instance()->comboWidget()->setParent(nullptr);
    CZoomController::instance()->sliderWidget()->setParent(nullptr);
    // The singletons outlive the window: they must not call its views any more.
    CHandTool::instance()->disconnect(this);
}

// openImage() casts each entry down to CBaseGraphicsView without a check, so the list may hold
// only views of that class or derived from it.
QList<IViewInterface*> CViewTestWindow::previewViews()
{
    return {m_singleView, m_resultView, m_initialView};
}

bool CViewTestWindow::isHandToolActive()
{
    return CHandTool::instance()->isHandToolActive();
}

void CViewTestWindow::showSingle()
{
    m_pages->setCurrentIndex(0);
}

void CViewTestWindow::showDouble()
{
    m_pages->setCurrentIndex(1);
}

// Blocks until the engine reports the end of the open. A failure is found only after the resets,
// so the previous picture's state is not restored. After success the previews have been requested;
// callers that need them finished wait for the engine afterwards.
bool CViewTestWindow::openImage(const QString& path)
{
    // The tool stays off during the open; the constructor's connection to processingFinished
    // switches it on again.
    CHandTool::instance()->setDisabled(true);
    m_resultScene->doResetBeforeOpen();
    m_initialScene->doResetBeforeOpen();
    for (IViewInterface* view : previewViews())
        static_cast<CBaseGraphicsView*>(view)->doResetBeforeOpen();
    m_loupe->resetBeforeOpen();
    CZoomController::instance()->onFit();
    CZoomController::instance()->resetDoubleClickZoom();
    m_engine->resetBeforeOpen();
    // The waiter is created before openFile() is called, so a completion signal sent during that
    // call is not missed.
    ZYX_zox2::COperationCompletionWaiterWithResult waiter(m_engine, SIGNAL(fileOpenCompleated(bool)), nullptr);
    m_engine->openFile(path);
    waiter.startWaiting();
    if (!waiter.isOperationSuccess())
        return false;
    m_engine->processLoResInitialImage();
    m_engine->processLoResResultImage();
    return true;
}

// Returning true ends delivery of the event; otherwise it goes on to the base class and then to
// the watched object. isWidgetType() comes before the cast because an application filter also sees
// objects that are not widgets, and isAncestorOf() leaves keys typed in other windows alone.
bool CViewTestWindow::eventFilter(QObject* watched, QEvent* event)
{
    // As the main window does: the space bar drives the hand tool, other keys reach the active result view.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched->isWidgetType()
        && isAncestorOf(static_cast<QWidget*>(watched))) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A space the hand tool does not take falls through to the active view like other keys.
        if (key->key() == Qt::Key_Space && CHandTool::instance()->onSpacebarEvent(key))
            return true;
        CBeforeAfterView* active = m_pages->currentIndex() == 0 ? m_singleView : m_resultView;
        if (event->type() == QEvent::KeyPress)
            active->handleKeyPress(key);
        else
            active->handleKeyRelease(key);
        // Only an accepted D stops here. Other keys still reach the focused widget, even after the
        // view has handled them.
        if (key->isAccepted() && key->key() == Qt::Key_D)
            return true;
    }
    return IMainWindowInterface::eventFilter(watched, event);
}
