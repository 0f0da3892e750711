#include "BaseKeystoningCorrection.h"

#include "BaseGraphicsView.h"
#include "Edge.h"
#include "FocusController.h"
#include "IProcessEngine.h"
#include "Keystoning8PointsItems.h"
#include "KeystoningCorrectionItems.h"
#include "ProcessEngineTypes.h"
#include "RectangleNode.h"
#include "baseApplication.h"

#include <utilsDll/logger.h>

#include <QApplication>
#include <QDebug>
#include <QGraphicsItemGroup>

#include <functional>

namespace {
const QString kBeforeItems = QStringLiteral("itemsOnBeforeScene");
const QString kAfterItems = QStringLiteral("itemsOnAfterScene");
const QString kCurrentIsBefore = QStringLiteral("currentSceneItems isBefore");
const QString kBeforeVisibility = QStringLiteral("beforeSceneItemVisibility");
const QString kAfterVisibility = QStringLiteral("afterSceneItemVisibility");
} // namespace

CBaseKeystoningCorrection::CBaseKeystoningCorrection(CBaseCorrectionGlobalData* globalData, int moduleIndex)
    : CBaseCorrectionModule(moduleIndex)
    , m_globalData(globalData)
{
}

void CBaseKeystoningCorrection::buildItemSet(QGraphicsItemGroup* group, CCorrectionItems* items, const QString& prefix)
{
    if (!group)
        return;
    auto node = [&](const char* name) { return new CRectangleNode(nullptr, m_globalData, prefix + QLatin1String(name)); };
    items->m_leftTop = node("LeftTop");
    items->m_leftBottom = node("LeftBottom");
    items->m_rightBottom = node("RightBottom");
    items->m_rightTop = node("RightTop");
    // Tab walks clockwise around the four handles from the upper left.
    new FocusController(this, {items->m_leftTop, items->m_rightTop, items->m_rightBottom, items->m_leftBottom});
    for (CRectangleNode* n : {items->m_leftTop, items->m_leftBottom, items->m_rightTop, items->m_rightBottom})
        connectNodeToModule(n, this);
    items->m_left = new CEdge(items->m_leftTop, items->m_leftBottom, prefix + QStringLiteral("Left"));
    items->m_right = new CEdge(items->m_rightTop, items->m_rightBottom, prefix + QStringLiteral("Right"));
    items->m_top = new CEdge(items->m_leftTop, items->m_rightTop, prefix + QStringLiteral("Top"));
    items->m_bottom = new CEdge(items->m_leftBottom, items->m_rightBottom, prefix + QStringLiteral("Bottom"));
    for (CEdge* e : items->edges())
        connect(e, SIGNAL(onMouseReleaseEventSignal(const CRectangleNode*, const CEdge*, QGraphicsSceneMouseEvent*)), this,
                SLOT(onMouseReleaseEvent(const CRectangleNode*, const CEdge*, QGraphicsSceneMouseEvent*)));
    for (QGraphicsItem* item : std::initializer_list<QGraphicsItem*>{items->m_leftTop, items->m_leftBottom,
             items->m_rightTop, items->m_rightBottom, items->m_left, items->m_right, items->m_top, items->m_bottom})
        group->addToGroup(item);
    items->m_eightPoints = new Ckeystoning8PointsItems(this, m_globalData, prefix);
    items->m_eightPoints->addToGroup(group);
    items->m_eightPoints->setVisible(false);
    items->m_eightPoints->connectTo(this);
}

void CBaseKeystoningCorrection::itemPosChangedAfterKeyPress(const CRectangleNode* node, const CEdge*)
{
    auto* view = dynamic_cast<CBaseGraphicsView*>(QApplication::focusWidget());
    if (!view)
        return;
    QMetaObject::invokeMethod(view, "mouseOnScenePoint", Qt::DirectConnection, Q_ARG(QPointF, node->pos()),
                              Q_ARG(bool, m_currentSceneItems != m_afterSceneItems), Q_ARG(bool, true));
}

void CBaseKeystoningCorrection::onScriptEvent(const CRectangleNode* node)
{
    onSceneItemMoved(node, nullptr, false);
}

void CBaseKeystoningCorrection::onSceneItemMoved(const CRectangleNode*, const CEdge*, bool)
{
    ZYX_ASSERT(m_currentSceneItems);
    if (m_currentSceneItems && m_currentSceneItems == m_afterSceneItems)
        setItemsFromMappedItems(m_afterSceneItems, m_beforeSceneItems, PointMappingMode::ResultToInitial);
    else
        setItemsFromMappedItems(m_beforeSceneItems, m_afterSceneItems, PointMappingMode::InitialToResult);
}

void CBaseKeystoningCorrection::serializeSceneItems(QVariantMap& state)
{
    state.insert(kBeforeItems, m_beforeSceneItems->serialize());
    state.insert(kAfterItems, m_afterSceneItems->serialize());
    state.insert(kCurrentIsBefore, m_currentSceneItems && m_currentSceneItems == m_beforeSceneItems);
    QGraphicsItemGroup* before = moduleHost() ? moduleHost()->beforeSceneGroup(id()) : nullptr;
    QGraphicsItemGroup* after = moduleHost() ? moduleHost()->afterSceneGroup(id()) : nullptr;
    state.insert(kBeforeVisibility, before && before->isVisible());
    state.insert(kAfterVisibility, after && after->isVisible());
}

void CBaseKeystoningCorrection::deserializeSceneItems(const QVariantMap& state)
{
    for (const QString& key : {kBeforeItems, kAfterItems, kCurrentIsBefore, kBeforeVisibility, kAfterVisibility})
        ZYX_ASSERT(state.contains(key));
    m_beforeSceneItems->deserialize(state.value(kBeforeItems).toByteArray());
    m_afterSceneItems->deserialize(state.value(kAfterItems).toByteArray());
    m_currentSceneItems = state.value(kCurrentIsBefore).toBool() ? m_beforeSceneItems : m_afterSceneItems;
    if (!moduleHost())
        return;
    if (QGraphicsItemGroup* before = moduleHost()->beforeSceneGroup(id()))
        before->setVisible(state.value(kBeforeVisibility).toBool());
    if (QGraphicsItemGroup* after = moduleHost()->afterSceneGroup(id()))
        after->setVisible(state.value(kAfterVisibility).toBool());
}

QVector<QPointF> CBaseKeystoningCorrection::mapPoints(const QVector<QPointF>& points, int mode)
{
    IProcessEngine* engine = getProcessEngine();
    ZYX_ASSERT(engine);
    if (!engine)
        return points;
    const QVector<QPointF> mapped = engine->mapPoints(points, mode);
    qDebug() << "input Point = " << points << " Output points = " << mapped;
    return mapped;
}

void CBaseKeystoningCorrection::placeItems(CCorrectionItems* source, CCorrectionItems* destination,
                                           const std::function<QVector<QPointF>(const QVector<QPointF>&)>& map)
{
    if (!source->isBuilt() || !destination->isBuilt())
        return;
    const QVector<QPointF> four = map(source->points());
    const QVector<CRectangleNode*> nodes = destination->nodes();
    for (int i = 0; i < qMin(four.size(), nodes.size()); ++i)
        nodes[i]->setPos(four[i]);
    destination->eightPoints()->setPoints(map(source->eightPoints()->points()));
}

void CBaseKeystoningCorrection::setItemsFromMappedItems(CCorrectionItems* source, CCorrectionItems* destination, int mode)
{
    placeItems(source, destination, [this, mode](const QVector<QPointF>& p) { return mapPoints(p, mode); });
}

QVector<QPointF> CBaseKeystoningCorrection::mapPointsByTransform(const QVector<QPointF>& points,
                                                                 const QTransform& transform)
{
    QVector<QPointF> result;
    result.reserve(points.size());
    for (const QPointF& p : points)
        result.append(transform.map(p));
    return result;
}

void CBaseKeystoningCorrection::setItemsFromTransformedItems(CCorrectionItems* source, CCorrectionItems* destination,
                                                             const QTransform& transform)
{
    placeItems(source, destination,
               [this, transform](const QVector<QPointF>& p) { return mapPointsByTransform(p, transform); });
}

void CBaseKeystoningCorrection::restorePointsFromEngine()
{
    IProcessEngine* engine = getProcessEngine();
    ZYX_ASSERT(engine);
    if (!engine || !m_beforeSceneItems->isBuilt() || !m_afterSceneItems->isBuilt())
        return;
    QVector<QPointF> points = engine->getNormolizedKeystoningPointsOnOriginalImage();
    qDebug() << "normalized CE point = " << points;
    const QSize size = engine->getCashedSizeOfProcessedInitialImage();
    for (QPointF& p : points)
        p = QPointF(p.x() * size.width(), p.y() * size.height());
    qDebug() << "CE point = " << points;
    if (points.size() == 8) {
        m_beforeSceneItems->eightPoints()->setPoints(engine->mapPoints(points, PointMappingMode::InputToInitial));
        m_afterSceneItems->eightPoints()->setPoints(engine->mapPoints(points, PointMappingMode::InputToResult));
    } else if (points.size() == 4) {
        const QVector<QPointF> before = engine->mapPoints(points, PointMappingMode::InputToInitial);
        qDebug() << "before point = " << before;
        const QVector<QPointF> after = engine->mapPoints(points, PointMappingMode::InputToResult);
        qDebug() << "after point = " << after;
        for (int i = 0; i < 4; ++i) {
            m_beforeSceneItems->nodes()[i]->setPos(before[i]);
            m_afterSceneItems->nodes()[i]->setPos(after[i]);
        }
    }
}
