#pragma once
// The distortion module's panel: the plain panel with a visible header button that deletes the
// calibration module the user chose, and a restore that does not switch the module back on for an
// automatic correction whose calibration module is no longer loaded.

#include "COutsidePanelWidget.h"

class DistortionOutsideWidget : public COutsidePanelWidget
{
    Q_OBJECT
public:
    explicit DistortionOutsideWidget(QWidget* parent = nullptr);

    QByteArray serializeUiState() override;
    void deserializeUiState(const QByteArray& state) override;
    bool canEnableModule() override;
    bool isAdditionalOptionsButtonForcedHidden() override;

private:
    // Both hold the values of the last restored state; only the restore hooks read them.
    bool m_manualDistortionChecked = false;
    bool m_toolEnabledByPressOnCheckBox = false;
};
