#pragma once
// The palette of the perspective correction: the four tool buttons, the Up / Down, Left / Right,
// ratio and intensity sliders and the Full and Natural intensity presets.

#include "BaseKeystoningSettings.h"

class CKeystoningCorrection;

class CKeystoningSettings : public CBaseKeystoningSettings
{
    Q_OBJECT
public:
    CKeystoningSettings(CKeystoningCorrection* module, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showInfoWidget() override;

    // The shift keys follow the image's quarter turns: the engine works on the unrotated image.
    static void adaptToImageRotation(int rotation, QString* key, int* value);

protected slots:
    void sliderValueChanged(const QString& key, int value) override;

protected:
    // The tilts turn into each other with the picture, as the sliders send them.
    QString engineKeyOf(const QString& sliderKey, int* sign) const override;

private slots:
    void onNaturalIntensity();
    void onFullIntensity();

private:
    void buildForm();
    void applyPreset(int value, const QString& undoText);
    void updatePresetButtons(int intensity);
    static int naturalIntensity();

    CKeystoningCorrection* m_module;
    QToolButton* m_fullButton = nullptr;
    QToolButton* m_naturalButton = nullptr;
    QVBoxLayout* m_infoLayout = nullptr;
    CSlider* m_sliderUpDown = nullptr;
    CSlider* m_sliderLeftRight = nullptr;
    CSlider* m_sliderRatio = nullptr;
    CSlider* m_sliderIntensity = nullptr;
};
