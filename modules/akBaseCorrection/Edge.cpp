/*
 * Draws and drags the line through two points that it refers to but does not own. The points'
 * positions are the real geometry: adjust derives the border crossings and the direction from
 * them, and shape, boundingRect and paint work from those crossings, so adjust must run before the
 * line can be seen or hit. A drag moves the points rather than the line, first passing the wanted
 * positions through mappedTargets in mapped mode. The release then reports the drag by signal.
 */
#include "Edge.h"

#include "IProcessEngine.h"
#include "ImageBoundGeometry.h"
#include "ProcessEngineTypes.h"
#include "RectangleNode.h"

#include <utilsDll/logger.h>

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPixmap>

#include <cmath>

const char* const CEdge::penColorSettingsKey = "ZyxEdgePenColor";

CEdge::CEdge(CRectangleNode* source, CRectangleNode* destination, const QString& name)
    : m_source(source)
    , m_destination(destination)
    , m_solidPen(QBrush(QColor(193, 248, 0), Qt::SolidPattern), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin)
    , m_dashPen(QBrush(QColor(193, 248, 0), Qt::SolidPattern), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin)
    , m_name(name)
{
    // Also reaches into both points, so neither may be null; it gives the dashed pen its first
    // pattern as well.
    setHighlighted(false);
    setAcceptHoverEvents(true);
    setCursor(QCursor(QPixmap(QStringLiteral(":/icons/cursors/moveAll.png")), -1, -1));
    setZValue(1001);
    setVisible(false);
    source->addEdge(this);
    destination->addEdge(this);
}

void CEdge::setItemVisible(bool visible)
{
    // Kept apart from QGraphicsItem's own visibility, which also turns false when a parent is
    // hidden; the saved state uses this flag.
    m_itemVisible = visible;
    setVisible(visible);
}

void CEdge::setColor(const QColor& color)
{
    m_solidPen.setColor(color);
    m_dashPen.setColor(color);
    update();
}

void CEdge::setHighlighted(bool highlighted)
{
    // The pattern is in pen widths: 3.5 at width 2 and 7 at the cosmetic width both give 7-pixel dashes.
    m_solidPen.setWidth(highlighted ? 2 : 0);
    m_dashPen.setWidth(highlighted ? 2 : 0);
    m_dashPen.setDashPattern(highlighted ? QVector<qreal>{3.5, 3.5} : QVector<qreal>{7, 7});
    update();
    m_source->setHovered(highlighted);
    m_destination->setHovered(highlighted);
}

void CEdge::adjust(const QRectF& rect)
{
    // Must come before the border points change, because boundingRect is computed from them.
    prepareGeometryChange();
    m_borderPointCount = 0;
    bool taken[2] = {false, false};
    const QPointF s = m_source->pos();
    const QPointF d = m_destination->pos();
    const double dX = d.x() - s.x();
    const double dY = d.y() - s.y();
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // Slot 0 is the border point on the source's side, slot 1 the one on the destination's; a tie
    // goes to the destination. paint relies on this to join each dashed part to the right point.
    auto slotOf = [&](const QPointF& p) {
        const QPointF toD = p - d, toS = p - s;
        return QPointF::dotProduct(toD, toD) <= QPointF::dotProduct(toS, toS) ? 1 : 0;
    };
    // A taken slot drops the new crossing, so a corner met by two sides counts once. In a 200 x
    // 100 rect at the origin, the line from (40, 10) to (80, 20) meets the top at (0, 0); the left
    // side gives (0, 0) again and is dropped, and the right side then supplies (200, 50).
    auto place = [&](const QPointF& p, bool checkTaken) {
        const int slot = slotOf(p);
        if (checkTaken && taken[slot])
            return;
        m_borderPoints[slot] = p;
        taken[slot] = true;
        ++m_borderPointCount;
    };
    // A horizontal line never crosses top or bottom, and the test avoids dividing by zero.
    // Coinciding points skip both blocks and leave no crossings, so nothing is drawn.
    if (dY != 0) {
        const double top = (y - s.y()) * dX / dY + s.x();
        if (x <= top && top <= x + w)
            place(QPointF(top, y), false);
        const double bottom = dX * (y + h - s.y()) / dY + s.x();
        if (x <= bottom && bottom <= x + w)
            place(QPointF(bottom, y + h), true);
    }
    if (m_borderPointCount <= 1 && dX != 0) {
        const double left = (x - s.x()) * dY / dX + s.y();
        if (y <= left && left <= y + h)
            place(QPointF(x, left), true);
        if (m_borderPointCount <= 1) {
            const double right = dY * (x + w - s.x()) / dX + s.y();
            if (y <= right && right <= y + h)
                place(QPointF(x + w, right), true);
        }
    }
    const double length = std::hypot(dX, dY);
    // A unit vector, for example (30, 40) gives (0.6, 0.8). Points at most one unit apart give a
    // null direction.
    m_direction = length > 1 ? QPointF(dX, dY) / length : QPointF();
    m_source->update();
    m_destination->update();
    // This is also the rect that serialize and deserialize measure the line's position against.
    if (scene())
        scene()->setSceneRect(rect);
}

QPainterPath CEdge::shape() const
{
    QPainterPath path;
    if (m_borderPointCount != 2)
        return path;
    const QPointF a = m_borderPoints[0];
    const QPointF b = m_borderPoints[1];
    const double length = QLineF(a, b).length();
    if (length <= 0)
        return path;
    double sx = 1, sy = 1;
    if (scene() && !scene()->views().isEmpty()) {
        const QTransform t = scene()->views().first()->viewportTransform();
        sx = t.m11();
        sy = t.m22();
    }
    // Half the width of the grab band, perpendicular to the line and divided by the zoom so that
    // it stays 10 screen pixels on each side. For a line from (0, 50) to (100, 50) at zoom 2, n is
    // (0, 5): 5 scene units, or 10 pixels.
    const QPointF n(10 * (a.y() - b.y()) / (length * sx), -10 * (a.x() - b.x()) / (length * sy));
    path.moveTo(a - n);
    path.lineTo(a + n);
    path.lineTo(b + n);
    path.lineTo(b - n);
    path.closeSubpath();
    return path;
}

QRectF CEdge::boundingRect() const
{
    return shape().controlPointRect();
}

void CEdge::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_borderPointCount != 2)
        return;
    // Drawn in device pixels so the pens keep their width and dash length at every zoom.
    const QTransform world = painter->worldTransform();
    painter->save();
    painter->resetTransform();
    const QPointF s = world.map(m_source->pos());
    const QPointF d = world.map(m_destination->pos());
    painter->setPen(m_dashPen);
    painter->drawLine(world.map(m_borderPoints[0]), s);
    painter->drawLine(d, world.map(m_borderPoints[1]));
    painter->setPen(m_solidPen);
    painter->drawLine(s, d);
    painter->restore();
}

void CEdge::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverEnterEvent(event);
    setHighlighted(true);
}

void CEdge::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverLeaveEvent(event);
    setHighlighted(false);
}

void CEdge::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // No base handling: the press stays accepted so the line gets the moves and the release.
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // Moves are measured from the press and applied to these start positions, not added up step by
    // step, so a line held back at the border catches up with the cursor when it returns.
    m_pressPos = event->pos();
    m_sourceStartPos = m_source->pos();
    m_destinationStartPos = m_destination->pos();
}

// Tests both wanted positions in input-image coordinates. An end off the image is pulled to the
// border and the other end shifted with it, which keeps the line's length and direction in the
// scene.
bool CEdge::mappedTargets(const QPointF& s, const QPointF& d, QPointF* ps, QPointF* pd) const
{
    IProcessEngine* engine = m_source->processEngine();
    ZYX_ASSERT(engine);
    if (!engine)
        return false;
    const QSize size = engine->getOriginalImageSize();
    ZYX_ASSERT(size.width() > 0 && size.height() > 0);
    const QRectF image(QPointF(0, 0), QSizeF(size));
    auto toImage = [engine](const QPointF& p) { return engine->mapPoint(p, PointMappingMode::ResultToInput); };
    auto toScene = [engine](const QPointF& p) { return engine->mapPoint(p, PointMappingMode::InputToResult); };
    const bool sourceOk = isPointInRectOrNearBorder(image, toImage(s));
    const bool destinationOk = isPointInRectOrNearBorder(image, toImage(d));
    *ps = s;
    *pd = d;
    QPointF f, a;
    if (!sourceOk) {
        const QPointF q = constrainPointToRectBorder(image, toImage(s));
        // A result of (0, 0) is taken as no border point found, and the move is refused.
        if (q == QPointF(0, 0))
            return false;
        f = toScene(q);
        // Computed before the outputs are written: mouseMoveEvent passes the same variables as
        // inputs and outputs, so writing *ps also changes s. With s (-10, 50), d (40, 50) and f
        // (0, 50), a is (50, 50).
        a = f + (d - s);
        *ps = f;
        *pd = a;
    }
    if (!destinationOk) {
        const QPointF q = constrainPointToRectBorder(image, toImage(d));
        if (q == QPointF(0, 0))
            return false;
        const QPointF g = toScene(q);
        const QPointF b = g + (s - d);
        *ps = b;
        *pd = g;
        // With both ends off the image, the pair held at the source wins if its other end is on
        // the image; otherwise the pair held at the destination must pass the same test.
        if (!sourceOk) {
            if (isPointInRectOrNearBorder(image, toImage(a))) {
                *ps = f;
                *pd = a;
            } else if (!isPointInRectOrNearBorder(image, toImage(b))) {
                return false;
            }
        }
    }
    return true;
}

void CEdge::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPointF delta = event->pos() - m_pressPos;
    QPointF ps = m_sourceStartPos + delta;
    QPointF pd = m_destinationStartPos + delta;
    // A refused move leaves the points where the last accepted one put them.
    if (m_mappedMove && !mappedTargets(ps, pd, &ps, &pd))
        return;
    m_source->setPos(ps);
    m_destination->setPos(pd);
}

void CEdge::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_dragging = false;
    const QPointF d = event->pos() - m_pressPos;
    // A plain click sends nothing. The distance is the cursor's, not the points', and the null
    // node tells receivers that the line itself was dragged.
    if (qAbs(d.x()) > 1e-12 || qAbs(d.y()) > 1e-12)
        emit onMouseReleaseEventSignal(nullptr, this, event);
}

QRectF CEdge::currentSceneRect() const
{
    return scene() ? scene()->sceneRect() : QRectF();
}

QByteArray CEdge::serialize()
{
    // Covers the line's own position and visibility; the two points' positions are not part of it.
    return serializeItemState(pos(), currentSceneRect(), m_itemVisible);
}

void CEdge::deserialize(const QByteArray& state, bool, const QString&)
{
    QPointF relative;
    bool hasPosition = false;
    bool visible = false;
    bool hasVisible = false;
    // An empty or damaged state puts the line at the origin, hidden.
    readItemState(state, &relative, &hasPosition, &visible, &hasVisible);
    const QRectF r = currentSceneRect();
    // The stored position is a fraction of the scene rect: (0.25, 0.5) in a 400 x 200 scene gives
    // (100, 100). Without a scene the rect is empty and the line goes to the origin.
    setPos(relative.x() * r.width(), relative.y() * r.height());
    setItemVisible(hasVisible && visible);
}
