#pragma once
// The geometry of the horizon tool: the rotation that levels a line, keeping a mapped level line
// inside the destination picture, and the keystoning scale that the line's angle is measured under.

#include <QPointF>
#include <QRectF>
#include <QVector>

namespace Zyx {
class Dictionary;
}

// The rotation in degrees (QTransform::rotate convention, y down) that turns the line p1-p2 level:
// horizontal for mode 1, vertical for mode 2; any other mode gives the plain acute angle. False in
// *ok for a line shorter than 1e-7, and then `fallback` is returned.
double levelLineAngle(int mode, QPointF p1, QPointF p2, double fallback, bool* ok);

// Brings the level line (entries 0 and 3 of the LeftTop, LeftBottom, RightBottom, RightTop list)
// inside the rectangle; entries 1 and 2 are left as they are.
void clipLevelLine(QVector<QPointF>& points, const QRectF& rect);

// The keystoning correction's ratio and intensity scale applied to a point (or taken back).
QPointF applyKeystoningScale(const Zyx::Dictionary& parameters, bool multiply, QPointF point);
