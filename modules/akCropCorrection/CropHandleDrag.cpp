// The handle-drag solver of the crop rectangle: a candidate body from the dragged handle and the fixed
// opposite side, the ratio, the minimum size, the bounds (result image, or the opened image through the
// projection of the corrected picture) and the turn between portrait and landscape. Also the test
// whether the body lies inside the opened image.
#include "CropGraphicsRect.h"

#include "IProcessEngine.h"
#include "ProcessEngineTypes.h"
#include "applicationInterface.h"
#include "ImageBoundGeometry.h"
#include "utilsDll/logger.h"

#include <QGraphicsScene>

#include <cmath>

namespace {

// Logs through the caller's line number, so the log points at the place that needed the engine and
// not at this helper. The result may still be null, and callers have to test it.
IProcessEngine* applicationEngine(int line)
{
    IProcessEngine* engine = getProcessEngine();
    if (!engine)
        ZYX_zox2::logAssertion("ASSERT", __FILE__, line);
    return engine;
}

// The scene's own frame: the processed result with its top left corner at (0, 0).
QRectF resultBounds(IProcessEngine* engine)
{
    return QRectF(QPointF(0, 0), QSizeF(engine->getCashedSizeOfProcessedResultImage()));
}

// The opened image in its own pixels. Scene points have to pass through ResultToInput before they
// are compared with it.
QRectF imageBounds(IProcessEngine* engine)
{
    return QRectF(QPointF(0, 0), QSizeF(engine->getOriginalImageSize()));
}

// An empty or invalid size counts as no picture; callers then skip the bounds test instead of
// refusing every point.
bool hasArea(const QRectF& r)
{
    return r.width() > 0 && r.height() > 0;
}

} // namespace

bool CCropGraphicsRect::hasRatio() const
{
    return !isUnconstrainedRatio(m_aspectRatio);
}

// The ratio is width over height: with an effective ratio of 1.5 a width of 300 gives a height of
// 200. A factor of 0 returns the width itself, which avoids the division and gives a square.
qreal CCropGraphicsRect::heightForWidth(qreal w) const
{
    const double k = effectiveRatio(m_aspectRatio);
    return k != 0 ? w / k : w;
}

qreal CCropGraphicsRect::widthForHeight(qreal h) const
{
    const double k = effectiveRatio(m_aspectRatio);
    return k != 0 ? h * k : h;
}

// The last gate of a drag. The constraint decides which frame counts: on, the corners are
// projected into the opened image; off, they are compared with the result directly. Without an
// engine or a picture there is nothing to leave, so the answer is true.
bool CCropGraphicsRect::cornersWithinBounds(const QVector<QPointF>& corners) const
{
    IProcessEngine* engine = getProcessEngine();
    if (!engine)
        return true;
    if (m_module.isConstrainToImage()) {
        const QRectF a = imageBounds(engine);
        if (!hasArea(a))
            return true;
        const QVector<QPointF> projected = engine->mapPoints(corners, PointMappingMode::ResultToInput);
        // Fewer or more points than were sent cannot be matched to the corners, so the drag step
        // is refused.
        if (projected.size() != corners.size())
            return false;
        for (const QPointF& corner : projected)
            if (!isPointInRectOrNearBorder(a, corner))
                return false;
        return true;
    }
    const QRectF b = resultBounds(engine);
    if (!hasArea(b))
        return true;
    for (const QPointF& corner : corners)
        if (!isPointInRectOrNearBorder(b, corner))
            return false;
    return true;
}

// One step of a handle drag. The turn between portrait and landscape is tried first, with the
// point the mouse asked for; otherwise a candidate body is built from the proposed point, raised
// to the minimum size and tested. The body changes only at the very end, so a refused step leaves
// it exactly as it was.
void CCropGraphicsRect::onPointPosWillChanged(CCropPoint* handle, const QPointF& proposed, const QPointF& requested)
{
    if (flipOrientationIfNeeded(handle, requested))
        return;
    // With this flag up a handle's new position is not a drag, and it must not resize the body.
    if (m_isPointsMovedByMainRect)
        return;
    IProcessEngine* engine = applicationEngine(__LINE__);
    if (!engine)
        return;
    QPointF p = proposed;
    const QRectF a = imageBounds(engine);
    const QRectF b = resultBounds(engine);
    // Outside the result a free drag goes on from a point projected onto the border. With a ratio
    // the step is dropped, because moving the point on its own would change the proportions.
    if (!b.contains(p)) {
        if (hasRatio())
            return;
        p = projectPointOnRect(b, p);
    }
    if (m_module.isConstrainToImage()) {
        // The same rule in the opened image's frame: the point is projected there, put on the
        // border and mapped back. With a ratio it stays as it is, and the corner test below
        // decides.
        const QPointF q = engine->mapPoint(p, PointMappingMode::ResultToInput);
        // Without an opened image there is no projection and nothing to keep inside.
        if (hasArea(a) && !a.contains(q) && !hasRatio())
            p = engine->mapPoint(projectPointOnRect(a, q), PointMappingMode::InputToResult);
    }

    // Working copies: the resize methods write into these, while the body and its handles keep the
    // old layout they measure from.
    QRectF rect = m_mainRect->rect();
    QPointF pos = m_mainRect->pos();
    if (handle == m_leftTop)
        resizeFromLeftTop(p, pos, rect);
    else if (handle == m_rightBottom)
        resizeFromRightBottom(p, pos, rect);
    else if (handle == m_rightTop)
        resizeFromRightTop(p, pos, rect);
    else if (handle == m_leftBottom)
        resizeFromLeftBottom(p, pos, rect);
    else if (handle == m_midleTop)
        resizeFromMidleTop(p, pos, rect);
    else if (handle == m_midleBottom)
        resizeFromMidleBottom(p, pos, rect);
    else if (handle == m_leftMidle)
        resizeFromLeftMidle(p, pos, rect);
    else if (handle == m_rightMidle)
        resizeFromRightMidle(p, pos, rect);
    else
        ZYX_ASSERT(false);
    // Has to come before the bounds test, since raising the size to the minimum can push a corner
    // out of the bounds.
    enforceMinimumSize(handle, pos, rect);
    if (!cornersWithinBounds(cropBodyCorners(pos, rect)))
        return;
    // Rectangle and position belong together, and relayout() must follow: the next step reads the
    // fixed side from the handles' positions.
    m_mainRect->setRect(rect);
    m_mainRect->setPos(pos);
    relayout();
}

// ---- The resize family: the new item rectangle is always at the origin ----

void CCropGraphicsRect::resizeFromLeftTop(const QPointF& p, QPointF& pos, QRectF& rect)
{
    // The right bottom corner stays fixed. With it at (400, 250) and p at (100, 50) the body is
    // 300 by 200 at p. A point dragged past the corner gives a negative size, which
    // enforceMinimumSize() raises to the minimum.
    const QPointF rb = m_rightBottom->pos();
    rect = QRectF(0, 0, rb.x() - p.x(), rb.y() - p.y());
    pos = p;
}

// The left top corner stays fixed, so the position does not change and only the size follows the
// point.
void CCropGraphicsRect::resizeFromRightBottom(const QPointF& p, QPointF& pos, QRectF& rect)
{
    const QPointF lt = m_leftTop->pos();
    rect = QRectF(0, 0, p.x() - lt.x(), p.y() - lt.y());
    pos = lt;
}

// The left bottom corner stays fixed. For a body from (100, 120) to (400, 320) and p at (500, 80),
// the size becomes 400 by 240 and the top moves to 320 - 240 = 80.
void CCropGraphicsRect::resizeFromRightTop(const QPointF& p, QPointF& pos, QRectF& rect)
{
    const QPointF lt = m_leftTop->pos();
    const QPointF rb = m_rightBottom->pos();
    const QPointF bl = m_mainRect->mapToScene(m_mainRect->rect().bottomLeft());
    rect = QRectF(0, 0, p.x() - lt.x(), rb.y() - p.y());
    pos = QPointF(bl.x(), bl.y() - rect.height());
}

// The right top corner stays fixed: its x comes from the right bottom handle and its y from the
// left top one.
void CCropGraphicsRect::resizeFromLeftBottom(const QPointF& p, QPointF& pos, QRectF& rect)
{
    const QPointF lt = m_leftTop->pos();
    const QPointF rb = m_rightBottom->pos();
    rect = QRectF(0, 0, rb.x() - p.x(), p.y() - lt.y());
    pos = QPointF(p.x(), lt.y());
}

// Only the point's y counts; the middle of the bottom side stays fixed. With a ratio of 1.5 and a
// 300 by 200 body at (100, 100), a drag to y = 200 gives a height of 100, a width of 150 and the
// position (175, 200).
void CCropGraphicsRect::resizeFromMidleTop(const QPointF& p, QPointF& pos, QRectF& rect)
{
    const QPointF lt = m_leftTop->pos();
    const QPointF rb = m_rightBottom->pos();
    const QRectF body = m_mainRect->rect();
    const QPointF m = m_mainRect->mapToScene(QPointF(body.center().x(), body.bottom()));
    const double height = rb.y() - p.y();
    const double width = hasRatio() ? widthForHeight(height) : rb.x() - lt.x();
    rect = QRectF(0, 0, width, height);
    pos = QPointF(m.x() - width / 2, m.y() - height);
}

// The mirror case: the middle of the top side stays fixed, and with a ratio the width grows or
// shrinks evenly to both sides of it.
void CCropGraphicsRect::resizeFromMidleBottom(const QPointF& p, QPointF& pos, QRectF& rect)
{
    const QPointF lt = m_leftTop->pos();
    const QPointF rb = m_rightBottom->pos();
    const QRectF body = m_mainRect->rect();
    const QPointF m = m_mainRect->mapToScene(QPointF(body.center().x(), body.top()));
    const double height = p.y() - lt.y();
    const double width = hasRatio() ? widthForHeight(height) : rb.x() - lt.x();
    rect = QRectF(0, 0, width, height);
    pos = QPointF(m.x() - width / 2, m.y());
}

// Only the point's x counts; the middle of the right side stays fixed. With a ratio of 2 and a 400
// by 200 body at (100, 100), a drag to x = 300 gives 200 by 100 at (300, 150).
void CCropGraphicsRect::resizeFromLeftMidle(const QPointF& p, QPointF& pos, QRectF& rect)
{
    const QPointF lt = m_leftTop->pos();
    const QPointF rb = m_rightBottom->pos();
    const QRectF body = m_mainRect->rect();
    const QPointF m = m_mainRect->mapToScene(QPointF(body.right(), body.center().y()));
    const double width = rb.x() - p.x();
    const double height = hasRatio() ? heightForWidth(width) : rb.y() - lt.y();
    rect = QRectF(0, 0, width, height);
    pos = QPointF(m.x() - width, m.y() - height / 2);
}

// The middle of the left side stays fixed, and with a ratio the height changes evenly above and
// below it.
void CCropGraphicsRect::resizeFromRightMidle(const QPointF& p, QPointF& pos, QRectF& rect)
{
    const QPointF lt = m_leftTop->pos();
    const QPointF rb = m_rightBottom->pos();
    const QRectF body = m_mainRect->rect();
    const QPointF m = m_mainRect->mapToScene(QPointF(body.left(), body.center().y()));
    const double width = p.x() - lt.x();
    const double height = hasRatio() ? heightForWidth(width) : rb.y() - lt.y();
    rect = QRectF(0, 0, width, height);
    pos = QPointF(m.x(), m.y() - height / 2);
}

// Raises a side below kMinimumCropSide and then sets the position again, so that the side opposite
// the handle does not shift. Negative sizes from a handle dragged past that side are caught here
// too.
void CCropGraphicsRect::enforceMinimumSize(CCropPoint* handle, QPointF& pos, QRectF& rect)
{
    const bool ratio = hasRatio();
    // The handles still stand on the old body, so they give the fixed side and the centre lines.
    // Drags of the right or bottom need no shift along their own axis, since the position is
    // already the fixed side.
    auto fixPosition = [&] {
        if (ratio) {
            if (handle == m_midleTop || handle == m_midleBottom)
                pos.setX(m_midleTop->x() - rect.width() / 2);
            if (handle == m_leftMidle || handle == m_rightMidle)
                pos.setY(m_rightMidle->y() - rect.height() / 2);
        }
        if (handle == m_leftBottom || handle == m_leftMidle || handle == m_leftTop)
            pos.setX(m_rightMidle->x() - rect.width());
        if (handle == m_leftTop || handle == m_midleTop || handle == m_rightTop)
            pos.setY(m_midleBottom->y() - rect.height());
    };
    auto widen = [&] {
        rect.setWidth(kMinimumCropSide);
        if (ratio)
            rect.setHeight(heightForWidth(kMinimumCropSide));
        fixPosition();
    };
    if (rect.width() < kMinimumCropSide)
        widen();
    if (rect.height() < kMinimumCropSide) {
        if (ratio)
            rect.setWidth(widthForHeight(kMinimumCropSide));
        rect.setHeight(kMinimumCropSide);
        fixPosition();
    }
    // Fixing the height can narrow the body again. With a ratio of 0.5, a 40 by 20 candidate
    // becomes 16 by 32 in the step above, and this second pass makes it 32 by 64.
    if (rect.width() < kMinimumCropSide)
        widen();
}

// ---- Turning between portrait and landscape ----

bool CCropGraphicsRect::flipOrientationIfNeeded(CCropPoint* handle, const QPointF& requested)
{
    // A ratio of practically 0 has no inverse to turn to.
    if (std::fabs(m_aspectRatio) < 1e-7)
        return false;
    QPointF opposite;
    if (!handle->isOnInnerSideOfOppositeCorner(requested, opposite))
        return false;
    // A square is its own inverse, so a turn would change nothing.
    if (m_aspectRatio == 1)
        return false;
    // Whole units only, so that a fraction of a pixel near the diagonal does not turn the body.
    // With a portrait ratio, distances of 300.9 and 300.4 both count as 300 and nothing happens,
    // while 310 across and 300 down asks for landscape.
    const double dx = std::fabs(std::trunc(requested.x() - opposite.x()));
    const double dy = std::fabs(std::trunc(requested.y() - opposite.y()));
    const bool wanted = m_aspectRatio < 1 ? dx > dy : dx < dy;
    return wanted && flipOrientation(handle->cornerType());
}

// The corner that stays fixed while the given one is dragged, worked out from the body's position
// and size, which relies on the item rectangle starting at the origin.
QPointF CCropGraphicsRect::oppositeCorner(CCropPoint::CornerType corner) const
{
    const QPointF pos = m_mainRect->pos();
    const double w = m_mainRect->rect().width();
    const double h = m_mainRect->rect().height();
    switch (corner) {
    case CCropPoint::RightTop:
        return QPointF(pos.x(), pos.y() + h);
    case CCropPoint::LeftBottom:
        return QPointF(pos.x() + w, pos.y());
    case CCropPoint::RightBottom:
        return pos;
    case CCropPoint::LeftTop:
        break;
    default:
        ZYX_ASSERT(false);
    }
    return QPointF(pos.x() + w, pos.y() + h);
}

// Replaces the ratio by its inverse and rebuilds the body about the corner opposite the dragged
// one. When it returns false, both ratio and body are as before.
bool CCropGraphicsRect::flipOrientation(CCropPoint::CornerType corner)
{
    if (m_isPointsMovedByMainRect || !hasRatio())
        return false;
    const QRectF s(scene() ? scene()->sceneRect().toRect() : QRect());
    const QPointF anchor = oppositeCorner(corner);
    // The member has to change before flippedRect() runs, because the size helpers read it; the
    // old value is kept for a refused turn.
    const double old = m_aspectRatio;
    if (old != 0)
        m_aspectRatio = 1 / old;
    IProcessEngine* engine = applicationEngine(__LINE__);
    // The first guess is the body with its sides swapped: 300 by 200 becomes 200 by 300.
    QRectF rect(0, 0, m_mainRect->rect().height(), m_mainRect->rect().width());
    QPointF pos = m_mainRect->pos();
    flippedRect(s, corner, rect, pos, anchor);

    // A missing engine gives an empty rectangle, which skips the block below and with it every use
    // of the pointer.
    const QRectF a = engine ? imageBounds(engine) : QRectF();
    if (m_module.isConstrainToImage() && hasArea(a)) {
        const QVector<QPointF> c = cropBodyCorners(pos, rect); // BL, BR, TL, TR
        // The three corners other than the fixed one.
        QVector<QPointF> tested;
        switch (corner) {
        case CCropPoint::RightTop:
            tested = {c[1], c[2], c[3]};
            break;
        case CCropPoint::LeftBottom:
            tested = {c[0], c[1], c[2]};
            break;
        case CCropPoint::RightBottom:
            tested = {c[0], c[1], c[3]};
            break;
        default:
            tested = {c[0], c[2], c[3]};
        }
        for (const QPointF& point : tested) {
            if (!isPointInRectOrNearBorder(a, engine->mapPoint(point, PointMappingMode::ResultToInput))) {
                m_aspectRatio = old;
                return false;
            }
        }
    }
    // The module hears of the turn only after the tests have passed, so a refused one does not
    // touch its ratio.
    m_module.invertCropRatio();
    m_mainRect->setRect(rect);
    m_mainRect->setPos(pos);
    relayout();
    // The handles are given the ratio separately from m_aspectRatio, so a turn has to pass it on
    // to them as well.
    for (CCropPoint* handle : handles())
        handle->setCropRatioValue(effectiveRatio(m_aspectRatio));
    // Moving the items must not have enlarged the scene, since the room for the body was measured
    // from s.
    const QRectF again(scene() ? scene()->sceneRect().toRect() : QRect());
    ZYX_ASSERT(cropFuzzyEqualRect(again, s));
    return true;
}

// Fits the swapped body into the room between the fixed corner and the scene's edges, keeping the
// new ratio. The scene is taken to start at (0, 0), as only its width and height are used.
void CCropGraphicsRect::flippedRect(const QRectF& s, CCropPoint::CornerType corner, QRectF& rect, QPointF& pos,
                                    QPointF anchor)
{
    const double a = anchor.x();
    const double b = anchor.y();
    // The space on the dragged corner's side of the anchor. For a right top drag with the anchor
    // at (200, 400) in a 1000 by 600 scene it is 800 by 400.
    QSizeF room;
    switch (corner) {
    case CCropPoint::RightTop:
        room = QSizeF(s.width() - a, b);
        break;
    case CCropPoint::LeftBottom:
        room = QSizeF(a, s.height() - b);
        break;
    case CCropPoint::RightBottom:
        room = QSizeF(s.width() - a, s.height() - b);
        break;
    case CCropPoint::LeftTop:
        room = QSizeF(a, b);
        break;
    default:
        ZYX_ASSERT(false);
        room = QSizeF(a, b);
    }
    const double k = effectiveRatio(m_aspectRatio);
    double width = rect.width();
    double height = rect.height();
    // Width first, then height, each step restoring the ratio. With a ratio of 2/3, 200 by 300 in
    // a room of 150 by 180 becomes 150 by 225 and then 120 by 180.
    if (width > room.width()) {
        width = room.width();
        height = heightForWidth(room.width());
    }
    if (height > room.height()) {
        width = widthForHeight(room.height());
        height = room.height();
    }
    // Both minimums are expressed through the height, because the width is derived from it
    // afterwards. With a ratio of 0.5, a width of 20 sets the height to 64 and so the width to 32.
    if (width < kMinimumCropSide)
        height = k != 0 ? kMinimumCropSide / k : kMinimumCropSide;
    if (height < kMinimumCropSide)
        height = kMinimumCropSide;
    width = widthForHeight(height);
    switch (corner) {
    case CCropPoint::RightTop:
        pos = QPointF(a, b - height);
        break;
    case CCropPoint::LeftBottom:
        pos = QPointF(a - width, b);
        break;
    // The position passed in is already the fixed left top corner.
    case CCropPoint::RightBottom:
        break;
    default:
        pos = QPointF(a - width, b - height);
    }
    // The minimum size can be larger than the room, so the body is moved back from the right and
    // bottom edges: at x = 980 in a scene 1000 wide, a width of 32 gives x = 968.
    if (pos.x() + width > s.width())
        pos.setX(s.width() - width);
    if (pos.y() + height > s.height())
        pos.setY(s.height() - height);
    rect = QRectF(0, 0, width, height);
}

// ---- Image fit ----

bool CCropGraphicsRect::isMainRectInsideImage() const
{
    // Tests the four corners only; isMainRectBorderOnImage() is the finer test along the sides.
    return arePointsOnImage(cropBodyCorners(m_mainRect->pos(), m_mainRect->rect()));
}

bool CCropGraphicsRect::isMainRectBorderOnImage() const
{
    // A lens correction bends the picture's edges: between two corners on the picture an edge of the body
    // may cross the fill around it.
    const QRectF r(m_mainRect->pos() + m_mainRect->rect().topLeft(), m_mainRect->rect().size());
    // Each side gets 33 points, both ends included, 132 in all. On a side of 640 pixels that is
    // one every 20 pixels.
    const int samples = 32;
    QVector<QPointF> border;
    border.reserve(4 * (samples + 1));
    for (int i = 0; i <= samples; ++i) {
        const double a = double(i) / samples;
        border << QPointF(r.left() + a * r.width(), r.top()) << QPointF(r.left() + a * r.width(), r.bottom())
               << QPointF(r.left(), r.top() + a * r.height()) << QPointF(r.right(), r.top() + a * r.height());
    }
    return arePointsOnImage(border);
}

// Shared by both image tests. The points are projected in a single call, and the first one off the
// image ends the test. No engine or no image counts as being on it.
bool CCropGraphicsRect::arePointsOnImage(const QVector<QPointF>& scenePoints) const
{
    IProcessEngine* engine = applicationEngine(__LINE__);
    if (!engine)
        return true;
    const QRectF a = imageBounds(engine);
    if (!hasArea(a))
        return true;
    for (const QPointF& point : engine->mapPoints(scenePoints, PointMappingMode::ResultToInput))
        if (!isPointInRectOrNearBorder(a, point))
            return false;
    return true;
}
