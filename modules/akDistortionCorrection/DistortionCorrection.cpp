#include "DistortionCorrection.h"

#include "DistortionOutsideWidget.h"
#include "stateMapBytes.h"
#include "DistortionSettings.h"
#include "cafModulesManager.h"
#include "correctionModuleIds.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>

#include <QVariantMap>

const QString CDistortionCorrection::autoActivationUndoText = QStringLiteral("Activate auto distortion correction");

namespace {

const QString kDistortionTypeKey = QStringLiteral("selectedDistortionType");
const QString modeStateKey = QStringLiteral("selectedDistortionMode");

} // namespace

CDistortionCorrection::CDistortionCorrection(int moduleIndex)
    : CBaseCorrectionModule(moduleIndex)
{
}

QString CDistortionCorrection::id()
{
    return g_distortionCorrectionId;
}

QString CDistortionCorrection::moduleDisplayName() const
{
    return tr("DISTORTION");
}

COutsidePanelWidget* CDistortionCorrection::createOutsidePanelWidget(QWidget* parent)
{
    return new DistortionOutsideWidget(parent);
}

QWidget* CDistortionCorrection::createSettingsWidget(QWidget* parent)
{
    auto* palette = new CDistortionSettings(this, parent);
    connect(this, &CDistortionCorrection::resetModuleUI, palette, &CDistortionSettings::moduleReseted);
    return palette;
}

bool CDistortionCorrection::setModuleEnabled(bool on)
{
    const bool changed = CBaseCorrectionModule::setModuleEnabled(on);
    if (!on)
        m_mode = None; // the manual type is kept for the next manual correction
    sendParametersToEngine();
    return changed;
}

void CDistortionCorrection::activateSpecificCorrection(const QString& specificId)
{
    if (specificId == QLatin1String("AutoDistortion"))
        m_mode = Auto;
    else if (specificId == QLatin1String("ManualDistortion"))
        m_mode = Manual;
    else
        ZYX_ASSERT(false);
    sendParametersToEngine();
}

void CDistortionCorrection::touchAdditionalControl(const QString& controlId)
{
    // The type is only stored: in automatic mode it waits for a later manual correction.
    if (controlId == QLatin1String("Barrel"))
        m_type = Barrel;
    else if (controlId == QLatin1String("Pincushion"))
        m_type = Pincushion;
    else if (controlId == QLatin1String("FishEye"))
        m_type = Fisheye;
    else if (controlId != QLatin1String("slider"))
        ZYX_ASSERT(false);
    sendParametersToEngine();
}

void CDistortionCorrection::resetModule()
{
    m_type = Barrel;
    m_mode = None;
    sendParametersToEngine();
    emit resetModuleUI();
}

void CDistortionCorrection::resetForNewImage()
{
    resetModule();
    CBaseCorrectionModule::resetForNewImage();
}

void CDistortionCorrection::applyCurrentCorrection(bool* applied)
{
    // Applying ends the correction: the palette sends it when a tool is switched off.
    if (applied)
        *applied = false;
    m_mode = None;
    sendParametersToEngine();
}

void CDistortionCorrection::sendParametersToEngine()
{
    if (!moduleHost() || !moduleHost()->processEngine())
        return;
    setEngineParameter(QString::fromLatin1(Zyx::Keys::kDistortionActive), isModuleEnabled());
    switch (m_mode) {
    case Auto:
        setEngineParameter(QString::fromLatin1(Zyx::Keys::kDistortionType), QStringLiteral("Auto"));
        break;
    case Manual:
        switch (m_type) {
        case Barrel:
            setEngineParameter(QString::fromLatin1(Zyx::Keys::kDistortionType), QStringLiteral("Barrel"));
            break;
        case Pincushion:
            setEngineParameter(QString::fromLatin1(Zyx::Keys::kDistortionType), QStringLiteral("Pincushion"));
            break;
        case Fisheye:
            setEngineParameter(QString::fromLatin1(Zyx::Keys::kDistortionType), QStringLiteral("Fisheye"));
            break;
        default:
            ZYX_ASSERT(false);
            break;
        }
        break;
    case None:
        setEngineParameter(QString::fromLatin1(Zyx::Keys::kDistortionActive), false);
        break;
    default:
        ZYX_ASSERT(false);
        setEngineParameter(QString::fromLatin1(Zyx::Keys::kDistortionActive), false);
        break;
    }
}

QByteArray CDistortionCorrection::serialize()
{
    QVariantMap state;
    state.insert(baseStateKey, CBaseCorrectionModule::serialize());
    state.insert(kDistortionTypeKey, m_type);
    state.insert(modeStateKey, m_mode);
    return stateMapToBytes(state);
}

void CDistortionCorrection::deserialize(const QByteArray& bytes, bool, const QString&)
{
    const QVariantMap state = stateMapFromBytes(bytes);
    if (state.contains(baseStateKey))
        CBaseCorrectionModule::deserialize(state.value(baseStateKey).toByteArray());
    if (state.contains(kDistortionTypeKey))
        m_type = state.value(kDistortionTypeKey).toInt();
    if (!state.contains(modeStateKey))
        return;
    const int mode = state.value(modeStateKey).toInt();
    CAFModulesManager* manager = CAFModulesManager::instance();
    // An accepted state is not sent: the undo controller restores the engine from its own snapshot. The
    // calibration module comes back before this state, with the manager's own.
    if (mode == Manual || mode == None || (mode == Auto && manager->calibrationModule())) {
        m_mode = mode;
        return;
    }
    // An automatic correction whose calibration module cannot be had (its file deleted, or a snapshot of
    // another picture that no module fits), or a mode no state of ours holds, is switched off rather than
    // asked for; the user hears why the picture is not corrected as it was.
    m_mode = None;
    sendParametersToEngine();
    if (mode != Auto) {
        ZYX_LOG('W', QStringLiteral("Restored distortion mode %1 is none of ours: switched off\n").arg(mode));
        return;
    }
    const QString why = manager->isCalibrationModuleAvailable()
        ? tr("Its Zyx Optical Module could not be loaded.")
        : manager->noModuleMessage();
    const QString message =
        tr("%1 %2", "a sentence followed by another").arg(tr("The automatic distortion correction was switched off."), why);
    ZYX_LOG('I', message + QLatin1Char('\n'));
    ZYX_zox2::CMessageBox::warning(CAFModulesManager::dialogParent(), QObject::tr("Warning"),
                                   ZYX_zox2::plainMessageText(message), QMessageBox::Ok);
}
