// The crop module: the user's crop choices as engine parameters, the rectangle, mask and size label on
// the result view, and the module's state for undo, snapshots and saved application states.
#include "CropCorrection.h"

#include "CropGraphicsRect.h"
#include "CropOverlayOpacitySlider.h"
#include "CropSettings.h"
#include "CropToolPane.h"
#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"
#include "applicationInterface.h"
#include "stateMapBytes.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>

#include <QDataStream>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QIODevice>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

// Commands and host notifications change a few flags and remembered rectangles, and
// updateParametersInCE passes the result on as engine parameters. The engine answers through
// transformOutParamsChanged, which restores waiting state and saved settings and places the
// rectangle the engine reports. Rectangles taken from the engine or from memory go through
// placeRectSilently, so that onCropRectMoved does not take them for a move by the user.
// doInitialize has to come before the other work, since it creates the scene items that many
// methods use without a check.
const QString kSettingsGroup = QStringLiteral("CropCorrection");
const QString kEnabledKey = QStringLiteral("cropIsEnable");
const QString kConstrainKey = QStringLiteral("cropIsConstrainToImage");
// Engine parameter recording whether the manual rectangle lay on the picture when it was last
// judged; applyCurrentCorrection sets it.
const char* const kKeepInsideImage = "CropKeepInsideImage";

// Has no default of its own. transformOutParamsChanged supplies one through choiceOf: false for
// constraining, true for enabling.
QVariant groupSetting(const QString& key)
{
    ZYX_zox2::CSettings settings;
    settings.beginGroup(kSettingsGroup);
    return settings.value(key);
}

void setGroupSetting(const QString& key, const QVariant& value)
{
    ZYX_zox2::CSettings settings;
    settings.beginGroup(kSettingsGroup);
    settings.setValue(key, value);
}

Zyx::Dictionary dictionaryOf(const char* key, const Zyx::Value& value)
{
    Zyx::Dictionary d;
    d.SetValueForKey(key, value);
    return d;
}

} // namespace

// ---- The rectangle record ----

CCropCorrection::NormalizedCropRect::NormalizedCropRect(const QVariant& variant)
    : left(0), top(0), right(0), bottom(0)
{
    // Four doubles in the order in which the conversion below writes them. The stream keeps its
    // error once it has run out, so a short array fills what it can and leaves the rest 0: 16
    // bytes give left and top, with right and bottom 0. An empty variant gives four zeros.
    QDataStream in(variant.toByteArray());
    for (double* field : {&left, &top, &right, &bottom}) {
        in >> *field;
        if (in.status() != QDataStream::Ok)
            *field = 0;
    }
}

CCropCorrection::NormalizedCropRect::operator QVariant() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The order must stay that of the constructor above, because the bytes carry no field names
    // and saved states depend on it.
    out << left << top << right << bottom;
    return QVariant(bytes);
}

// ---- The module ----

CCropCorrection::CCropCorrection(int moduleNumber)
    : CBaseCorrectionModule(moduleNumber)
{
}

QString CCropCorrection::id()
{
    return g_cropCorrectionId;
}

QString CCropCorrection::moduleDisplayName() const
{
    return tr("CROP");
}

// Null while the module has no host, so callers check the result before use.
IProcessEngine* CCropCorrection::engine() const
{
    return moduleHost() ? moduleHost()->processEngine() : nullptr;
}

QString CCropCorrection::cropTypeId() const
{
    return m_cropTypeIsAuto ? g_cropTypeAuto : g_cropTypeManual;
}

// Returns 0 when there is no engine, no parameters or no valid ratio. Callers therefore read 0 as
// "no ratio yet".
double CCropCorrection::currentCropRatio() const
{
    IProcessEngine* e = engine();
    if (!e)
        return 0;
    const Zyx::Dictionary last = e->getLastTransformInParams();
    if (last.IsEmpty())
        return 0;
    const Zyx::Value ratio = last.GetValueForKey("CropRatio");
    return ratio.IsValid() ? ratio.AsDouble() : 0;
}

void CCropCorrection::placeRectSilently(const NormalizedCropRect& rect)
{
    // The former value is put back instead of false, so a call made while moves are already being
    // ignored does not end that early.
    const bool was = m_ignoreCropRectMoving;
    m_ignoreCropRectMoving = true;
    m_cropGraphicsRect->setCropRect(rect);
    m_ignoreCropRectMoving = was;
}

void CCropCorrection::updateParametersInCE()
{
    ICorrectionModuleHost* h = moduleHost();
    IProcessEngine* e = engine();
    if (!h || !e)
        return;
    const QString current = h->currentCorrectionId();
    QGraphicsItemGroup* group = h->afterSceneGroup(id());
    const bool cropCurrent = current == g_cropCorrectionId;
    // Acts on a change of visibility alone, so focus is cleared when the crop tool opens and not
    // at each later update.
    if (group && group->isVisible() != cropCurrent) {
        group->setVisible(cropCurrent);
        if (cropCurrent)
            m_cropGraphicsRect->clearFocusAndRepaint();
    }
    Zyx::Dictionary d;
    if (cropCurrent || current == g_horizonCorrectionId || current == g_keystoningCorrectionId) {
        // The whole corrected picture stays visible while a geometric tool works; the mask shows the crop.
        d.SetValueForKey(Zyx::Keys::kCropActive, Zyx::Value(false));
        if (h->isModuleEnabled(id())) {
            m_overlayRect->show();
            m_overlayRect->setHideOnNextSceneRectChange(false);
        }
    } else {
        // Outside the geometric tools the engine crops exactly when the module is enabled, and the
        // mask is not needed.
        d.SetValueForKey(Zyx::Keys::kCropActive, Zyx::Value(h->isModuleEnabled(id())));
        m_overlayRect->hide();
        m_overlayRect->setHideOnNextSceneRectChange(true);
    }
    d.SetValueForKey(Zyx::Keys::kCropAuto, Zyx::Value(m_cropTypeIsAuto));
    e->addCEDictionaryParameters(d);
    // Reads back the value just sent, so addCEDictionaryParameters has to update the last
    // parameters before it returns.
    ZYX_ASSERT(e->getLastTransformInParams().GetValueForKey(Zyx::Keys::kCropAuto).AsBool() == m_cropTypeIsAuto);
}

void CCropCorrection::setRatio(qreal ratio)
{
    IProcessEngine* e = engine();
    // Without parameters nothing is sent and m_ratioSent stays as it was, so a later call can
    // still send the same ratio.
    if (!e || e->getLastTransformInParams().IsEmpty())
        return;
    ZYX_LOG('D', QStringLiteral("in setRatio ") + (m_ratioSent ? "true" : "false"));
    const double current = currentCropRatio();
    // Equality alone is not enough to skip. After resetForNewImage m_ratioSent is false, and the
    // first ratio is sent even if the engine already holds it.
    if (cropFuzzyEqual(current, ratio) && m_ratioSent)
        return;
    ZYX_LOG('D', QStringLiteral("CropRatio: ") + QString::number(ratio));
    m_ratioSent = true;
    e->addCEDictionaryParameters(dictionaryOf("CropRatio", Zyx::Value(double(ratio))));
    e->setIgnoreCropRatio(m_ratioIsPreserve);
    // An automatic crop just learns the ratio, since its rectangle comes from the engine. A manual
    // one has to be reshaped here.
    if (m_cropTypeIsAuto)
        m_cropGraphicsRect->setCropRatio(ratio);
    else
        m_cropGraphicsRect->setCropRatioAndMoveRect(ratio);
}

// Turns a chosen ratio, read as long side over short side, into width over height and keeps the
// present orientation. With a current ratio of 0.8, a choice of 1.5 is sent as about 0.667; with
// 1.25 it is sent as 1.5. A negative choice is passed on unchanged.
void CCropCorrection::applyRatioChoice(double ratio)
{
    IProcessEngine* application = getProcessEngine();
    if (!application || !application->isPictureLoaded())
        return;
    IProcessEngine* e = engine();
    const QSize size = e ? e->getOriginalImageSize() : QSize();
    const double w = size.width();
    const double h = size.height();
    // Zero asks for the picture's own ratio. A picture of 4000 by 6000 gives 0.667, turned to 1.5
    // here and back to 0.667 below if no current ratio says otherwise. Without a size the ratio
    // stays 0 and is sent as such.
    if (ratio == 0) {
        m_ratioIsPreserve = true;
        if (!(w == 0 && h == 0)) {
            ratio = w / h;
            if (ratio < 1)
                ratio = h / w;
        }
    } else {
        m_ratioIsPreserve = false;
    }
    if (ratio <= 0) {
        setRatio(ratio);
        return;
    }
    // A current ratio of exactly 1 or 0 has no orientation, so both branches pass it by and the
    // picture's shape decides.
    const double current = currentCropRatio();
    if (current > 0 && current < 1)
        setRatio(1 / ratio);
    else if (current > 1)
        setRatio(ratio);
    else if (w == 0 && h == 0)
        setRatio(ratio);
    else
        setRatio(w / h < 1 ? 1 / ratio : ratio);
}

void CCropCorrection::applyRatioText(const QString& text)
{
    bool number = false;
    const double ratio = text.toDouble(&number);
    // Text that is no number changes nothing, so an unknown command from touchAdditionalControl
    // ends here.
    if (!number)
        return;
    applyRatioChoice(ratio);
    // Must follow applyRatioChoice, where setRatio passes m_ratioIsPreserve to the engine. For the
    // text "0" that would be true, and a ratio given as text is not to be ignored.
    if (IProcessEngine* e = engine())
        e->setIgnoreCropRatio(false);
}

void CCropCorrection::invertCropRatio()
{
    IProcessEngine* e = engine();
    const double current = currentCropRatio();
    // Zero means no ratio and has no inverse. Otherwise 1.5 becomes about 0.667, turning landscape
    // into portrait.
    if (!e || current == 0)
        return;
    const double inverted = double(float(1 / current));
    ZYX_LOG('D', QStringLiteral("CropRatio: ") + QString::number(inverted));
    m_ratioSent = true;
    e->addCEDictionaryParameters(dictionaryOf("CropRatio", Zyx::Value(inverted)));
}

void CCropCorrection::setCropTypeAuto(bool automatic)
{
    if (m_cropTypeIsAuto == automatic)
        return;
    // Reached with a manual crop only when switching to automatic. The rectangle is saved now,
    // because the next answer of the engine places the automatic one over it.
    if (!m_cropTypeIsAuto) {
        m_lastUsedManualCropRect = m_cropGraphicsRect->normalizedCropRect();
        m_lastUsedManualCropRectIsInitialized = true;
    }
    m_cropTypeIsAuto = automatic;
    if (!automatic)
        return;
    // The ratio in force is kept for the automatic crop. Without a valid one the picture's own
    // ratio is chosen.
    IProcessEngine* e = engine();
    const Zyx::Value ratio = e ? e->getLastTransformInParams().GetValueForKey("CropRatio") : Zyx::Value();
    if (ratio.IsValid())
        setRatio(ratio.AsDouble());
    else
        applyRatioChoice(0);
}

// The command is either one of four known words or the text of a ratio. The engine is updated at
// the end in each case.
void CCropCorrection::touchAdditionalControl(const QString& command)
{
    if (command == g_cropTypeManual) {
        m_cropTypeIsAuto = false;
    } else if (command == g_cropTypeAuto) {
        setCropTypeAuto(true);
    } else if (command == g_cropConstrainToImage) {
        m_constrainToImage = true;
        m_cropGraphicsRect->setConstrainToImage(true);
        setGroupSetting(kConstrainKey, true);
        // A rectangle that already reaches outside the picture cannot stay once the constraint is
        // on, so the host is asked to switch to the automatic crop.
        if (!m_cropGraphicsRect->isMainRectInsideImage() && moduleHost())
            moduleHost()->processActionAndNotify(id(), g_userActivityAdditionalControlTouched, g_cropTypeAuto);
    } else if (command == g_cropFreeToImage) {
        m_constrainToImage = false;
        m_cropGraphicsRect->setConstrainToImage(false);
        setGroupSetting(kConstrainKey, false);
    } else {
        applyRatioText(command);
    }
    updateParametersInCE();
}

bool CCropCorrection::setModuleEnabled(bool enabled)
{
    if (!CBaseCorrectionModule::setModuleEnabled(enabled))
        return false;
    setGroupSetting(kEnabledKey, enabled);
    updateParametersInCE();
    // updateParametersInCE shows the group whenever the crop tool is current, so a disabled module
    // has to hide it afterwards.
    if (!enabled && moduleHost())
        moduleHost()->afterSceneGroup(id())->hide();
    // Comes after updateParametersInCE, which may have hidden or shown the mask, so the enabled
    // state has the last word.
    if (m_overlayRect)
        m_overlayRect->setVisible(enabled);
    return true;
}

// Writes to kept and returns true only when the engine's own version of the manual rectangle
// should be shown; otherwise kept is left untouched and the caller falls back on what it has.
bool CCropCorrection::keptManualCropRect(NormalizedCropRect* kept) const
{
    // Untouched since the crop was applied, the rectangle is shown as the engine keeps it: a later
    // correction may have shrunk it to its ratio or onto the picture, and a move starts from what is shown.
    // Not once the user has placed it again, nor while the engine still holds another rectangle (a reset
    // not yet applied).
    IProcessEngine* e = engine();
    if (m_cropTypeIsAuto || m_rectPlacedSinceApply || !e)
        return false;
    const QRectF given = e->getCropRect();
    const NormalizedCropRect& last = m_lastUsedManualCropRect;
    // The engine was given width and height, so right and bottom come back as sums and may differ
    // in the last digits. An exact comparison could miss an unchanged rectangle.
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9; };
    if (!near(given.left(), last.left) || !near(given.top(), last.top) || !near(given.right(), last.right)
        || !near(given.bottom(), last.bottom))
        return false;
    const QRectF r = e->getCropRectKept();
    // Written as a negation so that a NaN size is refused as well as an empty one.
    if (!(r.width() > 0) || !(r.height() > 0))
        return false;
    *kept = NormalizedCropRect(r.left(), r.top(), r.right(), r.bottom());
    return true;
}

void CCropCorrection::activateSpecificCorrection(const QString&)
{
    // Prefers the engine's version, then the last manual rectangle. An automatic crop keeps the
    // rectangle that transformOutParamsChanged placed.
    NormalizedCropRect kept;
    if (keptManualCropRect(&kept))
        placeRectSilently(kept);
    else if (!m_cropTypeIsAuto)
        placeRectSilently(m_lastUsedManualCropRect);
    updateParametersInCE();
    m_cropGraphicsRect->clearFocusAndRepaint();
}

void CCropCorrection::applyCurrentCorrection(bool*)
{
    IProcessEngine* e = engine();
    // A manual rectangle placed on the picture stays on it when a later correction moves the picture's
    // edge under it; one the user placed over the fill around the picture keeps that fill. Judged while
    // the whole corrected picture is shown (the engine does not crop yet), when the user has placed the
    // rectangle since the crop was last applied or it was never judged; otherwise the judgement stands,
    // also when a later correction has opened the crop tool on the picture's new edge.
    Zyx::Dictionary keep;
    // The judgement comes before the calls below, because they clear the flag and change the crop
    // parameter that this condition reads.
    if (e && !m_cropTypeIsAuto) {
        const Zyx::Dictionary current = e->getLastTransformInParams();
        if ((m_rectPlacedSinceApply || !current.ContainsKey(kKeepInsideImage))
            && !current.GetValueForKey(Zyx::Keys::kCropActive).AsBool())
            keep.SetValueForKey(kKeepInsideImage, Zyx::Value(m_cropGraphicsRect->isMainRectBorderOnImage()));
    }
    m_rectPlacedSinceApply = false;
    updateParametersInCE();
    // Sent after updateParametersInCE, which turns cropping off while the crop tool is still
    // current. These values override it, so the applied crop takes effect.
    Zyx::Dictionary d;
    d.SetValueForKey(Zyx::Keys::kCropActive, Zyx::Value(true));
    if (m_cropTypeIsAuto) {
        d.SetValueForKey(Zyx::Keys::kCropAuto, Zyx::Value(true));
    } else {
        d.SetValueForKey(Zyx::Keys::kCropAuto, Zyx::Value(false));
        if (keep.ContainsKey(kKeepInsideImage))
            d.SetValueForKey(kKeepInsideImage, keep.GetValueForKey(kKeepInsideImage));
        // Remembered exactly as handed to the engine, since keptManualCropRect later compares the
        // two to see whether the engine still holds this rectangle.
        m_lastUsedManualCropRect = m_cropGraphicsRect->normalizedCropRect();
        m_lastUsedManualCropRectIsInitialized = true;
        const NormalizedCropRect& r = m_lastUsedManualCropRect;
        // The record holds edges and QRectF takes a size: left 0.1 and right 0.7 give a width of
        // 0.6.
        if (e)
            e->setCropRect(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
    if (e)
        e->addCEDictionaryParameters(d);
}

void CCropCorrection::resetCurrentCorrection()
{
    applyRatioChoice(0);
    if (!m_cropTypeIsAuto) {
        if (m_constrainToImage) {
            // While the crop tool is current the switch goes through the host, so that it is
            // handled as a user activity; otherwise the type is changed directly.
            if (moduleHost() && moduleHost()->currentCorrectionId() == g_cropCorrectionId)
                moduleHost()->processActionAndNotify(id(), g_userActivityAdditionalControlTouched, g_cropTypeAuto);
            else
                setCropTypeAuto(true);
        } else {
            placeRectSilently(NormalizedCropRect());
        }
        // Has to come after the switch to automatic, because setCropTypeAuto saves the rectangle
        // being left as the last manual one. This discards it again.
        m_lastUsedManualCropRect = NormalizedCropRect();
        m_lastUsedManualCropRectIsInitialized = true;
    }
    updateParametersInCE();
}

void CCropCorrection::resetModule()
{
    resetCurrentCorrection();
    Zyx::Dictionary d;
    d.SetValueForKey(Zyx::Keys::kCropAuto, Zyx::Value(m_cropTypeIsAuto));
    IProcessEngine* e = engine();
    if (e && !m_cropTypeIsAuto) {
        // If the crop is still manual after the reset, the engine is given the cleared rectangle
        // too, so that it does not go on using the old one.
        const NormalizedCropRect& r = m_lastUsedManualCropRect;
        e->setCropRect(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
    if (e)
        e->addCEDictionaryParameters(d);
    emit resetModuleUI();
}

void CCropCorrection::resetForNewImage()
{
    if (m_overlayRect)
        m_overlayRect->hide();
    // Called before the flags are cleared. It may set m_ratioIsPreserve and m_ratioSent, and
    // clearing them below makes sure that the next ratio is sent for the new image.
    applyRatioChoice(0);
    m_cropTypeIsAuto = true;
    // The saved settings are not read here but at the next transformOutParamsChanged.
    m_settingsRestorePending = true;
    m_ratioIsPreserve = false;
    m_ratioSent = false;
    m_rectPlacedSinceApply = false;
    if (m_cropGraphicsRect)
        placeRectSilently(NormalizedCropRect());
    // A state still waiting belongs to the former image and must not be restored onto the new one.
    m_hasPendingSceneState = false;
    m_pendingSceneState.clear();
    m_lastUsedManualCropRect = NormalizedCropRect();
    m_lastUsedAutoCropRect = NormalizedCropRect();
    m_lastUsedManualCropRectIsInitialized = false;
    if (m_cropGraphicsRect)
        m_cropGraphicsRect->clearFocusAndRepaint();
    updateParametersInCE();
    emit resetModuleUI();
}

void CCropCorrection::transformOutParamsChanged()
{
    // Runs before the rest, so that the checks below see the restored rectangle and crop type.
    if (m_hasPendingSceneState) {
        restoreSceneState(m_pendingSceneState);
        m_hasPendingSceneState = false;
    }
    ICorrectionModuleHost* h = moduleHost();
    // Done once for each resetForNewImage. Without a saved choice the module is activated and not
    // constrained to the picture.
    if (m_settingsRestorePending && h) {
        m_constrainToImage = ZYX_zox2::choiceOf(groupSetting(kConstrainKey), false);
        m_cropGraphicsRect->setConstrainToImage(m_constrainToImage);
        h->processActionAndNotify(id(), ZYX_zox2::choiceOf(groupSetting(kEnabledKey), true) ? g_userActivityModuleActivate
                                                                               : g_userActivityModuleDeactivate,
                                  QString());
        m_settingsRestorePending = false;
    }
    // An automatic rectangle follows each answer of the engine. A manual one is replaced only
    // while the crop tool is open and keptManualCropRect agrees.
    if (m_cropTypeIsAuto) {
        m_lastUsedAutoCropRect = autoCropRect();
        placeRectSilently(m_lastUsedAutoCropRect);
    } else if (h && h->currentCorrectionId() == g_cropCorrectionId) {
        NormalizedCropRect kept;
        if (keptManualCropRect(&kept))
            placeRectSilently(kept);
    }
    // The picture's edge may have moved under a constrained manual rectangle. If it no longer lies
    // inside, the crop goes back to automatic.
    if (h && m_constrainToImage && !m_cropGraphicsRect->isMainRectInsideImage()
        && h->currentCorrectionId() == g_cropCorrectionId && !m_cropTypeIsAuto)
        h->processActionAndNotify(id(), g_userActivityAdditionalControlTouched, g_cropTypeAuto);
}

CCropCorrection::NormalizedCropRect CCropCorrection::autoCropRect() const
{
    IProcessEngine* e = engine();
    if (!e)
        return NormalizedCropRect();
    const QRectF r = e->getCropRectAuto();
    if (r.width() <= 0 || r.height() <= 0)
        return NormalizedCropRect();
    // Clips to the unit square by edges, not by size: left -0.1 with width 0.8 becomes 0 to 0.7,
    // so the right edge stays where the engine put it.
    return NormalizedCropRect(std::max(0.0, r.left()), std::max(0.0, r.top()), std::min(1.0, r.left() + r.width()),
                              std::min(1.0, r.top() + r.height()));
}

void CCropCorrection::onCropRectMoved()
{
    if (m_ignoreCropRectMoving || !m_cropGraphicsRect)
        return;
    m_lastUsedManualCropRect = m_cropGraphicsRect->normalizedCropRect();
    m_lastUsedManualCropRectIsInitialized = true;
    // Tells keptManualCropRect to leave the user's rectangle alone and applyCurrentCorrection to
    // judge its position anew.
    m_rectPlacedSinceApply = true;
    // Dragging the rectangle makes the crop manual.
    if (m_cropTypeIsAuto && moduleHost())
        moduleHost()->processActionAndNotify(id(), g_userActivityAdditionalControlTouched, g_cropTypeManual);
}

void CCropCorrection::setShowGrid(bool show)
{
    m_cropGraphicsRect->setShowGrid(show);
    emit cropShowGridChanged(show);
}

void CCropCorrection::onUpdateCropSizeLabelUnits()
{
    m_cropSizeLabel->refreshUnits();
}

void CCropCorrection::showCropSizeLabel()
{
    if (m_cropSizeLabel)
        m_cropSizeLabel->showForAWhile();
}

CCropCorrection::NormalizedCropRect CCropCorrection::normalizedCropRect() const
{
    return m_cropGraphicsRect->normalizedCropRect();
}

void CCropCorrection::setCropRectSilently(const NormalizedCropRect& rect)
{
    placeRectSilently(rect);
}

QWidget* CCropCorrection::createToolPaneWidget(QWidget* parent)
{
    CCropToolPane* pane = new CCropToolPane(parent, moduleHost(), id());
    m_toolPane = pane;
    connect(pane, &CCropToolPane::showGrid, this, &CCropCorrection::setShowGrid);
    connect(pane, &CCropToolPane::backgroundOpacityChanged, m_overlayRect, &CCropOverlayRect::setBackgroundOpacity);
    // Follows the connections, so that a showGrid signal raised while restoring reaches
    // setShowGrid. The pane also needs m_overlayRect, which doInitialize creates.
    pane->restoreShowGrid();
    return pane;
}

QWidget* CCropCorrection::createSettingsWidget(QWidget* parent)
{
    CCropSettings* palette = new CCropSettings(this, parent);
    connect(this, &CCropCorrection::resetModuleUI, palette, &CCropSettings::moduleReseted);
    return palette;
}

void CCropCorrection::doInitialize()
{
    ICorrectionModuleHost* h = moduleHost();
    // Connected by name through getQObject, since the engine is known here as an interface. Such a
    // connection is checked at run time, so renaming the signal or slot would not stop the build.
    connect(h->processEngine()->getQObject(), SIGNAL(transformOutParamsChanged()), this,
            SLOT(transformOutParamsChanged()));
    QGraphicsItemGroup* group = h->afterSceneGroup(id());
    // Created first, because the mask and the size label both listen to its cropRectChanged
    // signal.
    m_cropGraphicsRect = new CCropGraphicsRect(*this, group, this);
    m_overlayRect = new CCropOverlayRect(QStringLiteral("overlayRect"));
    m_overlayRect->setBackgroundOpacity(CropOverlayOpacitySlider::savedOpacity());
    connect(m_cropGraphicsRect, &CCropGraphicsRect::cropRectChanged, m_overlayRect,
            &CCropOverlayRect::onCropRectChanged);
    if (QGraphicsScene* scene = group->scene())
        connect(scene, &QGraphicsScene::sceneRectChanged, m_overlayRect, &CCropOverlayRect::sceneRectChanged);
    h->addToSecondTopGroup(m_overlayRect);
    m_cropSizeLabel = new CCropSizeLabel(group, QStringLiteral("CropSizeLabel"));
    connect(m_cropGraphicsRect, &CCropGraphicsRect::cropRectChanged, m_cropSizeLabel,
            &CCropSizeLabel::onCropRectChanged);
    connect(h->object(), SIGNAL(correctionOrModuleStateIsChanged()), this, SLOT(updateParametersInCE()));
    // The starting choices come after the items are created, as setShowGrid and setRatio use the
    // rectangle without a check.
    setCropTypeAuto(true);
    setShowGrid(true);
    applyRatioChoice(0);
    m_overlayRect->show();
}

// ---- State ----

QByteArray CCropCorrection::serialize()
{
    // The keys are those that deserialize and restoreSceneState look up. A renamed key would not
    // fail but would silently leave the present value in place.
    QVariantMap map;
    map.insert(baseStateKey, CBaseCorrectionModule::serialize());
    map.insert(QStringLiteral("ignoreCropRectMoving"), m_ignoreCropRectMoving);
    map.insert(QStringLiteral("cropTypeIsAuto"), m_cropTypeIsAuto);
    map.insert(QStringLiteral("delta"), m_delta);
    map.insert(QStringLiteral("cropGraphicsRect"), m_cropGraphicsRect->toByteArray());
    map.insert(QStringLiteral("lastUsedManualCropRect"), QVariant(m_lastUsedManualCropRect));
    map.insert(QStringLiteral("lastUsedManualCropRectIsInitialized"), m_lastUsedManualCropRectIsInitialized);
    map.insert(QStringLiteral("lastUsedAutoCropRect"), QVariant(m_lastUsedAutoCropRect));
    map.insert(QStringLiteral("overlayRect"), m_overlayRect->toByteArray());
    map.insert(QStringLiteral("cropSizeLabel"), m_cropSizeLabel->toByteArray());
    map.insert(QStringLiteral("constrainToImage"), m_constrainToImage);
    if (ICorrectionModuleHost* h = moduleHost()) {
        map.insert(QStringLiteral("beforeSceneItemVisibility"), h->beforeSceneGroup(id())->isVisible());
        map.insert(QStringLiteral("afterSceneItemVisibility"), h->afterSceneGroup(id())->isVisible());
    }
    return stateMapToBytes(map);
}

bool CCropCorrection::isEqual(const QByteArray& first, const QByteArray& second)
{
    // Compares the bytes themselves. QVariantMap keeps its keys sorted, so the order of the
    // inserts in serialize does not matter.
    return first == second;
}

void CCropCorrection::deserialize(const QByteArray& bytes, bool delayed, const QString&)
{
    const QVariantMap map = stateMapFromBytes(bytes);
    // A key absent from the bytes leaves the present value, here and for the entries below.
    if (map.contains(baseStateKey))
        CBaseCorrectionModule::deserialize(map.value(baseStateKey).toByteArray());
    if (map.contains(QStringLiteral("cropTypeIsAuto")))
        m_cropTypeIsAuto = map.value(QStringLiteral("cropTypeIsAuto")).toBool();
    // Applied at once even for a delayed restore, and not repeated in restoreSceneState.
    if (map.contains(QStringLiteral("constrainToImage"))) {
        m_constrainToImage = map.value(QStringLiteral("constrainToImage")).toBool();
        m_cropGraphicsRect->setConstrainToImage(m_constrainToImage);
    }
    if (ICorrectionModuleHost* h = moduleHost()) {
        if (map.contains(QStringLiteral("beforeSceneItemVisibility")))
            h->beforeSceneGroup(id())->setVisible(map.value(QStringLiteral("beforeSceneItemVisibility")).toBool());
        if (map.contains(QStringLiteral("afterSceneItemVisibility")))
            h->afterSceneGroup(id())->setVisible(map.value(QStringLiteral("afterSceneItemVisibility")).toBool());
    }
    if (delayed) {
        // The rectangle, mask and label wait for the engine's restored result, whose size they follow.
        m_pendingSceneState = bytes;
        // transformOutParamsChanged picks the bytes up and clears this flag. A second delayed call
        // before then replaces the first.
        m_hasPendingSceneState = true;
    } else {
        restoreSceneState(bytes);
    }
}

void CCropCorrection::restoreSceneState(const QByteArray& bytes)
{
    const QVariantMap map = stateMapFromBytes(bytes);
    if (map.contains(baseStateKey))
        CBaseCorrectionModule::deserialize(map.value(baseStateKey).toByteArray());
    // Set again although deserialize has done so, because the type may have changed while the
    // state was waiting.
    if (map.contains(QStringLiteral("cropTypeIsAuto")))
        m_cropTypeIsAuto = map.value(QStringLiteral("cropTypeIsAuto")).toBool();
    // The saved value is in force from here on, including while the rectangle is restored below.
    if (map.contains(QStringLiteral("ignoreCropRectMoving")))
        m_ignoreCropRectMoving = map.value(QStringLiteral("ignoreCropRectMoving")).toBool();
    if (map.contains(QStringLiteral("delta")))
        m_delta = map.value(QStringLiteral("delta")).toPointF();
    if (map.contains(QStringLiteral("cropGraphicsRect")))
        m_cropGraphicsRect->restoreState(map.value(QStringLiteral("cropGraphicsRect")).toByteArray());
    // Restored after the rectangle, so a move reported during restoreState cannot leave its own
    // value here.
    if (map.contains(QStringLiteral("lastUsedManualCropRect")))
        m_lastUsedManualCropRect = NormalizedCropRect(map.value(QStringLiteral("lastUsedManualCropRect")));
    if (map.contains(QStringLiteral("lastUsedManualCropRectIsInitialized")))
        m_lastUsedManualCropRectIsInitialized = map.value(QStringLiteral("lastUsedManualCropRectIsInitialized")).toBool();
    if (map.contains(QStringLiteral("lastUsedAutoCropRect")))
        m_lastUsedAutoCropRect = NormalizedCropRect(map.value(QStringLiteral("lastUsedAutoCropRect")));
    if (map.contains(QStringLiteral("overlayRect")))
        m_overlayRect->restoreState(map.value(QStringLiteral("overlayRect")).toByteArray());
    if (map.contains(QStringLiteral("cropSizeLabel")))
        m_cropSizeLabel->restoreState(map.value(QStringLiteral("cropSizeLabel")).toByteArray());
}
