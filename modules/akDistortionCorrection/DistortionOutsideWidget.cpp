#include "DistortionOutsideWidget.h"

#include "cafModulesManager.h"

#include "utilsDll/logger.h"

#include <QCheckBox>
#include <QDataStream>
#include <QToolButton>

namespace {

const QString manualCheckedKey = QStringLiteral("DistortionOutsideWidgetSerializeParamManualDistortionChecked");
const QString enabledByCheckBoxKey = QStringLiteral("DistortionOutsideWidgetSerializeParamToolEnabledByPressOnCheckBox");

QVariantMap readMap(const QByteArray& bytes)
{
    QVariantMap map;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_8);
    in >> map;
    return map;
}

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
    QVariantMap map = readMap(bytes);
    map.insert(manualCheckedKey, manual->isChecked());
    map.insert(enabledByCheckBoxKey, enabled->isChecked() && !automatic->isChecked());
    bytes.clear();
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_8);
    out << map;
    return bytes;
}

void DistortionOutsideWidget::deserializeUiState(const QByteArray& state)
{
    const QVariantMap map = readMap(state);
    if (map.contains(manualCheckedKey))
        m_manualDistortionChecked = map.value(manualCheckedKey).toBool();
    if (map.contains(enabledByCheckBoxKey))
        m_toolEnabledByPressOnCheckBox = map.value(enabledByCheckBoxKey).toBool();
    COutsidePanelWidget::deserializeUiState(state);
}
