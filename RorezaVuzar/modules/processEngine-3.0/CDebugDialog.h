#pragma once

#include <QDialog>
#include <QImage>
#include <QPointF>
#include <QVector>

// Shows a picture with points (normalised coordinates) on it, for looking at engine results by hand.
class CDebugDialog : public QDialog
{
    Q_OBJECT
public:
    CDebugDialog(QWidget* parent, Qt::WindowFlags flags);

    // Resizes the dialog to 500 pixels wide in the picture's proportion.
    void setImage(const QImage& image);
    void setPoints(const QVector<QPointF>& points);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QVector<QPointF> m_points;
};
