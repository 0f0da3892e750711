#pragma once
// The soft halo painted behind a view's scene, and the same halo as a widget of its own.

#include <QPixmap>
#include <QRect>
#include <QWidget>

class QPaintEvent;

class CHaloDrawer
{
public:
    CHaloDrawer() = default;
    // 0: centre on the right edge, 1: on the left edge, 2: centred.
    void setHaloPosition(int alignment) { m_alignment = alignment; }
    void draw(QPaintEvent* event, QRect rect, QWidget* device);

private:
    QPixmap m_halo;
    int m_alignment = 0;
};

class CHaloWidget : public QWidget
{
public:
    explicit CHaloWidget(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_halo;
};
