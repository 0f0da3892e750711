/*
 * Draws a corner handle and moves it by mouse, arrow keys or script, keeping it inside the scene
 * and, in mapped mode, tied to the image through the host's process engine. The ways of moving end
 * in setPos(), so itemChange() is the one place that clamps the position and makes the attached
 * lines follow. Signals tell the module when a drag, key move or script move has happened. The
 * scene rectangle is remembered from the scene's change signal, and saved positions are fractions
 * of it, so a state fits a scene of another size.
 */
#include "RectangleNode.h"

#include "BaseGraphicsView.h"
#include "CBaseCorrectionGlobalData.h"
#include "Edge.h"
#include "IProcessEngine.h"
#include "ImageBoundGeometry.h"
#include "ItemStateMap.h"
#include "ProcessEngineTypes.h"
#include "ICorrectionModuleHost.h"

#include <utilsDll/logger.h>

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>

// The position is stored as a fraction of the scene's size: (200, 150) in an 800 by 400 scene
// becomes (0.25, 0.375).
QByteArray serializeItemState(const QPointF& position, const QRectF& sceneRect, bool visible)
{
    QVariantMap map;
    const double w = sceneRect.width();
    const double h = sceneRect.height();
    // Without a known scene size there is no relative place: keep the origin rather than divide by 0.
    map.insert(QStringLiteral("position"),
               QPointF(w > 0 ? position.x() / w : 0.0, h > 0 ? position.y() / h : 0.0));
    map.insert(QStringLiteral("isVisible"), visible);
    return writeStateMap(map);
}

// A value whose key is absent is left untouched, so the caller sets its defaults first and looks
// at the two flags afterwards.
void readItemState(const QByteArray& state, QPointF* relativePosition, bool* hasPosition, bool* visible,
                   bool* hasVisible)
{
    const QVariantMap map = readStateMap(state);
    *hasPosition = map.contains(QStringLiteral("position"));
    if (*hasPosition)
        *relativePosition = map.value(QStringLiteral("position")).toPointF();
    *hasVisible = map.contains(QStringLiteral("isVisible"));
    if (*hasVisible)
        *visible = map.value(QStringLiteral("isVisible")).toBool();
}

// The handle keeps pointers to the pixmaps, not copies, so the object that holds them must outlive
// it.
CRectangleNode::CRectangleNode(QGraphicsItem* parent, CBaseCorrectionGlobalData* pixmaps, ICorrectionModuleHost* host,
                               const QString& name)
    : QGraphicsObject(parent)
    , m_crossPen(QBrush(Qt::white, Qt::SolidPattern), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin)
    , m_normalPixmap(&pixmaps->linePoint())
    , m_pressedPixmap(&pixmaps->linePointPressed())
    , m_hoverPixmap(&pixmaps->linePointHover())
    , m_focusedPixmap(&pixmaps->linePointFocused())
    , m_name(name)
    , m_host(host)
{
    m_currentPixmap = m_normalPixmap;
    // Seven entries as designed, completed with the final one-unit gap Qt would add to an odd pattern.
    m_crossPen.setDashPattern({1, 3, 4, 4, 4, 3, 1, 1});
    // Without ItemSendsGeometryChanges Qt would not report position changes to itemChange(), and
    // clamping and line updates would stop. ItemIgnoresTransformations keeps the handle's size on
    // screen the same at any zoom.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemIgnoresTransformations
             | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setZValue(1002);
    setCursor(Qt::ArrowCursor);
    setVisible(true);
    setObjectName(name);
}

// The first line takes the first slot; a later one goes to the second slot and replaces what was
// there.
void CRectangleNode::addEdge(CEdge* edge)
{
    if (!m_firstEdge)
        m_firstEdge = edge;
    else
        m_secondEdge = edge;
}

// boundingRect() depends on the current pixmap, so Qt must be told of a size change before the
// pointer is switched.
void CRectangleNode::showPixmap(const QPixmap* pixmap)
{
    if (pixmap->size() != m_currentPixmap->size())
        prepareGeometryChange();
    m_currentPixmap = pixmap;
    update();
}

void CRectangleNode::setHovered(bool hovered)
{
    if (!hasFocus())
        showPixmap(hovered ? m_hoverPixmap : m_normalPixmap);
}

// The wish is kept apart from Qt's isVisible(), which is also false while a parent is hidden;
// serialize() saves the wish.
void CRectangleNode::setItemVisible(bool visible)
{
    m_itemVisible = visible;
    setVisible(visible);
}

QRectF CRectangleNode::boundingRect() const
{
    const double w = m_currentPixmap->width();
    const double h = m_currentPixmap->height();
    return QRectF(-w / 2, -h / 2, w, h);
}

void CRectangleNode::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF r = boundingRect();
    painter->drawPixmap(r.topLeft(), *m_currentPixmap);
    // Gives half of one stroke of the cross. It follows its own line if that is shown; otherwise
    // it stands at right angles to the other line, so a handle with one line still gets a full
    // cross. For another line of direction (1, 0) the result is (0, -10).
    auto arm = [](const CEdge* edge, const CEdge* other) {
        if (other) {
            if (edge && edge->isItemVisible())
                return 10 * edge->direction();
            const QPointF d = other->direction();
            return QPointF(10 * d.y(), -10 * d.x());
        }
        return edge ? 10 * edge->direction() : QPointF();
    };
    painter->setPen(m_crossPen);
    for (const QPointF& v : {arm(m_firstEdge, m_secondEdge), arm(m_secondEdge, m_firstEdge)}) {
        if (!v.isNull())
            painter->drawLine(v, -v);
    }
}

void CRectangleNode::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverEnterEvent(event);
    setHovered(true);
}

void CRectangleNode::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverLeaveEvent(event);
    setHovered(false);
}

void CRectangleNode::focusInEvent(QFocusEvent* event)
{
    QGraphicsObject::focusInEvent(event);
    showPixmap(m_focusedPixmap);
}

void CRectangleNode::focusOutEvent(QFocusEvent* event)
{
    QGraphicsObject::focusOutEvent(event);
    if (!hasFocus())
        showPixmap(m_normalPixmap);
}

void CRectangleNode::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsObject::mousePressEvent(event);
    QEvent pressed(pressNotificationEvent);
    QCoreApplication::sendEvent(this, &pressed);
    if (event->buttons() == Qt::LeftButton) {
        m_pressScenePos = event->scenePos();
        // Keeps the handle from jumping to the cursor: grabbed at (103, 52) while at (100, 50) the
        // offset is (3, 2), and a cursor at (153, 72) then puts it at (150, 70).
        m_grabOffset = m_pressScenePos - scenePos() + boundingRect().center();
        m_dragging = true;
        update();
    }
}

void CRectangleNode::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // During a drag the base class is left out, because for a movable item it would set the
    // position itself and bypass the image constraint.
    if (!m_dragging) {
        QGraphicsObject::mouseMoveEvent(event);
        return;
    }
    const QPointF q = event->scenePos() - m_grabOffset;
    if (!m_mappedMove) {
        setPos(q);
        return;
    }
    IProcessEngine* engine = processEngine();
    ZYX_ASSERT(engine);
    if (!engine)
        return;
    // The engine's point is taken only if it lies in or near the last known scene rectangle;
    // otherwise the handle stays put for this event.
    const QPointF m = engine->constrainPointToImage(q);
    if (isPointInRectOrNearBorder(m_sceneRect, m))
        setPos(m);
}

void CRectangleNode::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsObject::mouseReleaseEvent(event);
    if (!m_dragging || event->buttons() != Qt::NoButton)
        return;
    const QPointF d = event->scenePos() - m_pressScenePos;
    // A click without movement sends no signal, so the module is not told of a move that did not
    // happen.
    if (qAbs(d.x()) > 1e-12 || qAbs(d.y()) > 1e-12)
        emit onMouseReleaseEventSignal(this, nullptr, event);
    m_dragging = false;
    update();
}

void CRectangleNode::keyPressEvent(QKeyEvent* event)
{
    QGraphicsObject::keyPressEvent(event);
    // Steps of both axes are remembered, so Left and Up held together move diagonally. With
    // Control they are cleared first, which limits each move to one axis.
    if (event->modifiers() & Qt::ControlModifier)
        m_keyStepX = m_keyStepY = 0;
    switch (event->key()) {
    case Qt::Key_Left: m_keyStepX = -1; break;
    case Qt::Key_Up: m_keyStepY = -1; break;
    case Qt::Key_Right: m_keyStepX = 1; break;
    case Qt::Key_Down: m_keyStepY = 1; break;
    default: return;
    }
    // An arrow key left unaccepted would go on to the view, which scrolls on it.
    event->accept();
    m_controlUsed = m_controlUsed || (event->modifiers() & Qt::ControlModifier);
    setPosOnlyIfNewPosConstrainToImage(pos() + QPointF(m_keyStepX, m_keyStepY));
}

void CRectangleNode::keyReleaseEvent(QKeyEvent* event)
{
    QGraphicsObject::keyReleaseEvent(event);
    const bool pending = m_keyStepX != 0 || m_keyStepY != 0;
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    if (!arrow && pending && m_controlUsed && !event->isAutoRepeat()) {
        // Control released before the arrow: close the move now, telling the receivers Control was used.
        const int closing = m_keyStepY > 0 ? Qt::Key_Up
            : m_keyStepY < 0               ? Qt::Key_Down
            : m_keyStepX > 0               ? Qt::Key_Left
                                           : Qt::Key_Right;
        // The event lives on the stack, so receivers must use it during the signal and not keep
        // the pointer. Control is added because the event of its own release may no longer carry
        // it.
        QKeyEvent release(QEvent::KeyRelease, closing, event->modifiers() | Qt::ControlModifier, QString(), false, 1);
        emit onKeyReleaseEventSignal(this, &release);
    } else {
        m_controlUsed = false;
        if (pending && !event->isAutoRepeat())
            emit onKeyReleaseEventSignal(this, event);
    }
    // Until this point itemChange() takes a move for a key move. Both axes are cleared, so after
    // one of two held arrows is released the other starts again on its own axis.
    m_keyStepX = m_keyStepY = 0;
}

IProcessEngine* CRectangleNode::processEngine() const
{
    return m_host ? m_host->processEngine() : nullptr;
}

// A step that would leave the image is refused, not shortened. Without mapped mode, an engine or a
// known image size the check is skipped and just the scene limits the move.
void CRectangleNode::setPosOnlyIfNewPosConstrainToImage(QPointF newPos)
{
    IProcessEngine* engine = processEngine();
    ZYX_ASSERT(engine);
    const QSize size = engine ? engine->getOriginalImageSize() : QSize(-1, -1);
    if (m_mappedMove && size.width() > 0 && size.height() > 0) {
        const QPointF m = engine->mapPoint(newPos, PointMappingMode::ResultToInput);
        if (!isPointInRectOrNearBorder(QRectF(QPointF(0, 0), QSizeF(size)), m))
            return;
    }
    setPos(newPos);
}

void CRectangleNode::setPosFromScript(const QPointF& point)
{
    QPointF p = point;
    if (m_mappedMove) {
        IProcessEngine* engine = processEngine();
        ZYX_ASSERT(engine);
        if (engine)
            p = engine->constrainPointToImage(p);
    }
    setPos(p);
    emit posChangedAfterScript(this);
}

// For a scene from (0, 0) to (800, 400) the point (850, -10) becomes (800, 0).
QPointF CRectangleNode::clampedToScene(const QPointF& p, const QRectF& r) const
{
    return QPointF(qMin(r.x() + r.width(), qMax(r.x(), p.x())), qMin(r.y() + r.height(), qMax(r.y(), p.y())));
}

void CRectangleNode::adjustEdges(const QRectF& rect)
{
    for (CEdge* edge : {m_firstEdge, m_secondEdge}) {
        if (edge)
            edge->adjust(rect);
    }
}

QVariant CRectangleNode::itemChange(GraphicsItemChange change, const QVariant& value)
{
    QGraphicsScene* s = scene();
    if (!s)
        return QGraphicsObject::itemChange(change, value);
    switch (change) {
    case ItemPositionChange: {
        const QRectF r = s->sceneRect();
        const QPointF p = value.toPointF();
        // Qt moves the item to whatever is returned here, so the clamped point replaces the
        // requested one before the move happens.
        if (!r.contains(p))
            return clampedToScene(p, r);
        break;
    }
    case ItemPositionHasChanged:
        if (m_keyStepX != 0 || m_keyStepY != 0)
            emit posChangedAfterKeyPress(this, nullptr);
        adjustEdges(s->sceneRect());
        break;
    case ItemSceneHasChanged:
        // Removing an earlier connection first keeps the slot from running twice when the handle
        // comes back to the same scene.
        disconnect(s, nullptr, this, SLOT(onSceneRectChanged(QRectF)));
        connect(s, &QGraphicsScene::sceneRectChanged, this, &CRectangleNode::onSceneRectChanged);
        break;
    default:
        break;
    }
    return QGraphicsObject::itemChange(change, value);
}

void CRectangleNode::onSceneRectChanged(QRectF rect)
{
    if (rect == m_sceneRect)
        return;
    m_sceneRect = rect;
    prepareGeometryChange();
    if (!rect.contains(pos())) {
        setPos(clampedToScene(pos(), rect));
        emit posChangedAfterAdjusting(*this);
    }
    // The lines depend on the rectangle too, so they are adjusted even if the handle itself did
    // not have to move.
    adjustEdges(rect);
}

void CRectangleNode::setFocus()
{
    QGraphicsItem::setFocus(Qt::OtherFocusReason);
    if (scene() && !scene()->views().isEmpty()) {
        if (auto* view = dynamic_cast<CBaseGraphicsView*>(scene()->views().first()))
            view->focusOnScenePoint(pos());
    }
}

QByteArray CRectangleNode::serialize()
{
    // A state may be taken before the picture's first preview has given the scene its size: the handle then
    // has no place relative to the picture, and the state keeps the origin.
    return serializeItemState(pos(), m_sceneRect, m_itemVisible);
}

// Scales the stored fraction by the present scene size: (0.25, 0.375) becomes (400, 300) at 1600
// by 800. The scene rectangle must be known by then, since with a zero size the handle goes to the
// origin.
void CRectangleNode::deserialize(const QByteArray& state, bool, const QString&)
{
    QPointF relative;
    bool hasPosition = false;
    bool visible = true;
    bool hasVisible = false;
    readItemState(state, &relative, &hasPosition, &visible, &hasVisible);
    if (hasPosition)
        setPos(relative.x() * m_sceneRect.width(), relative.y() * m_sceneRect.height());
    if (hasVisible)
        setItemVisible(visible);
}

// Comparing bytes works because the map is written in key order, so equal contents give equal
// bytes.
bool CRectangleNode::isEqual(const QByteArray& first, const QByteArray& second)
{
    return first == second;
}
