/*
 * Runs the palette with two tool buttons, of which at most one stays on, and the intensity sliders
 * that belong to each. A click on a tool goes through onTool, which reports to the host and then
 * asks for an undo step; slider moves are reported to the host and written to the engine through
 * the correction module. What is visible follows from the buttons and m_additionalOptionsShown,
 * mostly in modulesStateWasChanged. Code that changes the buttons itself does so silently, so that
 * it is not taken for a user's click.
 */
#include "AnamorphosisSettings.h"

#include "AnamorphosisCorrection.h"
#include "DeclaredSlider.h"
#include "stateMapBytes.h"
#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"
#include "applicationInterface.h"
#include "userActivities.h"

#include "utilsDll/logger.h"

#include <QPixmap>
#include <QSignalBlocker>

namespace {

const QString fisheyeToolKey = QStringLiteral("ui.fisheyeTool");
const QString hvToolKey = QStringLiteral("ui.hvTool");
const QString widgetKey = QStringLiteral("ui.widget(Anamorphosis)");
const QString lineKey = QStringLiteral("CAnamorphosisSettingsSeparateLineVisible");

// Without the blocker, toggled would call onHVCorrection or onFisheye, and a mere update of the
// buttons would reach the host and add an undo step.
void setCheckedSilently(QToolButton* button, bool checked)
{
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}

} // namespace

CAnamorphosisSettings::CAnamorphosisSettings(CAnamorphosisCorrection* correction, QWidget* parent)
    : CBaseCorrectionSettings(correction->moduleHost(), correction->id(), parent)
    , m_moduleId(correction->id())
    , m_correction(correction)
{
    ui.setupUi(this);
    const QList<std::tuple<CSlider*, QString, const Zyx::Parameter&>> sliders{
        {ui.sliderHIntensity, tr("Horizontal intensity"), Zyx::Keys::kAnamorphosisHorizontal},
        {ui.sliderVIntensity, tr("Vertical intensity"), Zyx::Keys::kAnamorphosisVertical},
        {ui.sliderIntensity, tr("Intensity"), Zyx::Keys::kAnamorphosisRadial}};
    for (const auto& [slider, label, parameter] : sliders) {
        slider->setParameters(declaredSlider(parameter, label));
        // sliderValueChanged passes the key it receives on to the engine, so the slider is named
        // by the parameter's key and not by its translated label.
        slider->setParameterName(QString::fromLatin1(parameter.key));
        connect(slider, &CSlider::parameterChanged, this, &CAnamorphosisSettings::sliderValueChanged);
    }
    for (CSlider* slider : {ui.sliderHIntensity, ui.sliderVIntensity, ui.sliderIntensity})
        connect(slider, &CSlider::valueChangedManually, this, &CAnamorphosisSettings::onSliderValueChangedManually);
    // No tool is chosen at first, so no intensities are shown until modulesStateWasChanged finds a
    // button on.
    for (QWidget* hidden : std::initializer_list<QWidget*>{ui.fisheyeIntensityWidget, ui.horizontalIntensityWidget,
                                                           ui.widget, ui.line})
        hidden->hide();
    connect(ui.hvTool, &QToolButton::toggled, this, &CAnamorphosisSettings::onHVCorrection);
    connect(ui.fisheyeTool, &QToolButton::toggled, this, &CAnamorphosisSettings::onFisheye);
    ui.infoWidgetContaier->setStyleSheet(QStringLiteral("background: transparent;"));
}

void CAnamorphosisSettings::hostCall(const QString& activity, const QString& argument)
{
    host()->processActionAndNotify(m_moduleId, activity, argument);
}

// Shared by both tools: own is the button that changed, other the one it excludes. In both
// branches the host acts before the undo signal goes out, so whoever handles the signal comes
// after the change.
void CAnamorphosisSettings::onTool(QToolButton* own, QToolButton* other, bool on, const QString& specificId,
                                   const QString& enabledText, const QString& disabledText)
{
    IProcessEngine* engine = getProcessEngine();
    if (engine && !engine->isPictureLoaded()) {
        // With no picture there is nothing to correct, so the button springs back and neither the
        // host nor the undo list hears of it.
        setCheckedSilently(own, false);
        return;
    }
    if (on) {
        // Released silently, so going from one tool to the other makes one undo step and does not
        // report the old tool as switched off.
        setCheckedSilently(other, false);
        hostCall(g_userActivitySpecificCorrectionActivated, specificId);
        emit onCreateUndoCommand(enabledText);
    } else {
        hostCall(g_userActivityCorrectionApplyed, QString());
        emit onCreateUndoCommand(disabledText);
    }
}

void CAnamorphosisSettings::onHVCorrection(bool on)
{
    // After a click the button already has the new state. The check serves direct calls with true,
    // which would otherwise leave the button up.
    if (!ui.hvTool->isChecked())
        setCheckedSilently(ui.hvTool, on);
    onTool(ui.hvTool, ui.fisheyeTool, on, QStringLiteral("hvCorrection"), QStringLiteral("Anamorphosis HV tool enabled"),
           QStringLiteral("Anamorphosis HV tool disabled"));
}

void CAnamorphosisSettings::onFisheye(bool on)
{
    // Brings the button into line in both directions when the slot is called directly; after a
    // click the two already agree.
    if (ui.fisheyeTool->isChecked() != on)
        setCheckedSilently(ui.fisheyeTool, on);
    onTool(ui.fisheyeTool, ui.hvTool, on, QStringLiteral("fisheyeCorrection"),
           QStringLiteral("Anamorphosis Fisheye tool enabled"), QStringLiteral("Anamorphosis Fisheye tool disabled"));
}

void CAnamorphosisSettings::sliderValueChanged(const QString& key, int value)
{
    // A reset moves the sliders too, but that is not the user's doing, so the base class handles
    // it and the host is not told of a touched control.
    if (isResettingControls()) {
        CBaseCorrectionSettings::sliderValueChanged(key, value);
        return;
    }
    if (key.isEmpty())
        return;
    hostCall(g_userActivityAdditionalControlTouched, QStringLiteral("slider"));
    m_correction->setEngineParameter(key, value);
}

void CAnamorphosisSettings::setIntensityWidgetsVisible(bool visible)
{
    ui.widget->setVisible(visible);
    ui.line->setVisible(visible);
}

void CAnamorphosisSettings::onShowAdditionalOptions(bool shown)
{
    // Remembered even when no tool is on; modulesStateWasChanged applies it once one is chosen.
    m_additionalOptionsShown = shown;
    if (ui.fisheyeTool->isChecked() || ui.hvTool->isChecked())
        setIntensityWidgetsVisible(shown);
}

bool CAnamorphosisSettings::isAdditionalOptionsShown()
{
    // isVisibleTo ignores whether the palette itself is on screen, so a closed palette still gives
    // the right answer.
    return ui.widget->isVisibleTo(this) && ui.line->isVisibleTo(this);
}

void CAnamorphosisSettings::modulesStateWasChanged()
{
    // The buttons keep the state the user gave them; only a disabled module clears them.
    if (!m_correction->isModuleEnabled()) {
        setCheckedSilently(ui.fisheyeTool, false);
        setCheckedSilently(ui.hvTool, false);
    }
    if (ui.fisheyeTool->isChecked() || ui.hvTool->isChecked()) {
        // The two groups exclude each other: with fisheye on, only the single intensity shows,
        // otherwise the horizontal and vertical pair.
        ui.horizontalIntensityWidget->setVisible(!ui.fisheyeTool->isChecked());
        ui.fisheyeIntensityWidget->setVisible(ui.fisheyeTool->isChecked());
        setIntensityWidgetsVisible(m_additionalOptionsShown);
        showSlidersOfToolInInfo();
        emit showHideAvailable(true);
        return;
    }
    // No tool is on from here on, so the message falls back to the wording for the horizontal and
    // vertical sliders.
    showSlidersOfToolInInfo();
    ui.horizontalIntensityWidget->hide();
    ui.fisheyeIntensityWidget->hide();
    setIntensityWidgetsVisible(false);
    emit showHideAvailable(false);
}

void CAnamorphosisSettings::showSlidersOfToolInInfo()
{
    CorrectionInfoWidget* box = infoWidget();
    if (!box)
        return;
    // The message names the sliders the chosen tool shows, as their labels read; the horizontal and
    // vertical ones are the first tool's, also before a tool is chosen.
    if (ui.fisheyeTool->isChecked())
        box->setText(tr("EXIF data present in this image did not allow for a fully automated correction. Please use the "
                        "“Intensity” slider to more accurately recover the proportions of the image."));
    else
        box->setText(tr("EXIF data present in this image did not allow for a fully automated correction. Please use the "
                        "“Horizontal intensity” and “Vertical intensity” sliders to more accurately recover the "
                        "proportions of the image."));
}

void CAnamorphosisSettings::resetWidgetControls()
{
    // The base class resets its controls first; the tools and their sliders are then put away
    // silently, so a reset adds no undo step of its own.
    CBaseCorrectionSettings::resetWidgetControls();
    ui.fisheyeIntensityWidget->hide();
    ui.horizontalIntensityWidget->hide();
    setIntensityWidgetsVisible(false);
    setCheckedSilently(ui.fisheyeTool, false);
    setCheckedSilently(ui.hvTool, false);
    showSlidersOfToolInInfo();
    emit showHideAvailable(false);
}

void CAnamorphosisSettings::showInfoWidget()
{
    // One message box at a time: a second request leaves the present one as it is.
    if (infoWidget())
        return;
    auto* box = new CorrectionInfoWidget(this);
    // Must come before showSlidersOfToolInInfo, which finds the box through infoWidget and does
    // nothing without one.
    setInfoWidget(box);
    ui.infoWidgetContaier->layout()->addWidget(box);
    showSlidersOfToolInInfo();
    box->setLink(QPixmap(QStringLiteral(":/icons/correctionInfo/palette-message-ic-choose.png")),
                 QPixmap(QStringLiteral(":/icons/correctionInfo/palette-message-ic-choose-hover.png")), tr("OK"));
    const bool connected = connect(box, &CorrectionInfoWidget::linkActivated, this,
                                   &CAnamorphosisSettings::onInfoLinkWasClicked);
    ZYX_ASSERT(connected);
    box->setPaletteMargins();
}

QByteArray CAnamorphosisSettings::serializeUiState()
{
    QVariantMap state;
    state.insert(fisheyeToolKey, ui.fisheyeTool->isChecked());
    state.insert(hvToolKey, ui.hvTool->isChecked());
    // Stored relative to the palette, so saving while the palette is hidden does not record the
    // sliders as hidden.
    state.insert(widgetKey, ui.widget->isVisibleTo(this));
    state.insert(lineKey, ui.line->isVisibleTo(this));
    return stateMapToBytes(state);
}

void CAnamorphosisSettings::deserializeUiState(const QByteArray& bytes)
{
    const QVariantMap state = stateMapFromBytes(bytes);
    const QList<std::tuple<QString, QToolButton*, QWidget*>> tools{
        {fisheyeToolKey, ui.fisheyeTool, ui.fisheyeIntensityWidget},
        {hvToolKey, ui.hvTool, ui.horizontalIntensityWidget}};
    for (const auto& [key, button, intensities] : tools) {
        // A key missing from the saved state leaves its button and sliders as they are.
        if (!state.contains(key))
            continue;
        const bool on = state.value(key).toBool();
        // Set silently, because restoring a state must not start a correction or record a new undo
        // step.
        setCheckedSilently(button, on);
        const QSignalBlocker blocker(intensities);
        intensities->setVisible(on);
    }
    if (state.contains(widgetKey))
        ui.widget->setVisible(state.value(widgetKey).toBool());
    if (state.contains(lineKey))
        ui.line->setVisible(state.value(lineKey).toBool());
    // Comes last, since the wording depends on the fisheye button restored above.
    showSlidersOfToolInInfo();
}
