/*
 * Keeps two copies of a perspective tool's handles, one on the before scene and one on the after
 * scene, and mirrors the edited copy onto the other through the process engine's point mapping.
 * doInitialize must run first: it picks the edited set, fills both sets and paints them. Mouse,
 * key and script moves all arrive at onSceneItemMoved, which chooses the mapping direction from
 * m_currentSceneItems. Saving collects one map from the base class, the derived module, the tool
 * pane and the scene items. Restoring reads that map back, at once or later through
 * restoreHeldState when the picture has to be processed first.
 */
#include "BaseKeystoningCorrection.h"

#include "BaseGraphicsView.h"
#include "BaseKeystoningToolPane.h"
#include "stateMapBytes.h"
#include "CUndoController.h"
#include "CustomUndoCommands.h"
#include "Edge.h"
#include "FocusController.h"
#include "IProcessEngine.h"
#include "ItemStateMap.h"
#include "Keystoning8PointsItems.h"
#include "KeystoningCorrectionItems.h"
#include "ProcessEngineTypes.h"
#include "RectangleNode.h"
#include "applicationInterface.h"
#include "correctionModuleIds.h"

#include <utilsDll/logger.h>
#include <utilsDll/settings.h>

#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLayout>

#include <functional>
#include <utility>

namespace {
// These texts are the keys under which the scene items are saved. Changing one makes states saved
// earlier lack that entry, so its default is taken on restore.
const QString kBeforeItems = QStringLiteral("itemsOnBeforeScene");
const QString kAfterItems = QStringLiteral("itemsOnAfterScene");
const QString kCurrentIsBefore = QStringLiteral("currentSceneItems isBefore");
const QString kBeforeVisibility = QStringLiteral("beforeSceneItemVisibility");
const QString kAfterVisibility = QStringLiteral("afterSceneItemVisibility");

// The view that takes the keys for the point: the one showing its scene that holds the keyboard focus
// of its window, whether or not that window is the active one.
CBaseGraphicsView* keyboardView(const QGraphicsItem* item)
{
    if (!item || !item->scene())
        return nullptr;
    // One scene may be shown by several views. The first whose window gives it the focus wins, and
    // the answer is null if that view is not a CBaseGraphicsView.
    for (QGraphicsView* view : item->scene()->views()) {
        if (view->window()->focusWidget() == view)
            return dynamic_cast<CBaseGraphicsView*>(view);
    }
    return nullptr;
}
} // namespace

// Takes ownership of both item sets, which the destructor deletes. No set is the edited one until
// doInitialize, so before that currentSceneGroup finds no group.
CBaseKeystoningCorrection::CBaseKeystoningCorrection(CBaseCorrectionGlobalData* globalData, int moduleIndex,
                                                     const QString& modeStateKey, CCorrectionItems* beforeSceneItems,
                                                     CCorrectionItems* afterSceneItems)
    : CBaseCorrectionModule(moduleIndex)
    , m_beforeSceneItems(beforeSceneItems)
    , m_afterSceneItems(afterSceneItems)
    , m_globalData(globalData)
    , m_modeStateKey(modeStateKey)
{
}

CBaseKeystoningCorrection::~CBaseKeystoningCorrection()
{
    // The handles and lines belong to the scene groups; only the sets themselves are ours.
    delete m_beforeSceneItems;
    delete m_afterSceneItems;
}

// Fills one set in the order its parts depend on each other: handles first, then the lines that
// hold pointers to them, then the eight-point items. Without a group nothing is created, which is
// why later code asks isBuilt() before touching handles.
void CBaseKeystoningCorrection::buildItemSet(QGraphicsItemGroup* group, CCorrectionItems* items, const QString& prefix)
{
    if (!group)
        return;
    // The prefix makes each name unique across scenes and modules: the upper left handle on the
    // before scene is called "Before", then the module's id, then "LeftTop".
    auto node = [&](const char* name) { return new CRectangleNode(nullptr, m_globalData, moduleHost(), prefix + QLatin1String(name)); };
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
    // The connection is made by signature text, so a changed parameter list on either side still
    // compiles and fails only at run time.
    for (CEdge* e : items->edges())
        connect(e, SIGNAL(onMouseReleaseEventSignal(const CRectangleNode*, const CEdge*, QGraphicsSceneMouseEvent*)), this,
                SLOT(onMouseReleaseEvent(const CRectangleNode*, const CEdge*, QGraphicsSceneMouseEvent*)));
    for (QGraphicsItem* item : std::initializer_list<QGraphicsItem*>{items->m_leftTop, items->m_leftBottom,
             items->m_rightTop, items->m_rightBottom, items->m_left, items->m_right, items->m_top, items->m_bottom})
        group->addToGroup(item);
    // The eight-point items join the same group, so they are shown and hidden with it, but they
    // start invisible and only the four handles and their lines appear at first.
    items->m_eightPoints = new Ckeystoning8PointsItems(this, m_globalData, moduleHost(), prefix);
    items->m_eightPoints->addToGroup(group);
    items->m_eightPoints->setVisible(false);
    items->m_eightPoints->connectTo(this);
}

// The colour is kept as text in the "#rrggbb" form of QColor::name(), so transparency is not
// stored. The default goes through the same form: blue is read as "#0000ff".
QColor CBaseKeystoningCorrection::toolColorFromSettings()
{
    ZYX_zox2::CSettings settings(nullptr);
    QColor color;
    color.setNamedColor(settings.value(QLatin1String(CEdge::penColorSettingsKey), QColor(Qt::blue).name()).toString());
    return color;
}

// Null until initialize has supplied the host, so callers have to test the result.
IProcessEngine* CBaseKeystoningCorrection::engine() const
{
    return moduleHost() ? moduleHost()->processEngine() : nullptr;
}

bool CBaseKeystoningCorrection::isCurrentCorrection()
{
    return moduleHost() && moduleHost()->currentCorrectionId() == id();
}

// The edited set is chosen before anything else because the default applyStoredColors ends in
// repaintCurrentScene, and currentSceneGroup asserts when neither set is current.
void CBaseKeystoningCorrection::doInitialize()
{
    m_currentSceneItems = m_beforeSceneItems;
    // The engine interface is cast to QObject to reach its signal. The slot is looked up by name
    // in the run-time class, so a derived module can supply it although this class declares none.
    if (auto* object = dynamic_cast<QObject*>(engine()))
        connect(object, SIGNAL(transformOutParamsChanged()), this, SLOT(transformOutParamsChanged()));
    buildItemSet(moduleHost()->beforeSceneGroup(id()), m_beforeSceneItems, QStringLiteral("Before") + id());
    buildItemSet(moduleHost()->afterSceneGroup(id()), m_afterSceneItems, QStringLiteral("After") + id());
    // Drags on the corrected picture pass through the engine's mapping.
    if (m_afterSceneItems->isBuilt())
        m_afterSceneItems->setMappedMove(true);
    applyStoredColors();
}

// Writes the setting even when called by applyStoredColors with the colour just read from it. Both
// sets are painted, not just the edited one, so a later change of view shows the same colour.
void CBaseKeystoningCorrection::setToolColor(QColor color)
{
    {
        ZYX_zox2::CSettings settings(nullptr);
        settings.setValue(QLatin1String(CEdge::penColorSettingsKey), color.name());
    }
    for (CCorrectionItems* items : {m_beforeSceneItems, m_afterSceneItems})
        paintItems(items, color);
    repaintCurrentScene();
}

void CBaseKeystoningCorrection::paintItems(CCorrectionItems* items, const QColor& toolColor)
{
    items->setToolColor(toolColor);
}

// The connections come before the two closing signals because a signal reaches only receivers
// already connected: emitted earlier, they would leave the new pane without its Preview state.
QWidget* CBaseKeystoningCorrection::createToolPaneWidget(QWidget* parent)
{
    CBaseKeystoningToolPane* pane = newToolPane(parent);
    pane->setCorrectionIcon(toolPaneIcon());
    pane->showToolColor(toolColorFromSettings());
    connect(pane, &CBaseKeystoningToolPane::onColorChanged, this, &CBaseKeystoningCorrection::setToolColor);
    connect(this, &CBaseKeystoningCorrection::setPreviewButtonEnabled, pane,
            &CBaseKeystoningToolPane::onSetPreviewButtonEnabled);
    connect(this, &CBaseKeystoningCorrection::setPreviewButtonVisible, pane,
            &CBaseKeystoningToolPane::onSetPreviewButtonVisible);
    connect(this, &CBaseKeystoningCorrection::serializeToolPaneData, pane,
            &CBaseKeystoningToolPane::onSerializeToolPaneData);
    connect(this, &CBaseKeystoningCorrection::deserializeToolPaneData, pane,
            &CBaseKeystoningToolPane::onDeserializeToolPaneData);
    connect(pane, &CBaseKeystoningToolPane::preview, this, &CBaseKeystoningCorrection::applyManuallyPartially);
    emit setPreviewButtonEnabled(false);
    // The pane may be created in either view, so the button's visibility follows the set edited
    // now: shown for the after set, hidden for the before set.
    emit setPreviewButtonVisible(isAfterSceneItemsCurrent());
    return pane;
}

void CBaseKeystoningCorrection::updateToolPane(QLayout* layout)
{
    if (!layout)
        return;
    // The pane is recognised only as the sole item of the layout. With none, two or more items, or
    // a widget of another class, the icon stays as it is.
    auto* pane = layout->count() == 1 ? qobject_cast<CBaseKeystoningToolPane*>(layout->itemAt(0)->widget()) : nullptr;
    ZYX_ASSERT(pane);
    if (pane)
        pane->setCorrectionIcon(toolPaneIcon());
}

QByteArray CBaseKeystoningCorrection::serialize()
{
    QVariantMap map;
    map.insert(baseStateKey, CBaseCorrectionModule::serialize());
    map.insert(m_modeStateKey, m_mode);
    serializeOwnState(map);
    // The map travels by reference and the connected pane adds its entries during this call. The
    // signal therefore has to stay a direct one and come before writeStateMap; with no pane
    // created the map simply has no pane entries.
    emit serializeToolPaneData(map);
    serializeSceneItems(map);
    return writeStateMap(map);
}

// Switch and tool number are set before the possible early return, so code that runs while the
// state is held already sees the restored tool. An entry missing from the map leaves the present
// value alone. Only one state can be held: a second call before the engine's result replaces the
// first.
void CBaseKeystoningCorrection::deserialize(const QByteArray& state, bool imageWillBeProcessed, const QString&)
{
    const QVariantMap map = readStateMap(state);
    if (map.contains(baseStateKey))
        CBaseCorrectionModule::deserialize(map.value(baseStateKey).toByteArray());
    if (map.contains(m_modeStateKey))
        m_mode = map.value(m_modeStateKey).toInt();
    if (imageWillBeProcessed) {
        // The after-scene places depend on the engine's next result.
        m_pendingState = state;
        m_restorePending = true;
        return;
    }
    restoreSerializedState(state);
}

void CBaseKeystoningCorrection::restoreSerializedState(const QByteArray& state)
{
    const QVariantMap map = readStateMap(state);
    deserializeSceneItems(map);
    // On the held path the switch and the tool number may have changed since deserialize set them,
    // so they are read from the map again before the module's own entries are restored.
    if (map.contains(baseStateKey))
        CBaseCorrectionModule::deserialize(map.value(baseStateKey).toByteArray());
    if (map.contains(m_modeStateKey))
        m_mode = map.value(m_modeStateKey).toInt();
    restoreOwnState(map);
    emit deserializeToolPaneData(map);
    // Mapped dragging is switched on again once the items have been read back, as doInitialize
    // does after building them.
    if (m_afterSceneItems->isBuilt())
        m_afterSceneItems->setMappedMove(true);
}

bool CBaseKeystoningCorrection::restoreHeldState()
{
    if (!m_restorePending)
        return false;
    // The flag and the bytes are cleared before restoring, so a call that comes back here while
    // restoring is under way finds nothing waiting and does not restore twice.
    m_restorePending = false;
    const QByteArray held = std::exchange(m_pendingState, QByteArray());
    if (held.isEmpty())
        return false;
    restoreSerializedState(held);
    return true;
}

// Gives null without a host or when the host has no such group, so callers test the result. Having
// no edited set at all is treated as a programming error and asserts.
QGraphicsItemGroup* CBaseKeystoningCorrection::currentSceneGroup()
{
    if (!moduleHost())
        return nullptr;
    if (isBeforeSceneItemsCurrent())
        return moduleHost()->beforeSceneGroup(id());
    if (isAfterSceneItemsCurrent())
        return moduleHost()->afterSceneGroup(id());
    ZYX_ASSERT(false);
    return nullptr;
}

void CBaseKeystoningCorrection::hideSceneGroups()
{
    if (!moduleHost())
        return;
    // Both scenes are handled whichever set is edited, and a scene is repainted only if its group
    // is actually in one.
    for (QGraphicsItemGroup* group : {moduleHost()->beforeSceneGroup(id()), moduleHost()->afterSceneGroup(id())}) {
        if (!group)
            continue;
        group->setVisible(false);
        if (group->scene())
            group->scene()->update();
    }
}

void CBaseKeystoningCorrection::showEditedGroup()
{
    if (!isCurrentCorrection())
        return;
    if (QGraphicsItemGroup* group = currentSceneGroup())
        group->setVisible(true);
}

void CBaseKeystoningCorrection::repaintCurrentScene()
{
    QGraphicsItemGroup* group = currentSceneGroup();
    if (group && group->scene())
        group->scene()->update();
}

// The caller has to find out wasCurrent before making this module the current one, as it cannot be
// told here any more. Hiding all items comes first, otherwise it would undo the groups shown
// below.
void CBaseKeystoningCorrection::showTool(bool wasCurrent)
{
    if (moduleHost())
        moduleHost()->deactivateAllSceneItems();
    applyStoredColors();
    QGraphicsItemGroup* group = currentSceneGroup();
    const bool sent = sendParametersToEngine();
    // This condition matters only for the after group, since the before group is shown below in
    // any case. If the after set is edited, the module was not current and new parameters were
    // sent, that group stays hidden here; showEditedGroup can show it later.
    if (group && (wasCurrent || !sent))
        group->setVisible(true);
    if (moduleHost()) {
        if (QGraphicsItemGroup* before = moduleHost()->beforeSceneGroup(id()))
            before->setVisible(true);
    }
    emit setPreviewButtonEnabled(false);
    for (CCorrectionItems* items : {m_beforeSceneItems, m_afterSceneItems}) {
        // A set whose scene group was missing was never filled, so it has no handles to take the
        // focus from.
        if (items->isBuilt()) {
            for (CRectangleNode* n : items->nodes())
                n->clearFocus();
        }
    }
    if (group && group->scene())
        group->scene()->update();
}

void CBaseKeystoningCorrection::setSingleMode()
{
    editOnScene(false);
}

void CBaseKeystoningCorrection::setSplitedMode()
{
    editOnScene(true);
}

// The groups change and the parameters go out only for an open tool, that is a nonzero mode in the
// current module. The edited set and the Preview button follow the view in every case, so a tool
// opened later starts on the right scene.
void CBaseKeystoningCorrection::editOnScene(bool before)
{
    if (m_mode != 0 && isCurrentCorrection()) {
        moduleHost()->beforeSceneGroup(id())->setVisible(before);
        moduleHost()->afterSceneGroup(id())->setVisible(!before);
        // m_currentSceneItems is switched only after this call, so an override of
        // sendParametersToEngine that reads it still finds the set edited until now.
        sendParametersToEngine();
    }
    m_currentSceneItems = before ? m_beforeSceneItems : m_afterSceneItems;
    emit setPreviewButtonEnabled(false);
    // Preview exists only while the tool is edited on the corrected picture.
    emit setPreviewButtonVisible(!before);
}

void CBaseKeystoningCorrection::onMouseReleaseEvent(const CRectangleNode* node, const CEdge* edge,
                                                    QGraphicsSceneMouseEvent* event)
{
    // A scene event carries the viewport it came through, and the viewport's parent is the view. A
    // release without an event or from another kind of view is ignored.
    QWidget* widget = event ? event->widget() : nullptr;
    if (widget && dynamic_cast<CBaseGraphicsView*>(widget->parentWidget()))
        onSceneItemMoved(node, edge, event->modifiers() & Qt::ControlModifier);
}

void CBaseKeystoningCorrection::onKeyReleaseEvent(const CRectangleNode* node, QKeyEvent* event)
{
    // Key events carry no view, so the focus decides instead: the move counts only while a
    // CBaseGraphicsView showing the handle's scene holds the focus of its window.
    if (keyboardView(node))
        onSceneItemMoved(node, nullptr, event->modifiers() & Qt::ControlModifier);
}

// A flag that is not set is removed from the engine rather than written as false. With
// m_changedByTool true and m_changedBySlider false, byTool is written as true and the bySlider
// property is removed.
void CBaseKeystoningCorrection::writeChangedFlags(const char* byTool, const char* bySlider)
{
    IProcessEngine* e = engine();
    if (!e)
        return;
    // Both flags as they stand: after a reset a flag an earlier Apply wrote is no longer true.
    for (const auto& flag : {std::make_pair(byTool, m_changedByTool), std::make_pair(bySlider, m_changedBySlider)}) {
        const QString key = QString::fromLatin1(flag.first);
        if (flag.second)
            e->onCEPropertyBoolChanged(key, true);
        else
            e->removeCEProperty(key);
    }
}

// A node takes precedence over an edge when both are given, and with neither no undo step is
// pushed.
void CBaseKeystoningCorrection::pushMoveUndoCommand(const CRectangleNode* node, const CEdge* edge)
{
    const QString name = id();
    // The undo command only compares the item pointer; it never writes through it.
    if (node)
        CUndoController::instance()->pushUndoCommand(new CGraphicsItemPosChangedByKeyEventCustomUndoCommand(
            name + QStringLiteral(" correction scene point moved"), const_cast<CRectangleNode*>(node)));
    else if (edge)
        CUndoController::instance()->pushUndoCommand(new CGraphicsItemPosChangedByKeyEventCustomUndoCommand(
            name + QStringLiteral(" correction scene edge moved"), const_cast<CEdge*>(edge)));
}

// Tells the focused view where the handle now is, as if the mouse pointed there. The method is
// called by name, so renaming it or changing its arguments in the view shows only at run time. The
// first flag is true unless the after set is the edited one.
void CBaseKeystoningCorrection::itemPosChangedAfterKeyPress(const CRectangleNode* node, const CEdge*)
{
    CBaseGraphicsView* view = keyboardView(node);
    if (!view)
        return;
    QMetaObject::invokeMethod(view, "mouseOnScenePoint", Qt::DirectConnection, Q_ARG(QPointF, node->pos()),
                              Q_ARG(bool, m_currentSceneItems != m_afterSceneItems), Q_ARG(bool, true));
}

void CBaseKeystoningCorrection::onScriptEvent(const CRectangleNode* node)
{
    // A script has no view and no modifier keys, so the move is passed on without the focus test
    // and as if Control were not held.
    onSceneItemMoved(node, nullptr, false);
}

void CBaseKeystoningCorrection::onSceneItemMoved(const CRectangleNode*, const CEdge*, bool)
{
    ZYX_ASSERT(m_currentSceneItems);
    // The edited set is always the source, so the user's own handles are not moved by the mapping.
    // Edits on the result are mapped back to the initial picture, and others forward to the
    // result.
    if (m_currentSceneItems && m_currentSceneItems == m_afterSceneItems)
        setItemsFromMappedItems(m_afterSceneItems, m_beforeSceneItems, PointMappingMode::ResultToInitial);
    else
        setItemsFromMappedItems(m_beforeSceneItems, m_afterSceneItems, PointMappingMode::InitialToResult);
}

// Skips this module and passes over a module that is absent or not of this class. An override of
// perspectiveChanged must not call this in turn, or the two modules would notify each other
// without end.
void CBaseKeystoningCorrection::notifyPerspectiveChanged()
{
    if (!moduleHost())
        return;
    for (const QString& other : {g_keystoningCorrectionId, g_horizonCorrectionId}) {
        if (other == id())
            continue;
        if (auto* module = dynamic_cast<CBaseKeystoningCorrection*>(moduleHost()->module(other).get()))
            module->perspectiveChanged();
    }
}

void CBaseKeystoningCorrection::serializeSceneItems(QVariantMap& state)
{
    state.insert(kBeforeItems, m_beforeSceneItems->serialize());
    state.insert(kAfterItems, m_afterSceneItems->serialize());
    state.insert(kCurrentIsBefore, m_currentSceneItems && m_currentSceneItems == m_beforeSceneItems);
    QGraphicsItemGroup* before = moduleHost() ? moduleHost()->beforeSceneGroup(id()) : nullptr;
    QGraphicsItemGroup* after = moduleHost() ? moduleHost()->afterSceneGroup(id()) : nullptr;
    // isVisible() is the effective visibility in Qt: a group inside a hidden parent is saved as
    // hidden even if it was never hidden itself.
    state.insert(kBeforeVisibility, before && before->isVisible());
    state.insert(kAfterVisibility, after && after->isVisible());
}

void CBaseKeystoningCorrection::deserializeSceneItems(const QVariantMap& state)
{
    // A saved state may be damaged or come from another version: a missing entry takes its default (no
    // items, the after-scene set edited, the group hidden).
    const QString missing = missingStateKeys(
        state, {kBeforeItems, kAfterItems, kCurrentIsBefore, kBeforeVisibility, kAfterVisibility});
    if (!missing.isEmpty())
        ZYX_LOG('W', QStringLiteral("%1 correction: the saved state lacks %2; defaults used").arg(id(), missing));
    m_beforeSceneItems->deserialize(state.value(kBeforeItems).toByteArray());
    m_afterSceneItems->deserialize(state.value(kAfterItems).toByteArray());
    // A missing entry gives an invalid QVariant, whose toBool() is false, and so selects the after
    // set. The edited set is chosen even without a host; only the group visibility needs one.
    m_currentSceneItems = state.value(kCurrentIsBefore).toBool() ? m_beforeSceneItems : m_afterSceneItems;
    if (!moduleHost())
        return;
    if (QGraphicsItemGroup* before = moduleHost()->beforeSceneGroup(id()))
        before->setVisible(state.value(kBeforeVisibility).toBool());
    if (QGraphicsItemGroup* after = moduleHost()->afterSceneGroup(id()))
        after->setVisible(state.value(kAfterVisibility).toBool());
}

// Without an engine the points come back unmapped, so the mirrored set lands on the same
// coordinates as its source instead of losing its points.
QVector<QPointF> CBaseKeystoningCorrection::mapPoints(const QVector<QPointF>& points, int mode)
{
    IProcessEngine* engine = getProcessEngine();
    ZYX_ASSERT(engine);
    if (!engine)
        return points;
    return engine->mapPoints(points, mode);
}

// The map function must keep the order of the points, because result i goes to handle i of the
// destination and source->points() has to follow the order of destination->nodes(). The smaller
// count bounds the loop if fewer points come back. The eight points are mapped in a call of their
// own.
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

// Keeps count and order, as placeItems needs. A transform that shifts by 10 to the right turns (5,
// 5) into (15, 5).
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

// Rebuilds both sets from the engine's points instead of mirroring one from the other, so neither
// needs valid places beforehand. It calls the engine's mapPoints directly, and an override of this
// class's mapPoints has no part in it.
void CBaseKeystoningCorrection::restorePointsFromEngine()
{
    IProcessEngine* engine = getProcessEngine();
    ZYX_ASSERT(engine);
    if (!engine || !m_beforeSceneItems->isBuilt() || !m_afterSceneItems->isBuilt())
        return;
    QVector<QPointF> points = engine->getNormolizedKeystoningPointsOnOriginalImage();
    const QSize size = engine->getCashedSizeOfProcessedInitialImage();
    // The points arrive as fractions of the picture size: with 800 by 600 pixels, (0.25, 0.5)
    // becomes (200, 300). These are input coordinates, which are then mapped once for each scene.
    for (QPointF& p : points)
        p = QPointF(p.x() * size.width(), p.y() * size.height());
    // The count tells which handles the points belong to: eight for the eight-point items, four
    // for the corners. With another count, such as an empty list, all items stay where they are.
    if (points.size() == 8) {
        m_beforeSceneItems->eightPoints()->setPoints(engine->mapPoints(points, PointMappingMode::InputToInitial));
        m_afterSceneItems->eightPoints()->setPoints(engine->mapPoints(points, PointMappingMode::InputToResult));
    } else if (points.size() == 4) {
        const QVector<QPointF> before = engine->mapPoints(points, PointMappingMode::InputToInitial);
        const QVector<QPointF> after = engine->mapPoints(points, PointMappingMode::InputToResult);
        for (int i = 0; i < 4; ++i) {
            m_beforeSceneItems->nodes()[i]->setPos(before[i]);
            m_afterSceneItems->nodes()[i]->setPos(after[i]);
        }
    }
}
