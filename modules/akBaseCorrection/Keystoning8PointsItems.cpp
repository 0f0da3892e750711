/*
 * Builds eight movable handles joined in pairs by four lines, and treats them as one set to show,
 * place, colour, connect and save. The set starts hidden; it has to be in a scene before default
 * places can be given, since these come from the scene's size. The handles do their own moving and
 * report to the object given to connectTo(). Coordinates and saved states both rely on the order
 * of nodes().
 */
#include "Keystoning8PointsItems.h"

#include "Edge.h"
#include "FocusController.h"
#include "ItemStateMap.h"
#include "RectangleNode.h"

#include <utilsDll/logger.h>

#include <QGraphicsItemGroup>
#include <QGraphicsScene>

// Signals and slots are matched by text at run time: a receiver without a slot of exactly this
// signature still compiles, but that connection fails. Calling this twice for one pair makes the
// slots run twice.
void connectNodeToModule(CRectangleNode* node, QObject* receiver)
{
    QObject::connect(node, SIGNAL(onMouseReleaseEventSignal(const CRectangleNode*, const CEdge*, QGraphicsSceneMouseEvent*)),
                     receiver, SLOT(onMouseReleaseEvent(const CRectangleNode*, const CEdge*, QGraphicsSceneMouseEvent*)));
    QObject::connect(node, SIGNAL(onKeyReleaseEventSignal(const CRectangleNode*, QKeyEvent*)), receiver,
                     SLOT(onKeyReleaseEvent(const CRectangleNode*, QKeyEvent*)));
    QObject::connect(node, SIGNAL(posChangedAfterKeyPress(const CRectangleNode*, const CEdge*)), receiver,
                     SLOT(itemPosChangedAfterKeyPress(const CRectangleNode*, const CEdge*)));
    QObject::connect(node, SIGNAL(posChangedAfterScript(const CRectangleNode*)), receiver,
                     SLOT(onScriptEvent(const CRectangleNode*)));
}

Ckeystoning8PointsItems::Ckeystoning8PointsItems(QObject* parent, CBaseCorrectionGlobalData* pixmaps,
                                                 ICorrectionModuleHost* host, const QString& prefix)
    : QObject(parent)
{
    const QString base = prefix + QStringLiteral("8Points");
    // With the prefix "A" the first handle is named "A8PointsLeftTop". The null parent leaves a
    // handle without an owning item until addToGroup() makes the group its parent.
    auto node = [&](const char* name) { return new CRectangleNode(nullptr, pixmaps, host, base + QLatin1String(name)); };
    m_leftTop = node("LeftTop");
    m_leftBottom = node("LeftBottom");
    m_rightTop = node("RightTop");
    m_rightBottom = node("RightBottom");
    m_topLeft = node("TopLeft");
    m_topRight = node("TopRight");
    m_bottomLeft = node("BottomLeft");
    m_bottomRight = node("BottomRight");
    // Tab walks clockwise around the rectangle from its upper left.
    new FocusController(this, {m_topLeft, m_topRight, m_rightTop, m_rightBottom, m_bottomRight, m_bottomLeft,
                               m_leftBottom, m_leftTop});
    m_left = new CEdge(m_leftTop, m_leftBottom, base + QStringLiteral("Left"));
    m_right = new CEdge(m_rightBottom, m_rightTop, base + QStringLiteral("Right"));
    m_top = new CEdge(m_topLeft, m_topRight, base + QStringLiteral("Top"));
    m_bottom = new CEdge(m_bottomLeft, m_bottomRight, base + QStringLiteral("Bottom"));
    // Handles show themselves in their constructor, so they must be hidden here to agree with
    // m_isVisible, which starts as false.
    setVisible(m_isVisible);
}

// points(), setPoints() and kNodeKeys all go by this order; changing it alone would hand
// coordinates and saved states to the wrong handles.
QVector<CRectangleNode*> Ckeystoning8PointsItems::nodes() const
{
    return {m_leftTop, m_leftBottom, m_rightBottom, m_rightTop, m_bottomRight, m_bottomLeft, m_topRight, m_topLeft};
}

void Ckeystoning8PointsItems::setVisible(bool visible)
{
    m_isVisible = visible;
    for (CEdge* edge : edges())
        edge->setItemVisible(visible);
    for (CRectangleNode* n : {m_leftTop, m_leftBottom, m_rightTop, m_rightBottom, m_topLeft, m_topRight,
                              m_bottomLeft, m_bottomRight})
        n->setItemVisible(visible);
}

void Ckeystoning8PointsItems::addToGroup(QGraphicsItemGroup* group)
{
    for (CRectangleNode* n : {m_leftTop, m_leftBottom, m_rightTop, m_rightBottom, m_topLeft, m_topRight,
                              m_bottomLeft, m_bottomRight})
        group->addToGroup(n);
    for (CEdge* edge : edges())
        group->addToGroup(edge);
}

void Ckeystoning8PointsItems::setMappedMove(bool mapped)
{
    for (CEdge* edge : edges())
        edge->setMappedMove(mapped);
    for (CRectangleNode* n : {m_leftTop, m_leftBottom, m_rightTop, m_rightBottom, m_topLeft, m_topRight,
                              m_bottomLeft, m_bottomRight})
        n->setMappedMove(mapped);
    m_mappedMove = mapped;
}

// Places are in eighths of the scene's size. With 800 by 400 the left line runs from (200, 150) to
// (200, 250) and the top line from (300, 100) to (500, 100), so the lines do not touch.
void Ckeystoning8PointsItems::placeDefaultPoints()
{
    QGraphicsScene* scene = m_left->scene();
    ZYX_ASSERT(scene);
    if (!scene)
        return;
    const double w = scene->sceneRect().width() / 8;
    const double h = scene->sceneRect().height() / 8;
    m_leftTop->setPos(2 * w, 3 * h);
    m_leftBottom->setPos(2 * w, 5 * h);
    m_rightTop->setPos(6 * w, 3 * h);
    m_rightBottom->setPos(6 * w, 5 * h);
    m_topLeft->setPos(3 * w, 2 * h);
    m_topRight->setPos(5 * w, 2 * h);
    m_bottomLeft->setPos(3 * w, 6 * h);
    m_bottomRight->setPos(5 * w, 6 * h);
}

void Ckeystoning8PointsItems::setColors(const QColor& vertical, const QColor& horizontal)
{
    m_left->setColor(vertical);
    m_right->setColor(vertical);
    m_top->setColor(horizontal);
    m_bottom->setColor(horizontal);
}

void Ckeystoning8PointsItems::connectTo(QObject* receiver)
{
    for (CEdge* edge : edges())
        QObject::connect(edge, SIGNAL(onMouseReleaseEventSignal(const CRectangleNode*, const CEdge*, QGraphicsSceneMouseEvent*)),
                         receiver, SLOT(onMouseReleaseEvent(const CRectangleNode*, const CEdge*, QGraphicsSceneMouseEvent*)));
    for (CRectangleNode* n : {m_leftTop, m_leftBottom, m_bottomLeft, m_bottomRight, m_rightBottom, m_rightTop,
                              m_topRight, m_topLeft})
        connectNodeToModule(n, receiver);
}

QVector<QPointF> Ckeystoning8PointsItems::points() const
{
    QVector<QPointF> result;
    for (CRectangleNode* n : nodes())
        result.append(n->pos());
    return result;
}

// A short list moves just the first handles, and the tail of a long one is ignored. A handle may
// clamp its point to the scene in itemChange(), so points() can return other values than were set.
void Ckeystoning8PointsItems::setPoints(const QVector<QPointF>& points)
{
    ZYX_ASSERT(points.size() == 8);
    const QVector<CRectangleNode*> all = nodes();
    for (int i = 0; i < qMin(8, points.size()); ++i)
        all[i]->setPos(points[i]);
}

// Entry i names the handle at index i of nodes(). These strings are the keys in saved states; a
// renamed one is no longer found in a state stored earlier.
static const char* const kNodeKeys[8] = {"m_leftTop", "m_leftBottom", "m_rightBottom", "m_rightTop",
                                         "m_bottomRight", "m_bottomLeft", "m_topRight", "m_topLeft"};

QByteArray Ckeystoning8PointsItems::serialize()
{
    QVariantMap map;
    const QVector<CRectangleNode*> all = nodes();
    for (int i = 0; i < 8; ++i)
        map.insert(QLatin1String(kNodeKeys[i]), all[i]->serialize());
    map.insert(QStringLiteral("m_isVisible"), m_isVisible);
    return writeStateMap(map);
}

void Ckeystoning8PointsItems::deserialize(const QByteArray& state)
{
    const QVariantMap map = readStateMap(state);
    const QVector<CRectangleNode*> all = nodes();
    for (int i = 0; i < 8; ++i)
        all[i]->deserialize(map.value(QLatin1String(kNodeKeys[i])).toByteArray(), false, QString());
    // Runs after the handles because each may have restored a visibility of its own, which the
    // flag of the set overrules. A state without the flag hides the set.
    setVisible(map.value(QStringLiteral("m_isVisible"), false).toBool());
}
