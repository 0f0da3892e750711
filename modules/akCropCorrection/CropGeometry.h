#pragma once
// Pure geometry of the crop rectangle: the fuzzy comparisons of its sizes and ratios, and pulling a
// point that left a rectangle back onto the rectangle's border.

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QVector>

// Equal relative to the smaller magnitude (1e-12).
bool cropFuzzyEqual(double a, double b);
bool cropFuzzyEqualRect(const QRectF& a, const QRectF& b);
// A ratio equal to -1 in the fuzzy sense means no ratio constraint.
bool isUnconstrainedRatio(double ratio);

// Foot of the perpendicular from q on the line through the edge.
QPointF perpendicularFoot(const QLineF& edge, const QPointF& q);
// Whether q lies within 6 units of the edge (the foot inside the edge with 6 units of slack).
bool isPointNearEdge(const QLineF& edge, const QPointF& q);

// The projection of q onto the edges, or (0, 0) when none qualifies; the list order breaks ties.
QPointF projectPointOnEdges(const QVector<QLineF>& edges, const QPointF& q);
// Onto r's edges in the order left, top, right, bottom, else r's nearest corner.
QPointF projectPointOnRect(const QRectF& r, const QPointF& q);
// Onto r's edges in the order bottom, left, top, right, else r's nearest corner; (0, 0) for an empty r.
QPointF projectPointOnRectBorder(const QRectF& r, const QPointF& q);
