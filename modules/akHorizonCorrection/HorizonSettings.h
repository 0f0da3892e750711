#pragma once
// The palette of the horizon correction: the horizontal and vertical level tools and the rotation
// slider in tenths of a degree.

#include "BaseKeystoningSettings.h"

class CHorizonCorrection;

class CHorizonSettings : public CBaseKeystoningSettings
{
    Q_OBJECT
public:
    CHorizonSettings(CHorizonCorrection* module, QWidget* parent);

private slots:
    void rotationAngleChanged(const QString& key, int value);
    void setRotationAngle(double degrees);

private:
    CHorizonCorrection* m_module;
    CSlider* m_angleSlider = nullptr;
};
