/*
 * Turns a parameter's declaration into slider settings by scaling its range and default to whole
 * slider steps.
 */
#include "DeclaredSlider.h"

#include "utilsDll/logger.h"

#include <cmath>

namespace {
// Rounds instead of truncating: 0.29 at scale 100 is 28.999... in floating point and must give 29,
// not 28.
int sliderUnits(const Zyx::Parameter& parameter, double value)
{
    return int(std::lround(value * parameter.sliderScale));
}
} // namespace

CSliderParameters declaredSlider(const Zyx::Parameter& parameter, const QString& label, bool followsProfile)
{
    // The two modes save under separate keys, so neither overwrites the other's value.
    const char* key = followsProfile ? parameter.profileSliderKey : parameter.sliderKey;
    ZYX_ASSERT(parameter.sliderScale > 0 && parameter.bounded() && key);
    CSliderParameters slider;
    slider.label = label;
    slider.minimum = sliderUnits(parameter, parameter.minimum);
    slider.maximum = sliderUnits(parameter, parameter.maximum);
    slider.defaultValue = sliderUnits(parameter, followsProfile ? parameter.profileDefault : parameter.defaultValue);
    // Tenths where the slider's unit is a tenth of the parameter's.
    slider.decimal = parameter.sliderScale == 10;
    slider.stateKey = QLatin1String(key);
    return slider;
}
