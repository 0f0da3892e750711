#pragma once
// Lens distortion: automatic from the calibration module of the image, or manual barrel, pincushion or
// fisheye. The module keeps the mode and the manual type and writes "DistortionActive" and
// "DistortionType"; the intensity comes from the palette's sliders. No scene items, no tool pane.

#include "BaseCorrectionModule.h"

class CDistortionCorrection : public CBaseCorrectionModule
{
    Q_OBJECT
public:
    enum DistortionType { Barrel = 0, Pincushion = 1, Fisheye = 2 };
    enum DistortionMode { Auto = 0, Manual = 1, None = 2 };

    // The undo step of the automatic correction switched on: the window names that step's failure (a
    // file without the EXIF data the correction needs) by it.
    static const QString autoActivationUndoText;

    explicit CDistortionCorrection(int moduleIndex);

    QByteArray serialize() override;
    void deserialize(const QByteArray& bytes, bool delayed, const QString& text) override;
    QString id() override;
    COutsidePanelWidget* createOutsidePanelWidget(QWidget* parent) override;
    bool setModuleEnabled(bool on) override;
    void activateSpecificCorrection(const QString& specificId) override;
    void touchAdditionalControl(const QString& controlId) override;
    void resetModule() override;
    void applyCurrentCorrection(bool* applied = nullptr) override;
    QWidget* createSettingsWidget(QWidget* parent) override;
    QString moduleDisplayName() const override;
    void resetForNewImage() override;

    int selectedDistortionType() const { return m_type; }
    int selectedDistortionMode() const { return m_mode; }

signals:
    void resetModuleUI();

private:
    void sendParametersToEngine();

    int m_type = Barrel;
    int m_mode = None;
};
