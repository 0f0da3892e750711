#pragma once

#include <QPointF>
#include <QSizeF>

// Pulls a point of the source image that lies outside the image area (0, 0, width, height) back onto
// its border: onto the foot on an edge it is near or whose perpendicular reaches it without crossing
// another edge, else onto the nearest corner. A point inside is returned unchanged.
QPointF constrainPointToRect(const QPointF& point, const QSizeF& size);
