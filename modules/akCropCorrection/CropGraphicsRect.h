#pragma once
// The controller of the interactive crop rectangle: it owns the layout of the body, the eight handles
// and the grid lines, keeps the rectangle as fractions of the scene, and applies the rules of handle
// drags, body moves and scene changes that keep the rectangle within its bounds and its ratio.

#include "CropCorrection.h"
#include "CropGraphicsItems.h"

#include <QMap>
#include <QObject>

// The crop rectangle's least side, in the scene's pixels.
constexpr double kMinimumCropSide = 32;

class QGraphicsItemGroup;
class QGraphicsScene;

class CCropGraphicsRect : public QObject
{
    Q_OBJECT
public:
    using NormalizedCropRect = CCropCorrection::NormalizedCropRect;

    CCropGraphicsRect(CCropCorrection& module, QGraphicsItemGroup* group, QObject* parent);

    void setCropRect(const NormalizedCropRect& rect);
    // The ratio the drags respect; the body does not move.
    void setCropRatio(qreal ratio);
    // The ratio, and the body fitted to it about its centre.
    void setCropRatioAndMoveRect(qreal ratio);
    void setShowGrid(bool show);
    NormalizedCropRect normalizedCropRect() const;
    void selectAllCanvas();
    QByteArray toByteArray() const;
    void restoreState(const QByteArray& state);
    void relayout();
    QList<CCropPoint*> handles() const;
    CCropRect* body() const { return m_mainRect; }
    QList<CLine*> gridLines() const { return m_gridLines; }
    QRectF mainRectSceneRect() const;
    void moveMainRectBy(QPointF offset);
    void clearFocusAndRepaint();
    static qreal effectiveRatio(qreal ratio);
    qreal aspectRatio() const { return m_aspectRatio; }
    qreal heightForWidth(qreal w) const;
    qreal widthForHeight(qreal h) const;

    // Whether the body lies inside the opened image (through the projection of the corrected picture).
    bool isMainRectInsideImage() const;
    // The same for the whole border of the body, not only its corners.
    bool isMainRectBorderOnImage() const;
    void setConstrainToImage(bool on);
    bool rescaleForRatio(const QRectF& sceneRect);

signals:
    void cropRectMoved();
    void cropRectChanged(QRectF rect);

public slots:
    void onSceneRectChanged(QRectF rect);
    void onPointPosWillChanged(CCropPoint* handle, const QPointF& proposed, const QPointF& requested);
    void onMainRectPosChanged(QPointF pos);
    void onItemEntered(QObject* item);
    void onItemLeaved(QObject* item);

private:
    void applyNormalizedRect();
    void fitMainRectToRatio();
    QGraphicsScene* scene() const;
    // The scene rectangle set explicitly, so that the items can never enlarge it.
    void pinSceneRect(const QRectF& rounded, int line);
    void updateHoverHighlight();

    // Handle drags.
    bool flipOrientationIfNeeded(CCropPoint* handle, const QPointF& requested);
    bool flipOrientation(CCropPoint::CornerType corner);
    QPointF oppositeCorner(CCropPoint::CornerType corner) const;
    void flippedRect(const QRectF& sceneRect, CCropPoint::CornerType corner, QRectF& rect, QPointF& pos,
                     QPointF anchor);
    void resizeFromLeftTop(const QPointF& p, QPointF& pos, QRectF& rect);
    void resizeFromRightBottom(const QPointF& p, QPointF& pos, QRectF& rect);
    void resizeFromRightTop(const QPointF& p, QPointF& pos, QRectF& rect);
    void resizeFromLeftBottom(const QPointF& p, QPointF& pos, QRectF& rect);
    void resizeFromMidleTop(const QPointF& p, QPointF& pos, QRectF& rect);
    void resizeFromMidleBottom(const QPointF& p, QPointF& pos, QRectF& rect);
    void resizeFromLeftMidle(const QPointF& p, QPointF& pos, QRectF& rect);
    void resizeFromRightMidle(const QPointF& p, QPointF& pos, QRectF& rect);
    void enforceMinimumSize(CCropPoint* handle, QPointF& pos, QRectF& rect);
    // Whether every corner of the body at pos with rect lies within the bounds (result or image).
    bool cornersWithinBounds(const QVector<QPointF>& corners) const;
    // Whether the scene points land on the opened image (within the bounds test's slack).
    bool arePointsOnImage(const QVector<QPointF>& scenePoints) const;
    bool hasRatio() const;

    bool m_isPointsMovedByMainRect = false;
    CCropCorrection& m_module;
    NormalizedCropRect m_cropRect;
    double m_aspectRatio = 0;
    CCropRect* m_mainRect = nullptr;
    CCropPoint* m_leftTop = nullptr;
    CCropPoint* m_midleTop = nullptr;
    CCropPoint* m_rightTop = nullptr;
    CCropPoint* m_leftMidle = nullptr;
    CCropPoint* m_rightMidle = nullptr;
    CCropPoint* m_leftBottom = nullptr;
    CCropPoint* m_midleBottom = nullptr;
    CCropPoint* m_rightBottom = nullptr;
    QList<CLine*> m_gridLines;
    bool m_inOnSceneRectChanged = false;
    QMap<QObject*, bool> m_hoveredItems;
};

// Corners of a body with its item rectangle at a position, in the order BL, BR, TL, TR.
QVector<QPointF> cropBodyCorners(const QPointF& pos, const QRectF& rect);
