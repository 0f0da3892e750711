/*
 * Turns the picture by one angle, taken from the slider, from the engine's parameters or from a
 * level line drawn on either scene, and sends it to the engine as a keystoning parameter. The
 * angle is held twice: m_intermediateRotationAngle is the latest measured or requested value,
 * m_rotationAngle the committed one, and sendParametersToEngine copies the first into the second.
 * Each engine result arrives in transformOutParamsChanged, which maps the line from the photograph
 * to the corrected picture, carries out any pending relayout or reset, and adds the tilt that is
 * left to the angle. m_relayoutTool and m_resetTool postpone line changes until that result
 * exists.
 */
#include "HorizonCorrection.h"

#include "CUndoController.h"
#include "Edge.h"
#include "HorizonCorrectionItems.h"
#include "HorizonGeometry.h"
#include "HorizonSettings.h"
#include "HorizonToolPane.h"
#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"
#include "ProcessEngineTypes.h"
#include "RectangleNode.h"
#include "TransformDictionary.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <utilsDll/logger.h>

#include <QGraphicsScene>

#include <cmath>

namespace {
// These strings are the keys of the saved state. restoreOwnState skips a key it does not find, so
// a renamed key makes older states silently lose that value.
const QString kHorizonModeKey = QStringLiteral("correctionMode");
const QString kRotationAngle = QStringLiteral("rotationAngle");
const QString kIntermediateAngle = QStringLiteral("intermediateRotationAngle");
const QString kRelayoutTool = QStringLiteral("relayoutTool");
const QString kResetTool = QStringLiteral("resetTool");


double roundedToTenth(double angle)
{
    return std::floor(angle * 10.0 + 0.5) / 10.0;
}
} // namespace

// Both item sets passed to the base must be CHorizonCorrectionItems, because beforeLevelItems and
// afterLevelItems cast to that class without a check.
CHorizonCorrection::CHorizonCorrection(CBaseCorrectionGlobalData* data, int moduleIndex)
    : CBaseKeystoningCorrection(data, moduleIndex, kHorizonModeKey, new CHorizonCorrectionItems, new CHorizonCorrectionItems)
{
}

CHorizonCorrectionItems* CHorizonCorrection::beforeLevelItems() const
{
    return static_cast<CHorizonCorrectionItems*>(m_beforeSceneItems);
}

CHorizonCorrectionItems* CHorizonCorrection::afterLevelItems() const
{
    return static_cast<CHorizonCorrectionItems*>(m_afterSceneItems);
}

QString CHorizonCorrection::moduleDisplayName() const
{
    // Passed through tr(), so it is text for display; code that looks the module up needs id(),
    // which is not translated.
    return tr("HORIZON");
}

QString CHorizonCorrection::correctionModeName() const
{
    switch (m_mode) {
    case HorizontalLevel: return tr("Horizontal");
    case VerticalLevel: return tr("Vertical");
    default: return tr("Unknown correction");
    }
}

// Clears the module's changed flags even for an identifier that matches neither tool; in that case
// the mode and the line stay as they are.
void CHorizonCorrection::activateSpecificCorrection(const QString& identifier)
{
    m_changedByTool = false;
    m_changedBySlider = false;
    if (identifier == QLatin1String("VerticalCorrection"))
        switchTool(VerticalLevel);
    else if (identifier == QLatin1String("HorizontalCorrection"))
        switchTool(HorizontalLevel);
}

// Prepares the line for the chosen tool on the corrected picture, maps it back to the photograph,
// then hands over to activateTool. The mode must still be the old one while the line is prepared,
// since it decides between a first line, a switch and no change.
void CHorizonCorrection::switchTool(int tool)
{
    // Enabling also sends the angle when a mode is already set; with NoCorrection,
    // sendParametersToEngine stops early and only the keystoning flag is switched on.
    setModuleEnabled(true);
    ZYX_ASSERT(m_currentSceneItems);
    for (CCorrectionItems* items : {m_afterSceneItems, m_beforeSceneItems}) {
        if (items->isBuilt())
            items->setLevelLineLayout();
    }
    emit setPreviewButtonEnabled(false);
    CHorizonCorrectionItems* after = afterLevelItems();
    if (m_mode == NoCorrection) {
        placeDefaultPoints(after, tool);
        setItemsFromMappedItems(m_afterSceneItems, m_beforeSceneItems, PointMappingMode::ResultToInitial);
    } else if (m_mode != tool) {
        after->savePoints(m_mode, m_rotationAngle);
        // A remembered line fits only the angle it was saved at, because another angle turns the
        // picture beneath it. If none fits, the default line is laid and then saved, in that
        // order, since placeDefaultPoints empties the store.
        if (!after->tryToRestoresavedPoints(tool, m_rotationAngle)) {
            placeDefaultPoints(after, tool);
            after->savePoints(tool, m_rotationAngle);
        }
        setItemsFromMappedItems(m_afterSceneItems, m_beforeSceneItems, PointMappingMode::ResultToInitial);
    }
    activateTool(tool);
}

// With a mode already set only the tool changes and the angle is kept; from NoCorrection the line
// and the angle start afresh. In both cases the line is laid level again at the next engine
// result.
void CHorizonCorrection::activateTool(int tool)
{
    // Read before the mode changes, so that showTool learns the state from before the switch.
    const bool wasCurrent = isCurrentCorrection();
    m_relayoutTool = true;
    if (m_mode != NoCorrection)
        m_mode = tool;
    else
        resetLevelLine(tool);
    showTool(wasCurrent);
}

// Puts line, angles and mode back to a start state without sending anything: a caller that wants
// the engine to hear of the zero angle must send it. Callers with an angle of their own, such as
// takeAngle, must set it after this call.
void CHorizonCorrection::resetLevelLine(int mode)
{
    placeDefaultPoints(afterLevelItems(), mode);
    setItemsFromMappedItems(m_afterSceneItems, m_beforeSceneItems, PointMappingMode::ResultToInitial);
    m_rotationAngle = 0.0;
    m_intermediateRotationAngle = 0.0;
    m_mode = mode;
    // The picture still shows the old angle here, so the default line is laid once more when the
    // next result comes in.
    m_resetTool = true;
    emit onRotationAngleWasChanged(0.0);
}

QRectF CHorizonCorrection::levelLineBounds(const CCorrectionItems* items) const
{
    if (!items || !items->isBuilt() || !items->m_top->scene())
        return QRectF();
    // The corrected picture's scene shows the engine's last answer, which may be to parameters older than
    // the ones its mapping uses now (a step taken while the engine still renders the one before). A line
    // laid or clipped on that scene but mapped with the newer parameters would lie elsewhere on the
    // photograph, and its angle would depend on which answer came first: the line keeps to the picture
    // the mapping makes.
    if (items == m_afterSceneItems) {
        IProcessEngine* e = engine();
        const QSize result = e && e->isPictureLoaded() ? e->getSizeOfProcessedResultImage() : QSize();
        if (!result.isEmpty())
            return QRectF(QPointF(0, 0), QSizeF(result));
    }
    // Reached for the photograph's set, and for the corrected one while the engine has no picture
    // or no result size.
    return items->m_top->scene()->sceneRect();
}

// Lays the line through the middle of the bounds over half their length, with the other two
// handles across it. For bounds of 400 by 200 the steps are 100 and 50, so the horizontal line
// runs from (100, 100) to (300, 100) and the vertical one from (200, 50) to (200, 150).
void CHorizonCorrection::placeDefaultPoints(CHorizonCorrectionItems* items, int mode)
{
    if (!items || !items->isBuilt() || !items->m_leftTop->scene())
        return;
    const QRectF r = levelLineBounds(items);
    const double a = r.width() / 4, b = r.height() / 4;
    switch (mode) {
    case HorizontalLevel:
        items->m_leftTop->setPos(a, 2 * b);
        items->m_rightTop->setPos(3 * a, 2 * b);
        items->m_leftBottom->setPos(2 * a, b);
        items->m_rightBottom->setPos(2 * a, 3 * b);
        break;
    case VerticalLevel:
        items->m_leftTop->setPos(2 * a, b);
        items->m_rightTop->setPos(2 * a, 3 * b);
        items->m_leftBottom->setPos(a, 2 * b);
        items->m_rightBottom->setPos(3 * a, 2 * b);
        break;
    default:
        // Without a level mode only the bottom handles move, to the lower corners; the line's own
        // ends stay put.
        items->m_leftBottom->setPos(0, 4 * b);
        items->m_rightBottom->setPos(4 * a, 4 * b);
        break;
    }
    // Forgets the remembered lines of every mode, not just of the one laid here.
    items->forgetSavedPoints();
}

CBaseKeystoningToolPane* CHorizonCorrection::newToolPane(QWidget* parent)
{
    return new CHorizonToolPane(parent, this);
}

// Needs a level mode; NoCorrection runs into the assertion.
QPixmap CHorizonCorrection::toolPaneIcon() const
{
    const QString folder = QStringLiteral(":/icons/horizon/");
    switch (m_mode) {
    case HorizontalLevel: return QPixmap(folder + QStringLiteral("level-horizontal-no-border.png"));
    case VerticalLevel: return QPixmap(folder + QStringLiteral("level-vertical-no-border.png"));
    default: ZYX_ASSERT(false); return QPixmap(folder);
    }
}

// Does nothing until both sets are built. The mode tells the direction: InitialToResult goes from
// the photograph to the corrected picture, ResultToInitial back.
void CHorizonCorrection::setItemsFromMappedItems(CCorrectionItems* source, CCorrectionItems* destination, int mode)
{
    if (source->isBuilt() && destination->isBuilt())
        placeLevelLine(mapPoints(source->points(), mode), destination);
}

void CHorizonCorrection::setItemsFromTransformedItems(CCorrectionItems* source, CCorrectionItems* destination,
                                                      const QTransform& transform)
{
    if (source->isBuilt() && destination->isBuilt())
        placeLevelLine(mapPointsByTransform(source->points(), transform), destination);
}

// Takes the points by value, so source and destination may be the same set, as in rotateItems:
// moving a handle cannot alter points still to be placed.
void CHorizonCorrection::placeLevelLine(QVector<QPointF> points, CCorrectionItems* destination)
{
    ZYX_ASSERT(points.size() >= 2);
    // The handles keep to their scene as well: on a scene that still shows an older, smaller answer a
    // handle would be held back on its own, which would turn the line; clipped, it keeps its direction.
    QRectF bounds = levelLineBounds(destination);
    if (destination->isBuilt() && destination->m_top->scene())
        bounds = bounds.intersected(destination->m_top->scene()->sceneRect());
    clipLevelLine(points, bounds);
    const QVector<CRectangleNode*> nodes = destination->nodes();
    ZYX_ASSERT(nodes.size() == points.size());
    // The smaller of both counts bounds the loop, so neither list is read past its end.
    for (int i = 0; i < qMin(nodes.size(), points.size()); ++i)
        nodes[i]->setPos(points[i]);
}

// Gives the turn that would make the line level, in degrees, not the total angle. When nothing can
// be measured it returns the current angle with ok false, so a caller that adds the result must
// look at ok first: at 5 degrees an unchecked failure would make 10.
double CHorizonCorrection::computeRotationAngle(const CCorrectionItems* items, bool scaled, bool* ok) const
{
    if (!items || !items->isBuilt()) {
        if (ok)
            *ok = false;
        return m_rotationAngle;
    }
    QPointF p1 = items->m_leftTop->scenePos();
    QPointF p2 = items->m_rightTop->scenePos();
    IProcessEngine* e = engine();
    // Scaling stretches x and y differently and so changes the line's slope. The angle for the
    // engine is measured with it; the relayout, which turns the handles as they lie on the scene,
    // measures without it.
    if (scaled && e) {
        const Zyx::Dictionary parameters = e->getLastTransformInParams();
        p1 = applyKeystoningScale(parameters, true, p1);
        p2 = applyKeystoningScale(parameters, true, p2);
    }
    return levelLineAngle(m_mode, p1, p2, m_rotationAngle, ok);
}

// QTransform applies the step added last first: the points move so that the centre lies at the
// origin, turn, and move back.
void CHorizonCorrection::rotateItems(CCorrectionItems* items, double centreX, double centreY, double angle)
{
    QTransform transform;
    transform.translate(centreX, centreY);
    transform.rotate(angle);
    transform.translate(-centreX, -centreY);
    setItemsFromTransformedItems(items, items, transform);
}

// Without apply only the intermediate angle changes, which hasUnsentAngle then reports until
// something sends it. With apply the angle is committed and passed on at once.
void CHorizonCorrection::updateRotationAngle(double angle, bool apply)
{
    // Both angles must match: if only the intermediate one does, the value has been measured but
    // not committed, and applying it still has work to do.
    if (m_rotationAngle == angle && m_intermediateRotationAngle == angle)
        return;
    m_intermediateRotationAngle = angle;
    if (apply) {
        m_rotationAngle = angle;
        applyPartially();
    }
    emit onRotationAngleWasChanged(roundedToTenth(angle));
}

// Stores an angle that the line did not measure, without sending it: setRotationAngle sends it
// afterwards, followEngine got it from the engine. With no mode yet, a horizontal line is laid.
void CHorizonCorrection::takeAngle(double degrees)
{
    if (m_mode == NoCorrection)
        resetLevelLine(HorizontalLevel);
    else if (!isCurrentCorrection())
        resetLevelLine(m_mode);
    m_relayoutTool = true;
    // Set after the reset above, which puts both angles to zero.
    m_rotationAngle = degrees;
    m_intermediateRotationAngle = degrees;
}

void CHorizonCorrection::setRotationAngle(double degrees)
{
    takeAngle(degrees);
    m_changedBySlider = true;
    applyPartially();
    emit onRotationAngleWasChanged(roundedToTenth(degrees));
}

void CHorizonCorrection::doInitialize()
{
    CBaseKeystoningCorrection::doInitialize();
    // Connected after the base has initialised; with no engine at this point the module does not
    // follow outside changes.
    if (IProcessEngine* e = engine())
        connect(e->getQObject(), SIGNAL(ceParamsChanged()), this, SLOT(followEngine()));
}

void CHorizonCorrection::followEngine()
{
    IProcessEngine* e = engine();
    const Zyx::Value held = e ? e->getLastTransformInParams().GetValueForKey(Zyx::Keys::kKeystoningHorizon)
                              : Zyx::Value();
    if (!held.IsNumber())
        return;
    const double angle = held.AsDouble();
    // The engine tells of every change, the module's own as well (those hold the module's angle already),
    // and a correction switched off leaves it at 0 while the module keeps the user's angle to send again.
    // Only an angle that changed since the engine last told, the correction on, is one to take.
    const bool changed = angle != m_engineAngle;
    // Recorded before the checks below, so an angle ignored now is not taken for a new one later.
    // Switched off at 5 degrees, the module sees 0 here, remembers it and keeps its own 5.
    m_engineAngle = angle;
    if (!changed || angle == m_rotationAngle || !isModuleEnabled())
        return;
    takeAngle(angle);
    emit onRotationAngleWasChanged(roundedToTenth(angle));
}

// Commits the intermediate angle and sends it with the keystoning switches. Returns false with no
// mode or no engine, otherwise what the engine answers to the new parameters.
bool CHorizonCorrection::sendParametersToEngine()
{
    ZYX_ASSERT(m_currentSceneItems);
    if (m_mode == NoCorrection)
        return false;
    // From here hasUnsentAngle is false, even if there turns out to be no engine.
    m_rotationAngle = m_intermediateRotationAngle;
    IProcessEngine* e = engine();
    if (!e)
        return false;
    Zyx::Dictionary dictionary;
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningActive, Zyx::Value(true));
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningHorizonActive, Zyx::Value(moduleHost()->isModuleEnabled(id())));
    dictionary.SetValueForKey(Zyx::Keys::kOutputImageMaxSize, Zyx::Value(Zyx::Keys::kOutputImageMaxSize.defaultValue));
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningHorizon, Zyx::Value(m_rotationAngle));
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningKeepCenter,
                              Zyx::Value(Zyx::Keys::kKeystoningKeepCenter.flagDefault()));
    // A default QTransform is the identity, so every send starts without an earlier homography.
    setTransformToDictionary(dictionary, Zyx::Keys::kKeystoningPreviousHomographyBackward, QTransform());
    const bool changed = e->addCEDictionaryParameters(dictionary);
    emit setPreviewButtonEnabled(false);
    if (changed) {
        ZYX_LOG('I', QStringLiteral("CE dictionary before keystoning apply: ")
                         + QString::fromStdString(e->getLastTransformInParams().StringRepr()));
    }
    return changed;
}

// Commits an angle that was only measured so far. If it is committed already, updateRotationAngle
// returns early, but the undo command is still created.
void CHorizonCorrection::applyManuallyPartially(bool apply)
{
    emit setPreviewButtonEnabled(false);
    updateRotationAngle(m_intermediateRotationAngle, apply);
    CUndoController::instance()->createUndoCommand(QStringLiteral("Horizon correction partially applied"));
}

void CHorizonCorrection::applyManuallyPartially()
{
    applyManuallyPartially(true);
}

// Switching on sends the kept angle again; switching off sends 0 but leaves m_rotationAngle alone,
// so the user's angle returns with the next switch on.
bool CHorizonCorrection::setModuleEnabled(bool enabled)
{
    if (!CBaseCorrectionModule::setModuleEnabled(enabled))
        return false;
    IProcessEngine* e = engine();
    if (enabled) {
        if (e)
            e->onCEPropertyBoolChanged(QString::fromLatin1(Zyx::Keys::kKeystoningActive), true);
        sendParametersToEngine();
        return true;
    }
    Zyx::Dictionary dictionary;
    ICorrectionModuleInterfacePtr keystoning =
        moduleHost() ? moduleHost()->module(QStringLiteral("Keystoning")) : ICorrectionModuleInterfacePtr();
    // The Keystoning module uses the same switch, so it is turned off only when that module is
    // absent or disabled.
    if (!keystoning || !keystoning->isModuleEnabled())
        dictionary.SetValueForKey(Zyx::Keys::kKeystoningActive, Zyx::Value(false));
    dictionary.SetValueForKey(Zyx::Keys::kKeystoningHorizon, Zyx::Value(0.0));
    if (e)
        e->addCEDictionaryParameters(dictionary);
    hideSceneGroups();
    return true;
}

// Runs when the engine has a new mapping. The steps build on each other: the line is first mapped
// onto the new picture, then laid level or reset there, and only then is the remaining tilt
// measured.
void CHorizonCorrection::transformOutParamsChanged()
{
    if (!restoreHeldState() && m_mode != NoCorrection) {
        setItemsFromMappedItems(m_beforeSceneItems, m_afterSceneItems, PointMappingMode::InitialToResult);
        // Here the line gives way and not the picture: it turns about its middle by its own tilt,
        // then is mapped back to the photograph. That suits an angle the line did not measure,
        // which would otherwise be corrected away to fit the old line.
        if (m_relayoutTool) {
            bool ok = false;
            const double angle = computeRotationAngle(m_afterSceneItems, false, &ok);
            if (ok && m_afterSceneItems->isBuilt()) {
                const QPointF middle =
                    (m_afterSceneItems->m_leftTop->scenePos() + m_afterSceneItems->m_rightTop->scenePos()) / 2;
                rotateItems(m_afterSceneItems, middle.x(), middle.y(), angle);
                setItemsFromMappedItems(m_afterSceneItems, m_beforeSceneItems, PointMappingMode::ResultToInitial);
            }
            m_relayoutTool = false;
        }
        if (m_resetTool) {
            placeDefaultPoints(afterLevelItems(), m_mode);
            setItemsFromMappedItems(m_afterSceneItems, m_beforeSceneItems, PointMappingMode::ResultToInitial);
            m_resetTool = false;
        }
        // A line the user has measured but not sent yet is a request, not a leftover tilt. A tilt another
        // correction left is levelled however small, as after a perspective solve: levelling only a large
        // one would leave the angle to how many of the engine's results came between the user's changes.
        if (!hasUnsentAngle())
            levelLineOnCorrectedPicture(0.001);
        showEditedGroup();
    }
    if (m_afterSceneItems->isBuilt())
        m_afterSceneItems->setMappedMove(true);
}

// Here the picture gives way: at 5 degrees with a tilt of 0.4 left, the angle becomes 5.4, held
// within -90 to 90. Tilts under the threshold send nothing, so rounding cannot keep changing the
// angle.
void CHorizonCorrection::levelLineOnCorrectedPicture(double threshold)
{
    bool ok = false;
    const double tilt = computeRotationAngle(m_afterSceneItems, true, &ok);
    if (ok && std::abs(tilt) >= threshold && isModuleEnabled()) {
        updateRotationAngle(qBound(-90.0, m_rotationAngle + tilt, 90.0), true);
        // The new angle changes the mapping, so the line is fetched again from the photograph.
        setItemsFromMappedItems(m_beforeSceneItems, m_afterSceneItems, PointMappingMode::InitialToResult);
    }
}

void CHorizonCorrection::perspectiveChanged()
{
    // A perspective solve can turn the picture on its own (a rectangle or four lines remove the roll),
    // so the angle on top of it is measured again at once, however small the new tilt: the level line
    // keeps its place on the photograph and stays level, whichever correction came first and whenever
    // the engine's next result arrives. With nothing levelled yet there is nothing to keep.
    if (m_mode == NoCorrection || !isModuleEnabled() || hasUnsentAngle())
        return;
    // A zero angle alone does not mean an untouched module: a line or slider may have given
    // exactly 0, and the flags tell these cases apart.
    if (m_rotationAngle == 0.0 && !m_changedByTool && !m_changedBySlider)
        return;
    setItemsFromMappedItems(m_beforeSceneItems, m_afterSceneItems, PointMappingMode::InitialToResult);
    // Below a thousandth of a degree the tilt is the projection's rounding, not the picture.
    levelLineOnCorrectedPicture(0.001);
}

// Measures the line after a handle was moved on either scene and adds the result to the committed
// angle. On the corrected picture the new angle waits for Preview, Apply or Command; on the
// photograph it is applied at once.
void CHorizonCorrection::onSceneItemMoved(const CRectangleNode* node, const CEdge* edge, bool commandHeld)
{
    m_changedByTool = true;
    // The user's own line wins over a relayout or a reset that still waits for the engine's next result.
    m_relayoutTool = false;
    m_resetTool = false;
    CBaseKeystoningCorrection::onSceneItemMoved(node, edge, commandHeld);
    // A level line of zero length measures nothing: the angle stays as it is.
    bool ok = false;
    // Measured on the corrected picture's set whichever scene the handle is on, and only after the
    // base has handled the move.
    const double measured = computeRotationAngle(m_afterSceneItems, true, &ok);
    double angle = m_rotationAngle + (ok ? measured : 0.0);
    if (isAfterSceneItemsCurrent()) {
        angle = qBound(-90.0, angle, 90.0);
        if (!commandHeld)
            emit setPreviewButtonEnabled(true);
        updateRotationAngle(angle, commandHeld);
    } else {
        // A line has no direction, so half a turn more or less levels it as well: 60 plus a
        // measured 50 gives 110, which becomes -70. On the corrected picture the same sum is held
        // at 90.
        if (angle < -90.0)
            angle += 180.0;
        if (angle > 90.0)
            angle -= 180.0;
        updateRotationAngle(angle, true);
    }
    pushMoveUndoCommand(node, edge);
}

// Both angles are saved, so a measured but unsent angle is still unsent after a restore; the two
// flags keep a pending relayout or reset pending.
void CHorizonCorrection::serializeOwnState(QVariantMap& state)
{
    state.insert(kRotationAngle, m_rotationAngle);
    state.insert(kIntermediateAngle, m_intermediateRotationAngle);
    state.insert(kRelayoutTool, m_relayoutTool);
    state.insert(kResetTool, m_resetTool);
}

// A missing key leaves the present value in place.
void CHorizonCorrection::restoreOwnState(const QVariantMap& state)
{
    if (state.contains(kRotationAngle))
        m_rotationAngle = state.value(kRotationAngle).toDouble();
    if (state.contains(kIntermediateAngle))
        m_intermediateRotationAngle = state.value(kIntermediateAngle).toDouble();
    if (state.contains(kRelayoutTool))
        m_relayoutTool = state.value(kRelayoutTool).toBool();
    if (state.contains(kResetTool))
        m_resetTool = state.value(kResetTool).toBool();
}

// Clears the flags in the engine's properties and in the module together, so that the two do not
// disagree.
void CHorizonCorrection::clearChangedFlags()
{
    if (IProcessEngine* e = engine()) {
        e->removeCEProperty(QString::fromLatin1(Zyx::Keys::kHorizonChangedByTool));
        e->removeCEProperty(QString::fromLatin1(Zyx::Keys::kHorizonChangedBySlider));
    }
    m_changedByTool = false;
    m_changedBySlider = false;
}

void CHorizonCorrection::resetModule()
{
    clearChangedFlags();
    if (isCurrentCorrection()) {
        resetCurrentCorrection();
    } else {
        // The order matters: the reset zeroes the angle, the send needs a mode other than
        // NoCorrection to pass that zero on, and only then is the mode dropped.
        resetLevelLine(m_mode);
        if (isModuleEnabled())
            sendParametersToEngine();
        m_mode = NoCorrection;
        hideSceneGroups();
    }
    emit resetModuleUI();
}

// Goes back to the default line and a zero angle but keeps the tool active, unlike resetModule for
// a correction that is not current.
void CHorizonCorrection::resetCurrentCorrection()
{
    resetLevelLine(m_mode);
    activateTool(m_mode);
    clearChangedFlags();
    // Set again after the tool is shown, so that the default line is still due at the next result
    // even if the request was used up meanwhile.
    m_resetTool = true;
}

void CHorizonCorrection::resetForNewImage()
{
    resetModule();
    hideSceneGroups();
}

// Sends a measured but unsent angle too, since sending commits the intermediate one. A disabled
// module returns without writing to applied, so the caller must give it a starting value.
void CHorizonCorrection::applyCurrentCorrection(bool* applied)
{
    if (!isModuleEnabled())
        return;
    const bool sent = sendParametersToEngine();
    writeChangedFlags(Zyx::Keys::kHorizonChangedByTool, Zyx::Keys::kHorizonChangedBySlider);
    if (applied)
        *applied = sent;
    hideSceneGroups();
}

void CHorizonCorrection::touchAdditionalControl(const QString&)
{
    writeChangedFlags(Zyx::Keys::kHorizonChangedByTool, Zyx::Keys::kHorizonChangedBySlider);
}

QWidget* CHorizonCorrection::createSettingsWidget(QWidget* parent)
{
    return new CHorizonSettings(this, parent);
}
