#pragma once
// The palette of the perspective correction: the four tool buttons, the Up / Down, Left / Right,
// ratio and intensity sliders and the Full and Natural intensity presets.

#include "CBaseCorrectionSettings.h"
#include "CorrectionInfoWidget.h"
#include "SerializableUiImpl.h"

class CKeystoningCorrection;
class CSlider;
class QFrame;
class QToolButton;
class QVBoxLayout;

class CKeystoningSettings : public CBaseCorrectionSettings, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)
public:
    CKeystoningSettings(CKeystoningCorrection* module, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showInfoWidget() override;
    QByteArray serializeUiState() override;
    void deserializeUiState(const QByteArray& state) override;
    QWidget* widget() override { return this; }

    // The shift keys follow the image's quarter turns: the engine works on the unrotated image.
    static void adaptToImageRotation(int rotation, QString* key, int* value);

public slots:
    bool isAdditionalOptionsShown();

protected slots:
    void sliderValueChanged(const QString& key, int value) override;
    void resetWidgetControls() override;
    void modulesStateWasChanged() override;
    void onShowAdditionalOptions(bool show) override;

private slots:
    void activateHorizontalTool(bool checked);
    void activateVerticalTool(bool checked);
    void activateRectTool(bool checked);
    void activate8pointsTool(bool checked);
    void onNaturalIntensity();
    void onFullIntensity();

private:
    void buildForm();
    void activateTool(QToolButton* button, bool checked, const QString& specificId, const QString& activatedText,
                      const QString& appliedText);
    void applyPreset(int value, const QString& undoText);
    void updatePresetButtons(int intensity);
    QList<QToolButton*> toolButtons() const;
    static int naturalIntensity();

    QString m_moduleId;
    CKeystoningCorrection* m_module;
    QToolButton* m_verticalTool = nullptr;
    QToolButton* m_horizontalTool = nullptr;
    QToolButton* m_rectTool = nullptr;
    QToolButton* m_pointTool = nullptr;
    QToolButton* m_fullButton = nullptr;
    QToolButton* m_naturalButton = nullptr;
    QVBoxLayout* m_infoLayout = nullptr;
    QWidget* m_sliderContainer = nullptr;
    QFrame* m_line = nullptr;
    CSlider* m_sliderUpDown = nullptr;
    CSlider* m_sliderLeftRight = nullptr;
    CSlider* m_sliderRatio = nullptr;
    CSlider* m_sliderIntensity = nullptr;
};
