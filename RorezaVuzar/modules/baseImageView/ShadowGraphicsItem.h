#pragma once
// A scene pixmap that keeps its pixel size on screen, whatever the zoom, in the axes it is told to keep.

#include <QGraphicsPixmapItem>

class CShadowGraphicsItem : public QGraphicsPixmapItem
{
public:
    explicit CShadowGraphicsItem(const QPixmap& pixmap);
    void setFixedWidth(bool fixed) { m_fixedWidth = fixed; }
    void setFixedHeight(bool fixed) { m_fixedHeight = fixed; }
    void setAlignRight(bool align) { m_alignRight = align; }
    void setAlignBottom(bool align) { m_alignBottom = align; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    bool m_fixedWidth = true;
    bool m_fixedHeight = true;
    bool m_alignRight = false;
    bool m_alignBottom = false;
};
