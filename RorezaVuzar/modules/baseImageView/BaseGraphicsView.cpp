/*
 * Shows a scene at a zoom, works out which part of it is visible and asks the engine for a
 * high-resolution tile of that part. Scrolling, resizing, zooming and scene size changes lead to
 * onVisibleRectChanged, which compares the new rectangle with m_visibleRect and passes a change on
 * through updateHiResRegion: at once, after a timer, or when a block is lifted. m_scale mirrors
 * the view's transform and must change together with it. The view also paints halo, grid and
 * caption, follows the start and finish of processing for the progress display, and reports mouse
 * events as signals.
 */
#include "BaseGraphicsView.h"

#include "BaseGraphicsScene.h"
#include "HaloDrawer.h"
#include "IMainWindowInterface.h"
#include "IProcessEngine.h"
#include "ISceneItemInterface.h"
#include "ProgressDrawer.h"
#include "StartTextDrawer.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"
#include "utilsDll/storedNumber.h"

#include <QGraphicsItem>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUuid>

// Shared by the views: a zoom in one of them holds back the progress display in the others as
// well.
bool CBaseGraphicsView::s_suppressProcessingLabel = false;

namespace {
// Left edge (or top) of the visible area in whole scene units, from a scroll bar's position.
int visibleStart(const QScrollBar* bar, double sceneExtent, double visibleExtent)
{
    // A bar without a range means the whole extent is visible, and the division below would be by
    // zero.
    if (bar->maximum() == bar->minimum())
        return 0;
    const int d = int(sceneExtent) - int(visibleExtent);
    if (d <= 0)
        return 0;
    // Maps the bar's pixels to scene units. With a scene of 4000, a visible extent of 1600 and a
    // bar from 0 to 1200, the value 300 gives 2400 * 300 / 1200 = 600.
    return int(double(d) * bar->value() / (bar->maximum() - bar->minimum()));
}
} // namespace

CBaseGraphicsView::CBaseGraphicsView(QWidget* parent)
    : IViewInterface(parent)
    , m_viewId(QUuid::createUuid().toString())
{
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&CBaseGraphicsView::onVisibleRectChanged));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&CBaseGraphicsView::onVisibleRectChanged));
    // Each delayed change restarts this timer, so a burst of scrolling ends in one tile request,
    // 200 ms after the last change.
    m_visibleRectTimer.setSingleShot(true);
    m_visibleRectTimer.setInterval(200);
    connect(&m_visibleRectTimer, &QTimer::timeout, this, &CBaseGraphicsView::onVisibleRectTimer);
    // Bridges short gaps between processing runs: a start within 500 ms of a finish stops the
    // timer, and the progress display stays up without flicker.
    m_stopImageProcessingTimer.setSingleShot(true);
    m_stopImageProcessingTimer.setInterval(500);
    connect(&m_stopImageProcessingTimer, &QTimer::timeout, this, &CBaseGraphicsView::onStopImageProcessingTimer);
    m_hideProcessingLabelTimer.setSingleShot(true);
    m_hideProcessingLabelTimer.setInterval(500);
    connect(&m_hideProcessingLabelTimer, &QTimer::timeout, this, &CBaseGraphicsView::onHideProcessingLabelTimer);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHint(QPainter::Antialiasing, true);
    // Moves without a button reach the loupe; the converter measures the view widget, which equals the
    // viewport only without a frame.
    viewport()->setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    m_progressDrawer = new CProgressDrawer(this, this);
    reloadGridOverlayParams();
    m_changeCursorTimer.setSingleShot(true);
    connect(&m_changeCursorTimer, &QTimer::timeout, this, &CBaseGraphicsView::onChangeCursorTimer);
}

CBaseGraphicsView::~CBaseGraphicsView()
{
    delete m_haloDrawer;
}

// Both pointers may be null: without an engine no tile requests are connected, and without a main
// window closing is not locked during processing. Calling this twice with the same engine would
// connect the signals twice and send each request twice.
void CBaseGraphicsView::initialize(bool createHalo, IMainWindowInterface* mainWindow, IProcessEngine* engine)
{
    m_mainWindow = mainWindow;
    m_processEngine = engine;
    if (createHalo) {
        // Deleting first keeps a repeated call from leaking the earlier drawer, which has no other
        // owner.
        delete m_haloDrawer;
        m_haloDrawer = new CHaloDrawer;
        setCacheMode(QGraphicsView::CacheNone);
    }
    if (!engine)
        return;
    connect(this, SIGNAL(visibleRectChanged(bool, QString, QRect)), engine->getQObject(),
            SLOT(processHiResImage(bool, QString, QRect)));
    connect(this, SIGNAL(enableProcessingVisibleRect(bool, QString, bool)), engine->getQObject(),
            SLOT(enableProcessingHiResRect(bool, QString, bool)));
}

void CBaseGraphicsView::setAndConnectScene(QGraphicsScene* newScene)
{
    ZYX_ASSERT(dynamic_cast<CBaseGraphicsScene*>(newScene));
    // The previous scene may live on, since a view does not own its scene. Its size changes must
    // no longer reset what this view has measured. Setting the same scene again also ends with a
    // single connection.
    if (scene())
        disconnect(scene(), &QGraphicsScene::sceneRectChanged, this, &CBaseGraphicsView::onSceneRectChanged);
    setScene(newScene);
    if (newScene)
        connect(newScene, &QGraphicsScene::sceneRectChanged, this, &CBaseGraphicsView::onSceneRectChanged);
}

// Stops a waiting request for the old picture and forgets the measured rectangle, so the next
// measurement counts as a change. Until processing finishes once, m_isResetPending keeps the grid
// hidden.
void CBaseGraphicsView::doResetBeforeOpen()
{
    m_visibleRectTimer.stop();
    m_hiResProcessingState = 1;
    m_isVisibleRectProcessingBlocked = false;
    m_isVisibleRectChangePending = false;
    m_visibleRect = QRect();
    m_isResetPending = true;
}

void CBaseGraphicsView::setShowCaption(bool show)
{
    m_showCaption = show;
    viewport()->update();
}

void CBaseGraphicsView::setHaloPosition(int alignment)
{
    if (m_haloDrawer)
        m_haloDrawer->setHaloPosition(alignment);
}

// Behaves as if the user held the left button on that point: the last argument of
// mouseOnScenePoint is what mouseMoveEvent fills with the button's state.
void CBaseGraphicsView::focusOnScenePoint(const QPointF& point)
{
    emit moveCentersToPointOfScene(this, point);
    emit mouseOnScenePoint(point, m_isInitial, true);
}

// The scene's own flag decides which picture the engine is asked about; the view's flag serves
// while no such scene is set.
bool CBaseGraphicsView::sceneIsInitial() const
{
    auto* graphicsScene = dynamic_cast<CBaseGraphicsScene*>(scene());
    return graphicsScene ? graphicsScene->isInitial() : m_isInitial;
}

// Measures the visible area in whole scene units and requests a tile when it differs from the last
// measurement. m_scale has to be current: a viewport 800 wide at a scale of 0.5 shows 1600 units.
void CBaseGraphicsView::onVisibleRectChanged(bool delayed)
{
    const QRectF sceneArea = sceneRect();
    const double w = viewport()->width() / m_scale;
    const double h = viewport()->height() / m_scale;
    const int x = visibleStart(horizontalScrollBar(), sceneArea.width(), w);
    const int y = visibleStart(verticalScrollBar(), sceneArea.height(), h);
    const QRect rect(x, y, int(w), int(h));
    if (rect != m_visibleRect) {
        m_visibleRect = rect;
        // While blocked, changes are only noted. The rectangle is stored already, so lifting the
        // block requests the latest one, however many changes came before.
        if (m_isVisibleRectProcessingBlocked)
            m_isVisibleRectChangePending = true;
        else if (delayed)
            m_visibleRectTimer.start();
        else
            onVisibleRectTimer();
    }
    // Refreshed even when the whole-number rectangle is unchanged. It comes from the view's real
    // mapping and keeps fractions of a unit.
    const QPointF topLeft = mapToScene(QPoint(0, 0));
    const QPointF bottomRight = mapToScene(QPoint(viewport()->width() - 1, viewport()->height() - 1));
    m_visibleSceneRect = QRectF(topLeft, QSizeF(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

void CBaseGraphicsView::onVisibleRectTimer()
{
    updateHiResRegion(false);
}

bool CBaseGraphicsView::isNeededToProcessHiResRegion() const
{
    // The limit is exclusive: at a zoom of 5 percent no tiles are requested, at 6 percent they
    // are.
    return isVisible() && m_scale > 0.05;
}

void CBaseGraphicsView::updateHiResRegion(bool force)
{
    // Before the view has measured what it shows (a new picture, no scene size yet) there is no tile to
    // ask for; its measure asks for one.
    if (!m_visibleRect.isValid())
        return;
    // force skips the check for visibility and zoom, but not the one for a measured rectangle
    // above.
    if (force || isNeededToProcessHiResRegion())
        emit visibleRectChanged(sceneIsInitial(), m_viewId, m_visibleRect);
}

// Unblocking sends at most one request, and none when nothing changed during the block.
void CBaseGraphicsView::blockVisibleRectProcessing(bool block)
{
    m_isVisibleRectProcessingBlocked = block;
    if (!block && m_isVisibleRectChangePending) {
        m_isVisibleRectChangePending = false;
        onVisibleRectTimer();
    }
}

// Tells the engine about a switch just once: state 1 means tiles are on, 2 that they are off, and
// a signal goes out when the state changes. Callers can therefore invoke this freely after
// zooming, showing or hiding.
void CBaseGraphicsView::enableDisableHiResRegionProcessing()
{
    const bool needed = isNeededToProcessHiResRegion();
    if (needed && m_hiResProcessingState != 1) {
        m_hiResProcessingState = 1;
        emit enableProcessingVisibleRect(sceneIsInitial(), m_viewId, true);
    } else if (!needed && m_hiResProcessingState != 2) {
        m_hiResProcessingState = 2;
        emit enableProcessingVisibleRect(sceneIsInitial(), m_viewId, false);
    }
}

// Gives the zoom in percent at which the whole picture fits, at most 100, so small pictures are
// not enlarged. A 4000x3000 scene in a 1000x600 view gives min(0.2, 0.25) = 0.2, thus 20. Without
// a picture or a size the last computed value is returned.
int CBaseGraphicsView::fitToViewZoom() const
{
    const QRectF area = sceneRect();
    const int sw = int(area.width()), sh = int(area.height());
    auto* graphicsScene = dynamic_cast<CBaseGraphicsScene*>(scene());
    if (sw && sh && width() && height() && graphicsScene && !graphicsScene->isPreviewEmpty()) {
        const double f = qMin(double(height()) / sh, double(width()) / sw);
        // Cut off rather than rounded, so that the picture does not come out larger than the view.
        m_fitToViewZoom = f < 1 ? int(f * 100) : 100;
    }
    return m_fitToViewZoom;
}

// Takes percent and ignores values above 200 or below 0.1. Turning zero away also matters for
// m_scale, which is used as a divisor here and in onVisibleRectChanged.
void CBaseGraphicsView::setCurrentViewZoom(int zoom)
{
    const double factor = zoom / 100.0;
    if (factor > 2 || factor < 0.001)
        return;
    // Undoes the current scale before the new one is applied, since scale() multiplies. Going from
    // 0.5 to 0.25 scales by 2 and then by 0.25.
    scale(1 / m_scale, 1 / m_scale);
    m_scale = factor;
    scale(factor, factor);
    // Tiles are switched on or off before the visible area is measured, so the engine learns of
    // the switch ahead of a request for the new area.
    enableDisableHiResRegionProcessing();
    onVisibleRectChanged(false);
    // Processing that starts within the next 500 ms shows no progress display; another zoom in
    // this view restarts its timer.
    s_suppressProcessingLabel = true;
    m_hideProcessingLabelTimer.start();
}

// Expresses the scroll position as fractions from 0 to 1, independent of zoom, so that it can be
// handed to changePreviewPosition. A bar without a range reports the middle, 0.5.
void CBaseGraphicsView::getPreviewPosition(double& horizontal, double& vertical)
{
    const QScrollBar* h = horizontalScrollBar();
    const QScrollBar* v = verticalScrollBar();
    horizontal = h->maximum() == h->minimum() ? 0.5 : double(h->value() - h->minimum()) / (h->maximum() - h->minimum());
    vertical = v->maximum() == v->minimum() ? 0.5 : double(v->value() - v->minimum()) / (v->maximum() - v->minimum());
}

void CBaseGraphicsView::changePreviewPosition(double horizontal, double vertical)
{
    ZYX_ASSERT(horizontal >= 0 && horizontal <= 1 && vertical >= 0 && vertical <= 1);
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    // Rounded, so that a position read from the scroll bars gives back the same values.
    v->setValue(qRound((v->maximum() - v->minimum()) * vertical));
    h->setValue(qRound((h->maximum() - h->minimum()) * horizontal));
}

// A start while the view is still active cancels the pending stop and leaves the display as it is.
void CBaseGraphicsView::onProcessingStarted()
{
    if (m_isProcessingActive) {
        m_stopImageProcessingTimer.stop();
        return;
    }
    if (!s_suppressProcessingLabel)
        showProcessing();
    // Set even when the display was held back, because onProcessingFinished and the stop timer
    // expect an active state.
    m_isProcessingActive = true;
    update();
}

void CBaseGraphicsView::onProcessingFinished()
{
    // Must follow a start. The display is not removed here but by the timer, unless a new start
    // comes first.
    ZYX_ASSERT(m_isProcessingActive);
    m_stopImageProcessingTimer.start();
    m_isResetPending = false;
    emit fitToViewZoomIsChanged(this);
}

void CBaseGraphicsView::onStopImageProcessingTimer()
{
    ZYX_ASSERT(m_isProcessingActive);
    hideProcessing();
    m_isProcessingActive = false;
    viewport()->repaint();
}

void CBaseGraphicsView::onHideProcessingLabelTimer()
{
    s_suppressProcessingLabel = false;
}

// Locks closing of the main window for as long as the display is up; hideProcessing unlocks it. A
// start whose display is held back does not lock it.
void CBaseGraphicsView::showProcessing()
{
    if (m_mainWindow)
        m_mainWindow->setClosingEnabled(false);
    m_progressDrawer->moveToCenter();
    m_progressDrawer->onStartProgress(true, true);
}

void CBaseGraphicsView::hideProcessing()
{
    m_progressDrawer->onStopProgress(true);
    if (m_mainWindow)
        m_mainWindow->setClosingEnabled(true);
}

// A delay of 0 sets a lasting cursor, a positive one a passing cursor for that many milliseconds.
// Passing for 500 ms and again after 200 ms for 300 ms, the original cursor returns at 500 ms.
void CBaseGraphicsView::setViewCursor(const QCursor& cursor, int delay)
{
    // While a passing cursor shows, a lasting one waits to be restored in its place.
    if (m_changeCursorTimer.isActive() && delay == 0) {
        m_cursorToRestore = cursor;
        return;
    }
    if (delay > 0) {
        // A passing cursor that follows another (a double-click soon after one) shows for its own delay;
        // the cursor to restore stays the one from before the first.
        if (!m_changeCursorTimer.isActive())
            m_cursorToRestore = viewport()->cursor();
        m_changeCursorTimer.start(delay);
    }
    viewport()->setCursor(cursor);
}

void CBaseGraphicsView::onChangeCursorTimer()
{
    viewport()->setCursor(m_cursorToRestore);
}

// Empty space and items without the scene item interface, such as the preview and the tile, give
// false: the cast then yields null.
bool CBaseGraphicsView::isInteractiveItemAt(const QPoint& viewportPoint)
{
    auto* item = dynamic_cast<ISceneItemInterface*>(itemAt(viewportPoint));
    return item && !item->isPassiveItem();
}

// Returns the first visible view other than this one in the main window's order, or null.
IViewInterface* CBaseGraphicsView::getOtherVisibleView()
{
    if (!m_mainWindow)
        return nullptr;
    for (IViewInterface* view : m_mainWindow->previewViews())
        if (view && view != this && view->isViewVisible())
            return view;
    return nullptr;
}

void CBaseGraphicsView::showGridOverlay(bool show)
{
    m_showGridOverlay = show;
    viewport()->update();
}

void CBaseGraphicsView::reloadGridOverlayParams()
{
    ZYX_zox2::CSettings settings;
    // Must be above zero: drawForeground advances by multiples of it, and its loops would not end
    // with a step of zero.
    m_gridSize = ZYX_zox2::readStoredNumber(g_gridOverlaySize, ZYX_zox2::g_gridOverlaySizeField);
    m_gridCompositionMode = settings.value(g_gridOverlayCompositionMode, 0).toInt();
    m_gridColor = QColor::fromRgba(settings.value(g_gridOverlayColor, qRgba(205, 205, 205, 180)).toUInt());
    // A stored colour with no alpha, such as 0x00CDCDCD, would draw an invisible grid, so it is
    // made opaque.
    if (m_gridColor.alpha() == 0)
        m_gridColor.setAlpha(255);
    viewport()->update();
}

void CBaseGraphicsView::onSceneRectChanged(const QRectF&)
{
    // Forgets the last measurement, so that a tile is requested even if the same rectangle is
    // visible in the new scene size.
    m_visibleRect = QRect();
    onVisibleRectChanged(false);
    emit fitToViewZoomIsChanged(this);
}

void CBaseGraphicsView::paintEvent(QPaintEvent* event)
{
    // Drawn before the base class paints, so the scene lies over the halo; the start text comes
    // afterwards and lies on top.
    if (m_haloDrawer)
        m_haloDrawer->draw(event, rect(), viewport());
    QGraphicsView::paintEvent(event);
    ZYX_ASSERT(dynamic_cast<CBaseGraphicsScene*>(scene()));
    if (m_startTextDrawer) {
        auto* graphicsScene = dynamic_cast<ISceneInterface*>(scene());
        m_startTextDrawer->draw(event, viewport(), !graphicsScene || graphicsScene->isPreviewEmpty(),
                                m_processEngine && m_processEngine->isPictureLoaded());
    }
}

void CBaseGraphicsView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (m_showGridOverlay && !m_isResetPending) {
        painter->save();
        // Without the view's transform the grid is drawn in viewport pixels, and its cells and
        // line width stay the same at every zoom.
        painter->resetTransform();
        // Limits the grid to the visible part of the picture. The lines start at its left and top
        // edges: with a size of 100 and a width of 250 they stand at 0, 100 and 200.
        const QRect area = viewport()->rect() & mapFromScene(sceneRect()).boundingRect();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setCompositionMode(QPainter::CompositionMode(m_gridCompositionMode));
        painter->setPen(QPen(m_gridColor, 1.0));
        for (int k = 0; k * m_gridSize < area.width(); ++k)
            painter->drawLine(area.left() + k * m_gridSize, area.top(), area.left() + k * m_gridSize, area.bottom());
        for (int k = 0; k * m_gridSize < area.height(); ++k)
            painter->drawLine(area.left(), area.top() + k * m_gridSize, area.right(), area.top() + k * m_gridSize);
        painter->restore();
    }
    if (m_showCaption) {
        painter->save();
        painter->resetTransform();
        QFont font(QStringLiteral("Lucida Grande"));
        font.setPixelSize(15);
        painter->setFont(font);
        // Centred in the viewport and not on the picture: with a width of 1000 the box runs from
        // 438 to 563.
        const QRectF box(viewport()->width() * 0.5 - 62, 25, 125, 25);
        painter->setBrush(QColor(30, 30, 30));
        painter->setPen(Qt::black);
        painter->drawRect(box);
        painter->setPen(QColor(229, 229, 229));
        painter->drawText(box, Qt::AlignCenter, m_isInitial ? tr("Before") : tr("After"));
        painter->restore();
    }
}

// Reports the position in scene units, or that the mouse has left the scene when it is over the
// margin around the picture. The signals go out before the scene's items handle the move.
void CBaseGraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = mapToScene(event->pos());
    if (sceneRect().contains(point))
        emit mouseOnScenePoint(point, m_isInitial, event->buttons() & Qt::LeftButton);
    else
        emit mouseLeaveScene();
    emit mouseMoveSignal(event, this);
    QGraphicsView::mouseMoveEvent(event);
}

void CBaseGraphicsView::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
    emit mousePressSignal(event, this);
    // Looked up after the base class has handled the press, so the lookup sees the items as that
    // press left them. A point item reports its own position rather than the mouse's, which may be
    // slightly beside it.
    QGraphicsItem* top = itemAt(event->pos());
    auto* item = dynamic_cast<ISceneItemInterface*>(top);
    if (item && item->isPointItem())
        emit mouseOnScenePoint(top->pos(), m_isInitial, true);
}

void CBaseGraphicsView::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleaseSignal(event, this);
    QGraphicsView::mouseReleaseEvent(event);
}

void CBaseGraphicsView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QGraphicsView::mouseDoubleClickEvent(event);
    emit mouseDoubleClickSignal(event, this);
}

void CBaseGraphicsView::wheelEvent(QWheelEvent* event)
{
    // The wheel zooms and never scrolls.
    if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        const QPoint point = event->position().toPoint();
        if (event->angleDelta().y() > 0)
            onZoomIn(point);
        else
            onZoomOut(point);
    }
    // Accepted even while a button is held and no zoom happens, so the event does not travel on to
    // a parent widget.
    event->accept();
}

// Keys go on only when a scene item has the focus. Otherwise QGraphicsView would scroll the
// picture with the arrow and page keys.
void CBaseGraphicsView::keyPressEvent(QKeyEvent* event)
{
    if (scene() && scene()->focusItem())
        QGraphicsView::keyPressEvent(event);
}

void CBaseGraphicsView::keyReleaseEvent(QKeyEvent* event)
{
    if (scene() && scene()->focusItem())
        QGraphicsView::keyReleaseEvent(event);
}

void CBaseGraphicsView::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    emit mouseEnteredOnView(m_isInitial);
}

void CBaseGraphicsView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit mouseLeavedFromView();
}

// A new size changes both the visible area and the zoom that fits, so a tile is requested without
// delay and listeners are told to ask for the fit zoom again.
void CBaseGraphicsView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    m_progressDrawer->moveToCenter();
    onVisibleRectChanged(false);
    emit fitToViewZoomIsChanged(this);
}

// isVisible() is already true when Qt delivers this event, so the check switches tiles on here if
// the zoom allows it.
void CBaseGraphicsView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    enableDisableHiResRegionProcessing();
    emit viewActivityChanged(this);
}

// By now isVisible() is false, and a hidden view stops asking the engine for tiles until it is
// shown again.
void CBaseGraphicsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    enableDisableHiResRegionProcessing();
}
