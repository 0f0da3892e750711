#pragma once
// The eight handles of the four-lines keystoning tool: a left and a right line (the vertical pair) and
// a top and a bottom line (the horizontal pair), each pair in its own colour.

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QVector>

class CBaseCorrectionGlobalData;
class CEdge;
class ICorrectionModuleHost;
class CRectangleNode;
class QGraphicsItemGroup;

class Ckeystoning8PointsItems : public QObject
{
public:
    Ckeystoning8PointsItems(QObject* parent, CBaseCorrectionGlobalData* pixmaps, ICorrectionModuleHost* host,
                            const QString& prefix);

    virtual QByteArray serialize();
    virtual void deserialize(const QByteArray& state);

    void setVisible(bool visible);
    bool isVisible() const { return m_isVisible; }
    void addToGroup(QGraphicsItemGroup* group);
    void setMappedMove(bool mapped);
    void placeDefaultPoints();
    void setColors(const QColor& vertical, const QColor& horizontal);
    void connectTo(QObject* receiver);
    // Point order: left line top to bottom, right line bottom to top, bottom line and top line right
    // to left. Each consecutive pair is one line.
    QVector<QPointF> points() const;
    void setPoints(const QVector<QPointF>& points);
    QVector<CRectangleNode*> nodes() const;
    QVector<CEdge*> edges() const { return {m_left, m_right, m_top, m_bottom}; }

private:
    CRectangleNode* m_leftTop;
    CRectangleNode* m_leftBottom;
    CRectangleNode* m_rightTop;
    CRectangleNode* m_rightBottom;
    CRectangleNode* m_topLeft;
    CRectangleNode* m_topRight;
    CRectangleNode* m_bottomLeft;
    CRectangleNode* m_bottomRight;
    CEdge* m_left;
    CEdge* m_right;
    CEdge* m_top;
    CEdge* m_bottom;
    bool m_isVisible = false;
    bool m_mappedMove = false;
};

// Connects a handle's release, key-release, key-move and script signals to the receiver's slots.
void connectNodeToModule(CRectangleNode* node, QObject* receiver);
