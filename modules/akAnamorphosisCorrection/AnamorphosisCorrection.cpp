/*
 * Holds the chosen kind of correction and turns it into engine parameters. Activating, resetting,
 * applying and enabling each settle the state first and then call sendParametersToEngine, which
 * reads both the kind and the enabled flag. Restoring a saved state is the exception: it changes
 * the kind without sending it. The settings palette is created here and hears of a reset through
 * resetModuleUI.
 */
#include "AnamorphosisCorrection.h"

#include "AnamorphosisSettings.h"
#include "stateMapBytes.h"
#include "IProcessEngine.h"
#include "correctionModuleIds.h"

#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>

#include <QVariantMap>

namespace {

const QString kAnamorphosisTypeKey = QStringLiteral("selectedAnamorphosisTyp");

} // namespace

CAnamorphosisCorrection::CAnamorphosisCorrection(int moduleIndex)
    : CBaseCorrectionModule(moduleIndex)
{
}

QString CAnamorphosisCorrection::id()
{
    return g_anamorphosisCorrectionId;
}

QString CAnamorphosisCorrection::moduleDisplayName() const
{
    return tr("VOLUME SKEW");
}

QWidget* CAnamorphosisCorrection::createSettingsWidget(QWidget* parent)
{
    auto* palette = new CAnamorphosisSettings(this, parent);
    connect(this, &CAnamorphosisCorrection::resetModuleUI, palette, &CAnamorphosisSettings::moduleReseted);
    return palette;
}

bool CAnamorphosisCorrection::setModuleEnabled(bool on)
{
    // The base class goes first because sendParametersToEngine asks isModuleEnabled, which has to
    // give the new answer.
    const bool changed = CBaseCorrectionModule::setModuleEnabled(on);
    sendParametersToEngine();
    return changed;
}

// An identifier that matches neither name leaves the kind as it is and sends it again.
void CAnamorphosisCorrection::activateSpecificCorrection(const QString& specificId)
{
    if (specificId == QLatin1String("hvCorrection"))
        m_type = Cylindrical;
    else if (specificId == QLatin1String("fisheyeCorrection"))
        m_type = Spherical;
    sendParametersToEngine();
}

void CAnamorphosisCorrection::resetModule()
{
    m_type = None;
    sendParametersToEngine();
    emit resetModuleUI();
}

void CAnamorphosisCorrection::resetForNewImage()
{
    resetModule();
    CBaseCorrectionModule::resetForNewImage();
}

void CAnamorphosisCorrection::applyCurrentCorrection(bool* applied)
{
    // The palette applies when the user switches its tool off: the correction ends.
    if (applied)
        *applied = false;
    m_type = None;
    sendParametersToEngine();
}

void CAnamorphosisCorrection::sendParametersToEngine()
{
    IProcessEngine* engine = moduleHost() ? moduleHost()->processEngine() : nullptr;
    if (!engine)
        return;
    if (isModuleEnabled()) {
        engine->onCEPropertyBoolChanged(QString::fromLatin1(Zyx::Keys::kAnamorphosisActive), true);
    } else {
        engine->onCEPropertyBoolChanged(QString::fromLatin1(Zyx::Keys::kAnamorphosisActive), false);
        // Switching off forgets the kind, so the None case below runs, and switching on again
        // starts without a correction.
        m_type = None;
    }
    const QString typeKey = QString::fromLatin1(Zyx::Keys::kAnamorphosisType);
    switch (m_type) {
    case Cylindrical:
        setEngineParameter(typeKey, QStringLiteral("Cylindrical"));
        break;
    case Spherical:
        setEngineParameter(typeKey, QStringLiteral("Spherical"));
        break;
    // For an enabled module this takes back the "active" sent above: with no kind chosen, the
    // engine ends up inactive.
    case None:
        setEngineParameter(typeKey, QString());
        setEngineParameter(QString::fromLatin1(Zyx::Keys::kAnamorphosisActive), false);
        break;
    default:
        ZYX_ASSERT(false);
        break;
    }
}

QByteArray CAnamorphosisCorrection::serialize()
{
    QVariantMap state;
    // The base state is nested as bytes under its own key, so its entries cannot clash with the
    // kind stored beside it.
    state.insert(baseStateKey, CBaseCorrectionModule::serialize());
    state.insert(kAnamorphosisTypeKey, m_type);
    return stateMapToBytes(state);
}

void CAnamorphosisCorrection::deserialize(const QByteArray& bytes, bool, const QString&)
{
    const QVariantMap state = stateMapFromBytes(bytes);
    // Nothing is sent: the undo controller restores the engine from its own snapshot.
    if (state.contains(baseStateKey))
        CBaseCorrectionModule::deserialize(state.value(baseStateKey).toByteArray());
    // The check for the key matters, since an absent value would read as 0, which is Cylindrical.
    if (state.contains(kAnamorphosisTypeKey))
        m_type = state.value(kAnamorphosisTypeKey).toInt();
}
