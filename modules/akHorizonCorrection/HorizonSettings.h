#pragma once
// The palette of the horizon correction: the horizontal and vertical level tools and the rotation
// slider in tenths of a degree.

#include "CBaseCorrectionSettings.h"
#include "CorrectionInfoWidget.h"
#include "SerializableUiImpl.h"

class CHorizonCorrection;
class CSlider;
class QFrame;
class QToolButton;

class CHorizonSettings : public CBaseCorrectionSettings, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)
public:
    CHorizonSettings(CHorizonCorrection* module, QWidget* parent);

    QByteArray serializeUiState() override;
    void deserializeUiState(const QByteArray& state) override;
    QWidget* widget() override { return this; }

public slots:
    bool isAdditionalOptionsShown();

protected slots:
    void resetWidgetControls() override;
    void modulesStateWasChanged() override;
    void onShowAdditionalOptions(bool show) override;

private slots:
    void activateHorizontalTool(bool checked);
    void activateVerticalTool(bool checked);
    void rotationAngleChanged(const QString& key, int value);
    void setRotationAngle(double degrees);

private:
    void buildForm();
    void activateTool(QToolButton* button, QToolButton* other, bool checked, const QString& specificId,
                      const QString& activatedText, const QString& appliedText);

    QString m_moduleId;
    CHorizonCorrection* m_module;
    QToolButton* m_horizontalTool = nullptr;
    QToolButton* m_verticalTool = nullptr;
    QWidget* m_sliderContainer = nullptr;
    CSlider* m_angleSlider = nullptr;
    QFrame* m_line = nullptr;
};
