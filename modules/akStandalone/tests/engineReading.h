// Where the picture's corrections hold a palette field's value, for tests that type into the fields and read
// the engine back.
#pragma once

#include "CSlider.h"

#include <QString>

// The engine's parameter, and the field's steps to one of its units (the rotation in degrees, the
// distortion's intensity as a fraction of the whole).
struct EngineReading
{
    QString key;
    double stepsPerUnit;
};

inline EngineReading engineReadingOf(const CSlider* slider)
{
    if (slider->objectName() == QLatin1String("angleSlider"))
        return {QStringLiteral("KeystoningHorizon"), 10.0};
    if (slider->parameterName() == QLatin1String("DistortionIntensity"))
        return {slider->parameterName(), 100.0};
    return {slider->parameterName(), 1.0};
}
