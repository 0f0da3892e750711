#pragma once
// Volume deformation: the stretching of objects near the edges of wide-angle pictures, corrected
// cylindrically (horizontal and vertical) or spherically. The module keeps only the kind and writes
// "AnamorphosisActive" and "AnamorphosisType"; the palette sends the three intensities.

#include "BaseCorrectionModule.h"

class CAnamorphosisCorrection : public CBaseCorrectionModule
{
    Q_OBJECT
public:
    enum AnamorphosisType { Cylindrical = 0, Spherical = 1, None = 2 };

    explicit CAnamorphosisCorrection(int moduleIndex);

    QByteArray serialize() override;
    void deserialize(const QByteArray& bytes, bool delayed, const QString& text) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override { return first == second; }
    QString id() override;
    QWidget* createToolPaneWidget(QWidget*) override { return nullptr; }
    void updateToolPane(QLayout*) override {}
    void setSingleMode() override {}
    void setSplitedMode() override {}
    bool setModuleEnabled(bool on) override;
    void activateSpecificCorrection(const QString& specificId) override;
    // Slider values reach the engine from the palette itself.
    void touchAdditionalControl(const QString&) override {}
    void resetModule() override;
    void resetCurrentCorrection() override {}
    void applyCurrentCorrection(bool* applied = nullptr) override;
    QWidget* createSettingsWidget(QWidget* parent) override;
    bool isAvailable() override { return true; }
    QString moduleDisplayName() const override;
    void resetForNewImage() override;

    int selectedAnamorphosisType() const { return m_type; }

signals:
    void resetModuleUI();

protected:
    void doInitialize() override {}

private:
    void sendParametersToEngine();

    int m_type = None;
};
