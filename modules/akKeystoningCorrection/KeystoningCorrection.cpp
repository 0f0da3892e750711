#include "KeystoningCorrection.h"

#include "CEKeyNames.h"
#include "CUndoController.h"
#include "Edge.h"
#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"
#include "ItemStateMap.h"
#include "KeystoningCorrectionItems.h"
#include "Keystoning8PointsItems.h"
#include "KeystoningSettings.h"
#include "KeystoningToolPane.h"
#include "ProcessEngineTypes.h"
#include "RectangleNode.h"
#include "TransformDictionary.h"
#include "baseApplication.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <utilsDll/logger.h>
#include <utilsDll/settings.h>

#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QHBoxLayout>

namespace {
const QString kBase = QStringLiteral("baseCorrection");
const QString kMode = QStringLiteral("keystoningCorrectionMode");
const QString kFirstUsage = QStringLiteral("keystoningCorrectionFirstUsage");
const QString kHVRatio = QStringLiteral("keystoningHVRatio");
const QString kIntensity = QStringLiteral("keystoningIntensity");
const char* const kToolIds[] = {"HorizontalCorrection", "VerticalCorrection", "RectangleCorrection", "8PointsCorrection"};
const char* const kPaneIcons[] = {"perspective-horizontal-pane.png", "perspective-vertical-pane.png",
                                  "perspective-vertic-horiz-pane.png", "perspective-8-points-pane.png"};

QString keyName(CEKey::Index index)
{
    return QString::fromLatin1(g_ceKeyNames[index]);
}
} // namespace

const char* const CKeystoningCorrection::horizontalLinesColorSettingsKey = "KC_SETTINGS_KEY_HORIZONTAL_LINE_COLOR";

QVector<QPointF> normalizePointsOnOriginalImage(const QVector<QPointF>& scenePoints)
{
    IProcessEngine* engine = getProcessEngine();
    ZYX_ASSERT(engine);
    if (!engine)
        return QVector<QPointF>(scenePoints.size());
    const QSize size = engine->getOriginalImageSize();
    const double w = size.width();
    const double h = size.height();
    QVector<QPointF> result;
    for (const QPointF& p : engine->mapPoints(scenePoints, PointMappingMode::InitialToInput)) {
        const double u = w != 0 ? p.x() / w : 0.0;
        const double v = h != 0 ? p.y() / h : 0.0;
        ZYX_ASSERT(u >= 0 && u <= 1);
        ZYX_ASSERT(v >= 0 && v <= 1);
        result.append(QPointF(u, v));
    }
    return result;
}

CKeystoningCorrection::CKeystoningCorrection(CBaseCorrectionGlobalData* data, int moduleIndex)
    : CBaseKeystoningCorrection(data, moduleIndex)
{
    m_beforeSceneItems = new CCorrectionItems;
    m_afterSceneItems = new CCorrectionItems;
}

CKeystoningCorrection::~CKeystoningCorrection()
{
    // The handles and lines belong to the scene groups; only the sets themselves are ours.
    delete m_beforeSceneItems;
    delete m_afterSceneItems;
}

QString CKeystoningCorrection::moduleDisplayName() const
{
    return tr("PERSPECTIVE");
}

QColor CKeystoningCorrection::horizontalLinesColorFromSettings()
{
    ZYX_zox2::CSettings settings(nullptr);
    return QColor(settings.value(QLatin1String(horizontalLinesColorSettingsKey), QColor(Qt::red).name()).toString());
}

void CKeystoningCorrection::doInitialize()
{
    initializeItemSets();
    setToolColor(toolColorFromSettings());
    setHorizontalLinesColor(horizontalLinesColorFromSettings());
}

void CKeystoningCorrection::activateSpecificCorrection(const QString& identifier)
{
    ZYX_ASSERT(m_currentSceneItems);
    for (int i = 0; i < 4; ++i) {
        if (identifier != QLatin1String(kToolIds[i]))
            continue;
        for (CCorrectionItems* items : {m_afterSceneItems, m_beforeSceneItems}) {
            if (!items->isBuilt())
                continue;
            switch (i + 1) {
            case HorizontalLines: items->setHorizontalLinesLayout(); break;
            case VerticalLines: items->setVerticalLinesLayout(); break;
            case Rectangle: items->setRectangleLayout(); break;
            default: items->setEightPointsLayout(); break;
            }
        }
        activateTool(i + 1);
        break;
    }
    emit setPreviewButtonEnabled(false);
}

void CKeystoningCorrection::activateTool(int mode)
{
    const bool wasCurrent = isCurrentCorrection();
    m_mode = mode;
    if (m_firstUsage) {
        m_firstUsage = false;
        placeDefaultPoints(m_beforeSceneItems);
        placeDefaultPoints(m_afterSceneItems);
    }
    if (m_toolPane)
        m_toolPane->setToolPage(mode == EightPoints ? 1 : 0);
    if (moduleHost())
        moduleHost()->deactivateAllSceneItems();
    setToolColor(toolColorFromSettings());
    setHorizontalLinesColor(horizontalLinesColorFromSettings());
    showTool(wasCurrent);
}

void CKeystoningCorrection::placeDefaultPoints(CCorrectionItems* items)
{
    if (!items || !items->isBuilt() || !items->m_leftTop->scene())
        return;
    const QRectF r = items->m_leftTop->scene()->sceneRect();
    const double w = r.width();
    const double h = r.height();
    items->m_leftTop->setPos(w / 4, h / 4);
    items->m_leftBottom->setPos(w / 4, 3 * h / 4);
    items->m_rightTop->setPos(3 * w / 4, h / 4);
    items->m_rightBottom->setPos(3 * w / 4, 3 * h / 4);
    items->eightPoints()->placeDefaultPoints();
    emit setPreviewButtonEnabled(false);
}

QWidget* CKeystoningCorrection::createToolPaneWidget(QWidget* parent)
{
    auto* pane = new CKeystoningToolPane(parent, this);
    m_toolPane = pane;
    pane->setToolPage(m_mode == EightPoints ? 1 : 0);
    pane->setCorrectionIcon(toolPaneIcon());
    pane->showToolColor(toolColorFromSettings());
    pane->showHorizontalLinesColor(horizontalLinesColorFromSettings());
    connect(pane, &CKeystoningToolPane::onColorChanged, this, &CKeystoningCorrection::setToolColor);
    connect(pane, &CKeystoningToolPane::horizontalColorChanged, this, &CKeystoningCorrection::setHorizontalLinesColor);
    connect(this, &CKeystoningCorrection::setPreviewButtonEnabled, pane, &CKeystoningToolPane::onSetPreviewButtonEnabled);
    connect(this, &CKeystoningCorrection::setPreviewButtonVisible, pane, &CKeystoningToolPane::onSetPreviewButtonVisible);
    connect(this, &CKeystoningCorrection::serializeToolPaneData, pane, &CKeystoningToolPane::onSerializeToolPaneData);
    connect(this, &CKeystoningCorrection::deserializeToolPaneData, pane, &CKeystoningToolPane::onDeserializeToolPaneData);
    connect(pane, &CKeystoningToolPane::preview, this, &CKeystoningCorrection::applyManuallyPartially);
    emit setPreviewButtonEnabled(false);
    emit setPreviewButtonVisible(isAfterSceneItemsCurrent());
    return pane;
}

QPixmap CKeystoningCorrection::toolPaneIcon() const
{
    const QString folder = QStringLiteral(":/icons/perspective/");
    if (m_mode < HorizontalLines || m_mode > EightPoints) {
        ZYX_ASSERT(false);
        return QPixmap(folder);
    }
    return QPixmap(folder + QLatin1String(kPaneIcons[m_mode - 1]));
}

void CKeystoningCorrection::updateToolPane(QLayout* layout)
{
    if (!layout)
        return;
    ZYX_ASSERT(layout->count() == 1);
    auto* pane = layout->count() == 1 ? qobject_cast<CKeystoningToolPane*>(layout->itemAt(0)->widget()) : nullptr;
    ZYX_ASSERT(pane);
    if (pane)
        pane->setCorrectionIcon(toolPaneIcon());
}

void CKeystoningCorrection::setToolColor(QColor color)
{
    {
        ZYX_zox2::CSettings settings(nullptr);
        settings.setValue(QLatin1String(CEdge::penColorSettingsKey), color.name());
    }
    const QColor horizontal = horizontalLinesColorFromSettings();
    for (CCorrectionItems* items : {m_beforeSceneItems, m_afterSceneItems}) {
        items->setToolColor(color);
        items->setEightPointsColors(color, horizontal);
    }
    repaintCurrentScene();
}

void CKeystoningCorrection::setHorizontalLinesColor(QColor color)
{
    {
        ZYX_zox2::CSettings settings(nullptr);
        settings.setValue(QLatin1String(horizontalLinesColorSettingsKey), color.name());
    }
    const QColor tool = toolColorFromSettings();
    for (CCorrectionItems* items : {m_beforeSceneItems, m_afterSceneItems})
        items->setEightPointsColors(tool, color);
    repaintCurrentScene();
}

QByteArray CKeystoningCorrection::serialize()
{
    QVariantMap map;
    map.insert(kBase, CBaseCorrectionModule::serialize());
    map.insert(kMode, m_mode);
    map.insert(kFirstUsage, m_firstUsage);
    map.insert(keyName(CEKey::KeystoningUpDown), m_upDown);
    map.insert(keyName(CEKey::KeystoningLeftRight), m_leftRight);
    map.insert(kHVRatio, m_hvRatio);
    map.insert(kIntensity, m_intensity);
    emit serializeToolPaneData(map);
    serializeSceneItems(map);
    return writeStateMap(map);
}

void CKeystoningCorrection::deserialize(const QByteArray& state, bool imageWillBeProcessed, const QString&)
{
    const QVariantMap map = readStateMap(state);
    if (map.contains(kMode))
        m_mode = map.value(kMode).toInt();
    if (map.contains(kBase))
        CBaseCorrectionModule::deserialize(map.value(kBase).toByteArray());
    if (holdUntilProcessed(state, imageWillBeProcessed))
        return;
    restoreSerializedState(state);
    if (m_afterSceneItems->isBuilt())
        m_afterSceneItems->setMappedMove(true);
}

void CKeystoningCorrection::restoreSerializedState(const QByteArray& state)
{
    QVariantMap map = readStateMap(state);
    deserializeSceneItems(map);
    if (map.contains(kBase))
        CBaseCorrectionModule::deserialize(map.value(kBase).toByteArray());
    if (map.contains(kMode))
        m_mode = map.value(kMode).toInt();
    if (map.contains(kFirstUsage))
        m_firstUsage = map.value(kFirstUsage).toBool();
    if (map.contains(keyName(CEKey::KeystoningUpDown)))
        m_upDown = map.value(keyName(CEKey::KeystoningUpDown)).toInt();
    if (map.contains(keyName(CEKey::KeystoningLeftRight)))
        m_leftRight = map.value(keyName(CEKey::KeystoningLeftRight)).toInt();
    if (map.contains(kHVRatio))
        m_hvRatio = map.value(kHVRatio).toInt();
    if (map.contains(kIntensity))
        m_intensity = map.value(kIntensity).toInt();
    emit deserializeToolPaneData(map);
}

void CKeystoningCorrection::resetModule()
{
    m_changedByTool = false;
    m_changedBySlider = false;
    if (!moduleHost())
        return;
    if (isCurrentCorrection()) {
        resetCurrentCorrection();
    } else {
        placeDefaultPoints(m_beforeSceneItems);
        placeDefaultPoints(m_afterSceneItems);
        if (isModuleEnabled())
            sendParametersToEngine();
        m_firstUsage = true;
        m_mode = NoCorrection;
        if (IProcessEngine* e = engine())
            e->onCEPropertyStringChanged(keyName(CEKey::KeystoningMode), QString());
        for (QGraphicsItemGroup* group : {moduleHost()->beforeSceneGroup(id()), moduleHost()->afterSceneGroup(id())}) {
            if (group)
                group->setVisible(false);
        }
    }
    m_upDown = m_leftRight = m_hvRatio = 0;
    m_intensity = 100;
    emit resetModuleUI();
}

void CKeystoningCorrection::resetCurrentCorrection()
{
    placeDefaultPoints(m_beforeSceneItems);
    placeDefaultPoints(m_afterSceneItems);
    activateTool(m_mode);
    setItemsFromMappedItems(m_beforeSceneItems, m_afterSceneItems, PointMappingMode::InitialToResult);
}

void CKeystoningCorrection::resetForNewImage()
{
    resetModule();
    hideSceneGroups();
    CBaseCorrectionModule::resetForNewImage();
}

void CKeystoningCorrection::applyCurrentCorrection(bool* applied)
{
    const bool sent = sendParametersToEngine();
    writeChangedFlags(CEKey::KeystoningChangedByTool, CEKey::KeystoningChangedBySlider);
    hideSceneGroups();
    if (applied)
        *applied = sent;
}

void CKeystoningCorrection::touchAdditionalControl(const QString&)
{
    writeChangedFlags(CEKey::KeystoningChangedByTool, CEKey::KeystoningChangedBySlider);
}

QWidget* CKeystoningCorrection::createSettingsWidget(QWidget* parent)
{
    auto* palette = new CKeystoningSettings(this, parent);
    connect(this, SIGNAL(resetModuleUI()), palette, SLOT(moduleReseted()));
    return palette;
}

void CKeystoningCorrection::onSceneItemMoved(const CRectangleNode* node, const CEdge* edge, bool commandHeld)
{
    m_changedByTool = true;
    CBaseKeystoningCorrection::onSceneItemMoved(node, edge, commandHeld);
    if (isAfterSceneItemsCurrent() && !commandHeld)
        emit setPreviewButtonEnabled(true);
    else
        applyPartially();
    pushMoveUndoCommand(node, edge, QStringLiteral("Keystoning"));
}

bool CKeystoningCorrection::sendParametersToEngine()
{
    ZYX_ASSERT(m_currentSceneItems);
    if (m_mode == NoCorrection || !m_beforeSceneItems->isBuilt())
        return false;
    IProcessEngine* e = engine();
    if (!e)
        return false;
    QVector<QPointF> points = normalizePointsOnOriginalImage(m_beforeSceneItems->points());
    ZYX_ASSERT(points.size() == 4);
    Zyx::Dictionary dictionary;
    dictionary.SetValueForKey(g_ceKeyNames[CEKey::KeystoningActive], Zyx::Value(true));
    dictionary.SetValueForKey(Zyx::Keys::kOutputImageMaxSize, Zyx::Value(300.0));
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningKeepCenter, Zyx::Value(true));
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningScale, Zyx::Value(100));
    const char* mode = "";
    switch (m_mode) {
    case HorizontalLines:
        if (points.size() == 4)
            std::swap(points[1], points[3]);
        mode = g_ceKeyNames[CEKey::KeystoningModeParallel];
        break;
    case VerticalLines: mode = g_ceKeyNames[CEKey::KeystoningModeParallel]; break;
    case Rectangle: mode = g_ceKeyNames[CEKey::KeystoningModeRectangle]; break;
    case EightPoints:
        mode = g_ceKeyNames[CEKey::KeystoningModeFourLines];
        points = normalizePointsOnOriginalImage(m_beforeSceneItems->eightPoints()->points());
        ZYX_ASSERT(points.size() == 8);
        break;
    default: ZYX_ASSERT(false); break;
    }
    dictionary.SetValueForKey(g_ceKeyNames[CEKey::KeystoningMode], Zyx::Value(mode));
    setTransformToDictionary(dictionary, Zyx::Keys::kKeystoningPreviousHomographyBackward, QTransform());
    const bool changed = e->addCEDictionaryParameters(dictionary);
    e->setNormolizedKeystoningPointsOnOriginalImage(points);
    emit setPreviewButtonEnabled(false);
    notifyPerspectiveChanged();
    return changed;
}

bool CKeystoningCorrection::setModuleEnabled(bool enabled)
{
    if (!CBaseCorrectionModule::setModuleEnabled(enabled))
        return false;
    IProcessEngine* e = engine();
    if (enabled) {
        Zyx::Dictionary dictionary;
        dictionary.SetValueForKey(g_ceKeyNames[CEKey::KeystoningActive], Zyx::Value(true));
        dictionary.SetValueForKey(g_ceKeyNames[CEKey::KeystoningUpDown], Zyx::Value(m_upDown));
        dictionary.SetValueForKey(g_ceKeyNames[CEKey::KeystoningLeftRight], Zyx::Value(m_leftRight));
        dictionary.SetValueForKey(Zyx::Keys::kKeystoningHVRatio, Zyx::Value(m_hvRatio));
        dictionary.SetValueForKey(Zyx::Keys::kKeystoningBlendingIntensity, Zyx::Value(m_intensity));
        if (e)
            e->addCEDictionaryParameters(dictionary);
        notifyPerspectiveChanged();
        sendParametersToEngine();
        return true;
    }
    Zyx::Dictionary dictionary;
    if (moduleHost()) {
        ICorrectionModuleInterfacePtr horizon = moduleHost()->module(QStringLiteral("Horizon"));
        if (horizon && !horizon->isModuleEnabled())
            dictionary.SetValueForKey(g_ceKeyNames[CEKey::KeystoningActive], Zyx::Value(false));
    }
    if (e) {
        const Zyx::Dictionary last = e->getLastTransformInParams();
        m_upDown = last.GetValueForKey(g_ceKeyNames[CEKey::KeystoningUpDown]).AsInt();
        m_leftRight = last.GetValueForKey(g_ceKeyNames[CEKey::KeystoningLeftRight]).AsInt();
        m_hvRatio = last.GetValueForKey(Zyx::Keys::kKeystoningHVRatio).AsInt();
        m_intensity = last.GetValueForKey(Zyx::Keys::kKeystoningBlendingIntensity).AsInt();
    }
    dictionary.SetValueForKey(g_ceKeyNames[CEKey::KeystoningMode], Zyx::Value(""));
    dictionary.SetValueForKey(g_ceKeyNames[CEKey::KeystoningUpDown], Zyx::Value(0));
    dictionary.SetValueForKey(g_ceKeyNames[CEKey::KeystoningLeftRight], Zyx::Value(0));
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningHVRatio, Zyx::Value(0));
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningBlendingIntensity, Zyx::Value(100));
    if (e)
        e->addCEDictionaryParameters(dictionary);
    notifyPerspectiveChanged();
    hideSceneGroups();
    return true;
}

void CKeystoningCorrection::setChangedBySlider()
{
    m_changedBySlider = true;
    notifyPerspectiveChanged();
}

bool CKeystoningCorrection::applyPartially()
{
    return sendParametersToEngine();
}

void CKeystoningCorrection::applyManuallyPartially()
{
    applyPartially();
    CUndoController::instance()->createUndoCommand(QStringLiteral("Keystoning correction partially applied"));
}

void CKeystoningCorrection::transformOutParamsChanged()
{
    const QByteArray held = takeHeldState();
    if (!held.isEmpty()) {
        restoreSerializedState(held);
        m_afterSceneItems->setMappedMove(true);
        return;
    }
    if (m_mode == NoCorrection) {
        m_afterSceneItems->setMappedMove(true);
        return;
    }
    IProcessEngine* e = engine();
    if (!e)
        return;
    const Zyx::Dictionary out = e->getLastTransformOutParams();
    if (out.GetValueForKey(Zyx::Keys::kKeystoningUpdatedHomographyForward).AsValueArray().Count() == 0
        || out.GetValueForKey(Zyx::Keys::kKeystoningUpdatedHomographyBackward).AsValueArray().Count() == 0)
        return;
    setItemsFromMappedItems(m_beforeSceneItems, m_afterSceneItems, PointMappingMode::InitialToResult);
    if (isCurrentCorrection()) {
        if (QGraphicsItemGroup* group = currentSceneGroup())
            group->setVisible(true);
    }
    m_afterSceneItems->setMappedMove(true);
}

QString CKeystoningCorrection::correctionModeName() const
{
    switch (m_mode) {
    case HorizontalLines: return tr("Force Horizontal Parallel");
    case VerticalLines: return tr("Force Vertical Parallel");
    case Rectangle: return tr("Force Rectangle");
    default: return tr("Unknown correction");
    }
}
