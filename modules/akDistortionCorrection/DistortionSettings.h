#pragma once
// The distortion palette: automatic correction from a calibration module or manual correction with a
// type, one intensity slider per tool, the camera, lens and EXIF-file rows of the module in use, and an
// information box that says what the automatic tool still needs. Tool and type choices go to the
// module host as user activities; the buttons are rebuilt from the module after each of them.

#include "CBaseCorrectionSettings.h"
#include "DistortionSettingsForm.h"
#include "SerializableUiImpl.h"

class CDistortionCorrection;

class CDistortionSettings : public CBaseCorrectionSettings, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)
public:
    CDistortionSettings(CDistortionCorrection* correction, QWidget* parent = nullptr);

    CorrectionInfoWidget* infoWidget() override { return ui.distortionInfoWidget; }
    QByteArray serializeUiState() override;
    void deserializeUiState(const QByteArray& state) override;
    QWidget* widget() override { return this; }
    void resetWidgetControls() override;

signals:
    void showHideAvailable(bool available);

public slots:
    void activateAutoTool(bool on);
    void activateManualTool(bool on);
    void onBarrel();
    void onPincushion();
    void onFishEye();
    bool isAdditionalOptionsShown();
    void onResetForNewImage() override;
    void onToolWasActivated(bool) override {}
    void onAdditionalHeaderButtonClicked() override;
    void enableDisableAdditionalHeaderControl();
    void showHideWarningMessageForCaf();
    QString getFileNameInDistortionPalette();
    void moduleReseted() override;

protected slots:
    void sliderValueChanged(const QString& key, int value) override;
    void onSliderValueChangedManually(const QString& key, const QString& sliderId) override;
    void onShowAdditionalOptions(bool shown) override;
    void modulesStateWasChanged() override;
    void onInfoLinkWasClicked() override;

protected:
    // The automatic intensity while the correction follows a profile, the manual one while it is made
    // by hand; neither while it is off.
    bool followsEngine(const CSlider* slider) const override;

private:
    QList<QToolButton*> toolButtons() const;
    bool noPicture() const;
    void hostCall(const QString& activity, const QString& argument);
    void onTypeButton(QToolButton* button, const QString& controlId, const QString& undoText);
    void updateToolWidgets();
    void fillCalibrationModuleInfo();
    bool prepareCafWarningMessage();
    void setInfoMessage(const QString& text, const QString& linkText, const QString& icon);

    Ui_CDistortionSettings ui;
    QString m_moduleId;
    CDistortionCorrection* m_correction;
    bool m_additionalOptionsShown = false;
};
