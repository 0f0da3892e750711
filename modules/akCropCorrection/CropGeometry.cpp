/*
 * Pulls a point onto the border of a rectangle by projecting it perpendicularly onto the edges.
 * The two rectangle functions build the corners, turn them into an edge list and pass it to
 * projectPointOnEdges, which snaps to a close edge first and otherwise looks for the nearest edge
 * that q can reach directly. Its (0, 0) answer means "none", and orNearestCorner then substitutes
 * a corner. No state is kept between calls.
 */
#include "CropGeometry.h"

#include <QtMath>
#include <cmath>

namespace {

const double kNear = 6;
const double kDegenerate = 1e-7;

bool between(double v, double a, double b)
{
    return (a - kNear <= v && v <= b + kNear) || (b - kNear <= v && v <= a + kNear);
}

// Despite the name both ends count; the edge may run in either direction.
bool strictlyBetween(double v, double a, double b)
{
    return qMin(a, b) <= v && v <= qMax(a, b);
}

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// BL, TL, TR, BR: the order of the corner fallback.
QVector<QPointF> corners(const QRectF& r)
{
    return {QPointF(r.x(), r.y() + r.height()), QPointF(r.x(), r.y()), QPointF(r.x() + r.width(), r.y()),
            QPointF(r.x() + r.width(), r.y() + r.height())};
}

QPointF nearestCorner(const QRectF& r, const QPointF& q)
{
    const QVector<QPointF> c = corners(r);
    QPointF best = c.first();
    for (const QPointF& corner : c)
        if (distance(corner, q) < distance(best, q))
            best = corner;
    return best;
}

QPointF orNearestCorner(const QRectF& r, const QPointF& q, const QPointF& projected)
{
    return projected == QPointF(0, 0) ? nearestCorner(r, q) : projected;
}

} // namespace

// The tolerance shrinks with the smaller magnitude, so zero equals only exact zero.
bool cropFuzzyEqual(double a, double b)
{
    return std::fabs(a - b) <= qMin(std::fabs(a), std::fabs(b)) * 1e-12;
}

bool cropFuzzyEqualRect(const QRectF& a, const QRectF& b)
{
    return cropFuzzyEqual(a.x(), b.x()) && cropFuzzyEqual(a.y(), b.y()) && cropFuzzyEqual(a.width(), b.width())
        && cropFuzzyEqual(a.height(), b.height());
}

bool isUnconstrainedRatio(double ratio)
{
    return cropFuzzyEqual(ratio, -1);
}

QPointF perpendicularFoot(const QLineF& edge, const QPointF& q)
{
    const double dx = edge.x2() - edge.x1();
    const double dy = edge.y2() - edge.y1();
    // The general formula divides by both dy and dx, so near-horizontal and near-vertical edges
    // are answered first. A zero-length edge counts as horizontal.
    if (std::fabs(dy) < kDegenerate)
        return QPointF(q.x(), edge.y2());
    if (std::fabs(dx) < kDegenerate)
        return QPointF(edge.x2(), q.y());
    // Intersects the perpendicular y = b - x * dx / dy through q with the edge's own line.
    const double b = q.y() + q.x() * dx / dy;
    const double x = (edge.x1() * dy / dx + b - edge.y1()) / (dx / dy + dy / dx);
    return QPointF(x, b - dx * x / dy);
}

bool isPointNearEdge(const QLineF& edge, const QPointF& q)
{
    const QPointF f = perpendicularFoot(edge, q);
    return distance(q, f) < kNear && between(f.x(), edge.x1(), edge.x2()) && between(f.y(), edge.y1(), edge.y2());
}

QPointF projectPointOnEdges(const QVector<QLineF>& edges, const QPointF& q)
{
    for (const QLineF& edge : edges)
        if (isPointNearEdge(edge, q))
            return perpendicularFoot(edge, q);

    bool found = false;
    QPointF best;
    for (int a = 0; a < edges.size(); ++a) {
        const QLineF& edge = edges[a];
        const QPointF f = perpendicularFoot(edge, q);
        QPointF crossing;
        // Happens when q already lies on the edge's line (f equals q) or the edge has no length.
        if (QLineF(f, q).intersects(edge, &crossing) == QLineF::NoIntersection)
            continue;
        if (!strictlyBetween(f.x(), edge.x1(), edge.x2()) || !strictlyBetween(f.y(), edge.y1(), edge.y2()))
            continue;
        // Rejects an edge hidden behind another. With r = (0, 0, 100, 50) and q = (120, 20), the
        // left foot (0, 20) is refused because the way to q crosses the right edge, leaving (100,
        // 20). Crossings close to the candidate edge are ignored, as neighbours meet it at
        // corners.
        int crossings = 0;
        for (int i = 0; i < edges.size(); ++i) {
            QPointF x;
            if (i != a && QLineF(f, q).intersects(edges[i], &x) == QLineF::BoundedIntersection
                && !isPointNearEdge(edge, x))
                ++crossings;
        }
        if (crossings == 0 && (!found || distance(f, q) < distance(best, q))) {
            best = f;
            found = true;
        }
    }
    return found ? best : QPointF(0, 0);
}

QPointF projectPointOnRect(const QRectF& r, const QPointF& q)
{
    const QVector<QPointF> c = corners(r); // BL, TL, TR, BR
    const QVector<QLineF> edges{QLineF(c[0], c[1]), QLineF(c[1], c[2]), QLineF(c[2], c[3]), QLineF(c[0], c[3])};
    return orNearestCorner(r, q, projectPointOnEdges(edges, q));
}

QPointF projectPointOnRectBorder(const QRectF& r, const QPointF& q)
{
    if (r.width() <= 0 || r.height() <= 0)
        return QPointF(0, 0);
    const QVector<QPointF> c = corners(r);
    // Order matters near corners: for (2, 48) in (0, 0, 100, 50) bottom wins with (2, 50), while
    // projectPointOnRect gives (0, 48).
    const QVector<QLineF> edges{QLineF(c[3], c[0]), QLineF(c[0], c[1]), QLineF(c[1], c[2]), QLineF(c[2], c[3])};
    return orNearestCorner(r, q, projectPointOnEdges(edges, q));
}
