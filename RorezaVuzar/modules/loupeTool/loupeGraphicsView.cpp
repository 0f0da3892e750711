/*
 * Paints either the live scene with an optional pixmap on top, or one fixed pixmap while cache
 * mode is on. The view starts in cache mode with nothing cached, so it paints nothing until
 * releaseCache runs while it is visible or setLoupePixmap hands it a picture. The mode also
 * decides which of the two pixmaps a new picture lands in.
 */
#include "loupeGraphicsView.h"

#include "ISceneInterface.h"

#include <QPaintEvent>
#include <QPainter>

CLoupeGraphicsView::CLoupeGraphicsView(QWidget* parent)
    : QGraphicsView(parent)
{
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

void CLoupeGraphicsView::cacheScene()
{
    if (!isVisible() || m_cacheMode)
        return;
    m_cacheMode = true;
    auto* graphicsScene = dynamic_cast<ISceneInterface*>(scene());
    if (!graphicsScene || graphicsScene->isPreviewEmpty())
        return;
    QPixmap pixmap(viewport()->size());
    pixmap.fill(QColor(83, 83, 83));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rendering goes through drawForeground as well, so an overlay present at this moment becomes
    // part of the frozen picture.
    render(&painter, QRectF(pixmap.rect()), viewport()->rect(), Qt::KeepAspectRatio);
    painter.end();
    m_cachedPixmap = pixmap;
}

void CLoupeGraphicsView::releaseCache()
{
    if (!isVisible() || !m_cacheMode)
        return;
    m_cacheMode = false;
    m_cachedPixmap = QPixmap();
}

void CLoupeGraphicsView::setLoupePixmap(const QPixmap& pixmap)
{
    // A null pixmap goes to the overlay even in cache mode, so passing one clears the overlay and
    // leaves the frozen picture alone.
    if (!pixmap.isNull() && m_cacheMode)
        m_cachedPixmap = pixmap;
    else
        m_overlayPixmap = pixmap;
    viewport()->update();
}

void CLoupeGraphicsView::reset()
{
    m_cacheMode = true;
    m_cachedPixmap = QPixmap();
    m_overlayPixmap = QPixmap();
    viewport()->update();
}

void CLoupeGraphicsView::paintEvent(QPaintEvent* event)
{
    if (scene() && !m_cacheMode) {
        QGraphicsView::paintEvent(event);
        return;
    }
    event->accept();
    if (m_cachedPixmap.isNull())
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(event->rect());
    painter.drawPixmap(event->rect().topLeft(), m_cachedPixmap, event->rect());
}

void CLoupeGraphicsView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (m_overlayPixmap.isNull())
        return;
    painter->save();
    // The overlay is in viewport pixels; under the view's transform it would be scaled and
    // scrolled along with the scene.
    painter->resetTransform();
    painter->drawPixmap(0, 0, m_overlayPixmap);
    painter->restore();
}
