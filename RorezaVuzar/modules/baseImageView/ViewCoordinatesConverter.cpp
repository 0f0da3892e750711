/*
 * Converts between viewport positions, scene points and scroll fractions. getPoints turns a
 * viewport point into an image point in both images, using the zoom, scroll fraction and crop, and
 * getXYCenter goes the other way, from an image point and its offset to the fraction that shows it
 * there. The engine does the mapping between the two images.
 */
#include "ViewCoordinatesConverter.h"

#include "IProcessEngine.h"
#include "IViewInterface.h"
#include "utilsDll/logger.h"

#include <QtGlobal>

namespace {
// Where the result scene's top-left corner lies inside the uncropped result image, in scene pixels.
QPointF cropOffset(const QRectF& crop, const QRectF& sceneRect)
{
    if (crop.width() <= 0 || crop.height() <= 0)
        return QPointF();
    // The scene holds only the crop, so extent / crop share is the full image size: 1440 / 0.6 *
    // 0.2 = 480.
    return QPointF(sceneRect.width() / crop.width() * crop.x(), sceneRect.height() / crop.height() * crop.y());
}

double zoomedPosition(double sceneExtent, double z, double viewExtent, double fraction, double offset, double crop)
{
    // An image that fits is centred in the view, so the scroll fraction plays no part.
    if (sceneExtent * z - viewExtent <= 0)
        return sceneExtent * z * 0.5 + z * crop + offset;
    // The fraction covers the scrollable range: scene 2400, zoom 1, view 600 and fraction 0.5 give
    // 1800 * 0.5 + 300 = 1200, the scene's middle.
    return (sceneExtent * z - viewExtent) * fraction + viewExtent * 0.5 + z * crop + offset;
}
} // namespace

void CViewCoordinatesConverter::getPoints(IProcessEngine* engine, IViewInterface* view, const QPointF& mousePoint,
                                          QSizeF& offset, QPointF& beforeMousePoint, QPointF& afterMousePoint)
{
    ZYX_ASSERT(engine);
    const double W = view->width(), H = view->height();
    double fx = 0.5, fy = 0.5;
    view->getPreviewPosition(fx, fy);
    const double z = view->currentViewZoom() / 100.0;
    const QRectF scene = view->sceneRect();
    const QRectF crop = engine ? engine->getCropParameters() : QRectF();
    const bool initial = view->isInitial();
    const QPointF own = initial ? QPointF() : cropOffset(crop, scene);

    offset = QSizeF(mousePoint.x() - W * 0.5, mousePoint.y() - H * 0.5);
    const double X = zoomedPosition(scene.width(), z, W, fx, offset.width(), own.x());
    const double Y = zoomedPosition(scene.height(), z, H, fy, offset.height(), own.y());
    // Dividing by the zoom gives whole pixels of the uncropped image, since the crop offset was
    // added at the same scale.
    const QPointF image(qRound(X / z), qRound(Y / z));

    // The engine maps between initial points and points of its result output, which is the cropped
    // result image: an uncropped point loses the crop offset before it is mapped.
    QPointF r;
    if (initial) {
        beforeMousePoint = image;
        r = engine ? engine->mapPoint(image, 0) : image;
    } else {
        r = image - own;
        beforeMousePoint = engine ? engine->mapPoint(r, 1) : r;
    }
    // Points left of or above the result are held at 0; there is no upper limit here.
    afterMousePoint.setX(r.x() <= 0 ? 0 : qRound(r.x()));
    afterMousePoint.setY(r.y() <= 0 ? 0 : qRound(r.y()));
}

void CViewCoordinatesConverter::getXYCenter(IViewInterface* view, const QRectF& sceneRect, QSizeF offset,
                                            const QPointF& point, const int zoom, QPointF& center)
{
    const double z = zoom / 100.0;
    const int W = view->width(), H = view->height();
    // The span is the zoomed length that can be scrolled. Where nothing can, the fraction is 0.5,
    // which also avoids dividing by zero.
    const double spanX = view->sceneRect().width() * z - W;
    const double spanY = sceneRect.height() * z - 2 * (H / 2);
    center.setX(spanX <= 0 ? 0.5 : qBound(0.0, (point.x() * z - offset.width() - W / 2) / spanX, 1.0));
    center.setY(spanY <= 0 ? 0.5 : qBound(0.0, (point.y() * z - offset.height() - H / 2) / spanY, 1.0));
}

void CViewCoordinatesConverter::getOtherScenePoint(IProcessEngine* engine, IViewInterface* view, const QPointF& point,
                                                   QPointF& otherPoint)
{
    ZYX_ASSERT(engine);
    if (!engine) {
        otherPoint = point;
        return;
    }
    otherPoint = engine->mapPoint(point, view->isInitial() ? 0 : 1);
}
