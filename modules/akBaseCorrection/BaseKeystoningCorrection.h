#pragma once
// The common base of the perspective modules (keystoning and horizon): an item set on the before
// scene and one on the after scene, which of them the user edits, the building of a set inside the
// module's scene group, the reactions to keyboard and script moves, mirroring the edited set onto the
// other scene through the process engine, and the scene-item part of the saved state.

#include "BaseCorrectionModule.h"

#include <QPointF>
#include <QTransform>
#include <QVariantMap>
#include <QVector>

class CBaseCorrectionGlobalData;
class CCorrectionItems;
class CEdge;
class CRectangleNode;
class QGraphicsItemGroup;

class CBaseKeystoningCorrection : public CBaseCorrectionModule
{
    Q_OBJECT
public:
    CBaseKeystoningCorrection(CBaseCorrectionGlobalData* globalData, int moduleIndex);

    bool isEqual(const QByteArray& first, const QByteArray& second) override { return first == second; }
    bool isBeforeSceneItemsCurrent() const { return m_currentSceneItems && m_currentSceneItems == m_beforeSceneItems; }
    bool isAfterSceneItemsCurrent() const { return m_currentSceneItems && m_currentSceneItems == m_afterSceneItems; }
    CCorrectionItems* beforeSceneItems() const { return m_beforeSceneItems; }
    CCorrectionItems* afterSceneItems() const { return m_afterSceneItems; }
    CCorrectionItems* currentSceneItems() const { return m_currentSceneItems; }

    virtual void serializeSceneItems(QVariantMap& state);
    virtual void deserializeSceneItems(const QVariantMap& state);
    virtual QVector<QPointF> mapPoints(const QVector<QPointF>& points, int mode);
    virtual void restorePointsFromEngine();
    virtual void setItemsFromMappedItems(CCorrectionItems* source, CCorrectionItems* destination, int mode);
    virtual QVector<QPointF> mapPointsByTransform(const QVector<QPointF>& points, const QTransform& transform);
    virtual void setItemsFromTransformedItems(CCorrectionItems* source, CCorrectionItems* destination,
                                              const QTransform& transform);
    virtual void onSceneItemMoved(const CRectangleNode* node, const CEdge* edge, bool commandHeld);

    void buildItemSet(QGraphicsItemGroup* group, CCorrectionItems* items, const QString& prefix);

protected slots:
    void itemPosChangedAfterKeyPress(const CRectangleNode* node, const CEdge* edge);
    void onScriptEvent(const CRectangleNode* node);

protected:
    // Fills the destination set from a list of the source's points mapped one way or another.
    void placeItems(CCorrectionItems* source, CCorrectionItems* destination,
                    const std::function<QVector<QPointF>(const QVector<QPointF>&)>& map);

    CCorrectionItems* m_beforeSceneItems = nullptr;
    CCorrectionItems* m_afterSceneItems = nullptr;
    CCorrectionItems* m_currentSceneItems = nullptr;
    CBaseCorrectionGlobalData* m_globalData;
};
