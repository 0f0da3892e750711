// Moving the crop body within its bounds (sliding it back along the bound a corner crossed), and
// putting the rectangle back over the same part of the image when the result's size changes.
#include "CropGraphicsRect.h"

#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"
#include "ProcessEngineTypes.h"
#include "applicationInterface.h"
#include "ImageBoundGeometry.h"
#include "utilsDll/logger.h"

#include <QGraphicsScene>

#include <cmath>

// Places the crop body after a drag or a change of the scene. During a drag the corners are tested
// against the picture or the result; a crossing corner is projected onto the border and the whole
// body shifted with it, provided the other corners then fit. With bounds 100 by 100, a 40 by 40
// body dragged to x = 80 lands at x = 60. If no shift fits, the body stays where it was. A scene
// change either rebuilds a manual rectangle for its ratio or reapplies the normalized one.
void CCropGraphicsRect::onMainRectPosChanged(QPointF p)
{
    IProcessEngine* engine = getProcessEngine();
    ZYX_ASSERT(engine);
    if (!engine)
        return;
    const QRectF body = m_mainRect->rect();
    const QVector<QPointF> corners = cropBodyCorners(p, body);
    const bool constrained = m_module.isConstrainToImage();
    const QRectF bounds = constrained ? QRectF(QPointF(0, 0), QSizeF(engine->getOriginalImageSize()))
                                      : QRectF(QPointF(0, 0), QSizeF(engine->getCashedSizeOfProcessedResultImage()));
    const bool bounded = bounds.width() > 0 && bounds.height() > 0;

    // The corners in the frame of the bounds: the scene itself, or the opened image's pixels.
    auto inBoundsFrame = [&](const QVector<QPointF>& points) {
        if (!constrained)
            return points;
        const QVector<QPointF> projected = engine->mapPoints(points, PointMappingMode::ResultToInput);
        ZYX_ASSERT(projected.size() == points.size());
        // A failed mapping counts as points far outside, so the body is not moved on unknown
        // coordinates.
        return projected.size() == points.size() ? projected : QVector<QPointF>(points.size(), QPointF(-1e9, -1e9));
    };
    const QVector<QPointF> framed = inBoundsFrame(corners);
    QVector<int> failing;
    for (int i = 0; i < framed.size(); ++i)
        if (!isPointInRectOrNearBorder(bounds, framed[i]))
            failing.append(i);

    // Bounds without area limit nothing.
    if (!bounded || failing.isEmpty()) {
        m_mainRect->setPos(p);
        relayout();
        return;
    }
    for (int k : failing) {
        QPointF target = projectPointOnRectBorder(bounds, framed[k]);
        if (constrained)
            target = engine->mapPoint(target, PointMappingMode::InputToResult);
        const QPointF moved = p + (target - corners[k]);
        QVector<QPointF> others;
        const QVector<QPointF> movedCorners = cropBodyCorners(moved, body);
        for (int i = 0; i < movedCorners.size(); ++i)
            if (i != k)
                others.append(movedCorners[i]);
        bool pass = true;
        for (const QPointF& corner : inBoundsFrame(others))
            pass = pass && isPointInRectOrNearBorder(bounds, corner);
        if (pass) {
            m_mainRect->setPos(moved);
            relayout();
            return;
        }
    }
}

void CCropGraphicsRect::onSceneRectChanged(QRectF rect)
{
    // rescaleForRatio sets the scene rect itself, which can lead back here; the flag ends that
    // loop.
    if (m_inOnSceneRectChanged)
        return;
    m_inOnSceneRectChanged = true;
    if (!rescaleForRatio(rect))
        applyNormalizedRect();
    m_inOnSceneRectChanged = false;
}

bool CCropGraphicsRect::rescaleForRatio(const QRectF& s)
{
    ICorrectionModuleHost* host = m_module.host();
    if (!host || host->currentCorrectionId() != g_cropCorrectionId || m_module.cropTypeId() != g_cropTypeManual
        || isUnconstrainedRatio(m_module.currentCropRatio()))
        return false;
    const double w = (m_cropRect.right - m_cropRect.left) * s.width();
    const double h = (m_cropRect.bottom - m_cropRect.top) * s.height();
    // Truncation lets a deviation below 2 pixels pass: 1.9 becomes 1 and is kept, 2.5 becomes 2
    // and is rescaled.
    if (std::fabs(std::trunc(w - widthForHeight(h))) < 2)
        return false;
    // Tries two thirds of the height first, then of the width. In a 300 by 300 scene with ratio 2,
    // 200 high needs 400 wide, so it becomes 200 by 100 at (50, 100).
    double h0 = 2 * s.height() / 3;
    double w0 = widthForHeight(h0);
    if (!(s.height() > h0) || !(s.width() > w0)) {
        w0 = 2 * s.width() / 3;
        h0 = heightForWidth(w0);
    }
    ZYX_ASSERT(s.height() > h0);
    ZYX_ASSERT(s.width() > w0);
    m_mainRect->setRect(0, 0, w0, h0);
    m_mainRect->setPos((s.width() - w0) / 2, (s.height() - h0) / 2);
    emit cropRectChanged(mainRectSceneRect());
    relayout();
    // Refreshed after the move, so the next call measures the new rectangle.
    m_cropRect = normalizedCropRect();
    const QRectF rounded(s.toRect());
    if (scene()) {
        scene()->setSceneRect(rounded);
        ZYX_ASSERT(cropFuzzyEqualRect(QRectF(scene()->sceneRect().toRect()), rounded));
    }
    return true;
}
