#pragma once
// Decorations that several views and widgets paint the same way, and the image comparison of the
// automation scripts.

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

class QImage;
class QPaintDevice;
class QPainter;
class QWidget;

namespace ZYX_zox2 {

// Ground colour of generated thumbnails.
extern const QString THUMBNAIL_BACKGROUND_COLOR;

// Results of compareImages.
enum ECompareImagesResult { eImageIsNull = 0, eSizesDiffer = 1, eBelowTolerance = 2, eAtOrAboveTolerance = 3 };

// Mean channel difference of two images in percent of full scale, judged against the tolerance
// (percent). The difference is stored through the pointer (when given) only for images of one size.
int compareImages(const QImage& a, const QImage& b, double* difference, double tolerance);

// A frame m pixels outside the rectangle, drawn from a (2k + 1) x (2k + 1) nine-part image.
void drawRoundedImageBorder(QPainter* painter, const QRect& rect, const QPixmap& border, int k, int m);

// A drop shadow outside the rectangle from eight pieces, in this order: top-left, left, bottom-left,
// bottom, bottom-right, right, top-right, top. Fewer than eight pieces draw nothing.
void drawShadowRect(QPainter* painter, const QRect& rect, const QList<QPixmap>& pieces);

// Every background role of the widget transparent.
void setWidgetFullTransparency(QWidget* widget);

} // namespace ZYX_zox2

// The fixed preview shadow: 3 pixels at the sides, 5 below, nothing above.
void drawShadowRect(QPainter* painter, const QRect& rect);

// Thumbnail tiles: the ground colour, the grain and a centred pattern.
QPixmap generateAddPresetThumbnail(const QSize& size);
QPixmap generateNoImageThumbnail(const QSize& size, double angle);

// A grain texture with a translucent grey over it, filling the rectangle.
void drawHalo(QPaintDevice* device, const QRect& rect, int grey);
