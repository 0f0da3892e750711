#include "CBaseCorrectionSettings.h"

#include "CSlider.h"
#include "CUndoController.h"
#include "CorrectionInfoWidget.h"
#include "CustomUndoCommands.h"
#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"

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
