/*
 * Keeps an engine's picture on a graphics scene as up to two pixmap items: a preview stretched
 * over the full scene size and, above it, a sharper tile for a part. Engine signals drive it: a
 * size change is stored first, the next preview applies it to the scene rectangle, and tiles are
 * laid over that without altering it. Each new preview or tile replaces the one before, and null
 * item pointers mean there is nothing to show. The scene also draws the shadow around the picture
 * and hands mouse releases to the item that was pressed.
 */
#include "BaseGraphicsScene.h"

#include "CEutils.h"
#include "IProcessEngine.h"
#include "applicationInterface.h"
#include "utilsDll/GuiUtils.h"
#include "utilsDll/logger.h"
#include "viewResources.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
// Besides null buffers this turns away empty ones, whose zero width or height would become a
// divisor in the scale computations below.
bool hasPixels(const PixelDataPtr& pixels)
{
    return pixels && pixels->GetWidth() > 0 && pixels->GetHeight() > 0;
}
} // namespace

CBaseGraphicsScene::CBaseGraphicsScene(bool isInitial, QObject* parent, IProcessEngine* engine)
    : ISceneInterface(parent)
    , m_isInitial(isInitial)
{
    ZYX_TRACE();
    m_shadowPixmaps = previewShadowPixmaps();
    connectToEngine(engine ? engine : getProcessEngine());
}

void CBaseGraphicsScene::connectToEngine(IProcessEngine* engine)
{
    // Without any engine the scene stays unconnected; changeSceneSize can still be called
    // directly.
    if (!engine)
        return;
    QObject* source = engine->getQObject();
    // The two branches listen to different signals of one engine but end in the same slots.
    // Signals and slots are matched as text at run time, so a changed signature must be changed in
    // these strings too; the compiler will not notice a mismatch.
    if (m_isInitial) {
        connect(source, SIGNAL(loResInitialImageProcessed(PixelDataPtr, QSize)), this,
                SLOT(onLoResImageProcessed(PixelDataPtr, QSize)));
        connect(source, SIGNAL(hiResInitialImageProcessed(PixelDataPtr, QRect, QSize)), this,
                SLOT(onHiResImageProcessed(PixelDataPtr, QRect, QSize)));
        connect(source, SIGNAL(initialImageSizeChanged(QSize)), this, SLOT(changeSceneSize(QSize)));
        connect(source, SIGNAL(removeInitialHiResRect()), this, SLOT(onRemoveHiResRect()));
    } else {
        connect(source, SIGNAL(loResResultImageProcessed(PixelDataPtr, QSize)), this,
                SLOT(onLoResImageProcessed(PixelDataPtr, QSize)));
        connect(source, SIGNAL(hiResResultImageProcessed(PixelDataPtr, QRect, QSize)), this,
                SLOT(onHiResImageProcessed(PixelDataPtr, QRect, QSize)));
        connect(source, SIGNAL(resultImageSizeChanged(QSize)), this, SLOT(changeSceneSize(QSize)));
        connect(source, SIGNAL(removeResultHiResRect()), this, SLOT(onRemoveHiResRect()));
    }
}

QGraphicsPixmapItem* CBaseGraphicsScene::addPixels(const PixelDataPtr& pixels, qreal z)
{
    // The wrapped buffer is only read while the pixmap takes its own copy.
    QGraphicsPixmapItem* item = addPixmap(QPixmap::fromImage(pixelDataToQImage(pixels)));
    item->setTransformationMode(Qt::SmoothTransformation);
    item->setZValue(z);
    return item;
}

// Replaces the preview and stretches it to the given full size. A 500x400 preview of a 2000x1600
// picture gets a scale of 4 in both directions, so that scene units stay full-size pixels.
void CBaseGraphicsScene::onLoResImageProcessed(PixelDataPtr pixels, QSize size)
{
    if (!hasPixels(pixels))
        return;
    // Read before the items change, because an automatic scene rectangle grows with the items
    // added to it.
    const QRectF current = sceneRect();
    onRemoveLowResRect();
    // The z value keeps the preview below the tile, which gets 200.
    m_lowResItem = addPixels(pixels, 100);
    const QSize pixmapSize = m_lowResItem->pixmap().size();
    m_lowResItem->setTransform(QTransform::fromScale(double(size.width()) / pixmapSize.width(),
                                                     double(size.height()) / pixmapSize.height()));
    if (!qFuzzyCompare(current.width(), double(m_sceneSize.width()))
        || !qFuzzyCompare(current.height(), double(m_sceneSize.height())))
        setSceneRect(0, 0, m_sceneSize.width(), m_sceneSize.height());
}

// Puts the tile at its place in full-size pixels. It is scaled when the pixmap differs from the
// given size: 512x384 pixels for 1024x768 are doubled.
void CBaseGraphicsScene::onHiResImageProcessed(PixelDataPtr pixels, QRect rect, QSize size)
{
    ZYX_ASSERT(rect.isValid());
    ZYX_ASSERT(!pixels || (rect.width() >= int(pixels->GetWidth()) && rect.height() >= int(pixels->GetHeight())));
    if (!hasPixels(pixels))
        return;
    const QRectF current = sceneRect();
    onRemoveHiResRect();
    m_hiResItem = addPixels(pixels, 200);
    m_hiResItem->setPos(rect.topLeft());
    const QSize pixmapSize = m_hiResItem->pixmap().size();
    if (pixmapSize != size)
        m_hiResItem->setTransform(QTransform::fromScale(double(size.width()) / pixmapSize.width(),
                                                        double(size.height()) / pixmapSize.height()));
    // A tile must lie inside the scene and not enlarge it. The added 1 is there because
    // qFuzzyCompare is no use against zero, the usual origin.
    const QRectF after = sceneRect();
    ZYX_ASSERT(qFuzzyCompare(after.x() + 1, current.x() + 1) && qFuzzyCompare(after.y() + 1, current.y() + 1)
               && qFuzzyCompare(after.width(), current.width()) && qFuzzyCompare(after.height(), current.height()));
}

// The old tile was placed for the old size and goes at once. The scene rectangle itself changes
// when the next preview arrives, so the old preview is not shown in a frame of the wrong size.
void CBaseGraphicsScene::changeSceneSize(QSize size)
{
    if (size.width() == m_sceneSize.width() && size.height() == m_sceneSize.height())
        return;
    onRemoveHiResRect();
    m_sceneSize = size;
}

void CBaseGraphicsScene::onRemoveHiResRect()
{
    if (!m_hiResItem)
        return;
    // removeItem hands ownership back to the caller, hence the delete. The pointer is then
    // cleared, since isPreviewEmpty and the drawing code test it.
    removeItem(m_hiResItem);
    delete m_hiResItem;
    m_hiResItem = nullptr;
}

void CBaseGraphicsScene::onRemoveLowResRect()
{
    if (!m_lowResItem)
        return;
    removeItem(m_lowResItem);
    delete m_lowResItem;
    m_lowResItem = nullptr;
}

void CBaseGraphicsScene::doResetBeforeOpen()
{
    onRemoveHiResRect();
    onRemoveLowResRect();
    for (QGraphicsItem* item : items())
        item->clearFocus();
    clearFocus();
    // m_sceneSize is kept; the next preview compares the rectangle with it and sets it again.
    setSceneRect(QRectF());
    update();
}

bool CBaseGraphicsScene::isPreviewEmpty()
{
    return !m_lowResItem && !m_hiResItem;
}

// Renders the tool items without the picture: preview and tile are hidden for the rendering and
// shown again after it. Source and target have the same size, so the result is one pixel per scene
// unit.
QPixmap CBaseGraphicsScene::getToolsPixmap(const QRect rect)
{
    if (m_lowResItem)
        m_lowResItem->hide();
    if (m_hiResItem)
        m_hiResItem->hide();
    QPixmap pixmap(rect.width(), rect.height());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    render(&painter, QRectF(pixmap.rect()), QRectF(rect), Qt::KeepAspectRatio);
    painter.end();
    if (m_lowResItem)
        m_lowResItem->show();
    if (m_hiResItem)
        m_hiResItem->show();
    return pixmap;
}

void CBaseGraphicsScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    QGraphicsScene::drawBackground(painter, rect);
    if (!m_lowResItem)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRectF scene = sceneRect();
    ZYX_ASSERT(qFuzzyIsNull(scene.x()) && qFuzzyIsNull(scene.y()));
    // Device pixels anchored at the scene origin keep the shadow at its pixel size at every zoom.
    const double m11 = painter->transform().m11();
    QTransform deviceTransform = painter->transform();
    painter->setTransform(deviceTransform.scale(1 / m11, 1 / m11));
    // For a 4000x3000 scene at a zoom of 0.25 the painter is scaled by 4, which cancels the zoom,
    // and the frame becomes 1000x750 pixels.
    const QRect frame(qRound(scene.x()), qRound(scene.y()), qRound(scene.width() * m11),
                      qRound(scene.height() * m11));
    ZYX_zox2::drawShadowRect(painter, frame, m_shadowPixmaps);
    painter->restore();
}

void CBaseGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The base class goes first: it delivers the press, and only then is it known which item
    // grabbed the mouse.
    QGraphicsScene::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_pressGrabberItem = mouseGrabberItem();
}

void CBaseGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    if (m_pressGrabberItem) {
        // An item that grabbed on a left press gets its release even if the grab was lost meanwhile.
        QGraphicsItem* item = m_pressGrabberItem;
        // Cleared before sending, so that a release arriving while the item handles this one is
        // not sent to it again.
        m_pressGrabberItem = nullptr;
        sendEvent(item, event);
    }
}
