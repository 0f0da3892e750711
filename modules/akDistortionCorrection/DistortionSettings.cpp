/*
 * Turns clicks and slider moves in the distortion palette into host activities, engine parameters
 * and undo steps, and shows the correction's state in its buttons. A tool switch goes through
 * activateAutoTool() or activateManualTool(), which notify the host, request an undo step and then
 * refresh the visible rows. In the other direction modulesStateWasChanged() reads mode and type
 * back from the correction. Code that sets buttons blocks their signals first, because a toggle
 * would otherwise count as a user action. The automatic tool also depends on the calibration
 * module held by the shared manager, and the info message leads the user to one when it is absent.
 */
#include "DistortionSettings.h"

#include "CEutils.h"
#include "CafDialog.h"
#include "stateMapBytes.h"
#include "CustomUndoCommands.h"
#include "DeclaredSlider.h"
#include "DistortionCorrection.h"
#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"
#include "applicationInterface.h"
#include "cafModulesManager.h"
#include "userActivities.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"
#include "utilsDll/sharedConstants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QSignalBlocker>

#include <memory>
#include <vector>

namespace {

// Keys of the saved button states. deserializeUiState() restores only the keys it finds, so a
// renamed key is skipped in states saved earlier.
const QString autoKey = QStringLiteral("autoDistortion");
const QString manualKey = QStringLiteral("manualDistortion");
const QString barrelKey = QStringLiteral("toolButtonBarrel");
const QString pincushionKey = QStringLiteral("toolButtonPincushion");
const QString fishEyeKey = QStringLiteral("toolButtonFishEye");
const QString intensityKey = QString::fromLatin1(Zyx::Keys::kDistortionIntensity);

CAFModulesManager* manager()
{
    return CAFModulesManager::instance();
}

// Blocks the signals of the palette's tool buttons for one step, also on an early return.
class ButtonsBlocker
{
public:
    // Each QSignalBlocker remembers whether its button was blocked before and puts that back when
    // destroyed. Nested use therefore works: when activateAutoTool() is entered again during its
    // own dialog, the end of the inner call leaves the buttons blocked for the outer one.
    explicit ButtonsBlocker(const QList<QToolButton*>& buttons)
    {
        for (QToolButton* button : buttons)
            m_blockers.emplace_back(button);
    }

private:
    std::vector<QSignalBlocker> m_blockers;
};

// Cuts the text for the width the label has at the moment of the call; callers offer the full text
// as a tool tip.
QString elided(const QLabel* label, const QString& text)
{
    return QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, label->width());
}

// For example, "open" with hover gives ":/icons/correctionInfo/palette-message-ic-open-hover.png",
// and without hover the same path minus "-hover".
QPixmap infoIcon(const QString& name, bool hover)
{
    return QPixmap(QStringLiteral(":/icons/correctionInfo/palette-message-ic-%1%2.png")
                       .arg(name, hover ? QStringLiteral("-hover") : QString()));
}

CSliderParameters intensityParameters(bool followsProfile)
{
    return declaredSlider(Zyx::Keys::kDistortionIntensity, QCoreApplication::translate("CDistortionSettings", "Intensity"),
                          followsProfile);
}

} // namespace

CDistortionSettings::CDistortionSettings(CDistortionCorrection* correction, QWidget* parent)
    : CBaseCorrectionSettings(correction->moduleHost(), correction->id(), parent)
    , m_moduleId(correction->id())
    , m_correction(correction)
{
    ui.setupUi(this);
    setInfoWidget(ui.distortionInfoWidget);

    // Both sliders edit the same engine parameter and differ only in the profile flag, which is
    // true for the automatic one. followsEngine() decides which of them the engine's value belongs
    // to.
    for (CSlider* slider : {ui.manualDistorsionIntensity, ui.autoDistorsionIntensity}) {
        slider->setParameters(intensityParameters(slider == ui.autoDistorsionIntensity));
        slider->setParameterName(intensityKey);
        connect(slider, &CSlider::parameterChanged, this, &CDistortionSettings::sliderValueChanged);
        connect(slider, &CSlider::valueChangedManually, this, &CDistortionSettings::onSliderValueChangedManually);
    }

    // The two tools listen to toggled, which also fires on setChecked(), hence the ButtonsBlocker
    // wherever code changes them. The type buttons listen to clicked, which setChecked() does not
    // emit.
    connect(ui.autoDistortion, &QToolButton::toggled, this, &CDistortionSettings::activateAutoTool);
    connect(ui.manualDistortion, &QToolButton::toggled, this, &CDistortionSettings::activateManualTool);
    connect(ui.toolButtonBarrel, &QToolButton::clicked, this, &CDistortionSettings::onBarrel);
    connect(ui.toolButtonPincushion, &QToolButton::clicked, this, &CDistortionSettings::onPincushion);
    connect(ui.toolButtonFishEye, &QToolButton::clicked, this, &CDistortionSettings::onFishEye);

    // A module loaded through the manager enters by the same path as a click on the automatic
    // button, with the signal's argument as the on state.
    connect(manager(), &CAFModulesManager::arbitraryAvailableCalibrationModuleLoaded, this,
            &CDistortionSettings::activateAutoTool);
    QCoreApplication* application = QCoreApplication::instance();
    // The signal is looked up by name at run time because QCoreApplication itself does not declare
    // it. Without the test, connecting under an application object that lacks it would fail with a
    // runtime warning.
    if (application && application->metaObject()->indexOfSignal("appStateWasRestored()") >= 0) {
        connect(application, SIGNAL(appStateWasRestored()), this, SLOT(enableDisableAdditionalHeaderControl()));
        connect(application, SIGNAL(appStateWasRestored()), this, SLOT(showHideWarningMessageForCaf()));
    }

    resetWidgetControls();

    ui.distortionInfoWidget->setPaletteMargins();
    connect(ui.distortionInfoWidget, &CorrectionInfoWidget::linkActivated, this,
            &CDistortionSettings::onInfoLinkWasClicked);

    for (QWidget* tipped :
         std::initializer_list<QWidget*>{ui.manualDistortion, ui.autoDistortion, ui.lbBodyImage, ui.lbLensImage})
        tipped->setToolTip(tipped->toolTip() + QLatin1Char(' '));
}

QList<QToolButton*> CDistortionSettings::toolButtons() const
{
    return {ui.autoDistortion, ui.manualDistortion, ui.toolButtonBarrel, ui.toolButtonPincushion,
            ui.toolButtonFishEye};
}

// Also false when there is no engine at all, so callers then carry on as if a picture were loaded.
bool CDistortionSettings::noPicture() const
{
    IProcessEngine* engine = getProcessEngine();
    return engine && !engine->isPictureLoaded();
}

// The argument has to match, letter for letter, an id that CDistortionCorrection compares with,
// such as "AutoDistortion" or "Barrel"; its handlers assert on an id they do not know.
void CDistortionSettings::hostCall(const QString& activity, const QString& argument)
{
    host()->processActionAndNotify(m_moduleId, activity, argument);
}

// Runs both when the button is toggled and when the manager reports a loaded module. Switching
// off, or switching on with a module present, is completed at once. Switching on without one opens
// the dialog, and the activation then comes through a second call.
void CDistortionSettings::activateAutoTool(bool on)
{
    const ButtonsBlocker blocked(toolButtons());
    // After a click the button already has its new state. The manager's signal can arrive while it
    // is unchecked, so it is brought into line here.
    if (!ui.autoDistortion->isChecked())
        ui.autoDistortion->setChecked(on);
    if (noPicture()) {
        ui.autoDistortion->setChecked(false);
        return;
    }
    if (!on || manager()->calibrationModule()) {
        if (infoWidget())
            infoWidget()->hide();
        // While this flag is set, showHideWarningMessageForCaf() returns before it would show the
        // message again; moduleReseted() and a module deletion clear it.
        setInfoLinkClicked(true);
        if (on) {
            // The signals are blocked, so this does not run activateManualTool(false), which would
            // end the correction and request an undo step of its own.
            ui.manualDistortion->setChecked(false);
            hostCall(g_userActivitySpecificCorrectionActivated, QStringLiteral("AutoDistortion"));
            ui.autoDistorsionIntensity->actualizeValue();
            emit onCreateUndoCommand(CDistortionCorrection::autoActivationUndoText);
        } else {
            hostCall(g_userActivityCorrectionApplyed, QString());
            emit onCreateUndoCommand(QStringLiteral("Apply auto distortion correction"));
        }
        updateToolWidgets();
        return;
    }

    // Switched on without a module: ask for the original file and the module; a refusal restores the
    // tool that was on before.
    ui.autoDistortion->setChecked(true);
    // From here to the dialog's answer only buttons and widgets change. The host is told nothing,
    // so the correction keeps its mode and a refusal has just the palette to put back.
    const bool manualWasChecked = ui.manualDistortion->isChecked();
    ui.manualDistortion->setChecked(false);
    ui.manualDistortionWidget->hide();
    int result = 0;
    if (manager()->requestOriginalImageExif()) {
        // The slot is called by name and directly, so this line waits until the dialog is closed.
        // The result variable must have the slot's return type, or the invocation fails and counts
        // as a refusal.
        const bool invoked = QMetaObject::invokeMethod(manager(), "showCalibrationModulesDialog",
                                                       Qt::DirectConnection, Q_RETURN_ARG(int, result));
        ZYX_ASSERT(invoked);
        if (!invoked)
            result = 0;
    }
    // Zero covers a refused original file, a cancelled dialog and a failed invocation. With
    // another result nothing remains to do here, as the activation belongs to the manager's signal
    // connected in the constructor.
    if (result == 0) {
        ui.autoDistortion->setChecked(false);
        ui.manualDistortion->setChecked(manualWasChecked);
        ui.manualDistortionWidget->setVisible(manualWasChecked);
        showHideWarningMessageForCaf();
    }
}

// The manual counterpart of activateAutoTool(). It needs no calibration module, so both directions
// are completed in one call.
void CDistortionSettings::activateManualTool(bool on)
{
    const ButtonsBlocker blocked(toolButtons());
    if (!ui.manualDistortion->isChecked())
        ui.manualDistortion->setChecked(on);
    if (noPicture()) {
        ui.manualDistortion->setChecked(false);
        return;
    }
    if (on) {
        // Unchecked with signals blocked, so a change from automatic to manual is one activity and
        // one undo step, without an "Apply auto" step in between.
        ui.autoDistortion->setChecked(false);
        hostCall(g_userActivitySpecificCorrectionActivated, QStringLiteral("ManualDistortion"));
        ui.manualDistorsionIntensity->actualizeValue();
        emit onCreateUndoCommand(QStringLiteral("Activate manual distortion correction"));
    } else {
        hostCall(g_userActivityCorrectionApplyed, QString());
        emit onCreateUndoCommand(QStringLiteral("Apply manual distortion correction"));
    }
    updateToolWidgets();
}

// Common path of the three type buttons. The type is handed over before the undo step is
// requested, so the request follows the change it names.
void CDistortionSettings::onTypeButton(QToolButton* button, const QString& controlId, const QString& undoText)
{
    hostCall(g_userActivityAdditionalControlTouched, controlId);
    emit onCreateUndoCommand(undoText);
    button->setFocus(Qt::OtherFocusReason);
}

void CDistortionSettings::onBarrel()
{
    onTypeButton(ui.toolButtonBarrel, QStringLiteral("Barrel"), QStringLiteral("Activate barrel distortion"));
}

void CDistortionSettings::onPincushion()
{
    onTypeButton(ui.toolButtonPincushion, QStringLiteral("Pincushion"),
                 QStringLiteral("Activate pincushion distortion"));
}

void CDistortionSettings::onFishEye()
{
    // The id is spelled "FishEye" because touchAdditionalControl() compares it in that form; the
    // value the correction writes to the engine is "Fisheye".
    onTypeButton(ui.toolButtonFishEye, QStringLiteral("FishEye"), QStringLiteral("Activate fishEye distortion"));
}

// Tells whether the engine's current intensity is the one this slider stands for. If
// autoDistortionDictionary() returns true, the automatic slider gives true == true and follows,
// while the manual one gives false == true and does not. If it returns false, the answers swap.
bool CDistortionSettings::followsEngine(const CSlider* slider) const
{
    IProcessEngine* engine = host() ? host()->processEngine() : nullptr;
    if (!engine)
        return false;
    const Zyx::Dictionary held = engine->getLastTransformInParams();
    // With the correction inactive neither slider follows, whatever type and intensity the engine
    // still holds.
    if (!held.GetValueForKey(Zyx::Keys::kDistortionActive).AsBool())
        return false;
    return (slider == ui.autoDistorsionIntensity) == autoDistortionDictionary(held);
}

void CDistortionSettings::sliderValueChanged(const QString& key, int value)
{
    // The slider works in whole steps and the engine in scaled values, hence the division. This
    // path writes the parameter only; it sends no activity and requests no undo step.
    if (key == intensityKey)
        m_correction->setEngineParameter(key, value / Zyx::Keys::kDistortionIntensity.sliderScale);
    else
        CBaseCorrectionSettings::sliderValueChanged(key, value);
}

void CDistortionSettings::onSliderValueChangedManually(const QString& key, const QString& sliderId)
{
    // "slider" names no distortion type: touchAdditionalControl() accepts it, leaves the type
    // alone and sends the current mode and type to the engine again.
    hostCall(g_userActivityAdditionalControlTouched, QStringLiteral("slider"));
    CBaseCorrectionSettings::onSliderValueChangedManually(key, sliderId);
}

void CDistortionSettings::onShowAdditionalOptions(bool shown)
{
    // The wish is remembered even while no tool is on; updateToolWidgets() honours it as soon as
    // one is.
    m_additionalOptionsShown = shown;
    updateToolWidgets();
}

bool CDistortionSettings::isAdditionalOptionsShown()
{
    // isVisibleTo(this) ignores whether the palette itself is hidden, so the answer is right for a
    // closed palette too.
    return ui.widget->isVisibleTo(this) && ui.line->isVisibleTo(this);
}

// Derives the visible rows from the two tool buttons and the remembered options flag alone. It
// changes no button and notifies no host, so it can be called after any state change.
void CDistortionSettings::updateToolWidgets()
{
    const bool automatic = ui.autoDistortion->isChecked();
    const bool manual = ui.manualDistortion->isChecked();
    ui.autoDistortionWidget->setVisible(automatic);
    bool exifShown = false;
    if (automatic) {
        fillCalibrationModuleInfo();
        IProcessEngine* engine = getProcessEngine();
        // The path is empty without an engine or without a file name, and both labels are then
        // hidden even in automatic mode.
        const QString path = engine ? QDir::toNativeSeparators(engine->getExifFileName()) : QString();
        if (!path.isEmpty()) {
            ui.lbPathToExifInfo->setText(elided(ui.lbPathToExifInfo, QFileInfo(path).fileName()));
            ui.lbPathToExifInfo->setToolTip(ZYX_zox2::plainToolTip(path + QLatin1Char(' ')));
            ui.lbPathToExifImage->setToolTip(tr("Original image file") + QLatin1Char(' '));
            exifShown = true;
        }
    }
    ui.lbPathToExifImage->setVisible(exifShown);
    ui.lbPathToExifInfo->setVisible(exifShown);
    // The message is only hidden here; showing it is left to showHideWarningMessageForCaf(), which
    // also prepares its text.
    if (manual && infoWidget())
        infoWidget()->hide();
    ui.manualDistortionWidget->setVisible(manual);
    emit showHideAvailable(automatic || manual);
    const bool optionsShown = (automatic || manual) && m_additionalOptionsShown;
    ui.widget->setVisible(optionsShown);
    ui.line->setVisible(optionsShown);
}

void CDistortionSettings::fillCalibrationModuleInfo()
{
    const CalibrationModuleInfo info = manager()->calibrationModuleInfo(manager()->calibrationModule());
    const QList<QPair<QLabel*, QString>> rows{{ui.lbBodyInfo, info.camera}, {ui.lbLensInfo, info.lens}};
    for (const auto& row : rows) {
        row.first->setText(elided(row.first, row.second));
        // A text 180 pixels wide in a 120 pixel label is cut and gets a tool tip; one of 90 pixels
        // gets an empty string, which also removes the tip of a previously shown, longer name.
        const bool wider = QFontMetrics(row.first->font()).horizontalAdvance(row.second) > row.first->width();
        row.first->setToolTip(wider ? ZYX_zox2::plainToolTip(row.second + QLatin1Char(' ')) : QString());
    }
}

// Rebuilds the palette from the correction, for instance after its state changed without a click
// here. All buttons are cleared first, so a disabled module leaves none checked.
void CDistortionSettings::modulesStateWasChanged()
{
    {
        const ButtonsBlocker blocked(toolButtons());
        for (QToolButton* button : toolButtons())
            button->setChecked(false);
        emit showHideAvailable(false);
    }
    {
        const ButtonsBlocker blocked(toolButtons());
        if (m_correction->isModuleEnabled()) {
            const int mode = m_correction->selectedDistortionMode();
            ui.manualDistortion->setChecked(mode == CDistortionCorrection::Manual);
            ui.autoDistortion->setChecked(mode == CDistortionCorrection::Auto);
            switch (m_correction->selectedDistortionType()) {
            case CDistortionCorrection::Fisheye:
                ui.toolButtonFishEye->setChecked(true);
                break;
            case CDistortionCorrection::Pincushion:
                ui.toolButtonPincushion->setChecked(true);
                break;
            // Barrel is the fallback as well as a regular type, so an enabled module has a type
            // button checked even in automatic mode.
            default:
                ui.toolButtonBarrel->setChecked(true);
                break;
            }
        }
    }
    // The refresh follows the button changes because it and the two calls after it read the
    // buttons; it also announces availability again if a tool is on.
    updateToolWidgets();
    showHideWarningMessageForCaf();
    enableDisableAdditionalHeaderControl();
}

void CDistortionSettings::resetWidgetControls()
{
    CBaseCorrectionSettings::resetWidgetControls();
    const ButtonsBlocker blocked(toolButtons());
    for (QToolButton* button : toolButtons())
        button->setChecked(false);
    for (QWidget* hidden : std::initializer_list<QWidget*>{ui.autoDistortionWidget, ui.lbPathToExifImage,
                                                           ui.lbPathToExifInfo, ui.manualDistortionWidget,
                                                           ui.widget, ui.line})
        hidden->hide();
    emit showHideAvailable(false);
}

// Reached through resetModuleUI, which the correction emits after it has set its mode to None and
// sent that to the engine. The calibration module is thus dropped only once the correction has
// been switched off.
void CDistortionSettings::moduleReseted()
{
    manager()->discardExternalExif();
    manager()->unloadCalibrationModule();
    // Cleared before the message is evaluated, since showHideWarningMessageForCaf() stops early
    // while the flag is set.
    setInfoLinkClicked(false);
    showHideWarningMessageForCaf();
    CBaseCorrectionSettings::moduleReseted();
}

void CDistortionSettings::onResetForNewImage()
{
    // prepareCafWarningMessage() may have disabled the button because no module fitted the
    // previous picture; that verdict does not carry over to a new one.
    ui.autoDistortion->setEnabled(true);
    emit enableAdditionalHeaderControl(true);
    CBaseCorrectionSettings::onResetForNewImage();
}

void CDistortionSettings::enableDisableAdditionalHeaderControl()
{
    // Only a module the user chose and that has a file of its own can go; one that came with the
    // program stays whatever the user does.
    const QString name = manager()->arbitraryModuleName();
    emit enableAdditionalHeaderControl(ui.autoDistortion->isChecked() && !name.isEmpty()
                                       && manager()->isModuleFileRemovable(name));
}

// The checks run in order of precedence: no picture, manual tool on, message already answered.
// Only after them is the message prepared, which can also disable the automatic button.
void CDistortionSettings::showHideWarningMessageForCaf()
{
    if (noPicture()) {
        // Blocked so that clearing the button does not enter activateManualTool(false) and request
        // an undo step without a picture.
        const QSignalBlocker blocker(ui.manualDistortion);
        ui.manualDistortion->setChecked(false);
        return;
    }
    if (ui.manualDistortion->isChecked()) {
        infoWidget()->hide();
        return;
    }
    if (isInfoLinkClicked())
        return;
    infoWidget()->setVisible(prepareCafWarningMessage());
}

void CDistortionSettings::setInfoMessage(const QString& text, const QString& linkText, const QString& icon)
{
    infoWidget()->setText(text);
    infoWidget()->setLink(infoIcon(icon, false), infoIcon(icon, true), linkText);
}

// Picks the first obstacle between the picture and an automatic correction, sets the matching text
// and link, and returns true. False means there is nothing to say; the old text then stays in the
// widget, which the caller hides.
bool CDistortionSettings::prepareCafWarningMessage()
{
    if (!manager()->hasOriginalExif()) {
        setInfoMessage(tr("The automated distortion correction needs information from the original image file "
                          "before it can be applied."),
                       tr("Open original image"), QStringLiteral("open"));
        return true;
    }
    const QStringList ids = manager()->matchingModuleIds();
    if (ids.isEmpty() || !manager()->isCalibrationModuleAvailable()) {
        // Say why, so that the user knows whether another file or lens would do.
        setInfoMessage(manager()->noModuleMessage(), tr("OK"), QStringLiteral("choose"));
        // With no module to offer, the tool is locked until a new image arrives or a saved state
        // with a loaded module is restored.
        ui.autoDistortion->setEnabled(false);
        manager()->setNoModuleMessageShown();
        return true;
    }
    // 1 asks for an update and 0 for a download or a choice; any other value needs no message.
    // Within 0, one matching id gives the download text, and three ids, for example, give the
    // choice text.
    switch (CCafDialog::selectionMode(ids)) {
    case 1:
        setInfoMessage(tr("The Zyx Optical Module for this image must be updated."), tr("Update module"),
                       QStringLiteral("update"));
        return true;
    case 0:
        if (ids.size() == 1)
            setInfoMessage(tr("A Zyx Optical Module must be downloaded for this image."), tr("Download module"),
                           QStringLiteral("download"));
        else
            setInfoMessage(
                tr("Several possible Zyx Optical Modules are available to correct distortion on this image."),
                tr("Choose module"), QStringLiteral("choose"));
        return true;
    default:
        return false;
    }
}

void CDistortionSettings::onInfoLinkWasClicked()
{
    // The same test that makes prepareCafWarningMessage() show its "OK" link. That message is
    // merely acknowledged, and the click below has no effect because the button was disabled with
    // it.
    if (manager()->hasOriginalExif() &&
        (manager()->matchingModuleIds().isEmpty() || !manager()->isCalibrationModuleAvailable()))
        CBaseCorrectionSettings::onInfoLinkWasClicked();
    // A disabled button ignores the click; an enabled unchecked one switches the automatic tool on.
    ui.autoDistortion->click();
}

void CDistortionSettings::onAdditionalHeaderButtonClicked()
{
    if (noPicture()) {
        const QSignalBlocker blocker(ui.autoDistortion);
        ui.autoDistortion->setChecked(false);
        return;
    }
    ZYX_ASSERT(ui.autoDistortion->isChecked());
    // The name is fetched while the module is still loaded, as both the undo copy and the file
    // removal depend on it.
    const QString name = manager()->arbitraryModuleName();
    // The command keeps a copy of the module file for undo, so it is made before the file goes. Without
    // that copy a deletion could never be undone: it does not happen, and the user hears why.
    std::unique_ptr<CCafDeleteUndoCommand> command(
        new CCafDeleteUndoCommand(QStringLiteral("Caf module was deleted"), name));
    if (!command->keepsCopy()) {
        QString message =
            tr("The Zyx Optical Module was not deleted, because no copy of it could be kept to undo the deletion.");
        if (!command->copyFailure().isEmpty())
            message += QStringLiteral("\n\n") + ZYX_zox2::keptWhole(command->copyFailure());
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, message);
        return;
    }
    // The file goes first: one that cannot be removed (a read-only folder, an immutable file) leaves the
    // module in use and records no step, and the user hears why.
    QString removalFailure;
    if (!manager()->removeModuleFile(name, &removalFailure)) {
        // The command is dropped on this return without reaching the undo stack, so its copy of
        // the module file has no further use.
        QFile::remove(command->backupPath());
        QString message = tr("The Zyx Optical Module was not deleted, because its file could not be removed.");
        if (!removalFailure.isEmpty())
            message += QStringLiteral("\n\n") + ZYX_zox2::keptWhole(removalFailure);
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, message);
        return;
    }
    manager()->discardExternalExif();
    manager()->unloadCalibrationModule();
    setInfoLinkClicked(false);
    // Ends the correction once its module is gone: applying sets the mode to None and sends that
    // to the engine.
    hostCall(g_userActivityCorrectionApplyed, QString());
    // release() gives up ownership, so the receiver of the signal must take over the command. On
    // the early returns above the unique_ptr still owns it and deletes it.
    emit onPushUndoCommand(command.release());
}

// Returns the label's text as displayed, which updateToolWidgets() may have shortened with an
// ellipsis. While the label is hidden this is the text from its last filling.
QString CDistortionSettings::getFileNameInDistortionPalette()
{
    return ui.lbPathToExifInfo->text();
}

QByteArray CDistortionSettings::serializeUiState()
{
    QVariantMap state;
    state.insert(autoKey, ui.autoDistortion->isChecked());
    state.insert(manualKey, ui.manualDistortion->isChecked());
    state.insert(barrelKey, ui.toolButtonBarrel->isChecked());
    state.insert(pincushionKey, ui.toolButtonPincushion->isChecked());
    state.insert(fishEyeKey, ui.toolButtonFishEye->isChecked());
    return stateMapToBytes(state);
}

// Restores the buttons only, with signals blocked, so no activity is sent and no undo step
// requested. The correction's mode and type come back through its own deserialize().
void CDistortionSettings::deserializeUiState(const QByteArray& bytes)
{
    const QVariantMap state = stateMapFromBytes(bytes);
    {
        const ButtonsBlocker blocked(toolButtons());
        if (state.contains(autoKey)) {
            // A saved "on" counts only if a calibration module is loaded now: saved true without a
            // module leaves the button unchecked, and no dialog opens.
            const bool automatic = state.value(autoKey).toBool() && manager()->calibrationModule();
            ui.autoDistortion->setChecked(automatic);
            // An earlier message may have disabled the button; a checked but disabled tool could
            // not be switched off by the user.
            if (automatic)
                ui.autoDistortion->setEnabled(true);
        }
        const QList<QPair<QString, QToolButton*>> buttons{{manualKey, ui.manualDistortion},
                                                          {barrelKey, ui.toolButtonBarrel},
                                                          {pincushionKey, ui.toolButtonPincushion},
                                                          {fishEyeKey, ui.toolButtonFishEye}};
        // A key absent from the state leaves its button as it is instead of clearing it.
        for (const auto& button : buttons)
            if (state.contains(button.first))
                button.second->setChecked(state.value(button.first).toBool());
    }
    // The blocked signals triggered no refresh, so the rows are matched to the restored buttons
    // here.
    updateToolWidgets();
}
