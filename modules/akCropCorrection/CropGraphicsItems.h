#pragma once
// The scene items of the crop rectangle: eight handles and the movable body (both only propose
// positions; the controller decides), the darkening mask, the size label and the grid lines.

#include "ISceneItemInterface.h"
#include "KeyMoveEnd.h"

#include <QFont>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QObject>
#include <QPen>
#include <QTimer>

class QGraphicsItemGroup;
class CCropRect;

class CCropPoint : public QObject, public QGraphicsRectItem, public ISceneItemInterface
{
    Q_OBJECT
public:
    enum MoveDirection { Vertical = 1, Horizontal = 2, AnyDirection = 3 };
    enum CornerType { LeftTop = 1, RightTop = 2, LeftBottom = 3, RightBottom = 4, NoCorner = 5 };

    CCropPoint(QGraphicsItemGroup* group, CCropRect& mainRect, const QString& name, QGraphicsItem* parent = nullptr);

    bool isPassiveItem() override { return false; }
    bool isPointItem() override { return false; }
    QString itemName() override { return m_name; }

    void setMoveDirection(MoveDirection direction);
    void setCornerType(CornerType type);
    CornerType cornerType() const { return m_cornerType; }
    MoveDirection moveDirection() const { return m_moveDirection; }
    qreal x() const { return pos().x(); }
    qreal y() const { return pos().y(); }
    using QGraphicsRectItem::setPos;
    void setCropRatioValue(qreal ratio) { m_cropRatioValue = ratio; }
    qreal cropRatioValue() const { return m_cropRatioValue; }
    void setHighlighted(bool on);
    void setConstrainToImage(bool on) { m_constrainToImage = on; }
    bool isConstrainToImage() const { return m_constrainToImage; }
    // A corner's proposal: the point of the ratio's diagonal through the handle nearest the request.
    QPointF projectOnRatioDiagonal(const QPointF& requested) const;
    // Whether p lies on this corner's own side of the body's opposite corner, which goes to opposite.
    bool isOnInnerSideOfOppositeCorner(const QPointF& p, QPointF& opposite) const;
    // The automation entry: the same proposal as a pointer move to the scene point.
    void setPosFromScript(const QPointF& requested);

    QPainterPath shape() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void itemPosWillChanged(CCropPoint* handle, const QPointF& proposed, const QPointF& requested);
    void mouseEntered(QObject* item);
    void mouseLeaved(QObject* item);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QPointF proposalFor(const QPointF& requested) const;

    bool m_constrainToImage = false;
    CornerType m_cornerType = NoCorner;
    MoveDirection m_moveDirection = AnyDirection;
    bool m_isPressed = false;
    qreal m_cropRatioValue = 0;
    CCropRect& m_mainRect;
    QString m_name;
};

class CCropRect : public QObject, public QGraphicsRectItem, public ISceneItemInterface
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible)
    Q_PROPERTY(bool enabled READ isEnabled)
public:
    CCropRect(QGraphicsItemGroup* group, const QString& name, QGraphicsItem* parent = nullptr);

    bool isPassiveItem() override { return false; }
    bool isPointItem() override { return false; }
    QString itemName() override { return QString(); }

    void setHighlighted(bool on);
    // Horizontal scale of the view that last painted the body; the edge handles size their grab areas by it.
    double viewScale() const { return m_viewScale; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

public slots:
    void setFocus();

signals:
    void itemPosChanged(QPointF proposedTopLeft);
    void mouseEntered(QObject* item);
    void mouseLeaved(QObject* item);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_isPressed = false;
    QPointF m_keyMoveVector;
    // A held arrow key is one move, recorded as one undo step when it ends.
    CKeyMoveEnd m_keyMoveEnd;
    QPointF m_pressScenePos;
    QPointF m_pressItemPos;
    double m_viewScale = 1.0;
};

// Darkens everything outside the crop rectangle (plus a one-unit margin) over the whole scene.
class CCropOverlayRect : public QObject, public QGraphicsRectItem, public ISceneItemInterface
{
    Q_OBJECT
public:
    explicit CCropOverlayRect(const QString& name, QGraphicsItem* parent = nullptr);

    bool isPassiveItem() override { return true; }
    bool isPointItem() override { return false; }
    QString itemName() override { return m_name; }

    void setHideOnNextSceneRectChange(bool hide) { m_hideOnNextSceneRectChange = hide; }
    int maskAlpha() const { return m_maskAlpha; }
    QRectF cropRect() const { return m_cropRect; }
    QByteArray toByteArray() const;
    void restoreState(const QByteArray& state);
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

public slots:
    void onCropRectChanged(QRectF rect);
    // A larger value gives a lighter mask; 255 makes it fully transparent.
    void setBackgroundOpacity(int value);
    void sceneRectChanged();

private:
    QRectF m_cropRect;
    int m_maskAlpha = 100;
    bool m_hideOnNextSceneRectChange = false;
    QString m_name;
};

// The crop size in the user's unit beside the rectangle's bottom-right corner, for two seconds.
class CCropSizeLabel : public QObject, public QGraphicsRectItem, public ISceneItemInterface
{
    Q_OBJECT
public:
    CCropSizeLabel(QGraphicsItemGroup* group, const QString& name);

    bool isPassiveItem() override { return false; }
    bool isPointItem() override { return false; }
    QString itemName() override { return m_name; }

    void showForAWhile();
    void refreshUnits();
    QString text() const;
    QByteArray toByteArray() const;
    void restoreState(const QByteArray& state);
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

public slots:
    void onCropRectChanged(QRectF rect);
    void onHideTimer();

private:
    void updateSize();
    void updatePosition();
    QPointF shownZoom() const;

    QTimer m_hideTimer;
    QRectF m_cropRect;
    QFont m_font;
    QString m_name;
    // The zoom the position was worked out for: the label keeps its size in pixels, so a new zoom
    // (the window resized, the view switched) moves it.
    QPointF m_placedForZoom;
};

// The loupe's view shows a magnified part of the after scene: the crop items take their sizes and
// places from the views that show the whole picture, never from it.
bool isLoupeView(const QObject* view);

// A rule-of-thirds line: black under the white dashes, one device pixel wide at every zoom.
class CLine : public QGraphicsLineItem
{
public:
    CLine();
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPen m_contrastPen;
};
