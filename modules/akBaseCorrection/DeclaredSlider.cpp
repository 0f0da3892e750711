#include "DeclaredSlider.h"

#include "utilsDll/logger.h"

#include <cmath>

namespace {
int sliderUnits(const Zyx::Parameter& parameter, double value)
{
    return int(std::lround(value * parameter.sliderScale));
}
} // namespace

CSliderParameters declaredSlider(const Zyx::Parameter& parameter, const QString& label)
{
    return declaredSlider(parameter, label, parameter.defaultValue);
}

CSliderParameters declaredSlider(const Zyx::Parameter& parameter, const QString& label, double defaultValue)
{
    ZYX_ASSERT(parameter.sliderScale > 0 && parameter.bounded());
    CSliderParameters slider;
    slider.label = label;
    slider.minimum = sliderUnits(parameter, parameter.minimum);
    slider.maximum = sliderUnits(parameter, parameter.maximum);
    slider.defaultValue = sliderUnits(parameter, defaultValue);
    // Tenths where the slider's unit is a tenth of the parameter's.
    slider.decimal = parameter.sliderScale == 10;
    return slider;
}
