/*
 * Works out on every paint where the scene's image lies within the page, from the view's position
 * and visible scene area, and draws the shadow outside that frame. An empty frame means no shadow.
 */
#include "ShadowPage.h"

#include "BaseGraphicsView.h"
#include "utilsDll/GuiUtils.h"
#include "utilsDll/logger.h"
#include "viewResources.h"

#include <QPainter>

CShadowPage::CShadowPage(QWidget* parent)
    : QWidget(parent)
{
}

QRect CShadowPage::imageRect() const
{
    if (!m_view)
        return QRect();
    auto* view = dynamic_cast<CBaseGraphicsView*>(m_view);
    if (view && view->isResetPending())
        return QRect();
    const QRectF visible = m_view->visibleSceneRect();
    const QRectF scene = m_view->sceneRect();
    if (visible.width() <= 0 || visible.height() <= 0 || scene.width() <= 0 || scene.height() <= 0)
        return QRect();
    const double w = m_view->width(), h = m_view->height();
    // A scene narrower than the visible area takes its share of the view: 800 of 1200 visible
    // units in a 600-pixel view gives 400. Otherwise the image fills the view.
    const double imgW = visible.width() > scene.width() ? scene.width() * w / visible.width() : w;
    const double imgH = visible.height() > scene.height() ? scene.height() * h / visible.height() : h;
    const QPoint p = m_view->pos();
    return QRect(qRound(p.x() + w / 2 - imgW / 2), qRound(p.y() + h / 2 - imgH / 2), qRound(imgW), qRound(imgH));
}

void CShadowPage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    ZYX_ASSERT(m_view);
    const QRect frame = imageRect();
    if (frame.isEmpty())
        return;
    // Loaded once, at the first paint with a frame, and shared by all pages.
    static const QList<QPixmap> pixmaps = previewShadowPixmaps();
    QPainter painter(this);
    ZYX_zox2::drawShadowRect(&painter, frame, pixmaps);
}
