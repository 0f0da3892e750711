#include "CBaseCorrectionSettings.h"

#include "CSlider.h"
#include "CUndoController.h"
#include "CorrectionInfoWidget.h"
#include "CustomUndoCommands.h"
#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>

#include <QCoreApplication>

#include <cmath>

CBaseCorrectionSettings::CBaseCorrectionSettings(ICorrectionModuleHost* host, const QString& moduleId,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_host(host)
    , m_moduleId(moduleId)
{
    setObjectName(moduleId + QStringLiteral("Settings"));
    CUndoController* undo = CUndoController::instance().get();
    connect(this, &CBaseCorrectionSettings::onCreateUndoCommand, undo,
            QOverload<const QString&>::of(&CUndoController::createUndoCommand));
    connect(this, &CBaseCorrectionSettings::onPushUndoCommand, undo, &CUndoController::pushUndoCommand);
    connect(host->object(), SIGNAL(correctionOrModuleStateIsChanged()), this, SLOT(modulesStateWasChanged()));
    if (IProcessEngine* engine = host->processEngine())
        connect(engine->getQObject(), SIGNAL(ceParamsChanged()), this, SLOT(followEngine()));
    // A recalled state sets the engine's parameters without telling a change of them, and one stored
    // before a slider existed holds nothing for the slider to restore.
    QObject* application = QCoreApplication::instance();
    if (application && application->metaObject()->indexOfSignal("appStateWasRestored()") >= 0)
        connect(application, SIGNAL(appStateWasRestored()), this, SLOT(followEngine()));
}

void CBaseCorrectionSettings::followEngine()
{
    IProcessEngine* engine = m_host->processEngine();
    if (!engine)
        return;
    const Zyx::Dictionary held = engine->getLastTransformInParams();
    // A correction switched off leaves the engine at its defaults while its palette keeps the user's
    // values, which it sends again as it is switched on; and a palette that switches between two sliders
    // of one parameter sends the new one's value after the switch. Only a value that changed since the
    // engine last told is one to show, and only while the correction is on.
    const bool on = m_host->isModuleEnabled(m_moduleId);
    QHash<QString, double> told;
    for (CSlider* slider : findChildren<CSlider*>()) {
        // A slider without a parameter name sets its module's value (the horizon's angle), not the engine's.
        if (!slider->setsParameter())
            continue;
        int sign = 1;
        const QString key = engineKeyOf(slider->parameterName(), &sign);
        const Zyx::Parameter* parameter = nullptr;
        for (const Zyx::Parameter* declared : Zyx::Keys::kParameters) {
            if (declared->sliderScale > 0 && key == QLatin1String(declared->key))
                parameter = declared;
        }
        if (!parameter)
            continue;
        const Zyx::Value value = held.GetValueForKey(key.toStdString());
        // A parameter the engine's dictionary does not hold (a state stored before it existed, recalled)
        // is at its declared default there, which is the slider's own default.
        const bool stored = value.IsValid();
        if (stored && !value.IsNumber())
            continue;
        const double engineValue = stored ? value.AsDouble() : sign * slider->defaultValue() / parameter->sliderScale;
        told.insert(key, engineValue);
        const auto earlier = m_engineValues.constFind(key);
        if (!on || (earlier != m_engineValues.constEnd() && *earlier == engineValue) || !followsEngine(slider))
            continue;
        const int shown = stored ? sign * int(std::lround(engineValue * parameter->sliderScale)) : slider->defaultValue();
        if (shown != slider->value())
            slider->setValue(shown, false);
    }
    for (auto entry = told.constBegin(); entry != told.constEnd(); ++entry)
        m_engineValues.insert(entry.key(), entry.value());
}

bool CBaseCorrectionSettings::isInfoWidgetShown()
{
    return m_infoWidget && m_infoWidget->isVisible();
}

QString CBaseCorrectionSettings::infoWidgetMessage()
{
    return m_infoWidget ? m_infoWidget->message() : QString();
}

void CBaseCorrectionSettings::resetWidgetControls()
{
    if (m_infoWidget)
        m_infoWidget->hide();
}

void CBaseCorrectionSettings::actualizeSlidersVAlue()
{
    m_actualizing = true;
    for (CSlider* slider : findChildren<CSlider*>())
        slider->actualizeValue();
    m_actualizing = false;
}

void CBaseCorrectionSettings::moduleReseted()
{
    m_resetting = true;
    resetWidgetControls();
    for (CSlider* slider : findChildren<CSlider*>())
        slider->resetToDefault();
    m_resetting = false;
}

void CBaseCorrectionSettings::sliderValueChanged(const QString& key, int value)
{
    if (!m_resetting && !m_actualizing)
        m_host->processActionAndNotify(m_moduleId, g_userActivityAdditionalControlTouched, key);
    if (key.isEmpty())
        return;
    Zyx::Dictionary parameters;
    parameters.SetValueForKey(key.toLatin1().toStdString(), Zyx::Value(value));
    if (IProcessEngine* engine = m_host->processEngine())
        engine->addCEDictionaryParameters(parameters);
}

void CBaseCorrectionSettings::onSliderValueChangedManually(const QString& key, const QString&)
{
    emit onPushUndoCommand(new CSliderCustomUndoCommnd(QStringLiteral("Slider value changed"), key));
}

void CBaseCorrectionSettings::onInfoLinkWasClicked()
{
    m_infoLinkClicked = true;
    if (m_infoWidget)
        m_infoWidget->hide();
}

void CBaseCorrectionSettings::onToolWasActivated(bool activated)
{
    IProcessEngine* engine = m_host ? m_host->processEngine() : nullptr;
    const bool wanted = activated && engine && !engine->isFieldOfViewWellEstimated() && !m_infoLinkClicked;
    if (wanted)
        showInfoWidget();
    if (m_infoWidget)
        m_infoWidget->setVisible(wanted);
}
