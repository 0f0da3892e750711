/*
 * Holds the plane geometry of the level line: the angle that levels it, its clipping to a
 * rectangle, and the scaling of points by the engine's keystoning parameters. The functions keep
 * no state and work only on their arguments. Points use scene coordinates with y growing
 * downwards, which decides the signs of the angles.
 */
#include "HorizonGeometry.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <ZyxFramework/Value.h>

#include <QLineF>
#include <QPolygonF>

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;

// Crossings of the line with the sides of the closed polygon (its closing side included), in side order.
QVector<QPointF> crossings(const QPolygonF& polygon, const QLineF& line)
{
    QVector<QPointF> result;
    if (polygon.isEmpty())
        return result;
    auto test = [&](const QPointF& a, const QPointF& b) {
        QPointF point;
        if (QLineF(a, b).intersects(line, &point) == QLineF::BoundedIntersection)
            result.append(point);
    };
    for (int i = 0; i + 1 < polygon.size(); ++i)
        test(polygon[i], polygon[i + 1]);
    // A polygon made from a QRectF already repeats its first point at the end; this side then has
    // no length and adds no crossing.
    test(polygon.first(), polygon.last());
    return result;
}

// The chord of the polygon's bounding box through its centre, parallel to the line.
QLineF centralChord(const QPolygonF& polygon, const QLineF& line)
{
    const QRectF box = polygon.boundingRect();
    const double minX = box.left(), maxX = box.right(), minY = box.top(), maxY = box.bottom();
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    QLineF guide;
    if (line.p1().y() == line.p2().y()) {
        guide = QLineF(maxX, cy, minX, cy);
    } else if (line.p1().x() == line.p2().x()) {
        guide = QLineF(cx, maxY, cx, minY);
    } else {
        const double k = (line.p1().y() - line.p2().y()) / (line.p1().x() - line.p2().x());
        // The guide spans the full width through the centre, and the crossings cut it where it
        // leaves the box. In a box of 100 by 80 with slope 2 it runs from (100, 140) to (0, -60)
        // and is cut to (30, 0) and (70, 80).
        guide = QLineF(maxX, cy + k * (maxX - cx), minX, cy + k * (minX - cx));
    }
    const QVector<QPointF> points = crossings(polygon, guide);
    // A degenerate rectangle gives no chord: the caller then keeps the line as it was.
    if (points.size() < 2)
        return line;
    return QLineF(points[0], points[1]);
}

int intValue(const Zyx::Dictionary& parameters, const char* key, int absent)
{
    const Zyx::Value value = parameters.GetValueForKey(key);
    return value.IsValid() ? value.AsInt() : absent;
}
} // namespace

// Returns the signed turn that levels the line. In mode 1 a line from (0, 0) to (100, 10) falls to
// the right and gives about -5.7; in mode 2 one from (0, 0) to (10, 100) gives about 5.7.
double levelLineAngle(int mode, QPointF p1, QPointF p2, double fallback, bool* ok)
{
    QPointF a = p1, b = p2;
    // Orients the line left to right or top to bottom, so the result does not depend on which end
    // was drawn first.
    if ((mode == 1 && p2.x() < p1.x()) || (mode == 2 && p2.y() < p1.y()))
        std::swap(a, b);
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    // Also keeps the division by the length below from dividing by zero.
    if (std::abs(length) < 1.0e-7) {
        if (ok)
            *ok = false;
        return fallback;
    }
    const double angle = std::acos(std::abs(dx) / length) * 180.0 / kPi;
    double result = angle;
    if (mode == 1)
        result = dy > 0 ? -angle : angle;
    else if (mode == 2)
        result = dx < 0 ? -(90.0 - angle) : 90.0 - angle;
    if (ok)
        *ok = true;
    return result;
}

// Only points 0 and 3, the ends of the line, are clipped; the other handles are left alone. A line
// wholly inside stays unchanged.
void clipLevelLine(QVector<QPointF>& points, const QRectF& rect)
{
    if (points.size() < 4)
        return;
    QPointF a = points[0], b = points[3];
    if (rect.contains(a) && rect.contains(b))
        return;
    const QPolygonF polygon(rect);
    const QVector<QPointF> found = crossings(polygon, QLineF(a, b));
    // Crossings come in the order of the sides, so the ends may change places: in a rectangle of
    // 100 by 80 the line from (-20, 40) to (120, 40) becomes (100, 40) to (0, 40).
    if (found.size() == 2) {
        a = found[0];
        b = found[1];
    } else if (found.size() == 1) {
        // One end is inside and keeps its place; the outer end moves to the border, so the
        // direction stays.
        if (rect.contains(a))
            b = found[0];
        else
            a = found[0];
    } else {
        // The line misses the rectangle, so a parallel through its centre stands in and the
        // measured angle survives.
        const QLineF chord = centralChord(polygon, QLineF(a, b));
        a = chord.p1();
        b = chord.p2();
    }
    points[0] = a;
    points[3] = b;
}

// With multiply false the same factors divide, which undoes the scaling.
QPointF applyKeystoningScale(const Zyx::Dictionary& parameters, bool multiply, QPointF point)
{
    const int ratio =
        intValue(parameters, Zyx::Keys::kKeystoningHVRatio, int(Zyx::Keys::kKeystoningHVRatio.defaultValue));
    const int intensity = intValue(parameters, Zyx::Keys::kKeystoningBlendingIntensity,
                                   int(Zyx::Keys::kKeystoningBlendingIntensity.defaultValue));
    const int scale = intValue(parameters, Zyx::Keys::kKeystoningScale, int(Zyx::Keys::kKeystoningScale.defaultValue));
    // A zero scale would divide by zero; the keystoning module never sends one.
    if (ratio == 0 || intensity == 0 || scale == 0)
        return point;
    const double h = intensity / 100.0;
    double r = std::abs(ratio) / 100.0 + 1.0;
    if (ratio < 0)
        r = 1.0 / r;
    // The intensity blends between full scaling and none. With ratio 25 and scale 80, intensity
    // 100 gives kx 1.25 and ky 1; intensity 50 gives kx 1.125 and ky 1.
    const double kx = 100.0 * h / scale + 1.0 - h;
    const double ky = 100.0 * h / (r * scale) + 1.0 - h;
    return multiply ? QPointF(point.x() * kx, point.y() * ky) : QPointF(point.x() / kx, point.y() / ky);
}
