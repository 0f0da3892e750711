#pragma once
// The crop palette: the crop tool, automatic or manual crop, the aspect ratio and the constrain-to-image
// option. Every user action goes to the module host as an activity; after each host notification the
// controls follow the module's state.

#include "CBaseCorrectionSettings.h"
#include "CorrectionInfoWidget.h"
#include "CropSettingsForm.h"
#include "SerializableUiImpl.h"

class CCropCorrection;

class CCropSettings : public CBaseCorrectionSettings, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)
public:
    CCropSettings(CCropCorrection* module, QWidget* parent = nullptr);

    QByteArray serializeUiState() override;
    void deserializeUiState(const QByteArray& state) override;
    QWidget* widget() override { return this; }
    Ui_CCropSettings ui;

public slots:
    void resetWidgetControls() override;
    bool isAdditionalOptionsShown();
    void moduleReseted() override { CBaseCorrectionSettings::moduleReseted(); }

protected slots:
    void modulesStateWasChanged() override;
    void onShowAdditionalOptions(bool) override {}
    void onActivateCropTool(bool checked);
    void onAspectRatioChangedManually(qreal ratio);
    void onAspectRatioChangedAuto(qreal ratio);
    void onCorrectionTypeChangedManually(int row);
    void onConstrainToImageChangedManually(bool checked);

private:
    bool syncToolWithCurrentCorrection();
    bool isConstraintBlockedByDistortion() const;
    void report(const QString& activity, const QString& argument, bool notify = true);

    QString m_moduleId;
    CCropCorrection* m_module;
};
