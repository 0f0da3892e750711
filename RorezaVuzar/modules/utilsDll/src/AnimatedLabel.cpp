/*
 * Plays a list of pictures in turn on a label. The frames are loaded once, at construction, and
 * the timer that advances them runs only between the label's show and hide events, so a hidden
 * label is not kept busy.
 */
#include "utilsDll/AnimatedLabel.h"

#include <QImage>
#include <QPainter>
#include <QStyleOption>

namespace ZYX_zox2 {

AnimatedLabel::AnimatedLabel(const QStringList& imageFiles, QWidget* parent)
    : QLabel(parent)
{
    for (const QString& file : imageFiles)
        m_frames.append(QPixmap::fromImage(QImage(file)));
    connect(&m_timer, &QTimer::timeout, this, &AnimatedLabel::changeImage);
    changeImage();
}

void AnimatedLabel::changeImage()
{
    // Without frames there is nothing to cycle through.
    if (m_frames.isEmpty())
        return;
    // The index names the next frame, so the wrap comes one tick late: with 3 frames it stands at
    // 3 after the last one and returns to 0 here.
    if (m_currentIndex >= m_frames.size())
        m_currentIndex = 0;
    setPixmap(m_frames.at(m_currentIndex));
    ++m_currentIndex;
}

void AnimatedLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // Style-sheet backgrounds and borders apply to the label too.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void AnimatedLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    m_timer.start(200);
}

void AnimatedLabel::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    m_timer.stop();
}

} // namespace ZYX_zox2
