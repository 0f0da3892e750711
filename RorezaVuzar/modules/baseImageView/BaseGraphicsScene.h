#pragma once
// One image on screen: the engine's low-resolution preview of the whole image, at most one
// high-resolution tile above it, and the correction tool items. Scene units are full-size output pixels.

#include "ISceneInterface.h"
#include "ProcessEngineTypes.h"

#include <QList>
#include <QPixmap>
#include <QSize>

class QGraphicsPixmapItem;
class QGraphicsItem;
class IProcessEngine;

class CBaseGraphicsScene : public ISceneInterface
{
    Q_OBJECT
public:
    // The scene puts the engine's previews, tiles and size changes of its image on screen by itself: it
    // connects to the given engine, or without one to the application's engine, once and for good.
    explicit CBaseGraphicsScene(bool isInitial, QObject* parent = nullptr, IProcessEngine* engine = nullptr);

    bool isInitial() const { return m_isInitial; }
    // Empties the scene before a new image; the scene rectangle becomes automatic again.
    void doResetBeforeOpen();

    bool isPreviewEmpty() override;
    QPixmap getToolsPixmap(const QRect rect) override;
    QGraphicsScene* getScene() override { return this; }

    // For tests and benchmarks: the current tile item, or null.
    QGraphicsPixmapItem* hiResItem() const { return m_hiResItem; }
    QGraphicsPixmapItem* lowResItem() const { return m_lowResItem; }

public slots:
    void changeSceneSize(QSize size);

private slots:
    void onLoResImageProcessed(PixelDataPtr pixels, QSize size);
    void onHiResImageProcessed(PixelDataPtr pixels, QRect rect, QSize size);
    void onRemoveHiResRect();
    void onRemoveLowResRect();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void connectToEngine(IProcessEngine* engine);
    QGraphicsPixmapItem* addPixels(const PixelDataPtr& pixels, qreal z);

    QGraphicsPixmapItem* m_lowResItem = nullptr;
    QGraphicsPixmapItem* m_hiResItem = nullptr;
    QSize m_sceneSize{-1, -1};
    bool m_isInitial;
    QList<QPixmap> m_shadowPixmaps;
    QGraphicsItem* m_pressGrabberItem = nullptr;
};
