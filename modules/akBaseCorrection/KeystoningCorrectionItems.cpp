/*
 * Switches one shared set of handles and lines between the tools of a perspective module, and
 * saves and restores the set as a single state. Each tool's layout is a pair of visibility tables
 * handed to setLayout(), so changing tools shows and hides items but does not move them. The items
 * are plain pointers filled in from outside; the layout methods need them set, while saving and
 * loading do nothing until isBuilt() is true. One table of names and items serves both saving and
 * loading, which keeps their keys the same.
 */
#include "KeystoningCorrectionItems.h"

#include "Edge.h"
#include "ItemStateMap.h"
#include "stateMapBytes.h"
#include "Keystoning8PointsItems.h"
#include "RectangleNode.h"

#include <utilsDll/logger.h>

#include <QStringList>

QVector<CRectangleNode*> CCorrectionItems::nodes() const
{
    return {m_leftTop, m_leftBottom, m_rightBottom, m_rightTop};
}

// Scene coordinates in the order of nodes(), which goes around the outline: neighbours in the list
// are the ends of the left, bottom and right sides, and the last and first those of the top.
QVector<QPointF> CCorrectionItems::points() const
{
    QVector<QPointF> result;
    for (CRectangleNode* n : nodes())
        result.append(n->scenePos());
    return result;
}

QVector<CEdge*> CCorrectionItems::edges() const
{
    return {m_left, m_right, m_top, m_bottom};
}

// The handle flags go row by row (both top handles, then both bottom ones), unlike nodes(), which
// goes around the outline. Mixing the two orders would show the wrong corners.
void CCorrectionItems::setLayout(const bool nodesShown[4], const bool edgesShown[4])
{
    CRectangleNode* handles[4] = {m_leftTop, m_rightTop, m_leftBottom, m_rightBottom};
    for (int i = 0; i < 4; ++i)
        handles[i]->setItemVisible(nodesShown[i]);
    const QVector<CEdge*> lines = edges();
    for (int i = 0; i < 4; ++i)
        lines[i]->setItemVisible(edgesShown[i]);
}

void CCorrectionItems::setHorizontalLinesLayout()
{
    const bool n[4] = {true, true, true, true};
    const bool e[4] = {false, false, true, true};
    setLayout(n, e);
    m_eightPoints->setVisible(false);
}

void CCorrectionItems::setVerticalLinesLayout()
{
    const bool n[4] = {true, true, true, true};
    const bool e[4] = {true, true, false, false};
    setLayout(n, e);
    m_eightPoints->setVisible(false);
}

void CCorrectionItems::setRectangleLayout()
{
    const bool n[4] = {true, true, true, true};
    const bool e[4] = {true, true, true, true};
    setLayout(n, e);
    m_eightPoints->setVisible(false);
}

void CCorrectionItems::setEightPointsLayout()
{
    const bool n[4] = {false, false, false, false};
    setLayout(n, n);
    m_eightPoints->setVisible(true);
}

// A single line is wanted here, so the top line and its two end handles stand in for it.
void CCorrectionItems::setLevelLineLayout()
{
    const bool n[4] = {true, true, false, false};
    const bool e[4] = {false, false, true, false};
    setLayout(n, e);
}

void CCorrectionItems::hideAllItems()
{
    const bool n[4] = {false, false, false, false};
    setLayout(n, n);
    m_eightPoints->setVisible(false);
}

void CCorrectionItems::setNodesVisible(bool visible)
{
    setTopNodesVisible(visible);
    setBottomNodesVisible(visible);
}

void CCorrectionItems::setTopNodesVisible(bool visible)
{
    m_leftTop->setItemVisible(visible);
    m_rightTop->setItemVisible(visible);
}

void CCorrectionItems::setBottomNodesVisible(bool visible)
{
    m_leftBottom->setItemVisible(visible);
    m_rightBottom->setItemVisible(visible);
}

// The null checks let this run before the items exist. Items set later do not pick up the mode by
// themselves, so it has to be set again then.
void CCorrectionItems::setMappedMove(bool mapped)
{
    for (CRectangleNode* n : {m_leftTop, m_rightTop, m_leftBottom, m_rightBottom}) {
        if (n)
            n->setMappedMove(mapped);
    }
    for (CEdge* e : edges()) {
        if (e)
            e->setMappedMove(mapped);
    }
    if (m_eightPoints)
        m_eightPoints->setMappedMove(mapped);
    m_mappedMove = mapped;
}

void CCorrectionItems::setToolColor(const QColor& color)
{
    for (CEdge* e : edges()) {
        if (e)
            e->setColor(color);
    }
}

void CCorrectionItems::setEightPointsColors(const QColor& vertical, const QColor& horizontal)
{
    if (m_eightPoints)
        m_eightPoints->setColors(vertical, horizontal);
}

namespace {
const char* const kEightPointsKey = "8pointsItems";

// The names are keys in saved states and must stay as they are for older states to load. Saving
// and loading call each item through the common interface, so handles and lines need no separate
// code.
QVector<QPair<QString, ISerializableInterface*>> serializableItems(const CCorrectionItems& s)
{
    return {{QStringLiteral("LeftTopItem"), s.m_leftTop},       {QStringLiteral("RightTopItem"), s.m_rightTop},
            {QStringLiteral("LeftBottomItem"), s.m_leftBottom}, {QStringLiteral("RightBottomItem"), s.m_rightBottom},
            {QStringLiteral("LeftItem"), s.m_left},             {QStringLiteral("RightItem"), s.m_right},
            {QStringLiteral("TopItem"), s.m_top},               {QStringLiteral("BottomItem"), s.m_bottom}};
}
} // namespace

QByteArray CCorrectionItems::serialize()
{
    // isBuilt() looks at m_leftTop alone, yet the code below uses all nine pointers, so they must
    // be set together.
    if (!isBuilt())
        return QByteArray();
    QVariantMap map;
    for (const auto& item : serializableItems(*this))
        map.insert(item.first, item.second->serialize());
    map.insert(QLatin1String(kEightPointsKey), m_eightPoints->serialize());
    return writeStateMap(map);
}

void CCorrectionItems::deserialize(const QByteArray& state)
{
    if (!isBuilt())
        return;
    // A saved state comes from outside the running program and may be empty or damaged: what it lacks
    // takes each item's default (lines and eight points hidden, handles where they are).
    const QVariantMap map = readStateMap(state);
    // Collects each expected key, the eight-point one included, so that one warning can name all
    // that is absent.
    QStringList keys{QLatin1String(kEightPointsKey)};
    for (const auto& item : serializableItems(*this)) {
        keys << item.first;
        item.second->deserialize(map.value(item.first).toByteArray(), false, QString());
    }
    const QString missing = missingStateKeys(map, keys);
    if (!missing.isEmpty())
        ZYX_LOG('W', QStringLiteral("The saved item set of %1 lacks %2; defaults used").arg(m_leftTop->objectName(), missing));
    m_eightPoints->deserialize(map.value(QLatin1String(kEightPointsKey)).toByteArray());
}
