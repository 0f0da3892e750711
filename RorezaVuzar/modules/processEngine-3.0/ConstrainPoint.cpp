#include "ConstrainPoint.h"

#include <QLineF>
#include <QRectF>
#include <QVector>

#include <cmath>

namespace {

const double kNear = 6.0;
const double kFlat = 1e-07;

QPointF footOnLine(const QPointF& p, const QLineF& edge)
{
    if (qAbs(edge.y2() - edge.y1()) < kFlat)
        return QPointF(p.x(), edge.y2());
    if (qAbs(edge.x2() - edge.x1()) < kFlat)
        return QPointF(edge.x2(), p.y());
    const QPointF d = edge.p2() - edge.p1();
    const double t = QPointF::dotProduct(p - edge.p1(), d) / QPointF::dotProduct(d, d);
    return edge.p1() + t * d;
}

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

bool within(double v, double a, double b, double widen)
{
    return v >= qMin(a, b) - widen && v <= qMax(a, b) + widen;
}

bool isNear(const QPointF& p, const QLineF& edge)
{
    const QPointF f = footOnLine(p, edge);
    return distance(p, f) < kNear && within(f.x(), edge.x1(), edge.x2(), kNear)
        && within(f.y(), edge.y1(), edge.y2(), kNear);
}

} // namespace

QPointF constrainPointToRect(const QPointF& q, const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    if (QRectF(0, 0, w, h).contains(q))
        return q;
    const QVector<QPointF> corners{QPointF(0, h), QPointF(0, 0), QPointF(w, 0), QPointF(w, h)};
    const QVector<QLineF> edges{QLineF(0, h, 0, 0), QLineF(0, 0, w, 0), QLineF(w, 0, w, h), QLineF(0, h, w, h)};

    for (const QLineF& edge : edges) {
        if (isNear(q, edge))
            return footOnLine(q, edge);
    }

    QPointF result(0, 0);
    bool found = false;
    double best = 0;
    for (int i = 0; i < edges.size(); ++i) {
        const QLineF& edge = edges[i];
        const QPointF f = footOnLine(q, edge);
        const QLineF toPoint(f, q);
        QPointF crossing;
        if (toPoint.intersects(edge, &crossing) == QLineF::NoIntersection)
            continue;
        if (!within(f.x(), edge.x1(), edge.x2(), 0) || !within(f.y(), edge.y1(), edge.y2(), 0))
            continue;
        bool crossesOther = false;
        for (int j = 0; j < edges.size() && !crossesOther; ++j) {
            if (j == i)
                continue;
            if (toPoint.intersects(edges[j], &crossing) == QLineF::BoundedIntersection && !isNear(crossing, edge))
                crossesOther = true;
        }
        if (crossesOther)
            continue;
        const double d = distance(q, f);
        if (!found || d < best) {
            result = f;
            best = d;
            found = true;
        }
    }
    if (result == QPointF(0, 0)) {
        double nearest = -1;
        for (const QPointF& corner : corners) {
            const double d = distance(q, corner);
            if (nearest < 0 || d < nearest) {
                nearest = d;
                result = corner;
            }
        }
    }
    return result;
}
