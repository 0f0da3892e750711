// The crop rectangle controller: construction, layout of handles and grid lines around the body,
// fitting to a ratio, the fractions of the scene, the grid switch, the saved state and the hover light.
#include "CropGraphicsRect.h"

#include "FocusController.h"
#include "stateMapBytes.h"
#include "utilsDll/logger.h"

#include <QDataStream>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QVariantMap>

#include <cmath>

namespace {

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

// Position and size are rounded separately, so the right edge is the sum of two rounded numbers.
// Without a scene the result is an empty rectangle at the origin.
QRectF roundedSceneRect(const QGraphicsScene* scene)
{
    const QRectF s = scene ? scene->sceneRect() : QRectF();
    return QRectF(roundHalfUp(s.x()), roundHalfUp(s.y()), roundHalfUp(s.width()), roundHalfUp(s.height()));
}

} // namespace

// The order is bottom-left, bottom-right, top-left, top-right. The rectangle's own offset counts
// too, so it need not start at (0, 0).
QVector<QPointF> cropBodyCorners(const QPointF& pos, const QRectF& rect)
{
    return {pos + QPointF(rect.x(), rect.y() + rect.height()),
            pos + QPointF(rect.x() + rect.width(), rect.y() + rect.height()), pos + QPointF(rect.x(), rect.y()),
            pos + QPointF(rect.x() + rect.width(), rect.y())};
}

// The order matters. The body comes first because each handle keeps a reference to it, and the
// first layout needs all handles and grid lines in place. The module is connected last, so that
// first layout does not reach it through cropRectMoved.
CCropGraphicsRect::CCropGraphicsRect(CCropCorrection& module, QGraphicsItemGroup* group, QObject* parent)
    : QObject(parent)
    , m_module(module)
{
    m_mainRect = new CCropRect(group, QString());
    new FocusController(this, {QPointer<QObject>(m_mainRect)});
    connect(m_mainRect, &CCropRect::itemPosChanged, this, &CCropGraphicsRect::onMainRectPosChanged);
    connect(m_mainRect, &CCropRect::mouseEntered, this, &CCropGraphicsRect::onItemEntered);
    connect(m_mainRect, &CCropRect::mouseLeaved, this, &CCropGraphicsRect::onItemLeaved);

    struct HandlePlace {
        const char* name;
        CCropPoint** member;
        CCropPoint::MoveDirection direction;
        CCropPoint::CornerType corner;
    };
    // Each row holds the address of a member pointer, which the loop below fills. Until the loop
    // is done, handles() would return unset pointers.
    const HandlePlace places[] = {
        {"CropLeftTop", &m_leftTop, CCropPoint::AnyDirection, CCropPoint::LeftTop},
        {"CropMidleTop", &m_midleTop, CCropPoint::Vertical, CCropPoint::NoCorner},
        {"CropRightTop", &m_rightTop, CCropPoint::AnyDirection, CCropPoint::RightTop},
        {"CropLeftMidle", &m_leftMidle, CCropPoint::Horizontal, CCropPoint::NoCorner},
        {"CropRightMidle", &m_rightMidle, CCropPoint::Horizontal, CCropPoint::NoCorner},
        {"CropLeftBottom", &m_leftBottom, CCropPoint::AnyDirection, CCropPoint::LeftBottom},
        {"CropMidleBottom", &m_midleBottom, CCropPoint::Vertical, CCropPoint::NoCorner},
        {"CropRightBottom", &m_rightBottom, CCropPoint::AnyDirection, CCropPoint::RightBottom},
    };
    for (const HandlePlace& place : places) {
        CCropPoint* handle = new CCropPoint(group, *m_mainRect, QString::fromLatin1(place.name));
        handle->setMoveDirection(place.direction);
        // setCornerType() asserts on NoCorner, so edge handles keep the default corner type and
        // the cursor of their direction.
        if (place.corner != CCropPoint::NoCorner)
            handle->setCornerType(place.corner);
        *place.member = handle;
    }
    for (CCropPoint* handle : handles()) {
        connect(handle, &CCropPoint::itemPosWillChanged, this, &CCropGraphicsRect::onPointPosWillChanged);
        connect(handle, &CCropPoint::mouseEntered, this, &CCropGraphicsRect::onItemEntered);
        connect(handle, &CCropPoint::mouseLeaved, this, &CCropGraphicsRect::onItemLeaved);
    }

    QPen gridPen(QBrush(Qt::white), 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    gridPen.setDashPattern({2, 2});
    // The offset skips the first dash, so each line begins with a gap of two.
    gridPen.setDashOffset(2);
    for (int i = 0; i < 4; ++i) {
        CLine* line = new CLine;
        line->setPen(gridPen);
        group->addToGroup(line);
        m_gridLines.append(line);
    }

    // Needs the handles and the four grid lines, since relayout() uses them without null checks.
    applyNormalizedRect();
    // The group must already be in a scene at this point; otherwise later changes of the scene's
    // size are not followed.
    if (QGraphicsScene* s = group->scene())
        connect(s, &QGraphicsScene::sceneRectChanged, this, &CCropGraphicsRect::onSceneRectChanged);
    connect(this, &CCropGraphicsRect::cropRectMoved, &m_module, &CCropCorrection::onCropRectMoved);
}

QGraphicsScene* CCropGraphicsRect::scene() const
{
    return m_mainRect->scene();
}

QList<CCropPoint*> CCropGraphicsRect::handles() const
{
    return {m_leftTop, m_midleTop, m_rightTop, m_leftMidle, m_rightMidle, m_leftBottom, m_midleBottom, m_rightBottom};
}

// Turns an unconstrained ratio into 0, the value the handles read as free movement.
qreal CCropGraphicsRect::effectiveRatio(qreal ratio)
{
    return isUnconstrainedRatio(ratio) ? 0 : ratio;
}

// The fractions given here are where the body starts from. relayout() then normally reads them
// back from the body, so they can differ afterwards, for example when the minimum size was used.
void CCropGraphicsRect::setCropRect(const NormalizedCropRect& rect)
{
    m_cropRect = rect;
    applyNormalizedRect();
}

// Keeps the ratio as given but hands the handles the effective one. The body is not resized;
// setCropRatioAndMoveRect() does that.
void CCropGraphicsRect::setCropRatio(qreal ratio)
{
    m_aspectRatio = ratio;
    for (CCropPoint* handle : handles())
        handle->setCropRatioValue(effectiveRatio(ratio));
}

void CCropGraphicsRect::setCropRatioAndMoveRect(qreal ratio)
{
    setCropRatio(ratio);
    if (isUnconstrainedRatio(ratio))
        return;
    // Corner drags start from the present shape, so the body must have the ratio before they can
    // keep it. The fit changes the body alone; relayout() brings the handles and grid lines after
    // it.
    fitMainRectToRatio();
    relayout();
}

void CCropGraphicsRect::setShowGrid(bool show)
{
    for (CLine* line : m_gridLines)
        line->setVisible(show);
}

QRectF CCropGraphicsRect::mainRectSceneRect() const
{
    return QRectF(m_mainRect->mapToScene(QPointF(0, 0)), m_mainRect->rect().size());
}

// Moves the body alone; the handles, grid lines and stored fractions stay behind until relayout()
// runs.
void CCropGraphicsRect::moveMainRectBy(QPointF offset)
{
    m_mainRect->setPos(m_mainRect->pos() + offset);
}

void CCropGraphicsRect::clearFocusAndRepaint()
{
    m_mainRect->clearFocus();
    // A null rectangle asks for a repaint of the whole scene.
    if (scene())
        scene()->update(QRectF());
}

// Without an explicit rectangle, a QGraphicsScene grows to hold its items, and the crop items
// would then change the size that the fractions refer to. The line number is the caller's, so the
// log points to the place that asked.
void CCropGraphicsRect::pinSceneRect(const QRectF& rounded, int line)
{
    if (!scene())
        return;
    scene()->setSceneRect(rounded);
    if (!cropFuzzyEqualRect(roundedSceneRect(scene()), rounded))
        ZYX_zox2::logAssertion("ASSERT", __FILE__, line);
}

void CCropGraphicsRect::applyNormalizedRect()
{
    // Read before the body moves, because moving items can enlarge a scene whose rectangle was not
    // set. The same value is pinned at the end.
    const QRectF s = roundedSceneRect(scene());
    QPointF position;
    QSizeF size;
    // A scene smaller than the minimum on either side cannot hold a valid crop, so the fractions
    // are ignored and the body becomes a minimum square at the top-left corner.
    if (s.width() < kMinimumCropSide || s.height() < kMinimumCropSide) {
        position = s.topLeft();
        size = QSizeF(kMinimumCropSide, kMinimumCropSide);
    } else {
        // In an 800 by 600 scene at the origin, the fractions 0.25, 0.1, 0.75, 0.9 give the
        // position (200, 60) and a size of 400 by 480.
        position = QPointF(s.x() + s.width() * m_cropRect.left, s.y() + s.height() * m_cropRect.top);
        size = QSizeF((m_cropRect.right - m_cropRect.left) * s.width(), (m_cropRect.bottom - m_cropRect.top) * s.height());
    }
    m_mainRect->setRect(QRectF(QPointF(0, 0), size));
    m_mainRect->setPos(position);
    // relayout() emits nothing while m_inOnSceneRectChanged is set, so listeners still learn the
    // new rectangle from this signal.
    emit cropRectChanged(mainRectSceneRect());
    relayout();
    pinSceneRect(s, __LINE__);
}

// The body is the source: handles and grid lines are placed from its position and size. Call this
// after any change to the body.
void CCropGraphicsRect::relayout()
{
    const QPointF p = m_mainRect->pos();
    const double w = m_mainRect->rect().width();
    const double h = m_mainRect->rect().height();
    m_isPointsMovedByMainRect = true;
    m_leftTop->setPos(p);
    m_rightTop->setPos(p.x() + w, p.y());
    m_leftBottom->setPos(p.x(), p.y() + h);
    m_rightBottom->setPos(p.x() + w, p.y() + h);
    // Edge handles are worked out from the corner handles, so the corners have to be placed first.
    m_midleTop->setPos((m_leftTop->x() + m_rightTop->x()) / 2, m_leftTop->y());
    m_leftMidle->setPos(m_leftTop->x(), (m_leftTop->y() + m_leftBottom->y()) / 2);
    m_rightMidle->setPos(m_rightBottom->x(), (m_rightTop->y() + m_rightBottom->y()) / 2);
    m_midleBottom->setPos((m_leftBottom->x() + m_rightBottom->x()) / 2, m_leftBottom->y());
    m_gridLines[0]->setLine(p.x(), p.y() + h / 3, p.x() + w, p.y() + h / 3);
    m_gridLines[1]->setLine(p.x(), p.y() + 2 * h / 3, p.x() + w, p.y() + 2 * h / 3);
    m_gridLines[2]->setLine(p.x() + w / 3, p.y(), p.x() + w / 3, p.y() + h);
    m_gridLines[3]->setLine(p.x() + 2 * w / 3, p.y(), p.x() + 2 * w / 3, p.y() + h);
    m_isPointsMovedByMainRect = false;
    // During a scene size change the stored fractions must survive, as they say where the crop
    // belongs in the new size. Reading them back from the body here would overwrite them.
    if (m_inOnSceneRectChanged)
        return;
    emit cropRectMoved();
    emit cropRectChanged(mainRectSceneRect());
    m_cropRect = normalizedCropRect();
}

// Takes the largest size of ratio k that fits in the present body, about the same centre. With a k
// of 0 the result is a square.
void CCropGraphicsRect::fitMainRectToRatio()
{
    const double k = effectiveRatio(m_aspectRatio);
    const QRectF old = m_mainRect->rect();
    const double w0 = old.width();
    const double h0 = old.height();
    const QRectF s = scene() ? scene()->sceneRect() : QRectF();
    QSizeF size;
    // Tries the full width first. A 400 by 300 body with k = 2 needs a height of 200 and becomes
    // 400 by 200; with k = 1 it would need 400, so the height decides and it becomes 300 by 300.
    const double h = k != 0 ? w0 / k : w0;
    if (h <= h0)
        size = QSizeF(w0, h);
    else
        size = k != 0 ? QSizeF(k * h0, h0) : QSizeF(h0, h0);
    // The minimum wins over staying inside the old body, and the other side grows with it to keep
    // the ratio. The width check cannot undo the height check: it only enlarges.
    if (size.height() < kMinimumCropSide)
        size = k != 0 ? QSizeF(kMinimumCropSide * k, kMinimumCropSide) : QSizeF(kMinimumCropSide, kMinimumCropSide);
    if (size.width() < kMinimumCropSide)
        size = k != 0 ? QSizeF(kMinimumCropSide, kMinimumCropSide / k) : QSizeF(kMinimumCropSide, kMinimumCropSide);
    // A 400 by 300 body at (100, 100) has its centre at (300, 250), so the new 400 by 200 size
    // goes to (100, 150). The checks below then push it back from the scene's borders.
    QPointF position = m_mainRect->pos() + old.center() - QPointF(size.width() / 2, size.height() / 2);
    if (position.x() < 0)
        position.setX(0);
    if (position.x() > s.width() - size.width())
        position.setX(s.width() - size.width());
    if (position.y() < 0)
        position.setY(0);
    if (position.y() > s.height() - size.height())
        position.setY(s.height() - size.height());
    m_mainRect->setRect(QRectF(QPointF(0, 0), size));
    m_mainRect->setPos(position);
}

CCropGraphicsRect::NormalizedCropRect CCropGraphicsRect::normalizedCropRect() const
{
    ZYX_ASSERT(scene());
    const QRectF s = scene() ? scene()->sceneRect() : QRectF();
    ZYX_ASSERT(s.width() != 0 && s.height() != 0);
    // Without a scene of any size the rectangle counts as the whole image.
    if (s.width() == 0 || s.height() == 0)
        return NormalizedCropRect();
    const QPointF tl = m_mainRect->mapToScene(QPointF(0, 0));
    const double w = m_mainRect->rect().width();
    const double h = m_mainRect->rect().height();
    // Sides are divided by the scene's size: a body at (200, 60) of 400 by 480 in an 800 by 600
    // scene gives 0.25, 0.1, 0.75, 0.9.
    return NormalizedCropRect(tl.x() / s.width(), tl.y() / s.height(), (tl.x() + w) / s.width(),
                              (tl.y() + h) / s.height());
}

// The ratio plays no part here: the body takes the scene's shape while m_aspectRatio stays as it
// was.
void CCropGraphicsRect::selectAllCanvas()
{
    const QRectF s = roundedSceneRect(scene());
    m_mainRect->setRect(0, 0, s.width(), s.height());
    m_mainRect->setPos(0, 0);
    relayout();
    pinSceneRect(s, __LINE__);
}

QByteArray CCropGraphicsRect::toByteArray() const
{
    const QRectF s = scene() ? scene()->sceneRect() : QRectF();
    const QRectF body = m_mainRect->rect();
    QVariantMap map;
    map.insert(QStringLiteral("isPointsMovedByMainRect"), m_isPointsMovedByMainRect);
    map.insert(QStringLiteral("cropRect"), QVariant(m_cropRect));
    map.insert(QStringLiteral("aspectRatio"), m_aspectRatio);
    map.insert(QStringLiteral("inOnSceneRectChanged"), m_inOnSceneRectChanged);
    // Position and size are saved as fractions of the scene, so the state can be restored into a
    // scene of another size.
    map.insert(QStringLiteral("mainRectPos"), QPointF(m_mainRect->x() / s.width(), m_mainRect->y() / s.height()));
    map.insert(QStringLiteral("mainRectRect"), QRectF(body.x() / s.width(), body.y() / s.height(),
                                                      body.width() / s.width(), body.height() / s.height()));
    return stateMapToBytes(map);
}

void CCropGraphicsRect::restoreState(const QByteArray& state)
{
    // Keeps relayout() below from announcing the restored crop as a new move. The earlier blocking
    // state is put back at the end, so a caller's own block stays in force.
    const bool wasBlocked = blockSignals(true);
    const QVariantMap map = stateMapFromBytes(state);
    // A key missing from the map leaves the current value alone, so a partial state is accepted.
    if (map.contains(QStringLiteral("isPointsMovedByMainRect")))
        m_isPointsMovedByMainRect = map.value(QStringLiteral("isPointsMovedByMainRect")).toBool();
    if (map.contains(QStringLiteral("cropRect")))
        m_cropRect = NormalizedCropRect(map.value(QStringLiteral("cropRect")));
    if (map.contains(QStringLiteral("aspectRatio")))
        m_aspectRatio = map.value(QStringLiteral("aspectRatio")).toDouble();
    if (map.contains(QStringLiteral("inOnSceneRectChanged")))
        m_inOnSceneRectChanged = map.value(QStringLiteral("inOnSceneRectChanged")).toBool();
    const QRectF s = scene() ? scene()->sceneRect() : QRectF();
    if (map.contains(QStringLiteral("mainRectRect"))) {
        const QRectF r = map.value(QStringLiteral("mainRectRect")).toRectF();
        m_mainRect->setRect(r.x() * s.width(), r.y() * s.height(), r.width() * s.width(), r.height() * s.height());
    }
    if (map.contains(QStringLiteral("mainRectPos"))) {
        const QPointF p = map.value(QStringLiteral("mainRectPos")).toPointF();
        m_mainRect->setPos(p.x() * s.width(), p.y() * s.height());
    }
    // Places the handles and grid lines around the restored body. Unless the scene-change flag is
    // set, this also replaces m_cropRect with fractions read from that body.
    relayout();
    blockSignals(wasBlocked);
}

void CCropGraphicsRect::setConstrainToImage(bool on)
{
    for (CCropPoint* handle : handles())
        handle->setConstrainToImage(on);
}

// Hover is kept per item because neighbouring items overlap: leaving a handle must not put out the
// light while the body is still under the pointer.
void CCropGraphicsRect::onItemEntered(QObject* item)
{
    m_hoveredItems[item] = true;
    updateHoverHighlight();
}

void CCropGraphicsRect::onItemLeaved(QObject* item)
{
    m_hoveredItems[item] = false;
    updateHoverHighlight();
}

// One hovered item lights up the body and all handles together. This also runs on leaving, so the
// size label is asked for again if another item is still hovered.
void CCropGraphicsRect::updateHoverHighlight()
{
    bool any = false;
    for (bool hovered : m_hoveredItems)
        any = any || hovered;
    for (CCropPoint* handle : handles())
        handle->setHighlighted(any);
    m_mainRect->setHighlighted(any);
    if (any)
        m_module.showCropSizeLabel();
}
