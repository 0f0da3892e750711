/*
 * Paints the pixmap in device pixels: the world transform only places its anchor corner and, on an
 * axis that is not fixed, sets the length it is resampled to.
 */
#include "ShadowGraphicsItem.h"

#include <QPainter>

CShadowGraphicsItem::CShadowGraphicsItem(const QPixmap& pixmap)
    : QGraphicsPixmapItem(pixmap)
{
}

void CShadowGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    const QTransform t = painter->worldTransform();
    painter->resetTransform();
    QPixmap pix = pixmap();
    QPointF anchor = offset();
    if (m_alignRight)
        anchor.rx() += pix.width();
    if (m_alignBottom)
        anchor.ry() += pix.height();
    QPointF a = t.map(anchor);
    if (!m_fixedHeight) {
        // With no offset or alignment, a 10-pixel-high pixmap at scale 3 becomes 30 high.
        const double ty = t.map(QPointF(0, pix.height())).y();
        pix = pix.scaled(pix.width(), int(ty - a.y() + 0.5), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    if (!m_fixedWidth) {
        const double tx = t.map(QPointF(pix.width(), 0)).x();
        pix = pix.scaled(int(tx - a.x() + 0.5), pix.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // The final size is subtracted, so this must follow the scaling.
    if (m_alignRight)
        a.rx() -= pix.width();
    if (m_alignBottom)
        a.ry() -= pix.height();
    painter->drawPixmap(a, pix);
    painter->restore();
}
