#pragma once

#include <QRectF>

// The crop rectangle is stored for the unrotated image in normalised coordinates ((0, 0) top left,
// y down); the user sees it on the image as currently rotated.

// Turns a normalised rectangle by `quarterTurns` clockwise; the count is taken modulo 4 with the
// quotient truncated toward zero, so negative counts leave the rectangle unchanged.
QRectF turnNormalizedRect(const QRectF& rect, int quarterTurns);

// The rectangle on the rotated image as stored for the unrotated one, and the way back.
inline QRectF cropRectForDisplay(const QRectF& stored, int rotation) { return turnNormalizedRect(stored, rotation); }
inline QRectF cropRectForStorage(const QRectF& shown, int rotation) { return turnNormalizedRect(shown, (4 - rotation) % 4); }
