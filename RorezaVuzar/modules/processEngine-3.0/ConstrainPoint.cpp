/*
 * Leaves a point inside the image alone and hands others to constrainPointToRectBorder.
 */
#include "ConstrainPoint.h"

#include "ImageBoundGeometry.h"

QPointF constrainPointToRect(const QPointF& q, const QSizeF& size)
{
    const QRectF image(QPointF(0, 0), size);
    return image.contains(q) ? q : constrainPointToRectBorder(image, q);
}
