/*
 * Paints the picture scaled to the dialog and a red square over it for each point.
 */
#include "CDebugDialog.h"

#include <QPainter>

CDebugDialog::CDebugDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

void CDebugDialog::setImage(const QImage& image)
{
    m_image = image;
    // A picture without width has no proportion: the dialog keeps its size.
    if (image.width() <= 0)
        return;
    // A 2000 x 1000 picture gives a factor of 0.25 and a dialog of 500 x 250.
    const double factor = 500.0 / image.width();
    resize(int(image.width() * factor), int(image.height() * factor));
}

void CDebugDialog::setPoints(const QVector<QPointF>& points)
{
    m_points = points;
    update();
}

void CDebugDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_image.scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation));
    painter.setBrush(QBrush(Qt::red, Qt::SolidPattern));
    for (const QPointF& point : m_points) {
        // QRect corners are inclusive, so the square is 5 x 5 pixels. In a 500 x 250 dialog, point
        // (0.5, 0.5) centres it at (250, 125).
        QRect marker(QPoint(0, 0), QPoint(4, 4));
        marker.moveCenter(QPoint(int(width() * point.x()), int(height() * point.y())));
        painter.drawRect(marker);
    }
}
