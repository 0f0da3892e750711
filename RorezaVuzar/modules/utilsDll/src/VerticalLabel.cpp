/*
 * Draws a label's text turned a quarter counterclockwise, reading upwards, with QLabel's size
 * hints transposed to match.
 */
#include "utilsDll/VerticalLabel.h"

#include <QPainter>

CVerticalLabel::CVerticalLabel(QWidget* parent)
    : QLabel(parent)
{
}

CVerticalLabel::CVerticalLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

QSize CVerticalLabel::sizeHint() const
{
    return QLabel::sizeHint().transposed();
}

QSize CVerticalLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint().transposed();
}

void CVerticalLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.rotate(270);
    // The rotation maps (x, y) to (y, -x), so the text starts m_leftMargin above the bottom edge.
    painter.drawText(QPoint(m_leftMargin - height(), m_topMargin + font().pixelSize()), text());
}
