#pragma once
// The items a perspective module shows on one scene: four handles, the four lines between them and
// one eight-point set. The set creates nothing itself: the base keystoning module builds it inside
// its scene group. Each tool has its layout of shown items.

#include <QColor>
#include <QPointF>
#include <QVector>

class CEdge;
class CRectangleNode;
class Ckeystoning8PointsItems;

class CCorrectionItems
{
public:
    CCorrectionItems() = default;
    virtual ~CCorrectionItems() = default;
    CCorrectionItems(const CCorrectionItems&) = delete;
    CCorrectionItems& operator=(const CCorrectionItems&) = delete;

    virtual QByteArray serialize();
    virtual void deserialize(const QByteArray& state);

    bool isBuilt() const { return m_leftTop != nullptr; }
    // LeftTop, LeftBottom, RightBottom, RightTop.
    QVector<CRectangleNode*> nodes() const;
    QVector<QPointF> points() const;
    // Left, Right, Top, Bottom.
    QVector<CEdge*> edges() const;
    Ckeystoning8PointsItems* eightPoints() const { return m_eightPoints; }

    void setHorizontalLinesLayout();
    void setVerticalLinesLayout();
    void setRectangleLayout();
    void setEightPointsLayout();
    void setLevelLineLayout();
    void hideAllItems();
    void setNodesVisible(bool visible);
    void setTopNodesVisible(bool visible);
    void setBottomNodesVisible(bool visible);

    void setMappedMove(bool mapped);
    bool isMappedMove() const { return m_mappedMove; }
    void setToolColor(const QColor& color);
    void setEightPointsColors(const QColor& vertical, const QColor& horizontal);

    CRectangleNode* m_leftTop = nullptr;
    CRectangleNode* m_rightTop = nullptr;
    CRectangleNode* m_leftBottom = nullptr;
    CRectangleNode* m_rightBottom = nullptr;
    CEdge* m_left = nullptr;
    CEdge* m_right = nullptr;
    CEdge* m_top = nullptr;
    CEdge* m_bottom = nullptr;
    Ckeystoning8PointsItems* m_eightPoints = nullptr;

protected:
    // One layout: handles LeftTop, RightTop, LeftBottom, RightBottom; lines Left, Right, Top, Bottom.
    void setLayout(const bool nodesShown[4], const bool edgesShown[4]);

private:
    bool m_mappedMove = false;
};
