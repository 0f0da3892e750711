#pragma once
// Arithmetic that keeps linked views pointing at the same part of the photograph: the image point under
// a view position in both images, and the scroll position that shows an image point at a given place.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class IProcessEngine;
class IViewInterface;

class CViewCoordinatesConverter
{
public:
    CViewCoordinatesConverter() = delete;

    // offset: the viewport point's distance from the view centre; beforeMousePoint and afterMousePoint:
    // the image point under it in initial and in (cropped) result pixels.
    static void getPoints(IProcessEngine* engine, IViewInterface* view, const QPointF& mousePoint, QSizeF& offset,
                          QPointF& beforeMousePoint, QPointF& afterMousePoint);
    // The preview position at which the view, at zoom percent, shows point at offset from its centre.
    static void getXYCenter(IViewInterface* view, const QRectF& sceneRect, QSizeF offset, const QPointF& point,
                            const int zoom, QPointF& center);
    // The same image point in the other scene; no crop offset.
    static void getOtherScenePoint(IProcessEngine* engine, IViewInterface* view, const QPointF& point,
                                   QPointF& otherPoint);
};
