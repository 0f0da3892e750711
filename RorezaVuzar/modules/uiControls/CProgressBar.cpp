#include "CProgressBar.h"

#include <utilsDll/fileSizeText.h>
#include <utilsDll/shownNumbers.h>

#include <QPainter>

CProgressBar::CProgressBar(QWidget* parent)
    : QWidget(parent)
    , m_progressPixmap(":/icons/cafDialog/progressbar.png")
{
}

void CProgressBar::setProgress(qint64 done, qint64 total)
{
    if (done < 1 || total < 1)
        done = total = 0;
    m_done = done;
    m_total = total;
    update();
}

void CProgressBar::setProgressPixmap(const QPixmap& pixmap)
{
    if (pixmap.cacheKey() == m_progressPixmap.cacheKey())
        return;
    m_progressPixmap = pixmap;
    update();
}

int CProgressBar::percent() const
{
    if (m_total < 1)
        return 0;
    // Bounded so that a count far above the total cannot overflow the int.
    return int(qMin(m_done * 100.0 / m_total, 1e6));
}

QString CProgressBar::percentText() const
{
    return QString::number(double(percent()), 'f', 0);
}

void CProgressBar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // Beyond the right edge the strip is clipped: scale it no wider than the widget.
    const int stripWidth = int(qMin(qint64(percent()) * (width() - 4) / 100, qint64(width())));
    if (stripWidth > 0) {
        const QPixmap strip = m_progressPixmap.scaled(stripWidth, m_progressPixmap.height(), Qt::IgnoreAspectRatio,
                                                      Qt::FastTransformation);
        painter.drawPixmap(QPointF(2.0, 2.0), strip);
    }
    painter.setPen(Qt::white);
    // Lucida Grande at 12 points of its own platform, where a point is a pixel; without it the
    // font database puts the desktop's sans in its place.
    QFont font("Lucida Grande");
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, width(), height()), Qt::AlignCenter,
                     QStringLiteral("%1/%2    %3")
                         .arg(ZYX_zox2::fileSizeToString(m_done), ZYX_zox2::fileSizeToString(m_total),
                              ZYX_zox2::shownPercent(percent())));
}
