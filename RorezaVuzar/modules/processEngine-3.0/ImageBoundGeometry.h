#pragma once
// Keeping tool points on a picture: a tolerant containment test and the pull of a point onto a
// rectangle's border. Units are the caller's (image pixels or scene units).

#include <QPointF>
#include <QRectF>

// Inside the rectangle, or less than 6 units from one of its sides.
bool isPointInRectOrNearBorder(const QRectF& rect, const QPointF& p);
// The point's foot on a side it is near; else its foot on the nearest side whose perpendicular reaches
// it without crossing another side; else the nearest corner.
QPointF constrainPointToRectBorder(const QRectF& rect, const QPointF& p);
