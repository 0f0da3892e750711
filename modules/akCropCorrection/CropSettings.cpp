/*
 * Connects the crop tool's controls with the correction host. A change by the user becomes an
 * activity with a text argument sent through report(), mostly followed by an undo command. In the
 * other direction modulesStateWasChanged() reads the module and the current correction back into
 * the controls, with their signals blocked so that a refresh is not taken for a user's choice. The
 * state of the controls can also be saved to bytes and restored from them.
 */
#include "CropSettings.h"

#include "CEutils.h"
#include "CorrectionInfoWidget.h"
#include "CropCorrection.h"
#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"
#include "applicationInterface.h"
#include "stateMapBytes.h"
#include "utilsDll/logger.h"

#include <QSignalBlocker>

namespace {

// The first two values are codes and not proportions: -1 leaves the ratio free and 0 keeps the
// preserved one. The rest are width over height.
QList<QPair<QString, qreal>> cropAspectRatioPresets()
{
    return {{CCropSettings::tr("Unconstrained"), -1},
            {CCropSettings::tr("Preserve"), 0},
            {QStringLiteral("16/9"), 16.0 / 9.0},
            {QStringLiteral("5/4"), 1.25},
            {QStringLiteral("5/2"), 2.5},
            {QStringLiteral("2/1"), 2},
            {QStringLiteral("3/2"), 1.5},
            {QStringLiteral("4/3"), 4.0 / 3.0},
            {QStringLiteral("1/1"), 1}};
}

// Six significant digits: 16/9 travels as 1.77778.
QString ratioText(qreal ratio)
{
    return QString::number(ratio, 'g', 6);
}

} // namespace

CCropSettings::CCropSettings(CCropCorrection* module, QWidget* parent)
    : CBaseCorrectionSettings(module->host(), module->id(), parent)
    , m_moduleId(module->id())
    , m_module(module)
{
    ui.setupUi(this);
    // While a custom ratio is typed its field takes its label's room too, so that the hint shows whole in
    // the languages that say it at length.
    connect(ui.comboBoxAspectRatio, &ARWidget::typingChanged, this, [this](bool typing) {
        // The field has to leave the grid before it is added again with another span: columns 1
        // and 2 while typing, column 2 alone otherwise.
        ui.gridLayout->removeWidget(ui.comboBoxAspectRatio);
        ui.label_2->setVisible(!typing);
        ui.gridLayout->addWidget(ui.comboBoxAspectRatio, 1, typing ? 1 : 2, 1, typing ? 2 : 1);
    });
    connect(ui.comboBoxAspectRatio, &ARWidget::aspectRatioChanged, this, &CCropSettings::onAspectRatioChangedManually);
    connect(ui.comboBoxAspectRatio, &ARWidget::autoAspectRatioChanged, this, &CCropSettings::onAspectRatioChangedAuto);
    // activated() comes only from the user's choice, not from setCurrentIndex(), so setting the
    // index in code reports nothing.
    connect(ui.comboBoxCorrectionType, QOverload<int>::of(&QComboBox::activated), this,
            &CCropSettings::onCorrectionTypeChangedManually);
    connect(ui.cropTool, &QToolButton::toggled, this, &CCropSettings::onActivateCropTool);
    connect(ui.cbConstrainToImage, &QCheckBox::toggled, this, &CCropSettings::onConstrainToImageChangedManually);
    ui.comboBoxAspectRatio->setAspectRatios(cropAspectRatioPresets(), true, 5, 1);
}

// Passes an activity to the host under this module's id, either with a notification or quietly.
// Without a host it does nothing.
void CCropSettings::report(const QString& activity, const QString& argument, bool notify)
{
    if (!host())
        return;
    if (notify)
        host()->processActionAndNotify(m_moduleId, activity, argument);
    else
        host()->processAction(m_moduleId, activity, argument);
}

void CCropSettings::onActivateCropTool(bool checked)
{
    IProcessEngine* engine = getProcessEngine();
    if (checked && (!engine || !engine->isPictureLoaded())) {
        // The button is released silently; otherwise its toggled(false) would come back here and
        // report a crop as applied that had never been started.
        const QSignalBlocker blocker(ui.cropTool);
        ui.cropTool->setChecked(false);
        return;
    }
    if (checked) {
        report(g_userActivitySpecificCorrectionActivated, QString());
        emit onCreateUndoCommand(QStringLiteral("Crop correction is activated"));
    } else {
        report(g_userActivityCorrectionApplyed, QString());
        emit onCreateUndoCommand(QStringLiteral("Crop correction is applied"));
    }
}

void CCropSettings::onAspectRatioChangedManually(qreal ratio)
{
    report(g_userActivityAdditionalControlTouched, ratioText(ratio));
    emit onCreateUndoCommand(tr("Aspect ratio changed"));
}

// A ratio the control set by itself is sent without a notification and makes no undo step.
void CCropSettings::onAspectRatioChangedAuto(qreal ratio)
{
    report(g_userActivityAdditionalControlTouched, ratioText(ratio), false);
}

void CCropSettings::onCorrectionTypeChangedManually(int row)
{
    report(g_userActivityAdditionalControlTouched, row == 0 ? g_cropTypeAuto : g_cropTypeManual);
    emit onCreateUndoCommand(tr("Correction type changed"));
}

void CCropSettings::onConstrainToImageChangedManually(bool checked)
{
    report(g_userActivityAdditionalControlTouched, checked ? g_cropConstrainToImage : g_cropFreeToImage);
    emit onCreateUndoCommand(checked ? QStringLiteral("Crop constrain to image - on")
                                     : QStringLiteral("Crop constrain to image - off"));
}

// Brings the tool button and the controls in line with the correction that is active now. The
// result tells modulesStateWasChanged() whether the constraint box may be enabled.
bool CCropSettings::syncToolWithCurrentCorrection()
{
    // Without a host the pane behaves as if no correction were active.
    const QString current = host() ? host()->currentCorrectionId() : g_emptyCorrectionId;
    {
        const QSignalBlocker blocker(ui.cropTool);
        ui.cropTool->setChecked(current == g_cropCorrectionId);
    }
    if (current == g_cropCorrectionId) {
        ui.comboBoxCorrectionType->setEnabled(true);
        ui.cbConstrainToImage->setEnabled(true);
        return true;
    }
    if (current == g_keystoningCorrectionId || current == g_horizonCorrectionId) {
        // Keystoning and horizon work with the automatic crop only, so a manual type is switched
        // back before its control is disabled. The check keeps refreshes from sending the same
        // request when the type is automatic already.
        if (m_module->cropTypeId() == g_cropTypeManual)
            report(g_userActivityAdditionalControlTouched, g_cropTypeAuto);
        ui.comboBoxCorrectionType->setEnabled(false);
        ui.cbConstrainToImage->setEnabled(false);
        return false;
    }
    ZYX_ASSERT(current == g_emptyCorrectionId);
    ui.comboBoxCorrectionType->setEnabled(true);
    ui.cbConstrainToImage->setEnabled(true);
    return true;
}

// True when the last transform contains an automatic, barrel or fisheye distortion. Without a host
// or an engine nothing blocks the constraint.
bool CCropSettings::isConstraintBlockedByDistortion() const
{
    IProcessEngine* engine = host() ? host()->processEngine() : nullptr;
    if (!engine)
        return false;
    const Zyx::Dictionary last = engine->getLastTransformInParams();
    return autoDistortionDictionary(last) || barrelDistortionDictionary(last) || fisheyeDistortionDictionary(last);
}

void CCropSettings::modulesStateWasChanged()
{
    // Has to run first: it sets the constraint box by the active correction, and the distortion
    // test below may then overrule it.
    const bool controlsEnabled = syncToolWithCurrentCorrection();
    if (isConstraintBlockedByDistortion()) {
        // A distortion switches the constraint off in the module as well, not only in the disabled
        // box.
        if (m_module->isConstrainToImage())
            report(g_userActivityAdditionalControlTouched, g_cropFreeToImage);
        ui.cbConstrainToImage->setEnabled(false);
    } else {
        ui.cbConstrainToImage->setEnabled(controlsEnabled);
    }
    {
        const QSignalBlocker blocker(ui.comboBoxCorrectionType);
        ui.comboBoxCorrectionType->setCurrentIndex(m_module->cropTypeId() == g_cropTypeAuto ? 0 : 1);
    }
    ui.comboBoxAspectRatio->blockComboSignals(true);
    // Until a ratio has been sent, the module is given the choice 0, so that the box below has a
    // defined ratio to show.
    if (!m_module->isRatioSent())
        m_module->applyRatioChoice(0);
    // A preserved ratio is shown by its code 0 and not by its number, so a preserved 1.5 does not
    // appear as the 3/2 preset.
    ui.comboBoxAspectRatio->setCurrentAspectRatio(m_module->isRatioPreserve() ? 0 : m_module->currentCropRatio());
    ui.comboBoxAspectRatio->blockComboSignals(false);
    // This blocker lasts to the end of the method, which is why it needs no block of its own.
    const QSignalBlocker blocker(ui.cbConstrainToImage);
    ui.cbConstrainToImage->setChecked(m_module->isConstrainToImage());
}

void CCropSettings::resetWidgetControls()
{
    CBaseCorrectionSettings::resetWidgetControls();
    {
        // Unchecked silently, since a reset must not be reported as applying the crop.
        const QSignalBlocker blocker(ui.cropTool);
        ui.cropTool->setChecked(false);
    }
    ui.comboBoxCorrectionType->setEnabled(true);
    ui.cbConstrainToImage->setEnabled(true);
}

bool CCropSettings::isAdditionalOptionsShown()
{
    return ui.widget->isVisible();
}

QByteArray CCropSettings::serializeUiState()
{
    // The index of the correction type sits in a map of its own, and deserializeUiState() has to
    // unpack the same nesting.
    return stateMapToBytes({{QStringLiteral("ui.cropTool"), ui.cropTool->isChecked()},
                            {QStringLiteral("ui.comboBoxAspectRatio"), ui.comboBoxAspectRatio->currentIndex()},
                            {QStringLiteral("ui.comboBoxCorrectionType"),
                             QVariantMap{{QStringLiteral("current index"), ui.comboBoxCorrectionType->currentIndex()}}},
                            {QStringLiteral("ui.cbConstrainToImage"), ui.cbConstrainToImage->isChecked()}});
}

void CCropSettings::deserializeUiState(const QByteArray& state)
{
    const QVariantMap map = stateMapFromBytes(state);
    // Each control is restored only if its key is present, so a partial state leaves the others as
    // they are. Signals are blocked so that restoring sends no activity and adds no undo step.
    if (map.contains(QStringLiteral("ui.cropTool"))) {
        const QSignalBlocker blocker(ui.cropTool);
        ui.cropTool->setChecked(map.value(QStringLiteral("ui.cropTool")).toBool());
    }
    if (map.contains(QStringLiteral("ui.comboBoxAspectRatio"))) {
        ui.comboBoxAspectRatio->blockSignals(true);
        ui.comboBoxAspectRatio->setCurrentIndex(map.value(QStringLiteral("ui.comboBoxAspectRatio")).toInt());
        ui.comboBoxAspectRatio->blockSignals(false);
    }
    if (map.contains(QStringLiteral("ui.cbConstrainToImage"))) {
        const QSignalBlocker blocker(ui.cbConstrainToImage);
        ui.cbConstrainToImage->setChecked(map.value(QStringLiteral("ui.cbConstrainToImage")).toBool());
    }
    // Needs no blocker, because the handler listens to activated(), which setCurrentIndex() does
    // not emit.
    if (map.contains(QStringLiteral("ui.comboBoxCorrectionType")))
        ui.comboBoxCorrectionType->setCurrentIndex(
            map.value(QStringLiteral("ui.comboBoxCorrectionType")).toMap().value(QStringLiteral("current index")).toInt());
}
