#pragma once
// The line of the perspective and horizon tools between two points: solid between them, dashed out to
// where the infinite line leaves the scene. Dragging it moves both points together; on the corrected
// picture (mapped mode) it slides along the image border instead of leaving the image.
// Works in scene coordinates: line, points and their group sit at the scene origin untransformed.

#include "ISceneItemInterface.h"
#include "serializableInterface.h"

#include <QGraphicsObject>
#include <QPen>

class CRectangleNode;
class QGraphicsSceneMouseEvent;

class CEdge : public QGraphicsObject, public ISerializableInterface, public ISceneItemInterface
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface)
public:
    // The settings key of the tool colour shared by both perspective modules.
    static const char* const penColorSettingsKey;

    CEdge(CRectangleNode* source, CRectangleNode* destination, const QString& name);

    void adjust(const QRectF& rect);
    QPointF direction() const { return m_direction; }
    void setItemVisible(bool visible);
    bool isItemVisible() const { return m_itemVisible; }
    void setMappedMove(bool mapped) { m_mappedMove = mapped; }
    void setColor(const QColor& color);
    void setHighlighted(bool highlighted);
    CRectangleNode* sourceNode() const { return m_source; }
    CRectangleNode* destinationNode() const { return m_destination; }
    int borderPointCount() const { return m_borderPointCount; }
    QColor color() const { return m_solidPen.color(); }

    QByteArray serialize() override;
    void deserialize(const QByteArray& state, bool processImage, const QString& reason) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override { return first == second; }
    QString id() override { return QStringLiteral("edgeNode"); }

    bool isPassiveItem() override { return false; }
    bool isPointItem() override { return false; }
    QString itemName() override { return m_name; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void onMouseReleaseEventSignal(const CRectangleNode* pNode, const CEdge* pEdge, QGraphicsSceneMouseEvent* pEvent);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    // Where a mapped drag may put the two points, or false when no correction keeps them on the image.
    bool mappedTargets(const QPointF& s, const QPointF& d, QPointF* ps, QPointF* pd) const;
    QRectF currentSceneRect() const;

    bool m_mappedMove = false;
    QPointF m_borderPoints[2];
    int m_borderPointCount = 0;
    CRectangleNode* m_source;
    CRectangleNode* m_destination;
    QPen m_solidPen;
    QPen m_dashPen;
    QPointF m_direction;
    bool m_dragging = false;
    QPointF m_pressPos;
    QPointF m_sourceStartPos;
    QPointF m_destinationStartPos;
    bool m_itemVisible = false;
    QString m_name;
};
