/*
 * Turns the points dragged with a perspective tool into engine parameters and moves the tool on
 * the corrected picture to match the result. Choosing a tool sets m_mode; sendParametersToEngine
 * then reads the before set, normalises its points and sends them with the mode, while
 * transformOutParamsChanged maps the before set onto the after set. The slider values are kept in
 * members so that they outlast a disabled module. With m_mode at NoCorrection no points are sent,
 * so code that still has to send must do it before clearing the mode.
 */
#include "KeystoningCorrection.h"

#include "CUndoController.h"
#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"
#include "KeystoningCorrectionItems.h"
#include "Keystoning8PointsItems.h"
#include "KeystoningSettings.h"
#include "KeystoningToolPane.h"
#include "ProcessEngineTypes.h"
#include "RectangleNode.h"
#include "TransformDictionary.h"
#include "applicationInterface.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <utilsDll/logger.h>
#include <utilsDll/settings.h>

#include <QGraphicsScene>

namespace {
const QString kKeystoningModeKey = QStringLiteral("keystoningCorrectionMode");
// This and the next two name entries in the saved state map. serializeOwnState and restoreOwnState
// share them, so a changed string makes states saved under the old one lose that value.
const QString kFirstUsage = QStringLiteral("keystoningCorrectionFirstUsage");
const QString kHVRatio = QStringLiteral("keystoningHVRatio");
const QString kIntensity = QStringLiteral("keystoningIntensity");
// Both tables follow the order of CorrectionMode less one: index 0 is HorizontalLines (1) and
// index 3 is EightPoints (4). A new tool has to keep the enum and the two tables in step.
const char* const kToolIds[] = {"HorizontalCorrection", "VerticalCorrection", "RectangleCorrection", "8PointsCorrection"};
const char* const kPaneIcons[] = {"perspective-horizontal-pane.png", "perspective-vertical-pane.png",
                                  "perspective-vertic-horiz-pane.png", "perspective-8-points-pane.png"};

} // namespace

const char* const CKeystoningCorrection::horizontalLinesColorSettingsKey = "KC_SETTINGS_KEY_HORIZONTAL_LINE_COLOR";

// Maps the points from the initial picture to the input picture and divides by the original size.
// On a 4000 x 3000 image a point mapped to (1000, 750) becomes (0.25, 0.25). A zero width or
// height gives 0 for that coordinate instead of a division by zero. The result has as many points
// as the mapping returns, in the same order.
QVector<QPointF> normalizePointsOnOriginalImage(const QVector<QPointF>& scenePoints)
{
    IProcessEngine* engine = getProcessEngine();
    ZYX_ASSERT(engine);
    // Without an engine the caller still gets as many points as it passed, all at (0, 0), so code
    // that indexes the result stays in range.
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
    : CBaseKeystoningCorrection(data, moduleIndex, kKeystoningModeKey, new CCorrectionItems, new CCorrectionItems)
{
}

QString CKeystoningCorrection::moduleDisplayName() const
{
    return tr("PERSPECTIVE");
}

// The colour is stored as text by QColor::name(), in the form #rrggbb, so transparency is not
// kept. Red is the default when nothing is stored.
QColor CKeystoningCorrection::horizontalLinesColorFromSettings()
{
    ZYX_zox2::CSettings settings(nullptr);
    return QColor(settings.value(QLatin1String(horizontalLinesColorSettingsKey), QColor(Qt::red).name()).toString());
}

// The horizontal colour goes through its setter, which writes the value just read back to the
// settings, repaints the eight-point lines of both sets and redraws the scene.
void CKeystoningCorrection::applyStoredColors()
{
    setToolColor(toolColorFromSettings());
    setHorizontalLinesColor(horizontalLinesColorFromSettings());
}

// Finds the identifier in kToolIds and lays out both item sets before activateTool shows the tool.
// An unknown identifier leaves the tool as it was but still disables the preview button.
void CKeystoningCorrection::activateSpecificCorrection(const QString& identifier)
{
    ZYX_ASSERT(m_currentSceneItems);
    for (int i = 0; i < 4; ++i) {
        if (identifier != QLatin1String(kToolIds[i]))
            continue;
        for (CCorrectionItems* items : {m_afterSceneItems, m_beforeSceneItems}) {
            // A set that is not built is skipped, yet the mode is still switched below.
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
    // Read before m_mode changes, so showTool learns whether the module was current before the
    // switch.
    const bool wasCurrent = isCurrentCorrection();
    m_mode = mode;
    // Default points are placed on the first use alone; a later change of tool keeps the points
    // where the user left them. resetModule sets the flag again when the module is not the current
    // one.
    if (m_firstUsage) {
        m_firstUsage = false;
        placeDefaultPoints(m_beforeSceneItems);
        placeDefaultPoints(m_afterSceneItems);
    }
    if (m_toolPane)
        m_toolPane->setToolPage(mode == EightPoints ? 1 : 0);
    showTool(wasCurrent);
}

// Puts the four corners a quarter in from the scene's edges: in an 800 x 600 scene they land at x
// 200 and 600, y 150 and 450. It does nothing until the items are built and belong to a scene,
// because the size comes from that scene.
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

CBaseKeystoningToolPane* CKeystoningCorrection::newToolPane(QWidget* parent)
{
    auto* pane = new CKeystoningToolPane(parent, this);
    m_toolPane = pane;
    pane->setToolPage(m_mode == EightPoints ? 1 : 0);
    pane->showHorizontalLinesColor(horizontalLinesColorFromSettings());
    // Connected after the stored colour is shown, so filling the pane cannot come back as a colour
    // change and be written to the settings.
    connect(pane, &CKeystoningToolPane::horizontalColorChanged, this, &CKeystoningCorrection::setHorizontalLinesColor);
    return pane;
}

QPixmap CKeystoningCorrection::toolPaneIcon() const
{
    const QString folder = QStringLiteral(":/icons/perspective/");
    // Guards the index below: NoCorrection would read element -1. In a build without assertions
    // the caller gets the pixmap of a bare folder path, which is null.
    if (m_mode < HorizontalLines || m_mode > EightPoints) {
        ZYX_ASSERT(false);
        return QPixmap(folder);
    }
    return QPixmap(folder + QLatin1String(kPaneIcons[m_mode - 1]));
}

void CKeystoningCorrection::paintItems(CCorrectionItems* items, const QColor& toolColor)
{
    items->setToolColor(toolColor);
    items->setEightPointsColors(toolColor, horizontalLinesColorFromSettings());
}

// Stores the colour, then paints both sets so that it stays the same when the view changes between
// the before and after pictures. The inner scope destroys the settings object before the tool
// colour is read.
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

void CKeystoningCorrection::serializeOwnState(QVariantMap& state)
{
    state.insert(kFirstUsage, m_firstUsage);
    state.insert(QString::fromLatin1(Zyx::Keys::kKeystoningUpDown), m_upDown);
    state.insert(QString::fromLatin1(Zyx::Keys::kKeystoningLeftRight), m_leftRight);
    state.insert(kHVRatio, m_hvRatio);
    state.insert(kIntensity, m_intensity);
}

// Each value is taken only if its key is present; a state without it leaves the member as it is.
void CKeystoningCorrection::restoreOwnState(const QVariantMap& state)
{
    if (state.contains(kFirstUsage))
        m_firstUsage = state.value(kFirstUsage).toBool();
    if (state.contains(QString::fromLatin1(Zyx::Keys::kKeystoningUpDown)))
        m_upDown = state.value(QString::fromLatin1(Zyx::Keys::kKeystoningUpDown)).toInt();
    if (state.contains(QString::fromLatin1(Zyx::Keys::kKeystoningLeftRight)))
        m_leftRight = state.value(QString::fromLatin1(Zyx::Keys::kKeystoningLeftRight)).toInt();
    if (state.contains(kHVRatio))
        m_hvRatio = state.value(kHVRatio).toInt();
    if (state.contains(kIntensity))
        m_intensity = state.value(kIntensity).toInt();
}

// The current tool stays open with its points back at the defaults; otherwise the module returns
// to NoCorrection. Without a host, the change flags are cleared and the rest is left alone.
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
        // Has to come before m_mode is cleared, since sendParametersToEngine returns early for
        // NoCorrection and the engine would keep the old points.
        if (isModuleEnabled())
            sendParametersToEngine();
        m_firstUsage = true;
        m_mode = NoCorrection;
        if (IProcessEngine* e = engine())
            e->onCEPropertyStringChanged(QString::fromLatin1(Zyx::Keys::kKeystoningMode), QString());
        hideSceneGroups();
    }
    m_upDown = m_leftRight = m_hvRatio = 0;
    m_intensity = 100;
    emit resetModuleUI();
}

// Activating the same tool again shows it with the default points. The mapping comes last because
// it replaces the defaults just given to the after set with the before points as the current
// transform places them.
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
    // Needed here as well, because resetModule leaves the groups visible when the module is
    // current.
    hideSceneGroups();
    CBaseCorrectionModule::resetForNewImage();
}

void CKeystoningCorrection::applyCurrentCorrection(bool* applied)
{
    const bool sent = sendParametersToEngine();
    writeChangedFlags(Zyx::Keys::kKeystoningChangedByTool, Zyx::Keys::kKeystoningChangedBySlider);
    hideSceneGroups();
    if (applied)
        *applied = sent;
}

void CKeystoningCorrection::touchAdditionalControl(const QString&)
{
    writeChangedFlags(Zyx::Keys::kKeystoningChangedByTool, Zyx::Keys::kKeystoningChangedBySlider);
}

QWidget* CKeystoningCorrection::createSettingsWidget(QWidget* parent)
{
    return new CKeystoningSettings(this, parent);
}

void CKeystoningCorrection::onSceneItemMoved(const CRectangleNode* node, const CEdge* edge, bool commandHeld)
{
    m_changedByTool = true;
    CBaseKeystoningCorrection::onSceneItemMoved(node, edge, commandHeld);
    // A plain drag on the corrected picture just offers the preview button. A drag on the before
    // picture, or one with the command key held, is applied at once. The undo command is pushed
    // after either path.
    if (isAfterSceneItemsCurrent() && !commandHeld)
        emit setPreviewButtonEnabled(true);
    else
        applyPartially();
    pushMoveUndoCommand(node, edge);
}

// Sends the tool's mode and points and returns what the engine reported for the dictionary; the
// points have no part in that result. It returns false when no tool is chosen, the before set is
// not built or there is no engine. The points come from the before set even while the user works
// on the corrected picture, since the normalising starts from the initial picture.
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
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningActive, Zyx::Value(true));
    dictionary.SetValueForKey(Zyx::Keys::kOutputImageMaxSize, Zyx::Value(Zyx::Keys::kOutputImageMaxSize.defaultValue));
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningKeepCenter,
                              Zyx::Value(Zyx::Keys::kKeystoningKeepCenter.flagDefault()));
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningScale, Zyx::Value(int(Zyx::Keys::kKeystoningScale.defaultValue)));
    const char* mode = "";
    switch (m_mode) {
    case HorizontalLines:
        // Horizontal and vertical lines share the mode kParallel, so the order of the points tells
        // them apart. The swap turns p0 p1 p2 p3 into p0 p3 p2 p1, which pairs p0 with p3 instead
        // of p1.
        if (points.size() == 4)
            std::swap(points[1], points[3]);
        mode = Zyx::Keys::kParallel;
        break;
    case VerticalLines: mode = Zyx::Keys::kParallel; break;
    case Rectangle: mode = Zyx::Keys::kRectangle; break;
    case EightPoints:
        mode = Zyx::Keys::kFourLines;
        points = normalizePointsOnOriginalImage(m_beforeSceneItems->eightPoints()->points());
        ZYX_ASSERT(points.size() == 8);
        break;
    default: ZYX_ASSERT(false); break;
    }
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningMode, Zyx::Value(mode));
    setTransformToDictionary(dictionary, Zyx::Keys::kKeystoningPreviousHomographyBackward, QTransform());
    const bool changed = e->addCEDictionaryParameters(dictionary);
    e->setNormolizedKeystoningPointsOnOriginalImage(points);
    emit setPreviewButtonEnabled(false);
    notifyPerspectiveChanged();
    return changed;
}

// Switching on sends the kept slider values and then the tool's points. Switching off saves the
// slider values and puts the engine's parameters back to their defaults. If the base class refuses
// the change, neither happens.
bool CKeystoningCorrection::setModuleEnabled(bool enabled)
{
    if (!CBaseCorrectionModule::setModuleEnabled(enabled))
        return false;
    IProcessEngine* e = engine();
    if (enabled) {
        Zyx::Dictionary dictionary;
        dictionary.SetValueForKey(Zyx::Keys::kKeystoningActive, Zyx::Value(true));
        dictionary.SetValueForKey(Zyx::Keys::kKeystoningUpDown, Zyx::Value(m_upDown));
        dictionary.SetValueForKey(Zyx::Keys::kKeystoningLeftRight, Zyx::Value(m_leftRight));
        dictionary.SetValueForKey(Zyx::Keys::kKeystoningHVRatio, Zyx::Value(m_hvRatio));
        dictionary.SetValueForKey(Zyx::Keys::kKeystoningBlendingIntensity, Zyx::Value(m_intensity));
        if (e)
            e->addCEDictionaryParameters(dictionary);
        notifyPerspectiveChanged();
        // With no tool chosen this sends nothing, and the slider values above work on their own.
        sendParametersToEngine();
        return true;
    }
    Zyx::Dictionary dictionary;
    if (moduleHost()) {
        ICorrectionModuleInterfacePtr horizon = moduleHost()->module(QStringLiteral("Horizon"));
        // kKeystoningActive is shared with the Horizon module, so it is cleared only when that
        // module exists and is disabled too; otherwise Horizon would lose its correction.
        if (horizon && !horizon->isModuleEnabled())
            dictionary.SetValueForKey(Zyx::Keys::kKeystoningActive, Zyx::Value(false));
    }
    if (e) {
        // Must be read before the defaults go out below. An up/down value of 15 is kept in
        // m_upDown, the engine gets the default, and enabling the module sends 15 again.
        const Zyx::Dictionary last = e->getLastTransformInParams();
        m_upDown = last.GetValueForKey(Zyx::Keys::kKeystoningUpDown).AsInt();
        m_leftRight = last.GetValueForKey(Zyx::Keys::kKeystoningLeftRight).AsInt();
        m_hvRatio = last.GetValueForKey(Zyx::Keys::kKeystoningHVRatio).AsInt();
        m_intensity = last.GetValueForKey(Zyx::Keys::kKeystoningBlendingIntensity).AsInt();
    }
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningMode, Zyx::Value(""));
    // Each slider's parameter at its default.
    for (const Zyx::Parameter* parameter : {&Zyx::Keys::kKeystoningUpDown, &Zyx::Keys::kKeystoningLeftRight,
                                            &Zyx::Keys::kKeystoningHVRatio, &Zyx::Keys::kKeystoningBlendingIntensity})
        dictionary.SetValueForKey(parameter->key, Zyx::Value(int(parameter->defaultValue)));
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

void CKeystoningCorrection::applyManuallyPartially()
{
    applyPartially();
    CUndoController::instance()->createUndoCommand(QStringLiteral("Keystoning correction partially applied"));
}

// Moves the after set to where the new transform puts the before points. A held state that has
// just been restored ends the work at once, and without a tool there is nothing to map.
void CKeystoningCorrection::transformOutParamsChanged()
{
    if (restoreHeldState())
        return;
    if (m_mode == NoCorrection) {
        m_afterSceneItems->setMappedMove(true);
        return;
    }
    IProcessEngine* e = engine();
    if (!e)
        return;
    const Zyx::Dictionary out = e->getLastTransformOutParams();
    // If either homography is empty there is no transform to follow, so the after set keeps its
    // place.
    if (out.GetValueForKey(Zyx::Keys::kKeystoningUpdatedHomographyForward).AsValueArray().Count() == 0
        || out.GetValueForKey(Zyx::Keys::kKeystoningUpdatedHomographyBackward).AsValueArray().Count() == 0)
        return;
    setItemsFromMappedItems(m_beforeSceneItems, m_afterSceneItems, PointMappingMode::InitialToResult);
    showEditedGroup();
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
