/*
 * Tests whether a point lies in or near a rectangle and pulls points onto its border. Both public
 * functions break the rectangle into the same ordered sides and share isNear, so they agree on
 * what counts as near. Nothing is stored between calls.
 */
#include "ImageBoundGeometry.h"

#include <QLineF>
#include <QPolygonF>
#include <QVector>

#include <array>
#include <cmath>

namespace {

const double kNear = 6.0;
const double kFlat = 1e-07;

// Corners bottom-left, top-left, top-right, bottom-right; sides left, top, right, bottom. Rules that
// pick "the first" side or corner rely on this order.
std::array<QPointF, 4> corners(const QRectF& r)
{
    return {QPointF(r.x(), r.y() + r.height()), QPointF(r.x(), r.y()), QPointF(r.x() + r.width(), r.y()),
        QPointF(r.x() + r.width(), r.y() + r.height())};
}

std::array<QLineF, 4> sides(const QRectF& r)
{
    const auto c = corners(r);
    return {QLineF(c[0], c[1]), QLineF(c[1], c[2]), QLineF(c[2], c[3]), QLineF(c[0], c[3])};
}

QPointF footOnLine(const QPointF& p, const QLineF& side)
{
    // Also catches a side of no length, which would otherwise divide by zero below. The foot lies
    // on the endless line through the side and may fall past its ends.
    if (qAbs(side.y2() - side.y1()) < kFlat)
        return QPointF(p.x(), side.y2());
    if (qAbs(side.x2() - side.x1()) < kFlat)
        return QPointF(side.x2(), p.y());
    const QPointF d = side.p2() - side.p1();
    const double t = QPointF::dotProduct(p - side.p1(), d) / QPointF::dotProduct(d, d);
    return side.p1() + t * d;
}

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

bool within(double v, double a, double b, double widen)
{
    // The ends come in either order: the left side runs from bottom to top, so its y1 is the
    // larger.
    return v >= qMin(a, b) - widen && v <= qMax(a, b) + widen;
}

bool isNear(const QPointF& p, const QLineF& side)
{
    const QPointF f = footOnLine(p, side);
    // Against a side from (0,0) to (100,0), the point (104,3) is near: its foot (104,0) is 3 away
    // and 4 past the end.
    return distance(p, f) < kNear && within(f.x(), side.x1(), side.x2(), kNear)
        && within(f.y(), side.y1(), side.y2(), kNear);
}

} // namespace

bool isPointInRectOrNearBorder(const QRectF& rect, const QPointF& p)
{
    const auto c = corners(rect);
    if (QPolygonF(QVector<QPointF>(c.begin(), c.end())).containsPoint(p, Qt::OddEvenFill))
        return true;
    for (const QLineF& side : sides(rect)) {
        if (isNear(p, side))
            return true;
    }
    return false;
}

QPointF constrainPointToRectBorder(const QRectF& rect, const QPointF& p)
{
    const auto edges = sides(rect);
    // The first near side wins, not the nearest: in a square from 0 to 100, (4,3) goes to the left
    // side as (0,3).
    for (const QLineF& side : edges) {
        if (isNear(p, side))
            return footOnLine(p, side);
    }

    QPointF result(0, 0);
    bool found = false;
    double best = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        const QLineF& side = edges[i];
        const QPointF f = footOnLine(p, side);
        const QLineF toPoint(f, p);
        QPointF crossing;
        if (toPoint.intersects(side, &crossing) == QLineF::NoIntersection)
            continue;
        if (!within(f.x(), side.x1(), side.x2(), 0) || !within(f.y(), side.y1(), side.y2(), 0))
            continue;
        bool crossesOther = false;
        // For (150,50) and that square, the perpendicular from the left side crosses the right one
        // at (100,50), so the left is dropped and the right side's foot is kept. Crossings near
        // the side itself are ignored, since neighbouring sides meet it at its corners.
        for (size_t j = 0; j < edges.size() && !crossesOther; ++j) {
            if (j != i && toPoint.intersects(edges[j], &crossing) == QLineF::BoundedIntersection
                && !isNear(crossing, side))
                crossesOther = true;
        }
        if (crossesOther)
            continue;
        const double d = distance(p, f);
        if (!found || d < best) {
            result = f;
            best = d;
            found = true;
        }
    }
    if (result == QPointF(0, 0)) {
        // Past a corner no perpendicular reaches a side: (150,150) ends at (100,100). The negative
        // start means no corner has been measured yet.
        double nearest = -1;
        for (const QPointF& corner : corners(rect)) {
            const double d = distance(p, corner);
            if (nearest < 0 || d < nearest) {
                nearest = d;
                result = corner;
            }
        }
    }
    return result;
}
