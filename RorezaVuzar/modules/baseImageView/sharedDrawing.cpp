/*
 * Holds two independent drawing helpers: a shadow frame assembled from eight pixmaps, and a label
 * whose timer steps through its frames. The timer runs only between the label's show and hide
 * events.
 */
#include "sharedDrawing.h"

#include "utilsDll/logger.h"

#include <QPainter>
#include <QStyleOption>

namespace ZYX_zox2 {

void drawShadowRect(QPainter* painter, const QRect& rect, const QList<QPixmap>& p)
{
    if (p.size() < 8) {
        ZYX_ASSERT(false);
        return;
    }
    // QRect::right() and bottom() name the last pixel inside, so the outer edges are computed:
    // left 10 and width 100 give 110, the first column outside.
    const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
    painter->drawPixmap(l - p[0].width(), t - p[0].height(), p[0]);
    painter->drawPixmap(QRect(l - p[1].width(), t, p[1].width(), rect.height()), p[1]);
    painter->drawPixmap(l - p[2].width(), b, p[2]);
    painter->drawPixmap(QRect(l, b, rect.width(), p[3].height()), p[3]);
    painter->drawPixmap(r, b, p[4]);
    painter->drawPixmap(QRect(r, t, p[5].width(), rect.height()), p[5]);
    painter->drawPixmap(r, t - p[6].height(), p[6]);
    painter->drawPixmap(QRect(l, t - p[7].height(), rect.width(), p[7].height()), p[7]);
}

AnimatedLabel::AnimatedLabel(const QStringList& files, QWidget* parent)
    : QLabel(parent)
{
    for (const QString& file : files)
        m_frames.append(QPixmap::fromImage(QImage(file)));
    // Shows a picture before the first timer tick.
    if (!m_frames.isEmpty())
        setPixmap(m_frames.first());
    connect(&m_timer, &QTimer::timeout, this, &AnimatedLabel::onNextFrame);
}

void AnimatedLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    // The frame index is not reset, so the animation resumes where it stopped.
    m_timer.start(200);
}

void AnimatedLabel::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QLabel::hideEvent(event);
}

void AnimatedLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Drawn after the label's own content, so whatever the style paints here lies over the frame.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void AnimatedLabel::onNextFrame()
{
    // Without frames the modulo below would divide by zero.
    if (m_frames.isEmpty())
        return;
    m_frame = (m_frame + 1) % m_frames.size();
    setPixmap(m_frames.at(m_frame));
}

} // namespace ZYX_zox2
