/*
 * Maps a rectangle within the unit square, swapping width and height for odd turns.
 */
#include "CropRotation.h"

QRectF turnNormalizedRect(const QRectF& rect, int quarterTurns)
{
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    switch (quarterTurns % 4) {
    case 1:
        // (0.1, 0.2, 0.3, 0.4) becomes (0.4, 0.1, 0.4, 0.3); three more turns restore it.
        return QRectF(1 - y - h, x, h, w);
    case 2:
        return QRectF(1 - x - w, 1 - y - h, w, h);
    case 3:
        return QRectF(y, 1 - x - w, h, w);
    default:
        return rect;
    }
}
