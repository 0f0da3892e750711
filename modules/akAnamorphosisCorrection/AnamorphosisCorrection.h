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
    QString id() override;
    bool setModuleEnabled(bool on) override;
    void activateSpecificCorrection(const QString& specificId) override;
    void resetModule() override;
    void applyCurrentCorrection(bool* applied = nullptr) override;
    QWidget* createSettingsWidget(QWidget* parent) override;
    QString moduleDisplayName() const override;
    void resetForNewImage() override;

    int selectedAnamorphosisType() const { return m_type; }

signals:
    void resetModuleUI();

private:
    void sendParametersToEngine();

    int m_type = None;
};
