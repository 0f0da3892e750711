/*
 * Lets the user drag images with the mouse while the other registered views follow, each showing
 * the matching point of its own scene. A press stores an anchor scene point, each move computes
 * new centres from it, and the release unblocks the views. Positions go to the views directly
 * during a move and also to the position controller, which applies them again when a timer runs
 * out after the last change. Hand mode is switched by two actions or held with the space bar.
 * Views must be added before their events count.
 */
#include "HandTool.h"

#include "IViewInterface.h"
#include "PositionController.h"
#include "ViewCoordinatesConverter.h"
#include "ZoomController.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <memory>

namespace {
// The hot spot is the middle of the image: (16, 16) for one of 32 by 32 pixels.
QCursor centredCursor(const QString& file)
{
    const QPixmap pixmap(file);
    return QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
}
QCursor handCursor()
{
    return centredCursor(QStringLiteral(":/icons/cursors/hand.png"));
}
QCursor draggingCursor()
{
    return centredCursor(QStringLiteral(":/icons/cursors/draging.png"));
}
} // namespace

// Created on the first call and owned by the static pointer, so callers must not delete it.
CHandTool* CHandTool::instance()
{
    static const std::shared_ptr<CHandTool> tool(new CHandTool(nullptr));
    return tool.get();
}

CHandTool::CHandTool(QWidget* parent)
    : QObject(parent)
    , m_positionTimer(new QTimer(this))
{
    // Single shot with 500 ms: each start() begins the wait anew. Moves at 0, 200 and 400 ms lead
    // to one timeout, at 900 ms.
    m_positionTimer->setSingleShot(true);
    m_positionTimer->setInterval(500);
    connect(m_positionTimer, &QTimer::timeout, CPositionController::instance(),
            &CPositionController::onUpdateViewPosition);
}

// The actions are only referred to. Other methods test them for null, because the space bar can
// switch modes before this call.
void CHandTool::setActions(QAction* handToolAction, QAction* fastPreviewAction)
{
    m_handAction = handToolAction;
    m_fastPreviewAction = fastPreviewAction;
    connect(handToolAction, &QAction::triggered, this, &CHandTool::onHandTool);
    connect(fastPreviewAction, &QAction::triggered, this, &CHandTool::onFastPreview);
}

void CHandTool::addView(IViewInterface* view)
{
    // The value is the anchor of a drag, a point in this view's scene; a press overwrites it
    // before moves use it.
    m_views[view] = QPointF(0, 0);
    CPositionController::instance()->addView(view);
    QObject* source = view->getView();
    // The tool outlives the window: a view that goes is forgotten at once.
    connect(source, &QObject::destroyed, this, [this, view] { forgetView(view); });
    // These connections are matched by text at run time. Renaming a slot or changing its
    // parameters still compiles, but the connection then fails with just a warning.
    connect(source, SIGNAL(mouseMoveSignal(QMouseEvent*, IViewInterface*)), this,
            SLOT(onMouseMoveEvent(QMouseEvent*, IViewInterface*)));
    connect(source, SIGNAL(mousePressSignal(QMouseEvent*, IViewInterface*)), this,
            SLOT(onMouseButtonPressEvent(QMouseEvent*, IViewInterface*)));
    connect(source, SIGNAL(mouseReleaseSignal(QMouseEvent*, IViewInterface*)), this,
            SLOT(onMouseButtonReleaseEvent(QMouseEvent*, IViewInterface*)));
    connect(source, SIGNAL(mouseDoubleClickSignal(QMouseEvent*, IViewInterface*)), this,
            SLOT(onMouseDoubleClickEvent(QMouseEvent*, IViewInterface*)));
    connect(CZoomController::instance(), &CZoomController::zoomChanged, this, &CHandTool::onZoomChanged);
}

// Runs while the view's QObject is being destroyed, so the pointer serves here as a key and must
// not be used to call the view.
void CHandTool::forgetView(IViewInterface* view)
{
    m_views.remove(view);
    // A pending re-application of the positions was meant for the window the view belonged to.
    m_positionTimer->stop();
    CPositionController::instance()->removeView(view);
}

// Reads the checked state of the action, so the mode switches must set that state before they call
// this.
void CHandTool::setPreviewViewsCursor()
{
    const QCursor cursor = m_handAction && m_handAction->isChecked() ? handCursor() : QCursor(Qt::ArrowCursor);
    for (IViewInterface* view : m_views.keys())
        view->setViewCursor(cursor, 0);
}

void CHandTool::setSceneSwitchingDisabled(bool disabled)
{
    for (IViewInterface* view : m_views.keys())
        view->setSceneSwitchingDisabled(disabled);
}

void CHandTool::blockViews(bool block)
{
    // Remembered so that a release can lift the block even after hand mode has ended.
    m_areViewsBlocked = block;
    for (IViewInterface* view : m_views.keys())
        view->blockVisibleRectProcessing(block);
}

void CHandTool::onHandTool()
{
    m_isActive = true;
    if (m_fastPreviewAction)
        m_fastPreviewAction->setChecked(false);
    // setChecked does not emit triggered, so the two mode slots do not call each other.
    if (m_handAction)
        m_handAction->setChecked(true);
    setPreviewViewsCursor();
    emit handToolActivated();
    setSceneSwitchingDisabled(true);
}

void CHandTool::onFastPreview()
{
    // Cleared here as well, so that choosing fast preview while the space bar is down makes the
    // later key release do nothing.
    m_isSpacebarMode = false;
    m_isActive = false;
    if (m_handAction)
        m_handAction->setChecked(false);
    if (m_fastPreviewAction)
        m_fastPreviewAction->setChecked(true);
    setPreviewViewsCursor();
    emit handToolDeactivated();
    setSceneSwitchingDisabled(false);
}

// Returns true when the event was used up. Hand mode lasts while the key is held, but only if the
// key started it: with the tool already on, a press changes nothing and the release returns false.
bool CHandTool::onSpacebarEvent(QKeyEvent* kEvent)
{
    // A held key sends repeated events; swallowing them keeps the mode from switching back and
    // forth.
    if (kEvent->isAutoRepeat()) {
        kEvent->accept();
        return true;
    }
    if (kEvent->type() == QEvent::KeyPress) {
        if (!m_isActive) {
            m_isSpacebarMode = true;
            onHandTool();
        }
        kEvent->accept();
        return true;
    }
    if (m_isSpacebarMode) {
        onFastPreview();
        kEvent->accept();
        return true;
    }
    return false;
}

QPointF CHandTool::centerPointOf(IViewInterface* view, bool initial)
{
    QSizeF offset;
    QPointF before, after;
    CViewCoordinatesConverter::getPoints(m_processEngine, view, QPointF(view->width() / 2, view->height() / 2), offset,
                                         before, after);
    return initial ? before : after;
}

void CHandTool::onMouseButtonPressEvent(QMouseEvent* mEvent, IViewInterface* view)
{
    if (m_isDisabled || !(mEvent->buttons() & Qt::LeftButton) || !m_isActive)
        return;
    // Blocks before the item test, so that the release has the same work to do for a press on an
    // item and for a drag.
    blockViews(true);
    if (view->isInteractiveItemAt(mEvent->pos())) {
        m_isPressedOnItem = true;
        return;
    }
    const CZoomController* zoom = CZoomController::instance();
    view->setViewCursor(zoom->currentZoom() == zoom->fitZoom() ? handCursor() : draggingCursor(), 0);
    m_isDragging = true;

    QSizeF offset;
    QPointF before, after;
    CViewCoordinatesConverter::getPoints(m_processEngine, view, QPointF(mEvent->pos()), offset, before, after);
    // Of the two matching points, an initial view takes the one before processing and other views
    // the one after.
    m_views[view] = view->isInitial() ? before : after;
    QPointF position;
    CViewCoordinatesConverter::getXYCenter(view, view->sceneRect(), offset, m_views[view], view->currentViewZoom(),
                                           position);
    CPositionController::instance()->setViewPosition(view, position.x(), position.y());

    QSizeF centreOffset;
    QPointF centreBefore, centreAfter;
    CViewCoordinatesConverter::getPoints(m_processEngine, view, QPointF(view->width() / 2, view->height() / 2),
                                         centreOffset, centreBefore, centreAfter);
    // The other views get a zero offset: they are centred on the point matching the centre of the
    // pressed view.
    for (IViewInterface* other : m_views.keys()) {
        if (other == view)
            continue;
        m_views[other] = other->isInitial() ? centreBefore : centreAfter;
        CViewCoordinatesConverter::getXYCenter(other, other->sceneRect(), QSizeF(0, 0), m_views[other],
                                               other->currentViewZoom(), position);
        CPositionController::instance()->setViewPosition(other, position.x(), position.y());
    }
    m_positionTimer->stop();
    m_positionTimer->start();
}

void CHandTool::onMouseMoveEvent(QMouseEvent* mEvent, IViewInterface* view)
{
    if (!m_isActive || m_isPressedOnItem || !(mEvent->buttons() & Qt::LeftButton))
        return;
    // Distance of the mouse from the view's centre: in a view of 800 by 600, the position (500,
    // 250) gives (100, -50).
    const QSizeF offset(mEvent->pos().x() - view->width() / 2, mEvent->pos().y() - view->height() / 2);
    // The anchor stays the one from the press, so rounding in single moves does not add up.
    const QPointF anchor = m_views[view];
    QPointF position;
    CViewCoordinatesConverter::getXYCenter(view, view->sceneRect(), offset, anchor, view->currentViewZoom(), position);
    view->changePreviewPosition(position.x(), position.y());
    CPositionController::instance()->setViewPosition(view, position.x(), position.y());

    QSizeF centreOffset;
    QPointF before, after;
    // Must come after the dragged view has moved, as the others follow its new centre.
    CViewCoordinatesConverter::getPoints(m_processEngine, view, QPointF(view->width() / 2, view->height() / 2),
                                         centreOffset, before, after);
    for (IViewInterface* other : m_views.keys()) {
        if (other == view)
            continue;
        CViewCoordinatesConverter::getXYCenter(other, other->sceneRect(), QSizeF(0, 0),
                                               other->isInitial() ? before : after, other->currentViewZoom(), position);
        other->changePreviewPosition(position.x(), position.y());
        CPositionController::instance()->setViewPosition(other, position.x(), position.y());
    }
    m_positionTimer->start();
}

void CHandTool::onMouseButtonReleaseEvent(QMouseEvent*, IViewInterface* view)
{
    // The space bar may have ended hand mode in the middle of a drag: the views are unblocked anyway.
    if (!m_isActive && !m_isPressedOnItem && !m_areViewsBlocked)
        return;
    blockViews(false);
    // The cursor follows the current mode, since the space bar may have been let go during the
    // drag.
    if (m_isDragging) {
        m_isDragging = false;
        view->setViewCursor(m_isActive ? handCursor() : QCursor(Qt::ArrowCursor), 0);
    }
    m_isPressedOnItem = false;
}

void CHandTool::onMouseDoubleClickEvent(QMouseEvent*, IViewInterface*)
{
    // Drops the re-application that the preceding press had started.
    m_positionTimer->stop();
}

void CHandTool::onMoveCentersToPointOfScene(IViewInterface* view, QPointF pointPos)
{
    // The given point belongs to the view's own scene; only its counterpart in the other scene is
    // computed.
    QPointF before = pointPos, after = pointPos;
    if (view->isInitial())
        CViewCoordinatesConverter::getOtherScenePoint(m_processEngine, view, pointPos, after);
    else
        CViewCoordinatesConverter::getOtherScenePoint(m_processEngine, view, pointPos, before);
    // Unlike press and move, this includes the given view, which must be centred on the point too.
    for (IViewInterface* other : m_views.keys()) {
        QPointF position;
        CViewCoordinatesConverter::getXYCenter(other, other->sceneRect(), QSizeF(0, 0),
                                               other->isInitial() ? before : after, other->currentViewZoom(), position);
        other->changePreviewPosition(position.x(), position.y());
        CPositionController::instance()->setViewPosition(other, position.x(), position.y());
    }
    m_positionTimer->start();
}

void CHandTool::onZoomChanged()
{
    if (!m_handAction || !m_handAction->isChecked())
        return;
    for (IViewInterface* view : m_views.keys())
        view->setViewCursor(handCursor(), 0);
}
