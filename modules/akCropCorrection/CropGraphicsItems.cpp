// Crop handles and body: they turn pointer, key and script input into proposed positions and record
// the undo step when a drag or a key move ends.
#include "CropGraphicsItems.h"

#include "CUndoController.h"
#include "FocusController.h"
#include "utilsDll/logger.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// The hot spot is the middle of the picture, so a 32 by 32 pixmap points at (16, 16) instead of
// its top-left corner.
QCursor pixmapCursor(const QString& path)
{
    const QPixmap pixmap(path);
    return QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
}

void recordUndoStep(const QString& text)
{
    CUndoController::instance()->createUndoCommand(text);
}

// Qt counts dash lengths in pen widths, so at width 1.0 the pattern {5, 5} draws five units and
// skips five. Setting a pattern also switches the pen to a custom dash style, so the solid pen
// must go without one.
QPen outlinePen(bool solid)
{
    QPen pen(QBrush(Qt::white), 1.0, solid ? Qt::SolidLine : Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    if (!solid)
        pen.setDashPattern({5, 5});
    return pen;
}

} // namespace

// ---- Handles ----

CCropPoint::CCropPoint(QGraphicsItemGroup* group, CCropRect& mainRect, const QString& name, QGraphicsItem* parent)
    : QGraphicsRectItem(parent)
    , m_mainRect(mainRect)
    , m_name(name)
{
    setObjectName(name);
    QPen pen(QColor(255, 255, 255, 255));
    pen.setCosmetic(true);
    setPen(pen);
    setAcceptHoverEvents(true);
    // One above the body's 501, so a handle gets the mouse where the two overlap.
    setZValue(502);
    // Centred on the item's origin, so pos() is the crop corner or edge middle itself.
    // ItemIgnoresTransformations below keeps these eight units the same size on screen at any
    // zoom.
    setRect(-4, -4, 8, 8);
    group->addToGroup(this);
    setVisible(true);
    setFlags(ItemIsMovable | ItemIsFocusable | ItemIgnoresTransformations | ItemSendsGeometryChanges);
}

// For a corner, call this before setCornerType(): AnyDirection sets the plain arrow, which the
// corner's own cursor then replaces. In the other order the arrow would stay.
void CCropPoint::setMoveDirection(MoveDirection direction)
{
    m_moveDirection = direction;
    switch (direction) {
    case Vertical:
        setCursor(pixmapCursor(QStringLiteral(":/icons/cursors/vertical.png")));
        break;
    case Horizontal:
        setCursor(pixmapCursor(QStringLiteral(":/icons/cursors/horizontal.png")));
        break;
    case AnyDirection:
        setCursor(Qt::ArrowCursor);
        break;
    default:
        ZYX_ASSERT(false);
        setCursor(Qt::ArrowCursor);
    }
}

void CCropPoint::setCornerType(CornerType type)
{
    m_cornerType = type;
    switch (type) {
    case RightTop:
    case LeftBottom:
        setCursor(pixmapCursor(QStringLiteral(":/icons/cursors/vertical-horizontal.png")));
        break;
    case LeftTop:
    case RightBottom:
        setCursor(pixmapCursor(QStringLiteral(":/icons/cursors/vertical-horizontal-inverted.png")));
        break;
    default:
        ZYX_ASSERT(false);
        setCursor(Qt::ArrowCursor);
    }
}

void CCropPoint::setHighlighted(bool on)
{
    setBrush(QBrush(on ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 0)));
}

// Moves along the line through pos() on which x changes r times as fast as y, so a body that
// already has the ratio keeps it. A ratio of 0 means free movement and returns the request
// unchanged; a handle without a corner type stays where it is.
QPointF CCropPoint::projectOnRatioDiagonal(const QPointF& requested) const
{
    ZYX_ASSERT(m_moveDirection == AnyDirection);
    ZYX_ASSERT(m_cornerType != NoCorner);
    if (m_cornerType == NoCorner)
        return pos();
    if (m_cropRatioValue == 0)
        return requested;
    const QPointF a = pos();
    const double r = m_cropRatioValue;
    const double dx = requested.x() - a.x();
    const double dy = requested.y() - a.y();
    if (m_cornerType == LeftTop || m_cornerType == RightBottom) {
        // The step keeps the sum dx + dy. With r = 2 and a request 30 to the right, s = 2 * 30 / 3
        // = 20, so the proposal is 20 right and 10 down.
        const double s = r * (dx + dy) / (r + 1);
        return QPointF(a.x() + s, a.y() + s / r);
    }
    // On the other diagonal y falls as x grows, so dx - dy is kept: the same request gives 20
    // right and 10 up.
    const double s = r * (dx - dy) / (r + 1);
    return QPointF(a.x() + s, a.y() - s / r);
}

// A point level with the opposite corner still counts as inside. For a body at (10, 20) of 100 by
// 50, LeftTop gets the opposite corner (110, 70) and accepts x up to 110 and y up to 70. Without a
// corner type the result is false and opposite is not written.
bool CCropPoint::isOnInnerSideOfOppositeCorner(const QPointF& p, QPointF& opposite) const
{
    const QPointF b = m_mainRect.pos();
    const double w = m_mainRect.rect().width();
    const double h = m_mainRect.rect().height();
    switch (m_cornerType) {
    case LeftTop:
        opposite = QPointF(b.x() + w, b.y() + h);
        return p.x() <= opposite.x() && p.y() <= opposite.y();
    case RightTop:
        opposite = QPointF(b.x(), b.y() + h);
        return p.x() >= opposite.x() && p.y() <= opposite.y();
    case LeftBottom:
        opposite = QPointF(b.x() + w, b.y());
        return p.x() <= opposite.x() && p.y() >= opposite.y();
    case RightBottom:
        opposite = b;
        return p.x() >= opposite.x() && p.y() >= opposite.y();
    default:
        return false;
    }
}

// An edge handle keeps its other coordinate and so slides along one axis. The request is a scene
// point while pos() is in the parent's coordinates; mixing them relies on the parent group being
// neither shifted nor scaled.
QPointF CCropPoint::proposalFor(const QPointF& requested) const
{
    switch (m_moveDirection) {
    case Vertical:
        ZYX_ASSERT(m_cornerType == NoCorner);
        return QPointF(pos().x(), requested.y());
    case Horizontal:
        ZYX_ASSERT(m_cornerType == NoCorner);
        return QPointF(requested.x(), pos().y());
    default:
        return projectOnRatioDiagonal(requested);
    }
}

void CCropPoint::setPosFromScript(const QPointF& requested)
{
    emit itemPosWillChanged(this, proposalFor(requested), requested);
}

// The item ignores the view's transformation, so its units are view pixels and the body's scene
// size must be multiplied by viewScale(). A corner takes three times its square, from -12 to 12 on
// both axes.
QRectF CCropPoint::boundingRect() const
{
    const QRectF r = rect();
    const QRectF m = m_mainRect.rect();
    const double d = m_mainRect.viewScale();
    if (m_cornerType != NoCorner)
        return QRectF(r.x() - r.width(), r.y() - r.height(), 3 * r.width(), 3 * r.height());
    if (m_moveDirection == Horizontal) {
        // The band fills the edge between the two corner areas. With d = 0.5 and a body 400 high,
        // the edge is 200 pixels and the band 200 - 24 = 176, from -88 to 88; the corner areas
        // cover the last 12 pixels at each end. An edge of 24 pixels or less has no room for a
        // band.
        const double height = d * m.height() - 3 * r.height();
        if (height <= 0)
            return QRectF();
        return QRectF(r.x() - r.width(), r.y() + 2 * r.height() - d * m.height() / 2, 3 * r.width(), height);
    }
    if (m_moveDirection == Vertical) {
        const double width = d * m.width() - 3 * r.width();
        if (width <= 0)
            return QRectF();
        return QRectF(r.x() + 2 * r.width() - d * m.width() / 2, r.y() - r.height(), width, 3 * r.height());
    }
    return QRectF();
}

// Hit tests use the whole grab area, which for a corner is nine times the square that paint()
// draws.
QPainterPath CCropPoint::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void CCropPoint::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    QGraphicsRectItem::paint(painter, option, widget);
}

void CCropPoint::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsRectItem::mousePressEvent(event);
    // The left button must be the only one down; a press while another is held starts no drag.
    if (event->buttons() == Qt::LeftButton) {
        m_isPressed = true;
        update();
    }
}

void CCropPoint::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_isPressed) {
        QGraphicsRectItem::mouseMoveEvent(event);
        return;
    }
    // The base class is skipped during a drag because it would move an ItemIsMovable item by
    // itself, past the controller.
    const QPointF requested = event->scenePos();
    emit itemPosWillChanged(this, proposalFor(requested), requested);
    event->setAccepted(false);
}

void CCropPoint::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsRectItem::mouseReleaseEvent(event);
    if (m_isPressed && event->buttons() == Qt::NoButton) {
        m_isPressed = false;
        update();
        recordUndoStep(QStringLiteral("Crop rect corner point moved"));
    }
}

void CCropPoint::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    emit mouseEntered(this);
}

void CCropPoint::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    emit mouseLeaved(this);
}

void CCropPoint::focusInEvent(QFocusEvent*)
{
    // The arrow keys always act on the body.
    m_mainRect.setFocus();
}

// ---- Body ----

CCropRect::CCropRect(QGraphicsItemGroup* group, const QString&, QGraphicsItem* parent)
    : QGraphicsRectItem(parent)
    , m_keyMoveEnd([] { recordUndoStep(QStringLiteral("Crop rect moved by keyboard")); })
{
    setZValue(501);
    setAcceptHoverEvents(true);
    // Qt's standard dashes until the first highlight change.
    setPen(QPen(QBrush(Qt::white), 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    // A placeholder until the controller sets the real size. The rectangle starts at the item's
    // origin, so pos() is the body's top-left corner.
    setRect(0, 0, 15, 15);
    setBrush(QBrush(QColor(0, 0, 0, 0)));
    group->addToGroup(this);
    setVisible(true);
    setFlags(ItemIsMovable | ItemIsFocusable | ItemSendsGeometryChanges);
    setCursor(pixmapCursor(QStringLiteral(":/icons/cursors/moveAll.png")));
}

void CCropRect::setHighlighted(bool on)
{
    setPen(outlinePen(on));
}

void CCropRect::setFocus()
{
    QGraphicsRectItem::setFocus(Qt::OtherFocusReason);
}

void CCropRect::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // A key move still under way ends first, so its undo step comes before the drag's.
    m_keyMoveEnd.finish();
    QGraphicsRectItem::mousePressEvent(event);
    // Tells the focus chain that the body was clicked.
    QEvent notice(static_cast<QEvent::Type>(FocusController::itemPressEventType));
    QCoreApplication::sendEvent(this, &notice);
    if (event->buttons() == Qt::LeftButton) {
        m_pressScenePos = event->scenePos();
        m_pressItemPos = pos();
        m_isPressed = true;
        update();
    }
}

void CCropRect::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_isPressed) {
        QGraphicsRectItem::mouseMoveEvent(event);
        return;
    }
    // Measured from the press, not from the last move, so clamping adds up no drift. Pressed at
    // (50, 60) with the body at (10, 20), a pointer at (70, 60) proposes (30, 20).
    QPointF p = event->scenePos() + (m_pressItemPos - m_pressScenePos);
    const QRectF s = scene() ? scene()->sceneRect() : QRectF();
    const double w = rect().width();
    const double h = rect().height();
    // Keeps the whole body in the scene: in a scene from 0 to 800, a body 200 wide gets an x from
    // 0 to 600.
    p.setX(qMin(s.x() + s.width() - w, qMax(s.x(), p.x())));
    p.setY(qMin(s.y() + s.height() - h, qMax(s.y(), p.y())));
    emit itemPosChanged(p);
}

void CCropRect::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsRectItem::mouseReleaseEvent(event);
    if (m_isPressed && event->buttons() == Qt::NoButton) {
        m_isPressed = false;
        update();
        recordUndoStep(QStringLiteral("Crop rect moved"));
    }
}

void CCropRect::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    emit mouseEntered(this);
}

void CCropRect::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    emit mouseLeaved(this);
}

// The vector keeps both axes, so Right held together with Up moves diagonally. Auto-repeat arrives
// here too, and each arrow press proposes a step of one unit per held axis.
void CCropRect::keyPressEvent(QKeyEvent* event)
{
    m_keyMoveEnd.pressed(event);
    switch (event->key()) {
    case Qt::Key_Left:
        m_keyMoveVector.setX(-1);
        event->accept();
        break;
    case Qt::Key_Right:
        m_keyMoveVector.setX(1);
        event->accept();
        break;
    case Qt::Key_Up:
        m_keyMoveVector.setY(-1);
        event->accept();
        break;
    case Qt::Key_Down:
        m_keyMoveVector.setY(1);
        event->accept();
        break;
    default:
        break;
    }
    emit itemPosChanged(pos() + m_keyMoveVector);
}

void CCropRect::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        m_keyMoveVector.setX(0);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_keyMoveVector.setY(0);
        break;
    default:
        return;
    }
    m_keyMoveEnd.released(event);
}

void CCropRect::focusOutEvent(QFocusEvent* event)
{
    // Once the focus is gone, the key release goes elsewhere, so the move has to be closed here.
    m_keyMoveEnd.finish();
    QGraphicsRectItem::focusOutEvent(event);
}

bool isLoupeView(const QObject* view)
{
    return view->objectName() == QLatin1String("graphicsViewLoupe");
}

void CCropRect::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    const QTransform t = painter->worldTransform();
    // An item is painted with the viewport as widget, and the viewport's parent is the view. The
    // widget is null when the scene is rendered outside a view; the last known scale then stays.
    if (widget && widget->parent() && !isLoupeView(widget->parent()))
        m_viewScale = t.m11();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The corners are mapped through the saved transform and drawn without it, so line width and
    // dashes do not grow with the zoom.
    painter->resetTransform();
    const QRectF r = t.mapRect(rect());
    // Focus takes precedence over the hover pen and shows as a solid blue outline.
    painter->setPen(hasFocus() ? QPen(QColor(61, 166, 231)) : pen());
    painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}
