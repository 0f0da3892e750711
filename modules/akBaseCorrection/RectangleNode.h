#pragma once
// A draggable point of the perspective and horizon tools. It keeps a constant screen size, shows a
// dashed cross along the (at most two) lines that meet at it, moves by mouse, arrow keys and script,
// stays inside its scene and, on the corrected picture (mapped mode), on the opened image.
// Positions are scene coordinates: the parent group must sit at the scene origin untransformed.

#include "FocusController.h"
#include "ISceneItemInterface.h"
#include "serializableInterface.h"

#include <QEvent>
#include <QGraphicsObject>
#include <QPen>

class CBaseCorrectionGlobalData;
class CEdge;
class ICorrectionModuleHost;
class IProcessEngine;
class QGraphicsSceneMouseEvent;
class QKeyEvent;

class CRectangleNode : public QGraphicsObject, public ISerializableInterface, public ISceneItemInterface
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface)
public:
    // The plain event a point sends itself on every press, so the focus chain takes it as a press.
    static const QEvent::Type pressNotificationEvent = QEvent::Type(FocusController::itemPressEventType);

    // The host of the module the point belongs to gives it the process engine that maps its moves.
    CRectangleNode(QGraphicsItem* parent, CBaseCorrectionGlobalData* pixmaps, ICorrectionModuleHost* host,
                   const QString& name);

    void addEdge(CEdge* edge);
    void setHovered(bool hovered);
    void setItemVisible(bool visible);
    bool isItemVisible() const { return m_itemVisible; }
    void setMappedMove(bool mapped) { m_mappedMove = mapped; }
    bool isMappedMove() const { return m_mappedMove; }
    void setPosFromScript(const QPointF& p);
    QRectF sceneRectKnown() const { return m_sceneRect; }
    // The process engine, through the module host; null while the program has none.
    IProcessEngine* processEngine() const;

    QByteArray serialize() override;
    void deserialize(const QByteArray& state, bool processImage, const QString& reason) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    QString id() override { return QStringLiteral("rectangleNode"); }

    bool isPassiveItem() override { return false; }
    bool isPointItem() override { return true; }
    QString itemName() override { return m_name; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void onMouseReleaseEventSignal(const CRectangleNode* pNode, const CEdge* pEdge, QGraphicsSceneMouseEvent* pEvent);
    void onKeyReleaseEventSignal(const CRectangleNode* pNode, QKeyEvent* pEvent);
    void posChangedAfterKeyPress(const CRectangleNode* pNode, const CEdge* pEdge);
    void posChangedAfterAdjusting(const CRectangleNode& rNode);
    void posChangedAfterScript(const CRectangleNode* pNode);

public slots:
    void setFocus();

private slots:
    void onSceneRectChanged(QRectF rect);
    void setPosOnlyIfNewPosConstrainToImage(QPointF newPos);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showPixmap(const QPixmap* pixmap);
    QPointF clampedToScene(const QPointF& p, const QRectF& rect) const;
    void adjustEdges(const QRectF& rect);

    bool m_mappedMove = false;
    CEdge* m_firstEdge = nullptr;
    CEdge* m_secondEdge = nullptr;
    QPen m_crossPen;
    const QPixmap* m_currentPixmap;
    const QPixmap* m_normalPixmap;
    const QPixmap* m_pressedPixmap;
    const QPixmap* m_hoverPixmap;
    const QPixmap* m_focusedPixmap;
    QPointF m_pressScenePos;
    bool m_dragging = false;
    QRectF m_sceneRect;
    double m_keyStepX = 0;
    double m_keyStepY = 0;
    QPointF m_grabOffset;
    bool m_controlUsed = false;
    bool m_itemVisible = true;
    QString m_name;
    ICorrectionModuleHost* m_host;
};

// The state bytes of points and lines: position relative to the scene size and the own visibility.
QByteArray serializeItemState(const QPointF& position, const QRectF& sceneRect, bool visible);
// Reads them back; a missing key leaves the output untouched and answers false for it.
void readItemState(const QByteArray& state, QPointF* relativePosition, bool* hasPosition, bool* visible,
                   bool* hasVisible);
