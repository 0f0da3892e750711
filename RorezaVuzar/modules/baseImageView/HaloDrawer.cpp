/*
 * Paints the halo at 30 percent opacity from a pixmap that is scaled again when the needed size
 * changes, not on each paint. The drawer paints onto a device it is given, the widget onto itself.
 */
#include "HaloDrawer.h"


#include <QPainter>

namespace {
// Rebuilds the cache when the size it needs changed; shift is applied to the scaled halo's half width.
void rebuildHalo(QPixmap& cache, int w, int h, int alignment)
{
    if (cache.size() == QSize(w, h))
        return;
    const QPixmap halo = QPixmap(QStringLiteral(":/icons/halo.png"))
                             .scaled(w, h, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    int shift = 0;
    // With a halo scaled to 1000 and w of 800, the shift is 100 and the middle is kept; for
    // alignment 1 it is 500, which puts the centre at x = 0.
    if (alignment == 0 || alignment == 2)
        shift = halo.width() / 2 - w / 2;
    else if (alignment == 1)
        shift = halo.width() / 2;
    cache = QPixmap(w, h);
    cache.fill(QColor(QRgb(0)));
    QPainter painter(&cache);
    painter.drawPixmap(-shift, 0, halo);
}
} // namespace

void CHaloDrawer::draw(QPaintEvent*, QRect rect, QWidget* device)
{
    // Doubling puts the middle of the pixmap on the right edge for alignment 0: a width of 400
    // gives 800.
    const int w = m_alignment == 2 ? rect.width() : rect.width() * 2;
    rebuildHalo(m_halo, w, rect.height(), m_alignment);
    QPainter painter(device);
    painter.setOpacity(0.3);
    painter.drawPixmap(0, 0, m_halo);
}

CHaloWidget::CHaloWidget(QWidget* parent)
    : QWidget(parent)
{
}

void CHaloWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    rebuildHalo(m_halo, width(), height(), 2);
    QPainter painter(this);
    painter.setOpacity(0.3);
    painter.drawPixmap(0, 0, m_halo);
}
