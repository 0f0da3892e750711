/*
 * Saves and restores the distortion panel's state and decides whether its module may be switched
 * on again. Saving adds two flags, read from the live child buttons, to the base panel's map.
 * Restoring puts them in members that canEnableModule() and
 * isAdditionalOptionsButtonForcedHidden() combine with the manager's current calibration module.
 */
#include "DistortionOutsideWidget.h"

#include "cafModulesManager.h"
#include "stateMapBytes.h"

#include "utilsDll/logger.h"

#include <QCheckBox>
#include <QToolButton>

namespace {

const QString manualCheckedKey = QStringLiteral("DistortionOutsideWidgetSerializeParamManualDistortionChecked");
const QString enabledByCheckBoxKey = QStringLiteral("DistortionOutsideWidgetSerializeParamToolEnabledByPressOnCheckBox");

} // namespace

DistortionOutsideWidget::DistortionOutsideWidget(QWidget* parent)
    : COutsidePanelWidget(parent)
{
    ui.additionalHeaderControl->setVisible(true);
    ui.additionalHeaderControl->setToolTip(tr("Delete current Zyx Optical Module") + QLatin1Char(' '));
}

bool DistortionOutsideWidget::canEnableModule()
{
    return CAFModulesManager::instance()->calibrationModule() || m_manualDistortionChecked ||
           m_toolEnabledByPressOnCheckBox;
}

bool DistortionOutsideWidget::isAdditionalOptionsButtonForcedHidden()
{
    return !CAFModulesManager::instance()->calibrationModule() && !m_manualDistortionChecked;
}

QByteArray DistortionOutsideWidget::serializeUiState()
{
    QByteArray bytes = COutsidePanelWidget::serializeUiState();
    auto* manual = findChild<QToolButton*>(QStringLiteral("manualDistortion"));
    auto* enabled = findChild<QCheckBox*>(QStringLiteral("checkBoxEnabled"));
    auto* automatic = findChild<QToolButton*>(QStringLiteral("autoDistortion"));
    if (!manual || !enabled || !automatic) {
        ZYX_ASSERT_X(false);
        return bytes;
    }
    QVariantMap map = stateMapFromBytes(bytes);
    map.insert(manualCheckedKey, manual->isChecked());
    // True just for a module switched on without the automatic tool. Check box on and automatic on
    // stores false, so after a restore that correction needs a loaded calibration module, or the
    // manual flag, to pass canEnableModule().
    map.insert(enabledByCheckBoxKey, enabled->isChecked() && !automatic->isChecked());
    return stateMapToBytes(map);
}

void DistortionOutsideWidget::deserializeUiState(const QByteArray& state)
{
    const QVariantMap map = stateMapFromBytes(state);
    if (map.contains(manualCheckedKey))
        m_manualDistortionChecked = map.value(manualCheckedKey).toBool();
    if (map.contains(enabledByCheckBoxKey))
        m_toolEnabledByPressOnCheckBox = map.value(enabledByCheckBoxKey).toBool();
    // The base restore comes last, so a hook consulted during it sees the flags of this state.
    COutsidePanelWidget::deserializeUiState(state);
}
