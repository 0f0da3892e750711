#include "CScrollArea.h"

#include <utilsDll/logger.h>

#include <QKeyEvent>
#include <QWheelEvent>

CScrollArea::CScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    ZYX_TRACE();
}

void CScrollArea::wheelEvent(QWheelEvent* event)
{
    ZYX_TRACE();
    // Taken here, so the turn scrolls neither this area nor an enclosing one.
    event->accept();
}

void CScrollArea::keyPressEvent(QKeyEvent* event)
{
    ZYX_TRACE();
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}
