#pragma once
// The volume-deformation palette: the "Horizontal/Vertical" (cylindrical) and "Diagonal" (spherical)
// tools, their intensity sliders, and an information box for images whose EXIF data give no reliable
// field of view. Tool choices go to the module host as user activities.

#include "AnamorphosisSettingsForm.h"
#include "CBaseCorrectionSettings.h"
#include "CorrectionInfoWidget.h"
#include "SerializableUiImpl.h"

class CAnamorphosisCorrection;

class CAnamorphosisSettings : public CBaseCorrectionSettings, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)
public:
    CAnamorphosisSettings(CAnamorphosisCorrection* correction, QWidget* parent = nullptr);

    QByteArray serializeUiState() override;
    void deserializeUiState(const QByteArray& state) override;
    QWidget* widget() override { return this; }
    void resetWidgetControls() override;
    void showInfoWidget() override;

signals:
    void showHideAvailable(bool available);

public slots:
    void onHVCorrection(bool on);
    void onFisheye(bool on);
    bool isAdditionalOptionsShown();
    void moduleReseted() override { CBaseCorrectionSettings::moduleReseted(); }

protected slots:
    void sliderValueChanged(const QString& key, int value) override;
    void onShowAdditionalOptions(bool shown) override;
    void modulesStateWasChanged() override;

private:
    void onTool(QToolButton* own, QToolButton* other, bool on, const QString& specificId, const QString& enabledText,
                const QString& disabledText);
    void hostCall(const QString& activity, const QString& argument);
    void setIntensityWidgetsVisible(bool visible);
    void showSlidersOfToolInInfo();

    Ui_AnamorphosisSettings ui;
    bool m_additionalOptionsShown = false;
    QString m_moduleId;
    CAnamorphosisCorrection* m_correction;
};
