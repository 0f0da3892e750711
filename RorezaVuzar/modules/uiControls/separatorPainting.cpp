#include "separatorPainting.h"

#include <QPainter>
#include <QRect>

void paintComboSeparator(QPainter* painter, const QRect& row)
{
    // Qt 5 pens are non-cosmetic by default; plain antialiasing is its high-quality form.
    painter->setRenderHint(QPainter::Antialiasing);
    const int y = row.top() + row.height() / 2;
    const int width = row.width();
    painter->setPen(QColor(40, 40, 40));
    painter->drawLine(0, y, width, y);
    painter->setPen(QColor(108, 108, 108));
    painter->drawLine(0, y + 1, width, y + 1);
}
